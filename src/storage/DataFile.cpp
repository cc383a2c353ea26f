#include "storage/DataFile.h"

#include "core/SharedState.h"
#include "storage/ListingOrder.h"
#include "storage/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvent::storage {
namespace {

std::optional<QString> g_directory; // set by SetDataDirectory
int g_lockTimeoutMs = 3000;
FaultHook g_faultHook;
std::string g_lastDeletionFailure;
std::string g_lastWarning;

// What this instance last read or listed of one record: an overwrite or a
// deletion of that record goes ahead only while the file still holds these
// bytes, so that a change made by another instance is never lost.
struct Expectation {
    bool valid = false;
    std::int32_t record = 0;
    RecordBytes bytes{};
};
Expectation g_expected;
// The whole records of the last listing, for PickListed.
std::vector<std::uint8_t> g_listed;

// ---------------------------------------------------------------- texts

bool English()
{
    return SharedState.CurrentLanguage == kalvent::English;
}

std::string Text(const char* french, const char* english)
{
    return English() ? english : french;
}

std::string Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

std::string Reason(int error)
{
    return std::strerror(error);
}

[[noreturn]] void Fail(const QString& path, const std::string& action, int error)
{
    throw StorageError(Native(path) + (English() ? ": " : " : ") + action +
                       (English() ? ": " : " : ") + Reason(error));
}

std::string Message(const QString& path, const std::string& action, int error)
{
    return Native(path) + (English() ? ": " : " : ") + action + (English() ? ": " : " : ") +
           Reason(error);
}

std::string ActionOpen()
{
    return Text("ouverture impossible", "cannot open");
}
std::string ActionRead()
{
    return Text("lecture impossible", "cannot read");
}
std::string ActionCreate()
{
    return Text("création impossible", "cannot create");
}
std::string ActionWrite()
{
    return Text("écriture impossible", "cannot write");
}
std::string ActionSync()
{
    return Text("synchronisation impossible", "cannot sync");
}
std::string ActionClose()
{
    return Text("fermeture impossible", "cannot close");
}

void Fault(FaultPoint point)
{
    if (g_faultHook)
        g_faultHook(point);
}

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// ---------------------------------------------------------------- files

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes and reports the result: a failed close can be the first sign
    // of a lost write (NFS, quotas).
    int close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

int OpenFile(const QString& path, int flags, mode_t mode = 0644)
{
    int fd;
    do {
        fd = ::open(Encoded(path).constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int SyncData(int fd)
{
#if defined(__APPLE__)
    return ::fsync(fd);
#else
    return ::fdatasync(fd);
#endif
}

// Writes every byte at `offset`; returns 0 or the errno of the failure.
int WriteAll(int fd, const std::uint8_t* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

// Reads `size` bytes at `offset`; returns 0 or the errno of the failure. A
// file that ends early (it cannot shrink while we hold the lock) is EIO.
int ReadAll(int fd, std::uint8_t* data, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

// What stands at a name where a regular file belongs, for the refusal.
std::string KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return Text("un tube nommé (FIFO)", "a named pipe (FIFO)");
    if (S_ISCHR(mode))
        return Text("un périphérique en mode caractère", "a character device");
    if (S_ISBLK(mode))
        return Text("un périphérique en mode bloc", "a block device");
    if (S_ISDIR(mode))
        return Text("un répertoire", "a directory");
    if (S_ISSOCK(mode))
        return Text("une socket", "a socket");
    if (S_ISLNK(mode))
        return Text("un lien symbolique", "a symbolic link");
    return Text("un fichier spécial", "a special file");
}

[[noreturn]] void FailNotRegular(const QString& path, mode_t mode)
{
    throw StorageError(Native(path) +
                       (English()
                            ? ": not a regular file but " + KindOf(mode) + "; refused"
                            : " : pas un fichier ordinaire mais " + KindOf(mode) + " ; refusé"));
}

void CheckRegular(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Fail(path, ActionRead(), errno);
    if (!S_ISREG(st.st_mode))
        FailNotRegular(path, st.st_mode);
}

off_t FileSize(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Fail(path, ActionRead(), errno);
    if (!S_ISREG(st.st_mode))
        FailNotRegular(path, st.st_mode);
    return st.st_size;
}

std::size_t WholeRecords(off_t size)
{
    return static_cast<std::size_t>(size) / kRecordSize;
}

// The whole records of an open data file, a partial tail left out.
std::vector<std::uint8_t> ReadWholeRecords(int fd, const QString& path)
{
    const std::size_t n = WholeRecords(FileSize(fd, path));
    std::vector<std::uint8_t> bytes(n * kRecordSize);
    if (const int err = ReadAll(fd, bytes.data(), bytes.size(), 0))
        Fail(path, ActionRead(), err);
    return bytes;
}

// Opens a file that must be regular without waiting on it: a FIFO or a
// device in its place would block or act on being read. Anything else than
// a regular file is refused, by kind. Returns an invalid descriptor (errno
// set) when the name cannot be opened.
FileDescriptor OpenRegular(const QString& path, int flags)
{
    FileDescriptor fd(OpenFile(path, flags | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        if (errno == EISDIR)
            FailNotRegular(path, S_IFDIR);
        return fd;
    }
    CheckRegular(fd.get(), path);
    return fd;
}

FileDescriptor OpenExisting(const QString& path, int flags)
{
    FileDescriptor fd = OpenRegular(path, flags);
    if (!fd.valid())
        Fail(path, ActionOpen(), errno);
    return fd;
}

// Makes the latest rename or creation in the directory durable. File
// systems that cannot sync a directory say so with EINVAL; that is no
// failure of ours.
int SyncDirectory(const QString& dir)
{
    FileDescriptor fd(OpenFile(dir, O_RDONLY | O_DIRECTORY));
    if (!fd.valid())
        return errno;
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return errno;
    return 0;
}

// A failure while the replacement is prepared, before the rename: the
// target is untouched and the temporary file is gone.
class ReplaceNotDone : public StorageError {
public:
    using StorageError::StorageError;
};

// Where one operation finds its files: the data file with a symbolic link
// at its name resolved once, as the operation begins, and the temporary
// file and the lock beside the real file, so that an append, a replace and
// the lock all reach the same file through the same link.
struct Place {
    QString file;
    QString directory;
    QString temporary() const { return directory + QStringLiteral("/Provis.Dat"); }
    QString lock() const { return directory + QStringLiteral("/KALVENT.lock"); }
};
std::optional<Place> g_place; // set for the length of one operation

Place Locate()
{
    Place place{DataFilePath(), DataDirectory()};
    const QByteArray name = Encoded(place.file);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return place;
    char* real = ::realpath(name.constData(), nullptr);
    if (real == nullptr)
        return place; // a dangling link: opening the name reports it
    const QByteArray bytes(real);
    std::free(real);
    const QString path = QFile::decodeName(bytes);
    if (QFile::encodeName(path) != bytes)
        throw StorageError(Native(place.file) +
                           Text(" : le lien mène à un nom qui n'est pas du texte UTF-8 valide",
                                ": the link leads to a name that is not valid UTF-8 text"));
    // A link to a device or a FIFO is refused here, before a lock file is
    // made beside it.
    if (::stat(bytes.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        FailNotRegular(place.file, st.st_mode);
    place.file = path;
    place.directory = path.left(std::max<qsizetype>(1, path.lastIndexOf(QLatin1Char('/'))));
    return place;
}

// The place of the operation in progress.
Place Here()
{
    return g_place ? *g_place : Locate();
}

// Resolves the data file's place for one public operation and forgets it
// when the operation ends, however it ends.
class Located {
public:
    Located() { g_place = Locate(); }
    Located(const Located&) = delete;
    Located& operator=(const Located&) = delete;
    ~Located() { g_place.reset(); }
};

// A name for a new file beside `target` that no one is expected to use:
// ".<name>.<12 random letters>".
QString FreshNameBeside(const QString& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    QString name =
        target.left(slash + 1) + QLatin1Char('.') + target.mid(slash + 1) + QLatin1Char('.');
    for (int i = 0; i < 12; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
    return name;
}

} // namespace

// ---------------------------------------------------------------- replacing file

ReplacingFile::ReplacingFile(const QString& target) : ReplacingFile(target, Options{}) {}

ReplacingFile::ReplacingFile(const QString& target, const Options& options)
    : m_target(target), m_options(options)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    m_directory = slash < 0 ? QStringLiteral(".") : target.left(std::max<qsizetype>(1, slash));
    // A name that holds a device, a FIFO or a folder is not ours to replace;
    // a link there is replaced itself, never followed.
    struct stat st {};
    if (::lstat(Encoded(target).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
        !S_ISLNK(st.st_mode))
        FailNotRegular(target, st.st_mode);

    // O_EXCL refuses an existing name, and with it a link planted there:
    // the new file is one that nobody else can have made. A file left at a
    // fixed name is removed first (the caller holds the lock that makes it
    // a leftover); without one, fresh names are tried.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    const auto mode = static_cast<mode_t>(options.mode);
    for (int attempt = 0; m_fd < 0; ++attempt) {
        const QString name =
            options.temporary.isEmpty() ? FreshNameBeside(target) : options.temporary;
        m_fd = OpenFile(name, flags, mode);
        if (m_fd >= 0) {
            m_temporary = name;
            break;
        }
        if (errno != EEXIST || attempt >= (options.temporary.isEmpty() ? 100 : 1))
            Fail(name, ActionCreate(), errno);
        if (!options.temporary.isEmpty())
            ::unlink(Encoded(name).constData());
    }
    try {
        if (options.exactMode)
            ::fchmod(m_fd, mode); // the umask applied at creation
        if (options.faultPoints)
            Fault(FaultPoint::TemporaryCreated);
    } catch (...) {
        discard();
        throw;
    }
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

void ReplacingFile::discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.isEmpty() && !m_renamed)
        ::unlink(Encoded(m_temporary).constData());
    m_temporary.clear();
}

void ReplacingFile::write(std::span<const std::uint8_t> bytes)
{
    if (m_fd < 0)
        Fail(m_target, ActionWrite(), EBADF);
    if (const int err = WriteAll(m_fd, bytes.data(), bytes.size(), static_cast<off_t>(m_size))) {
        const QString temporary = m_temporary;
        discard();
        Fail(temporary, ActionWrite(), err);
    }
    m_size += static_cast<long long>(bytes.size());
}

std::string ReplacingFile::commit()
{
    const auto fault = [this](FaultPoint point) {
        if (m_options.faultPoints)
            Fault(point);
    };
    if (m_fd < 0)
        Fail(m_target, ActionWrite(), EBADF);
    try {
        fault(FaultPoint::TemporaryWritten);
        if (SyncData(m_fd) != 0)
            Fail(m_temporary, ActionSync(), errno);
        const int closed = ::close(m_fd);
        m_fd = -1;
        if (closed != 0)
            Fail(m_temporary, ActionClose(), errno);
        fault(FaultPoint::TemporarySynced);
        if (::rename(Encoded(m_temporary).constData(), Encoded(m_target).constData()) != 0)
            Fail(m_target, Text("remplacement impossible", "cannot replace"), errno);
    } catch (...) {
        discard();
        throw;
    }
    m_renamed = true;
    m_temporary.clear();
    // The file is in place: the change is made, and a later failure is a
    // warning for the caller to pass on.
    std::string warning;
    try {
        fault(FaultPoint::Renamed);
        if (const int err = SyncDirectory(m_directory))
            warning = Message(
                m_directory,
                Text("synchronisation du répertoire impossible", "cannot sync the directory"), err);
        fault(FaultPoint::DirectorySynced);
    } catch (const StorageError& e) {
        warning = e.what();
    }
    return warning;
}

namespace {

// The data file's rewrite: Provis.Dat beside the real data file, with the
// data file's own mode.
// On a failure before the rename the temporary file is removed and
// ReplaceNotDone thrown; the data file is as it was.
std::string ReplaceDataFile(std::initializer_list<std::span<const std::uint8_t>> parts, mode_t mode)
{
    const Place place = Here();
    try {
        ReplacingFile file(place.file, {place.temporary(), static_cast<int>(mode), true, true});
        for (const auto& part : parts)
            file.write(part);
        return file.commit();
    } catch (const StorageError& e) {
        throw ReplaceNotDone(e.what());
    }
}

mode_t ModeOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return 0644;
    return st.st_mode & 07777;
}

// ---------------------------------------------------------------- lock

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

    explicit DataLock(Use use)
    {
        const QString path = Here().lock();
        const QByteArray name = Encoded(path);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(g_lockTimeoutMs);
        for (;;) {
            // Never through a link planted at its name: that would make
            // even a listing create or truncate a file elsewhere.
            FileDescriptor fd(
                OpenFile(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644));
            if (!fd.valid() && errno == ELOOP)
                FailNotRegular(path, S_IFLNK);
            if (fd.valid())
                CheckRegular(fd.get(), path);
            if (!fd.valid()) {
                const int err = errno;
                // No lock file can be made (read-only, no directory, no
                // inode left): no writer can hold the lock either, since
                // a holder keeps its lock file until it lets go.
                if (use == Reading && (err == EROFS || err == EACCES || err == EPERM ||
                                       err == ENOENT || err == ENOSPC || err == EDQUOT))
                    return;
                FailLock(path, err);
            }
            if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
                struct stat held {};
                struct stat named {};
                if (::fstat(fd.get(), &held) == 0 && ::stat(name.constData(), &named) == 0 &&
                    held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
                    m_fd = std::move(fd);
                    m_name = name;
                    // Writers hold the lock while their temporary file
                    // exists: one found now was left by an interrupted
                    // operation, and the data file is whole either way.
                    ::unlink(Encoded(Here().temporary()).constData());
                    return;
                }
                // The file was removed by its last holder: try the new one.
            } else if (errno != EWOULDBLOCK && errno != EINTR) {
                FailLock(path, errno);
            }
            if (std::chrono::steady_clock::now() >= deadline)
                throw StorageError(
                    Native(DataFilePath()) +
                    Text(" : fichier occupé par une autre instance du programme, réessayez",
                         ": the file is busy, another instance of the program is using it; "
                         "try again"));
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    DataLock(const DataLock&) = delete;
    DataLock& operator=(const DataLock&) = delete;
    ~DataLock()
    {
        if (m_fd.valid())
            ::unlink(m_name.constData());
    }

private:
    // Names the data file, which is what the user knows, and the lock file
    // that could not be taken.
    [[noreturn]] static void FailLock(const QString& lockPath, int error)
    {
        Fail(DataFilePath(),
             Text("verrouillage impossible (", "cannot lock (") + Native(lockPath) + ")", error);
    }

    FileDescriptor m_fd;
    QByteArray m_name;
};

// ---------------------------------------------------------------- records

RecordBytes BytesAt(const std::vector<std::uint8_t>& file, std::size_t record)
{
    RecordBytes r{};
    std::memcpy(r.data(), file.data() + record * kRecordSize, kRecordSize);
    return r;
}

std::string Utf8(std::string_view windows1252)
{
    return FromWindows1252(windows1252).toStdString();
}

void CheckRecordNumber(std::int32_t record, std::size_t count)
{
    if (record >= 0 && static_cast<std::size_t>(record) < count)
        return;
    throw RecordError(
        Native(DataFilePath()) +
        (English() ? ": record " + std::to_string(record) + " does not exist; the file holds " +
                         std::to_string(count) + " records"
                   : " : l'enregistrement " + std::to_string(record) +
                         " n'existe pas ; le fichier en contient " + std::to_string(count)));
}

// Refuses to act on record `record` when it no longer holds what this
// instance read or listed.
[[noreturn]] void ChangedElsewhere(std::int32_t record)
{
    throw RecordError(
        Native(DataFilePath()) +
        (English() ? ": record " + std::to_string(record) +
                         " was changed by another instance of the program since it was read; "
                         "list the applications again. Nothing was changed."
                   : " : l'enregistrement " + std::to_string(record) +
                         " a été modifié par une autre instance du programme depuis sa "
                         "lecture ; affichez de nouveau la liste. Rien n'a été modifié."));
}

void CheckUnchanged(std::int32_t record, const RecordBytes& stored)
{
    if (!g_expected.valid || g_expected.record != record || g_expected.bytes == stored)
        return;
    ChangedElsewhere(record);
}

// A record that was read or listed and is now beyond the end of the file
// was removed by another instance.
void CheckStillThere(std::int32_t record, std::size_t count)
{
    if (g_expected.valid && g_expected.record == record && record >= 0 &&
        static_cast<std::size_t>(record) >= count)
        ChangedElsewhere(record);
}

void Expect(std::int32_t record, const RecordBytes& bytes)
{
    g_expected.valid = true;
    g_expected.record = record;
    g_expected.bytes = bytes;
}

void ForgetReadState()
{
    g_expected = Expectation{};
    g_listed.clear();
    g_listed.shrink_to_fit();
}

// Creates the file when missing; the lock is held and the directory exists.
void EnsureFileLocked()
{
    const QString path = Here().file;
    FileDescriptor fd = OpenRegular(path, O_RDWR);
    if (!fd.valid()) {
        if (errno != ENOENT)
            Fail(path, ActionOpen(), errno);
        fd = FileDescriptor(OpenFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW));
        if (!fd.valid())
            Fail(path, ActionCreate(), errno);
        if (const int err = SyncDirectory(Here().directory))
            Fail(Here().directory, ActionSync(), err);
    }
    // Nothing was written through this descriptor: its close has nothing
    // to lose.
    fd.close();
}

void MakeDirectory()
{
    std::error_code ec;
    std::filesystem::create_directories(
        std::filesystem::path(Encoded(DataDirectory()).toStdString()), ec);
    if (ec)
        Fail(DataDirectory(),
             Text("création du répertoire impossible", "cannot create the directory"), ec.value());
}

// ---------------------------------------------------------------- sorting

std::string_view TextAt(const std::uint8_t* record, std::size_t at)
{
    const std::size_t length = std::min<std::size_t>(record[at], kTextCapacity);
    return {reinterpret_cast<const char*>(record + at + 1), length};
}

constexpr std::size_t kReferenceAt = 0;
constexpr std::size_t kCustomerAt = 31;

// The record numbers in the order of the browser, by reference or by
// customer.
std::vector<std::int32_t> SortedByReference(const std::vector<std::uint8_t>& file, std::size_t n)
{
    std::vector<ListingKey> keys;
    keys.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        keys.push_back(ReferenceKey(TextAt(file.data() + k * kRecordSize, kReferenceAt),
                                    static_cast<std::int32_t>(k)));
    return ReferenceOrder(std::move(keys));
}

std::vector<std::int32_t> SortedByCustomer(const std::vector<std::uint8_t>& file, std::size_t n)
{
    std::vector<ListingKey> keys;
    keys.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        keys.push_back(CustomerKey(TextAt(file.data() + k * kRecordSize, kCustomerAt),
                                   static_cast<std::int32_t>(k)));
    return CustomerOrder(std::move(keys));
}

} // namespace

// ---------------------------------------------------------------- directory

QString DefaultDataDirectory()
{
    // A relative XDG_DATA_HOME is invalid and ignored, as the base
    // directory convention asks.
    const QString xdg = qEnvironmentVariable("XDG_DATA_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg + QStringLiteral("/VRQL");
    return QDir::homePath() + QStringLiteral("/.local/share/VRQL");
}

QString DataDirectory()
{
    return g_directory ? *g_directory : DefaultDataDirectory();
}

void SetDataDirectory(const QString& dir)
{
    g_directory = dir;
    ForgetReadState();
}

QString DataFilePath()
{
    return DataDirectory() + QStringLiteral("/KALVENT.Dat");
}
QString TemporaryFilePath()
{
    return DataDirectory() + QStringLiteral("/Provis.Dat");
}
QString LockFilePath()
{
    return DataDirectory() + QStringLiteral("/KALVENT.lock");
}

void SetLockTimeout(int milliseconds)
{
    g_lockTimeoutMs = std::max(0, milliseconds);
}

void SetFaultHook(FaultHook hook)
{
    g_faultHook = std::move(hook);
}

// ---------------------------------------------------------------- operations

void EnsureDataFile()
{
    MakeDirectory();
    const Located located;
    DataLock lock(DataLock::Writing);
    EnsureFileLocked();
}

void SaveApplication()
{
    g_lastWarning.clear();
    MakeDirectory();
    const Located located;
    DataLock lock(DataLock::Writing);
    EnsureFileLocked();
    Fault(FaultPoint::LockTaken);

    const QString path = Here().file;
    const RecordBytes record = EncodeRecord(SharedState.CurrentApplication);
    FileDescriptor fd = OpenExisting(path, O_RDWR);
    const off_t size = FileSize(fd.get(), path);
    const std::size_t count = WholeRecords(size);
    std::int32_t target = SharedState.RecordNumber;
    if (SharedState.MenuMode == 1)
        target = static_cast<std::int32_t>(count);
    else {
        CheckStillThere(target, count);
        if (target != static_cast<std::int32_t>(count))
            CheckRecordNumber(target, count);
    }

    const auto at = static_cast<std::size_t>(target);
    if (at == count && static_cast<off_t>(count * kRecordSize) == size) {
        // Appending past the end: a crash can at most leave a partial tail,
        // which readers ignore. A failed write or sync cuts the file back.
        const off_t end = static_cast<off_t>(count * kRecordSize);
        const auto undo = [&](int err) {
            while (::ftruncate(fd.get(), end) != 0 && errno == EINTR) {
            }
            Fail(path, ActionWrite(), err);
        };
        if (const int err = WriteAll(fd.get(), record.data(), record.size(), end))
            undo(err);
        try {
            Fault(FaultPoint::Appended);
        } catch (...) {
            while (::ftruncate(fd.get(), end) != 0 && errno == EINTR) {
            }
            throw;
        }
        if (SyncData(fd.get()) != 0)
            undo(errno);
        // The record is written and synced: the save is made, and what
        // fails from here on is a warning, never a failure that a retry
        // would answer with a second copy.
        try {
            if (fd.close() != 0)
                g_lastWarning = Message(path, ActionClose(), errno);
            Fault(FaultPoint::AppendSynced);
        } catch (const StorageError& e) {
            g_lastWarning = e.what();
        }
    } else {
        // In place, or after a partial tail: the whole file is replaced, so
        // that it is never half old and half new.
        const std::vector<std::uint8_t> file = ReadWholeRecords(fd.get(), path);
        if (at < count)
            CheckUnchanged(target, BytesAt(file, at));
        const mode_t mode = ModeOf(fd.get());
        fd.close();
        const std::span<const std::uint8_t> all(file);
        const std::size_t cut = at * kRecordSize;
        const std::size_t resume = std::min(file.size(), cut + kRecordSize);
        try {
            g_lastWarning = ReplaceDataFile(
                {all.subspan(0, cut), std::span<const std::uint8_t>(record), all.subspan(resume)},
                mode);
        } catch (const ReplaceNotDone& e) {
            throw StorageError(e.what());
        }
    }

    SharedState.RecordNumber = target;
    Expect(target, record);
    if (!g_listed.empty() && at * kRecordSize + kRecordSize <= g_listed.size())
        std::memcpy(g_listed.data() + at * kRecordSize, record.data(), kRecordSize);
    SharedState.Modified = false;
}

int ListApplications(int order)
{
    std::vector<std::uint8_t> file;
    {
        const Located located;
        DataLock lock(DataLock::Reading);
        const FileDescriptor fd = OpenExisting(Here().file, O_RDONLY);
        file = ReadWholeRecords(fd.get(), Here().file);
    }
    const std::size_t n = file.size() / kRecordSize;
    auto& index = SharedState.BrowserIndex;
    if (n == 0) {
        index.clear();
        ForgetReadState();
        return 0;
    }

    const std::vector<std::int32_t> sorted =
        order == 1 ? SortedByCustomer(file, n) : SortedByReference(file, n);
    index.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t* r = file.data() + static_cast<std::size_t>(sorted[i]) * kRecordSize;
        BrowserEntry& e = index[i];
        e.reference.assign(TextAt(r, kReferenceAt));
        e.customer.assign(TextAt(r, kCustomerAt));
        e.position = sorted[i];
    }
    // Every record has passed through the working copy; the last one stays.
    SharedState.CurrentApplication =
        DecodeRecord(std::span<const std::uint8_t>(file).subspan((n - 1) * kRecordSize));
    SharedState.RecordNumber = index[0].position;
    g_listed = std::move(file);
    Expect(SharedState.RecordNumber,
           BytesAt(g_listed, static_cast<std::size_t>(SharedState.RecordNumber)));
    return static_cast<int>(n);
}

void PickListed(int row)
{
    const auto& index = SharedState.BrowserIndex;
    if (row < 1 || static_cast<std::size_t>(row) > index.size())
        return;
    const std::int32_t position = index[static_cast<std::size_t>(row - 1)].position;
    SharedState.RecordNumber = position;
    if (static_cast<std::size_t>(position + 1) * kRecordSize <= g_listed.size())
        Expect(position, BytesAt(g_listed, static_cast<std::size_t>(position)));
    else
        g_expected = Expectation{};
}

namespace {

// Record RecordNumber as stored, checked against what was listed or read.
RecordBytes ReadCurrentRecord()
{
    const Located located;
    DataLock lock(DataLock::Reading);
    const QString path = Here().file;
    const FileDescriptor fd = OpenExisting(path, O_RDONLY);
    const std::int32_t record = SharedState.RecordNumber;
    const std::size_t count = WholeRecords(FileSize(fd.get(), path));
    CheckStillThere(record, count);
    CheckRecordNumber(record, count);
    RecordBytes bytes{};
    if (const int err = ReadAll(fd.get(), bytes.data(), bytes.size(),
                                static_cast<off_t>(record) * static_cast<off_t>(kRecordSize)))
        Fail(path, ActionRead(), err);
    CheckUnchanged(record, bytes);
    return bytes;
}

} // namespace

bool ReadApplication()
{
    const RecordBytes bytes = ReadCurrentRecord();
    const std::int32_t record = SharedState.RecordNumber;
    const ApplicationRecord application = DecodeRecord(bytes);
    if (const auto damage = RecordDamage(application)) {
        throw RecordError(Native(DataFilePath()) +
                          (English() ? ": record " + std::to_string(record) +
                                           " is damaged and cannot be opened (" + *damage + ")"
                                     : " : l'enregistrement " + std::to_string(record) +
                                           " est endommagé et ne peut pas être ouvert (" + *damage +
                                           ")"));
    }
    SharedState.CurrentApplication = application;
    SharedState.Reference = Utf8(application.reference.view());
    SharedState.Customer = Utf8(application.customer.view());
    SharedState.CycleReferenceShaft = application.referenceShaft == 1 ? 1 : 0;
    Expect(record, bytes);
    return application.isUniform();
}

void ReadForDeletion()
{
    const RecordBytes bytes = ReadCurrentRecord();
    SharedState.CurrentApplication = DecodeRecord(bytes);
    Expect(SharedState.RecordNumber, bytes);
}

bool DeleteApplication()
{
    g_lastDeletionFailure.clear();
    g_lastWarning.clear();
    const std::int32_t record = SharedState.RecordNumber;
    std::optional<Located> located;
    std::optional<DataLock> lock;
    std::vector<std::uint8_t> file;
    mode_t mode = 0644;
    try {
        located.emplace();
        lock.emplace(DataLock::Writing);
        Fault(FaultPoint::LockTaken);
        const QString path = Here().file;
        // Opened for writing although only read: a data file that may not
        // be written (read-only, immutable) is refused as a save refuses
        // it, rather than replaced behind its back by the rename.
        FileDescriptor fd = OpenExisting(path, O_RDWR);
        file = ReadWholeRecords(fd.get(), path);
        mode = ModeOf(fd.get());
        fd.close();
    } catch (const RecordError&) {
        throw;
    } catch (const StorageError& e) {
        g_lastDeletionFailure = e.what();
        return false;
    }
    const std::size_t n = file.size() / kRecordSize;
    CheckStillThere(record, n);
    CheckRecordNumber(record, n);
    const auto at = static_cast<std::size_t>(record);
    CheckUnchanged(record, BytesAt(file, at));

    // Every record has passed through the working copy; the last one stays.
    SharedState.CurrentApplication =
        DecodeRecord(std::span<const std::uint8_t>(file).subspan((n - 1) * kRecordSize));

    const std::span<const std::uint8_t> all(file);
    try {
        g_lastWarning = ReplaceDataFile(
            {all.subspan(0, at * kRecordSize), all.subspan((at + 1) * kRecordSize)}, mode);
    } catch (const ReplaceNotDone& e) {
        g_lastDeletionFailure = e.what();
        return false;
    }
    // Positions after the deleted record have moved: list again.
    ForgetReadState();
    return true;
}

std::string LastDeletionFailure()
{
    return g_lastDeletionFailure;
}

std::string LastWarning()
{
    return g_lastWarning;
}

std::optional<std::string> RecordDamage(const ApplicationRecord& r)
{
    if (r.reference.length > kTextCapacity)
        return "reference length = " + std::to_string(r.reference.length);
    if (r.customer.length > kTextCapacity)
        return "customer length = " + std::to_string(r.customer.length);
    if (r.referenceShaft > 1)
        return "referenceShaft = " + std::to_string(r.referenceShaft);
    if (r.periodCount < 1 || r.periodCount > kMaxPeriods)
        return "periodCount = " + std::to_string(r.periodCount);
    if (r.ratioIndex >= kRatioCount)
        return "ratioIndex = " + std::to_string(r.ratioIndex);
    // The sizing divides by the sector and takes the life as at least the
    // reference life: a record outside these would size nonsense.
    if (r.sector < 1 || r.sector > 360)
        return "sector = " + std::to_string(r.sector);
    if (r.life < 25000)
        return "life = " + std::to_string(r.life);
    return std::nullopt;
}

std::vector<RecordBytes> ReadAllRecords()
{
    std::vector<std::uint8_t> file;
    {
        const Located located;
        DataLock lock(DataLock::Reading);
        const FileDescriptor fd = OpenExisting(Here().file, O_RDONLY);
        file = ReadWholeRecords(fd.get(), Here().file);
    }
    std::vector<RecordBytes> records(file.size() / kRecordSize);
    for (std::size_t k = 0; k < records.size(); ++k)
        records[k] = BytesAt(file, k);
    return records;
}

} // namespace kalvent::storage
