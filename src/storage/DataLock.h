#pragma once

#include "storage/PosixFile.h"

#include <QString>

namespace kalvent::storage {

// Exclusive use of the data file for the length of one operation: flock on
// "KALVENT.lock" beside it. The system drops the lock when its process
// ends, however it ends, so a crash never leaves the file busy; creating
// the lock file needs no data block, so a full disk still reports the
// reason of the write that fails. A QLockFile on the same path takes the
// same flock and so excludes us too.
//
// The holder removes the lock file before it lets go; a waiter that then
// gets the lock of a removed file tries again on the new one. A reader
// that cannot make the lock file (a read-only directory, no inode left)
// goes ahead without the lock: no writer can take it there either.
class DataLock {
public:
    enum Use { Reading, Writing };

    struct Place {
        QString lock;      // the lock file
        QString temporary; // the data file's temporary file, removed once the lock is held
        QString dataFile;  // the data file, as failures name it
        int timeoutMs = 3000;
    };

    DataLock(Use use, const Place& place);
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;
    ~DataLock();

private:
    posix::FileDescriptor m_fd;
    QString m_name;
};

} // namespace kalvent::storage
