#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace kalvent::platform {

// The window system's file dialogs. Tests script them like the message
// boxes: with a script installed, each dialog records its call and returns
// the script's answer instead of showing anything.
struct FileDialogCall {
    bool save = false; // a save dialog; an open dialog otherwise
    QString caption;
    QString suggestedName; // save dialogs
    QString filter;        // "Tables (*.csv *.txt);;All files (*)"
    // The filter shown selected when the dialog opens; a script may set it
    // to the one the user picks.
    QString selectedFilter;
};

// The chosen file's path, or empty when the user cancelled.
using FileDialogScript = std::function<QString(FileDialogCall&)>;
void setFileDialogScript(FileDialogScript script);
std::vector<FileDialogCall>& recordedFileDialogs();

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter);
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter);
// The same with one of the filters picked: `selectedFilter` is the one
// shown selected at first, and the one the user left selected on return.
QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter, QString& selectedFilter);

// Reads a whole file of at most maxBytes. Returns the system's reason (or
// a note that the file is larger) on failure, empty on success.
QString readSmallFile(const QString& path, qint64 maxBytes, QByteArray& contents);

// Writes `contents` as the file `path` by way of a new file in the same
// folder, flushed to the disk and then renamed over the old one: the old
// file stays whole until the new one is complete. Returns the system's
// reason on failure, empty on success.
QString replaceFile(const QString& path, const QByteArray& contents);

} // namespace kalvent::platform
