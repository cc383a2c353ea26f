#pragma once

#include "core/ApplicationRecord.h"
#include "storage/PosixFile.h"
#include "storage/StorageError.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalvent::storage {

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

// How a save writes: after the last record (a new application, every time
// it is saved) or in place of a record that was read.
enum class SaveMode { Append, Overwrite };

// Writes SharedState.CurrentApplication: appended past the last record
// (Append; `record` is not used), or in place of record `record`
// (Overwrite; the record one past the last is appended). Sets RecordNumber
// to the record written, returns it, and clears SharedState.Modified.
//
// An append writes the 356 bytes past the last whole record and syncs them;
// a failure cuts the file back to its earlier size. An overwrite replaces
// the whole file atomically (a temporary file, synced, renamed over), and
// first checks that the record still holds the bytes that were listed or
// read (RecordError otherwise). On any failure the data file keeps its
// earlier content and Modified stays as it was.
//
// Once the record is in the file (the append synced, or the replacement
// renamed into place) the save is made and returns normally; a step that
// fails after that (closing the file, syncing the directory) is kept in
// LastWarning().
std::int32_t SaveApplication(SaveMode mode, std::int32_t record = -1);

// Builds and sorts SharedState.BrowserIndex (order 0 by reference, 1 by
// customer), sets RecordNumber to the first entry, returns the number of
// entries. Returns 0 on an empty file; the caller shows the message. A
// missing file is a StorageError (it is not created here). Every record
// passes through CurrentApplication, which holds the last one afterwards.
// A damaged record is listed too, its texts cut to 30.
//
// The file is read in pieces, twice under one lock (the keys, then the
// texts of the entries): what stays is the list and a 64-bit digest of
// each record, by which a later read, save or deletion of a listed record
// finds out whether another instance changed it.
int ListApplications(int order);

// row 1..n of the list: RecordNumber = position of entry row - 1.
void PickListed(int row);

// Loads record `record` into CurrentApplication and copies reference,
// customer and shaft into SharedState (Reference, Customer,
// CycleReferenceShaft). Returns true for a uniform application, false for
// a load cycle. A damaged record is refused with a StorageError naming the
// record and the field.
bool ReadApplication(std::int32_t record);

// First step of a deletion: loads record `record` into CurrentApplication,
// for the confirmation question.
void ReadForDeletion(std::int32_t record);

// Removes record `record` by an atomic replace of the data file. Returns
// true when deleted; false (the file unchanged) when not.
//
// Every input/output failure of a deletion (file missing or unreadable,
// file busy, lock refused, temporary file not writable, disk full, sync or
// rename refused) leaves the data file byte for byte as it was and no
// temporary file behind, and returns false, so that the window shows
// "Effacement non effectué" / "Not deleted"; LastDeletionFailure() then
// gives the failure's text (file and system's reason) for the window to
// show as well. A RecordError is thrown, with nothing changed, when the
// record is outside the file or was changed by another instance since it
// was listed or read. Once the replacement is renamed into place the
// record is gone and true is returned; a failure to sync the directory
// after the rename (the record may come back after a power loss) is kept
// in LastWarning(). A damaged record can be deleted. Every record passes
// through CurrentApplication, which holds the last one of the file as it
// was before the deletion.
bool DeleteApplication(std::int32_t record);
// The reason of the last DeleteApplication that returned false (UTF-8,
// names the file); empty after a successful one.
std::string LastDeletionFailure();
// After a SaveApplication or DeleteApplication that made its change: the
// step that failed afterwards, with the file and the system's reason
// (UTF-8, in CurrentLanguage); empty when every step succeeded. The change
// stands; the caller reports it as made and shows this as a warning.
std::string LastWarning();

// The first field of a record that is out of its range, with its value, as
// "periodCount = 0": a text length above 30, a reference shaft other than
// 0 or 1, a period count outside 1..14, a ratio index above 8, a sector
// outside 1..360, a life below 25000 h. Empty when the record is sound.
std::optional<std::string> RecordDamage(const ApplicationRecord& record);

// The whole records of the data file, as stored (a partial tail ignored),
// read under the lock. Throws StorageError when the file cannot be read.
std::vector<RecordBytes> ReadAllRecords();

} // namespace kalvent::storage
