/*
 * Holds FormatFixed to the exact decimal value of a double, rounded half away from zero and padded
 * to a width. One test compares hand-picked cases with both a literal text and PrintfFixed, so the
 * reference is itself checked; the other sends 40000 seeded values of each of five kinds through
 * FormatFixed and PrintfFixed and demands equal text. Qt Test calls the slot ending in _data first
 * and then runs its partner once per row, fetching the columns by name.
 */
#include "core/Numbers.h"

#include <QTest>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace kalvent;

namespace {

// The routine FormatFixed replaced, kept as the reference for its text:
// glibc's exact expansion to 1100 decimals, rounded here on the digits,
// half away from zero.
std::string PrintfFixed(double x, int decimals, int width, bool leftAlign)
{
    std::string body;
    if (!std::isfinite(x)) {
        body = std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
    } else {
        // The largest double has 309 integer digits, so point, 1100 decimals and terminator bring
        // the text to at most 1411 characters. The smallest subnormal is 2^-1074 and ends after
        // 1074 decimals, so snprintf rounds nothing away.
        std::vector<char> buf(1500);
        const int n = std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(x));
        std::string digits(buf.data(), static_cast<std::size_t>(n));
        const std::size_t dot = digits.find('.');
        std::string intPart = digits.substr(0, dot);
        std::string frac = digits.substr(dot + 1);
        std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
        // The expansion is exact, so the first dropped digit alone decides: 5 or more means at
        // least half. 9.995 is stored slightly below its name, as 9.99499..., so at 2 decimals
        // that digit is 4 and the text stays 9.99.
        if (frac[static_cast<std::size_t>(decimals)] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            // Nines turn to zeros until a digit can take the carry. For 99.5 at 0 decimals, 99
            // becomes 00, i reaches -1 and a 1 goes in front, giving 100.
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i < 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[static_cast<std::size_t>(i)];
        }
        // Counted from the right because the carry may have added a digit: 9.96 at 1 decimal
        // becomes 100, split into 10 and 0.
        const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
        body = kept.substr(0, intLen);
        if (decimals > 0) {
            body += '.';
            body += kept.substr(intLen);
        }
        // signbit also sees the sign of -0.0, which x < 0 would miss. The minus stays on values
        // that round to zero, such as -0.001.
        if (std::signbit(x))
            body.insert(body.begin(), '-');
    }
    if (static_cast<int>(body.size()) < width) {
        const std::string pad(static_cast<std::size_t>(width) - body.size(), ' ');
        body = leftAlign ? body + pad : pad + body;
    }
    return body;
}

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT
private slots:
    void formatFixed_data();
    void formatFixed();
    void formatFixedMatchesPrintfOnSeededValues_data();
    void formatFixedMatchesPrintfOnSeededValues();
};

void TestNumbers::formatFixed_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("text");
    QTest::newRow("half away from zero") << 0.125 << 2 << 0 << false << "0.13";
    QTest::newRow("negative half") << -0.125 << 2 << 0 << false << "-0.13";
    QTest::newRow("half at the units") << 2.5 << 0 << 0 << false << "3";
    QTest::newRow("half carries through nines") << 9.995 << 2 << 0 << false << "9.99";
    QTest::newRow("exact half carries") << 99.5 << 0 << 0 << false << "100";
    QTest::newRow("exact half carries past point") << 9.75 << 1 << 0 << false << "9.8";
    QTest::newRow("exact half 0.5") << 0.5 << 0 << 0 << false << "1";
    QTest::newRow("below half") << 0.4999999999999999 << 0 << 0 << false << "0";
    QTest::newRow("negative zero") << -0.0 << 2 << 0 << false << "-0.00";
    QTest::newRow("negative rounding to zero") << -0.001 << 2 << 0 << false << "-0.00";
    QTest::newRow("padded left") << 1.5 << 2 << 7 << true << "1.50   ";
    QTest::newRow("padded right") << 1.5 << 2 << 7 << false << "   1.50";
    QTest::newRow("longer than width") << 123456.0 << 2 << 7 << true << "123456.00";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 2 << 5 << false << "  nan";
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity() << 2 << 0 << false << "-inf";
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << 3 << 0 << false << "0.000";
    QTest::newRow("1e22") << 1e22 << 1 << 0 << false << "10000000000000000000000.0";
}

void TestNumbers::formatFixed()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(bool, left);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatFixed(x, decimals, width, left)), text);
    QCOMPARE(FormatFixed(x, decimals, width, left), PrintfFixed(x, decimals, width, left));
}

void TestNumbers::formatFixedMatchesPrintfOnSeededValues_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("uniform in +-10000") << 0;
    QTest::newRow("exact halves k/2^j") << 1;
    QTest::newRow("random bit patterns") << 2;
    QTest::newRow("floats widened") << 3;
    QTest::newRow("near decimal halves") << 4;
}

// Every value against the reference, at every count of decimals the
// program uses and a few more.
void TestNumbers::formatFixedMatchesPrintfOnSeededValues()
{
    QFETCH(int, kind);
    std::mt19937_64 random(20261218 + static_cast<unsigned>(kind));
    std::uniform_real_distribution<double> uniform(-10000.0, 10000.0);
    std::uniform_int_distribution<int> small(-100000, 100000);
    std::uniform_int_distribution<int> shift(0, 12);
    std::uniform_int_distribution<int> decimalsOf(0, 8);
    const int count = 40000;
    for (int i = 0; i < count; ++i) {
        double x = 0;
        switch (kind) {
        case 0:
            x = uniform(random);
            break;
        case 1:
            // A whole number over a power of two is exact in a double, so real ties occur: 1 / 2^3
            // = 0.125 at 2 decimals.
            x = std::ldexp(static_cast<double>(small(random)), -shift(random));
            break;
        case 2: {
            const std::uint64_t bits = random();
            std::memcpy(&x, &bits, sizeof x);
            // Infinities and NaN become 1.0, and magnitudes above 1e30 are scaled by a power of
            // two into [1, 2), which keeps sign and mantissa. Tiny values pass unchanged.
            if (!std::isfinite(x))
                x = 1.0;
            else if (std::fabs(x) > 1e30)
                x = std::ldexp(x, -std::ilogb(x)); // keep the digits printable
            break;
        }
        case 3:
            x = static_cast<float>(uniform(random));
            break;
        case 4: {
            const int d = decimalsOf(random);
            const double half = (small(random) + 0.5) / std::pow(10.0, d);
            // half is a tie at d decimals as nearly as a double can hold it, for example 12.5 /
            // 10^2 = 0.125. x becomes the next double above or below it, and in about half the
            // draws half itself.
            x = std::nextafter(half, (random() & 1) ? 1e300 : -1e300);
            if (random() & 1)
                x = half;
            break;
        }
        }
        const int decimals = decimalsOf(random);
        const std::string got = FormatFixed(x, decimals, 7, (i & 1) != 0);
        const std::string want = PrintfFixed(x, decimals, 7, (i & 1) != 0);
        // 17 significant digits identify the double exactly, so a failing value can be replayed.
        // QFAIL leaves the function, so the first mismatch ends the row.
        if (got != want)
            QFAIL(qPrintable(QStringLiteral("%1 at %2 decimals: %3, expected %4")
                                 .arg(x, 0, 'g', 17)
                                 .arg(decimals)
                                 .arg(QString::fromStdString(got), QString::fromStdString(want))));
    }
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
