#pragma once

#include <QKeySequence>

class QAction;

namespace kalvent::platform {

// The keys of the commands that have no standard key: the print preview
// Ctrl+Shift+P, the PDF export Ctrl+E.
inline constexpr QKeyCombination kPrintPreviewKey{Qt::ControlModifier | Qt::ShiftModifier,
                                                  Qt::Key_P};
inline constexpr QKeyCombination kExportPdfKey{Qt::ControlModifier, Qt::Key_E};

// Gives `action` the platform's keys for `key`, active while the action's
// window is. Where the platform binds nothing to Quit, it takes Ctrl+Q, the
// Linux desktops' key.
void SetStandardShortcut(QAction& action, QKeySequence::StandardKey key);
// The print preview and PDF export commands beside a print command.
void SetPreviewShortcut(QAction& action);
void SetExportPdfShortcut(QAction& action);

} // namespace kalvent::platform
