/*
 * Drives the load-cycle window with simulated clicks and keys, then compares its labels, message
 * boxes, printed pages and saved bytes with expected values. Each test runs its steps as a
 * scenario inside the window's modal call: Open stores the scenario, and the modal handler set in
 * init runs it in place of a user. The window, the box recorder and the printer meet in the global
 * SharedState, which init resets before each test row. The usual order in a scenario is Choose,
 * which brings up the grid, then TypeCycle, then OK or a menu command. Helpers at the top imitate
 * the user or turn recorded drawings into comparable text.
 */
#include "charts/CycleCode.h"
#include "charts/SheetHeader.h"
#include "core/ApplicationRecord.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "platform/RecordingCanvas.h"
#include "storage/DataFile.h"
#include "support/Screenshots.h"
#include "ui/NumberFields.h"
#include "ui/SAISIEVARCode.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using namespace kalvent;
using platform::Box;
using ui::TFichSAISIEVAR;

// QTest's data tables hold their values by meta type, so Box has to be declared to Qt before it
// can serve as a column. The macro specialises a Qt template and therefore stands outside the
// namespace below.
Q_DECLARE_METATYPE(platform::Box)

namespace {

using Row = QStringList; // duration, Ci, Cf, Vi, Vf as typed
using Cycle = QList<Row>;

// The answer that the box script in init gives to boxes with a Yes button. init puts it back to
// mrNo, so a test that sets another answer, such as closeQuery, does not affect the next one.
int g_yesNoAnswer = mrNo;

// The three choices that bring up the grid. A plain enum converts to int by itself, which lets the
// values go into the QList<int> column of okAndCycleNeedAllThreeChoices.
enum Step { Shaft, Ratio, Periods };

QRadioButton* ShaftItem(TFichSAISIEVAR& w, int item)
{
    // The button is found by its object name, with items counted from 0: item 1 is
    // RGREFArbreItem1. For an item that does not exist the result is null, and ClickShaft uses it
    // unchecked.
    return w.RGREFArbre->findChild<QRadioButton*>(QStringLiteral("RGREFArbreItem%1").arg(item));
}

void ClickShaft(TFichSAISIEVAR& w, int item)
{
    QRadioButton* button = ShaftItem(w, item);
    // A radio button reacts only where its style places the indicator and caption, so the centre
    // of a wide button can miss. Six pixels from the left edge, at half height, is meant to hit
    // the indicator.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ClickEntry(QListWidget* list, int entry)
{
    QListWidgetItem* item = list->item(entry);
    // visualItemRect works in viewport coordinates, so an entry that is scrolled out lies outside
    // the viewport and a click there would hit nothing. Scrolling has to come before the rectangle
    // is read. The click goes to the viewport because that is the widget that takes an item view's
    // mouse events.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Replaces the whole text of a field, key by key, as a person does.
void TypeInto(QWidget* field, const QString& text)
{
    // Ctrl+A and Backspace empty the field even when `text` is empty, which is how the grid tests
    // make sure that a cell is blank.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    // "Société Générale" has 16 characters: the four é go through the second branch with their
    // text attached, the other twelve, the blank included, through the first.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(field, char(c.unicode()));
        else // an accented letter, as a keyboard layout sends it
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The cell editor that is open, if any.
QLineEdit* CellEditor(TFichSAISIEVAR& w)
{
    // An item view puts its editors into the viewport as children, and an editor that has been
    // closed can remain there hidden until Qt deletes it. The visibility test skips such
    // leftovers; without it the keys could go to an editor of the cell left before.
    const auto editors = w.SGSAISIEVAR->viewport()->findChildren<QLineEdit*>();
    for (QLineEdit* editor : editors)
        if (editor->isVisible())
            return editor;
    // Null means that no cell is being edited, for example because a click landed on a cell that
    // takes no input.
    return nullptr;
}

void ClickCell(TFichSAISIEVAR& w, int row, int col)
{
    // Row 0 and column 0 hold the captions, so the first cell for input is (1, 1). The item has to
    // exist: a row beyond the chosen period count gives null, which the next lines do not check.
    QTableWidgetItem* item = w.SGSAISIEVAR->item(row, col);
    w.SGSAISIEVAR->scrollToItem(item);
    // This single click is expected to open the cell's editor at once, since TypeCell looks for it
    // straight afterwards without letting events run.
    QTest::mouseClick(w.SGSAISIEVAR->viewport(), Qt::LeftButton, {},
                      w.SGSAISIEVAR->visualItemRect(item).center());
}

// Clicks into a cell and replaces its text, key by key.
[[nodiscard]] bool TypeCell(TFichSAISIEVAR& w, int row, int col, const QString& text)
{
    ClickCell(w, row, col);
    QLineEdit* editor = CellEditor(w);
    // The failure is returned, not checked here: QVERIFY leaves just the function it stands in, so
    // a check in a helper would let the scenario run on. The caller wraps the result in its own
    // QVERIFY.
    if (!editor)
        return false;
    // The editor stays open with the new text. Several tests read the cell or the state of the
    // commands right after this, so the window has to take note of a text without the cell being
    // left first.
    TypeInto(editor, text);
    return true;
}

[[nodiscard]] bool TypeCycle(TFichSAISIEVAR& w, const Cycle& cycle)
{
    // Indexes shift by one past the caption row and column: cycle[0][4], the Vf of the first
    // period, goes into cell (1, 5). Each row needs five texts, and the grid must already have
    // enough rows, so Choose with a period count of at least cycle.size() comes first.
    for (int r = 0; r < cycle.size(); ++r)
        for (int c = 0; c < 5; ++c)
            if (!TypeCell(w, r + 1, c + 1, cycle[r][c]))
                return false;
    return true;
}

// Shaft item, ratio entry and period count chosen with the mouse.
void Choose(TFichSAISIEVAR& w, int shaftItem, int ratioEntry, int periods)
{
    // The first two arguments are positions from 0, the last is a count: Choose(w, 1, 3, 5) clicks
    // shaft item 1, ratio entry 3 and period entry 4, which stands for five periods. Once all
    // three are made the grid shows and can be typed into.
    ClickShaft(w, shaftItem);
    ClickEntry(w.LBRapport, ratioEntry);
    ClickEntry(w.LBNPeriod, periods - 1);
}

QList<QLabel*> MainBlock(TFichSAISIEVAR& w)
{
    // The order counts: LblType is at index 7, and helpExampleThroughTheStartForm reads sized[7]
    // to see that a proposal was found. New labels belong after it, or that index has to change
    // too.
    return {w.Label6,  w.Label7,  w.Label10,  w.Label11, w.Label12, w.Label18,
            w.Label22, w.LblType, w.LblRapEx, w.LblVie,  w.LblR,    w.LblVx1};
}

QList<QLabel*> AlternativeBlock(TFichSAISIEVAR& w)
{
    // Tests append this list to MainBlock, never the other way round, so the indexes of the main
    // labels hold in the joined list as well.
    return {w.Label13, w.Label14,  w.Label8,    w.Label15, w.Label16, w.Label17, w.Label19,
            w.Label23, w.LblTypeP, w.LblRapExp, w.LblViep, w.LblRp,   w.LblVx2};
}

bool AllVisible(const QList<QLabel*>& labels, bool visible)
{
    // With `visible` false this is true when each label is hidden, which is stronger than negating
    // the call with true: that needs just one hidden label. isVisible also depends on the window
    // being shown, so the question makes sense only inside a scenario.
    return std::all_of(labels.begin(), labels.end(),
                       [visible](QLabel* l) { return l->isVisible() == visible; });
}

QStringList Texts(const QList<QLabel*>& labels)
{
    // Gives a snapshot that can be compared later, for instance to show that an OK without load
    // leaves earlier proposals alone, or that a reopened record gives the same result.
    QStringList texts;
    for (QLabel* l : labels)
        texts << l->text();
    return texts;
}

QStringList BoxTexts()
{
    // Holds the boxes recorded since the list was last cleared, in the order of their appearance.
    // Tests clear the list just before the action they examine, so that messages from filling in
    // the window do not count.
    QStringList texts;
    for (const platform::BoxCall& call : platform::recordedBoxes())
        texts << call.text;
    return texts;
}

QList<Box> BoxKinds()
{
    // Follows the same order as BoxTexts, so entry n of both lists belongs to the same box. The
    // box type matters because some messages use a box of their own in English.
    QList<Box> boxes;
    for (const platform::BoxCall& call : platform::recordedBoxes())
        boxes << call.box;
    return boxes;
}

// The first of two boxes for a cell that is no number; the second box names the period and the
// column. The grid check compares both texts exactly, blank lines included.
const QString kDecimalFr = QStringLiteral(
    "Expression non valide\n\nSeuls les chiffres et un point décimal admis\n\nainsi que le signe - "
    "en tête");
const QString kDecimalEn = QStringLiteral(
    "Expression not valid\n\nOnly digits and one decimal separator accepted\n\nwith sign -");

// On the output shaft with ratio 1/15 this cycle gives size 55 and the
// alternative 45, both at N_ref = 25 rpm (50 rpm reversing in the middle).
const Cycle kTwoProposals{{"2", "122", "122", "50", "-50"}};
// Start, run, reversal of torque and speed, run back, rest: on the output
// shaft with ratio 1/15 again 55 and 45, the largest torque (130 Nm) at the
// end of the start, so at 25 rpm.
const Cycle kFivePeriods{{"0.5", "130", "130", "0", "50"},
                         {"2", "120", "120", "50", "50"},
                         {"0.5", "110", "-60", "50", "-30"},
                         {"1", "-60", "-60", "-30", "-30"},
                         {"1", "0", "0", "0", "0"}};

// One drawing call of a page as text, for comparing drawings.
QString Describe(const platform::CanvasCall& call)
{
    using platform::CanvasCall;
    // Texts and lines are the only calls turned into text. The others come back empty, and the
    // callers leave empty results out, so a change of any other drawing call goes unnoticed here.
    switch (call.kind) {
    case CanvasCall::TextOut:
        // TimeLabels takes this form apart again: the word, one blank, the position as x,y, one
        // blank, then the text, as in "text 90,500 2.0". A change here needs the same change
        // there.
        return QStringLiteral("text %1,%2 %3").arg(call.to.x()).arg(call.to.y()).arg(call.text);
    case CanvasCall::LineTo:
        // The dotted suffix keeps two lines with the same end points apart when their pen styles
        // differ. Pen width and colour are not part of the text.
        return QStringLiteral("line %1,%2-%3,%4%5")
            .arg(call.from.x())
            .arg(call.from.y())
            .arg(call.to.x())
            .arg(call.to.y())
            .arg(call.pen.style == platform::PenStyle::Dot ? QStringLiteral(" dotted") : QString());
    default:
        return {};
    }
}

// The diagram below the table of a cycle sheet: the texts and lines drawn
// after the table's closing line, the last line of the 2-pixel table pen.
struct SheetDiagram {
    // The calls in drawing order, each in the form that Describe gives.
    QStringList calls;
    // Stays -1 if the page has no line of the table pen; the caller checks for a positive value
    // before it uses the row.
    int closingLine = -1; // pixel row
};

SheetDiagram DiagramOfSheet(const platform::RecordingCanvas& page)
{
    const auto& calls = page.calls();
    // Starting at the end means that a page without a table line gives an empty diagram, not the
    // whole page.
    std::size_t after = calls.size();
    SheetDiagram diagram;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Each match overwrites the one before, so the last line of width 2 decides. With such
        // lines at calls 3, 8 and 12 of 20, `after` ends at 13 and calls 13 to 19 form the
        // diagram. If the diagram itself ever drew with a pen of width 2, its beginning would be
        // cut off.
        if (calls[i].kind == platform::CanvasCall::LineTo && calls[i].pen.width == 2) {
            after = i + 1;
            diagram.closingLine = calls[i].to.y();
        }
    }
    for (std::size_t i = after; i < calls.size(); ++i) {
        const QString text = Describe(calls[i]);
        if (!text.isEmpty())
            diagram.calls << text;
    }
    return diagram;
}

// The diagram of the cycle typed in `cycle` alone, drawn where the sheet
// draws its own: below its closing line on the page of `printer`.
QStringList DiagramOfTable(const Cycle& cycle, const platform::Printer& printer, int closingLine)
{
    // The drawing routine gets no cycle as an argument but works from
    // SharedState.CurrentApplication. The current record is therefore copied aside, replaced for
    // the drawing and put back below, so that the comparison leaves no trace in the shared state.
    const ApplicationRecord kept = SharedState.CurrentApplication;
    ApplicationRecord& app = SharedState.CurrentApplication;
    // Starting from a blank record keeps rows, ratio and other values of the earlier application
    // out of the reference drawing.
    app = ApplicationRecord{};
    app.periodCount = static_cast<std::uint8_t>(cycle.size());
    for (int r = 0; r < cycle.size(); ++r) {
        const auto i = static_cast<std::size_t>(r);
        // The five texts go in the order of the grid columns: duration, Ci, Cf, Vi, Vf. toFloat
        // gives 0 for a text that is no number, so a typing error in a test's cycle would show up
        // as a zero in the drawing.
        app.duration[i] = cycle[r][0].toFloat();
        app.torqueStart[i] = cycle[r][1].toFloat();
        app.torqueEnd[i] = cycle[r][2].toFloat();
        app.speedStart[i] = cycle[r][3].toFloat();
        app.speedEnd[i] = cycle[r][4].toFloat();
    }
    const charts::PageScales scales = charts::ScalesOfPage(printer);
    // The canvas needs the printer's own resolution: positions are compared as whole pixels, and
    // another resolution would shift them.
    platform::RecordingCanvas canvas(printer.pixelsPerInch());
    // The closing line is known in pixels, while the drawing takes a position that it scales by sy
    // itself. Dividing brings it back, and the cast avoids an integer division: with sy = 5, for
    // example, row 1250 becomes 250. Rounding takes up what was lost when the line was placed on a
    // whole pixel.
    charts::DrawCycleDiagram(canvas, 7, RoundToInt(closingLine / static_cast<double>(scales.sy)),
                             scales.sx, scales.sy);
    // Has to run before the function returns; there is no early exit between the copy and this
    // line.
    SharedState.CurrentApplication = kept;
    QStringList calls;
    for (const platform::CanvasCall& call : canvas.calls()) {
        const QString text = Describe(call);
        if (!text.isEmpty())
            calls << text;
    }
    return calls;
}

// The labels under the time axis of a diagram, left to right after the
// origin's "0": the lowest texts of the drawing.
QStringList TimeLabels(const QStringList& diagram)
{
    // Pixel rows grow downwards, so the lowest text is the one with the largest y. Starting at -1
    // lets any row on the page replace it.
    int lowest = -1;
    QList<QPair<int, QString>> texts; // y, text
    for (const QString& call : diagram) {
        if (!call.startsWith(QStringLiteral("text ")))
            continue;
        // Drops the five characters "text ", which leaves "90,500 2.0" from "text 90,500 2.0". The
        // part up to the first blank is the position and its second half is y; the rest is kept
        // whole, blanks included, and then trimmed.
        const QString rest = call.mid(5);
        const QString where = rest.section(QLatin1Char(' '), 0, 0);
        const int y = where.section(QLatin1Char(','), 1, 1).toInt();
        texts.append({y, rest.section(QLatin1Char(' '), 1).trimmed()});
        lowest = std::max(lowest, y);
    }
    QStringList labels;
    // A second pass is needed because the largest y is known only after all texts have been seen.
    // From "0" and "2.0" in row 500 and "122" in row 300, the labels are "0" and "2.0", and the
    // origin's "0" is dropped below. The result keeps the drawing order and does not sort by x.
    for (const auto& [y, text] : texts)
        if (y == lowest)
            labels << text;
    // Only a leading "0" is the origin; a "0" further on would stay in the list.
    if (!labels.isEmpty() && labels.front() == QStringLiteral("0"))
        labels.removeFirst();
    return labels;
}

// Keys typed where the keyboard focus is, one by one, as a person types.
void TypeAtFocus(const QString& text)
{
    // The focus is asked for again with each character, since the first key can open a cell editor
    // that then takes the focus. The cast to char limits this helper to ASCII texts, and some
    // widget must have the focus.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
}

// A click at `point` of `widget`, delivered to the window as the window
// system does: it goes to whatever control lies there, on top.
void ClickThroughWindow(QWidget& window, QWidget* widget, QPoint point)
{
    // QTest::mouseClick on a widget would deliver the click to that widget even when another one
    // covers it. Going through the window handle leaves it to Qt to find the topmost control at
    // that place. `widget` has to lie inside `window`, and the window must be shown so that it has
    // a handle.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, point));
}
} // namespace

// The private slots are the tests: Qt Test calls a slot whose name ends in _data first and then
// runs the test of the same name once for each row. init and cleanup stand around each of those
// runs, so rows do not see each other's state.
class TestCycleForm : public QObject {
    Q_OBJECT

    std::unique_ptr<TFichSAISIEVAR> m_window;
    // Holds the data file of one test run. A pointer lets init replace the directory and cleanup
    // decide when it is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Set only while Open is running. The modal handler looks at it to tell whether there are
    // steps to carry out.
    std::function<void(TFichSAISIEVAR&)> m_scenario;

    // Opens the window as the start form does and runs `scenario` while it
    // is up. Other windows opened meanwhile are recorded and closed at once.
    void Open(std::function<void(TFichSAISIEVAR&)> scenario)
    {
        // The scenario runs inside ShowCycleWindow, because that call ends up in the modal
        // handler. A failed QVERIFY in a scenario leaves the lambda alone: the test goes on after
        // Open, so its later lines must cope with a scenario that stopped early.
        m_scenario = std::move(scenario);
        ui::ShowCycleWindow(*m_window);
        // Without this a later showing of the window would run a scenario whose captured
        // references belong to a function that has ended.
        m_scenario = nullptr;
    }

    TFichSAISIEVAR& W() { return *m_window; }

private slots:
    void init()
    {
        // SharedState is global and outlives the window, so results, language and the Modified
        // mark of the previous row would otherwise reach this one. Tests set the language
        // themselves where it matters, after this reset.
        SharedState = SharedStateData{};
        // Mode 1 is the state for entering a new application. The tests that read a record back
        // switch to 2 before they open the window again.
        SharedState.MenuMode = 1;
        g_yesNoAnswer = mrNo;
        // Boxes and shown windows are collected in global lists that nothing else here empties
        // between rows.
        platform::recordedBoxes().clear();
        platform::shownWindows().clear();
        // The buttons are a bit mask: a box that offers Yes gets the test's chosen answer, any
        // other gets OK. No box waits for a user, so the tests run unattended.
        platform::setBoxScript([](const platform::BoxCall& call) {
            return (call.buttons & mbYes) ? g_yesNoAnswer : mrOk;
        });
        // Stands in for the modal loop. Comparing addresses singles out the test's own window; any
        // other dialog returns 0 at once and leaves only its name in shownWindows. Tests that use
        // the windows of ui::Windows have to install a handler of their own, as those are
        // different objects.
        platform::setModalHandler([this](QDialog& window) {
            if (&window == m_window.get() && m_scenario)
                m_scenario(*m_window);
            return 0;
        });
        // A new, empty directory for each row: a record saved by one row would otherwise shift the
        // record numbers and counts that another expects.
        m_dir = std::make_unique<QTemporaryDir>();
        storage::SetDataDirectory(m_dir->path());
        m_window = std::make_unique<TFichSAISIEVAR>();
    }

    void cleanup()
    {
        // The window goes first, while the handlers and the data directory that it may still use
        // are in place. QTemporaryDir deletes its folder when it is destroyed, so it comes last.
        m_window.reset();
        ui::Windows::instance().destroyAll();
        // The handler captures `this` or, in some tests, local variables of the test function.
        // Removing it keeps it from being called once those are gone.
        platform::setModalHandler({});
        platform::setBoxScript({});
        m_dir.reset();
    }

    void okAndCycleNeedAllThreeChoices_data()
    {
        // The six rows are all the orders of three choices, 3 x 2 x 1.
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("shaft ratio periods") << QList<int>{Shaft, Ratio, Periods};
        QTest::newRow("shaft periods ratio") << QList<int>{Shaft, Periods, Ratio};
        QTest::newRow("ratio shaft periods") << QList<int>{Ratio, Shaft, Periods};
        QTest::newRow("ratio periods shaft") << QList<int>{Ratio, Periods, Shaft};
        QTest::newRow("periods shaft ratio") << QList<int>{Periods, Shaft, Ratio};
        QTest::newRow("periods ratio shaft") << QList<int>{Periods, Ratio, Shaft};
    }

    void okAndCycleNeedAllThreeChoices()
    {
        QFETCH(QList<int>, order);
        Open([&](TFichSAISIEVAR& w) {
            QVERIFY(!w.BOK->isEnabled());
            QVERIFY(!w.MCycle->isEnabled());
            QVERIFY(!w.SGSAISIEVAR->isVisible());
            // After each step the commands and the grid are compared with `all`, which is true
            // only at the third step. This shows both that two choices are not enough and that it
            // does not matter which comes last.
            for (int i = 0; i < order.size(); ++i) {
                switch (order[i]) {
                case Shaft:
                    ClickShaft(w, 0);
                    break;
                case Ratio:
                    ClickEntry(w.LBRapport, 2);
                    break;
                case Periods:
                    ClickEntry(w.LBNPeriod, 3);
                    break;
                }
                const bool all = i == order.size() - 1;
                QCOMPARE(w.BOK->isEnabled(), all);
                QCOMPARE(w.MCycle->isEnabled(), all);
                QCOMPARE(w.SGSAISIEVAR->isVisible(), all);
            }
            // Entry 3 stands for four periods, and the caption row makes five.
            QCOMPARE(w.SGSAISIEVAR->rowCount(), 5);
            QCOMPARE(w.SGSAISIEVAR->item(0, 0)->text(), QStringLiteral("N° Période"));
            QCOMPARE(w.SGSAISIEVAR->item(0, 1)->text(), QStringLiteral("  Durée"));
            QCOMPARE(w.SGSAISIEVAR->item(0, 4)->text(), QStringLiteral("   Vi"));
            QCOMPARE(w.SGSAISIEVAR->item(4, 0)->text(), QStringLiteral("       4"));
            // The caption column has a fixed width; the next checks let the other columns differ
            // by one pixel, which whole pixels need when the width does not divide evenly.
            QCOMPARE(w.SGSAISIEVAR->columnWidth(0), 60);
            // The five number columns share the rest of the grid's width.
            for (int col = 2; col <= 5; ++col)
                QVERIFY(std::abs(w.SGSAISIEVAR->columnWidth(col) - w.SGSAISIEVAR->columnWidth(1)) <=
                        1);
            // Equal widths alone would also be met by columns that had all collapsed.
            QVERIFY(w.SGSAISIEVAR->columnWidth(5) > 40);
            // Shaft item 0 is stored as 1. The numbers run opposite to the item positions:
            // saveThenReopen picks item 1 and expects a referenceShaft of 0 in the record.
            QCOMPARE(SharedState.CycleReferenceShaft, std::uint8_t(1));
            QVERIFY(SharedState.Modified);
        });
    }

    // Cells keep exactly what was typed; Tab goes on to the next cell and
    // the header cells cannot be edited.
    void cellsHoldTheTypedTextAndTabMovesOn()
    {
        Open([](TFichSAISIEVAR& w) {
            Choose(w, 0, 3, 2);
            ClickCell(w, 1, 1);
            // Texts that would change if the cell turned them into numbers: " 1.50" would lose its
            // blank and zero, "1e2" could become 100 and "0012" become 12, while "x" is no number
            // at all. The check of numbers belongs to OK and the cycle command, not to the cell.
            const QStringList typed{" 1.50", "-20", "1e2", "0012", "x"};
            for (const QString& text : typed) {
                // Tab closes one editor and opens the next, so the editor has to be looked up in
                // each turn. The cells are still empty, hence typing without clearing them first.
                QLineEdit* editor = CellEditor(w);
                QVERIFY(editor);
                QTest::keyClicks(editor, text);
                QTest::keyClick(editor, Qt::Key_Tab);
            }
            for (int col = 1; col <= 5; ++col)
                QCOMPARE(w.CycleCellText(1, col), typed[col - 1]);
            // After the last cell of row 1 the next editable cell is row 2's duration.
            QCOMPARE(w.SGSAISIEVAR->currentRow(), 2);
            QCOMPARE(w.SGSAISIEVAR->currentColumn(), 1);
            // One item from the caption column and one from the caption row stand for the cells
            // that must refuse input.
            QVERIFY(!(w.SGSAISIEVAR->item(1, 0)->flags() & Qt::ItemIsEditable));
            QVERIFY(!(w.SGSAISIEVAR->item(0, 1)->flags() & Qt::ItemIsEditable));
        });
    }

    void gridCheck_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Cycle>("cycle");
        // The boxes in the order of their appearance, followed by the cell that must be current at
        // the end. Rows and columns count the captions, so row 2, column 1 is the duration of
        // period 2.
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");

        const Row good{"10", "50", "50", "100", "100"};
        QTest::newRow("empty duration, row 2, English")
            << int(English) << Cycle{good, {"", "50", "50", "100", "100"}}
            << QStringList{"Datum not specified.\n\nPeriod N° 2Duration"} << 2 << 1;
        QTest::newRow("empty duration, row 2, French")
            << int(French) << Cycle{good, {"", "50", "50", "100", "100"}}
            << QStringList{"Donnée non spécifiée.\n\nPériode N° 2  Durée"} << 2 << 1;
        // The blanks in the expected texts count: two stand before "Vf", while "Duration" follows
        // the period number without any.
        QTest::newRow("empty final speed")
            << int(English) << Cycle{{"10", "50", "50", "100", ""}, good}
            << QStringList{"Datum not specified.\n\nPeriod N° 1  Vf"} << 1 << 5;
        // A text that is no number brings two boxes: the general rule first, then the place.
        QTest::newRow("abc as Ci, English")
            << int(English) << Cycle{{"10", "abc", "50", "100", "100"}, good}
            << QStringList{kDecimalEn, "\n\nPeriod N° 1  Ci"} << 1 << 2;
        QTest::newRow("abc as Ci, French")
            << int(French) << Cycle{{"10", "abc", "50", "100", "100"}, good}
            << QStringList{kDecimalFr, "\n\nPériode N° 1  Ci"} << 1 << 2;
        // A lone minus sign is taken as a number with the value zero, so it meets the message for
        // a zero duration and not the one for an invalid expression.
        QTest::newRow("dash as duration")
            << int(English) << Cycle{good, {"-", "50", "50", "100", "100"}}
            << QStringList{"Duration cannot be zero.\n\nPeriod N° 2Duration"} << 2 << 1;
        QTest::newRow("zero duration, French")
            << int(French) << Cycle{{"0.0", "50", "50", "100", "100"}, good}
            << QStringList{"La durée ne peut être égale à zéro.\n\nPériode N° 1  Durée"} << 1 << 1;
        // Cells (1,3), (1,4) and (2,1) are all empty. The check goes along the rows, so Cf of
        // period 1 is reported and nothing after it.
        QTest::newRow("first bad cell wins")
            << int(English) << Cycle{{"10", "50", "", "", "100"}, {"", "50", "50", "100", "100"}}
            << QStringList{"Datum not specified.\n\nPeriod N° 1  Cf"} << 1 << 3;
    }

    void gridCheck()
    {
        QFETCH(int, language);
        QFETCH(Cycle, cycle);
        QFETCH(QStringList, messages);
        QFETCH(int, row);
        QFETCH(int, col);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        // OK and the cycle command have to apply the same check with the same messages, so each
        // row runs through both. Both passes use the same window, opened afresh.
        for (bool cycleCommand : {false, true}) {
            Open([&](TFichSAISIEVAR& w) {
                Choose(w, 0, 3, 2);
                QVERIFY(TypeCycle(w, cycle));
                platform::recordedBoxes().clear();
                // Moves the current cell away from the last one typed. Where the expected cell is
                // another than (1,1), finding it current afterwards shows that the check itself
                // went there.
                w.SGSAISIEVAR->setCurrentCell(1, 1);
                if (cycleCommand)
                    w.MCycle->trigger();
                else
                    QTest::mouseClick(w.BOK, Qt::LeftButton);
                QCOMPARE(BoxTexts(), messages);
                for (const platform::BoxCall& call : platform::recordedBoxes()) {
                    QCOMPARE(call.box, Box::Standard);
                    QCOMPARE(call.kind, int(mtError));
                    QCOMPARE(call.buttons, unsigned(mbOK));
                }
                QCOMPARE(w.SGSAISIEVAR->currentRow(), row);
                QCOMPARE(w.SGSAISIEVAR->currentColumn(), col);
                // The selection must not have run, and at least one label of the main proposal is
                // still hidden.
                QVERIFY(!SharedState.Main.found);
                QVERIFY(!AllVisible(MainBlock(w), true));
            });
            // The list is not cleared between the two passes, so this covers both: a refused cycle
            // must not open the cycle window.
            QVERIFY(!platform::shownWindows().contains(QStringLiteral("Cycle")));
        }
    }

    // A negative duration passes the check: the selection counts its magnitude.
    void negativeDurationAccepted()
    {
        SharedState.CurrentLanguage = English;
        Open([](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 1);
            QVERIFY(TypeCycle(w, {{"-2", "122", "122", "50", "-50"}}));
            platform::recordedBoxes().clear();
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(BoxTexts().isEmpty());
            // The record keeps the sign as typed. The size is the same 55 that the cycle gives
            // with a duration of +2, which shows that only the magnitude enters the selection.
            QCOMPARE(SharedState.CurrentApplication.duration[0], -2.0f);
            QCOMPARE(w.LblType->text(), QStringLiteral("55"));
        });
    }

    void speedLimit_data()
    {
        QTest::addColumn<int>("shaftItem");
        QTest::addColumn<int>("ratioEntry");
        QTest::addColumn<Cycle>("cycle");
        QTest::addColumn<bool>("cycleCommand");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("col");

        // A harmless first period, so that the next row's fault lies in period 2.
        const Row slow{"1", "10", "10", "10", "10"};
        // Entry 8 is the ratio 1/90. Speeds given at the output shaft are multiplied by it: 70 x
        // 90 = 6300 rpm at the input, above 6000. The next row gives the same 70 at the input
        // shaft, where it counts as it stands and passes.
        QTest::newRow("output, ratio 90, Vi 70")
            << 1 << 8 << Cycle{{"1", "10", "10", "70", "10"}} << false
            << "Maximum input speed 6000 rpm.\n\nPeriod N° 1  Vi" << 4;
        QTest::newRow("input, ratio 90, Vi 70")
            << 0 << 8 << Cycle{{"1", "10", "10", "70", "10"}} << false << QString() << 0;
        // The magnitude is compared, so -6001 is refused although it is negative.
        QTest::newRow("input, Vf -6001, row 2")
            << 0 << 3 << Cycle{slow, {"1", "10", "10", "0", "-6001"}} << false
            << "Maximum input speed 6000 rpm.\n\nPeriod N° 2  Vf" << 5;
        // The limit itself is allowed in both directions of rotation.
        QTest::newRow("input, Vi exactly 6000")
            << 0 << 3 << Cycle{{"1", "10", "10", "6000", "-6000"}} << false << QString() << 0;
        // Both speeds are too high; column 4 is expected because Vi is looked at before Vf.
        QTest::newRow("Vi checked before Vf")
            << 0 << 3 << Cycle{{"1", "10", "10", "7000", "7000"}} << false
            << "Maximum input speed 6000 rpm.\n\nPeriod N° 1  Vi" << 4;
        // The cycle command has its own wording of the message, without the word "speed".
        QTest::newRow("cycle command text")
            << 1 << 8 << Cycle{{"1", "10", "10", "70", "10"}} << true
            << "Maximum input 6000 rpm.\n\nPeriod N° 1  Vi" << 4;
    }

    void speedLimit()
    {
        QFETCH(int, shaftItem);
        QFETCH(int, ratioEntry);
        QFETCH(Cycle, cycle);
        QFETCH(bool, cycleCommand);
        QFETCH(QString, message);
        QFETCH(int, col);
        SharedState.CurrentLanguage = English;
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, shaftItem, ratioEntry, int(cycle.size()));
            QVERIFY(TypeCycle(w, cycle));
            platform::recordedBoxes().clear();
            if (cycleCommand)
                w.MCycle->trigger();
            else
                QTest::mouseClick(w.BOK, Qt::LeftButton);
            // The rows up to the failing one are stored.
            const int lastRow = int(cycle.size());
            // Holds for refused cycles too: the values reach the record before the speed of their
            // row is tested. In each refused row of the data the fault lies in the last period, so
            // the last row is the failing one.
            QCOMPARE(SharedState.CurrentApplication.speedEnd[std::size_t(lastRow - 1)],
                     cycle.last()[4].toFloat());
            if (message.isEmpty()) {
                // Accepted: no grid or speed message; OK goes on to the selection.
                for (const QString& text : BoxTexts())
                    QVERIFY2(!text.contains(QStringLiteral("Period N°")), qPrintable(text));
                // OK must have found a proposal, whereas the cycle command never starts the
                // selection.
                QCOMPARE(SharedState.Main.found, !cycleCommand);
            } else {
                QCOMPARE(BoxTexts(), QStringList{message});
                QCOMPARE(w.SGSAISIEVAR->currentRow(), lastRow);
                QCOMPARE(w.SGSAISIEVAR->currentColumn(), col);
                QVERIFY(!SharedState.Main.found);
            }
        });
        const bool cycleShown = platform::shownWindows().contains(QStringLiteral("Cycle"));
        // The cycle window may open only after the cycle command on an accepted cycle; a plain OK
        // must not bring it up.
        QCOMPARE(cycleShown, cycleCommand && message.isEmpty());
    }

    void okChecksLifeAndSectorAfterTheGrid_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("life");
        QTest::addColumn<QString>("sector");
        QTest::addColumn<bool>("gridEmpty");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("message");

        // In English the message about the life comes in the English box, while the one about the
        // sector uses the standard box in both languages.
        QTest::newRow("life 24999, English")
            << int(English) << "24999"
            << "360" << false << Box::English << "Minimum life = 25000 hours.";
        QTest::newRow("life 24999, French")
            << int(French) << "24999"
            << "360" << false << Box::Standard << "Vie minimum = 25000 heures.";
        QTest::newRow("sector 0") << int(English) << "25000"
                                  << "0" << false << Box::Standard
                                  << "Operating sector must be >0 and <= 360.";
        QTest::newRow("sector 361, French")
            << int(French) << "25000"
            << "361" << false << Box::Standard << "Le secteur angulaire doit être >0 et <=360.";
        // Two faults at once, an empty grid and a life of 100 hours: only the grid's message may
        // appear.
        QTest::newRow("grid before life")
            << int(English) << "100"
            << "360" << true << Box::Standard << "Datum not specified.\n\nPeriod N° 1Duration";
    }

    void okChecksLifeAndSectorAfterTheGrid()
    {
        QFETCH(int, language);
        QFETCH(QString, life);
        QFETCH(QString, sector);
        QFETCH(bool, gridEmpty);
        QFETCH(Box, box);
        QFETCH(QString, message);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 1);
            if (!gridEmpty)
                QVERIFY(TypeCycle(w, kTwoProposals));
            TypeInto(w.EditVie, life);
            TypeInto(w.EditSecteur, sector);
            platform::recordedBoxes().clear();
            // Calling the handler directly sends no mouse press that could take the focus off the
            // life field. Leaving that field with a low value has a message of its own, tested in
            // leavingLife, and would add a second box here.
            w.BOKClick();
            QCOMPARE(BoxTexts(), QStringList{message});
            QCOMPARE(BoxKinds(), QList<Box>{box});
            QVERIFY(!SharedState.Main.found);
            QVERIFY(AllVisible(MainBlock(w), false));
        });
    }

    void leavingLife_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("life");
        QTest::addColumn<QList<Box>>("boxes");
        QTest::addColumn<QString>("text");
        // 24999 and 25000 lie on the two sides of the limit, which is itself allowed.
        QTest::newRow("24999 French") << int(French) << "24999" << QList<Box>{Box::Standard}
                                      << QStringLiteral("Vie minimum = 25000 heures.");
        QTest::newRow("24999 English") << int(English) << "24999" << QList<Box>{Box::English}
                                       << QStringLiteral("Minimum life = 25000 hours.");
        QTest::newRow("25000") << int(French) << "25000" << QList<Box>{} << QString();
    }

    // Leaving the life field below the minimum is refused: the message, and
    // the field keeps the focus together with its help panel.
    void leavingLife()
    {
        QFETCH(int, language);
        QFETCH(QString, life);
        QFETCH(QList<Box>, boxes);
        QFETCH(QString, text);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            // Focus changes reach the fields only in the active window. Without activation and the
            // wait, neither the help panels nor the refusal on leaving would come into play.
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.EditVie, Qt::LeftButton);
            QVERIFY(w.PnlVie->isVisible());
            TypeInto(w.EditVie, life);
            // While the number is typed it passes through values such as 2 and 24 that are below
            // the minimum. No box may appear until the field is left.
            QVERIFY(platform::recordedBoxes().empty());
            QTest::mouseClick(w.EditSecteur, Qt::LeftButton);
            QCOMPARE(BoxKinds(), boxes);
            const bool refused = !boxes.isEmpty();
            if (refused) {
                QCOMPARE(BoxTexts(), QStringList{text});
                QCOMPARE(platform::recordedBoxes().front().kind, int(mtError));
            }
            // Comparing with `refused` checks both cases: the field keeps the focus after a
            // refusal and must have lost it otherwise. The two help panels follow the focus in the
            // same way.
            QCOMPARE(QApplication::focusWidget() == w.EditVie, refused);
            QCOMPARE(w.PnlVie->isVisible(), refused);
            QCOMPARE(w.PnlSect->isVisible(), !refused);
        });
    }

    // Without a cancel button, Escape leaves the window up, changed or not.
    void escapeDoesNotClose()
    {
        Open([](TFichSAISIEVAR& w) {
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // A QDialog rejects itself on Escape by default, so the window has to hold the key
            // back. The second try comes after choices have been made, when closing would
            // otherwise ask about saving; no box may appear.
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            Choose(w, 0, 3, 2);
            QTest::keyClick(&w, Qt::Key_Escape);
            QVERIFY(w.isVisible());
            QVERIFY(platform::recordedBoxes().empty());
        });
    }

    void okShowsBothProposals_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("French") << int(French);
        QTest::newRow("English") << int(English);
    }

    void okShowsBothProposals()
    {
        QFETCH(int, language);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 5);
            QVERIFY(TypeCycle(w, kFivePeriods));
            // The reference and customer typed here also show in the screenshot below.
            TypeInto(w.EditRef, QStringLiteral("R-17"));
            TypeInto(w.EditClient, QStringLiteral("Atelier Nord"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(AllVisible(MainBlock(w), true));
            QVERIFY(AllVisible(AlternativeBlock(w), true));
            // The sizes are fixed values, while ratio, life and efficiency are compared with the
            // texts of the result: the test covers how they are displayed, not how they are
            // computed.
            QCOMPARE(w.LblType->text(), QStringLiteral("55"));
            QCOMPARE(w.LblTypeP->text(), QStringLiteral("45"));
            QCOMPARE(w.LblRapEx->text(), QString::fromStdString(SharedState.Main.exactRatioText));
            QCOMPARE(w.LblVie->text(), QString::fromStdString(SharedState.Main.lifeText));
            QCOMPARE(w.LblR->text(), QString::fromStdString(SharedState.Main.efficiencyText));
            QCOMPARE(w.LblViep->text(), QString::fromStdString(SharedState.Alternative.lifeText));
            // The efficiency holds at N_ref, the mean speed of the piece of the largest torque.
            QCOMPARE(w.LblVx1->text(), QStringLiteral("25"));
            QCOMPARE(w.LblVx2->text(), QStringLiteral("25"));
            QCOMPARE(w.Label18->text(),
                     language == French ? QStringLiteral("à") : QStringLiteral("at"));
            QCOMPARE(w.Label22->text(),
                     language == French ? QStringLiteral("t/m") : QStringLiteral("rpm"));
            QVERIFY(BoxTexts().isEmpty());
            QVERIFY(w.Enregistre1->isEnabled());
            QVERIFY(w.Rendement1->isEnabled());
            QVERIFY(w.Imprimer1->isEnabled());
            QVERIFY(w.TBImprim->isEnabled());
            // The print button's picture goes with its state: image 0 while it can be used, image
            // 1 while it is off. The two have to change together.
            QCOMPARE(w.TBImprimImageIndex(), 0);
            // Taken while both proposals are on show, before the following steps change the
            // window. The language decides the file name, so the two rows do not overwrite each
            // other.
            testing::SaveScreenshot(w, language == French ? QStringLiteral("cycle-window-fr.png")
                                                          : QStringLiteral("cycle-window-en.png"));

            // A changed cell takes back every command that needs a fresh OK.
            QVERIFY(TypeCell(w, 1, 2, QStringLiteral("123")));
            QVERIFY(w.BOK->isEnabled());
            QVERIFY(w.MCycle->isEnabled());
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(!w.Imprimer1->isEnabled());
            QVERIFY(!w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 1);

            // So does choosing the same period count again.
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Enregistre1->isEnabled());
            // Entry 4 stands for five periods and is already the chosen one. Clicking it still
            // counts as a change.
            ClickEntry(w.LBNPeriod, 4);
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(w.BOK->isEnabled());
        });
    }

    void outOfRangeNotice_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Box>("box");
        QTest::newRow("French, standard box") << int(French) << Box::Standard;
        QTest::newRow("English, English box") << int(English) << Box::English;
    }

    void outOfRangeNotice()
    {
        QFETCH(int, language);
        QFETCH(Box, box);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 0, 3, 1);
            // A torque of 5000 at 1000 rpm exceeds what the selection can offer, so there is no
            // proposal at all and both blocks must stay hidden.
            QVERIFY(TypeCycle(w, {{"1", "5000", "5000", "1000", "1000"}}));
            platform::recordedBoxes().clear();
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QCOMPARE(BoxKinds(), QList<Box>{box});
            // A warning and not an error: the input is valid, there is just nothing to propose for
            // it.
            QCOMPARE(platform::recordedBoxes().front().kind, int(mtWarning));
            QVERIFY(BoxTexts().front().contains(language == French ? QStringLiteral("VORQUELL")
                                                                   : QStringLiteral("Refer to")));
            QVERIFY(AllVisible(MainBlock(w), false));
            QVERIFY(AllVisible(AlternativeBlock(w), false));
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(!w.Imprimer1->isEnabled());
        });
    }

    void noLoadKeepsEarlierProposals_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("message");
        QTest::newRow("French") << int(French) << Box::Standard
                                << "Au moins une période doit posséder un couple\net une vitesse "
                                   "différents de zéro";
        QTest::newRow("English") << int(English) << Box::English
                                 << "At least one period must include\na torque and a speed <> 0.";
    }

    void noLoadKeepsEarlierProposals()
    {
        QFETCH(int, language);
        QFETCH(Box, box);
        QFETCH(QString, message);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 1);
            QVERIFY(TypeCycle(w, kTwoProposals));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // Taken after a successful OK; the comparison below needs real proposals to show that
            // they survive.
            const QStringList shown = Texts(MainBlock(w) + AlternativeBlock(w));
            // With Ci and Cf both 0, the only period has speed but no torque, so no period is left
            // that the selection could use.
            QVERIFY(TypeCell(w, 1, 2, QStringLiteral("0")));
            QVERIFY(TypeCell(w, 1, 3, QStringLiteral("0")));
            platform::recordedBoxes().clear();
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QCOMPARE(BoxTexts(), QStringList{message});
            QCOMPARE(BoxKinds(), QList<Box>{box});
            // The refused calculation leaves the earlier texts, their visibility and the stored
            // result alone. Saving is nevertheless off, because those results no longer belong to
            // the cells, and an OK that ends in a message does not turn it on again.
            QCOMPARE(Texts(MainBlock(w) + AlternativeBlock(w)), shown);
            QVERIFY(AllVisible(MainBlock(w), true));
            QVERIFY(AllVisible(AlternativeBlock(w), true));
            QVERIFY(SharedState.Main.found);
            QVERIFY(!w.Enregistre1->isEnabled());
        });
    }

    void hiddenRowsKeepTheirTexts()
    {
        Open([](TFichSAISIEVAR& w) {
            Choose(w, 0, 3, 5);
            Cycle five;
            // The first two texts differ from row to row: row 4 holds 4 and 14, row 5 holds 5 and
            // 15. Rows that came back exchanged would therefore be noticed.
            for (int r = 1; r <= 5; ++r)
                five << Row{QString::number(r), "1" + QString::number(r), "2", "3", "4"};
            QVERIFY(TypeCycle(w, five));
            // Entry 2 means three periods, so the grid shrinks to four rows and the last two
            // disappear. Entry 4 brings back six rows, and the two must return with their texts.
            ClickEntry(w.LBNPeriod, 2);
            QCOMPARE(w.SGSAISIEVAR->rowCount(), 4);
            ClickEntry(w.LBNPeriod, 4);
            QCOMPARE(w.SGSAISIEVAR->rowCount(), 6);
            for (int r = 4; r <= 5; ++r)
                for (int c = 1; c <= 5; ++c)
                    QCOMPARE(w.SGSAISIEVAR->item(r, c)->text(), five[r - 1][c - 1]);
        });
        // A new application starts from an empty grid.
        Open([](TFichSAISIEVAR& w) {
            // The same window object is opened a second time, so the empty cell shows that opening
            // it clears the kept texts and not just the visible ones.
            Choose(w, 0, 3, 5);
            QCOMPARE(w.SGSAISIEVAR->item(5, 1)->text(), QString());
            QCOMPARE(ui::CyclePeriodCount(), 5);
        });
    }

    void saveThenReopen()
    {
        SharedState.CurrentLanguage = English;
        QStringList shown;
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 2);
            // The second period has neither torque nor speed but does have a fractional duration,
            // which tests how a stored number is shown on reading back.
            QVERIFY(TypeCycle(w, {{"2", "122", "122", "50", "-50"}, {"1.25", "0", "0", "0", "0"}}));
            TypeInto(w.EditRef, QStringLiteral("CYC-9"));
            TypeInto(w.EditClient, QStringLiteral("Société Générale"));
            TypeInto(w.EditVie, QStringLiteral("30000"));
            TypeInto(w.EditSecteur, QStringLiteral("180"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            shown = Texts(MainBlock(w) + AlternativeBlock(w));
            w.Enregistre1->trigger();
            // Saving clears the Modified mark and switches its own command off, so closing
            // afterwards must not ask anything.
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!SharedState.Modified);
            platform::recordedBoxes().clear();
            w.Fermer1->trigger();
            QVERIFY(BoxTexts().isEmpty());
            QVERIFY(!w.isVisible());
        });

        QFile file(storage::DataFilePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file consists of this one record and nothing else; the comparison with the encoded
        // record below covers each of its bytes.
        QCOMPARE(bytes.size(), 356);
        ApplicationRecord expected;
        expected.reference.assign("CYC-9");
        // The names are stored with one byte per letter, é as E9. A hexadecimal escape takes in
        // all hexadecimal digits that follow, so a letter from a to f right after it would need
        // the string to be split.
        expected.customer.assign("Soci\xE9t\xE9 G\xE9n\xE9rale");
        // Shaft item 1 is stored as 0, the ratio as its position in the list from 0, and the
        // periods as a count.
        expected.referenceShaft = 0;
        expected.periodCount = 2;
        expected.ratioIndex = 3;
        expected.duration[0] = 2;
        expected.torqueStart[0] = 122;
        expected.torqueEnd[0] = 122;
        expected.speedStart[0] = 50;
        expected.speedEnd[0] = -50;
        expected.duration[1] = 1.25f;
        expected.sector = 180;
        expected.life = 30000;
        const RecordBytes want = EncodeRecord(expected);
        // Fields not set above keep the defaults of a new record. Comparing all the bytes
        // therefore also shows that unused periods were saved blank.
        QCOMPARE(bytes, QByteArray(reinterpret_cast<const char*>(want.data()), int(want.size())));

        // Reopened as the start form reads it back.
        SharedState = SharedStateData{};
        // The reset removes the results and the record from memory, so what the window shows next
        // can come only from the file. It also clears the language, which has to be set again.
        SharedState.CurrentLanguage = English;
        SharedState.MenuMode = 2;
        SharedState.RecordNumber = 0;
        // A true result means that reading failed. The record must be in SharedState before
        // FillCycleFromRecord hands it to the window, and both steps come before the window opens.
        QVERIFY(!storage::ReadApplication(SharedState.RecordNumber));
        ui::FillCycleFromRecord(*m_window);
        platform::recordedBoxes().clear();
        Open([&](TFichSAISIEVAR& w) {
            // The proposals are there without an OK and equal those from before saving.
            QCOMPARE(Texts(MainBlock(w) + AlternativeBlock(w)), shown);
            QVERIFY(AllVisible(MainBlock(w), true));
            QCOMPARE(w.EditRef->text(), QStringLiteral("CYC-9"));
            QCOMPARE(w.EditClient->text(), QStringLiteral("Société Générale"));
            QCOMPARE(w.EditVie->text(), QStringLiteral("30000"));
            QCOMPARE(w.EditSecteur->text(), QStringLiteral("180"));
            QCOMPARE(w.RGREFArbreItemIndex(), 1);
            QCOMPARE(w.LBRapport->currentRow(), 3);
            QCOMPARE(w.LBNPeriod->currentRow(), 1);
            QCOMPARE(w.SGSAISIEVAR->rowCount(), 3);
            // Cells filled from a record hold formatted numbers and not the texts once typed; 1.25
            // comes with three blanks behind it. Comparisons with typed texts have to trim them.
            QCOMPARE(w.CycleCellText(1, 5), ui::FormatNumber(-50));
            QCOMPARE(w.CycleCellText(2, 1), QStringLiteral("1.25   "));
            QVERIFY(w.BOK->isEnabled());
            QVERIFY(w.MCycle->isEnabled());
            // Efficiency and printing work at once because the results are valid, while saving is
            // off since nothing has changed.
            QVERIFY(w.Rendement1->isEnabled());
            QVERIFY(w.Imprimer1->isEnabled());
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!SharedState.Modified);
            w.Fermer1->trigger();
            QVERIFY(!w.isVisible());
        });
        QVERIFY(BoxTexts().isEmpty());
    }

    // After reopening, a change and a new OK save in place of the record.
    void reopenedApplicationSavesInPlace()
    {
        const Cycle cycle{{"2", "122", "122", "50", "-50"}, {"1", "0", "0", "0", "0"}};
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 2);
            QVERIFY(TypeCycle(w, cycle));
            TypeInto(w.EditRef, QStringLiteral("A"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            w.Enregistre1->trigger();
        });
        // SharedState is not reset here, unlike in saveThenReopen; mode and record number are what
        // make the next save go to record 0.
        SharedState.MenuMode = 2;
        SharedState.RecordNumber = 0;
        QVERIFY(!storage::ReadApplication(SharedState.RecordNumber));
        ui::FillCycleFromRecord(*m_window);
        Open([](TFichSAISIEVAR& w) {
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(TypeCell(w, 1, 2, QStringLiteral("121")));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // The changed cell alone is not enough: the command comes back only after a new OK.
            QVERIFY(w.Enregistre1->isEnabled());
            w.Enregistre1->trigger();
        });
        const std::vector<RecordBytes> records = storage::ReadAllRecords();
        // A single record shows that the save replaced it and did not append another. The changed
        // Ci is 121, while Cf still has the 122 of the first save.
        QCOMPARE(records.size(), std::size_t(1));
        QCOMPARE(DecodeRecord(records[0]).torqueStart[0], 121.0f);
        QCOMPARE(DecodeRecord(records[0]).torqueEnd[0], 122.0f);
    }

    void saveNeedsReferenceOrCustomer_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("French") << int(French)
                                << "Pas de référence et de nom de client .\n\nAu moins un de ces "
                                   "indicateurs doit figurer\npour permettre une recherche "
                                   "ultérieure.";
        QTest::newRow("English") << int(English)
                                 << "No reference and customer name.\n\nAt least one of them "
                                    "should be recorded\nto allow later identification.";
    }

    void saveNeedsReferenceOrCustomer()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 1);
            QVERIFY(TypeCycle(w, kTwoProposals));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            platform::recordedBoxes().clear();
            w.Enregistre1->trigger();
            QCOMPARE(BoxTexts(), QStringList{message});
            QCOMPARE(BoxKinds(), QList<Box>{Box::Standard});
            // A refused save leaves the application marked as changed, so closing would still ask.
            QVERIFY(SharedState.Modified);
        });
        // QFileInfo gives size 0 for an empty file and for one that does not exist; both mean that
        // nothing was written.
        QCOMPARE(QFileInfo(storage::DataFilePath()).size(), 0);
    }

    void closeQuery_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QList<Box>>("boxes");
        // Yes does not save by itself: it keeps the window open and a second box points to the
        // File menu. No closes the window, and Cancel keeps it open without the second box.
        QTest::newRow("French, yes")
            << int(French) << int(mrYes) << true << QList<Box>{Box::Standard, Box::Plain};
        QTest::newRow("French, no")
            << int(French) << int(mrNo) << false << QList<Box>{Box::Standard};
        QTest::newRow("English, yes")
            << int(English) << int(mrYes) << true << QList<Box>{Box::English, Box::Plain};
        QTest::newRow("English, no")
            << int(English) << int(mrNo) << false << QList<Box>{Box::English};
        // The English dialog closed with its close box answers Cancel.
        QTest::newRow("English, closed")
            << int(English) << int(mrCancel) << true << QList<Box>{Box::English};
    }

    void closeQuery()
    {
        QFETCH(int, language);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        QFETCH(QList<Box>, boxes);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        g_yesNoAnswer = answer;
        Open([&](TFichSAISIEVAR& w) {
            TypeInto(w.EditRef, QStringLiteral("REF"));
            TypeInto(w.EditClient, QStringLiteral("CUST"));
            // The reference and customer do not count as changes, so the shaft is chosen to make
            // closing ask.
            ClickShaft(w, 0);
            platform::recordedBoxes().clear();
            w.Fermer1->trigger();
            QCOMPARE(BoxKinds(), boxes);
            QCOMPARE(platform::recordedBoxes().front().text,
                     language == French
                         ? QStringLiteral("Une application a été créée ou modifiée.\n\nVoulez-vous "
                                          "l'enregistrer ?")
                         : QStringLiteral("An application has been created or modified.\n\nDo "
                                          "you wish to save it ?"));
            QCOMPARE(platform::recordedBoxes().front().buttons, unsigned(mbYes | mbNo));
            if (boxes.size() == 2)
                QCOMPARE(platform::recordedBoxes()[1].text,
                         language == French
                             ? QStringLiteral("Enregistrez maintenant par le menu Fichier")
                             : QStringLiteral("Save now through menu File"));
            QCOMPARE(w.isVisible(), staysOpen);
            // Closing empties the identification and takes back the Modified mark, ready for the
            // next application; a window that stays open keeps all three.
            QCOMPARE(SharedState.Reference.empty(), !staysOpen);
            QCOMPARE(SharedState.Customer.empty(), !staysOpen);
            QCOMPARE(SharedState.Modified, staysOpen);
        });
    }

    // Life and sector edits count as changes, the identification does not.
    void closeWithoutChangeAsksNothing()
    {
        Open([](TFichSAISIEVAR& w) {
            TypeInto(w.EditRef, QStringLiteral("REF"));
            QVERIFY(!SharedState.Modified);
            w.Fermer1->trigger();
            QVERIFY(!w.isVisible());
        });
        QVERIFY(BoxTexts().isEmpty());
        Open([](TFichSAISIEVAR& w) {
            // The first closing also threw away the reference that was typed without being saved.
            QCOMPARE(w.EditRef->text(), QString());
            QVERIFY(SharedState.Reference.empty());
            TypeInto(w.EditVie, QStringLiteral("30000"));
            QVERIFY(SharedState.Modified);
            // The box script answers No by default, so the window closes although the life was
            // changed. The single box at the end comes from this closing.
            w.Fermer1->trigger();
            QVERIFY(w.isVisible() == false);
        });
        QCOMPARE(BoxKinds(), QList<Box>{Box::Standard});
    }

    void closingShowsTheWelcomePanel_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("French") << int(French);
        QTest::newRow("English") << int(English);
    }

    // The program's own windows: the start form's welcome panel of the
    // language comes back when the load-cycle window closes.
    void closingShowsTheWelcomePanel()
    {
        QFETCH(int, language);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        ui::Windows& windows = ui::Windows::instance();
        // These are the program's own windows, separate from m_window. They are needed because
        // closing has to find the start form.
        windows.createAll();
        ui::TVRQLBR1* start = windows.startForm();
        // Both panels are hidden first, so one that is on show afterwards was brought back by the
        // closing.
        start->PnlTxtF->hide();
        start->PnlTxtG->hide();
        // The handler from init acts only on m_window. This one recognises the window by its
        // object name and closes it straight away.
        platform::setModalHandler([](QDialog& window) {
            if (window.objectName() == QLatin1String("FichSAISIEVAR"))
                window.close();
            return 0;
        });
        ui::ShowCycleWindow(*windows.saisieVar());
        // isHidden looks at the panel's own state. isVisible would be false in any case, because
        // the start form around the panel is not shown in this test.
        QCOMPARE(!start->PnlTxtF->isHidden(), language == French);
        QCOMPARE(!start->PnlTxtG->isHidden(), language == English);
        windows.destroyAll();
    }

    // From the start form: a nine-period cycle like the help's example is
    // entered, sized and saved, then read back, with the same result.
    void helpExampleThroughTheStartForm()
    {
        const Cycle example{{"0.3", "20", "20", "0", "1500"},
                            {"2", "15", "15", "1500", "1500"},
                            {"0.3", "12", "12", "1500", "0"},
                            {"1", "8", "8", "0", "0"},
                            {"0.4", "25", "25", "0", "2000"},
                            {"1.5", "20", "-10", "2000", "-1000"},
                            {"1", "-10", "0", "-1000", "-1000"},
                            {"0.5", "10", "12", "-1000", "0"},
                            {"2", "0", "0", "0", "0"}};
        ui::Windows& windows = ui::Windows::instance();
        windows.createAll();
        ui::TVRQLBR1& start = *windows.startForm();
        start.show();
        // The start form's activation step is called by hand, so the test does not depend on the
        // window system activating the form.
        start.VRQLBR1Activate();
        QStringList sized;
        QStringList reread;
        QStringList cells;
        bool typed = false;
        int openings = 0;
        // Captures local variables by reference, so it must not outlive this function's use of
        // them; cleanup removes it. The first opening enters and saves the cycle, the second only
        // reads.
        platform::setModalHandler([&](QDialog& window) {
            if (window.objectName() != QLatin1String("FichSAISIEVAR"))
                return 0;
            auto& w = static_cast<TFichSAISIEVAR&>(window);
            if (openings++ == 0) {
                Choose(w, 0, 4, 9);
                typed = TypeCycle(w, example);
                TypeInto(w.EditRef, QStringLiteral("EXAMPLE-9"));
                QTest::mouseClick(w.BOK, Qt::LeftButton);
                // Read before the window closes, because the labels are shown only while it is up.
                sized = Texts(MainBlock(w) + AlternativeBlock(w));
                w.Enregistre1->trigger();
            } else {
                reread = Texts(MainBlock(w) + AlternativeBlock(w));
                for (int row = 1; row <= 9; ++row)
                    for (int col = 1; col <= 5; ++col)
                        cells << w.CycleCellText(row, col).trimmed();
            }
            // Neither closing may ask anything: the first follows a save, the second changes
            // nothing. The empty list of boxes at the end confirms it.
            w.Fermer1->trigger();
            return 0;
        });
        // The clicks lead twice into the load-cycle window: menu item 0 with BOK to enter a new
        // application, then menu item 1 with BOK0 to open the saved one. Each button call returns
        // only when the window's handler has finished, so the record exists before the second path
        // starts.
        start.RGLang->item(1)->click();
        start.RGMENU1->item(0)->click();
        start.RGUNIVAR->item(1)->click();
        QTest::mouseClick(start.BOK, Qt::LeftButton);
        start.RGMENU1->item(1)->click();
        start.RGClass->item(0)->click();
        QTest::mouseClick(start.BOK0, Qt::LeftButton);
        windows.destroyAll();

        // Both paths must have reached the window. The checks stand out here because a failed
        // QVERIFY in the handler would not end the test.
        QCOMPARE(openings, 2);
        QVERIFY(typed);
        QStringList typedCells;
        for (const Row& row : example)
            typedCells << row;
        // All 45 cells must come back as typed, so the texts in `example` have to be in the form
        // in which the program writes numbers: "0.30" would fail.
        QCOMPARE(cells, typedCells);
        QVERIFY(!sized.isEmpty());
        QVERIFY(!sized[7].isEmpty()); // LblType: a main proposal
        QCOMPARE(reread, sized);
        QCOMPARE(BoxTexts(), QStringList{});
    }

    void cycleCommandOpensTheCycleWindow()
    {
        SharedState.CurrentLanguage = English;
        Open([](TFichSAISIEVAR& w) {
            Choose(w, 0, 3, 2);
            QVERIFY(TypeCycle(w, {{"1", "10", "20", "100", "200"}, {"2", "20", "20", "200", "0"}}));
            w.MCycle->trigger();
            // The command moves the grid into the record just as OK does; index 1 is the second
            // period, which starts at 200.
            QCOMPARE(SharedState.CurrentApplication.periodCount, std::uint8_t(2));
            QCOMPARE(SharedState.CurrentApplication.speedStart[1], 200.0f);
            // No selection runs and the commands stay as they were.
            QVERIFY(!SharedState.Main.found);
            QVERIFY(!w.Rendement1->isEnabled());
        });
        // The whole list is compared, so an additional window or another order would fail too.
        QCOMPARE(platform::shownWindows(), (QStringList{"FichSAISIEVAR", "Cycle"}));
    }

    // The printed cycle table repeats the cells as typed, not as numbers.
    void printingAndEfficiency()
    {
        platform::RecordingPrinter printer;
        // The printer is a local object to which a global pointer now refers. The pointer is taken
        // back after Open, and that line is reached even when a check in the scenario fails.
        platform::setCurrentPrinter(&printer);
        bool confirm = false;
        platform::printDialogRuns() = 0;
        // The script reads `confirm` by reference, so the scenario can switch from declining to
        // accepting between two prints.
        platform::setPrintDialogScript([&] { return confirm; });
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 5);
            Cycle cycle = kFivePeriods;
            // "0.50" has a zero that a formatted number would not necessarily keep, so finding it
            // on the page shows that the typed text was printed.
            cycle[0][0] = QStringLiteral("0.50");
            QVERIFY(TypeCycle(w, cycle));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // The dialog is declined, so nothing may be printed. The second call is accepted and
            // gives three documents.
            w.Imprimer1->trigger();
            QCOMPARE(printer.documents().size(), std::size_t(0));
            confirm = true;
            w.Imprimer1->trigger();
            QCOMPARE(printer.documents().size(), std::size_t(3));
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
            // The tool button adds three more documents. The dialog ran twice in all, once for
            // each menu command, so the button prints without asking.
            QCOMPARE(printer.documents().size(), std::size_t(6));
            QVERIFY(printer.pages().front()->findText(QStringLiteral("0.50")));
            w.Rendement1->trigger();
        });
        platform::setPrintDialogScript({});
        platform::setCurrentPrinter(nullptr);
        QCOMPARE(platform::printDialogRuns(), 2);
        QVERIFY(platform::shownWindows().contains(QStringLiteral("RENDEM")));
    }

    void cycleSheetDrawsItsOwnTable_data()
    {
        QTest::addColumn<QString>("before"); // what an earlier application did
        QTest::addColumn<Cycle>("cycle");
        QTest::addColumn<QStringList>("timeLabels");
        const Cycle three{{"1", "122", "122", "50", "-50"},
                          {"2", "60", "60", "-50", "-50"},
                          {"7", "0", "0", "0", "0"}};
        // The expected labels are running sums of the durations: 2 and 2 + 3 = 5 here, and 1, 1 +
        // 2 = 3 and 3 + 7 = 10 for the cycle above.
        const Cycle two{{"2", "122", "122", "50", "50"}, {"3", "-60", "-60", "-50", "-50"}};
        QTest::newRow("fresh program, OK, print")
            << QString() << three << QStringList{"1.00", "3.0", "10.0"};
        QTest::newRow("after a 3-period cycle command")
            << QStringLiteral("cycle") << two << QStringList{"2.0", "5.0"};
        QTest::newRow("after a 3-period save")
            << QStringLiteral("save") << two << QStringList{"2.0", "5.0"};
    }

    // The diagram under the table of the cycle sheet is the cycle of that
    // table: its time axis carries the table's durations, and every segment
    // is the one that the table's cycle draws at that place.
    void cycleSheetDrawsItsOwnTable()
    {
        QFETCH(QString, before);
        QFETCH(Cycle, cycle);
        QFETCH(QStringList, timeLabels);
        SharedState.CurrentLanguage = English;
        platform::RecordingPrinter printer;
        platform::setCurrentPrinter(&printer);
        if (!before.isEmpty()) {
            // Three periods of 4 each would put 4, 8 and 12 on the time axis, so a diagram that
            // still drew this cycle could not pass for the one expected.
            const Cycle earlier{{"4", "100", "100", "40", "40"},
                                {"4", "50", "50", "40", "40"},
                                {"4", "80", "-80", "40", "-40"}};
            Open([&](TFichSAISIEVAR& w) {
                Choose(w, 1, 3, 3);
                QVERIFY(TypeCycle(w, earlier));
                // Saving is refused without a reference or a customer.
                TypeInto(w.EditRef, QStringLiteral("EARLIER"));
                QTest::mouseClick(w.BOK, Qt::LeftButton);
                if (before == QLatin1String("cycle"))
                    w.MCycle->trigger();
                else
                    w.Enregistre1->trigger();
                // After the cycle command alone the application is unsaved; the question on
                // closing gets the default answer No.
                w.Fermer1->trigger();
            });
            // Makes sure that the earlier cycle is still in the shared record when the window
            // opens again. Without that the rows would prove nothing.
            QCOMPARE(SharedState.CurrentApplication.periodCount, std::uint8_t(3));
        }
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, int(cycle.size()));
            QVERIFY(TypeCycle(w, cycle));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // Empties the printer so that the documents examined below come from this print alone.
            printer.reset();
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
        });
        platform::setCurrentPrinter(nullptr);
        QVERIFY(printer.documents().size() >= 2);
        // The first page of the first document is the cycle sheet.
        const platform::RecordingCanvas& sheet = printer.documents().front().pages.front();
        const SheetDiagram diagram = DiagramOfSheet(sheet);
        QVERIFY(diagram.closingLine > 0);
        // This check does not depend on the drawing routine. The next one draws the known cycle
        // with the program's own routine and compares each text and line, positions included.
        QCOMPARE(TimeLabels(diagram.calls), timeLabels);
        QCOMPARE(diagram.calls, DiagramOfTable(cycle, printer, diagram.closingLine));
    }

    void printingStopsAfterLifeOrSectorChange_data()
    {
        QTest::addColumn<bool>("sector");
        QTest::addColumn<QString>("text");
        QTest::newRow("sector 360 to 90") << true << QStringLiteral("90");
        QTest::newRow("life 25000 to 60000") << false << QStringLiteral("60000");
    }

    // A sheet states the life and the sector beside the proposals: after a
    // change of either, nothing prints until an OK has sized for it.
    void printingStopsAfterLifeOrSectorChange()
    {
        QFETCH(bool, sector);
        QFETCH(QString, text);
        SharedState.CurrentLanguage = English;
        platform::RecordingPrinter printer;
        platform::setCurrentPrinter(&printer);
        platform::printDialogRuns() = 0;
        // Accepts any print dialog, so a print that should not happen would show up both in the
        // run counter and among the documents.
        platform::setPrintDialogScript([] { return true; });
        QString sizedBefore;
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 1, 3, 1);
            QVERIFY(TypeCycle(w, kTwoProposals));
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.TBImprim->isEnabled());
            sizedBefore = w.LblType->text();
            QLineEdit* field = sector ? w.EditSecteur : w.EditVie;
            // Entering and leaving the field through the window moves the focus as it does for a
            // user, so whatever the field does on being left takes place before the checks.
            ClickThroughWindow(w, field, field->rect().center());
            TypeInto(field, text);
            ClickThroughWindow(w, w.EditRef, w.EditRef->rect().center());
            // 90 and 60000 are both allowed values, so the lock on printing is not the result of a
            // refused input.
            QVERIFY(platform::recordedBoxes().empty());
            QVERIFY(!w.Imprimer1->isEnabled());
            QVERIFY(!w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 1);
            // A disabled action ignores trigger, and a disabled button ignores clicks. Both ways
            // to the printer are tried to show that they are shut and do not just look it.
            w.Imprimer1->trigger();
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
            QCOMPARE(printer.documents().size(), std::size_t(0));
            QCOMPARE(platform::printDialogRuns(), 0);
            // The rest of the commands stay as the OK left them.
            QVERIFY(w.Rendement1->isEnabled());
            QVERIFY(w.BOK->isEnabled());

            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Imprimer1->isEnabled());
            QVERIFY(w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 0);
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
            QVERIFY(printer.documents().size() >= 2);
            // The second document states the life and the sector beside the proposal. Its texts
            // are compared with what the window shows after the new OK.
            const platform::RecordingCanvas& sheet = printer.documents()[1].pages.front();
            QVERIFY(sheet.findText(QStringLiteral("Operating angular sector (degrees) : ") +
                                   w.EditSecteur->text()));
            QVERIFY(
                sheet.findText(QStringLiteral("Expectable life (hours) : ") + w.LblVie->text()));
            QVERIFY(sheet.findText(w.LblType->text()));
        });
        platform::setPrintDialogScript({});
        platform::setCurrentPrinter(nullptr);
        QVERIFY(!sizedBefore.isEmpty());
    }

    void focusAloneChoosesNoEntry_data()
    {
        QTest::addColumn<bool>("ratioList");
        QTest::newRow("Tab into the ratio list") << true;
        QTest::newRow("Tab into the period list") << false;
    }

    // Tabbing into a list makes an entry current without choosing it: OK
    // stays off and the grid hidden until an entry is picked, by a key or
    // the mouse.
    void focusAloneChoosesNoEntry()
    {
        QFETCH(bool, ratioList);
        SharedState.CurrentLanguage = English;
        Open([&](TFichSAISIEVAR& w) {
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The shaft and one of the two lists are chosen first, so the list under test is the
            // last choice missing: if the focus alone chose an entry, OK would turn on.
            ClickShaft(w, 1);
            QListWidget* list = ratioList ? w.LBRapport : w.LBNPeriod;
            // Clicks as the window system delivers them: they move the focus.
            const auto pick = [&w](QListWidget* other, int entry) {
                other->scrollToItem(other->item(entry));
                ClickThroughWindow(w, other->viewport(),
                                   other->visualItemRect(other->item(entry)).center());
            };
            // The starting point of the Tab differs because the tab order leads from the life
            // field to the period list and from there to the ratio list. A change of that order
            // breaks the focus check below.
            if (ratioList) {
                pick(w.LBNPeriod, 2);
                QCOMPARE(QApplication::focusWidget(), w.LBNPeriod);
            } else {
                pick(w.LBRapport, 3);
                ClickThroughWindow(w, w.EditVie, w.EditVie->rect().center());
                QCOMPARE(QApplication::focusWidget(), w.EditVie);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The list's current row and its selection are separate: gaining the focus may set the
            // first, only the second counts as a choice.
            QVERIFY(list->selectedItems().isEmpty());
            QVERIFY(!w.BOK->isEnabled());
            QVERIFY(!w.MCycle->isEnabled());
            QVERIFY(!w.SGSAISIEVAR->isVisible());
            QCOMPARE(QApplication::focusWidget(), list);
            // The button is disabled, so the click must not start a selection.
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(!SharedState.Main.found);

            // A key picks an entry.
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(list->selectedItems().size(), 1);
            QVERIFY(w.BOK->isEnabled());
            QVERIFY(w.SGSAISIEVAR->isVisible());
            // The count follows the picked entry, which is counted from 0: row 0 stands for one
            // period.
            if (!ratioList)
                QCOMPARE(ui::CyclePeriodCount(), list->currentRow() + 1);
        });
        QVERIFY(platform::recordedBoxes().empty());
    }

    void clickGoesThroughHelpPanel_data()
    {
        QTest::addColumn<QString>("from");   // the field whose panel shows
        QTest::addColumn<QString>("target"); // the field under the panel
        QTest::addColumn<QString>("typed");
        QTest::newRow("sector panel over the life field") << "EditSecteur"
                                                          << "EditVie"
                                                          << "30000";
        QTest::newRow("life panel over the reference field") << "EditVie"
                                                             << "EditRef"
                                                             << "R-30";
        QTest::newRow("life panel over the customer field") << "EditVie"
                                                            << "EditClient"
                                                            << "Atelier";
    }

    // A help panel only explains: a click on it reaches the field under
    // it, which takes the keys, and the field left hides its panel.
    void clickGoesThroughHelpPanel()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, typed);
        SharedState.CurrentLanguage = English;
        Open([&](TFichSAISIEVAR& w) {
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            // The fields are looked up by object name, so the data rows have to use the names
            // exactly as the window sets them.
            auto* source = w.findChild<QLineEdit*>(from);
            auto* under = w.findChild<QLineEdit*>(target);
            QFrame* panel = source == w.EditVie ? w.PnlVie : w.PnlSect;
            const QString sourceText = source->text();
            QTest::mouseClick(source, Qt::LeftButton);
            QVERIFY(panel->isVisible());
            // Both rectangles are relative to the parent widget, so they can be intersected, and
            // the result used in ClientArea, only while field and panel lie directly in it. An
            // empty overlap would make the click meaningless, hence the check.
            const QRect covered = under->geometry() & panel->geometry();
            QVERIFY2(!covered.isEmpty(), "the panel covers the field");
            ClickThroughWindow(w, w.ClientArea, covered.center());
            QCOMPARE(QApplication::focusWidget(), under);
            QVERIFY(!panel->isVisible());
            // Selects the old content, so the typed text replaces it and can be compared whole.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            TypeAtFocus(typed);
            QCOMPARE(under->text(), typed);
            // None of the keys may have reached the field that was left.
            QCOMPARE(source->text(), sourceText);
        });
        QCOMPARE(BoxTexts(), QStringList{});
    }

    void keysReachTheCellAfterGridMessage_data()
    {
        QTest::addColumn<Row>("row");
        QTest::addColumn<int>("col");
        // The number of boxes: "abc" brings the general rule and then the place, the other faults
        // one box each.
        QTest::addColumn<int>("messages");
        QTest::newRow("empty cell") << Row{"1", "10", "", "100", "100"} << 3 << 1;
        QTest::newRow("abc as torque") << Row{"1", "abc", "10", "100", "100"} << 2 << 2;
        QTest::newRow("zero duration") << Row{"0", "10", "10", "100", "100"} << 1 << 1;
        QTest::newRow("speed over the limit") << Row{"1", "10", "10", "7000", "100"} << 4 << 1;
    }

    // After the grid check's messages, typed keys go to the cell that the
    // message names, whatever control OK left the focus on.
    void keysReachTheCellAfterGridMessage()
    {
        QFETCH(Row, row);
        QFETCH(int, col);
        QFETCH(int, messages);
        SharedState.CurrentLanguage = English;
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 0, 3, 1);
            QVERIFY(TypeCycle(w, {row}));
            // The cell at fault is the one last worked in, so the check
            // finds it current already.
            ClickCell(w, 1, col);
            QApplication::setActiveWindow(&w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            platform::recordedBoxes().clear();
            // Clicked as the window system delivers it, OK takes the focus.
            ClickThroughWindow(w, w.BOK, w.BOK->rect().center());
            QCOMPARE(int(platform::recordedBoxes().size()), messages);
            QCOMPARE(w.SGSAISIEVAR->currentRow(), 1);
            QCOMPARE(w.SGSAISIEVAR->currentColumn(), col);
            QWidget* focus = QApplication::focusWidget();
            // Either is right: the grid itself, which opens an editor on the first key, or an
            // editor that is already open inside it.
            QVERIFY(focus == w.SGSAISIEVAR || w.SGSAISIEVAR->isAncestorOf(focus));
            TypeAtFocus(QStringLiteral("12"));
            // Only the end is compared, because the typed digits may replace the old text or
            // follow it: for "abc", both "12" and "abc12" pass.
            QVERIFY2(w.CycleCellText(1, col).endsWith(QStringLiteral("12")),
                     qPrintable(w.CycleCellText(1, col)));
        });
    }

    void numberCellsShowWholeTexts_data()
    {
        QTest::addColumn<int>("periods");
        QTest::newRow("2 periods") << 2;
        // With the captions that makes 15 rows, too many for the grid's 105 pixels of height, so a
        // vertical scroll bar takes part of the width from the columns.
        QTest::newRow("14 periods, with the scroll bar") << 14;
    }

    // Every text that a number cell takes is readable whole in its column,
    // within the grid's own place and without scrolling sideways; a cell
    // takes nine characters.
    void numberCellsShowWholeTexts()
    {
        QFETCH(int, periods);
        Open([&](TFichSAISIEVAR& w) {
            Choose(w, 0, 3, periods);
            QCOMPARE(w.SGSAISIEVAR->geometry(), QRect(128, 212, 305, 105));
            // Texts of eight or nine characters with signs, points and an exponent. Each column
            // gets one of them typed in, but must be wide enough for all five.
            const QStringList widest{"-5999.99", "12345.678", "999999999", "+99999999",
                                     "-1.25E+04"};
            const QFontMetrics metrics(w.SGSAISIEVAR->font());
            for (int col = 1; col <= 5; ++col) {
                QVERIFY(TypeCell(w, periods, col, widest[col - 1]));
                QCOMPARE(w.CycleCellText(periods, col), widest[col - 1]);
                const QRect cell =
                    w.SGSAISIEVAR->visualRect(w.SGSAISIEVAR->model()->index(periods, col));
                for (const QString& text : widest)
                    // 2 pixels before the text, the grid line after the cell.
                    QVERIFY2(2 + metrics.horizontalAdvance(text) <= cell.width() - 1,
                             qPrintable(QStringLiteral("%1 in column %2").arg(text).arg(col)));
            }
            // Ten digits are typed and the tenth is not taken.
            QVERIFY(TypeCell(w, 1, 2, QStringLiteral("1234567890")));
            QCOMPARE(w.CycleCellText(1, 2), QStringLiteral("123456789"));
            // A maximum of 0 means that the columns together fit the width and there is nothing to
            // scroll sideways.
            QCOMPARE(w.SGSAISIEVAR->horizontalScrollBar()->maximum(), 0);
        });
    }

    // The captions and values end two pixels or more before the controls
    // placed after them, and the lists show whole rows only.
    void textsClearTheirNeighbours()
    {
        for (int language : {int(French), int(English)}) {
            SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
            Open([&](TFichSAISIEVAR& w) {
                // Measures from the label's left edge to the end of the text, not to the label's
                // own edge, which may lie further right. With x = 200 and a text 38 pixels wide
                // the end is 238, so the neighbour may begin at 240 or later. The text is passed
                // separately so that values not on show can be tried.
                const auto endOf = [](QLabel* label, const QString& text) {
                    return label->x() + label->fontMetrics().horizontalAdvance(text);
                };
                QVERIFY(endOf(w.Label24, w.Label24->text()) + 2 <= w.EditSecteur->x());
                QVERIFY(endOf(w.Label25, w.Label25->text()) + 2 <= w.EditSecteur->x());
                QVERIFY(endOf(w.Label6, w.Label6->text()) + 2 <= w.Label7->x());
                QVERIFY(endOf(w.Label14, w.Label14->text()) + 2 <= w.Label8->x());
                QVERIFY(endOf(w.Label7, w.Label7->text()) + 2 <= w.LblType->x());
                // The equivalent speed has up to four digits.
                QVERIFY(endOf(w.LblVx1, QStringLiteral("6000")) + 2 <= w.Label22->x());
                QVERIFY(endOf(w.LblVx2, QStringLiteral("6000")) + 2 <= w.Label23->x());
                for (QListWidget* list : {w.LBNPeriod, w.LBRapport}) {
                    const int row = list->visualItemRect(list->item(0)).height();
                    // The frame takes its width from both the top and the bottom; the rest is the
                    // height for rows.
                    const int shown = list->height() - 2 * list->frameWidth();
                    // One pixel left over is tolerated: with rows of 17 pixels, heights of 51 and
                    // 52 pass, while 60 leaves 9 and would show part of a row.
                    QVERIFY2(shown % row <= 1, qPrintable(list->objectName()));
                }
            });
        }
    }

    void helpOpensFromMenuAndToolButton()
    {
        Open([](TFichSAISIEVAR& w) {
            w.Aide1->trigger();
            QTest::mouseClick(w.TBAide, Qt::LeftButton);
        });
        // The help window appears twice, once for the menu and once for the tool button.
        QCOMPARE(platform::shownWindows(), (QStringList{"FichSAISIEVAR", "AideVar", "AideVar"}));
    }

    void openingTextsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label13");
        QTest::addColumn<QString>("lastRatio");
        QTest::newRow("French") << int(French) << "SAISIE PARAMETRES VARIABLES"
                                << "Solution alternative avec vie escomptable réduite mais "
                                   "cependant plus grande que 22500 heures"
                                << "1/90";
        QTest::newRow("English") << int(English) << "VARIABLE SPEED AND LOAD PARAMETERS"
                                 << "Alternative proposal with reduced expected life however "
                                    "longer than 22500 hours"
                                 << "90:1";
    }

    void openingTextsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, label13);
        QFETCH(QString, lastRatio);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        // A ratio left in the record by an earlier application. A new application must not take it
        // over, so the list below is expected to have no current entry.
        SharedState.CurrentApplication.ratioIndex = 5;
        Open([&](TFichSAISIEVAR& w) {
            QCOMPARE(w.windowTitle(), caption);
            QCOMPARE(w.Label13->text(), label13);
            // Entry 8 is the last of nine ratios, and each language has its own way of writing it.
            QCOMPARE(w.LBRapport->item(8)->text(), lastRatio);
            QCOMPARE(w.LBRapport->currentRow(), -1);
            QCOMPARE(w.EditVie->text(), QStringLiteral("25000"));
            QCOMPARE(w.EditSecteur->text(), QStringLiteral("360"));
            QCOMPARE(w.MCycle->text(), QStringLiteral("&Cycle"));
            QCOMPARE(w.TBImprimImageIndex(), 1);
            QVERIFY(!w.TBImprim->isEnabled());
            // Filling the fields while opening must not count as a change, or closing at once
            // would ask about saving.
            QVERIFY(!SharedState.Modified);
            // Label13 follows the life of the last OK.
            Choose(w, 1, 3, 1);
            QVERIFY(TypeCycle(w, kTwoProposals));
            TypeInto(w.EditVie, QStringLiteral("40001"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // The figure is nine tenths of the required life, rounded: 40001 x 0.9 = 36000.9 gives
            // 36001, where cutting off would give 36000. At the default 25000 it is the 22500 of
            // the opening text.
            QVERIFY(w.Label13->text().contains(QStringLiteral(" 36001 ")));
        });
    }
};

// Supplies main with a QApplication and runs the slots. Because the Q_OBJECT class is defined in a
// source file and not in a header, the generated moc code has to be included after it.
QTEST_MAIN(TestCycleForm)
#include "tst_cycleform.moc"
