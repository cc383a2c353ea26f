#pragma once

// Screenshots for the documentation: written only when KALVENT_SCREENSHOTS
// names a folder, so an ordinary test run leaves no files behind.
#include <QDir>
#include <QString>
#include <QWidget>

namespace kalvent::testing {

// Saves the window as <folder>/<name>; false only when asked and the file
// could not be written.
inline bool SaveScreenshot(QWidget& window, const QString& name)
{
    const QString dir = qEnvironmentVariable("KALVENT_SCREENSHOTS");
    if (dir.isEmpty())
        return true;
    QDir().mkpath(dir);
    return window.grab().save(QDir(dir).filePath(name));
}

} // namespace kalvent::testing
