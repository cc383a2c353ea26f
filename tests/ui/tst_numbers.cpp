/*
 * Checks how typed text becomes numbers, how numbers become padded text, and which characters a
 * text field keeps. Each data-driven test has a _data function that fills a table of named rows,
 * and the test body runs once per row, fetching the columns by name. Message boxes are read back
 * from a record, so a refused number is judged by its returned value, its failure flag and its box
 * together. Shared state, recorded boxes and the box script are set afresh before each row, which
 * lets the tests count boxes from zero.
 */
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "ui/NumberFields.h"
#include "ui/TextFields.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <limits>

using namespace kalvent;
using platform::Box;

namespace {

// Types any text, one character per key press, as a keyboard with those
// keys would (QTest::keyClicks knows only Latin-1 keys).
void typeText(QWidget* widget, const QString& text)
{
    // Going by code point keeps a character outside the basic plane whole: 😀 is two UTF-16 units,
    // and walking the QString itself would send it as two broken halves.
    for (const uint cp : text.toUcs4()) {
        const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
        // The character travels in the event's text, so the key code can stay unknown.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace

class TestNumbers : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // The fresh state also settles the language: the rows below expect French messages without
        // choosing one.
        SharedState = SharedStateData{};
        platform::recordedBoxes().clear();
        platform::setBoxScript([](const platform::BoxCall&) { return mrOk; });
    }
    void cleanup() { platform::setBoxScript({}); }

    void wholeNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        // Nothing typed, or just a sign, counts as 0 and raises no box; a blank before the lone
        // sign, further down, is refused.
        QTest::newRow("empty") << "" << true << 0;
        QTest::newRow("lone minus") << "-" << true << 0;
        QTest::newRow("life") << "25000" << true << 25000;
        QTest::newRow("negative") << "-5" << true << -5;
        QTest::newRow("plus sign") << "+7" << true << 7;
        QTest::newRow("leading blank") << " 12" << true << 12;
        // Blanks are treated unevenly here: one in front is skipped, one behind makes the text
        // invalid. The decimal parser accepts both.
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("decimal point") << "2.5" << false << 0;
        QTest::newRow("int max") << "2147483647" << true << 2147483647;
        // The literal 2147483648 does not fit an int, so -2147483648 would have a wider type than
        // the int column; numeric_limits gives the value in the right type.
        QTest::newRow("int min") << "-2147483648" << true << std::numeric_limits<int>::min();
        QTest::newRow("above int range") << "2147483648" << false << 0;
        QTest::newRow("hexadecimal") << "0x1A" << false << 0;
        QTest::newRow("sign alone after blank") << " -" << false << 0;
        QTest::newRow("two signs") << "--5" << false << 0;
        QTest::newRow("arabic digits") << QString::fromUtf8("١٢") << false << 0;
    }
    void wholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(int, value);
        // Starting from true proves that the parser clears the flag itself on good input.
        bool failed = true;
        QCOMPARE(ui::ParseWholeNumber(text, failed), value);
        QCOMPARE(failed, !ok);
        const auto& boxes = platform::recordedBoxes();
        // QCOMPARE leaves the function on a mismatch, so boxes[0] below is read only when a box
        // was recorded.
        QCOMPARE(boxes.size(), ok ? 0u : 1u);
        if (!ok) {
            QCOMPARE(boxes[0].box, Box::Standard);
            QCOMPARE(boxes[0].kind, int(mtError));
            QCOMPARE(boxes[0].buttons, unsigned(mbOK));
            QCOMPARE(boxes[0].text,
                     QString::fromUtf8("Expression non valide\n\nSeuls les chiffres sont admis."));
        }
    }

    void decimalNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<float>("value");
        QTest::newRow("empty") << "" << true << 0.0f;
        QTest::newRow("lone minus") << "-" << true << 0.0f;
        QTest::newRow("point") << "12.5" << true << 12.5f;
        // The point is the only separator accepted, even while the messages are French.
        QTest::newRow("comma") << "12,5" << false << 0.0f;
        QTest::newRow("exponent") << "1e3" << true << 1000.0f;
        QTest::newRow("exponent upper signed") << "2.5E-1" << true << 0.25f;
        QTest::newRow("negative") << "-5" << true << -5.0f;
        QTest::newRow("blanks around") << " 12 " << true << 12.0f;
        QTest::newRow("leading blank") << " 12" << true << 12.0f;
        QTest::newRow("trailing blank") << "12 " << true << 12.0f;
        QTest::newRow("starts with point") << ".5" << true << 0.5f;
        QTest::newRow("ends with point") << "5." << true << 5.0f;
        QTest::newRow("rounded to float") << "0.1" << true << 0.1f;
        // 1e-400 lies below the smallest double and still converts, to 0. Values that are too
        // large end differently, see beyondFloatRange.
        QTest::newRow("tiny underflows") << "1e-400" << true << 0.0f;
        // The text lies a little under the largest float, 3.40282347e38, and nearer to it than to
        // the next float down, so it rounds up to it.
        QTest::newRow("largest float")
            << "3.4028234e38" << true << std::numeric_limits<float>::max();
        QTest::newRow("two points") << "1.2.3" << false << 0.0f;
        QTest::newRow("point alone") << "." << false << 0.0f;
        QTest::newRow("exponent without digits") << "1e" << false << 0.0f;
        QTest::newRow("inf") << "inf" << false << 0.0f;
        QTest::newRow("nan") << "nan" << false << 0.0f;
        QTest::newRow("hexadecimal") << "0x1A" << false << 0.0f;
        QTest::newRow("blank inside") << "1 2" << false << 0.0f;
        QTest::newRow("minus after blank") << "- 5" << false << 0.0f;
    }
    void decimalNumber()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(float, value);
        bool failed = true;
        const float got = ui::ParseDecimalNumber(text, failed);
        // QCOMPARE allows floats a small relative difference, but against an expected 0 only an
        // exact 0 passes.
        QCOMPARE(got, value);
        QCOMPARE(failed, !ok);
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(boxes.size(), ok ? 0u : 1u);
        if (!ok) {
            QCOMPARE(boxes[0].box, Box::Standard);
            QCOMPARE(boxes[0].kind, int(mtError));
            QCOMPARE(boxes[0].text, QString::fromUtf8("Expression non valide\n\nSeuls les "
                                                      "chiffres et un point décimal admis\n\n"
                                                      "ainsi que le signe - en tête"));
        }
    }

    // English texts go to the standard box as well.
    void englishMessagesInStandardBox()
    {
        SharedState.CurrentLanguage = English;
        bool failed = false;
        // The order of the two calls fixes the order of the boxes: the whole-number message is
        // boxes[0], the decimal one boxes[1].
        ui::ParseWholeNumber(QStringLiteral("x"), failed);
        ui::ParseDecimalNumber(QStringLiteral("x"), failed);
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(boxes.size(), 2u);
        QCOMPARE(boxes[0].box, Box::Standard);
        QCOMPARE(boxes[0].text, QStringLiteral("Expression not valid\n\nDigits only accepted."));
        QCOMPARE(boxes[1].box, Box::Standard);
        QCOMPARE(boxes[1].text, QStringLiteral("Expression not valid\n\nOnly digits and one "
                                               "decimal separator accepted\n\nwith sign -"));
    }

    void beyondFloatRange_data()
    {
        QTest::addColumn<QString>("text");
        // 1e39 fits a double but not a float, whose maximum is about 3.4e38; 1e400 exceeds even a
        // double.
        QTest::newRow("1e39") << "1e39";
        QTest::newRow("negative") << "-1e39";
        QTest::newRow("beyond double") << "1e400";
        // Rounding to float turns to infinity from about 3.40282357e38, half a step above the
        // largest float. This text is just past that point, while 3.4028234e38 in
        // decimalNumber_data still converts.
        QTest::newRow("rounds to infinity") << "3.40282357e38";
    }
    // Converts, but is no float: the handler ends through the generic error
    // report, no validation message, and the value it would have stored
    // stays as it was.
    void beyondFloatRange()
    {
        QFETCH(QString, text);
        // The 42 is a marker: it survives only if control leaves the lambda before the assignment.
        float stored = 42;
        const bool finished = platform::guarded([&] {
            bool failed = false;
            stored = ui::ParseDecimalNumber(text, failed);
        });
        QVERIFY(!finished);
        QCOMPARE(stored, 42.0f);
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes[0].box, Box::ErrorReport);
        QVERIFY(boxes[0].text.contains(text));
    }

    void formatNumber_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<QString>("text");
        // Short results are filled with blanks on the right to seven characters: "5" gets six,
        // "-12.75" gets one.
        QTest::newRow("whole") << 5.0f << "5      ";
        QTest::newRow("one decimal") << 2.5f << "2.5    ";
        QTest::newRow("two decimals") << 0.35f << "0.35   ";
        // 0.125 and 0.625 are exact in binary, so they are true ties. Rounding half to even would
        // give 0.12 and 0.62.
        QTest::newRow("tie 0.125 away from zero") << 0.125f << "0.13   ";
        QTest::newRow("tie 0.625 away from zero") << 0.625f << "0.63   ";
        QTest::newRow("near whole below") << 2.9995f << "3      ";
        QTest::newRow("near whole above") << 7.0004f << "7      ";
        QTest::newRow("near tenth") << 1.20004f << "1.2    ";
        QTest::newRow("negative") << -12.75f << "-12.75 ";
        // Seven is a minimum width: these eight characters are neither cut nor padded.
        QTest::newRow("longer than seven") << 123456.5f << "123456.5";
        QTest::newRow("large whole") << 25000000.0f << "25000000";
        QTest::newRow("zero") << 0.0f << "0      ";
    }
    void formatNumber()
    {
        QFETCH(float, x);
        QFETCH(QString, text);
        QCOMPARE(ui::FormatNumber(x), text);
    }

    void formatFixed72_data()
    {
        QTest::addColumn<float>("x");
        QTest::addColumn<QString>("text");
        // Unlike FormatNumber, the two decimals stay even when they are zeros; the fill to seven
        // characters is the same.
        QTest::newRow("whole") << 20.0f << "20.00  ";
        QTest::newRow("tie") << 0.125f << "0.13   ";
        QTest::newRow("long") << 12345.5f << "12345.50";
    }
    void formatFixed72()
    {
        QFETCH(float, x);
        QFETCH(QString, text);
        QCOMPARE(ui::FormatFixed72(x), text);
    }

    void storableField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("accents and euro")
            << QString::fromUtf8("Société Müller €") << QString::fromUtf8("Société Müller €");
        // Both blanks survive, the one before ✓ and the one before 😀, hence two in a row between
        // "mega" and "x".
        QTest::newRow("unstorable dropped")
            << QString::fromUtf8("Ωmega ✓ 😀x") << QString::fromUtf8("mega  x");
        QTest::newRow("cut to 30")
            << QString(35, QLatin1Char('a')) << QString(30, QLatin1Char('a'));
    }
    // Runs each text through the field twice, by single key presses and by one insert, and expects
    // the same result, so the filter cannot depend on how the text arrives.
    void storableField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit edit;
        ui::MakeStorableTextField(edit);
        typeText(&edit, typed);
        QCOMPARE(edit.text(), shown);
        edit.clear();
        edit.insert(typed); // a paste goes through the same check
        QCOMPARE(edit.text(), shown);
    }
};

QTEST_MAIN(TestNumbers)
#include "tst_numbers.moc"
