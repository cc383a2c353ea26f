/*
 * Drives the uniform speed and load window with synthetic clicks and key presses, then checks
 * enabled commands, labels, message boxes, the record bytes on disk and the printed documents. A
 * test slot gives open() a lambda; the modal handler set in init() runs that lambda while the
 * window is up. Message boxes are answered by a script and recorded, so a test reads them from
 * platform::recordedBoxes() instead of waiting for a person. SharedState and the platform hooks
 * are global: init() sets them before a test and cleanup() takes the hooks away after it. Many
 * tests have a _data slot whose rows supply the values read by QFETCH.
 */
#include "charts/RendementCode.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "storage/DataFile.h"
#include "support/Screenshots.h"
#include "ui/SAISIEUNICode.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

using namespace kalvent;
using platform::Box;
using ui::TFichSAISIEUNI;

// Lets Box travel in a QVariant, which is how QTest::addColumn and QFETCH carry the "box" column.
// The macro must stand outside any namespace.
Q_DECLARE_METATYPE(platform::Box)

namespace {

// Answer of the scripted boxes to a Yes/No question.
int g_yesNoAnswer = mrNo;

// The values 0 to 3 also index names[] in okRuleInEveryOrder_data, so a new step needs a name at
// the same place there and a case in the switch of okRuleInEveryOrder.
enum Step { Shaft, Ratio, Torque, Speed };

// The button is found by its object name: item 1 looks for "RGREFArbreItem1". findChild gives null
// when no child has that name, so callers must pass an item that exists.
QRadioButton* ShaftItem(TFichSAISIEUNI& w, int item)
{
    return w.RGREFArbre->findChild<QRadioButton*>(QStringLiteral("RGREFArbreItem%1").arg(item));
}

// Types any text, one key press per character (QTest::keyClicks knows only
// Latin-1 keys).
void TypeText(QWidget* widget, const QString& text)
{
    // The character travels as the text of the event and the key code stays unknown, since a line
    // edit inserts the text it is given. That is how "é" gets in. sendEvent returns after the
    // event was handled, so the field has reacted to one character before the next arrives.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(widget, &release);
    }
}

// Replaces the whole text of a field, key by key, as a person does.
void TypeInto(QLineEdit* field, const QString& text)
{
    // Ctrl+A selects the old text and one Backspace removes it, so the field goes through an empty
    // state before the first new character. Typing "12.5" therefore makes the field react to "",
    // "1", "12", "12." and "12.5" in turn. With an empty `text` the field is simply left cleared.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (!field->text().isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    TypeText(field, text);
}

// Presses the shaft choice with a real click rather than setChecked(), so the window reacts as it
// does to a person.
void ClickShaft(TFichSAISIEUNI& w, int item)
{
    QRadioButton* button = ShaftItem(w, item);
    // On the round indicator, which a click always hits.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

void ClickRatio(TFichSAISIEUNI& w, int entry)
{
    // `entry` counts rows from 0 and must exist, because item() gives null outside the list.
    QListWidgetItem* item = w.LBRapport->item(entry);
    // visualItemRect() below answers for the present scroll position. Without scrolling first, a
    // row out of view would give a point outside the viewport and the click would miss it.
    w.LBRapport->scrollToItem(item);
    // An item view takes its mouse events on the viewport, and the rectangle is in viewport
    // coordinates too, so the click goes there and not to the list widget itself.
    QTest::mouseClick(w.LBRapport->viewport(), Qt::LeftButton, {},
                      w.LBRapport->visualItemRect(item).center());
}

// Moves the focus into a field with a click.
void ClickInto(QWidget* field)
{
    // With no point given the click lands in the middle of the field. It is sent to this widget
    // directly, even where another widget lies over it; ClickThroughWindow is the one that
    // respects what is on top.
    QTest::mouseClick(field, Qt::LeftButton);
}

// The values Enter() puts into the window. The tests fill it by position, so the order of the
// members matters: {1, 3, "108"} sets shaft, ratio and torque and leaves speed 100, life 25000 and
// sector 360. Torque has no default, and an Entries without one clears the torque field.
struct Entries {
    int shaftItem = 1;  // output
    int ratioEntry = 3; // 1/15
    QString torque;
    QString speed = QStringLiteral("100");
    QString life = QStringLiteral("25000");
    QString sector = QStringLiteral("360");
};

// Fills in a whole application. The keys are sent straight to each field without moving the focus,
// so the check made on leaving the life field plays no part here.
void Enter(TFichSAISIEUNI& w, const Entries& e)
{
    ClickShaft(w, e.shaftItem);
    ClickRatio(w, e.ratioEntry);
    TypeInto(w.EditVie, e.life);
    TypeInto(w.EditSecteur, e.sector);
    TypeInto(w.EditCm, e.torque);
    TypeInto(w.EditVx, e.speed);
}

// The captions that go with the main proposal. Tests take them as the sign that it is shown:
// hidden when the window opens, and visible after an OK exactly when SharedState.Main.found is
// set.
QList<QLabel*> MainCaptions(TFichSAISIEUNI& w)
{
    return {w.Label7, w.Label17, w.Label8, w.Label9, w.Label10};
}

// The same for the alternative proposal. Label11 is the one whose text states the reduced life,
// and okShowsProposals checks that text even in rows where the caption is hidden.
QList<QLabel*> AlternativeCaptions(TFichSAISIEUNI& w)
{
    return {w.Label11, w.Label12, w.Label18, w.Label13, w.Label14, w.Label15};
}

// True when the whole list agrees with `visible`, so asking for false means that none is visible,
// not that some are hidden. isVisible() also depends on the window being shown, so this has to be
// asked inside a scenario, while the window is up.
bool AllVisible(const QList<QLabel*>& labels, bool visible)
{
    return std::all_of(labels.begin(), labels.end(),
                       [visible](QLabel* l) { return l->isVisible() == visible; });
}

// Four texts of the main proposal, then the same four of the alternative (the labels ending in P).
// The order has to match ExpectedResults(), since the two lists are compared as they are. The
// texts are read whether or not the labels are visible, so a leftover text in a hidden label is
// noticed.
QStringList ShownResults(TFichSAISIEUNI& w)
{
    QStringList texts;
    for (QLabel* l :
         {w.LblType, w.LblRapEx, w.LblVie, w.LblR, w.LblTypeP, w.LblRapExP, w.LblVieP, w.LblRP})
        texts << l->text();
    return texts;
}

// What ShownResults() should give, taken from the results in SharedState: size, exact ratio, life
// and efficiency, main first. A result that was not found contributes its texts as well, so the
// labels must follow the state in that case too.
QStringList ExpectedResults()
{
    QStringList texts;
    for (const SelectionResult* r : {&SharedState.Main, &SharedState.Alternative}) {
        texts << QString::fromStdString(r->sizeLabel) << QString::fromStdString(r->exactRatioText)
              << QString::fromStdString(r->lifeText) << QString::fromStdString(r->efficiencyText);
    }
    return texts;
}

// A file that cannot be opened reads as empty, so a size of 0 fits a missing file as well as an
// empty one. The tests that expect 0 call storage::EnsureDataFile() first.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A record laid out by hand, byte by byte.
class RecordBuilder {
public:
    // One record is 356 bytes: the last field written by the tests is an integer at offset 352,
    // which ends at 356. The bytes start as zeros, so whatever a test does not set, gaps between
    // fields included, is expected to be zero in the file.
    RecordBuilder() : m_bytes(356, '\0') {}
    // Text is stored as one length byte followed by the characters, with no terminator. "ACME" at
    // offset 31 gives 4 at byte 31 and the letters at 32 to 35. The first text starts at 0 and the
    // next at 31, which leaves room for 30 characters; the caller must keep within that. Bytes
    // behind the new text are not touched, and saveAndReopenThroughStartForm counts on it.
    void text(int offset, const QByteArray& chars)
    {
        m_bytes[offset] = static_cast<char>(chars.size());
        std::memcpy(m_bytes.data() + offset + 1, chars.constData(), chars.size());
    }
    void byte(int offset, int value) { m_bytes[offset] = static_cast<char>(value); }
    // Takes the bits of the float as they are, not its value converted to an integer. memcpy does
    // this without breaking the aliasing rules, as a pointer cast would. 1.0f has the bits
    // 0x3F800000 and ends up as 00 00 80 3F.
    void real(int offset, float value)
    {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        word(offset, bits);
    }
    // The cast to unsigned keeps the bit pattern, so a negative value would come out in two's
    // complement. 180 is 0xB4 and gives B4 00 00 00; 30000 is 0x7530 and gives 30 75 00 00.
    void integer(int offset, std::int32_t value)
    {
        word(offset, static_cast<std::uint32_t>(value));
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    // Writes the lowest byte first by shifting, so the expected record is the same whatever the
    // byte order of the machine that runs the test.
    void word(int offset, std::uint32_t bits)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    }
    QByteArray m_bytes;
};

// A click at `point` of `widget`, delivered to the window as the window
// system does: it goes to whatever control lies there, on top, and moves
// the focus as a real click does.
void ClickThroughWindow(QWidget& window, QWidget* widget, QPoint point)
{
    // The event goes to the native window, whose coordinates start at the window's own corner,
    // hence mapTo(). windowHandle() exists once the window has been created natively, so this is
    // for windows already shown.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget->mapTo(&window, point));
}

// Keys typed where the keyboard focus is, one by one.
void TypeAtFocus(const QString& text)
{
    // focusWidget() is asked again for each key, so the keys follow the focus if it moves while
    // typing. The cast to char keeps one byte, so this suits plain ASCII text; TypeText takes the
    // rest.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
}

// Names without the folder, sorted, so that two listings can be compared and last() means the same
// file each time. A folder that does not exist yet gives an empty list.
QStringList PdfFiles(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// A PDF written to its end.
bool IsCompletePdf(const QString& path)
{
    // The end marker is searched in the last 64 bytes because a line end may follow it. A file
    // that broke off halfway has the header but no marker, and a missing file reads as empty; both
    // give false.
    const QByteArray bytes = FileBytes(path);
    return bytes.startsWith("%PDF") && bytes.right(64).contains("%%EOF");
}
} // namespace

// Qt Test calls init() and cleanup() around each data row, not just once per slot, so a row starts
// with a new window, a new data folder and a fresh SharedState.
class TestUniform : public QObject {
    Q_OBJECT

    std::unique_ptr<TFichSAISIEUNI> m_window;
    // The data folder of the running test. QTemporaryDir removes the folder from disk when it is
    // destroyed, so cleanup() lets go of it after the windows.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Waits for the next showing of m_target and is used up by it. An empty function afterwards
    // proves that the window was really opened, which saveAndReopenThroughStartForm checks after
    // each step.
    std::function<void()> m_scenario;
    // The window the scenario runs in: this test's own, or the program's.
    TFichSAISIEUNI* m_target = nullptr;
    // Set while another window is up: what to do with it.
    std::function<void(QDialog&)> m_otherWindow;

    // Opens the window as the start form does, and runs `scenario` while it
    // is up. Other windows shown meanwhile are only recorded.
    void open(std::uint8_t language, std::uint8_t menuMode, std::function<void()> scenario)
    {
        // Language and menu mode must be in SharedState before the window is shown, because the
        // window sets its texts while opening.
        SharedState.CurrentLanguage = language;
        SharedState.MenuMode = menuMode;
        // Scenarios hold the test's local variables by reference, so they have to run before this
        // function returns. A QVERIFY that fails inside one returns from the lambda alone: the
        // test is marked as failed, but the slot goes on after open().
        m_scenario = std::move(scenario);
        ui::ShowUniformWindow(*m_target);
    }

    // QVERIFY returns from this helper alone when the screenshot cannot be saved; the test is
    // marked as failed and the calling scenario continues.
    void grabIfAsked(const QString& name) { QVERIFY(testing::SaveScreenshot(*m_window, name)); }

    // A copy, so that boxes recorded later do not change a list a test is still looking at.
    // closeQuery reads its boxes this way and may close the window a second time afterwards.
    QList<platform::BoxCall> recordedCalls()
    {
        QList<platform::BoxCall> calls;
        for (const platform::BoxCall& call : platform::recordedBoxes())
            calls << call;
        return calls;
    }

private slots:
    void init()
    {
        // Assigning a fresh value puts the whole state back to its defaults. It comes before the
        // window is made, so the new window cannot pick up anything from the test before.
        SharedState = SharedStateData{};
        g_yesNoAnswer = mrNo;
        platform::recordedBoxes().clear();
        platform::shownWindows().clear();
        // A box that offers Yes gets g_yesNoAnswer, any other gets OK. The variable is read when
        // the box comes up, not when the script is set, so a scenario can change the answer
        // between two boxes.
        platform::setBoxScript([](const platform::BoxCall& call) {
            return (call.buttons & mbYes) ? g_yesNoAnswer : mrOk;
        });
        // Stands in for the wait on a modal window. The window under test gets the scenario;
        // another dialog, such as the efficiency window or the print dialog, goes to m_otherWindow
        // if a test has set it. With neither waiting, the window is let go at once with result 0.
        platform::setModalHandler([this](QDialog& window) {
            if (&window == m_target && m_scenario) {
                // QApplication::focusWidget() answers for the active window, and many checks
                // depend on it. If activation does not come, only a warning is written here and
                // those checks fail later, with the warning to explain them.
                QApplication::setActiveWindow(&window);
                if (!QTest::qWaitForWindowActive(&window))
                    qWarning("window not active");
                // Moved out and cleared before it runs, so showing the same window again from
                // inside the scenario does not start it a second time. The explicit null is needed
                // because a moved-from std::function has no defined content, and tests read
                // m_scenario to learn whether it ran.
                const auto scenario = std::move(m_scenario);
                m_scenario = nullptr;
                scenario();
            } else if (&window != m_target && m_otherWindow) {
                m_otherWindow(window);
            }
            return 0;
        });
        m_dir = std::make_unique<QTemporaryDir>();
        // Set before the window is made, so that whatever the window reads or writes stays inside
        // the temporary folder.
        storage::SetDataDirectory(m_dir->path());
        m_window = std::make_unique<TFichSAISIEUNI>();
        // Tests use their own window unless they point m_target elsewhere, as
        // saveAndReopenThroughStartForm does with the program's window.
        m_target = m_window.get();
    }

    void cleanup()
    {
        // Runs after a test that left early on a failed check as well, so the hooks are removed
        // here even though some tests also do it themselves. The windows go first, then the hooks
        // they may call, and the data folder last. The printers and scripts set by tests belong to
        // locals of the slot and must not be used by the next test.
        ui::Windows::instance().destroyAll();
        m_window.reset();
        platform::setModalHandler({});
        platform::setBoxScript({});
        platform::setPrintDialogScript({});
        platform::setCurrentPrinter(nullptr);
        storage::SetFaultHook({});
        m_dir.reset();
    }

    void okRuleInEveryOrder_data()
    {
        QTest::addColumn<QList<int>>("order");
        QList<int> steps{Shaft, Ratio, Torque, Speed};
        const char* names[] = {"shaft", "ratio", "torque", "speed"};
        // std::next_permutation returns false when it wraps round to the smallest order, so it
        // runs through all orders only when it starts from that one. Four steps give 4 x 3 x 2 x 1
        // = 24 rows, from "shaft-ratio-torque-speed" to "speed-torque-ratio-shaft".
        std::sort(steps.begin(), steps.end());
        do {
            QString name;
            // The dash is left out after the last step, recognised by its value; this works
            // because the four steps are different.
            for (int s : steps)
                name += QString::fromLatin1(names[s]) + (s == steps.last() ? "" : "-");
            QTest::newRow(qPrintable(name)) << steps;
        } while (std::next_permutation(steps.begin(), steps.end()));
    }

    // BOK comes on with the last of the four entries, whichever it is.
    void okRuleInEveryOrder()
    {
        QFETCH(QList<int>, order);
        open(French, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            QVERIFY(!w.BOK->isEnabled());
            // Start from a list without selection, so that the ratio is a
            // choice of its own like the three others.
            w.SelectLBRapportEntry(-1);
            for (int i = 0; i < order.size(); ++i) {
                // Asked before each step, the last included, so any three of the four entries must
                // leave BOK off. The step number in the message, with the row's name, tells which
                // entry switched it on too early.
                QVERIFY2(!w.BOK->isEnabled(), qPrintable(QStringLiteral("before step %1").arg(i)));
                switch (order[i]) {
                case Shaft:
                    ClickShaft(w, 0);
                    break;
                case Ratio:
                    ClickRatio(w, 5);
                    break;
                case Torque:
                    TypeInto(w.EditCm, QStringLiteral("12.5"));
                    break;
                case Speed:
                    TypeInto(w.EditVx, QStringLiteral("1500"));
                    break;
                }
            }
            QVERIFY(w.BOK->isEnabled());
        });
        // The half-typed states on the way, such as "1" and "12.", must not bring up a message
        // either.
        QVERIFY(platform::recordedBoxes().empty());
    }

    // An empty field and a lone minus only switch BOK off without a message, while "12a" and
    // "12,5" bring one up. The box column counts only where message is true; the other rows carry
    // Box::Standard as a filler.
    void okDisabledByTorqueOrSpeed_data()
    {
        QTest::addColumn<bool>("speedField");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("message");
        QTest::addColumn<platform::Box>("box");
        QTest::newRow("torque 0") << false << "0" << false << Box::Standard;
        QTest::newRow("torque 0.00") << false << "0.00" << false << Box::Standard;
        QTest::newRow("torque cleared") << false << "" << false << Box::Standard;
        QTest::newRow("torque lone minus") << false << "-" << false << Box::Standard;
        QTest::newRow("torque 12a") << false << "12a" << true << Box::Standard;
        QTest::newRow("torque decimal comma") << false << "12,5" << true << Box::Standard;
        QTest::newRow("speed 0") << true << "0" << false << Box::Standard;
        QTest::newRow("speed 12a") << true << "12a" << true << Box::Standard;
        // 40 nines: only the last key press leaves the float range.
        QTest::newRow("torque beyond the float range")
            << false << QString(40, QLatin1Char('9')) << true << Box::ErrorReport;
    }

    void okDisabledByTorqueOrSpeed()
    {
        QFETCH(bool, speedField);
        QFETCH(QString, text);
        QFETCH(bool, message);
        QFETCH(platform::Box, box);
        open(French, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            // Starts from a complete set of entries with BOK on, so that the field under test is
            // the one thing that can switch it off.
            Enter(w, {1, 3, QStringLiteral("50")});
            QVERIFY(w.BOK->isEnabled());
            QLineEdit* field = speedField ? w.EditVx : w.EditCm;
            // Puts the focus on a third field. TypeInto() does not move the focus, so finding it
            // on the tested field afterwards shows that the window put it there after the refusal.
            ClickInto(w.EditRefer);
            TypeInto(field, text);
            QVERIFY(!w.BOK->isEnabled());
            if (message) {
                // One box for each change that leaves a text the field
                // cannot hold.
                QVERIFY(!platform::recordedBoxes().empty());
                // The number of boxes is left open, since the text is typed key by key: "12,5" is
                // already no number at "12," and still none at "12,5". What counts is that they
                // are all of the expected kind.
                for (const platform::BoxCall& call : platform::recordedBoxes()) {
                    QCOMPARE(call.box, box);
                    if (box == Box::Standard) {
                        QCOMPARE(call.kind, int(mtError));
                        QVERIFY(call.text.startsWith(QStringLiteral("Expression non valide")));
                    }
                }
                QCOMPARE(w.focusWidget(), field);
                QCOMPARE(field->text(), text); // the typed text stays
            } else {
                QVERIFY(platform::recordedBoxes().empty());
            }
            // Whatever the other entries, OK stays off until the field
            // holds a number again.
            TypeInto(speedField ? w.EditCm : w.EditVx, QStringLiteral("60"));
            QVERIFY(!w.BOK->isEnabled());
        });
    }

    // 24999 and 25000 lie on the two sides of the minimum, and an empty field counts as below it.
    // In English this message comes in Box::English, in French in the standard box. The accepted
    // row has no message, so its box and text are not looked at.
    void leavingLife_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("life");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<platform::Box>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("24999 French") << int(French) << "24999" << true << Box::Standard
                                      << QStringLiteral("Vie minimum = 25000 heures.");
        QTest::newRow("24999 English") << int(English) << "24999" << true << Box::English
                                       << QStringLiteral("Minimum life = 25000 hours.");
        QTest::newRow("empty") << int(French) << "" << true << Box::Standard
                               << QStringLiteral("Vie minimum = 25000 heures.");
        QTest::newRow("25000") << int(French) << "25000" << false << Box::Standard << QString();
    }

    // The help panel shows while the field has the focus; leaving it with a
    // life below the minimum is refused and the focus comes back.
    void leavingLife()
    {
        QFETCH(int, language);
        QFETCH(QString, life);
        QFETCH(bool, refused);
        QFETCH(platform::Box, box);
        QFETCH(QString, text);
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            QVERIFY(!w.PnlVie->isVisible());
            ClickInto(w.EditVie);
            QVERIFY(w.PnlVie->isVisible());
            TypeInto(w.EditVie, life);
            // While typing, the field holds "2", "24" and so on, all below the minimum. None of
            // them may be refused, because the check waits until the field is left.
            QVERIFY(platform::recordedBoxes().empty());
            ClickInto(w.EditCm);
            if (refused) {
                // Exactly one box: giving the focus back to the life field must not set off the
                // same check again.
                QCOMPARE(platform::recordedBoxes().size(), 1u);
                const platform::BoxCall& call = platform::recordedBoxes().front();
                QCOMPARE(call.box, box);
                QCOMPARE(call.kind, int(mtError));
                QCOMPARE(call.buttons, unsigned(mbOK));
                QCOMPARE(call.text, text);
                QCOMPARE(QApplication::focusWidget(), w.EditVie);
                QVERIFY(w.PnlVie->isVisible());
            } else {
                QVERIFY(platform::recordedBoxes().empty());
                QCOMPARE(QApplication::focusWidget(), w.EditCm);
                QVERIFY(!w.PnlVie->isVisible());
            }
        });
    }

    // The sector message uses the standard box in both languages, while the English life messages
    // use Box::English. In the row with life 20000 and sector 0 both are wrong, and the sector
    // message must be the one that appears.
    void okRefusesEntries_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("life");
        QTest::addColumn<QString>("sector");
        QTest::addColumn<platform::Box>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("sector 0") << int(French) << "25000"
                                  << "0" << Box::Standard
                                  << QString::fromUtf8(
                                         "Le secteur angulaire doit être >0 et <=360.")
                                  << "EditSecteur";
        QTest::newRow("sector 400 English, standard box")
            << int(English) << "25000"
            << "400" << Box::Standard << QStringLiteral("Operating sector must be >0 and <= 360.")
            << "EditSecteur";
        QTest::newRow("sector -90")
            << int(French) << "25000"
            << "-90" << Box::Standard
            << QString::fromUtf8("Le secteur angulaire doit être >0 et <=360.") << "EditSecteur";
        QTest::newRow("life empty French")
            << int(French) << ""
            << "360" << Box::Standard << QString::fromUtf8("La vie n'est pas spécifiée.")
            << "EditVie";
        QTest::newRow("life empty English")
            << int(English) << ""
            << "360" << Box::English << QStringLiteral("Expected life not specified.") << "EditVie";
        QTest::newRow("sector checked before life")
            << int(English) << "20000"
            << "0" << Box::Standard << QStringLiteral("Operating sector must be >0 and <= 360.")
            << "EditSecteur";
        QTest::newRow("life 24000 English")
            << int(English) << "24000"
            << "360" << Box::English << QStringLiteral("Minimum life = 25000 hours.") << "EditVie";
    }

    // A refused OK shows one message, puts the focus on the field and
    // leaves the earlier results as they were.
    void okRefusesEntries()
    {
        QFETCH(int, language);
        QFETCH(QString, life);
        QFETCH(QString, sector);
        QFETCH(platform::Box, box);
        QFETCH(QString, text);
        QFETCH(QString, field);
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            // A successful OK first, so that there are results on screen which the refused OK
            // could spoil.
            Enter(w, {1, 3, QStringLiteral("108")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(SharedState.Main.found);
            const QStringList before = ShownResults(w);
            // Typing a sector is never refused; the life field only on leaving.
            TypeInto(w.EditSecteur, sector);
            TypeInto(w.EditVie, life);
            QVERIFY(platform::recordedBoxes().empty());
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QCOMPARE(platform::recordedBoxes().size(), 1u);
            const platform::BoxCall& call = platform::recordedBoxes().front();
            QCOMPARE(call.box, box);
            QCOMPARE(call.kind, int(mtError));
            QCOMPARE(call.text, text);
            // The field is compared by object name because the data row can hold a name but not a
            // widget of a window that is made later.
            QCOMPARE(QApplication::focusWidget()->objectName(), field);
            QCOMPARE(ShownResults(w), before);
            QVERIFY(AllVisible(MainCaptions(w), true));
        });
    }

    // The torque decides the row's outcome at life 25000: 50 gives a main proposal alone, 108
    // both, 1650 only the alternative and 3000 none. `main` and `alternative` are the expected
    // found flags, and `notice` is the expected warning, empty where no box may appear.
    void okShowsProposals_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("torque");
        QTest::addColumn<QString>("life");
        QTest::addColumn<bool>("mainFirst");
        QTest::addColumn<bool>("main");
        QTest::addColumn<bool>("alternative");
        QTest::addColumn<platform::Box>("box");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("label11");
        QTest::addColumn<QString>("screenshot");

        const QString fr1 =
            QString::fromUtf8("Les conditions spécifiées sont hors gamme standard.");
        const QString en1 = QStringLiteral("Conditions stated are out of standard range.");
        // The hours in this text are nine tenths of the life entered: 25000 gives 22500, and the
        // row with 33000 expects 29700. The text is expected in Label11 even where no alternative
        // was found.
        const QString frAlt = QString::fromUtf8(
            "Solution alternative avec vie escomptable réduite mais cependant plus grande que "
            "22500 heures");
        const QString enAlt = QStringLiteral(
            "Alternative proposal with reduced expected life however longer than 22500 hours");
        QTest::newRow("main only") << int(French) << "50"
                                   << "25000" << false << true << false << Box::Standard
                                   << QString() << frAlt << QString();
        QTest::newRow("main and alternative French")
            << int(French) << "108"
            << "25000" << false << true << true << Box::Standard << QString() << frAlt
            << "uniform-fr-main-alternative.png";
        QTest::newRow("main and alternative English")
            << int(English) << "108"
            << "25000" << false << true << true << Box::English << QString() << enAlt
            << "uniform-en-main-alternative.png";
        QTest::newRow("negative torque sized by magnitude")
            << int(French) << "-108"
            << "25000" << false << true << true << Box::Standard << QString() << frAlt << QString();
        QTest::newRow("only alternative French")
            << int(French) << "1650"
            << "25000" << false << false << true << Box::Standard
            << fr1 + "\n\nCependant la solution alternative ci-dessous est possible." << frAlt
            << QString();
        QTest::newRow("only alternative English")
            << int(English) << "1650"
            << "25000" << false << false << true << Box::English
            << en1 + "\n\nHowever the alternative solution below is possible." << enAlt
            << "uniform-en-alternative-only.png";
        QTest::newRow("nothing fits French")
            << int(French) << "3000"
            << "25000" << false << false << false << Box::Standard
            << fr1 + "\n\nContactez VORQUELL pour une autre solution." << frAlt << QString();
        QTest::newRow("nothing fits English")
            << int(English) << "3000"
            << "25000" << false << false << false << Box::English
            << en1 + "\n\nRefer to VORQUELL Engineers for an alternative solution." << enAlt
            << QString();
        // A longer life after a main proposal leaves only the alternative;
        // the change of life takes the print commands away, and an OK with
        // only an alternative leaves the menu item as it was: disabled.
        QTest::newRow("only alternative after a main proposal")
            << int(French) << "1500"
            << "33000" << true << false << true << Box::Standard
            << fr1 + "\n\nCependant la solution alternative ci-dessous est possible."
            << QString::fromUtf8("Solution alternative avec vie escomptable réduite mais "
                                 "cependant plus grande que 29700 heures")
            << QString();
        // Nine tenths of 25005 is 22504.5. Rounding halves to the even number gives 22504, where
        // rounding halves up would give 22505, so this row fixes which of the two the window uses.
        QTest::newRow("life 25005: 22504.5 goes to even")
            << int(English) << "50"
            << "25005" << false << true << false << Box::English << QString()
            << QStringLiteral("Alternative proposal with reduced expected life however longer "
                              "than 22504 hours")
            << QString();
    }

    void okShowsProposals()
    {
        QFETCH(int, language);
        QFETCH(QString, torque);
        QFETCH(QString, life);
        QFETCH(bool, mainFirst);
        QFETCH(bool, main);
        QFETCH(bool, alternative);
        QFETCH(platform::Box, box);
        QFETCH(QString, notice);
        QFETCH(QString, label11);
        QFETCH(QString, screenshot);
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            QVERIFY(AllVisible(MainCaptions(w), false));
            QVERIFY(AllVisible(AlternativeCaptions(w), false));
            Enter(w, {1, 3, torque});
            // First sizes at life 25000, where torque 1500 still finds a main proposal, then
            // raises the life. This tests that the second OK clears what the first one showed, and
            // not merely that nothing appears in a new window.
            if (mainFirst) {
                QTest::mouseClick(w.BOK, Qt::LeftButton);
                QVERIFY(SharedState.Main.found);
                QVERIFY(w.Imprimer1->isEnabled());
                TypeInto(w.EditVie, life);
                QVERIFY(!w.Imprimer1->isEnabled());
                QVERIFY(!w.TBImprim->isEnabled());
                // Leaves only the boxes of the second OK in the record, so that the count of one
                // further down is exact.
                platform::recordedBoxes().clear();
            } else {
                TypeInto(w.EditVie, life);
                QVERIFY(!w.Imprimer1->isEnabled());
            }
            QVERIFY(w.BOK->isEnabled());
            QTest::mouseClick(w.BOK, Qt::LeftButton);

            QCOMPARE(SharedState.Main.found, main);
            QCOMPARE(SharedState.Alternative.found, alternative);
            QVERIFY(AllVisible(MainCaptions(w), main));
            QVERIFY(AllVisible(AlternativeCaptions(w), alternative));
            // Compared for found and not found proposals alike, so results from an earlier OK
            // cannot stay behind in the labels.
            QCOMPARE(ShownResults(w), ExpectedResults());
            QCOMPARE(w.Label11->text(), label11);

            if (notice.isEmpty()) {
                QVERIFY(platform::recordedBoxes().empty());
            } else {
                QCOMPARE(platform::recordedBoxes().size(), 1u);
                const platform::BoxCall& call = platform::recordedBoxes().front();
                QCOMPARE(call.box, box);
                QCOMPARE(call.kind, int(mtWarning));
                QCOMPARE(call.buttons, unsigned(mbOK));
                QCOMPARE(call.text, notice);
            }

            // The efficiency and print menu items need a main proposal. The print tool button and
            // the save command are on after each accepted OK, even when nothing fits, as with
            // torque 3000. Image 0 is the button's enabled picture and 1 its disabled one.
            QCOMPARE(w.Rendement1->isEnabled(), main);
            QCOMPARE(w.Imprimer1->isEnabled(), main);
            QVERIFY(w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 0);
            QVERIFY(w.Enregistre1->isEnabled());
            QVERIFY(w.BOK->isEnabled());
            if (!screenshot.isEmpty())
                grabIfAsked(screenshot);

            // Any change of the load takes the four commands away again.
            TypeInto(w.EditVx, QStringLiteral("200"));
            QVERIFY(!w.Rendement1->isEnabled());
            QVERIFY(!w.Imprimer1->isEnabled());
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 1);
        });
    }

    // The whole round trip as a person makes it from the start form, in
    // English: new application, size, save, close; read it back from the
    // browser and find the same results; save again in place.
    void saveAndReopenThroughStartForm()
    {
        // This test works with the program's own windows, not with m_window. Pointing m_target at
        // the program's window makes the modal handler run the scenarios there.
        ui::Windows& windows = ui::Windows::instance();
        windows.createAll();
        ui::TVRQLBR1& start = *windows.startForm();
        TFichSAISIEUNI* window = windows.saisieUni();
        m_target = window;
        start.show();
        start.VRQLBR1Activate();
        // As in ClickShaft, the click lands on the round indicator, 6 pixels from the left edge.
        const auto pick = [](ui::RadioGroup* group, int item) {
            QRadioButton* button = group->item(item);
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        };
        pick(start.RGLang, 1);
        QCOMPARE(SharedState.CurrentLanguage, std::uint8_t(English));

        // The literal is split because a hex escape takes in every hex digit that follows: "\xE9f"
        // would be read as one longer number. The length 8 counts R, the accented letter, f, the
        // dot, the space, 7, the slash and A.
        const QByteArray reference = QByteArray("R\xE9"
                                                "f. 7/A",
                                                8); // Windows-1252
        Entries entries{1,
                        4,
                        QStringLiteral("123.45"),
                        QStringLiteral("56.7"),
                        QStringLiteral("30000"),
                        QStringLiteral("180")};
        QStringList shown;
        m_scenario = [&] {
            TFichSAISIEUNI& w = *window;
            QCOMPARE(w.windowTitle(), QStringLiteral("UNIFORM SPEED AND LOAD PARAMETERS"));
            TypeText(w.EditRefer, QString::fromUtf8("Réf. 7/A"));
            QTest::keyClicks(w.EditClient, QStringLiteral("ACME"));
            Enter(w, entries);
            // The save command waits for an OK: complete entries alone do not enable it.
            QVERIFY(!w.Enregistre1->isEnabled());
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(SharedState.Main.found);
            shown = ShownResults(w);
            QVERIFY(SharedState.Modified);
            w.Enregistre1->trigger();
            QVERIFY(!SharedState.Modified);
            w.Fermer2->trigger();
            QVERIFY(!w.isVisible());
        };
        // The two choices and BOK on the start form open the window, and the scenario above runs
        // inside that last click. When mouseClick() returns, the window is closed again and the
        // file has been written.
        pick(start.RGMENU1, 0);
        pick(start.RGUNIVAR, 0);
        QTest::mouseClick(start.BOK, Qt::LeftButton);
        // A failed check inside the scenario ended only the lambda. Without this line the slot
        // would go on and bury the first failure under later ones.
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!m_scenario);
        QVERIFY(platform::recordedBoxes().empty()); // saved: closing asks nothing
        QVERIFY(start.PnlTxtG->isVisibleTo(&start));

        RecordBuilder expected;
        expected.text(0, reference);
        expected.text(31, QByteArray("ACME"));
        // The second shaft button, item 1, is stored as 0; reading the record back must turn it
        // into item 1 again.
        expected.byte(62, 0); // output shaft
        expected.byte(63, 1); // one period
        expected.byte(64, 4); // 20 :1
        // The reals stand in blocks 56 bytes apart (68, 124, 180, 236, 292, then 348), each with
        // room for fourteen values. With one period only the first place of a block is used and
        // the rest stays zero. Torque and speed are both written twice, in two neighbouring
        // blocks.
        expected.real(68, 1.0f);
        expected.real(124, 123.45f);
        expected.real(180, 123.45f);
        expected.real(236, 56.7f);
        expected.real(292, 56.7f);
        expected.integer(348, 180);
        expected.integer(352, 30000);
        // Compared as spaced hex text, so that a failure prints readable bytes instead of binary
        // data.
        QCOMPARE(FileBytes(storage::DataFilePath()).toHex(' '), expected.bytes().toHex(' '));

        // Another new application leaves other values in the window.
        m_scenario = [&] {
            TFichSAISIEUNI& w = *window;
            Enter(w, {0, 0, QStringLiteral("5"), QStringLiteral("3000")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            w.close();
        };
        pick(start.RGMENU1, 0);
        pick(start.RGUNIVAR, 0);
        QTest::mouseClick(start.BOK, Qt::LeftButton);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!m_scenario);
        QCOMPARE(SharedState.Reference, std::string());

        // Read it back from the browser.
        platform::recordedBoxes().clear();
        m_scenario = [&] {
            TFichSAISIEUNI& w = *window;
            // The results are there as soon as the window opens, with no click on OK, and equal
            // those seen before the save.
            QCOMPARE(ShownResults(w), shown);
            QVERIFY(AllVisible(MainCaptions(w), true));
            QCOMPARE(w.EditRefer->text(), QString::fromUtf8("Réf. 7/A"));
            QCOMPARE(w.EditClient->text(), QStringLiteral("ACME"));
            // Numbers read from a record come back with two decimals and filled with spaces to
            // seven characters: "123.45 " has one space behind it, "56.70  " two.
            QCOMPARE(w.EditCm->text(), QStringLiteral("123.45 "));
            QCOMPARE(w.EditVx->text(), QStringLiteral("56.70  "));
            QCOMPARE(w.EditVie->text(), QStringLiteral("30000"));
            QCOMPARE(w.EditSecteur->text(), QStringLiteral("180"));
            QCOMPARE(w.RGREFArbreItemIndex(), 1);
            QCOMPARE(w.LBRapport->currentRow(), 4);
            QVERIFY(w.BOK->isEnabled());
            QVERIFY(w.Rendement1->isEnabled());
            QVERIFY(w.Imprimer1->isEnabled());
            QVERIFY(w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 0);
            QVERIFY(!w.Enregistre1->isEnabled());
            QVERIFY(!SharedState.Modified);

            // A new reference alone is no modification.
            TypeInto(w.EditRefer, QStringLiteral("R2"));
            QVERIFY(!SharedState.Modified);
            QVERIFY(!w.Enregistre1->isEnabled());

            // Saving again needs an OK; it writes the record in its place.
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QCOMPARE(ShownResults(w), shown);
            w.Enregistre1->trigger();
            w.close();
            QVERIFY(!w.isVisible());
        };
        // The other choice on the start form leads to the browser, and BOK0 opens the stored
        // record in the same window.
        pick(start.RGMENU1, 1);
        pick(start.RGClass, 0);
        QTest::mouseClick(start.BOK0, Qt::LeftButton);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!m_scenario);
        QVERIFY(platform::recordedBoxes().empty());
        // A separate copy: QByteArray shares its data until one side is written, so changing this
        // one leaves `expected` as it was.
        RecordBuilder rewritten = expected;
        // The shorter reference leaves the old bytes behind its length.
        rewritten.text(0, QByteArray("R2"));
        // The length byte becomes 2 and bytes 1 and 2 hold "R2", while bytes 3 to 8 still hold "f.
        // 7/A" from the first save. The file is still 356 bytes long, so the record was replaced
        // and not added.
        QCOMPARE(FileBytes(storage::DataFilePath()).toHex(' '), rewritten.bytes().toHex(' '));
    }

    // One of the two texts, reference or customer, is enough to save; with neither, the save is
    // refused with a message. That message uses the standard box in English as well.
    void saveNeedsAnIdentification_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("customer");
        QTest::addColumn<bool>("saved");
        QTest::newRow("neither") << int(French) << ""
                                 << "" << false;
        QTest::newRow("neither, English in the standard box") << int(English) << ""
                                                              << "" << false;
        QTest::newRow("customer only") << int(French) << ""
                                       << "ACME" << true;
        QTest::newRow("reference only") << int(English) << "R1"
                                        << "" << true;
    }

    void saveNeedsAnIdentification()
    {
        QFETCH(int, language);
        QFETCH(QString, reference);
        QFETCH(QString, customer);
        QFETCH(bool, saved);
        // Creates the data file beforehand, so that the size 0 expected after a refused save means
        // an empty file and not a missing one.
        storage::EnsureDataFile();
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            QTest::keyClicks(w.EditRefer, reference);
            QTest::keyClicks(w.EditClient, customer);
            Enter(w, {0, 2, QStringLiteral("20")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            w.Enregistre1->trigger();
            QCOMPARE(SharedState.Modified, !saved);
            if (saved) {
                QVERIFY(platform::recordedBoxes().empty());
            } else {
                QCOMPARE(platform::recordedBoxes().size(), 1u);
                const platform::BoxCall& call = platform::recordedBoxes().front();
                QCOMPARE(call.box, Box::Standard);
                QCOMPARE(call.kind, int(mtError));
                QVERIFY(call.text.startsWith(language == French ? QStringLiteral("Pas de référence")
                                                                : QStringLiteral("No reference")));
            }
            g_yesNoAnswer = mrNo;
            // In the refused row the application is still modified, so closing asks its question;
            // the No set above lets the window close.
            w.close();
        });
        // One record of 356 bytes, or nothing: a refused save must not leave part of a record
        // behind.
        QCOMPARE(FileBytes(storage::DataFilePath()).size(), saved ? 356 : 0);
    }

    // A save that fails is reported and leaves the application modified, so
    // that closing still offers to save it.
    void failedSaveKeepsModified()
    {
        storage::EnsureDataFile();
        // The exception is thrown from inside the save, once the lock is held. The window has to
        // catch it and report it in a box, and the file must still be empty at the end.
        storage::SetFaultHook([](storage::FaultPoint point) {
            if (point == storage::FaultPoint::LockTaken)
                throw storage::StorageError("disk full");
        });
        open(French, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            QTest::keyClicks(w.EditRefer, QStringLiteral("R1"));
            Enter(w, {0, 2, QStringLiteral("20")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            w.Enregistre1->trigger();
            QCOMPARE(platform::recordedBoxes().size(), 1u);
            QCOMPARE(platform::recordedBoxes().front().box, Box::ErrorReport);
            QVERIFY(platform::recordedBoxes().front().text.contains(QStringLiteral("disk full")));
            QVERIFY(SharedState.Modified);
            g_yesNoAnswer = mrNo;
            w.close();
            // The second box is the question asked on closing. It proves that the failed save did
            // not count as a save.
            QCOMPARE(platform::recordedBoxes().size(), 2u); // the question
            QCOMPARE(platform::recordedBoxes().back().buttons, unsigned(mbYes | mbNo));
        });
        storage::SetFaultHook({});
        QCOMPARE(FileBytes(storage::DataFilePath()).size(), 0);
    }

    // Yes does not save by itself: it keeps the window open and a second box tells the person to
    // use the File menu. Closing the dialog without an answer also keeps the window open, but
    // without that second box.
    void closeQuery_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::newRow("Yes keeps it open") << int(French) << true << int(mrYes) << true;
        QTest::newRow("English Yes") << int(English) << true << int(mrYes) << true;
        QTest::newRow("No closes and forgets") << int(French) << true << int(mrNo) << false;
        QTest::newRow("English dialog closed without answer")
            << int(English) << true << int(mrCancel) << true;
        QTest::newRow("unmodified closes at once") << int(French) << false << int(mrYes) << false;
    }

    void closeQuery()
    {
        QFETCH(int, language);
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(bool, staysOpen);
        const bool french = language == French;
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            // Typed in all rows, the unmodified one included: reference and customer alone do not
            // count as a modification. The click on a shaft button is what does.
            QTest::keyClicks(w.EditRefer, QStringLiteral("R1"));
            QTest::keyClicks(w.EditClient, QStringLiteral("C1"));
            if (modified)
                ClickShaft(w, 0);
            g_yesNoAnswer = answer;
            w.Fermer2->trigger();
            QCOMPARE(w.isVisible(), staysOpen);
            QList<platform::BoxCall> calls = recordedCalls();
            if (!modified) {
                QVERIFY(calls.isEmpty());
            } else {
                QVERIFY(!calls.isEmpty());
                QCOMPARE(calls[0].box, french ? Box::Standard : Box::English);
                QCOMPARE(calls[0].kind, int(mtWarning));
                QCOMPARE(calls[0].buttons, unsigned(mbYes | mbNo));
                QCOMPARE(calls[0].text,
                         french ? QString::fromUtf8("Une application a été créée ou "
                                                    "modifiée.\n\nVoulez-vous l'enregistrer ?")
                                : QStringLiteral("An application has been created or "
                                                 "modified.\n\nDo you wish to save it ?"));
                // Yes gives the question and then the hint, two boxes; any other answer gives the
                // question alone.
                if (answer == mrYes) {
                    QCOMPARE(calls.size(), 2);
                    QCOMPARE(calls[1].box, Box::Plain);
                    QCOMPARE(calls[1].text, french ? QStringLiteral("Enregistrez maintenant par le "
                                                                    "menu Fichier")
                                                   : QStringLiteral("Save now through menu File"));
                } else {
                    QCOMPARE(calls.size(), 1);
                }
            }
            // Reference and customer are cleared only when the person was asked and said No. An
            // unmodified window closes and keeps "R1" and "C1", and a window that stays open keeps
            // them too.
            const bool forgotten = modified && answer == mrNo;
            QCOMPARE(SharedState.Reference, forgotten ? std::string() : std::string("R1"));
            QCOMPARE(SharedState.Customer, forgotten ? std::string() : std::string("C1"));
            QCOMPARE(SharedState.Modified, modified && staysOpen);
            // Where the answer kept the window open, it still has to be closed before the scenario
            // ends. No is the answer that lets it go.
            if (w.isVisible()) {
                g_yesNoAnswer = mrNo;
                w.close();
            }
        });
    }

    // Each opening sets the texts in the language chosen at that moment and
    // brings back the nominal ratio of the application record.
    void openingFollowsLanguageAndRecord()
    {
        open(French, 1, [&] {
            QCOMPARE(m_window->windowTitle(), QStringLiteral("SAISIE PARAMETRES UNIFORMES"));
            QCOMPARE(m_window->LBRapport->item(8)->text(), QStringLiteral("1/90"));
            QCOMPARE(m_window->LBRapport->currentRow(), 0);
            TypeInto(m_window->EditVie, QStringLiteral("40000"));
            TypeInto(m_window->EditSecteur, QStringLiteral("90"));
            m_window->close();
        });
        // Set between the two openings, so that row 7 of the list can come only from the
        // application record. Life and sector, changed to 40000 and 90 the first time, go back to
        // 25000 and 360 on opening, in the fields and in the record.
        SharedState.CurrentApplication.ratioIndex = 7;
        open(English, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            QCOMPARE(w.windowTitle(), QStringLiteral("UNIFORM SPEED AND LOAD PARAMETERS"));
            QCOMPARE(w.LBRapport->item(8)->text(), QStringLiteral("90:1"));
            QCOMPARE(w.LBRapport->currentRow(), 7);
            QCOMPARE(w.EditVie->text(), QStringLiteral("25000"));
            QCOMPARE(w.EditSecteur->text(), QStringLiteral("360"));
            QCOMPARE(SharedState.CurrentApplication.life, 25000);
            QCOMPARE(SharedState.CurrentApplication.sector, 360);
            QVERIFY(!SharedState.Modified);
            QVERIFY(!w.Enregistre1->isEnabled());
            w.close();
        });
    }

    void efficiencyCommand_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mainItem");
        QTest::newRow("French") << int(French) << "RENDEMENT"
                                << "&Principale";
        QTest::newRow("English") << int(English) << "EFFICIENCY"
                                 << "&Normal";
    }

    // The efficiency command opens the efficiency window over this one, with
    // the texts of the uniform-load opener in the current language.
    void efficiencyCommand()
    {
        QFETCH(int, language);
        QFETCH(QString, caption);
        QFETCH(QString, mainItem);
        QString shownCaption;
        QString shownItem;
        bool overThisWindow = false;
        // Runs when the efficiency window comes up, while the uniform window's scenario is still
        // going on. The texts are copied out for the checks after open(), since the window need
        // not exist any more by then.
        m_otherWindow = [&](QDialog& window) {
            // dynamic_cast gives null if another dialog came up, which the next line turns into a
            // failure instead of a bad access.
            auto* rendem = dynamic_cast<charts::TRENDEM*>(&window);
            QVERIFY(rendem != nullptr);
            shownCaption = rendem->windowTitle();
            shownItem = rendem->RGSolutionItems[0]->text();
            overThisWindow = m_window->isVisible();
        };
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            Enter(w, {1, 3, QStringLiteral("50")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Rendement1->isEnabled());
            w.Rendement1->trigger();
            w.close();
        });
        // The handler refers to local variables of this test, so it is taken away before they go
        // out of scope.
        m_otherWindow = nullptr;
        // The names stand in the order in which the windows were shown: the uniform window first,
        // the efficiency window second.
        QCOMPARE(platform::shownWindows(),
                 QStringList({QStringLiteral("FichSAISIEUNI"), QStringLiteral("RENDEM")}));
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownItem, mainItem);
        QVERIFY(overThisWindow);
    }

    void printingStopsAfterLifeOrSectorChange_data()
    {
        QTest::addColumn<bool>("sector");
        QTest::addColumn<QString>("text");
        QTest::newRow("sector 360 to 90") << true << QStringLiteral("90");
        QTest::newRow("life 25000 to 60000") << false << QStringLiteral("60000");
    }

    // The sheet states the life and the sector beside the proposals: after
    // a change of either, nothing prints until an OK has sized for it.
    void printingStopsAfterLifeOrSectorChange()
    {
        QFETCH(bool, sector);
        QFETCH(QString, text);
        platform::RecordingPrinter printer;
        platform::setCurrentPrinter(&printer);
        // The counter is global and may hold runs from an earlier test. The script confirms each
        // dialog, so a print that was wrongly let through would show up as a document.
        platform::printDialogRuns() = 0;
        platform::setPrintDialogScript([] { return true; });
        open(English, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            Enter(w, {1, 3, QStringLiteral("108")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Imprimer1->isEnabled());
            QLineEdit* field = sector ? w.EditSecteur : w.EditVie;
            // Clicks go through the window here, so that the focus really enters the field and
            // leaves it again; the change must hold after leaving too.
            ClickThroughWindow(w, field, field->rect().center());
            TypeInto(field, text);
            ClickThroughWindow(w, w.EditCm, w.EditCm->rect().center());
            QVERIFY(platform::recordedBoxes().empty());
            QVERIFY(!w.Imprimer1->isEnabled());
            QVERIFY(!w.TBImprim->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 1);
            // An action that is disabled ignores trigger(), and a disabled button ignores the
            // click. Both are tried anyway: no document and no dialog may come of them.
            w.Imprimer1->trigger();
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
            QCOMPARE(printer.documents().size(), 0u);
            QCOMPARE(platform::printDialogRuns(), 0);
            // The other commands stay as the OK left them.
            QVERIFY(w.Rendement1->isEnabled());
            QVERIFY(w.Enregistre1->isEnabled());
            QVERIFY(w.BOK->isEnabled());

            // An OK with the new value makes printing possible again, and the sheet must then show
            // that value: the sector line ends in the field's present text, 90 or 360 depending on
            // the row.
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            QVERIFY(w.Imprimer1->isEnabled());
            QCOMPARE(w.TBImprimImageIndex(), 0);
            w.Imprimer1->trigger();
            QCOMPARE(platform::printDialogRuns(), 1);
            QVERIFY(!printer.documents().empty());
            const platform::RecordingCanvas& sheet = printer.documents().front().pages.front();
            QVERIFY(sheet.findText(QStringLiteral("Operating angular sector (degrees) : ") +
                                   w.EditSecteur->text()));
            QVERIFY(
                sheet.findText(QStringLiteral("Expectable life (hours) : ") + w.LblVie->text()));
            QVERIFY(sheet.findText(w.LblType->text()));
        });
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
                                                             << "EditRefer"
                                                             << "R-30";
        QTest::newRow("life panel over the customer field") << "EditVie"
                                                            << "EditClient"
                                                            << "Atelier";
    }

    // A help panel only explains: a click on it reaches the field under it,
    // which takes the keys, and the field left hides its panel.
    void clickGoesThroughHelpPanel()
    {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(QString, typed);
        open(English, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            auto* source = w.findChild<QLineEdit*>(from);
            auto* under = w.findChild<QLineEdit*>(target);
            // Each of the two fields has its own help panel, and the panel of the field that holds
            // the focus is the one on show.
            QFrame* panel = source == w.EditVie ? w.PnlVie : w.PnlSect;
            const QString sourceText = source->text();
            ClickThroughWindow(w, source, source->rect().center());
            QVERIFY(panel->isVisible());
            // The part of the field hidden by the panel. Both rectangles are taken in the
            // coordinates of the parent, which is why the click below is mapped from
            // under->parentWidget(). If they did not overlap, the test would prove nothing, so
            // that fails at once.
            const QRect covered = under->geometry() & panel->geometry();
            QVERIFY2(!covered.isEmpty(), "the panel covers the field");
            ClickThroughWindow(w, under->parentWidget(), covered.center());
            QCOMPARE(QApplication::focusWidget(), under);
            QVERIFY(!panel->isVisible());
            // Selects the old text so that the typed one replaces it. The keys go to the focus
            // widget and not to `under` by name, which shows that the click really moved the focus
            // there.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            TypeAtFocus(typed);
            QCOMPARE(under->text(), typed);
            QCOMPARE(source->text(), sourceText);
            // OK sizes for what the fields show.
            QCOMPARE(SharedState.CurrentApplication.sector, 360);
        });
        QVERIFY(platform::recordedBoxes().empty());
    }

    void printDialogOutputFile_data()
    {
        QTest::addColumn<bool>("typeAFile");
        QTest::newRow("a file typed in the dialog") << true;
        QTest::newRow("the file the dialog proposes") << false;
    }

    // Without a printer the documents become PDF files. The print dialog
    // offers a new file of the print folder, never one that exists; a file
    // typed there is the one written, and the message names it. The tool
    // button afterwards goes back to new files of the print folder.
    void printDialogOutputFile()
    {
        QFETCH(bool, typeAFile);
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this system has a printer; the test would print on it");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("Prints"));
        platform::setPrintFolder(folder);
        platform::QtPrinter printer;
        platform::setCurrentPrinter(&printer);
        const QString chosen = dir.filePath(QStringLiteral("Offer R-30.pdf"));
        // Torque 108 gives two proposals and so two documents; the second takes the chosen name
        // with "_2" before the extension.
        const QString chosenSecond = dir.filePath(QStringLiteral("Offer R-30_2.pdf"));

        // A question of Qt's dialog would wait for an answer: none comes, the
        // dialog is dismissed and the test fails on what was not written.
        QTimer watchdog;
        watchdog.setInterval(3000);
        connect(&watchdog, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        });
        watchdog.start();

        QString offered;
        bool offeredWasNew = false;
        // Acts on the print dialog alone. If its file field or its buttons are not found,
        // `offered` stays empty and offeredWasNew false, so the test fails further down.
        m_otherWindow = [&](QDialog& dialog) {
            if (dialog.objectName() != QLatin1String("PrintDialog1"))
                return;
            auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            auto* buttons = dialog.findChild<QDialogButtonBox*>();
            if (!file || !buttons)
                return;
            offered = file->text();
            // Asked before OK is pressed, because printing creates the file and it would then
            // always exist.
            offeredWasNew = !QFileInfo::exists(offered);
            if (typeAFile)
                TypeInto(file, chosen);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        };
        QStringList earlier;
        QByteArray earlierBytes;
        QStringList afterDialog;
        open(English, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            Enter(w, {1, 3, QStringLiteral("108")}); // main and alternative: two documents
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // Prints two files before the dialog is opened, so the print folder already holds
            // names the dialog could wrongly propose again. The bytes of the last one are kept to
            // show afterwards that it was not overwritten.
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
            earlier = PdfFiles(folder);
            QCOMPARE(earlier.size(), 2);
            earlierBytes = FileBytes(QDir(folder).filePath(earlier.last()));
            // From here on four boxes are expected: two from the print through the dialog and two
            // from the tool button after it.
            platform::recordedBoxes().clear();
            w.Imprimer1->trigger();
            afterDialog = PdfFiles(folder);
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
        });
        // The printer and the handler depend on locals of this test. They are taken away before
        // the checks below, any of which may leave the slot.
        platform::setCurrentPrinter(nullptr);
        m_otherWindow = nullptr;

        QVERIFY2(offeredWasNew, qPrintable(offered));
        QCOMPARE(QFileInfo(offered).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QCOMPARE(FileBytes(QDir(folder).filePath(earlier.last())), earlierBytes);
        QStringList written; // by the print through the dialog
        // With a typed file the print folder must not change, and the two documents lie outside
        // it. With the proposed file the folder grows from two to four, and the new names are
        // those not in `earlier`.
        if (typeAFile) {
            QCOMPARE(afterDialog, earlier);
            written = QStringList{chosen, chosenSecond};
        } else {
            QCOMPARE(afterDialog.size(), 4);
            for (const QString& name : afterDialog)
                if (!earlier.contains(name))
                    written << QDir(folder).filePath(name);
        }
        QCOMPARE(written.size(), 2);
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(int(boxes.size()), 4); // one per document, the tool button's two included
        // Boxes come in the order of printing, so the first two belong to the dialog's documents.
        // Each must end with the path of its file, written with the separators of the system.
        for (int i = 0; i < 2; ++i) {
            QVERIFY2(IsCompletePdf(written[i]), qPrintable(written[i]));
            QCOMPARE(boxes[std::size_t(i)].box, Box::Plain);
            QVERIFY2(boxes[std::size_t(i)].text.endsWith(QDir::toNativeSeparators(written[i])),
                     qPrintable(boxes[std::size_t(i)].text));
        }
        // The tool button prints to new files of the print folder again.
        QCOMPARE(PdfFiles(folder).size(), afterDialog.size() + 2);
        // A third file under the chosen name would mean that the tool button still printed to the
        // file typed in the dialog.
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("Offer R-30_3.pdf"))));
    }

    void textsClearTheirNeighbours_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("French") << int(French);
        QTest::newRow("English") << int(English);
    }

    // The captions end two pixels or more before the controls placed after
    // them, and the ratio list shows whole rows only.
    void textsClearTheirNeighbours()
    {
        QFETCH(int, language);
        open(static_cast<std::uint8_t>(language), 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            // The right end of the text, not of the label, which may be wider than its text. A
            // caption at x 10 with 100 pixels of text ends at 110, and its neighbour must start at
            // 112 or later.
            const auto endOf = [](QLabel* label) {
                return label->x() + label->fontMetrics().horizontalAdvance(label->text());
            };
            QVERIFY(endOf(w.Label21) + 2 <= w.EditSecteur->x());
            QVERIFY(endOf(w.Label22) + 2 <= w.EditSecteur->x());
            QVERIFY(endOf(w.Label19) + 2 <= w.EditVie->x());
            QVERIFY(endOf(w.Label7) + 2 <= w.Label17->x());
            QVERIFY(endOf(w.Label12) + 2 <= w.Label18->x());
            QVERIFY(endOf(w.Label17) + 2 <= w.LblType->x());
            QVERIFY(endOf(w.Label5) + 2 <= w.EditCm->x());
            QVERIFY(endOf(w.Label6) + 2 <= w.EditVx->x());
            const int row = w.LBRapport->visualItemRect(w.LBRapport->item(0)).height();
            QVERIFY(row > 0);
            // The frame is taken off at top and bottom, and one spare pixel is allowed. With rows
            // of 16 pixels an inner height of 144 or 145 passes, while 146 would show a strip of
            // another row.
            QVERIFY((w.LBRapport->height() - 2 * w.LBRapport->frameWidth()) % row <= 1);
        });
    }

    // The menu command asks through the print dialog and prints nothing when it is declined; the
    // tool button prints the same documents without asking.
    void printCommands()
    {
        platform::RecordingPrinter printer;
        platform::setCurrentPrinter(&printer);
        bool confirm = false;
        platform::printDialogRuns() = 0;
        // The script reads `confirm` through a reference, so the scenario can switch from
        // declining to accepting. For the same reason it is taken away before the variable goes.
        platform::setPrintDialogScript([&confirm] { return confirm; });
        open(French, 1, [&] {
            TFichSAISIEUNI& w = *m_window;
            Enter(w, {1, 3, QStringLiteral("108")});
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            w.Imprimer1->trigger(); // declined in the dialog
            QCOMPARE(platform::printDialogRuns(), 1);
            QCOMPARE(printer.documents().size(), 0u);
            confirm = true;
            w.Imprimer1->trigger();
            QCOMPARE(platform::printDialogRuns(), 2);
            const std::size_t afterMenu = printer.documents().size();
            QVERIFY(afterMenu > 0);
            QTest::mouseClick(w.TBImprim, Qt::LeftButton);
            QCOMPARE(platform::printDialogRuns(), 2); // no dialog from the tool button
            // The recorder keeps the documents of both prints, so a tool button that prints as
            // many as the menu doubles the number.
            QCOMPARE(printer.documents().size(), 2 * afterMenu);
            w.close();
        });
        platform::setPrintDialogScript({});
        platform::setCurrentPrinter(nullptr);
    }
};

// Makes the QApplication that widgets need and runs the slots. The class with Q_OBJECT is defined
// in a source file and not in a header, so its generated moc code has to be included after it.
QTEST_MAIN(TestUniform)
#include "tst_uniform.moc"
