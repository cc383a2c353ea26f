#include "ui/Messages.h"

// Stub until the message dialogs land.
namespace kalvent::ui {
int StandardMessageBox(const QString&, int, unsigned) { return 1; }
int EnglishMessageDlg(const QString&, int, unsigned) { return 1; }
void PlainMessage(const QString&) {}
} // namespace kalvent::ui
