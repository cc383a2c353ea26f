#pragma once

// The system calls of storage, all of them: descriptors, whole reads and
// writes, syncs, the atomic replace of a file, the lock's flock, and the
// points at which a test interrupts a write. The program runs on Linux;
// nothing else in storage touches a descriptor.

#include "storage/StorageError.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace kalvent::storage {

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
// Runs the hook, when one is set, at `point`.
void RunFaultPoint(FaultPoint point);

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

namespace posix {

// One open descriptor, closed when it goes.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    ~FileDescriptor();
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes and returns 0 or the errno of the failure: a failed close can
    // be the first sign of a lost write (NFS, quotas).
    int close();

private:
    int m_fd;
};

enum class Access { Read, ReadWrite };

// Opens a file that must be regular without waiting on it: a FIFO or a
// device in its place would block or act on being read. Anything else than
// a regular file is refused by kind (StorageError). Returns an invalid
// descriptor, errno set, when the name cannot be opened.
FileDescriptor OpenRegular(const QString& path, Access access);
// The same, a name that cannot be opened a StorageError.
FileDescriptor OpenExisting(const QString& path, Access access);
// A new empty file, read and write, never through a link; invalid (errno
// set) when the name exists or cannot be made.
FileDescriptor CreateNew(const QString& path);
// The lock file at `path`, created when missing (mode 0644), never through
// a link (a link there is refused by kind). Invalid, errno set, when it
// cannot be opened or made.
FileDescriptor OpenLockFile(const QString& path);

// The size of an open regular file (StorageError naming `path` otherwise).
long long FileSize(int fd, const QString& path);
// The permission bits of an open file (0644 when they cannot be read).
unsigned ModeOf(int fd);
// Reads `size` bytes at `offset`; returns 0 or the errno of the failure. A
// file that ends early (it cannot shrink while we hold the lock) is EIO.
int ReadAll(int fd, std::uint8_t* data, std::size_t size, long long offset);
// Writes every byte at `offset`; returns 0 or the errno of the failure.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size, long long offset);
// Cuts the file to `size` bytes, as many times as a signal interrupts.
void TruncateTo(int fd, long long size);
// The data of the file on the disk: 0 or the errno of the failure.
int SyncData(int fd);
// Makes the latest rename or creation in the directory durable: 0 or the
// errno. A file system that cannot sync a directory is no failure of ours.
int SyncDirectory(const QString& dir);
// Creates the directory and its parents (StorageError on failure).
void MakeDirectories(const QString& dir);
// Removes the name; a failure is ignored (the name was a leftover).
void RemoveName(const QString& path);

// The real file that a symbolic link at `path` leads to; none when `path`
// is no link or a dangling one (opening the name then reports it). A link
// to anything but a regular file, or to a name that is not valid UTF-8,
// is refused with a StorageError naming `path`.
std::optional<QString> LinkTarget(const QString& path);

enum class LockResult { Taken, Busy, Failed };
// An exclusive flock without waiting; Failed leaves errno set.
LockResult TryLockExclusive(int fd);
// Whether the open file is still the one named `path` (a lock file removed
// by its last holder is not).
bool IsNamed(int fd, const QString& path);

} // namespace posix

} // namespace kalvent::storage
