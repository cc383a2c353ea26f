#include "storage/DataFile.h"

#include "core/SharedState.h"
#include "storage/DataLock.h"
#include "storage/ListingOrder.h"
#include "storage/PosixFile.h"
#include "storage/Windows1252.h"

#include <QDir>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <span>
#include <utility>

namespace kalvent::storage {

using namespace failure;
using posix::Access;
using posix::FileDescriptor;

namespace {

std::optional<QString> g_directory; // set by SetDataDirectory
int g_lockTimeoutMs = 3000;
std::string g_lastDeletionFailure;
std::string g_lastWarning;

// ---------------------------------------------------------------- digests

// A 64-bit digest of one stored record: four lanes of multiply and
// rotate over its 8-byte words, then mixed. It tells whether a record
// still holds the bytes that were listed; a change made by another
// instance is no adversary, so any good mix will do.
std::uint64_t RecordDigest(const std::uint8_t* record)
{
    constexpr std::uint64_t k1 = 0x9E3779B185EBCA87ull;
    constexpr std::uint64_t k2 = 0xC2B2AE3D27D4EB4Full;
    constexpr std::uint64_t k3 = 0x165667B19E3779F9ull;
    std::uint64_t lane[4] = {k1 + k2, k2, 0, 0 - k1};
    std::size_t at = 0;
    for (; at + 32 <= kRecordSize; at += 32) {
        for (int l = 0; l < 4; ++l) {
            std::uint64_t word;
            std::memcpy(&word, record + at + 8 * l, 8);
            lane[l] = std::rotl(lane[l] + word * k2, 31) * k1;
        }
    }
    std::uint64_t h = std::rotl(lane[0], 1) + std::rotl(lane[1], 7) + std::rotl(lane[2], 12) +
                      std::rotl(lane[3], 18);
    for (; at + 4 <= kRecordSize; at += 4) {
        std::uint32_t word;
        std::memcpy(&word, record + at, 4);
        h = std::rotl(h ^ (std::uint64_t{word} * k1), 23) * k2 + k3;
    }
    h ^= h >> 33;
    h *= k2;
    h ^= h >> 29;
    h *= k3;
    h ^= h >> 32;
    return h;
}

std::uint64_t RecordDigest(const RecordBytes& record)
{
    return RecordDigest(record.data());
}

// What this instance last read or listed of one record: an overwrite or a
// deletion of that record goes ahead only while the file still holds these
// bytes, so that a change made by another instance is never lost.
struct Expectation {
    bool valid = false;
    std::int32_t record = 0;
    std::uint64_t digest = 0;
};
Expectation g_expected;
// The digest of each record of the last listing, in file order, for
// PickListed.
std::vector<std::uint64_t> g_listed;

// ---------------------------------------------------------------- place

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
    if (const std::optional<QString> real = posix::LinkTarget(place.file)) {
        place.file = *real;
        place.directory = real->left(std::max<qsizetype>(1, real->lastIndexOf(QLatin1Char('/'))));
    }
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

DataLock::Place LockPlace()
{
    const Place place = Here();
    return {place.lock(), place.temporary(), DataFilePath(), g_lockTimeoutMs};
}

// ---------------------------------------------------------------- reading

std::size_t WholeRecords(long long size)
{
    return static_cast<std::size_t>(size) / kRecordSize;
}

// The whole records of an open data file, a partial tail left out.
std::vector<std::uint8_t> ReadWholeRecords(int fd, const QString& path)
{
    const std::size_t n = WholeRecords(posix::FileSize(fd, path));
    std::vector<std::uint8_t> bytes(n * kRecordSize);
    if (const int err = posix::ReadAll(fd, bytes.data(), bytes.size(), 0))
        Fail(path, ActionRead(), err);
    return bytes;
}

// Reads records 0..count-1 of an open data file a piece at a time and
// hands each to `take(record number, its bytes)`.
template <typename Take>
void ForEachRecord(int fd, const QString& path, std::size_t count, Take take)
{
    constexpr std::size_t kPiece = 2048; // records: 712 KiB
    std::vector<std::uint8_t> piece(std::min(count, kPiece) * kRecordSize);
    for (std::size_t first = 0; first < count; first += kPiece) {
        const std::size_t n = std::min(kPiece, count - first);
        if (const int err = posix::ReadAll(fd, piece.data(), n * kRecordSize,
                                           static_cast<long long>(first * kRecordSize)))
            Fail(path, ActionRead(), err);
        for (std::size_t k = 0; k < n; ++k)
            take(first + k, piece.data() + k * kRecordSize);
    }
}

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

// ---------------------------------------------------------------- checks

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

void CheckUnchanged(std::int32_t record, const std::uint8_t* stored)
{
    if (!g_expected.valid || g_expected.record != record ||
        g_expected.digest == RecordDigest(stored))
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

void Expect(std::int32_t record, std::uint64_t digest)
{
    g_expected.valid = true;
    g_expected.record = record;
    g_expected.digest = digest;
}

void ForgetReadState()
{
    g_expected = Expectation{};
    g_listed.clear();
    g_listed.shrink_to_fit();
}

// ---------------------------------------------------------------- writing

// Creates the file when missing; the lock is held and the directory exists.
void EnsureFileLocked()
{
    const QString path = Here().file;
    FileDescriptor fd = posix::OpenRegular(path, Access::ReadWrite);
    if (!fd.valid()) {
        if (errno != ENOENT)
            Fail(path, ActionOpen(), errno);
        fd = posix::CreateNew(path);
        if (!fd.valid())
            Fail(path, ActionCreate(), errno);
        if (const int err = posix::SyncDirectory(Here().directory))
            Fail(Here().directory, ActionSync(), err);
    }
    // Nothing was written through this descriptor: its close has nothing
    // to lose.
    fd.close();
}

// A failure while the replacement is prepared, before the rename: the
// target is untouched and the temporary file is gone.
class ReplaceNotDone : public StorageError {
public:
    using StorageError::StorageError;
};

// The data file's rewrite: Provis.Dat beside the real data file, with the
// data file's own mode.
// On a failure before the rename the temporary file is removed and
// ReplaceNotDone thrown; the data file is as it was.
std::string ReplaceDataFile(std::initializer_list<std::span<const std::uint8_t>> parts,
                            unsigned mode)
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

// Record `record` as stored, checked against what was listed or read.
RecordBytes ReadRecord(std::int32_t record)
{
    const Located located;
    const DataLock lock(DataLock::Reading, LockPlace());
    const QString path = Here().file;
    const FileDescriptor fd = posix::OpenExisting(path, Access::Read);
    const std::size_t count = WholeRecords(posix::FileSize(fd.get(), path));
    CheckStillThere(record, count);
    CheckRecordNumber(record, count);
    RecordBytes bytes{};
    if (const int err =
            posix::ReadAll(fd.get(), bytes.data(), bytes.size(),
                           static_cast<long long>(record) * static_cast<long long>(kRecordSize)))
        Fail(path, ActionRead(), err);
    CheckUnchanged(record, bytes.data());
    return bytes;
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

// ---------------------------------------------------------------- operations

void EnsureDataFile()
{
    posix::MakeDirectories(DataDirectory());
    const Located located;
    const DataLock lock(DataLock::Writing, LockPlace());
    EnsureFileLocked();
}

std::int32_t SaveApplication(SaveMode mode, std::int32_t record)
{
    g_lastWarning.clear();
    posix::MakeDirectories(DataDirectory());
    const Located located;
    const DataLock lock(DataLock::Writing, LockPlace());
    EnsureFileLocked();
    RunFaultPoint(FaultPoint::LockTaken);

    const QString path = Here().file;
    const RecordBytes bytes = EncodeRecord(SharedState.CurrentApplication);
    FileDescriptor fd = posix::OpenExisting(path, Access::ReadWrite);
    const long long size = posix::FileSize(fd.get(), path);
    const std::size_t count = WholeRecords(size);
    std::int32_t target = record;
    if (mode == SaveMode::Append)
        target = static_cast<std::int32_t>(count);
    else {
        CheckStillThere(target, count);
        if (target != static_cast<std::int32_t>(count))
            CheckRecordNumber(target, count);
    }

    const auto at = static_cast<std::size_t>(target);
    if (at == count && static_cast<long long>(count * kRecordSize) == size) {
        // Appending past the end: a crash can at most leave a partial tail,
        // which readers ignore. A failed write or sync cuts the file back.
        const auto end = static_cast<long long>(count * kRecordSize);
        const auto undo = [&](int err) {
            posix::TruncateTo(fd.get(), end);
            Fail(path, ActionWrite(), err);
        };
        if (const int err = posix::WriteAll(fd.get(), bytes.data(), bytes.size(), end))
            undo(err);
        try {
            RunFaultPoint(FaultPoint::Appended);
        } catch (...) {
            posix::TruncateTo(fd.get(), end);
            throw;
        }
        if (const int err = posix::SyncData(fd.get()))
            undo(err);
        // The record is written and synced: the save is made, and what
        // fails from here on is a warning, never a failure that a retry
        // would answer with a second copy.
        try {
            if (const int err = fd.close())
                g_lastWarning = Message(path, ActionClose(), err);
            RunFaultPoint(FaultPoint::AppendSynced);
        } catch (const StorageError& e) {
            g_lastWarning = e.what();
        }
    } else {
        // In place, or after a partial tail: the whole file is replaced, so
        // that it is never half old and half new.
        const std::vector<std::uint8_t> file = ReadWholeRecords(fd.get(), path);
        if (at < count)
            CheckUnchanged(target, file.data() + at * kRecordSize);
        const unsigned fileMode = posix::ModeOf(fd.get());
        fd.close();
        const std::span<const std::uint8_t> all(file);
        const std::size_t cut = at * kRecordSize;
        const std::size_t resume = std::min(file.size(), cut + kRecordSize);
        try {
            g_lastWarning = ReplaceDataFile(
                {all.subspan(0, cut), std::span<const std::uint8_t>(bytes), all.subspan(resume)},
                fileMode);
        } catch (const ReplaceNotDone& e) {
            throw StorageError(e.what());
        }
    }

    SharedState.RecordNumber = target;
    const std::uint64_t digest = RecordDigest(bytes);
    Expect(target, digest);
    if (at < g_listed.size())
        g_listed[at] = digest;
    SharedState.Modified = false;
    return target;
}

int ListApplications(int order)
{
    std::vector<BrowserEntry> index;
    std::vector<std::uint64_t> digests;
    RecordBytes last{};
    {
        const Located located;
        const DataLock lock(DataLock::Reading, LockPlace());
        const QString path = Here().file;
        const FileDescriptor fd = posix::OpenExisting(path, Access::Read);
        const std::size_t n = WholeRecords(posix::FileSize(fd.get(), path));
        if (n == 0) {
            SharedState.BrowserIndex.clear();
            ForgetReadState();
            return 0;
        }
        // First the keys and the digests; the file cannot change while the
        // lock is held, so the second reading finds the same records.
        std::vector<std::int32_t> rowOf(n);
        {
            std::vector<ListingKey> keys;
            keys.reserve(n);
            digests.resize(n);
            ForEachRecord(fd.get(), path, n, [&](std::size_t k, const std::uint8_t* r) {
                keys.push_back(StoredKey(r, order, static_cast<std::int32_t>(k)));
                digests[k] = RecordDigest(r);
                if (k + 1 == n)
                    std::memcpy(last.data(), r, kRecordSize);
            });
            const std::vector<std::int32_t> sorted = BrowserOrder(std::move(keys), order);
            for (std::size_t row = 0; row < n; ++row)
                rowOf[static_cast<std::size_t>(sorted[row])] = static_cast<std::int32_t>(row);
        }
        // Then the texts, each entry straight to its row. The rows are
        // scattered over the list: fetching the row of a record a few
        // records ahead keeps the writes from waiting on memory.
        index.resize(n);
        constexpr std::size_t kAhead = 16;
        ForEachRecord(fd.get(), path, n, [&](std::size_t k, const std::uint8_t* r) {
            if (k + kAhead < n) {
                const BrowserEntry* ahead = &index[static_cast<std::size_t>(rowOf[k + kAhead])];
                __builtin_prefetch(ahead, 1);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1, 1);
            }
            BrowserEntry& e = index[static_cast<std::size_t>(rowOf[k])];
            e.reference.assign(StoredReference(r));
            e.customer.assign(StoredCustomer(r));
            e.position = static_cast<std::int32_t>(k);
        });
    }
    SharedState.BrowserIndex = std::move(index);
    // Every record has passed through the working copy; the last one stays.
    SharedState.CurrentApplication = DecodeRecord(last);
    SharedState.RecordNumber = SharedState.BrowserIndex[0].position;
    g_listed = std::move(digests);
    Expect(SharedState.RecordNumber, g_listed[static_cast<std::size_t>(SharedState.RecordNumber)]);
    return static_cast<int>(SharedState.BrowserIndex.size());
}

void PickListed(int row)
{
    const auto& index = SharedState.BrowserIndex;
    if (row < 1 || static_cast<std::size_t>(row) > index.size())
        return;
    const std::int32_t position = index[static_cast<std::size_t>(row - 1)].position;
    SharedState.RecordNumber = position;
    if (position >= 0 && static_cast<std::size_t>(position) < g_listed.size())
        Expect(position, g_listed[static_cast<std::size_t>(position)]);
    else
        g_expected = Expectation{};
}

bool ReadApplication(std::int32_t record)
{
    const RecordBytes bytes = ReadRecord(record);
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
    Expect(record, RecordDigest(bytes));
    return application.isUniform();
}

void ReadForDeletion(std::int32_t record)
{
    const RecordBytes bytes = ReadRecord(record);
    SharedState.CurrentApplication = DecodeRecord(bytes);
    Expect(record, RecordDigest(bytes));
}

bool DeleteApplication(std::int32_t record)
{
    g_lastDeletionFailure.clear();
    g_lastWarning.clear();
    std::optional<Located> located;
    std::optional<DataLock> lock;
    std::vector<std::uint8_t> file;
    unsigned mode = 0644;
    try {
        located.emplace();
        lock.emplace(DataLock::Writing, LockPlace());
        RunFaultPoint(FaultPoint::LockTaken);
        const QString path = Here().file;
        // Opened for writing although only read: a data file that may not
        // be written (read-only, immutable) is refused as a save refuses
        // it, rather than replaced behind its back by the rename.
        FileDescriptor fd = posix::OpenExisting(path, Access::ReadWrite);
        file = ReadWholeRecords(fd.get(), path);
        mode = posix::ModeOf(fd.get());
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
    CheckUnchanged(record, file.data() + at * kRecordSize);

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
        const DataLock lock(DataLock::Reading, LockPlace());
        const FileDescriptor fd = posix::OpenExisting(Here().file, Access::Read);
        file = ReadWholeRecords(fd.get(), Here().file);
    }
    std::vector<RecordBytes> records(file.size() / kRecordSize);
    for (std::size_t k = 0; k < records.size(); ++k)
        records[k] = BytesAt(file, k);
    return records;
}

} // namespace kalvent::storage
