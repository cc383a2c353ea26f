/*
 * Turns exceptions that escape event handlers into an error box. notify() catches what Qt's
 * dispatch lets through, currentFailureText() rethrows it to read its text, and reportError()
 * shows or records that text and then runs the box-closed hook.
 */
#include "platform/ErrorReport.h"

#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Settings.h"

#include <QMessageBox>
#include <stdexcept>

namespace kalvent::platform {

void reportError(const QString& text)
{
    if (hasBoxScript()) {
        scriptedAnswer({Box::ErrorReport, text, mtError, mbOK});
    } else {
        QMessageBox box(QMessageBox::Critical, ProgramName(), text, QMessageBox::NoButton);
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
        box.exec();
    }
    boxClosed();
}

QString currentFailureText()
{
    try {
        // Rethrowing makes the exception in flight catchable by type; with none in flight it would
        // end in std::terminate.
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown failure");
    }
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportError(currentFailureText());
        return false;
    }
}

} // namespace kalvent::platform
