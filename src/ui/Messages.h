#pragma once

#include <QString>

namespace kalvent::ui {

// The three boxes every message goes through. kind: MessageKind; buttons:
// a MessageButton set; results OK 1, Cancel 2, Yes 6, No 7.
int StandardMessageBox(const QString& text, int kind, unsigned buttons);
int EnglishMessageDlg(const QString& text, int kind, unsigned buttons);
void PlainMessage(const QString& text);

} // namespace kalvent::ui
