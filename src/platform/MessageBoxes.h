#pragma once

#include <QString>
#include <functional>
#include <vector>

namespace kalvent::platform {

// Which of the three boxes a message went to.
enum class Box { Standard, English, Plain, ErrorReport };

struct BoxCall {
    Box box;
    QString text;
    int kind = 0;         // MessageKind; -1 for the plain box
    unsigned buttons = 0; // MessageButton set; mbOK for the plain box
};

// Tests script the answers of every box: when a script is installed, each
// of the three boxes records its call and returns the script's answer
// instead of showing anything. Without a script the boxes are shown.
using BoxScript = std::function<int(const BoxCall&)>;
void setBoxScript(BoxScript script);
bool hasBoxScript();
// Records `call` and returns the scripted answer (only with a script).
int scriptedAnswer(const BoxCall& call);
std::vector<BoxCall>& recordedBoxes();

// The window system's message box with the given title, kind icon, text and
// buttons (captions given in the order Yes, No, OK, Cancel); returns the
// result of the pressed button (OK 1, Cancel 2, Yes 6, No 7).
int systemMessageBox(const QString& title, int kind, const QString& text, unsigned buttons,
                     const QString captions[4]);
// The plain box: text and one OK button, no icon, titled with the program name.
void systemPlainBox(const QString& text);

// The window under a box becomes active again when the box closes. Every
// box (the three message boxes and the generic error report) calls
// boxClosed() once it is gone, scripted or shown; the start form installs
// the hook and reactivates itself when no other window of the program is up
// (modalDepth() == 0).
void setBoxClosedHook(std::function<void()> hook);
void boxClosed();

} // namespace kalvent::platform
