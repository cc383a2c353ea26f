#pragma once

#include <QDialog>
#include <functional>

namespace kalvent::platform {

// Shows a window modally and returns its result. In the program this is
// exec(). A test installs a handler instead: it is called while the window
// is "up" (already shown, not blocking), may click, type and close it, and
// its return is the result. Each window shown is also recorded by object
// name, in order, while a handler is installed.
using ModalHandler = std::function<int(QDialog&)>;

int showModal(QDialog& window);
void setModalHandler(ModalHandler handler); // empty handler: exec() again
QStringList& shownWindows();

// Number of windows currently up through showModal (0: only the main window
// is up). A message box closed at depth 0 was shown over the start form.
int modalDepth();

} // namespace kalvent::platform
