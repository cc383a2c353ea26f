#pragma once

#include "core/ApplicationRecord.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace kalvent::storage {

// An input/output failure on the data file. what() names the file and the
// system's reason; the windows show it through the generic error report.
// Texts are UTF-8, in SharedState.CurrentLanguage where they are our own.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file was readable but the operation cannot apply to it: the record
// number is outside the file, the record is damaged, or another instance of
// the program changed the record since it was listed or read. Nothing was
// written. kalvent-cli reports these as bad arguments rather than as
// input/output failures.
class RecordError : public StorageError {
public:
    using StorageError::StorageError;
};

// The fixed data directory: "VRQL" in $XDG_DATA_HOME (or ~/.local/share).
// The data file works through POSIX calls: the program runs on Linux.
// Tests point it at a temporary folder.
QString DataDirectory();
void SetDataDirectory(const QString& dir);
QString DataFilePath();      // <dir>/KALVENT.Dat
QString TemporaryFilePath(); // <dir>/Provis.Dat
// The fixed directory itself, whatever SetDataDirectory chose.
QString DefaultDataDirectory();
// <dir>/KALVENT.lock: every operation holds an exclusive flock on it while
// it works (as a QLockFile does), so that two instances of the program can
// share the data file. It is removed when the operation ends.
//
// When KALVENT.Dat is a symbolic link (a data file kept in a shared place),
// each operation resolves it once as it begins, and then appends, replaces
// and locks beside the real file: its Provis.Dat and KALVENT.lock are in
// the real file's directory. A lock file, a temporary file or a new data
// file is never created through a link, and anything but a regular file at
// the data file's name or the lock's is refused with a StorageError saying
// what stands there.
QString LockFilePath();
// How long an operation waits for another instance before it reports the
// file as busy (milliseconds; 3000 by default).
void SetLockTimeout(int milliseconds);

// Creates the directory and an empty data file when they do not exist, and
// removes a temporary file that an interrupted save or deletion left behind.
void EnsureDataFile();

// Writes SharedState.CurrentApplication: appended (and RecordNumber set to
// its position) when MenuMode is 1, in place of record RecordNumber
// otherwise. Clears SharedState.Modified.
//
// An append writes the 356 bytes past the last whole record and syncs them;
// a failure cuts the file back to its earlier size. An overwrite replaces
// the whole file atomically (a temporary file, synced, renamed over), and
// first checks that record RecordNumber still holds the bytes that were
// read (RecordError otherwise). On any failure the data file keeps its
// earlier content and Modified stays as it was.
//
// Once the record is in the file (the append synced, or the replacement
// renamed into place) the save is made and returns normally; a step that
// fails after that (closing the file, syncing the directory) is kept in
// LastWarning().
void SaveApplication();

// Builds and sorts SharedState.BrowserIndex (order 0 by reference, 1 by
// customer), sets RecordNumber to the first entry, returns the number of
// entries. Returns 0 on an empty file; the caller shows the message. A
// missing file is a StorageError (it is not created here). Every record
// passes through CurrentApplication, which holds the last one afterwards.
// A damaged record is listed too, its texts cut to 30.
int ListApplications(int order);

// row 1..n of the list: RecordNumber = position of entry row - 1.
void PickListed(int row);

// Loads record RecordNumber into CurrentApplication and copies reference,
// customer and shaft into SharedState (Reference, Customer,
// CycleReferenceShaft). Returns true for a uniform application, false for
// a load cycle. A damaged record is refused with a StorageError naming the
// record and the field.
bool ReadApplication();

// First step of a deletion: loads record RecordNumber into
// CurrentApplication, for the confirmation question.
void ReadForDeletion();

// Removes record RecordNumber by an atomic replace of the data file.
// Returns true when deleted; false (the file unchanged) when not.
//
// Every input/output failure of a deletion (file missing or unreadable,
// file busy, lock refused, temporary file not writable, disk full, sync or
// rename refused) leaves the data file byte for byte as it was and no
// temporary file behind, and returns false, so that the window shows
// "Effacement non effectué" / "Not deleted"; LastDeletionFailure() then
// gives the failure's text (file and system's reason) for the window to
// show as well. A RecordError is thrown, with nothing changed, when record
// RecordNumber is outside the file or was changed by another instance
// since it was listed or read. Once the replacement is renamed into place
// the record is gone and true is returned; a failure to sync the directory
// after the rename (the record may come back after a power loss) is kept
// in LastWarning(). A damaged record can be deleted. Every record passes
// through CurrentApplication, which holds the last one of the file as it
// was before the deletion.
bool DeleteApplication();
// The reason of the last DeleteApplication that returned false (UTF-8,
// names the file); empty after a successful one.
std::string LastDeletionFailure();
// After a SaveApplication or DeleteApplication that made its change: the
// step that failed afterwards, with the file and the system's reason
// (UTF-8, in CurrentLanguage); empty when every step succeeded. The change
// stands; the caller reports it as made and shows this as a warning.
std::string LastWarning();

// A new file that replaces `target` in one atomic rename once it is whole:
// there is always either the old file or the new one at that name. Every
// file the program writes goes through it: the data file's rewrite, the
// sheets and the printed documents.
//
// The constructor creates the new file beside the target with O_CREAT |
// O_EXCL | O_NOFOLLOW, a file that nobody else can have made (by default
// ".<name>.<random>", mode 0666 less the umask). A link planted at the
// target is replaced, never followed; a device, FIFO or folder there is
// refused. write() appends; commit() syncs the data, closes, renames over
// the target and syncs the directory. Every failure up to the rename throws
// StorageError (file, step and the system's reason) and removes the new
// file, as does destruction without commit(): the target is as it was.
// After the rename the change is made: commit() returns the failure of a
// later step as a warning (empty when none).
class ReplacingFile {
public:
    struct Options {
        QString temporary;        // the new file's fixed name; empty: a fresh one
        int mode = 0666;          // creation mode, less the umask unless exactMode
        bool exactMode = false;   // the mode exactly, umask or not
        bool faultPoints = false; // runs the fault points of the data file's replace
    };
    explicit ReplacingFile(const QString& target);
    ReplacingFile(const QString& target, const Options& options);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    void write(std::span<const std::uint8_t> bytes);
    std::string commit();

private:
    void discard();

    QString m_target;
    QString m_directory;
    QString m_temporary;
    Options m_options;
    int m_fd = -1;
    long long m_size = 0;
    bool m_renamed = false;
};

// The first field of a record that is out of its range, with its value, as
// "periodCount = 0": a text length above 30, a reference shaft other than
// 0 or 1, a period count outside 1..14, a ratio index above 8, a sector
// outside 1..360, a life below 25000 h. Empty when the record is sound.
std::optional<std::string> RecordDamage(const ApplicationRecord& record);

// The whole records of the data file, as stored (a partial tail ignored),
// read under the lock. Throws StorageError when the file cannot be read.
std::vector<RecordBytes> ReadAllRecords();

// Points at which a test can interrupt a write: the hook may throw (a
// failure at that point) or end the process (a crash at that point).
enum class FaultPoint {
    LockTaken,        // before anything is written
    TemporaryCreated, // replace: temporary file open and empty
    TemporaryWritten, // replace: every byte written, not yet synced
    TemporarySynced,  // replace: temporary file synced and closed
    Renamed,          // replace: temporary renamed over the data file
    DirectorySynced,  // replace: directory synced, operation complete
    Appended,         // append: record written, not yet synced
    AppendSynced,     // append: record synced, operation complete
};
// A StorageError thrown at Renamed, DirectorySynced or AppendSynced comes
// after the change was made: it becomes LastWarning(), as a real failure
// there would.
using FaultHook = std::function<void(FaultPoint)>;
// An empty hook removes it.
void SetFaultHook(FaultHook hook);

} // namespace kalvent::storage
