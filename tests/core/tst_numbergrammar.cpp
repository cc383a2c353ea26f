/*
 * Checks how single numbers are read from text and printed back. The whole number and decimal
 * slots feed texts to the two readers and compare both the refusal and the value, which is 0
 * whenever a text is refused. The remaining slots fix the wording of refusals and check that
 * PlainDecimalText writes floats without an exponent, in digits that ReadDecimalNumber turns back
 * into the same bits.
 */
#include "core/NumberGrammar.h"

#include <QTest>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace kalvent;

// Lets QFETCH carry the enum through QVariant. The macro has to stand outside any namespace, hence
// the full name.
Q_DECLARE_METATYPE(kalvent::NumberRefusal)

class TestNumberGrammar : public QObject {
    Q_OBJECT

private slots:
    void wholeNumber_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<NumberRefusal>("refusal");
        QTest::addColumn<int>("value");
        const auto no = NumberRefusal::NotANumber;
        const auto ok = NumberRefusal::None;
        // Nothing typed, or only a minus, is accepted as 0 and not refused.
        QTest::newRow("empty") << QByteArray("") << ok << 0;
        QTest::newRow("lone minus") << QByteArray("-") << ok << 0;
        QTest::newRow("leading zeros") << QByteArray("000000000000025000") << ok << 25000;
        // The digits 2147483648 don't fit an int without their minus, so the sign has to be taken
        // into account before the range is judged. The next row has the same digits unsigned and
        // is refused.
        QTest::newRow("int min") << QByteArray("-2147483648") << ok
                                 << std::numeric_limits<int>::min();
        QTest::newRow("just above int max") << QByteArray("2147483648") << no << 0;
        // This is beyond 64 bits as well, so reading into a wider integer and checking afterwards
        // isn't enough.
        QTest::newRow("far above int range") << QByteArray("99999999999999999999") << no << 0;
        QTest::newRow("just below int min") << QByteArray("-2147483649") << no << 0;
        QTest::newRow("plus alone") << QByteArray("+") << no << 0;
        QTest::newRow("blank alone") << QByteArray(" ") << no << 0;
        // Blanks aren't skipped here, unlike in ReadDecimalNumber, which accepts them around the
        // number.
        QTest::newRow("tab before") << QByteArray("\t5") << no << 0;
        // These bytes are U+FF15, a digit in Unicode but not in ASCII.
        QTest::newRow("fullwidth digit") << QByteArray("\xef\xbc\x95") << no << 0;
        // The size 3 keeps the array from ending at the NUL, which would leave an acceptable "1".
        // The literal is split because "\02" would be a single octal escape.
        QTest::newRow("nul inside") << QByteArray("1\0"
                                                  "2",
                                                  3)
                                    << no << 0;
    }
    void wholeNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(NumberRefusal, refusal);
        QFETCH(int, value);
        const WholeNumberReading n = ReadWholeNumber(std::string_view(text.data(), text.size()));
        QCOMPARE(n.refusal, refusal);
        QCOMPARE(n.value, value);
    }

    void decimalNumber_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<NumberRefusal>("refusal");
        QTest::addColumn<float>("value");
        const auto no = NumberRefusal::NotANumber;
        const auto ok = NumberRefusal::None;
        const auto beyond = NumberRefusal::BeyondRange;
        QTest::newRow("empty") << QByteArray("") << ok << 0.0f;
        QTest::newRow("plus sign") << QByteArray("+2.5") << ok << 2.5f;
        QTest::newRow("largest float")
            << QByteArray("3.4028234e38") << ok << std::numeric_limits<float>::max();
        // The first double that rounds to infinity as a float is 2^128 - 2^103;
        // the double just below it gives the largest float.
        QTest::newRow("just below the infinity threshold")
            << QByteArray("340282356779733623858607532500980858880") << ok
            << std::numeric_limits<float>::max();
        // This value lies halfway between the largest float and 2^128, and the tie rounds to
        // infinity. It is refused, with 0 as the value and not infinity.
        QTest::newRow("at the infinity threshold")
            << QByteArray("340282356779733661637539395458142568448") << beyond << 0.0f;
        // Fits a double but not a float; the next rows are too large even for a double.
        QTest::newRow("beyond float") << QByteArray("-1e39") << beyond << 0.0f;
        QTest::newRow("beyond double") << QByteArray("1e400") << beyond << 0.0f;
        QTest::newRow("beyond double, fraction") << QByteArray("0.5e400") << beyond << 0.0f;
        // The exponent itself doesn't fit 32 bits, so it can't simply be stored in an int.
        QTest::newRow("huge exponent") << QByteArray("1e99999999999") << beyond << 0.0f;
        // Too small is not out of range: the reading is accepted and gives zero, and in the next
        // row the minus sign is kept.
        QTest::newRow("below double") << QByteArray("1e-400") << ok << 0.0f;
        QTest::newRow("negative below double") << QByteArray("-1e-400") << ok << -0.0f;
        // Leading zeros of the fraction make it tiny, whatever the exponent's sign.
        QTest::newRow("below double, fraction zeros and positive exponent")
            << QByteArray("0." + QByteArray(400, '0') + "1e5") << ok << 0.0f;
        // Zero stays zero whatever the exponent, so a large exponent alone must not lead to a
        // refusal.
        QTest::newRow("long zero with huge exponent") << QByteArray("0.000e999999") << ok << 0.0f;
        QTest::newRow("blanks around") << QByteArray("  -7.25  ") << ok << -7.25f;
        QTest::newRow("comma") << QByteArray("12,5") << no << 0.0f;
        QTest::newRow("sign then blank") << QByteArray("- 5") << no << 0.0f;
        QTest::newRow("exponent sign alone") << QByteArray("1e+") << no << 0.0f;
        QTest::newRow("infinity") << QByteArray("infinity") << no << 0.0f;
        QTest::newRow("hexadecimal float") << QByteArray("0x1p3") << no << 0.0f;
        // The bytes C2 A0 are a no-break space, which isn't dropped at the end as an ordinary
        // blank is.
        QTest::newRow("non-breaking space") << QByteArray("1\xc2\xa0") << no << 0.0f;
    }
    void decimalNumber()
    {
        QFETCH(QByteArray, text);
        QFETCH(NumberRefusal, refusal);
        QFETCH(float, value);
        const DecimalNumberReading n =
            ReadDecimalNumber(std::string_view(text.data(), text.size()));
        QCOMPARE(n.refusal, refusal);
        // Comparing bits tells -0 from 0, which the "negative below double" row depends on.
        QCOMPARE(std::bit_cast<std::uint32_t>(n.value), std::bit_cast<std::uint32_t>(value));
    }

    void refusalTexts()
    {
        // The typed text is quoted unchanged, and the sentence ends with a full stop, unlike the
        // table messages.
        QCOMPARE(BeyondRangeText("1e39", French), std::string("1e39 dépasse la plage des "
                                                              "nombres réels."));
        QCOMPARE(BeyondRangeText("1e39", English),
                 std::string("1e39 is beyond the range of real numbers."));
        QCOMPARE(WholeNumberRefusalText(English),
                 std::string("Expression not valid\n\nDigits only accepted."));
    }

    void plainDecimalText_data()
    {
        QTest::addColumn<float>("value");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("whole") << 1000.0f << QByteArray("1000");
        QTest::newRow("tenth") << 0.1f << QByteArray("0.1");
        QTest::newRow("negative") << -12.75f << QByteArray("-12.75");
        // The sign is written so that the text reads back as -0 and not as 0.
        QTest::newRow("negative zero") << -0.0f << QByteArray("-0");
        // Fixed notation cannot shorten the digits before the point: the
        // float's exact value is as short as any other text.
        QTest::newRow("large, no exponent") << 1e20f << QByteArray("100000002004087734272");
        QTest::newRow("small, no exponent") << 1e-7f << QByteArray("0.0000001");
    }
    void plainDecimalText()
    {
        QFETCH(float, value);
        QFETCH(QByteArray, text);
        QCOMPARE(QByteArray::fromStdString(PlainDecimalText(value)), text);
    }

    // Every finite float comes back bit for bit through its plain text,
    // including those whose shortest float text would round twice.
    void plainDecimalTextReadsBack()
    {
        // The seed is fixed and the standard defines this generator's sequence, so a failure comes
        // back on each run.
        std::mt19937 random(20261218);
        int checked = 0;
        for (int i = 0; i < 200000; ++i) {
            // Random bits reach all float exponents about equally, tiny subnormal values included,
            // whereas numbers drawn evenly from a range would nearly all be large.
            const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
            if (!std::isfinite(f))
                continue;
            const std::string text = PlainDecimalText(f);
            // Only digits, a minus and a point may occur, so an exponent, "inf" or "nan" fails
            // here.
            QVERIFY2(text.find_first_not_of("-0123456789.") == std::string::npos, text.c_str());
            const DecimalNumberReading back = ReadDecimalNumber(text);
            QVERIFY2(back.ok(), text.c_str());
            QVERIFY2(std::bit_cast<std::uint32_t>(back.value) == std::bit_cast<std::uint32_t>(f),
                     text.c_str());
            ++checked;
        }
        // Keeps the test from passing with most floats skipped. One bit pattern in 256 is an
        // infinity or NaN, about 780 of the 200000, so the count should be near 199200.
        QVERIFY(checked > 190000);
    }
};

QTEST_APPLESS_MAIN(TestNumberGrammar)
#include "tst_numbergrammar.moc"
