// The comparison of sizes and ratios from both entry windows, driven as a
// person does: the application typed, OK clicked, the comparison opened from
// the menu bar with the keyboard or the mouse, its rows read, and its sheet
// printed.

#include "charts/ComparisonSheet.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "storage/DataFile.h"
#include "support/Screenshots.h"
#include "ui/ComparisonWindow.h"
#include "ui/SAISIEUNICode.h"
#include "ui/SAISIEVARCode.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace kalvent;
using ui::TComparaison;
using ui::TFichSAISIEUNI;
using ui::TFichSAISIEVAR;

namespace {

enum class Opening { Keyboard, Mouse };
} // namespace
// Stands outside the unnamed namespace because the macro specialises a Qt template and belongs at
// global scope; the test tables use it to hold an Opening in a column.
Q_DECLARE_METATYPE(Opening)

namespace {

// Replaces the whole text of a field, key by key, as a person does.
void TypeInto(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // A separate Backspace clears the field even when `text` is empty, since typing nothing would
    // leave the selection in place.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// `item` completes the button's object name; 1 is the output shaft. The click lands 6 pixels from
// the left edge, on the indicator, because the centre of a wide radio button can lie beyond the
// area that reacts.
void ClickShaft(QGroupBox* group, int item)
{
    auto* button = group->findChild<QRadioButton*>(QStringLiteral("RGREFArbreItem%1").arg(item));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ClickEntry(QListWidget* list, int entry)
{
    QListWidgetItem* item = list->item(entry);
    // Scrolling comes first: the item's rectangle is in viewport coordinates, and for an entry out
    // of view its centre would lie outside the viewport.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

QAction* ComparisonAction(QWidget& window)
{
    return window.findChild<QAction*>(QStringLiteral("MComparer"));
}

// Opens the comparison from the entry window's menu bar.
void OpenComparison(QDialog& window, QMenuBar& bar, Opening how)
{
    // Alt+M reaches the command through the letter marked in its title, the same in both
    // languages; the mouse branch clicks the middle of the title as the bar has laid it out.
    if (how == Opening::Keyboard) {
        QTest::keyClick(&window, Qt::Key_M, Qt::AltModifier);
    } else {
        QAction* action = ComparisonAction(window);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(action).center());
    }
}

// The uniform load that gives a main proposal and an alternative: 108 Nm at
// 100 rpm on the output shaft, ratio 1/15 (sizes "63" and "55").
void EnterUniform(TFichSAISIEUNI& w, const QString& torque = QStringLiteral("108"))
{
    TypeInto(w.EditClient, QStringLiteral("Ateliers Durand"));
    ClickShaft(w.RGREFArbre, 1);
    ClickEntry(w.LBRapport, 3);
    TypeInto(w.EditCm, torque);
    // At ratio 1/15, 100 rpm on the output shaft means 15 x 100 = 1500 rpm at the motor, the speed
    // uniformComparison() looks for.
    TypeInto(w.EditVx, QStringLiteral("100"));
}

// The open cell editor is a child of the grid's viewport. Only a visible one counts, as Qt can
// keep a closed editor hidden until it is deleted; the result is null while no cell is being
// edited.
QLineEdit* CellEditor(TFichSAISIEVAR& w)
{
    for (QLineEdit* editor : w.SGSAISIEVAR->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Opens the cell at grid position (`row`, `col`) and types into its editor. No Enter follows; the
// callers go straight on to the next cell, button or check. The result is false when neither the
// click nor F2 opens an editor; callers must check it, because nothing has been typed then.
[[nodiscard]] bool TypeCell(TFichSAISIEVAR& w, int row, int col, const QString& text)
{
    QTableWidgetItem* item = w.SGSAISIEVAR->item(row, col);
    w.SGSAISIEVAR->scrollToItem(item);
    QTest::mouseClick(w.SGSAISIEVAR->viewport(), Qt::LeftButton, {},
                      w.SGSAISIEVAR->visualItemRect(item).center());
    // A click on the cell already current selects it; F2 opens it.
    QLineEdit* editor = CellEditor(w);
    if (editor == nullptr) {
        QTest::keyClick(w.SGSAISIEVAR, Qt::Key_F2);
        editor = CellEditor(w);
    }
    if (!editor)
        return false;
    TypeInto(editor, text);
    return true;
}

// A cycle whose standstill peak of 600 Nm rules out the small sizes, on the
// output shaft with ratio 1/15.
const QList<QStringList> kPeakCycle{{"10", "30", "30", "100", "100"},
                                    {"1", "600", "600", "0", "0"}};

// Enters one inner list per period. Its last four texts are two torques and two speeds, so the
// second period of kPeakCycle holds 600 Nm at 0 rpm. Stops with false at the first cell that does
// not open, without typing the rest.
[[nodiscard]] bool EnterCycle(TFichSAISIEVAR& w, const QList<QStringList>& cycle)
{
    ClickShaft(w.RGREFArbre, 1);
    ClickEntry(w.LBRapport, 3);
    ClickEntry(w.LBNPeriod, static_cast<int>(cycle.size()) - 1);
    // Row 0 and column 0 of the grid are passed over: cycle[1][2] goes to cell (2, 3).
    for (int r = 0; r < cycle.size(); ++r)
        for (int c = 0; c < 5; ++c)
            if (!TypeCell(w, r + 1, c + 1, cycle[r][c]))
                return false;
    return true;
}

// The column of a heading that begins with `start`.
int Column(const QTableWidget& grid, const QString& start)
{
    // A prefix is enough because a heading can run over several lines and end in a unit, as the
    // peak torque's does with Nm. The first match from the left wins; -1 means no such column.
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.horizontalHeaderItem(c)->text().startsWith(start))
            return c;
    return -1;
}

// The rows of the table whose proposal column reads `text`.
QList<int> RowsReading(const QTableWidget& grid, int column, const QString& text)
{
    QList<int> rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.item(r, column)->text() == text)
            rows << r;
    return rows;
}

bool RowIsMarked(const QTableWidget& grid, int row, charts::RowMark mark)
{
    // Every cell must carry both signs, bold type and the background of `mark`; one plain cell
    // fails the row.
    for (int c = 0; c < grid.columnCount(); ++c) {
        const QTableWidgetItem* item = grid.item(row, c);
        if (!item->font().bold() || item->background().color() != charts::RowMarkColour(mark))
            return false;
    }
    return true;
}

// What a person reads in the comparison window.
struct Seen {
    QString caption;
    QString load;
    QString life;
    QStringList headings;
    QList<int> mainRows;
    QList<int> alternativeRows;
    // Filled only when exactly one row has the proposal, like alternativeRow; with none or several
    // it stays empty.
    QStringList mainRow;
    QStringList alternativeRow;
    // True when the proposal rows are bold and coloured and no other row has bold type in its
    // first cell.
    bool marked = false;
    bool overloadsRed = false;
    QString notes;
    int ratioRows = 0;
    QList<int> peakRows;
    QStringList currentRatioRow;
};

QStringList RowTexts(const QTableWidget& grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.columnCount(); ++c)
        texts << grid.item(row, c)->text();
    return texts;
}

// Collects everything while the window is open. `french` must match the language it was opened in,
// because the proposal column and its rows are found by their displayed words.
Seen Read(TComparaison& w, bool french)
{
    Seen s;
    s.caption = w.windowTitle();
    s.load = w.LblCharge->text();
    s.life = w.LblVie->text();
    const QTableWidget& sizes = *w.SGTailles;
    for (int c = 0; c < sizes.columnCount(); ++c)
        s.headings << sizes.horizontalHeaderItem(c)->text();
    const int proposal = Column(sizes, french ? "Proposition" : "Proposal");
    s.mainRows = RowsReading(sizes, proposal, french ? "normale" : "normal");
    s.alternativeRows = RowsReading(sizes, proposal, "alternative");
    s.peakRows = RowsReading(sizes, proposal, french ? "exclue (pointe)" : "excluded (peak)");
    if (s.mainRows.size() == 1)
        s.mainRow = RowTexts(sizes, s.mainRows.front());
    if (s.alternativeRows.size() == 1)
        s.alternativeRow = RowTexts(sizes, s.alternativeRows.front());
    // Starts true and is cleared by the first row that breaks the rule: main rows, alternative
    // rows, then the remaining rows, which must not be bold.
    s.marked = true;
    for (int r : s.mainRows)
        s.marked = s.marked && RowIsMarked(sizes, r, charts::RowMark::Main);
    for (int r : s.alternativeRows)
        s.marked = s.marked && RowIsMarked(sizes, r, charts::RowMark::Alternative);
    for (int r = 0; r < sizes.rowCount(); ++r) {
        if (!s.mainRows.contains(r) && !s.alternativeRows.contains(r))
            s.marked = s.marked && !sizes.item(r, 0)->font().bold();
    }
    // Red exactly where the utilisation passes 100 %.
    s.overloadsRed = true;
    const int utilisation = Column(sizes, "Utilisation");
    for (int r = 0; r < sizes.rowCount(); ++r) {
        const QTableWidgetItem* item = sizes.item(r, utilisation);
        const bool red = item->foreground().color() == charts::OverloadColour();
        s.overloadsRed = s.overloadsRed && red == (item->text().toDouble() > 100.0);
    }
    s.notes = w.LblNotesTailles->text();
    s.ratioRows = w.SGRapports->rowCount();
    for (int r = 0; r < w.SGRapports->rowCount(); ++r)
        if (w.SGRapports->item(r, 0)->font().bold())
            s.currentRatioRow = RowTexts(*w.SGRapports, r);
    return s;
}

QStringList PageTexts(const platform::RecordingCanvas& page)
{
    QStringList texts;
    for (const platform::CanvasCall& call : page.texts())
        texts << call.text;
    return texts;
}

// The texts drawn on the row of the page where `first` is drawn in bold.
QStringList BoldRowOnPage(const platform::RecordingCanvas& page, const QString& first, int minimumY)
{
    // Two passes: the first finds the height of the first bold `first` below `minimumY`, the
    // second gathers the texts drawn at exactly that height. Without a match y stays -1, so no
    // text of an ordinary row is gathered and the comparison with the window's row fails.
    int y = -1;
    for (const platform::CanvasCall& call : page.texts())
        if (call.text == first && (call.font.style & platform::fsBold) && call.to.y() > minimumY) {
            y = call.to.y();
            break;
        }
    QStringList texts;
    for (const platform::CanvasCall& call : page.texts())
        if (call.to.y() == y)
            texts << call.text;
    return texts;
}

} // namespace

// Each test runs through two callbacks. open() stores a scenario and shows an entry window; the
// modal handler set by init() recognises that window and runs the scenario in place of a modal
// loop. A command used in the scenario shows the comparison, which comes back to the same handler
// and goes to m_otherWindow, where it is read. Control then returns outwards, so the code after
// open() sees the finished results. The printer, message boxes and print dialog are likewise
// replaced by recorders and scripts.
class TestComparison : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QDialog* m_target = nullptr;
    std::function<void()> m_scenario;
    // Receives every window other than the target, for as many openings as the test makes. It
    // captures the test's locals by reference, so cleanup() drops it.
    std::function<void(QDialog&)> m_otherWindow;
    platform::RecordingPrinter m_printer;

    // `window` must be one of the two entry windows; whatever is not the uniform one is treated as
    // the load-cycle one. The language and menu mode are set before the window is shown, and
    // `scenario` has run when open() returns.
    void open(QDialog& window, std::uint8_t language, std::function<void()> scenario)
    {
        SharedState.CurrentLanguage = language;
        SharedState.MenuMode = 1;
        m_target = &window;
        m_scenario = std::move(scenario);
        if (auto* uniform = qobject_cast<TFichSAISIEUNI*>(&window))
            ui::ShowUniformWindow(*uniform);
        else
            ui::ShowCycleWindow(*qobject_cast<TFichSAISIEVAR*>(&window));
    }

private slots:
    // QtTest calls this before every test row, so each row starts with freshly reset shared state,
    // empty records and its own data folder.
    void init()
    {
        SharedState = SharedStateData{};
        SharedState.Customer = "Ateliers Durand";
        platform::recordedBoxes().clear();
        platform::shownWindows().clear();
        // Closing after changes: do not save.
        platform::setBoxScript([](const platform::BoxCall& call) {
            // A box that offers Yes is a question and gets No; a box with no Yes button gets OK.
            return (call.buttons & mbYes) ? int(mrNo) : int(mrOk);
        });
        platform::setModalHandler([this](QDialog& window) {
            if (&window == m_target && m_scenario) {
                // Shortcuts such as Alt+M work only in the active window, so the scenario waits
                // for it; a failed wait is only logged and the scenario still runs.
                QApplication::setActiveWindow(&window);
                if (!QTest::qWaitForWindowActive(&window))
                    qWarning("window not active");
                // Moved out before the call, so that showing the same window again runs nothing
                // and a scenario cannot start itself anew.
                const auto scenario = std::move(m_scenario);
                m_scenario = nullptr;
                scenario();
            } else if (&window != m_target && m_otherWindow) {
                m_otherWindow(window);
            }
            return 0;
        });
        m_dir = std::make_unique<QTemporaryDir>();
        storage::SetDataDirectory(m_dir->path());
        m_printer.reset();
        platform::setCurrentPrinter(&m_printer);
        platform::printDialogRuns() = 0;
        platform::setPrintDialogScript([] { return true; });
    }

    void cleanup()
    {
        // The registry's windows go first, while the handler, scripts, printer and data folder
        // they may use are still in place; the folder is removed last. Windows that a test
        // declares as locals are already gone by now.
        ui::Windows::instance().destroyAll();
        m_otherWindow = nullptr;
        platform::setModalHandler({});
        platform::setBoxScript({});
        platform::setPrintDialogScript({});
        platform::setCurrentPrinter(nullptr);
        m_dir.reset();
    }

    void uniformComparison_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Opening>("how");
        // An empty name means no screenshot is taken, so each language is captured once, in its
        // mouse row.
        QTest::addColumn<QString>("screenshot");
        QTest::newRow("French, keyboard") << int(French) << Opening::Keyboard << QString();
        QTest::newRow("French, mouse")
            << int(French) << Opening::Mouse << QStringLiteral("comparison-fr.png");
        QTest::newRow("English, keyboard") << int(English) << Opening::Keyboard << QString();
        QTest::newRow("English, mouse")
            << int(English) << Opening::Mouse << QStringLiteral("comparison-en.png");
    }

    // OK, then the comparison from the menu bar: the rows of the two
    // proposals are those the window shows, marked; the sheet prints from
    // the tool button and, after the print dialog, from the menu.
    void uniformComparison()
    {
        QFETCH(int, language);
        QFETCH(Opening, how);
        QFETCH(QString, screenshot);
        const bool french = language == French;
        TFichSAISIEUNI w;
        Seen seen;
        QStringList shownProposals;
        // A QVERIFY that fails in a lambda leaves only the lambda, and a handler that is never
        // called checks nothing; the counter shows afterwards that the window did open.
        int opened = 0;
        m_otherWindow = [&](QDialog& window) {
            auto* comparison = qobject_cast<TComparaison*>(&window);
            QVERIFY(comparison);
            ++opened;
            QVERIFY(w.isVisible()); // over the entry window
            seen = Read(*comparison, french);
            if (!screenshot.isEmpty())
                QVERIFY(testing::SaveScreenshot(*comparison, screenshot));

            QTest::mouseClick(comparison->TBImprim, Qt::LeftButton);
            QCOMPARE(platform::printDialogRuns(), 0);
            comparison->Imprimer->trigger();
            QCOMPARE(platform::printDialogRuns(), 1);
            comparison->close();
        };
        open(w, static_cast<std::uint8_t>(language), [&] {
            QAction* compare = ComparisonAction(w);
            QVERIFY(compare);
            QVERIFY(!compare->isEnabled());
            EnterUniform(w);
            QVERIFY(!compare->isEnabled());
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(compare->isEnabled());
            // Three labels of the main proposal, then the same three of the alternative; mid(0, 3)
            // and mid(3, 3) part them again below.
            shownProposals = {w.LblType->text(),  w.LblVie->text(),  w.LblR->text(),
                              w.LblTypeP->text(), w.LblVieP->text(), w.LblRP->text()};
            OpenComparison(w, *w.MainMenu1, how);
            w.close();
        });
        QCOMPARE(opened, 1);
        QCOMPARE(platform::shownWindows(),
                 QStringList({QStringLiteral("FichSAISIEUNI"), QStringLiteral("Comparaison")}));

        QCOMPARE(seen.caption, french ? QStringLiteral("COMPARAISON DES TAILLES ET DES RAPPORTS")
                                      : QStringLiteral("SIZE AND RATIO COMPARISON"));
        QCOMPARE(seen.load, french ? QStringLiteral("Charge uniforme : couple 108 Nm, vitesse 100 "
                                                    "t/m sur l'arbre lent, rapport nominal 1/15")
                                   : QStringLiteral("Uniform load: torque 108 Nm, speed 100 rpm on "
                                                    "the output shaft, nominal ratio 15 :1"));
        QVERIFY2(seen.life.contains(french ? "vitesse moteur 1500 t/m" : "motor speed 1500 rpm"),
                 qPrintable(seen.life));
        QCOMPARE(seen.headings.size(), 12);
        // The marked rows are the proposals the entry window shows.
        QCOMPARE(seen.mainRows.size(), 1);
        // Read() fills the two row texts only for a single match, so both counts are checked
        // before the texts are indexed.
        QCOMPARE(seen.alternativeRows.size(), 1);
        QVERIFY(seen.marked);
        QCOMPARE(shownProposals.mid(0, 3),
                 (QStringList{seen.mainRow[0], seen.mainRow[5], seen.mainRow[6]}));
        QCOMPARE(
            shownProposals.mid(3, 3),
            (QStringList{seen.alternativeRow[0], seen.alternativeRow[5], seen.alternativeRow[6]}));
        QCOMPARE(seen.mainRow[0], QStringLiteral("63"));
        QCOMPARE(seen.alternativeRow[0], QStringLiteral("55"));
        QVERIFY(seen.alternativeRow[4].toDouble() > 100.0);
        QVERIFY(seen.overloadsRed);
        QVERIFY(seen.notes.contains("VORQUELL"));
        QVERIFY(seen.notes.contains(french ? QStringLiteral("loi de frottement du catalogue")
                                           : QStringLiteral("catalogue's friction law")));
        QCOMPARE(seen.ratioRows, kRatioCount);
        QCOMPARE(seen.currentRatioRow.mid(0, 3),
                 (QStringList{french ? "1/15" : "15 :1", "1500", "63"}));

        // Two documents of one page: the tool button's, then the menu's.
        QCOMPARE(m_printer.documents().size(), 2u);
        for (const auto& document : m_printer.documents()) {
            QCOMPARE(document.pages.size(), 1u);
            const platform::RecordingCanvas& page = document.pages.front();
            const QStringList texts = PageTexts(page);
            QVERIFY(texts.contains(french ? "COMPARAISON DES TAILLES" : "SIZE COMPARISON"));
            QVERIFY(texts.contains("Ateliers Durand"));
            QVERIFY(texts.contains(seen.load));
            // The row search starts below this heading, since the same number could stand in bold
            // further up the page.
            const platform::CanvasCall* sizes =
                page.findText(french ? QStringLiteral("Toutes les tailles au rapport nominal 1/15")
                                     : QStringLiteral("Every size at nominal ratio 15 :1"));
            QVERIFY(sizes);
            // The sheet's main row is the window's, in the same order.
            QCOMPARE(BoldRowOnPage(page, seen.mainRow[0], sizes->to.y()), seen.mainRow);
            QCOMPARE(BoldRowOnPage(page, seen.alternativeRow[0], sizes->to.y()),
                     seen.alternativeRow);
        }
    }

    void uniformCommandStates_data()
    {
        // The words are matched by the if chain in uniformCommandStates(); a row with a word
        // unknown there would change nothing.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("stillEnabled");
        QTest::newRow("shaft") << "shaft" << false;
        QTest::newRow("ratio") << "ratio" << false;
        QTest::newRow("torque") << "torque" << false;
        QTest::newRow("speed") << "speed" << false;
        QTest::newRow("life") << "life" << true;
        QTest::newRow("sector") << "sector" << true;
    }

    // Enabled by an OK that sized, also when no size fits; taken away by
    // the changes that take the efficiency command away, and by a new
    // opening of the window.
    void uniformCommandStates()
    {
        QFETCH(QString, change);
        QFETCH(bool, stillEnabled);
        TFichSAISIEUNI w;
        open(w, French, [&] {
            QAction* compare = ComparisonAction(w);
            EnterUniform(w, QStringLiteral("3000")); // nothing fits
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(compare->isEnabled());
            TypeInto(w.EditCm, QStringLiteral("108"));
            QVERIFY(!compare->isEnabled());
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Rendement1->isEnabled());
            // Both commands are on at this point, so the checks at the end measure the one change
            // alone.
            QVERIFY(compare->isEnabled());

            // For shaft, ratio, torque and speed the new value differs from the one entered
            // before: shaft 0 for 1, entry 4 for 3, 100 Nm for 108, 90 rpm for 100.
            if (change == "shaft")
                ClickShaft(w.RGREFArbre, 0);
            else if (change == "ratio")
                ClickEntry(w.LBRapport, 4);
            else if (change == "torque")
                TypeInto(w.EditCm, QStringLiteral("100"));
            else if (change == "speed")
                TypeInto(w.EditVx, QStringLiteral("90"));
            else if (change == "life")
                TypeInto(w.EditVie, QStringLiteral("30000"));
            else if (change == "sector")
                TypeInto(w.EditSecteur, QStringLiteral("90"));
            QCOMPARE(w.Rendement1->isEnabled(), stillEnabled);
            QCOMPARE(compare->isEnabled(), stillEnabled);
            w.close();
        });
        // A new application starts without a comparison.
        open(w, French, [&] { QVERIFY(!ComparisonAction(w)->isEnabled()); });
    }

    // The comparison after a change of life shows the application of the OK
    // that sized it, as the efficiency window shows its proposals.
    void comparisonIsThatOfTheOk()
    {
        TFichSAISIEUNI w;
        QString life;
        m_otherWindow = [&](QDialog& window) {
            life = qobject_cast<TComparaison*>(&window)->LblVie->text();
        };
        open(w, English, [&] {
            EnterUniform(w);
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // The field now reads 40000 but no second OK follows, so the comparison must still
            // give the 25000 hours that stood there at the first.
            TypeInto(w.EditVie, QStringLiteral("40000"));
            ComparisonAction(w)->trigger();
            w.close();
        });
        QVERIFY2(life.startsWith("Expected life 25000 hours"), qPrintable(life));
    }

    void cycleComparison_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Opening>("how");
        QTest::newRow("French, mouse") << int(French) << Opening::Mouse;
        QTest::newRow("English, keyboard") << int(English) << Opening::Keyboard;
    }

    // The load-cycle window: the equivalent load in the header, the sizes
    // that the peak rules out said so, the cycle's own columns.
    void cycleComparison()
    {
        QFETCH(int, language);
        QFETCH(Opening, how);
        const bool french = language == French;
        TFichSAISIEVAR w;
        Seen seen;
        QString shownMain;
        m_otherWindow = [&](QDialog& window) {
            auto* comparison = qobject_cast<TComparaison*>(&window);
            QVERIFY(comparison);
            seen = Read(*comparison, french);
            comparison->close();
        };
        open(w, static_cast<std::uint8_t>(language), [&] {
            QAction* compare = ComparisonAction(w);
            QVERIFY(compare);
            QVERIFY(!compare->isEnabled());
            QVERIFY(EnterCycle(w, kPeakCycle));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(compare->isEnabled());
            shownMain = w.LblType->text();
            OpenComparison(w, *w.MainMenu1, how);
            w.close();
        });
        QCOMPARE(platform::shownWindows().last(), QStringLiteral("Comparaison"));
        QVERIFY2(seen.load.startsWith(french ? "Cycle de charge de 2 périodes : couple équivalent "
                                             : "Load cycle of 2 periods: equivalent torque "),
                 qPrintable(seen.load));
        QVERIFY2(seen.load.contains(french ? " à 100 t/m sur l'arbre lent"
                                           : " at 100 rpm on the output shaft"),
                 qPrintable(seen.load));
        QCOMPARE(seen.headings.size(), 13);
        QVERIFY(seen.headings.contains(french ? "Couple\nde pointe\nNm" : "Peak\ntorque\nNm"));
        QCOMPARE(seen.mainRows.size(), 1);
        QCOMPARE(seen.mainRow[0], shownMain);
        QVERIFY(seen.marked);
        // Sizes "25" to "63" have a maximum torque below the 600 Nm peak.
        QCOMPARE(seen.peakRows, (QList<int>{0, 1, 2, 3, 4}));
    }

    void cycleCommandStates_data()
    {
        // No column for the expected state is needed: every change listed here must switch the
        // command off. The word in the data, not the row's label, selects the branch, as with
        // "period count" and "periods".
        QTest::addColumn<QString>("change");
        QTest::newRow("shaft") << "shaft";
        QTest::newRow("ratio") << "ratio";
        QTest::newRow("period count") << "periods";
        QTest::newRow("cell") << "cell";
    }

    // Goes through three sizings in one window: zero torque leaves the command off, 3000 Nm
    // switches it on without the efficiency command, and 100 Nm switches on both. The change of
    // the row is made from that last state.
    void cycleCommandStates()
    {
        QFETCH(QString, change);
        TFichSAISIEVAR w;
        open(w, English, [&] {
            QAction* compare = ComparisonAction(w);
            // A cycle without load runs no size walk.
            QVERIFY(EnterCycle(w, {{"1", "0", "0", "100", "100"}}));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(!compare->isEnabled());
            // 3000 Nm fits no size: the walk ran all the same.
            QVERIFY(TypeCell(w, 1, 2, "3000"));
            QVERIFY(TypeCell(w, 1, 3, "3000"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(compare->isEnabled());
            QVERIFY(TypeCell(w, 1, 2, "100"));
            QVERIFY(TypeCell(w, 1, 3, "100"));
            QVERIFY(!compare->isEnabled());
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Rendement1->isEnabled());
            QVERIFY(compare->isEnabled());

            // The cycle has one period, so entry 1 asks for two; the cell branch lowers a speed
            // from 100 to 90.
            if (change == "shaft")
                ClickShaft(w.RGREFArbre, 0);
            else if (change == "ratio")
                ClickEntry(w.LBRapport, 4);
            else if (change == "periods")
                ClickEntry(w.LBNPeriod, 1);
            else if (change == "cell")
                QVERIFY(TypeCell(w, 1, 4, "90"));
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(!compare->isEnabled());
            w.close();
        });
    }

    // Both entry windows of the program open the registry's one comparison
    // window, created at its first use with the start form as parent.
    void oneWindowThroughTheRegistry()
    {
        ui::Windows& windows = ui::Windows::instance();
        windows.createAll();
        QList<QDialog*> comparisons;
        // Only addresses are collected. The windows belong to the registry and live until
        // cleanup(), so the pointers are still valid when compared after the last open().
        m_otherWindow = [&](QDialog& window) { comparisons << &window; };
        TFichSAISIEUNI& uniform = *windows.saisieUni();
        open(uniform, English, [&] {
            EnterUniform(uniform);
            QTest::mouseClick(uniform.BOK, Qt::LeftButton);
            // Neither createAll() nor sizing an application creates the comparison; the first
            // trigger does.
            QVERIFY(!windows.creationOrder().contains("Comparaison"));
            ComparisonAction(uniform)->trigger();
            // The second trigger must reuse the window: two openings here and one from the cycle
            // window make the 3 counted below, against one creation.
            ComparisonAction(uniform)->trigger();
            uniform.close();
        });
        TFichSAISIEVAR& cycle = *windows.saisieVar();
        open(cycle, French, [&] {
            QVERIFY(EnterCycle(cycle, kPeakCycle));
            QTest::mouseClick(cycle.BOK, Qt::LeftButton);
            ComparisonAction(cycle)->trigger();
            cycle.close();
        });
        QCOMPARE(comparisons.size(), 3);
        QCOMPARE(windows.creationOrder().count("Comparaison"), 1);
        for (QDialog* window : comparisons) {
            QCOMPARE(window, windows.comparaison());
            QCOMPARE(window->parentWidget(), windows.startForm());
        }
        // Opened last from the load-cycle window, it shows that window's
        // application in its language.
        QVERIFY(windows.comparaison()->LblCharge->text().startsWith("Cycle de charge"));
    }

    void accessKey_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("language");
        QTest::newRow("uniform, French") << 0 << int(French);
        QTest::newRow("uniform, English") << 0 << int(English);
        QTest::newRow("cycle, French") << 1 << int(French);
        QTest::newRow("cycle, English") << 1 << int(English);
    }

    // The last menu of the bar, "Co&mparer" / "Co&mpare"; no other title or
    // item of the window, menus included, takes its letter.
    void accessKey()
    {
        QFETCH(int, window);
        QFETCH(int, language);
        // The base pointer lets one test body serve both window types; the menu bar is therefore
        // looked up by object name instead of through a member.
        std::unique_ptr<QDialog> w;
        if (window == 0)
            w = std::make_unique<TFichSAISIEUNI>();
        else
            w = std::make_unique<TFichSAISIEVAR>();
        open(*w, static_cast<std::uint8_t>(language), [&] {
            auto* bar = w->findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
            QVERIFY(bar);
            QCOMPARE(bar->actions().last(), ComparisonAction(*w));
            QCOMPARE(ComparisonAction(*w)->text(),
                     language == French ? QStringLiteral("Co&mparer") : QStringLiteral("Co&mpare"));
            // Captures the character behind the ampersand, so "Co&mpare" gives m. Only the first
            // match of a text is used.
            const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
            QStringList keys;
            for (QAction* action : bar->actions()) {
                QStringList texts{action->text()};
                if (QMenu* menu = action->menu())
                    for (QAction* item : menu->actions())
                        texts << item->text();
                for (const QString& text : texts) {
                    const auto match = mnemonic.match(text);
                    if (match.hasMatch())
                        keys << match.captured(1).toLower();
                }
            }
            // The search is recursive and reaches buttons inside group boxes too; lower case makes
            // &M and &m the same key.
            for (QAbstractButton* button : w->findChildren<QAbstractButton*>()) {
                const auto match = mnemonic.match(button->text());
                if (match.hasMatch())
                    keys << match.captured(1).toLower();
            }
            // The one allowed m is the comparison's own. A second in a title or button would make
            // Alt+M ambiguous, and Qt would then not simply trigger the command.
            QCOMPARE(keys.count(QStringLiteral("m")), 1);
            w->close();
        });
    }
};

QTEST_MAIN(TestComparison)
#include "tst_comparison.moc"
