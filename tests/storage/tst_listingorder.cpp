/*
 * Checks that ReferenceOrder and CustomerOrder return the same permutation as a literal Shell
 * sort, ties included. Texts become keys carrying their index, and the resulting order is compared
 * with PlainProcedure run on the raw texts under the matching comparison. The first test feeds
 * named rows and also checks which ListingMethod was reported; the second covers many sizes and
 * text shapes and checks the order alone. The rows' expected methods rest on whether texts are
 * distinct, repeated, or prefixes of one another, so a generator must keep that property when
 * changed.
 */
#include "storage/ListingOrder.h"

#include <QTest>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace kalvent;
using namespace kalvent::storage;

// QTest columns and QFETCH identify their values by metatype, so this type has to be declared
// before the data function uses it.
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// The browser's procedure as written, on plain texts: Shell's sort with the
// gaps n/2, n/4, ..., 1, swapping each entry down its class while the one
// `gap` places before it is greater.
template <typename Greater>
std::vector<std::int32_t> PlainProcedure(const std::vector<std::string>& texts, Greater greater)
{
    std::vector<std::int32_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<std::int32_t>(i);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(order.size());
    // The sort is not stable, so ties have to be reproduced and not merely grouped. For b, b, a, c
    // the gap 2 pass swaps positions 0 and 2, and the gap 1 pass leaves the equal pair alone,
    // giving 2, 1, 0, 3 where a stable sort gives 2, 0, 1, 3. With zero or one text the gap starts
    // at 0 and the identity is returned.
    for (std::ptrdiff_t gap = n / 2; gap > 0; gap /= 2) {
        for (std::ptrdiff_t j = 0; j + gap < n; ++j) {
            // k must be signed: stepping down by gap ends below zero, which the first condition
            // catches before order is indexed.
            for (std::ptrdiff_t k = j;
                 k >= 0 && greater(texts[static_cast<std::size_t>(order[k])],
                                   texts[static_cast<std::size_t>(order[k + gap])]);
                 k -= gap)
                std::swap(order[k], order[k + gap]);
        }
    }
    return order;
}

// A reference as compared: blanks and control bytes cut at both ends,
// A..Z lowered.
std::string Treated(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    // Without the unsigned cast, bytes above 127 would be negative where char is signed and would
    // be cut as blanks. A text of blanks alone becomes empty.
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32)
        ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32)
        --end;
    std::string t = text.substr(begin, end - begin);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return t;
}

// Compares the first m bytes as unsigned values; m must not exceed either length, and m = 0 yields
// equal.
int CompareBytes(const std::string& a, const std::string& b, std::size_t m)
{
    for (std::size_t i = 0; i < m; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

// Only the common length counts, so a text equals each of its prefixes and an empty one equals
// everything. That equality is not transitive: "abc" and "abd" both equal "ab", yet "abd" is
// greater than "abc". The result then depends on which pairs are compared and when, so std::sort
// could not stand in as the yardstick.
bool PlainReferenceGreater(const std::string& a, const std::string& b)
{
    const std::string x = Treated(a);
    const std::string y = Treated(b);
    return CompareBytes(x, y, std::min(x.size(), y.size())) > 0;
}

// Raw bytes decide, with no trimming or case folding, and on a tie the longer text is greater.
// Only identical texts are equal, so this is a true total order.
bool PlainCustomerGreater(const std::string& a, const std::string& b)
{
    const int c = CompareBytes(a, b, std::min(a.size(), b.size()));
    return c != 0 ? c > 0 : a.size() > b.size();
}

std::vector<ListingKey> Keys(const std::vector<std::string>& texts, bool reference)
{
    std::vector<ListingKey> keys;
    for (std::size_t i = 0; i < texts.size(); ++i)
        keys.push_back(reference ? ReferenceKey(texts[i], static_cast<std::int32_t>(i))
                                 : CustomerKey(texts[i], static_cast<std::int32_t>(i)));
    return keys;
}

std::string RandomText(std::mt19937& random, int alphabet, int minLength, int maxLength)
{
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<int> letter(0, alphabet - 1);
    std::string t;
    const int l = length(random);
    for (int i = 0; i < l; ++i) {
        static const char kLetters[] = "aAbBcC -9\xe9\xc9zZ01";
        // The alphabet size picks a leading part of the letters: 4 gives aAbB, 6 adds cC. The
        // modulo keeps the index inside the 15 letters, so with 16 the last draw wraps to 'a'.
        t += kLetters[letter(random) % (sizeof kLetters - 1)];
    }
    return t;
}

// n texts, all distinct and none a prefix of another, of fixed length.
std::vector<std::string> DistinctTexts(std::mt19937& random, std::size_t n)
{
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < n; ++i) {
        // Starting at 100000 keeps six digits for up to 900000 texts, hence one length and no
        // prefixes.
        std::string t = std::to_string(100000 + i);
        t.insert(t.begin(), 'r');
        texts.push_back(t);
    }
    std::shuffle(texts.begin(), texts.end(), random);
    return texts;
}

// The layout that makes the procedure quadratic: n a power of two, the
// smaller half of the keys at the odd positions, so that no pass before
// the last mixes them with the others.
std::vector<std::string> Adversarial(std::size_t n)
{
    std::vector<std::string> texts(n);
    for (std::size_t i = 0; i < n; ++i) {
        // For n = 8 the ranks are 4, 0, 5, 1, 6, 2, 7, 3. Each parity class is already sorted, so
        // the even gaps swap nothing, and the gap 1 pass needs 1 + 2 + 3 + 4 = 10 swaps.
        const std::size_t rank = i % 2 ? i / 2 : n / 2 + i / 2;
        texts[i] = std::to_string(1000000 + rank);
        texts[i].insert(texts[i].begin(), 'k');
    }
    return texts;
}

} // namespace

class TestListingOrder : public QObject {
    Q_OBJECT
private slots:
    void sameOrderAsTheProcedure_data();
    void sameOrderAsTheProcedure();
    void randomFilesAtManySizes();
};

void TestListingOrder::sameOrderAsTheProcedure_data()
{
    QTest::addColumn<std::vector<std::string>>("texts");
    QTest::addColumn<int>("referenceMethod");
    QTest::addColumn<int>("customerMethod");
    const int one = static_cast<int>(ListingMethod::OneSort);
    const int classes = static_cast<int>(ListingMethod::ClassSorts);
    const int procedure = static_cast<int>(ListingMethod::Procedure);
    // A negative expectation makes the test skip the method check for that order.
    const int any = -1;

    std::mt19937 random(4711);
    QTest::newRow("empty") << std::vector<std::string>{} << one << one;
    QTest::newRow("one") << std::vector<std::string>{"x"} << one << one;
    QTest::newRow("two descending") << std::vector<std::string>{"b", "a"} << one << one;
    QTest::newRow("distinct, shuffled") << DistinctTexts(random, 1000) << one << one;
    QTest::newRow("adversarial 1024") << Adversarial(1024) << one << one;
    QTest::newRow("adversarial 4096") << Adversarial(4096) << one << one;
    {
        // Few distinct texts of one length: equal keys everywhere.
        std::vector<std::string> texts;
        for (int i = 0; i < 3000; ++i) {
            std::string t = std::to_string(random() % 17);
            t.insert(t.begin(), 'c');
            texts.push_back(t);
        }
        // Padding to one length removes prefixes: "c1" would be a prefix of "c16", while "c1xx"
        // and "c16x" differ at the third byte.
        for (std::string& t : texts)
            t.resize(4, 'x');
        QTest::newRow("many equal keys") << texts << classes << classes;
    }
    {
        // Equal once treated: case and blanks differ, the texts do not.
        std::vector<std::string> texts;
        for (int i = 0; i < 2000; ++i) {
            // Adding 10 keeps the number at two digits, so no treated text is a prefix of another.
            std::string t = "ref" + std::to_string(random() % 50 + 10);
            if (random() & 1)
                t[0] = 'R';
            if (random() & 1)
                t = "  " + t;
            if (random() & 1)
                t += ' ';
            texts.push_back(t);
        }
        QTest::newRow("equal when treated") << texts << classes << any;
    }
    {
        std::vector<std::string> texts;
        for (int i = 0; i < 2000; ++i) {
            static const char* kStems[] = {"ab", "abc", "abd", "a", "abcd", "b", "ba", ""};
            texts.push_back(kStems[random() % 8]);
        }
        QTest::newRow("prefix-equal keys") << texts << procedure << classes;
    }
    {
        std::vector<std::string> texts;
        for (int i = 0; i < 3000; ++i)
            texts.push_back(RandomText(random, 16, 0, 4));
        QTest::newRow("short random texts, prefixes and equals") << texts << procedure << classes;
    }
    {
        std::vector<std::string> texts = Adversarial(2048);
        // "k1000" is a prefix of many other texts, which makes it tie with them as a reference. As
        // a customer text it is merely distinct, so one sort is still expected there.
        texts[5] = texts[7].substr(0, 5);
        QTest::newRow("adversarial with one prefix") << texts << procedure << one;
    }
    {
        std::vector<std::string> texts;
        // Byte 0xe9 must rank above 'z'; a signed comparison would put it first.
        for (int i = 0; i < 1024; ++i)
            texts.push_back(i % 2 ? std::string("\xe9t\xe9") : std::string("zz"));
        QTest::newRow("bytes above 127") << texts << classes << classes;
    }
    {
        std::vector<std::string> texts;
        for (int i = 0; i < 1500; ++i)
            texts.push_back(std::string(30, static_cast<char>('a' + random() % 3)));
        QTest::newRow("full-length keys") << texts << classes << classes;
    }
}

void TestListingOrder::sameOrderAsTheProcedure()
{
    QFETCH(std::vector<std::string>, texts);
    QFETCH(int, referenceMethod);
    QFETCH(int, customerMethod);

    ListingMethod method{};
    QCOMPARE(ReferenceOrder(Keys(texts, true), &method),
             PlainProcedure(texts, PlainReferenceGreater));
    if (referenceMethod >= 0)
        QCOMPARE(static_cast<int>(method), referenceMethod);
    QCOMPARE(CustomerOrder(Keys(texts, false), &method),
             PlainProcedure(texts, PlainCustomerGreater));
    if (customerMethod >= 0)
        QCOMPARE(static_cast<int>(method), customerMethod);
}

// Seeded random files of every size up to a few hundred, with long and
// short texts, against the procedure in both orders.
void TestListingOrder::randomFilesAtManySizes()
{
    std::mt19937 random(2026);
    // The step is 1 below 16, then 2, then 3 from 32 on, so small sizes run without gaps and
    // larger ones are sampled.
    for (int n = 0; n <= 300; n += 1 + n / 16) {
        for (int shape = 0; shape < 4; ++shape) {
            std::vector<std::string> texts;
            for (int i = 0; i < n; ++i) {
                // Shape 0 gives long, mostly distinct texts; 1 gives short ones with prefixes; 2
                // fixes the length at two, so ties come without prefixes; the default repeats
                // seven texts.
                switch (shape) {
                case 0:
                    texts.push_back(RandomText(random, 16, 8, 30));
                    break;
                case 1:
                    texts.push_back(RandomText(random, 4, 1, 3));
                    break;
                case 2:
                    texts.push_back(RandomText(random, 6, 2, 2));
                    break;
                default:
                    texts.push_back("Client " + std::to_string(random() % 7));
                    break;
                }
            }
            QCOMPARE(ReferenceOrder(Keys(texts, true)),
                     PlainProcedure(texts, PlainReferenceGreater));
            QCOMPARE(CustomerOrder(Keys(texts, false)),
                     PlainProcedure(texts, PlainCustomerGreater));
        }
    }
}

QTEST_APPLESS_MAIN(TestListingOrder)
#include "tst_listingorder.moc"
