#pragma once

#include <QString>

namespace kalvent::ui {

// The three boxes every message goes through. kind: MessageKind; buttons:
// a MessageButton set; results OK 1, Cancel 2, Yes 6, No 7.
int StandardMessageBox(const QString& text, int kind, unsigned buttons);
int EnglishMessageDlg(const QString& text, int kind, unsigned buttons);
void PlainMessage(const QString& text);

// After a save or a deletion that was made: the step that failed once the
// change was in the file (storage::LastWarning), as a warning in the current
// language. Shows nothing when every step succeeded.
void ShowChangeWarning();

} // namespace kalvent::ui
