/*
 * Each setter replaces whatever shortcuts the action had and limits them to its window, so several
 * windows can use the same keys.
 */
#include "platform/Shortcuts.h"

#include <QAction>

namespace kalvent::platform {

void SetStandardShortcut(QAction& action, QKeySequence::StandardKey key)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // Any other key without a binding leaves the list empty, and setShortcuts then clears the
    // action's shortcuts.
    if (keys.isEmpty() && key == QKeySequence::Quit)
        keys.append(QKeySequence(Qt::ControlModifier | Qt::Key_Q));
    action.setShortcuts(keys);
    action.setShortcutContext(Qt::WindowShortcut);
}

void SetPreviewShortcut(QAction& action)
{
    action.setShortcut(QKeySequence(kPrintPreviewKey));
    action.setShortcutContext(Qt::WindowShortcut);
}

void SetExportPdfShortcut(QAction& action)
{
    action.setShortcut(QKeySequence(kExportPdfKey));
    // Two enabled actions sharing this key in one window would be ambiguous, and Qt triggers
    // neither.
    action.setShortcutContext(Qt::WindowShortcut);
}

} // namespace kalvent::platform
