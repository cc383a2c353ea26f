#include "storage/ListingOrder.h"

#include <algorithm>
#include <cstring>

namespace kalvent::storage {

namespace {

std::uint64_t HeadOf(const std::uint8_t* key)
{
    std::uint64_t h = 0;
    for (int i = 0; i < 8; ++i)
        h = (h << 8) | key[i];
    return h;
}

// The byte order of the texts, shorter first among a prefix pair: the
// customer comparison, and on treated references the order that the
// reference comparison follows wherever no key is a proper prefix of
// another.
bool TextLess(const ListingKey& a, const ListingKey& b)
{
    return CustomerGreater(b, a);
}

bool SameText(const ListingKey& a, const ListingKey& b)
{
    return a.length == b.length && a.head == b.head && std::memcmp(a.key, b.key, a.length) == 0;
}

bool ProperPrefix(const ListingKey& a, const ListingKey& b)
{
    return a.length < b.length && std::memcmp(a.key, b.key, a.length) == 0;
}

// The procedure itself. Each of its steps swaps the entry being moved down
// with the one `gap` places before it, while that one is greater; holding
// the moving entry aside and shifting the others gives the same order with
// half the writes.
template <typename Item, typename Greater> void ShellSort(std::vector<Item>& items, Greater greater)
{
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(items.size());
    for (std::ptrdiff_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::ptrdiff_t j = 0; j + gap < n; ++j) {
            std::ptrdiff_t k = j;
            if (!greater(items[k], items[k + gap]))
                continue;
            const Item moving = items[k + gap];
            do {
                items[k + gap] = items[k];
                k -= gap;
            } while (k >= 0 && greater(items[k], moving));
            items[k + gap] = moving;
        }
    }
}

struct Ranked {
    std::uint32_t rank;
    std::int32_t position;
};

// The procedure on ranks of a total preorder. Insertion sort is stable, so
// each pass leaves every class exactly as a stable sort of it would: the
// same order in O(n log n) a pass instead of up to O(n²).
void ClassSorts(std::vector<Ranked>& items)
{
    const std::size_t n = items.size();
    std::vector<Ranked> cls;
    cls.reserve(n);
    auto byRank = [](const Ranked& a, const Ranked& b) { return a.rank < b.rank; };
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::size_t c = 0; c < gap; ++c) {
            cls.clear();
            for (std::size_t i = c; i < n; i += gap)
                cls.push_back(items[i]);
            if (std::is_sorted(cls.begin(), cls.end(), byRank))
                continue;
            std::stable_sort(cls.begin(), cls.end(), byRank);
            std::size_t i = c;
            for (const Ranked& r : cls) {
                items[i] = r;
                i += gap;
            }
        }
    }
}

// A 16-byte sort entry: the key's head, with its index for the rest.
struct Sorted {
    std::uint64_t head;
    std::uint32_t index;
};

std::vector<std::int32_t> Order(std::vector<ListingKey>& keys, bool prefixesMatter,
                                ListingMethod* method)
{
    const std::size_t n = keys.size();
    std::vector<Sorted> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted[i] = {keys[i].head, static_cast<std::uint32_t>(i)};
    std::sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
        if (a.head != b.head)
            return a.head < b.head;
        return TextLess(keys[a.index], keys[b.index]);
    });

    // Neighbours in text order tell: a key that is a proper prefix of
    // another is followed by one that begins with it.
    bool equal = false;
    for (std::size_t i = 1; i < n; ++i) {
        const ListingKey& a = keys[sorted[i - 1].index];
        const ListingKey& b = keys[sorted[i].index];
        if (SameText(a, b)) {
            equal = true;
        } else if (prefixesMatter && ProperPrefix(a, b)) {
            if (method != nullptr)
                *method = ListingMethod::Procedure;
            ShellSort(keys, ReferenceGreater);
            std::vector<std::int32_t> positions(n);
            for (std::size_t k = 0; k < n; ++k)
                positions[k] = keys[k].position;
            return positions;
        }
    }

    std::vector<std::int32_t> positions(n);
    if (!equal) {
        if (method != nullptr)
            *method = ListingMethod::OneSort;
        for (std::size_t i = 0; i < n; ++i)
            positions[i] = keys[sorted[i].index].position;
        return positions;
    }

    if (method != nullptr)
        *method = ListingMethod::ClassSorts;
    std::vector<Ranked> items(n);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t k = sorted[i].index;
        if (i > 0 && !SameText(keys[sorted[i - 1].index], keys[k]))
            ++rank;
        items[k] = {rank, keys[k].position};
    }
    ClassSorts(items);
    for (std::size_t i = 0; i < n; ++i)
        positions[i] = items[i].position;
    return positions;
}

} // namespace

ListingKey ReferenceKey(std::string_view text, std::int32_t position)
{
    ListingKey item{};
    if (text.size() > kTextCapacity)
        text = text.substr(0, kTextCapacity);
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<std::uint8_t>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<std::uint8_t>(text[end - 1]) <= 32)
        --end;
    for (std::size_t i = begin; i < end; ++i) {
        auto c = static_cast<std::uint8_t>(text[i]);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<std::uint8_t>(c - 'A' + 'a');
        item.key[i - begin] = c;
    }
    item.length = static_cast<std::uint8_t>(end - begin);
    item.head = HeadOf(item.key);
    item.position = position;
    return item;
}

ListingKey CustomerKey(std::string_view text, std::int32_t position)
{
    ListingKey item{};
    if (text.size() > kTextCapacity)
        text = text.substr(0, kTextCapacity);
    std::memcpy(item.key, text.data(), text.size());
    item.length = static_cast<std::uint8_t>(text.size());
    item.head = HeadOf(item.key);
    item.position = position;
    return item;
}

bool ReferenceGreater(const ListingKey& a, const ListingKey& b)
{
    const unsigned m = std::min(a.length, b.length);
    if (m >= 8) {
        if (a.head != b.head)
            return a.head > b.head;
        return std::memcmp(a.key + 8, b.key + 8, m - 8) > 0;
    }
    const std::uint64_t mask = m == 0 ? 0 : ~std::uint64_t{0} << (64 - 8 * m);
    return (a.head & mask) > (b.head & mask);
}

// The zero padding keeps the head comparison exact: where one text has
// ended, its 0 is below or equal to the other's byte.
bool CustomerGreater(const ListingKey& a, const ListingKey& b)
{
    if (a.head != b.head)
        return a.head > b.head;
    const unsigned m = std::min(a.length, b.length);
    if (m > 8) {
        const int c = std::memcmp(a.key + 8, b.key + 8, m - 8);
        if (c != 0)
            return c > 0;
    }
    return a.length > b.length;
}

std::vector<std::int32_t> ReferenceOrder(std::vector<ListingKey> keys, ListingMethod* method)
{
    return Order(keys, true, method);
}

std::vector<std::int32_t> CustomerOrder(std::vector<ListingKey> keys, ListingMethod* method)
{
    return Order(keys, false, method);
}

} // namespace kalvent::storage
