#include "storage/DataLock.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace kalvent::storage {

using namespace failure;

namespace {

// Names the data file, which is what the user knows, and the lock file
// that could not be taken.
[[noreturn]] void FailLock(const DataLock::Place& place, int error)
{
    Fail(place.dataFile,
         Text("verrouillage impossible (", "cannot lock (") + Native(place.lock) + ")", error);
}

} // namespace

DataLock::DataLock(Use use, const Place& place)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(place.timeoutMs);
    for (;;) {
        posix::FileDescriptor fd = posix::OpenLockFile(place.lock);
        if (!fd.valid()) {
            const int err = errno;
            // No lock file can be made (read-only, no directory, no inode
            // left): no writer can hold the lock either, since a holder
            // keeps its lock file until it lets go.
            if (use == Reading && (err == EROFS || err == EACCES || err == EPERM || err == ENOENT ||
                                   err == ENOSPC || err == EDQUOT))
                return;
            FailLock(place, err);
        }
        const posix::LockResult result = posix::TryLockExclusive(fd.get());
        if (result == posix::LockResult::Taken) {
            if (posix::IsNamed(fd.get(), place.lock)) {
                m_fd = std::move(fd);
                m_name = place.lock;
                // Writers hold the lock while their temporary file exists:
                // one found now was left by an interrupted operation, and
                // the data file is whole either way.
                posix::RemoveName(place.temporary);
                return;
            }
            // The file was removed by its last holder: try the new one.
        } else if (result == posix::LockResult::Failed) {
            FailLock(place, errno);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw StorageError(
                Native(place.dataFile) +
                Text(" : fichier occupé par une autre instance du programme, réessayez",
                     ": the file is busy, another instance of the program is using it; "
                     "try again"));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

DataLock::~DataLock()
{
    if (m_fd.valid())
        posix::RemoveName(m_name);
}

} // namespace kalvent::storage
