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

// The procedure on ranks 0..rankCount-1 of a total preorder. Insertion sort
// is stable, so each pass leaves every class exactly as a stable sort of
// it would. A pass is done as one stable counting sort by rank, whose
// entries then go in turn to the next free place of their own class:
// O(n + rankCount) a pass instead of up to O(n²).
void ClassSorts(std::vector<Ranked>& items, std::uint32_t rankCount)
{
    const std::size_t n = items.size();
    std::vector<std::uint32_t> start(static_cast<std::size_t>(rankCount) + 1);
    std::vector<std::uint32_t> byRank(n);
    std::vector<Ranked> out(n);
    std::vector<std::size_t> next;
    auto sorted = [&] {
        for (std::size_t i = 1; i < n; ++i)
            if (items[i].rank < items[i - 1].rank)
                return false;
        return true;
    };
    for (std::size_t gap = n / 2; gap > 0; gap /= 2) {
        // A sorted sequence has every class sorted, now and after.
        if (sorted())
            return;
        std::fill(start.begin(), start.end(), 0u);
        for (const Ranked& r : items)
            ++start[r.rank + 1];
        for (std::size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        for (std::size_t i = 0; i < n; ++i)
            byRank[start[items[i].rank]++] = static_cast<std::uint32_t>(i);
        next.resize(gap);
        for (std::size_t c = 0; c < gap; ++c)
            next[c] = c;
        for (const std::uint32_t i : byRank) {
            std::size_t& place = next[i % gap];
            out[place] = items[i];
            place += gap;
        }
        items.swap(out);
    }
}

// A 40-byte sort entry: the whole padded key as four big-endian words, the
// length in the last byte (below every text byte that can differ), and the
// key's index.
struct Sorted {
    std::uint64_t words[4];
    std::uint32_t index;
};

Sorted SortEntry(const ListingKey& k, std::uint32_t index)
{
    Sorted e{};
    std::uint8_t bytes[32] = {};
    std::memcpy(bytes, k.key, sizeof k.key);
    bytes[31] = k.length;
    for (int w = 0; w < 4; ++w)
        e.words[w] = HeadOf(bytes + 8 * w);
    e.index = index;
    return e;
}

// The byte order of the texts, shorter first among a prefix pair: the
// customer comparison, and on treated references the order that the
// reference comparison follows wherever no key is a proper prefix of
// another. Word by word gives it: zero padding after the shorter of
// two texts that agree up to its end is not above the other's byte there,
// and when all 31 bytes agree the lengths decide.
bool EntryLess(const Sorted& a, const Sorted& b)
{
    for (int w = 0; w < 4; ++w)
        if (a.words[w] != b.words[w])
            return a.words[w] < b.words[w];
    return false;
}

std::vector<std::int32_t> Order(std::vector<ListingKey>& keys, bool prefixesMatter,
                                ListingMethod* method)
{
    const std::size_t n = keys.size();
    std::vector<Sorted> sorted(n);
    for (std::size_t i = 0; i < n; ++i)
        sorted[i] = SortEntry(keys[i], static_cast<std::uint32_t>(i));
    std::sort(sorted.begin(), sorted.end(),
              [](const Sorted& a, const Sorted& b) { return EntryLess(a, b); });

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
    ClassSorts(items, rank + 1);
    for (std::size_t i = 0; i < n; ++i)
        positions[i] = items[i].position;
    return positions;
}

} // namespace

namespace {

constexpr std::size_t kReferenceAt = 0;
constexpr std::size_t kCustomerAt = 31;

std::string_view TextAt(const std::uint8_t* record, std::size_t at)
{
    const std::size_t length = std::min<std::size_t>(record[at], kTextCapacity);
    return {reinterpret_cast<const char*>(record + at + 1), length};
}

} // namespace

std::string_view StoredReference(const std::uint8_t* record)
{
    return TextAt(record, kReferenceAt);
}

std::string_view StoredCustomer(const std::uint8_t* record)
{
    return TextAt(record, kCustomerAt);
}

ListingKey StoredKey(const std::uint8_t* record, int order, std::int32_t position)
{
    return order == 1 ? CustomerKey(StoredCustomer(record), position)
                      : ReferenceKey(StoredReference(record), position);
}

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

std::vector<std::int32_t> BrowserOrder(std::vector<ListingKey> keys, int order)
{
    return order == 1 ? CustomerOrder(std::move(keys)) : ReferenceOrder(std::move(keys));
}

} // namespace kalvent::storage
