// What the preview and the export add to the print run: the sheets drawn
// in the other language for a while, and the file name an export proposes.
#include "charts/PrintCommands.h"
#include "charts/UniformSheet.h"
#include "core/SharedState.h"
#include "platform/Printer.h"

#include <QTest>

using namespace kalvent;

// Checks the proposed export name and the temporary language switch as two data-driven tests, each
// slot fed row by row from its _data twin. The name test passes its inputs and compares a returned
// string. The language test writes to the global SharedState, opens a SheetLanguage scope over it,
// and compares that same state inside the scope and again after it has closed.
class TestPrintCommands : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row, so the language and ratio texts one row leaves in
    // SharedState can't reach the next.
    void init() { SharedState = SharedStateData{}; }

    void exportFileName_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("name");
        QTest::newRow("reference") << "Pompe 3"
                                   << "Durand"
                                   << "Pompe 3_2026-03-09.pdf";
        // A reference of blanks alone counts as missing, so the customer takes its place, trimmed
        // at both ends.
        QTest::newRow("customer without reference") << "  "
                                                    << " Durand SA "
                                                    << "Durand SA_2026-03-09.pdf";
        QTest::newRow("neither") << QString() << QString() << "KALVENT_2026-03-09.pdf";
        QTest::newRow("folder separators and a drive")
            << "A/B\\C:D" << QString() << "A_B_C_D_2026-03-09.pdf";
        // Each forbidden character becomes its own underscore and runs are not merged: ?" after
        // the y gives two.
        QTest::newRow("wildcards, quotes and pipes")
            << "x*y?\"z\"<1>|2" << QString() << "x_y__z__1__2_2026-03-09.pdf";
        // Of the two underscores before the date, the first replaces \x01 and the second is the
        // usual separator.
        QTest::newRow("control characters")
            << QStringLiteral("a\tb\x01") << QString() << "a_b__2026-03-09.pdf";
        // Only the leading dot is replaced; the second one stays.
        QTest::newRow("a hidden name") << "..offer" << QString() << "_.offer_2026-03-09.pdf";
        QTest::newRow("accents stay") << QStringLiteral("Réducteur n°2") << QString()
                                      << QStringLiteral("Réducteur n°2_2026-03-09.pdf");
    }
    void exportFileName()
    {
        QFETCH(QString, reference);
        QFETCH(QString, customer);
        QFETCH(QString, name);
        // The date is passed in, so the expected names hold on whatever day the test runs.
        QCOMPARE(charts::ExportFileName(reference, customer, QDate(2026, 3, 9)), name);
    }

    // Inside the scope the sheets speak the other language, exact ratios
    // included; afterwards everything is as it was.
    void sheetLanguage_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("sheets");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("printed");
        QTest::newRow("French program, English sheets") << int(French) << int(English) << "1/10.25"
                                                        << "10.25 :1";
        QTest::newRow("English program, French sheets") << int(English) << int(French) << "90 :1"
                                                        << "1/90";
        QTest::newRow("the same language") << int(French) << int(French) << "1/5.125"
                                           << "1/5.125";
        QTest::newRow("a text that is no ratio") << int(French) << int(English) << ""
                                                 << "";
    }
    void sheetLanguage()
    {
        QFETCH(int, program);
        QFETCH(int, sheets);
        QFETCH(QString, stored);
        QFETCH(QString, printed);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(program);
        SharedState.Main.found = true;
        SharedState.Main.exactRatioText = stored.toStdString();
        SharedState.Alternative.exactRatioText = stored.toStdString();
        {
            // The scope needs a name and its own block: an unnamed temporary would end at once,
            // and the closing brace must end it before the checks below.
            const charts::SheetLanguage scope(static_cast<Language>(sheets));
            QCOMPARE(int(SharedState.CurrentLanguage), sheets);
            QCOMPARE(charts::TextsOf(charts::ProposalKind::Main).exactRatio, printed);
            QCOMPARE(QString::fromStdString(SharedState.Alternative.exactRatioText), printed);
            QCOMPARE(charts::SheetRatioText(stored), printed);
        }
        QCOMPARE(int(SharedState.CurrentLanguage), program);
        // The stored text must come back character for character.
        QCOMPARE(QString::fromStdString(SharedState.Main.exactRatioText), stored);
        QCOMPARE(QString::fromStdString(SharedState.Alternative.exactRatioText), stored);
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
