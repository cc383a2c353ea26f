/*
 * Shows the system's message boxes and keeps the test script, the recorded calls and the closed
 * hook. The two box functions here neither consult the script nor run the hook; their caller does,
 * as reportError() does: ask hasBoxScript(), then call scriptedAnswer() or show the box, and
 * finish with boxClosed().
 */
#include "platform/MessageBoxes.h"

#include "core/Types.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace kalvent::platform {
namespace {

BoxScript g_script;
std::function<void()> g_closedHook;

QMessageBox::Icon IconOfKind(int kind)
{
    switch (kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

void setBoxScript(BoxScript script)
{
    g_script = std::move(script);
}

bool hasBoxScript()
{
    return static_cast<bool>(g_script);
}

int scriptedAnswer(const BoxCall& call)
{
    // Recorded before the script runs, so the call is kept even if the script throws. Installing
    // another script does not empty this list.
    recordedBoxes().push_back(call);
    // A copy: the script may replace itself while answering.
    const BoxScript script = g_script;
    return script ? script(call) : 0;
}

std::vector<BoxCall>& recordedBoxes()
{
    static std::vector<BoxCall> calls;
    return calls;
}

int systemMessageBox(const QString& title, int kind, const QString& text, unsigned buttons,
                     const QString captions[4])
{
    QMessageBox box(IconOfKind(kind), title, text, QMessageBox::NoButton);
    // Markup in a message is shown literally instead of being rendered.
    box.setTextFormat(Qt::PlainText);
    // Yes, No, OK, Cancel in this order, each with the caller's caption and
    // not the system's translation.
    struct Choice {
        unsigned bit;
        QMessageBox::ButtonRole role;
        int result;
    };
    const Choice choices[4] = {{mbYes, QMessageBox::YesRole, mrYes},
                               {mbNo, QMessageBox::NoRole, mrNo},
                               {mbOK, QMessageBox::AcceptRole, mrOk},
                               {mbCancel, QMessageBox::RejectRole, mrCancel}};
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (int i = 0; i < 4; ++i) {
        if (buttons & choices[i].bit) {
            QPushButton* b = box.addButton(captions[i], choices[i].role);
            made.emplace_back(b, choices[i].result);
        }
    }
    // With none of the four bits set, the box still gets an OK button, so made.front() below is
    // valid.
    if (made.empty())
        made.emplace_back(box.addButton(captions[2], QMessageBox::AcceptRole), mrOk);
    // The default is the first button offered in the fixed order: No and Cancel together make No
    // the default. The cast holds because each entry came from an addButton() call that returns a
    // QPushButton.
    box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    // Escape answers Cancel when offered, otherwise No.
    for (const auto& [button, result] : made) {
        if (result == mrCancel || (result == mrNo && !(buttons & mbCancel)))
            box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, result] : made) {
        if (box.clickedButton() == button)
            return result;
    }
    return mrCancel; // closed without a button
}

void systemPlainBox(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, ProgramName(), text, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

void setBoxClosedHook(std::function<void()> hook)
{
    g_closedHook = std::move(hook);
}

void boxClosed()
{
    // Calling a copy lets the hook install another hook without destroying the function that is
    // still running.
    const std::function<void()> hook = g_closedHook;
    if (hook)
        hook();
}

} // namespace kalvent::platform
