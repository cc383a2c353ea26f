#pragma once

#include <QApplication>
#include <QString>

namespace kalvent::platform {

// The generic error report: an error box with the failure's text. With a
// box script installed it is recorded as Box::ErrorReport instead.
void reportError(const QString& text);

// Runs `handler` as an event handler: an exception that escapes it ends it
// and is shown by the generic error report; the program goes on.
template <typename F>
void guarded(F&& handler);

// The program's application object: an exception escaping any event
// handler is caught in notify() and shown by the generic error report.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace kalvent::platform
