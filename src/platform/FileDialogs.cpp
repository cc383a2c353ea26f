/*
 * Asks for file paths and moves whole files between disk and memory. Both choosers build a call
 * description first; an installed script gets it and answers, otherwise Qt's native dialog opens.
 * The file helpers report by string: empty means success, anything else is the reason for the
 * failure.
 */
#include "platform/FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>

namespace kalvent::platform {
namespace {

FileDialogScript& script()
{
    static FileDialogScript s;
    return s;
}

} // namespace

void setFileDialogScript(FileDialogScript s)
{
    script() = std::move(s);
    // Calls recorded under the previous script go too, so each script starts with an empty record.
    recordedFileDialogs().clear();
}

std::vector<FileDialogCall>& recordedFileDialogs()
{
    static std::vector<FileDialogCall> calls;
    return calls;
}

QString chooseFileToOpen(QWidget* parent, const QString& caption, const QString& filter)
{
    FileDialogCall call{false, caption, QString(), filter, QString()};
    if (script()) {
        recordedFileDialogs().push_back(call);
        return script()(call);
    }
    return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
}

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter)
{
    // Starting empty, this makes the other overload hand Qt no selected filter; a filter picked by
    // a script is dropped on return.
    QString selected;
    return chooseFileToSave(parent, caption, suggestedName, filter, selected);
}

QString chooseFileToSave(QWidget* parent, const QString& caption, const QString& suggestedName,
                         const QString& filter, QString& selectedFilter)
{
    FileDialogCall call{true, caption, suggestedName, filter, selectedFilter};
    if (script()) {
        // The record is a copy taken before the script runs, so it keeps the filter the dialog
        // opened with, not the one the script picks.
        recordedFileDialogs().push_back(call);
        const QString chosen = script()(call);
        selectedFilter = call.selectedFilter;
        return chosen;
    }
    return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter,
                                        selectedFilter.isEmpty() ? nullptr : &selectedFilter);
}

QString readSmallFile(const QString& path, qint64 maxBytes, QByteArray& contents)
{
    contents.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    char buf[8192];
    for (;;) {
        const qint64 n = file.read(buf, sizeof buf);
        if (n < 0)
            return file.errorString();
        if (n == 0)
            return QString();
        contents.append(buf, n);
        // Checked after each block, so at most one block beyond the limit is ever held. With
        // maxBytes 10000, a file of exactly 10000 bytes passes and one of 10001 is refused with
        // nothing left in contents.
        if (contents.size() > maxBytes) {
            contents.clear();
            return QStringLiteral("> %1 bytes").arg(maxBytes);
        }
    }
}

QString replaceFile(const QString& path, const QByteArray& contents)
{
    // QSaveFile writes a new file beside the old one, syncs it and renames
    // it into place on commit; until then the old file is untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(contents) != contents.size()) {
        // Taken before cancelling, because cancelWriting() sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace kalvent::platform
