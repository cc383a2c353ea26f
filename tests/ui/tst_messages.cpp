/*
 * Checks the program's message boxes: what is recorded, how they look and which number they answer
 * with. A box script answers a call without a window, while the other tests open the real box and
 * answer it from inside, by a zero-delay timer for the standard and plain boxes or by a modal
 * handler for the English dialog. ShowEnglish is the path for the latter: it installs the handler,
 * copies the dialog's state into a Shown, lets the test act, and returns the answer. The script,
 * handler and recorded lists are global, so init and cleanup reset them around each test.
 */
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "ui/FichMDGBCode.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace kalvent;
using platform::Box;

namespace {

// What the English dialog looked like while it was up.
struct Shown {
    QString title;
    bool pictures[4] = {}; // Image1..Image4
    // The layout tests measure the dialog from this label: the window ends 3 pixels to the right
    // of its x and 13 below its y.
    QPoint lblASR;
    QPoint bout[3];
    bool visible[3] = {};
    QString captions[3];
    QSize size;
    QString message;
};

// Must run while the dialog is up, because isVisible is false for every child of a hidden window.
Shown Snapshot(ui::TFichMDGB& d)
{
    Shown s;
    s.title = d.windowTitle();
    const QLabel* images[4] = {d.Image1, d.Image2, d.Image3, d.Image4};
    for (int i = 0; i < 4; ++i)
        s.pictures[i] = images[i]->isVisible();
    s.lblASR = d.LblASR->pos();
    const QPushButton* buttons[3] = {d.Bout1, d.Bout2, d.Bout3};
    for (int i = 0; i < 3; ++i) {
        s.bout[i] = buttons[i]->pos();
        s.visible[i] = buttons[i]->isVisible();
        s.captions[i] = buttons[i]->text();
    }
    s.size = d.size();
    s.message = d.Lbl1->text();
    return s;
}

// Shows the English dialog, lets `act` answer it, and returns the answer.
int ShowEnglish(const QString& text, int kind, unsigned buttons,
                const std::function<void(ui::TFichMDGB&)>& act, Shown* shown = nullptr)
{
    // The cast is unchecked, so the handler may only be in place while the English dialog is the
    // window being shown.
    platform::setModalHandler([&](QDialog& window) {
        auto& dialog = static_cast<ui::TFichMDGB&>(window);
        if (shown)
            *shown = Snapshot(dialog);
        // The snapshot comes first because the action normally closes the dialog, which would then
        // report its buttons and pictures as hidden.
        act(dialog);
        return dialog.result();
    });
    const int answer = ui::EnglishMessageDlg(text, kind, buttons);
    // The handler refers to this function's arguments and must not outlive the call.
    platform::setModalHandler({});
    return answer;
}

// The event is delivered directly, so the window has dealt with it by the time this returns.
void CloseBox(QWidget& window)
{
    QCloseEvent close;
    QApplication::sendEvent(&window, &close);
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row too, so a test can expect exactly the boxes and
    // windows of its own row.
    void init()
    {
        SharedState = SharedStateData{};
        platform::recordedBoxes().clear();
        platform::shownWindows().clear();
    }
    void cleanup()
    {
        // A failed check returns from the test at once, but cleanup still runs, so a script or
        // handler can't reach the next test.
        platform::setBoxScript({});
        platform::setModalHandler({});
    }

    void scriptedBoxesRecord_data()
    {
        QTest::addColumn<int>("which"); // 0 standard, 1 English, 2 plain
        QTest::addColumn<int>("kind");
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expected");
        QTest::newRow("standard warning yes/no")
            << 0 << int(mtWarning) << unsigned(mbYes | mbNo) << 7 << 7;
        QTest::newRow("English error ok") << 1 << int(mtError) << unsigned(mbOK) << 1 << 1;
        // A plain message is recorded with kind -1 and the OK button. It hands back no answer, so
        // 0 is expected although the script says 1.
        QTest::newRow("plain") << 2 << -1 << unsigned(mbOK) << 1 << 0;
    }
    void scriptedBoxesRecord()
    {
        QFETCH(int, which);
        QFETCH(int, kind);
        QFETCH(unsigned, buttons);
        QFETCH(int, answer);
        QFETCH(int, expected);
        platform::setBoxScript([&](const platform::BoxCall&) { return answer; });
        int closed = 0;
        platform::setBoxClosedHook([&] { ++closed; });
        const QString text = QStringLiteral("line 1\nline 2");
        int got = 0;
        if (which == 0)
            got = ui::StandardMessageBox(text, kind, buttons);
        else if (which == 1)
            got = ui::EnglishMessageDlg(text, kind, buttons);
        else
            ui::PlainMessage(text);
        // The hook refers to a local counter, so it is removed before the first check that could
        // leave the function.
        platform::setBoxClosedHook({});
        QCOMPARE(got, expected);
        // The hook has to be called for scripted boxes as well, once for each.
        QCOMPARE(closed, 1);
        const Box boxes[3] = {Box::Standard, Box::English, Box::Plain};
        QCOMPARE(platform::recordedBoxes().size(), 1u);
        const platform::BoxCall& call = platform::recordedBoxes()[0];
        QCOMPARE(call.box, boxes[which]);
        QCOMPARE(call.text, text);
        QCOMPARE(call.kind, kind);
        QCOMPARE(call.buttons, buttons);
        // With a script in place the English dialog must be answered without being shown.
        QVERIFY(platform::shownWindows().isEmpty());
    }

    // The window system's box carries the French title and captions,
    // whatever the system's language, and answers with the pressed button.
    void standardBoxFrench_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<int>("press"); // index of the button pressed
        QTest::addColumn<int>("result");
        // The press is an index into the captions: 1 picks "&Non", whose answer is 7. The answers
        // are 1 for OK, 2 for Cancel, 6 for Yes and 7 for No.
        QTest::newRow("warning, No") << int(mtWarning) << unsigned(mbYes | mbNo) << "Avertissement"
                                     << QStringList{"&Oui", "&Non"} << 1 << 7;
        QTest::newRow("confirmation, Yes")
            << int(mtConfirmation) << unsigned(mbYes | mbNo) << "Confirmation"
            << QStringList{"&Oui", "&Non"} << 0 << 6;
        QTest::newRow("error, OK")
            << int(mtError) << unsigned(mbOK) << "Erreur" << QStringList{"OK"} << 0 << 1;
        QTest::newRow("information, Cancel")
            << int(mtInformation) << unsigned(mbOK | mbCancel) << "Information"
            << QStringList{"OK", "Annuler"} << 1 << 2;
    }
    void standardBoxFrench()
    {
        QFETCH(int, kind);
        QFETCH(unsigned, buttons);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        QFETCH(int, press);
        QFETCH(int, result);
        QString seenTitle;
        QStringList seenCaptions;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // StandardMessageBox does not return until the box is answered, so the timer is started
        // beforehand. It fires in the box's own event loop, when the box is the active modal
        // widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            QStringList texts;
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            seenCaptions = texts;
            for (QAbstractButton* b : box->buttons()) {
                // The button is found by its full caption, including the "&" that marks the
                // shortcut letter, so the order of the box's button list doesn't matter for the
                // press.
                if (b->text() == captions.value(press))
                    b->click();
            }
        });
        QCOMPARE(ui::StandardMessageBox(QStringLiteral("Texte"), kind, buttons), result);
        QCOMPARE(seenTitle, title);
        // Only the presence of an icon is checked, not which one belongs to the kind.
        QVERIFY(seenIcon != QMessageBox::NoIcon);
        QCOMPARE(seenCaptions, captions);
    }

    void plainBoxHasNoIcon()
    {
        // Starts as something other than the expected NoIcon, so the check passes only if the box
        // was really read.
        QMessageBox::Icon icon = QMessageBox::Warning;
        QStringList captions;
        QString title;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            icon = box->icon();
            title = box->windowTitle();
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            box->buttons().value(0)->click();
        });
        ui::PlainMessage(QString::fromUtf8("Application effacée"));
        QCOMPARE(icon, QMessageBox::NoIcon);
        QCOMPARE(captions, QStringList{"OK"});
        QCOMPARE(title, QStringLiteral("KALVENT2"));
    }

    void englishLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("lineFeeds");
        QTest::addColumn<QStringList>("captions"); // visible buttons
        QTest::newRow("one short line, OK") << "Saved." << unsigned(mbOK) << 0 << QStringList{"OK"};
        QTest::newRow("line, line feed, line feed, line")
            << "Are you sure you want to delete application\n\nReference : A-1"
            << unsigned(mbYes | mbNo) << 2 << QStringList{"Yes", "No"};
        QTest::newRow("short, Yes and No")
            << "Save ?" << unsigned(mbYes | mbNo) << 0 << QStringList{"Yes", "No"};
        QTest::newRow("OK and Cancel")
            << "x" << unsigned(mbOK | mbCancel) << 0 << QStringList{"OK", "Cancel"};
        QTest::newRow("Yes, No, Cancel")
            << "x" << unsigned(mbYes | mbNo | mbCancel) << 0 << QStringList{"Yes", "No", "Cancel"};
        QTest::newRow("trailing line feeds count") << "x\n\n\n"
                                                   << unsigned(mbOK) << 3 << QStringList{"OK"};
    }
    void englishLayout()
    {
        QFETCH(QString, text);
        QFETCH(unsigned, buttons);
        QFETCH(int, lineFeeds);
        QFETCH(QStringList, captions);
        Shown s;
        ShowEnglish(
            text, mtInformation, buttons, [](ui::TFichMDGB& d) { d.Bout1->click(); }, &s);

        const int n = static_cast<int>(captions.size());
        // The text is measured with the font of the dialog's own Label1, so the expected width
        // follows the fonts of the machine.
        const QFontMetrics metrics(ui::FichMDGB().Label1->font());
        int widest = 0;
        for (const QString& line : text.split('\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The width is set by the longest line or by the buttons, whichever needs more. The
        // buttons ask for 155 with one, 251 with two and 347 with three, so a single button gives
        // way to the text once a line is wider than 59 pixels.
        const int right = std::max(widest + 96, 96 * n + 59);
        QCOMPARE(s.lblASR.x(), right);
        // Each line feed adds 13 pixels, trailing ones included: none gives 78, two give 104,
        // three give 117.
        QCOMPARE(s.lblASR.y(), 8 + 13 * lineFeeds + 70);
        // A row of n buttons, 96 apart, takes 96 n - 21 pixels and is centred. With one button and
        // a width of 155 that is (155 - 75) / 2 = 40. Halves go to the even number, so 40.5
        // becomes 40 and 41.5 becomes 42; another way of rounding would be a pixel off for some
        // texts.
        const int first = static_cast<int>(std::nearbyint((right - (96 * n - 21)) / 2.0));
        for (int i = 0; i < 3; ++i) {
            // The buttons in use are filled from Bout1 onwards, and the rest must be hidden.
            QCOMPARE(s.visible[i], i < n);
            if (i < n) {
                QCOMPARE(s.captions[i], captions[i]);
                QCOMPARE(s.bout[i], QPoint(first + 96 * i, 8 + 13 * lineFeeds + 30));
            }
        }
        QCOMPARE(s.size, QSize(right + 3, s.lblASR.y() + 13));
        QCOMPARE(s.message, text);
    }

    // The dialog's layout for a one-line message with OK alone.
    void englishOneLineFigures()
    {
        Shown s;
        ShowEnglish(
            QStringLiteral("Done"), mtInformation, mbOK, [](ui::TFichMDGB& d) { d.Bout1->click(); },
            &s);
        // Fixed figures, to check the formulas of englishLayout independently: 96 + 59 = 155
        // across, 8 + 70 = 78 down, and the button at 40 and 8 + 30 = 38.
        QCOMPARE(s.lblASR, QPoint(155, 78));
        QCOMPARE(s.bout[0], QPoint(40, 38));
    }

    // Two lines separated by an empty one: 26 pixels lower than one line,
    // as wide as the longer line.
    void englishTwoLinesLower()
    {
        Shown one;
        Shown two;
        const QString longLine = QStringLiteral("A considerably longer second line of text");
        ShowEnglish(
            longLine, mtWarning, mbOK, [](ui::TFichMDGB& d) { d.Bout1->click(); }, &one);
        ShowEnglish(
            QStringLiteral("Short\n\n") + longLine, mtWarning, mbOK,
            [](ui::TFichMDGB& d) { d.Bout1->click(); }, &two);
        // Two line feeds at 13 pixels each.
        QCOMPARE(two.bout[0].y() - one.bout[0].y(), 26);
        QCOMPARE(two.lblASR.y() - one.lblASR.y(), 26);
        QCOMPARE(two.lblASR.x(), one.lblASR.x());
        // Above 155 the text decides the width, not the single button. Otherwise the equal widths
        // checked before would prove nothing about the longer line.
        QVERIFY(one.lblASR.x() > 155);
    }

    void englishAnswers_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes") << unsigned(mbYes | mbNo) << "Bout1" << 6;
        QTest::newRow("No") << unsigned(mbYes | mbNo) << "Bout2" << 7;
        QTest::newRow("Enter is Yes") << unsigned(mbYes | mbNo) << "Enter" << 6;
        QTest::newRow("Escape is No") << unsigned(mbYes | mbNo) << "Escape" << 7;
        // The close box answers 2, the number of Cancel, even when the dialog offers just Yes and
        // No.
        QTest::newRow("close box") << unsigned(mbYes | mbNo) << "close" << 2;
        QTest::newRow("OK") << unsigned(mbOK) << "Bout1" << 1;
        QTest::newRow("Enter is OK") << unsigned(mbOK) << "Enter" << 1;
        QTest::newRow("Cancel") << unsigned(mbOK | mbCancel) << "Bout2" << 2;
        QTest::newRow("third button") << unsigned(mbYes | mbNo | mbCancel) << "Bout3" << 2;
        // With no button to stand for a refusal, Escape gives 2 like the close box. With Yes and
        // No it gives 7, the answer of No.
        QTest::newRow("Escape without cancel button") << unsigned(mbOK) << "Escape" << 2;
    }
    void englishAnswers()
    {
        QFETCH(unsigned, buttons);
        QFETCH(QString, how);
        QFETCH(int, result);
        const int answer =
            ShowEnglish(QStringLiteral("Question"), mtConfirmation, buttons, [&](ui::TFichMDGB& d) {
                // The clicks and keys are sent as events, so the dialog's own handling of Enter
                // and Escape is tested too. A name not listed here means the close box.
                if (how == "Bout1")
                    QTest::mouseClick(d.Bout1, Qt::LeftButton);
                else if (how == "Bout2")
                    QTest::mouseClick(d.Bout2, Qt::LeftButton);
                else if (how == "Bout3")
                    QTest::mouseClick(d.Bout3, Qt::LeftButton);
                else if (how == "Enter")
                    QTest::keyClick(&d, Qt::Key_Return);
                else if (how == "Escape")
                    QTest::keyClick(&d, Qt::Key_Escape);
                else
                    CloseBox(d);
            });
        QCOMPARE(answer, result);
        // The dialog object is still there after the answer and must be hidden, ready for the next
        // message.
        QVERIFY(!ui::FichMDGB().isVisible());
    }

    // Both questions use the same dialog object, so the 6 left by the first must not come back as
    // the answer to the second, which is closed without pressing a button.
    void closeBoxAfterYes()
    {
        QCOMPARE(ShowEnglish("Q", mtConfirmation, mbYes | mbNo,
                             [](ui::TFichMDGB& d) { d.Bout1->click(); }),
                 6);
        QCOMPARE(
            ShowEnglish("Q", mtConfirmation, mbYes | mbNo, [](ui::TFichMDGB& d) { CloseBox(d); }),
            2);
    }

    void englishPicture_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("picture"); // Image1..4, 0 none
        QTest::newRow("warning") << int(mtWarning) << "Warning" << 2;
        QTest::newRow("error") << int(mtError) << "Error" << 3;
        QTest::newRow("information") << int(mtInformation) << "Information" << 4;
        QTest::newRow("confirmation") << int(mtConfirmation) << "Confirmation" << 1;
        // A kind outside the four known ones still shows the message, with an empty title and no
        // picture.
        QTest::newRow("unknown kind") << 9 << "" << 0;
    }
    void englishPicture()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, picture);
        Shown s;
        ShowEnglish(
            "x", kind, mbOK, [](ui::TFichMDGB& d) { d.Bout1->click(); }, &s);
        QCOMPARE(s.title, title);
        // Exactly the expected picture may be visible. For the unknown kind the number is 0, which
        // no i + 1 equals, so all four must be hidden.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(s.pictures[i], i + 1 == picture);
        QCOMPARE(platform::shownWindows(), QStringList{"FichMDGB"});
    }

    // With KALVENT_SCREENSHOTS=<dir>, the English dialog as it shows a
    // deletion question.
    void screenshot()
    {
        const QString dir = qEnvironmentVariable("KALVENT_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("KALVENT_SCREENSHOTS not set");
        bool saved = false;
        ShowEnglish(QStringLiteral("Are you sure you want to delete application\n\n"
                                   "Reference : Axe Z robot\nCustomer : Robotique Alpine"),
                    mtWarning, mbYes | mbNo, [&](ui::TFichMDGB& d) {
                        // The dialog is up only during this action, so the picture is taken before
                        // the button closes it. The result is kept for a check after the dialog
                        // has been answered.
                        saved = d.grab().save(dir + "/english-dialog.png");
                        d.Bout2->click();
                    });
        QVERIFY(saved);
    }

    // The pictures follow their descriptions: the colour at a point that
    // tells them apart.
    void pictureColours_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("warning: yellow triangle")
            << int(mtWarning) << QPoint(9, 32) << QColor(255, 214, 0);
        QTest::newRow("warning: black mark")
            << int(mtWarning) << QPoint(20, 16) << QColor(Qt::black);
        QTest::newRow("error: red disc") << int(mtError) << QPoint(20, 8) << QColor(220, 0, 0);
        QTest::newRow("error: white bar") << int(mtError) << QPoint(20, 20) << QColor(Qt::white);
        QTest::newRow("information: white disc")
            << int(mtInformation) << QPoint(9, 20) << QColor(Qt::white);
        QTest::newRow("confirmation: white disc")
            << int(mtConfirmation) << QPoint(9, 20) << QColor(Qt::white);
    }
    void pictureColours()
    {
        QFETCH(int, kind);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        // Building a QColor from the pixel value drops its alpha, so the comparison concerns the
        // red, green and blue parts alone.
        QCOMPARE(QColor(ui::MessagePicture(kind).pixel(at)), colour);
    }

    void pictureInks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("information: blue i") << int(mtInformation) << QColor(0, 70, 210);
        QTest::newRow("confirmation: green ?") << int(mtConfirmation) << QColor(0, 150, 40);
    }
    // The letter inside the disc is drawn in the kind's colour.
    void pictureInks()
    {
        QFETCH(int, kind);
        QFETCH(QColor, ink);
        const QImage image = ui::MessagePicture(kind);
        int inked = 0;
        // Looks through 16 columns and 24 rows, 384 pixels in the middle of the picture. The exact
        // place of the letter's strokes may vary with the font, so no single point is tested.
        for (int y = 8; y < 32; ++y) {
            for (int x = 12; x < 28; ++x)
                inked += QColor(image.pixel(x, y)) == ink;
        }
        QVERIFY2(inked > 10, qPrintable(QString::number(inked)));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
