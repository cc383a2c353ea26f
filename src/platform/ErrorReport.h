#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace kalvent::platform {

// The generic error report: an error box with the failure's text. With a
// box script installed it is recorded as Box::ErrorReport instead.
void reportError(const QString& text);

// Runs `handler` as an event handler: an exception that escapes it ends it
// and is shown by the generic error report; the program goes on. Returns
// false when the handler was ended by a failure.
template <typename F> bool guarded(F&& handler);

// The text the generic error report shows for the exception in flight
// (what() of a std::exception, UTF-8); call only inside a catch block.
QString currentFailureText();

// The program's application object: an exception escaping any event
// handler is caught in notify() and shown by the generic error report.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

template <typename F> bool guarded(F&& handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        reportError(currentFailureText());
        return false;
    }
}

} // namespace kalvent::platform
