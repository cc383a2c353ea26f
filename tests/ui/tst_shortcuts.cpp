// The keyboard and the screen reader: the standard keys of every window,
// pressed as a person presses them, and the names and descriptions that
// the accessibility layer reads out for the controls that show no text.
#include "charts/ComparisonSheet.h"
#include "charts/CycleCode.h"
#include "charts/RendementCode.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PreviewAndExport.h"
#include "platform/Printer.h"
#include "platform/Settings.h"
#include "platform/Shortcuts.h"
#include "storage/DataFile.h"
#include "ui/AideCode.h"
#include "ui/ComparisonWindow.h"
#include "ui/DiagrammeCode.h"
#include "ui/FichMDGBCode.h"
#include "ui/SAISIEUNICode.h"
#include "ui/SAISIEVARCode.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

using namespace kalvent;
using charts::TCycle;
using charts::TRENDEM;
using ui::TFichSAISIEUNI;
using ui::TFichSAISIEVAR;
using ui::TVRQLBR1;

namespace {

// What the box script set in init() answers to a box that has a Yes button. init() puts it back to
// mrNo, so a test that wants another answer sets it in its own body.
int g_yesNoAnswer = mrNo;

// The key sequence as the keyboard sends it, to the control that has the
// focus in the active window (the window itself when none has).
void Press(QWidget& window, const QKeySequence& keys)
{
    // The focus may still be in another window, for instance the one that opened this one. Keys
    // sent there would test the wrong shortcuts, so the window itself takes them in that case.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &window)
        target = &window;
    QTest::keySequence(target, keys);
}

void Press(QWidget& window, QKeySequence::StandardKey key)
{
    // A standard key can have several bindings; this takes the primary one.
    // closeKeyAsksTheCloseQuery walks through all bindings of the close key itself.
    Press(window, QKeySequence(key));
}

// The window the keys go to, as the window system makes the window a person
// clicks into. The headless platform may not confirm it (after a print
// preview it stops doing so); the keys follow the application's active
// window, which this sets at once.
void MakeActive(QWidget& window)
{
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

void TypeInto(QLineEdit* field, const QString& text)
{
    // The click gives the field the focus, Ctrl+A and Backspace empty it, and the text then
    // arrives key by key. The field's edit handling thus runs as for a person, which setText would
    // not guarantee.
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

void ClickRadio(QRadioButton* button)
{
    // The click goes to the round indicator near the left edge, not to the middle of the widget,
    // which can lie beyond a short text.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ClickEntry(QListWidget* list, int entry)
{
    QListWidgetItem* item = list->item(entry);
    // The click is given in viewport coordinates, so the entry has to be scrolled into view first;
    // the centre of a hidden entry would lie outside the viewport.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void ClickCell(QTableWidget* grid, int row, int col)
{
    // The cell must already hold an item: QTableWidget gives null for a cell that was never
    // filled, and the next lines use the item unchecked.
    QTableWidgetItem* item = grid->item(row, col);
    grid->scrollToItem(item);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(item).center());
}

QLineEdit* CellEditor(TFichSAISIEVAR& w)
{
    // A closed editor can remain a child of the viewport until its deferred deletion runs, so
    // hidden ones are passed over. Null means that no cell is being edited.
    for (QLineEdit* editor : w.SGSAISIEVAR->viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible())
            return editor;
    return nullptr;
}

// Clicks a cell and opens its editor: a click on the cell that is current
// already opens none, F2 then does.
QLineEdit* OpenCell(TFichSAISIEVAR& w, int row, int col)
{
    ClickCell(w.SGSAISIEVAR, row, col);
    if (!CellEditor(w))
        QTest::keyClick(w.SGSAISIEVAR, Qt::Key_F2);
    return CellEditor(w);
}

// Output shaft, ratio 1/15, one period that sizes 55 with the alternative 45.
void EnterCycle(TFichSAISIEVAR& w)
{
    // The shaft, the ratio and the number of periods are picked before any cell is opened, in the
    // order a person fills the window.
    ClickRadio(w.RGREFArbre->item(1));
    ClickEntry(w.LBRapport, 3);
    ClickEntry(w.LBNPeriod, 0);
    const QStringList row{"2", "122", "122", "50", "-50"};
    // Column 0 is not typed into, so column col takes row[col - 1]: column 1 gets "2" and column 5
    // gets "-50". Return closes each editor before the next cell is opened.
    for (int col = 1; col <= 5; ++col) {
        QLineEdit* editor = OpenCell(w, 1, col);
        QVERIFY(editor);
        QTest::keyClicks(editor, row[col - 1]);
        QTest::keyClick(editor, Qt::Key_Return);
    }
}

// Output shaft, ratio 1/15, 108 Nm at 100 rpm.
void EnterUniform(TFichSAISIEUNI& w)
{
    // The same shaft item and ratio entry as in EnterCycle; only the load is typed as single
    // values here.
    ClickRadio(w.RGREFArbre->item(1));
    ClickEntry(w.LBRapport, 3);
    TypeInto(w.EditCm, QStringLiteral("108"));
    TypeInto(w.EditVx, QStringLiteral("100"));
}

// The comparison of 108 Nm at 100 rpm on the output shaft, ratio 1/15.
void FillComparison(ui::TComparaison& w)
{
    // Life and sector are not arguments of the comparison call, so they are put in the shared
    // record before it is made.
    SharedState.CurrentApplication.life = 25000;
    SharedState.CurrentApplication.sector = 360;
    w.SetApplication(charts::CompareUniformApplication(108, 100, OutputShaft, 3));
}

int RecordCount()
{
    // Whole records by integer division: a file of exactly kRecordSize bytes counts as 1, and an
    // incomplete record at the end is not counted. QFileInfo gives size 0 for a file that does not
    // exist, so nothing saved reads as 0.
    return static_cast<int>(QFileInfo(storage::DataFilePath()).size() / kRecordSize);
}

QString AccessibleText(QWidget* widget, QAccessible::Text which)
{
    // A widget without an accessibility interface gives a marker text, so that a failed comparison
    // tells this case from an empty name.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(which) : QStringLiteral("<no interface>");
}

// The dialog an object belongs to: menus are windows of their own, the
// windows opened from a window are its children.
const QObject* OwningDialog(const QObject* object)
{
    // The search starts with the object itself, so a dialog belongs to itself and not to the
    // window that opened it. The result is null when no dialog is found up the parent chain.
    while (object && !qobject_cast<const QDialog*>(object))
        object = object->parent();
    return object;
}

template <typename T> QList<T*> OwnChildren(QWidget& window)
{
    // findChildren also descends into dialogs that are children of this window, whose keys and
    // letters do not compete with its own; the owner test drops them. The window must itself be a
    // dialog, otherwise nothing matches.
    QList<T*> own;
    for (T* child : window.findChildren<T*>())
        if (OwningDialog(child) == &window)
            own << child;
    return own;
}

// The letters that Alt takes in a window: the access keys of its menus,
// commands, buttons, radio items and group titles.
QSet<QChar> AccessLetters(QWidget& window)
{
    QStringList texts;
    for (QAction* action : OwnChildren<QAction>(window))
        texts << action->text();
    for (QAbstractButton* button : OwnChildren<QAbstractButton>(window))
        texts << button->text();
    for (QGroupBox* group : OwnChildren<QGroupBox>(window))
        texts << group->title();
    // Letters are kept in upper case, so "&exit" and "&Exit" both give E. That is also the form of
    // Qt's letter key codes, with which noKeyTakesAnAccessLetter compares them.
    QSet<QChar> letters;
    for (const QString& text : texts) {
        // The bound stops one character early because text[i + 1] is read; an ampersand at the
        // very end marks nothing.
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] != QLatin1Char('&'))
                continue;
            if (text[i + 1] != QLatin1Char('&'))
                letters.insert(text[i + 1].toUpper());
            // Steps over the character after the ampersand. In "A && B" the pair stands for a
            // plain ampersand, and without this step its second half would be taken for the mark
            // of an access key.
            ++i;
        }
    }
    return letters;
}

} // namespace

// The windows are created once and shared by the tests, while init() resets the shared state and
// the scripted answers before each one. A test registers a scenario under a window's object name
// and then opens the window; the modal handler runs the scenario in place of a person. A scenario
// has to close its window or leave that to the handler's return.
class TestShortcuts : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Run while the window of that object name is up; other windows close
    // at once (they are recorded in platform::shownWindows()).
    QMap<QString, std::function<void(QDialog&)>> m_whileUp;
    int m_previews = 0; // print previews shown

    // Ctrl+Shift+P shows the preview, Ctrl+E asks for the PDF's name (the
    // export is cancelled there).
    void pressPreviewAndExport(QWidget& window)
    {
        // Both counts are compared with their value on entry, because one test can call this
        // several times: chartWindowsPrintAndClose does so for three windows.
        const int previews = m_previews;
        const std::size_t dialogs = platform::recordedFileDialogs().size();
        Press(window, QKeySequence(QStringLiteral("Ctrl+Shift+P")));
        QCOMPARE(m_previews, previews + 1);
        Press(window, QKeySequence(QStringLiteral("Ctrl+E")));
        QCOMPARE(platform::recordedFileDialogs().size(), dialogs + 1);
        QVERIFY(platform::recordedFileDialogs().back().save);
    }

    void whileUp(const char* name, std::function<void(QDialog&)> scenario)
    {
        // One scenario is held per window name, so a second one registered before the window opens
        // replaces the first. It is used up when the window shows, so a window opened twice needs
        // it registered twice.
        m_whileUp[QString::fromLatin1(name)] = std::move(scenario);
    }

    static ui::Windows& windows() { return ui::Windows::instance(); }

private slots:
    void initTestCase()
    {
        // The windows last for the whole run, so what a test leaves in their fields is still there
        // for the next one.
        windows().createAll();
        TVRQLBR1* form = windows().startForm();
        QVERIFY(form);
        form->show();
        form->VRQLBR1Activate();
    }

    void cleanupTestCase() { windows().destroyAll(); }

    void init()
    {
        // The windows read and write this global state, so every test starts from the default
        // values and not from the load, language or results of the one before.
        SharedState = SharedStateData{};
        SharedState.MenuMode = 1;
        g_yesNoAnswer = mrNo;
        m_whileUp.clear();
        platform::recordedBoxes().clear();
        platform::shownWindows().clear();
        platform::printDialogRuns() = 0;
        // The print dialog answers false, so the tests count how often it was run without anything
        // being printed.
        platform::setPrintDialogScript([] { return false; });
        platform::setBoxScript([](const platform::BoxCall& call) {
            // Boxes are told apart by their buttons: one with Yes and No gets g_yesNoAnswer, one
            // without Yes gets mrOk.
            return (call.buttons & mbYes) ? g_yesNoAnswer : mrOk;
        });
        m_previews = 0;
        platform::recordedFileDialogs().clear();
        platform::setFileDialogScript([](platform::FileDialogCall&) { return QString(); });
        // The handler stands in for the modal loop: it runs the scenario and returns, so opening a
        // window does not block the test.
        platform::setModalHandler([this](QDialog& window) {
            if (qobject_cast<platform::PrintPreviewWindow*>(&window))
                ++m_previews;
            // The scenario is taken out of the map before it runs, so it cannot start again if its
            // window is shown from within it. For a name without a scenario take() gives an empty
            // function, and the window ends at once.
            const auto scenario = m_whileUp.take(window.objectName());
            if (scenario) {
                // Keys follow the active window, so the window is made active before the scenario
                // presses any.
                MakeActive(window);
                scenario(window);
            }
            return 0;
        });
        // A new directory for each test makes RecordCount start at 0.
        m_dir = std::make_unique<QTemporaryDir>();
        storage::SetDataDirectory(m_dir->path());
    }

    void cleanup()
    {
        // The handler captures this test object and the scripts are global, so they are taken out
        // again after each test.
        platform::setModalHandler({});
        platform::setBoxScript({});
        platform::setPrintDialogScript({});
        platform::setFileDialogScript({});
        m_dir.reset();
        // Posted events first, in their order, as the program's event loop
        // runs them: waiting for the window below deletes what was deleted
        // later before anything else.
        QCoreApplication::processEvents();
        // The form is no longer visible after quitKeyInTheStartForm, and a hidden window is not
        // made active.
        if (TVRQLBR1* form = windows().startForm(); form && form->isVisible())
            MakeActive(*form);
    }

    // Ctrl+P prints through the dialog once printing is on, and not before,
    // Ctrl+Shift+P previews, Ctrl+E exports; Ctrl+S saves.
    void uniformPrintAndSave()
    {
        // A failed check inside the scenario leaves only the lambda. The flag, set near its end,
        // makes the test itself fail when the scenario stopped early or never ran. The other
        // scenarios use it in the same way.
        bool ran = false;
        whileUp("FichSAISIEUNI", [&](QDialog&) {
            TFichSAISIEUNI& w = *windows().saisieUni();
            TypeInto(w.EditRefer, QStringLiteral("REF-1"));
            EnterUniform(w);
            // Before OK has sized the gearhead the print command is disabled, so its key must do
            // nothing: the run count stays 0 here and becomes 1 after the click on OK.
            Press(w, QKeySequence::Print);
            QCOMPARE(platform::printDialogRuns(), 0);
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Imprimer1->isEnabled());
            Press(w, QKeySequence::Print);
            QCOMPARE(platform::printDialogRuns(), 1);
            pressPreviewAndExport(w);
            // Preview and export must not write to the data file; the single record comes from the
            // save key.
            QCOMPARE(RecordCount(), 0);
            Press(w, QKeySequence::Save);
            QCOMPARE(RecordCount(), 1);
            ran = true;
            // With the change mark cleared, the window closes without the question about unsaved
            // changes.
            SharedState.Modified = false;
            w.close();
        });
        ui::ShowUniformWindow(*windows().saisieUni());
        QVERIFY(ran);
    }

    void closeKeyAsksTheCloseQuery_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        // The question is whether to stay, not whether to leave: mrNo closes the window and mrYes
        // keeps it.
        QTest::newRow("uniform, no") << QStringLiteral("FichSAISIEUNI") << int(mrNo) << false;
        QTest::newRow("uniform, yes") << QStringLiteral("FichSAISIEUNI") << int(mrYes) << true;
        QTest::newRow("cycle, no") << QStringLiteral("FichSAISIEVAR") << int(mrNo) << false;
        QTest::newRow("cycle, yes") << QStringLiteral("FichSAISIEVAR") << int(mrYes) << true;
    }

    // Ctrl+W (or Ctrl+F4) goes through the window's close question on an
    // unsaved change: No closes the window, Yes keeps it open.
    void closeKeyAsksTheCloseQuery()
    {
        QFETCH(QString, window);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        // Set here because init() has already put the answer back to mrNo by the time the test
        // body runs.
        g_yesNoAnswer = answer;
        const bool uniform = window == QLatin1String("FichSAISIEUNI");
        bool ran = false;
        m_whileUp[window] = [&](QDialog& w) {
            QLineEdit* life =
                uniform ? windows().saisieUni()->EditVie : windows().saisieVar()->EditVie;
            // Typing a new life is the unsaved change; without it the close key would have nothing
            // to ask about.
            TypeInto(life, QStringLiteral("30000"));
            QVERIFY(SharedState.Modified);
            platform::recordedBoxes().clear();
            // The platform can bind several keys to closing. With Yes the window stays, so every
            // binding is tried on it in turn; with No the first one closes it and the loop ends.
            for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Close)) {
                if (!w.isVisible())
                    break;
                // Emptied before every key, so that front() is the question raised by this key and
                // not by an earlier one.
                platform::recordedBoxes().clear();
                Press(w, keys);
                QVERIFY2(!platform::recordedBoxes().empty(), qPrintable(keys.toString()));
                QCOMPARE(platform::recordedBoxes().front().buttons, unsigned(mbYes | mbNo));
                QCOMPARE(w.isVisible(), staysOpen);
            }
            ran = true;
            // This is the Yes case: the window is still up and has to be closed without asking
            // again.
            if (w.isVisible()) {
                SharedState.Modified = false;
                w.close();
            }
        };
        if (uniform)
            ui::ShowUniformWindow(*windows().saisieUni());
        else
            ui::ShowCycleWindow(*windows().saisieVar());
        QVERIFY(ran);
    }

    // F1 opens the help; Ctrl+P, Ctrl+Shift+P, Ctrl+E and Ctrl+S once OK has
    // sized.
    void cycleHelpPrintAndSave()
    {
        bool ran = false;
        whileUp("FichSAISIEVAR", [&](QDialog&) {
            TFichSAISIEVAR& w = *windows().saisieVar();
            Press(w, QKeySequence::HelpContents);
            // The help window has no scenario, so it closes at once, but its name is recorded
            // after that of the window that opened it. The comparison also shows that it opened
            // exactly once.
            QCOMPARE(platform::shownWindows(), (QStringList{"FichSAISIEVAR", "AideVar"}));
            TypeInto(w.EditRef, QStringLiteral("REF-2"));
            EnterCycle(w);
            // As in the uniform window, the key must not reach the print dialog while nothing has
            // been sized.
            Press(w, QKeySequence::Print);
            QCOMPARE(platform::printDialogRuns(), 0);
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Imprimer1->isEnabled());
            Press(w, QKeySequence::Print);
            QCOMPARE(platform::printDialogRuns(), 1);
            pressPreviewAndExport(w);
            QCOMPARE(RecordCount(), 0);
            Press(w, QKeySequence::Save);
            QCOMPARE(RecordCount(), 1);
            ran = true;
            SharedState.Modified = false;
            w.close();
        });
        ui::ShowCycleWindow(*windows().saisieVar());
        QVERIFY(ran);
    }

    void pasteKeyPastesOnce_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("duration"); // cell (1, 1) afterwards
        QTest::addColumn<int>("boxes");        // refusals shown
        QTest::addColumn<QString>("referenceText");
        // One period as tab-separated fields. The first field, 3, is the duration and must end up
        // in cell (1, 1).
        const QString period = QStringLiteral("3\t100\t100\t40\t40");
        QTest::newRow("period list")
            << QStringLiteral("list") << period << QStringLiteral("3") << 0 << QString();
        QTest::newRow("grid") << QStringLiteral("grid") << period << QStringLiteral("3") << 0
                              << QString();
        // The text "x" is not a period, so the paste is refused and the cell stays empty. If both
        // the menu command and the grid handled the key, two refusals would be shown instead of
        // one.
        QTest::newRow("grid, refused once")
            << QStringLiteral("grid") << QStringLiteral("x") << QString() << 1 << QString();
        QTest::newRow("open cell, refused once")
            << QStringLiteral("editor") << QStringLiteral("x") << QString() << 1 << QString();
        QTest::newRow("reference field") << QStringLiteral("reference") << QStringLiteral("R-7")
                                         << QString() << 0 << QStringLiteral("R-7");
    }

    // Ctrl+V pastes periods from the menu command's key, from the grid's own
    // handling while the grid or a cell has the focus (once, not twice),
    // and text into a text field.
    void pasteKeyPastesOnce()
    {
        QFETCH(QString, where);
        QFETCH(QString, clipboard);
        QFETCH(QString, duration);
        QFETCH(int, boxes);
        QFETCH(QString, referenceText);
        bool ran = false;
        whileUp("FichSAISIEVAR", [&](QDialog&) {
            TFichSAISIEVAR& w = *windows().saisieVar();
            // The grid is used only after the shaft, the ratio and the number of periods are
            // picked; the check below makes sure that it is then visible.
            ClickRadio(w.RGREFArbre->item(1));
            ClickEntry(w.LBRapport, 3);
            ClickEntry(w.LBNPeriod, 0);
            QVERIFY(w.SGSAISIEVAR->isVisible());
            // Periods go from the first cell on.
            ClickCell(w.SGSAISIEVAR, 1, 1);
            // The click may have opened an editor. Escape closes it without entering anything and
            // leaves the focus on the grid, which is the starting point for all the cases.
            if (QLineEdit* editor = CellEditor(w))
                QTest::keyClick(editor, Qt::Key_Escape);
            QVERIFY(!CellEditor(w));
            QCOMPARE(QApplication::focusWidget(), w.SGSAISIEVAR);
            // Only the focus moves away here. Clicking the entry for one period again keeps the
            // number of periods, and the grid's current cell is still the one where the paste is
            // to begin.
            if (where == QLatin1String("list"))
                ClickEntry(w.LBNPeriod, 0);
            else if (where == QLatin1String("reference"))
                QTest::mouseClick(w.EditRef, Qt::LeftButton);
            if (where == QLatin1String("editor")) {
                // The cell that becomes current opens its editor.
                ClickCell(w.SGSAISIEVAR, 1, 2);
                // A click on the current cell opens no editor. The current cell is therefore moved
                // to column 2 and its editor dismissed, so that the click back on column 1 makes a
                // new current cell and opens its editor.
                if (QLineEdit* editor = CellEditor(w))
                    QTest::keyClick(editor, Qt::Key_Escape);
                ClickCell(w.SGSAISIEVAR, 1, 1);
                QVERIFY(CellEditor(w));
            }
            QApplication::clipboard()->setText(clipboard);
            // Boxes shown while the fields were filled in do not count; only those raised by the
            // paste key do.
            platform::recordedBoxes().clear();
            Press(w, QKeySequence::Paste);
            QCOMPARE(int(platform::recordedBoxes().size()), boxes);
            QCOMPARE(w.CycleCellText(1, 1), duration);
            QCOMPARE(w.EditRef->text(), referenceText);
            ran = true;
            SharedState.Modified = false;
            w.close();
        });
        ui::ShowCycleWindow(*windows().saisieVar());
        QVERIFY(ran);
    }

    // The chart windows and the comparison print with Ctrl+P, preview with
    // Ctrl+Shift+P, export with Ctrl+E and close with the close key.
    void chartWindowsPrintAndClose()
    {
        // The efficiency window takes its size and figures from the shared result, so a found
        // result is written there directly instead of sizing one through an entry window.
        SharedState.Main.found = true;
        SharedState.Main.sizeLabel = "63";
        SharedState.Main.leadAngle = 0.25f;
        SharedState.Main.slidingFactor = 0.0012f;
        SharedState.MotorSpeed = 1500;
        bool ran = false;
        whileUp("RENDEM", [&](QDialog& w) {
            Press(w, QKeySequence::Print);
            QCOMPARE(platform::printDialogRuns(), 1);
            pressPreviewAndExport(w);
            // Nothing is edited in this window, so the close key is expected to close it at once.
            Press(w, QKeySequence::Close);
            QVERIFY(!w.isVisible());
            ran = true;
        });
        charts::OpenEfficiencyWindow(*windows().rendem(), charts::EfficiencyOpener::UniformLoad);
        QVERIFY(ran);

        // A single period of 2 is enough for the cycle window to have something to draw and print.
        SharedState.CurrentApplication.periodCount = 1;
        SharedState.CurrentApplication.duration[0] = 2;
        ran = false;
        whileUp("Cycle", [&](QDialog& w) {
            Press(w, QKeySequence::Print);
            // The run count is not reset between the three windows of this test, so it goes 1, 2,
            // 3.
            QCOMPARE(platform::printDialogRuns(), 2);
            pressPreviewAndExport(w);
            Press(w, QKeySequence::Close);
            QVERIFY(!w.isVisible());
            ran = true;
        });
        charts::OpenCycleWindow(*windows().cycle());
        QVERIFY(ran);

        ran = false;
        whileUp("Comparaison", [&](QDialog& w) {
            Press(w, QKeySequence::Print);
            QCOMPARE(platform::printDialogRuns(), 3);
            pressPreviewAndExport(w);
            Press(w, QKeySequence::Close);
            QVERIFY(!w.isVisible());
            ran = true;
        });
        // Written before the call below, whose second argument is worked out before the window
        // opens.
        SharedState.CurrentApplication.life = 25000;
        SharedState.CurrentApplication.sector = 360;
        ui::OpenComparisonWindow(*windows().comparaison(),
                                 charts::CompareUniformApplication(108, 100, OutputShaft, 3));
        QVERIFY(ran);
    }

    void noKeyTakesAnAccessLetter_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        // Eight windows in two languages give 16 rows, because the access letters change with the
        // texts: a key that is free in French can collide in English.
        for (const char* name : {"VRQLBR1", "FichSAISIEUNI", "FichSAISIEVAR", "AideVar", "RENDEM",
                                 "Cycle", "Comparaison", "FichMDGB"}) {
            QTest::addRow("%s, French", name) << QString::fromLatin1(name) << int(French);
            QTest::addRow("%s, English", name) << QString::fromLatin1(name) << int(English);
        }
    }

    // No shortcut of a window is a bare letter or Alt with one of the
    // window's access letters, and no two commands share a key.
    void noKeyTakesAnAccessLetter()
    {
        QFETCH(QString, window);
        QFETCH(int, language);
        // The language is set before the window's activation, which writes the texts that
        // AccessLetters reads. Keep this order, or the letters of the other language would be
        // checked.
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        QWidget* w = nullptr;
        if (window == QLatin1String("VRQLBR1")) {
            TVRQLBR1* form = windows().startForm();
            // The start form changes language through its own radio items, so it is clicked where
            // the other windows are activated by a direct call.
            ClickRadio(form->RGLang->item(language == French ? 0 : 1));
            w = form;
        } else if (window == QLatin1String("FichSAISIEUNI")) {
            windows().saisieUni()->FichSAISIEUNIActivate();
            w = windows().saisieUni();
        } else if (window == QLatin1String("FichSAISIEVAR")) {
            windows().saisieVar()->FichSAISIEVARActivate();
            w = windows().saisieVar();
        } else if (window == QLatin1String("AideVar")) {
            windows().aideVar()->AideVarActivate();
            w = windows().aideVar();
        } else if (window == QLatin1String("RENDEM")) {
            windows().rendem()->SetTexts(charts::EfficiencyOpener::LoadCycle);
            w = windows().rendem();
        } else if (window == QLatin1String("Cycle")) {
            windows().cycle()->CycleActivate();
            w = windows().cycle();
        } else if (window == QLatin1String("Comparaison")) {
            FillComparison(*windows().comparaison());
            w = windows().comparaison();
        } else {
            w = windows().fichMDGB();
        }
        QVERIFY(w);
        const QSet<QChar> letters = AccessLetters(*w);
        // Maps each key sequence to the command that holds it, so that a clash can be reported
        // with both names.
        QMap<QKeySequence, QString> owners;
        for (QAction* action : OwnChildren<QAction>(*w)) {
            for (const QKeySequence& keys : action->shortcuts()) {
                QVERIFY2(!owners.contains(keys),
                         qPrintable(keys.toString() + QStringLiteral(" twice: ") +
                                    owners.value(keys) + QStringLiteral(", ") +
                                    action->objectName()));
                owners.insert(keys, action->objectName());
                // A sequence can consist of several key strokes, and each stroke is checked by
                // itself.
                for (int i = 0; i < keys.count(); ++i) {
                    const QKeyCombination combination = keys[i];
                    const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
                    const int key = combination.key();
                    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
                    // Shift is masked out first, so both S and Shift+S count as bare letters and
                    // fail, while Ctrl+S keeps its Ctrl and passes. A bare letter as a shortcut
                    // would get in the way of typing.
                    QVERIFY2(!(letter && (mods & ~Qt::ShiftModifier) == Qt::NoModifier),
                             qPrintable(keys.toString()));
                    // If a group title were "&Edit", for example, the letters would hold E, and a
                    // shortcut Alt+E would fail here because the two would compete for the same
                    // key.
                    if (letter && (mods & Qt::AltModifier))
                        QVERIFY2(!letters.contains(QChar(key)), qPrintable(keys.toString()));
                }
            }
        }
        // Guards against a check that passes because no shortcuts were found. The message window
        // and the help window are exempt, as they may have none.
        if (window != QLatin1String("FichMDGB") && window != QLatin1String("AideVar"))
            QVERIFY(!owners.isEmpty());
    }

    void accessibleNames_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("name");
        struct Row {
            const char* control;
            const char* french;
            const char* english;
        };
        // The first word or words of the control name choose the window and the rest the control;
        // accessibleNames matches on these prefixes, so a new row needs a branch there too.
        const Row rows[] = {
            {"uniform TBImprim", "Imprimer", "Print"},
            {"cycle TBImprim", "Imprimer", "Print"},
            {"cycle TBAide", "Aide", "Help"},
            {"efficiency TBImprim", "Imprimer", "Print"},
            {"efficiency PB", "Courbes de rendement", "Efficiency curves"},
            {"cycle diagram TBImprim", "Imprimer", "Print"},
            {"cycle diagram PB", "Diagramme du cycle", "Cycle diagram"},
            {"comparison TBImprim", "Imprimer", "Print"},
            {"example diagram", "Diagramme exemple", "Example diagram"},
            {"start Image4", "Réducteur KALVENT vu de face", "KALVENT gearhead, front view"},
            {"message Image2", "Warning", "Warning"},
        };
        // Each entry becomes one French and one English row. The names go through fromUtf8 because
        // of the accented letters.
        for (const Row& row : rows) {
            QTest::addRow("%s, French", row.control)
                << QString::fromLatin1(row.control) << int(French) << QString::fromUtf8(row.french);
            QTest::addRow("%s, English", row.control)
                << QString::fromLatin1(row.control) << int(English)
                << QString::fromUtf8(row.english);
        }
    }

    // What a screen reader reads for each control that shows no text.
    void accessibleNames()
    {
        QFETCH(QString, control);
        QFETCH(int, language);
        QFETCH(QString, name);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        QWidget* widget = nullptr;
        if (control == QLatin1String("uniform TBImprim")) {
            // Activating the window again makes it write its texts in the language just set; the
            // widget is read after that.
            windows().saisieUni()->FichSAISIEUNIActivate();
            widget = windows().saisieUni()->TBImprim;
        } else if (control.startsWith(QLatin1String("cycle TB"))) {
            windows().saisieVar()->FichSAISIEVARActivate();
            widget = control.endsWith(QLatin1String("TBImprim")) ? windows().saisieVar()->TBImprim
                                                                 : windows().saisieVar()->TBAide;
        } else if (control.startsWith(QLatin1String("efficiency"))) {
            windows().rendem()->SetTexts(charts::EfficiencyOpener::UniformLoad);
            windows().rendem()->RENDEMActivate();
            widget = control.endsWith(QLatin1String("PB")) ? windows().rendem()->PB
                                                           : windows().rendem()->TBImprim;
        } else if (control.startsWith(QLatin1String("cycle diagram"))) {
            windows().cycle()->CycleActivate();
            widget = control.endsWith(QLatin1String("PB")) ? windows().cycle()->PB
                                                           : windows().cycle()->TBImprim;
        } else if (control == QLatin1String("comparison TBImprim")) {
            FillComparison(*windows().comparaison());
            widget = windows().comparaison()->TBImprim;
        } else if (control == QLatin1String("example diagram")) {
            // The diagram is opened as a person does, from the button in the help window. It has
            // no scenario and ends at once, but the window object lives on and its name can still
            // be read.
            whileUp("AideVar", [](QDialog&) {
                QTest::mouseClick(ui::Windows::instance().aideVar()->BDiag, Qt::LeftButton);
            });
            ui::ShowHelpWindow(*windows().aideVar());
            QVERIFY(platform::shownWindows().contains(QStringLiteral("Diagramme")));
            widget = windows().diagramme()->PaintBox1;
        } else if (control == QLatin1String("start Image4")) {
            ClickRadio(windows().startForm()->RGLang->item(language == French ? 0 : 1));
            widget = windows().startForm()->Image4;
        } else {
            // The last branch takes the one row left, the picture of the message window, whose
            // expected name is the same in both languages.
            widget = windows().fichMDGB()->Image2;
        }
        QVERIFY(widget);
        QCOMPARE(AccessibleText(widget, QAccessible::Name), name);
    }

    void efficiencyChartDescription_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<float>("leadAngle");
        QTest::addColumn<float>("slidingFactor");
        QTest::addColumn<float>("motorSpeed");
        QTest::addColumn<QString>("expected");
        // By the law written out below: v = 1500 · 0.0012 = 1.8 and μ = 0.136 / (1 + √6.207) ≈
        // 0.039, so the direct efficiency is 0.2553 / 0.2973 ≈ 0.859, shown as 86 %.
        QTest::newRow("English, 63 at 1500 rpm")
            << int(English) << 0.25f << 0.0012f << 1500.0f
            << QStringLiteral("Efficiency curves of size 63: 86 % at 1500 rpm");
        QTest::newRow("French, 63 at 1500 rpm")
            << int(French) << 0.25f << 0.0012f << 1500.0f
            << QStringLiteral("Courbes de rendement de la taille 63 : 86 % à 1500 t/m");
        // The friction law by hand: v = n·k, μ = 0.136 / (1 + √(v / 0.29)),
        // direct tan γ / tan(γ + atan μ).
        const double n = 2900;
        // Here v = 2.32 and v / 0.29 = 8, so μ = 0.136 / 3.828 ≈ 0.0355 and the efficiency is
        // 0.1003 / 0.1363 ≈ 0.736, shown as 74 %. The speed given is 2900.4, so the row also
        // checks that the text shows whole revolutions.
        const double v = n * 0.0008;
        const double mu = 0.136 / (1 + std::sqrt(v / 0.29));
        const double direct = std::tan(0.1) / std::tan(0.1 + std::atan(mu));
        QTest::newRow("English, 63 at 2900 rpm")
            << int(English) << 0.1f << 0.0008f << 2900.4f
            << QStringLiteral("Efficiency curves of size 63: %1 % at 2900 rpm")
                   .arg(std::lround(100 * direct));
    }

    // The chart's description names the size and the drawn direct
    // efficiency at the motor speed; before a proposal is picked there is no
    // chart, and a pick changes the description with the chart.
    void efficiencyChartDescription()
    {
        QFETCH(int, language);
        QFETCH(float, leadAngle);
        QFETCH(float, slidingFactor);
        QFETCH(float, motorSpeed);
        QFETCH(QString, expected);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        SharedState.MotorSpeed = motorSpeed;
        SelectionResult& main = SharedState.Main;
        main.found = true;
        main.sizeLabel = "63";
        main.leadAngle = leadAngle;
        main.slidingFactor = slidingFactor;
        TRENDEM& w = *windows().rendem();
        // The shared result is filled in before these calls, because the window builds its chart
        // and description from it when it is activated.
        w.SetTexts(charts::EfficiencyOpener::UniformLoad);
        w.RENDEMActivate();
        QCOMPARE(AccessibleText(w.PB, QAccessible::Description), expected);

        // With an alternative the chart waits for a pick, then follows it.
        SelectionResult& alternative = SharedState.Alternative;
        // A copy of the whole result, found flag included, so the alternative counts as present.
        // Only the size and the lead angle are then changed, which is enough to tell the two
        // descriptions apart.
        alternative = main;
        alternative.sizeLabel = "55";
        alternative.leadAngle = 0.2f;
        // The window has to be activated again to take notice of the alternative; the chart shown
        // for the single solution must then be gone.
        w.RENDEMActivate();
        QVERIFY(!w.ChartShown());
        QCOMPARE(AccessibleText(w.PB, QAccessible::Description),
                 language == French ? QStringLiteral("Aucune courbe : choisissez la solution")
                                    : QStringLiteral("No curves: choose the proposal"));
        // Item 1 is the alternative and item 0 the main solution. Going back to item 0 must give
        // the very text from the start, so nothing of size 55 may linger.
        QTest::mouseClick(w.RGSolutionItems[1], Qt::LeftButton, {},
                          QPoint(6, w.RGSolutionItems[1]->height() / 2));
        QVERIFY(w.ChartShown());
        const QString size55 = AccessibleText(w.PB, QAccessible::Description);
        QVERIFY2(size55.contains(language == French ? QStringLiteral("taille 55 :")
                                                    : QStringLiteral("size 55:")),
                 qPrintable(size55));
        QTest::mouseClick(w.RGSolutionItems[0], Qt::LeftButton, {},
                          QPoint(6, w.RGSolutionItems[0]->height() / 2));
        QCOMPARE(AccessibleText(w.PB, QAccessible::Description), expected);
    }

    void cycleDiagramDescription_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English, five periods")
            << int(English) << 5
            << QStringLiteral("Cycle of 5 periods over 5.0 s: torque up to 130 Nm, speed up to "
                              "50 rpm");
        QTest::newRow("French, five periods")
            << int(French) << 5
            << QStringLiteral("Cycle de 5 périodes sur 5.0 s : couple jusqu'à 130 Nm, vitesse "
                              "jusqu'à 50 t/m");
        // The same data cut to its first period: 0.5 s, torque 130 and speed rising from 0 to 50.
        // The maxima are the same as for five periods, and the shorter time is written with two
        // decimals.
        QTest::newRow("English, one period")
            << int(English) << 1
            << QStringLiteral("Cycle of 1 period over 0.50 s: torque up to 130 Nm, speed up to "
                              "50 rpm");
    }

    // The diagram's description gives the figures its axes are labelled
    // with, and follows the cycle when the window opens on another one.
    void cycleDiagramDescription()
    {
        QFETCH(int, language);
        QFETCH(int, periods);
        QFETCH(QString, expected);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        // Start, run, reversal, run back, rest: 5 s, at most 130 Nm and 50 rpm.
        const float rows[5][5] = {{0.5f, 130, 130, 0, 50},
                                  {2, 120, 120, 50, 50},
                                  {0.5f, 110, -60, 50, -30},
                                  {1, -60, -60, -30, -30},
                                  {1, 0, 0, 0, 0}};
        ApplicationRecord& app = SharedState.CurrentApplication;
        app.periodCount = static_cast<std::uint8_t>(periods);
        // All five rows are written even when the test asks for one period, so the description is
        // right only if it stops at periodCount and ignores the rows after it.
        for (std::size_t i = 0; i < 5; ++i) {
            app.duration[i] = rows[i][0];
            app.torqueStart[i] = rows[i][1];
            app.torqueEnd[i] = rows[i][2];
            app.speedStart[i] = rows[i][3];
            app.speedEnd[i] = rows[i][4];
        }
        bool ran = false;
        whileUp("Cycle", [&](QDialog&) {
            // Read while the window is up, since opening it is what brings the description in line
            // with the current cycle.
            QCOMPARE(AccessibleText(windows().cycle()->PB, QAccessible::Description), expected);
            ran = true;
        });
        charts::OpenCycleWindow(*windows().cycle());
        QVERIFY(ran);
    }

    // Last: the quit key ends the program as the menu's last item does.
    void quitKeyInTheStartForm()
    {
        TVRQLBR1* form = windows().startForm();
        MakeActive(*form);
        ClickRadio(form->RGLang->item(0));
        // The picture must exist before the key is pressed, otherwise the null check at the end
        // would prove nothing. Its release shows that the key ran the program's closing work and
        // did not just hide the form.
        QVERIFY(!platform::SheetPicture().isNull());
        Press(*form, QKeySequence(Qt::ControlModifier | Qt::Key_Q));
        QVERIFY(!form->isVisible());
        QVERIFY(platform::SheetPicture().isNull());
    }
};

QTEST_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
