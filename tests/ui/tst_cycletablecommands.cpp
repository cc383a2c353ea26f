// The load-cycle window and cycle tables: paste through the clipboard,
// import and export, driven as a person does.
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "storage/DataFile.h"
#include "ui/SAISIEVARCode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace kalvent;
using ui::TFichSAISIEVAR;

namespace {

// The item number picks a radio button by its object name, so 1 looks for RGREFArbreItem1. That
// button must exist, because its height is read straight away for the click position.
void ClickShaft(TFichSAISIEVAR& w, int item)
{
    auto* button =
        w.RGREFArbre->findChild<QRadioButton*>(QStringLiteral("RGREFArbreItem%1").arg(item));
    // A radio button reacts on its indicator and text, not over its full width. Six pixels from
    // the left edge hits the indicator, where the centre of a wide button could miss.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Entries count from 0, while the period list starts at one period, so entry 0 means 1 period and
// entry 4 means 5.
void ClickEntry(QListWidget* list, int entry)
{
    QListWidgetItem* item = list->item(entry);
    // visualItemRect gives viewport coordinates for the present scroll position. Without scrolling
    // first, the centre of a hidden entry would lie outside the viewport and the click would miss.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Periods start at row 1 and their values at column 1, matching the numbering in GridRows. The
// cell must already hold a table item, since its rectangle is taken from that item.
void ClickCell(TFichSAISIEVAR& w, int row, int col)
{
    QTableWidgetItem* item = w.SGSAISIEVAR->item(row, col);
    w.SGSAISIEVAR->scrollToItem(item);
    QTest::mouseClick(w.SGSAISIEVAR->viewport(), Qt::LeftButton, {},
                      w.SGSAISIEVAR->visualItemRect(item).center());
}

// Ctrl+V where the keyboard focus is: in the cell editor when one is open.
void PressPaste(TFichSAISIEVAR& w)
{
    // An open cell editor is a descendant of the grid and receives the key itself. With no focus,
    // or focus elsewhere in the window, the key goes to the grid, so a paste never lands in an
    // unrelated field.
    QWidget* target = QApplication::focusWidget();
    if (!target || !w.SGSAISIEVAR->isAncestorOf(target))
        target = w.SGSAISIEVAR;
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
}

// Gives one string per period, its five cells joined by blanks. Empty cells still count: an empty
// row becomes four blanks, so a value in the wrong column changes the string.
QStringList GridRows(TFichSAISIEVAR& w, int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r) {
        QStringList cells;
        for (int c = 1; c <= 5; ++c)
            cells << w.CycleCellText(r, c);
        out << cells.join(QLatin1Char(' '));
    }
    return out;
}

// Collects the texts of the message boxes recorded since init cleared the list. It does not empty
// the list, so a later check in the same test still sees earlier boxes.
QStringList BoxTexts()
{
    QStringList texts;
    for (const platform::BoxCall& call : platform::recordedBoxes())
        texts << call.text;
    return texts;
}

// Reads the eight result labels in a fixed order, so that the sizing from two separate windows can
// be compared in one step.
QStringList Proposals(TFichSAISIEVAR& w)
{
    return {w.LblType->text(),  w.LblRapEx->text(),  w.LblVie->text(),  w.LblR->text(),
            w.LblTypeP->text(), w.LblRapExp->text(), w.LblViep->text(), w.LblRp->text()};
}

// As a French spreadsheet copies it: tabs, decimal commas, CR LF.
const QString kFrenchCopy = QStringLiteral("0,5\t130\t130\t0\t50\r\n"
                                           "2\t120\t120\t50\t50\r\n"
                                           "0,5\t110\t-60\t50\t-30\r\n"
                                           "1\t-60\t-60\t-30\t-30\r\n"
                                           "1\t0\t0\t0\t0\r\n");
// What the grid must show after taking in kFrenchCopy: the decimal comma becomes a point, so "0,5"
// reads "0.5", and the whole numbers keep their form.
const QStringList kGridTexts = {"0.5 130 130 0 50", "2 120 120 50 50", "0.5 110 -60 50 -30",
                                "1 -60 -60 -30 -30", "1 0 0 0 0"};

} // namespace

// Each test gets a fresh window and temporary folder from init, then passes its user actions to
// Open as a scenario. The scripted modal handler runs that scenario at the point where a person
// would be using the window, while boxes and file dialogs are answered by scripts.
class TestCycleTableCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TFichSAISIEVAR> m_window;
    // Holds both the data directory and the exchanged CSV files, and is deleted with its contents
    // in cleanup.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set just for the duration of Open; while it is empty the modal handler returns at once.
    std::function<void(TFichSAISIEVAR&)> m_scenario;
    // The answer to the next file dialog. The script reads it when the dialog is asked for, so a
    // test may set it after init but must do so before triggering import or export.
    QString m_chosenFile;

    // Runs the scenario inside ShowCycleWindow and returns once the window is done, so scenarios
    // may capture locals by reference. A failing QCOMPARE in a scenario leaves just the lambda:
    // the test function itself goes on after Open.
    void Open(std::function<void(TFichSAISIEVAR&)> scenario)
    {
        m_scenario = std::move(scenario);
        ui::ShowCycleWindow(*m_window);
        m_scenario = nullptr;
    }

private slots:
    void init()
    {
        // The shared state is global to the process, so language, mode and the modified flag would
        // otherwise carry over from the test before.
        SharedState = SharedStateData{};
        SharedState.MenuMode = 1;
        platform::recordedBoxes().clear();
        platform::setBoxScript([](const platform::BoxCall&) { return int(mrOk); });
        // The handler looks up m_window when it is called, not when it is installed. A test can
        // therefore replace the window halfway and still have its next scenario run.
        platform::setModalHandler([this](QDialog& window) {
            if (&window == m_window.get() && m_scenario)
                m_scenario(*m_window);
            return 0;
        });
        platform::setFileDialogScript(
            [this](const platform::FileDialogCall&) { return m_chosenFile; });
        m_dir = std::make_unique<QTemporaryDir>();
        storage::SetDataDirectory(m_dir->path());
        // Built last, so that whatever the constructor reads from the shared state, the scripts or
        // the data directory already belongs to this test.
        m_window = std::make_unique<TFichSAISIEVAR>();
    }

    void cleanup()
    {
        // The window goes first, while the handlers and the folder it may use are still there. The
        // handlers capture this object and are removed afterwards.
        m_window.reset();
        platform::setModalHandler({});
        platform::setBoxScript({});
        platform::setFileDialogScript({});
        m_dir.reset();
    }

    void menuItems_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("French") << int(French)
                                << QStringList{"Coller les périodes", "Importer un cycle…",
                                               "Exporter le cycle…"};
        QTest::newRow("English") << int(English)
                                 << QStringList{"Paste periods", "Import cycle…", "Export cycle…"};
    }
    // At the end of the File menu, after the entries it always had.
    void menuItems()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            const QList<QAction*> actions = w.Fichier1->actions();
            // Six entries, a separator at index 6 and the three cycle commands at 7 to 9 make ten.
            // Checking the total first keeps the indexed reads below in range.
            QCOMPARE(actions.size(), 10);
            // The preview and the PDF export sit just after the print command.
            QCOMPARE(actions.mid(0, 6),
                     (QList<QAction*>{w.Fermer1, w.N1, w.Imprimer1,
                                      w.findChild<QAction*>("ApercuImpression"),
                                      w.findChild<QAction*>("ExporterPDF"), w.Enregistre1}));
            QVERIFY(actions[6]->isSeparator());
            QCOMPARE((QStringList{actions[7]->text(), actions[8]->text(), actions[9]->text()}),
                     texts);
        });
    }

    // Copied from a spreadsheet, pasted with Ctrl+V into the first cell: the
    // rows become the cycle, which sizes as typed (55 and 45).
    void pasteWholeCycleAndSize()
    {
        QApplication::clipboard()->setText(kFrenchCopy);
        Open([&](TFichSAISIEVAR& w) {
            ClickShaft(w, 1);
            ClickEntry(w.LBRapport, 3);
            // Starts from a single period, so the five periods expected later can come from
            // nothing but the paste.
            ClickEntry(w.LBNPeriod, 0);
            ClickCell(w, 1, 1);
            PressPaste(w);
            QCOMPARE(BoxTexts(), QStringList());
            QCOMPARE(w.LBNPeriod->currentRow(), 4);
            QCOMPARE(ui::CyclePeriodCount(), 5);
            // Five periods plus row 0, which holds no period.
            QCOMPARE(w.SGSAISIEVAR->rowCount(), 6);
            QCOMPARE(GridRows(w, 5), kGridTexts);
            // Reads the table item directly as well, so the value is checked in the widget on
            // screen and not just through CycleCellText.
            QCOMPARE(w.SGSAISIEVAR->item(3, 5)->text(), QStringLiteral("-30"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QCOMPARE(BoxTexts(), QStringList());
            QCOMPARE(w.LblType->text(), QStringLiteral("55"));
            QCOMPARE(w.LblTypeP->text(), QStringLiteral("45"));
            QVERIFY(w.Enregistre1->isEnabled());

            // A paste is a change of the grid: the commands wait for OK.
            ClickCell(w, 1, 1);
            PressPaste(w);
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(SharedState.Modified);
        });
    }

    // Refused whole, with the line and column; nothing changes.
    void pasteRefused_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("message");
        // Pasted at the first cell, a line of five values makes this a whole cycle. The second
        // line has four values, so the message points to column 5, the first one absent.
        QTest::newRow("short row at the first cell")
            << "1\t2\t3\t4\t5\n1\t2\t3\t4\n"
            << 1 << 1 << "Ligne 2, colonne 5 : pas assez de colonnes (4 au lieu de 5)";
        QTest::newRow("not a number")
            << "1\t2\t3\t4\t5\n1\t12a\t3\t4\t5\n"
            << 1 << 1 << QString::fromUtf8("Ligne 2, colonne 2 : « 12a » n'est pas un nombre");
        // With two periods shown, a block of two lines starting at row 2 would need row 3.
        QTest::newRow("below the rows shown")
            << "7\t8\n9\t10\n"
            << 2 << 3
            << QString::fromUtf8("Collage impossible : 2 ligne(s) de 2 valeur(s) ne tiennent "
                                 "pas dans la grille à partir de la cellule courante.");
        // Two values starting at column 5 would need a sixth column.
        QTest::newRow("past the last column")
            << "7\t8\n"
            << 1 << 5
            << QString::fromUtf8("Collage impossible : 1 ligne(s) de 2 valeur(s) ne tiennent "
                                 "pas dans la grille à partir de la cellule courante.");
    }
    void pasteRefused()
    {
        QFETCH(QString, clipboard);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, message);
        QApplication::clipboard()->setText(clipboard);
        Open([&](TFichSAISIEVAR& w) {
            ClickShaft(w, 1);
            ClickEntry(w.LBRapport, 3);
            ClickEntry(w.LBNPeriod, 1);
            ClickCell(w, row, col);
            // Compares 14 rows, the largest cycle accepted, although two periods are in use.
            // Values written into rows beyond the count would show up too.
            const QStringList before = GridRows(w, 14);
            // The clicks that prepare the grid may have set the flag. Clearing it here means that
            // a set flag at the end comes from the refused paste.
            SharedState.Modified = false;
            // Uses the menu command instead of Ctrl+V; it still works from the current cell chosen
            // by the click above.
            w.MCollerPeriodes->trigger();
            QCOMPARE(BoxTexts(), QStringList{message});
            QCOMPARE(GridRows(w, 14), before);
            QCOMPARE(ui::CyclePeriodCount(), 2);
            QVERIFY(!SharedState.Modified);
        });
    }

    // Any other block fills from the current cell and keeps the count.
    void pasteFromCurrentCell()
    {
        QApplication::clipboard()->setText(QStringLiteral("7,5\t8\r\n9\t-10\r\n"));
        Open([&](TFichSAISIEVAR& w) {
            ClickShaft(w, 1);
            ClickEntry(w.LBRapport, 3);
            ClickEntry(w.LBNPeriod, 2);
            ClickCell(w, 2, 3);
            PressPaste(w);
            QCOMPARE(BoxTexts(), QStringList());
            QCOMPARE(ui::CyclePeriodCount(), 3);
            // The block starts at row 2, column 3: 7.5 and 8 fill columns 3 and 4, and 9 and -10
            // the same columns of row 3. The leading and trailing blanks stand for the untouched
            // cells.
            QCOMPARE(GridRows(w, 3), (QStringList{"    ", "  7.5 8 ", "  9 -10 "}));
        });
    }

    // The expected files are exact bytes. French separates fields with semicolons because the
    // comma is its decimal sign; English uses commas and decimal points. Lines end in LF even
    // though the pasted text had CR LF.
    void exportImportRoundTrip_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("French") << int(French)
                                << QByteArray("Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\n"
                                              "0,5;130;130;0;50\n2;120;120;50;50\n"
                                              "0,5;110;-60;50;-30\n1;-60;-60;-30;-30\n"
                                              "1;0;0;0;0\n");
        QTest::newRow("English") << int(English)
                                 << QByteArray("Duration (s),Ci (Nm),Cf (Nm),Vi (rpm),Vf (rpm)\n"
                                               "0.5,130,130,0,50\n2,120,120,50,50\n"
                                               "0.5,110,-60,50,-30\n1,-60,-60,-30,-30\n"
                                               "1,0,0,0,0\n");
    }
    // Exported, then imported into a new application: the same grid texts
    // and the same sizing.
    void exportImportRoundTrip()
    {
        QFETCH(int, language);
        QFETCH(QByteArray, file);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        m_chosenFile = m_dir->filePath("cycle.csv");
        {
            QFile old(m_chosenFile); // replaced whole
            QVERIFY(old.open(QIODevice::WriteOnly));
            // At 4000 bytes the old file is far longer than the export, so any part of it that
            // survived would make the byte comparison fail.
            old.write(QByteArray(4000, 'x'));
        }
        QApplication::clipboard()->setText(kFrenchCopy);
        // Declared outside both scenarios, to carry the first window's results to the comparison
        // in the second.
        QStringList sized;
        Open([&](TFichSAISIEVAR& w) {
            ClickShaft(w, 1);
            ClickEntry(w.LBRapport, 3);
            ClickEntry(w.LBNPeriod, 0);
            w.MCollerPeriodes->trigger();
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            sized = Proposals(w);
            w.MExporterCycle->trigger();
            QCOMPARE(BoxTexts(), QStringList());
        });
        QCOMPARE(platform::recordedFileDialogs().size(), std::size_t(1));
        QVERIFY(platform::recordedFileDialogs()[0].save);
        QCOMPARE(platform::recordedFileDialogs()[0].suggestedName, QStringLiteral("cycle.csv"));
        QFile written(m_chosenFile);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), file);
        // The wildcard also matches names that extend cycle.csv, so a temporary or backup copy
        // left beside the export fails the test.
        QCOMPARE(QDir(m_dir->path()).entryList({"cycle.csv*"}, QDir::Files),
                 QStringList{"cycle.csv"});

        m_window = std::make_unique<TFichSAISIEVAR>();
        Open([&](TFichSAISIEVAR& w) {
            ClickShaft(w, 1);
            ClickEntry(w.LBRapport, 3);
            // Chooses one period before the import, so that the five rows compared below must have
            // been set by the file.
            ClickEntry(w.LBNPeriod, 0);
            w.MImporterCycle->trigger();
            QCOMPARE(BoxTexts(), QStringList());
            QCOMPARE(GridRows(w, 5), kGridTexts);
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QCOMPARE(Proposals(w), sized);
        });
    }

    void importRefused()
    {
        m_chosenFile = m_dir->filePath("bad.csv");
        QFile bad(m_chosenFile);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray("Duration,Ci,Cf,Vi,Vf\n") + QByteArray("1,2,3,4,5\n").repeated(15));
        bad.close();
        SharedState.CurrentLanguage = English;
        Open([&](TFichSAISIEVAR& w) {
            w.MImporterCycle->trigger();
            QCOMPARE(BoxTexts(), QStringList{"Line 16: more than 14 periods"});
            // No shaft, ratio or period count was chosen here, so a refused file must leave the
            // count at zero and the grid hidden.
            QCOMPARE(ui::CyclePeriodCount(), 0);
            QVERIFY(w.SGSAISIEVAR->isHidden());
        });
    }

    void exportFailure()
    {
        // The parent folder does not exist, so the file cannot be created there.
        m_chosenFile = m_dir->filePath("no-such-folder/cycle.csv");
        SharedState.CurrentLanguage = English;
        QApplication::clipboard()->setText(kFrenchCopy);
        Open([&](TFichSAISIEVAR& w) {
            ClickShaft(w, 1);
            ClickEntry(w.LBRapport, 3);
            ClickEntry(w.LBNPeriod, 0);
            w.MCollerPeriodes->trigger();
            w.MExporterCycle->trigger();
            const QStringList boxes = BoxTexts();
            QCOMPARE(boxes.size(), 1);
            QVERIFY2(boxes[0].startsWith("The cycle was not exported:\n\n"), qPrintable(boxes[0]));
            // The fixed beginning with its two line breaks is 29 characters long, so passing 30
            // requires at least two characters of reason after it.
            QVERIFY(boxes[0].size() > 30); // with the system's reason
        });
    }
};

// Supplies main with a QApplication and runs the private slots, calling init and cleanup around
// each data row. Q_OBJECT in a .cpp file needs the .moc include that follows.
QTEST_MAIN(TestCycleTableCommands)
#include "tst_cycletablecommands.moc"
