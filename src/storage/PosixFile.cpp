/*
 * Wraps the Linux file calls behind storage, retrying the ones a signal interrupts where that
 * matters and refusing names that hold something other than a regular file. Reads, writes and
 * syncs hand a failure back as an errno value, while the opening and checking helpers mostly throw
 * a StorageError that names the path. ReplacingFile builds on them: bytes go to a temporary file
 * at a running offset, then commit() syncs, closes, renames and syncs the directory, in that
 * order. Fault points along that path run one process-wide hook, which does nothing until it is
 * set.
 */
#include "storage/PosixFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvent::storage {

using namespace failure;

namespace {

FaultHook g_faultHook;

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Retries while a signal interrupts the open, and leaves errno for the caller to read. The mode
// counts only when the flags hold O_CREAT; O_CLOEXEC keeps the descriptor out of programs started
// later.
int OpenFile(const QString& path, int flags, mode_t mode = 0644)
{
    int fd;
    do {
        fd = ::open(Encoded(path).constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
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
    // Reached only with the S_IFLNK that OpenLockFile passes: fstat and stat report what a link
    // leads to, and ReplacingFile lets links through.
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

// Asks the open descriptor rather than the name, so the answer holds for the very file in use even
// if the name changes meanwhile. When it throws, the caller's FileDescriptor closes the file.
void CheckRegular(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Fail(path, ActionRead(), errno);
    if (!S_ISREG(st.st_mode))
        FailNotRegular(path, st.st_mode);
}

// A name for a new file beside `target` that no one is expected to use:
// ".<name>.<12 random letters>".
QString FreshNameBeside(const QString& target)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Without a slash lastIndexOf gives -1, so left(0) is empty and mid(0) is the whole name;
    // "dir/a" becomes "dir/.a." plus the letters. Staying in the target's directory keeps the
    // later rename within one directory.
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    QString name =
        target.left(slash + 1) + QLatin1Char('.') + target.mid(slash + 1) + QLatin1Char('.');
    for (int i = 0; i < 12; ++i)
        name += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(36)]);
    return name;
}

} // namespace

// ---------------------------------------------------------------- fault points

void SetFaultHook(FaultHook hook)
{
    g_faultHook = std::move(hook);
}

void RunFaultPoint(FaultPoint point)
{
    if (g_faultHook)
        g_faultHook(point);
}

// ---------------------------------------------------------------- descriptors

namespace posix {

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    // Without this test, moving an object onto itself would close its descriptor and then keep the
    // closed number.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::close()
{
    const int rc = ::close(m_fd);
    // Forgotten even when the close failed: Linux has released the number by then, and a second
    // close could hit a file opened since. The assignment leaves errno as close set it.
    m_fd = -1;
    return rc == 0 ? 0 : errno;
}

FileDescriptor OpenRegular(const QString& path, Access access)
{
    const int flags = access == Access::Read ? O_RDONLY : O_RDWR;
    // O_NONBLOCK lets the open of a FIFO return at once, so that CheckRegular can refuse it;
    // O_NOCTTY keeps a terminal found there from becoming the controlling one.
    FileDescriptor fd(OpenFile(path, flags | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) {
        // Only an open for writing fails this way on a directory. One for reading succeeds, and
        // CheckRegular then refuses it with the same message.
        if (errno == EISDIR)
            FailNotRegular(path, S_IFDIR);
        return fd;
    }
    CheckRegular(fd.get(), path);
    return fd;
}

FileDescriptor OpenExisting(const QString& path, Access access)
{
    FileDescriptor fd = OpenRegular(path, access);
    if (!fd.valid())
        Fail(path, ActionOpen(), errno);
    return fd;
}

FileDescriptor CreateNew(const QString& path)
{
    return FileDescriptor(OpenFile(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW));
}

FileDescriptor OpenLockFile(const QString& path)
{
    // Never through a link planted at its name: that would make even a
    // listing create or truncate a file elsewhere.
    FileDescriptor fd(OpenFile(path, O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644));
    // With O_NOFOLLOW, a link as the last part of the path makes the open fail with ELOOP.
    if (!fd.valid() && errno == ELOOP)
        FailNotRegular(path, S_IFLNK);
    if (fd.valid())
        CheckRegular(fd.get(), path);
    return fd;
}

long long FileSize(int fd, const QString& path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        Fail(path, ActionRead(), errno);
    if (!S_ISREG(st.st_mode))
        FailNotRegular(path, st.st_mode);
    return st.st_size;
}

unsigned ModeOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return 0644;
    // Keeps the setuid, setgid and sticky bits along with the nine permission bits, and drops the
    // file type.
    return st.st_mode & 07777;
}

int ReadAll(int fd, std::uint8_t* data, std::size_t size, long long offset)
{
    while (size > 0) {
        // A read may return fewer bytes than asked, so the loop moves on by what came: 100 bytes
        // wanted at offset 0 and 60 received leave 40 to read at offset 60. The explicit offset
        // leaves the descriptor's own position alone.
        const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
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

int WriteAll(int fd, const std::uint8_t* data, std::size_t size, long long offset)
{
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // No progress without an error would loop forever, so it is reported as a full disk.
        if (n == 0)
            return ENOSPC;
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

void TruncateTo(int fd, long long size)
{
    while (::ftruncate(fd, static_cast<off_t>(size)) != 0 && errno == EINTR) {
    }
}

int SyncData(int fd)
{
    return ::fdatasync(fd) == 0 ? 0 : errno;
}

int SyncDirectory(const QString& dir)
{
    FileDescriptor fd(OpenFile(dir, O_RDONLY | O_DIRECTORY));
    if (!fd.valid())
        return errno;
    // EINVAL and ENOTSUP are how a file system says that it cannot sync a directory.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return errno;
    return 0;
}

void MakeDirectories(const QString& dir)
{
    std::error_code ec;
    // The error_code form reports failure through ec instead of throwing filesystem_error, so
    // callers see a StorageError. A directory that already exists is not an error.
    std::filesystem::create_directories(std::filesystem::path(Encoded(dir).toStdString()), ec);
    if (ec)
        Fail(dir, Text("création du répertoire impossible", "cannot create the directory"),
             ec.value());
}

void RemoveName(const QString& path)
{
    ::unlink(Encoded(path).constData());
}

std::optional<QString> LinkTarget(const QString& path)
{
    const QByteArray name = Encoded(path);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
        return std::nullopt;
    // With a null buffer realpath allocates the result, which must go back through free. It is
    // copied and freed before the checks below, since those can throw.
    char* real = ::realpath(name.constData(), nullptr);
    if (real == nullptr)
        return std::nullopt;
    const QByteArray bytes(real);
    std::free(real);
    const QString target = QFile::decodeName(bytes);
    // Decoding must be reversible: if encoding the QString again gave other bytes, later calls
    // would open a different name from the one the link leads to.
    if (QFile::encodeName(target) != bytes)
        throw StorageError(Native(path) +
                           Text(" : le lien mène à un nom qui n'est pas du texte UTF-8 valide",
                                ": the link leads to a name that is not valid UTF-8 text"));
    // A link to a device or a FIFO is refused here, before a lock file is
    // made beside it.
    if (::stat(bytes.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        FailNotRegular(path, st.st_mode);
    return target;
}

LockResult TryLockExclusive(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return LockResult::Taken;
    // EINTR counts as Busy, so DataLock's loop simply tries again until its deadline.
    return errno == EWOULDBLOCK || errno == EINTR ? LockResult::Busy : LockResult::Failed;
}

bool IsNamed(int fd, const QString& path)
{
    struct stat held {};
    struct stat named {};
    // Device and inode together identify a file. If the name is gone, stat fails and the answer is
    // false; if it was made anew while the old file is still open, the inodes differ.
    return ::fstat(fd, &held) == 0 && ::stat(Encoded(path).constData(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

} // namespace posix

// ---------------------------------------------------------------- replacing file

ReplacingFile::ReplacingFile(const QString& target) : ReplacingFile(target, Options{}) {}

ReplacingFile::ReplacingFile(const QString& target, const Options& options)
    : m_target(target), m_options(options)
{
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    // The directory to sync after the rename: "." for a bare name, "data" for "data/x", and at
    // least one character so that "/x" gives "/".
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
        // A fixed name gets one removal and one more try; a fresh name is drawn again on each
        // collision, up to attempt 100. Errors other than EEXIST fail at once.
        if (errno != EEXIST || attempt >= (options.temporary.isEmpty() ? 100 : 1))
            Fail(name, ActionCreate(), errno);
        if (!options.temporary.isEmpty())
            ::unlink(Encoded(name).constData());
    }
    try {
        if (options.exactMode)
            ::fchmod(m_fd, mode); // the umask applied at creation
        if (options.faultPoints)
            RunFaultPoint(FaultPoint::TemporaryCreated);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the new file is
        // closed and removed by hand.
        discard();
        throw;
    }
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

// Can be called repeatedly: the descriptor and the name are reset once dealt with. After a
// successful rename nothing is unlinked.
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
    if (const int err = posix::WriteAll(m_fd, bytes.data(), bytes.size(), m_size)) {
        // Copied because discard() clears m_temporary, which the message still has to name.
        const QString temporary = m_temporary;
        discard();
        Fail(temporary, ActionWrite(), err);
    }
    // The next write starts here: pieces of 100 and 50 bytes land at offsets 0 and 100.
    m_size += static_cast<long long>(bytes.size());
}

std::string ReplacingFile::commit()
{
    const auto fault = [this](FaultPoint point) {
        if (m_options.faultPoints)
            RunFaultPoint(point);
    };
    // Also stops a second commit() and one after a failed write, since both leave m_fd at -1.
    if (m_fd < 0)
        Fail(m_target, ActionWrite(), EBADF);
    try {
        fault(FaultPoint::TemporaryWritten);
        // The data must reach the disk before the rename; otherwise a crash could leave the
        // target's name on a file with missing contents.
        if (const int err = posix::SyncData(m_fd))
            Fail(m_temporary, ActionSync(), err);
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
    // Set before the later steps, so that nothing from here on treats the new file as a leftover
    // to remove.
    m_renamed = true;
    m_temporary.clear();
    // The file is in place: the change is made, and a later failure is a
    // warning for the caller to pass on.
    std::string warning;
    try {
        fault(FaultPoint::Renamed);
        if (const int err = posix::SyncDirectory(m_directory))
            warning = Message(
                m_directory,
                Text("synchronisation du répertoire impossible", "cannot sync the directory"), err);
        fault(FaultPoint::DirectorySynced);
    } catch (const StorageError& e) {
        warning = e.what();
    }
    return warning;
}

} // namespace kalvent::storage
