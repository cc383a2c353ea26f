/*
 * Checks a file of fixed 356-byte records against expected bytes: listing, picking, reading,
 * appending, overwriting and deleting. The storage calls work on the global SharedState, where
 * RecordNumber is a zero-based index, CurrentApplication the working copy and BrowserIndex the
 * last listing, so the tests set these fields before a call and inspect them after it. Failures
 * are brought about by a fault hook that throws or ends a child process at a named step, by small
 * tmpfs mounts, and by rewriting the file between two calls as another instance would. After a
 * failure the file must hold either all of the old bytes or all of the new ones, with no temporary
 * beside it.
 */
#include "core/SharedState.h"
#include "storage/DataFile.h"
#include "support/Records.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kalvent;
using namespace kalvent::testing;
using namespace kalvent::storage;

// Lets a FaultPoint be a column of test data for addColumn and QFETCH. The macro has to stand
// outside every namespace.
Q_DECLARE_METATYPE(kalvent::storage::FaultPoint)

namespace {

// Record k starts at byte k * 356, so record 2 starts at 712. Past the end mid() gives fewer bytes
// or none, and the comparison fails instead of reading outside the array.
QByteArray RecordOf(const QByteArray& file, int k)
{
    return file.mid(k * 356, 356);
}

// Replaces the whole file without taking the lock, which also lets a test play another instance
// changing it. A failing QVERIFY or QCOMPARE returns from this helper only; the test is marked as
// failed but its body runs on.
void WriteDataFile(const QByteArray& bytes)
{
    QFile f(DataFilePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray ReadDataFile()
{
    QFile f(DataFilePath());
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// Hidden files are listed too, so a temporary whose name starts with a dot would show up. The
// tests expect exactly KALVENT.Dat here.
QStringList Leftovers()
{
    return QDir(DataDirectory()).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
}

// The ordering procedure exactly as the browser defines it, written
// plainly, to check the fast one against.
std::string Treated(std::string s)
{
    // Only the ASCII letters are folded, by hand, so the result does not depend on the locale and
    // bytes above 127 keep their value.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Control characters are trimmed like blanks. Without the cast a byte such as 0xe9 would be
    // negative where char is signed, and would be trimmed as well.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32)
        s.erase(s.begin());
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32)
        s.pop_back();
    return s;
}

// Compares as unsigned bytes, so 0x80 comes after 'z'. When one text is the start of the other the
// shorter comes first: "a", then "a ", then "ab".
int CompareBytes(const std::string& a, const std::string& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// An entry as the plain procedure sees it.
struct NaiveEntry {
    std::string reference;
    std::string customer;
    std::int32_t position = 0;
};

// By customer the stored bytes decide. By reference both texts are treated and then cut to the
// shorter length, so "ab" ties with "abc", and an empty reference ties with everything. Such ties
// are not transitive: "" equals both "a" and "b", yet "a" is less than "b".
int NaiveCompare(const NaiveEntry& a, const NaiveEntry& b, int order)
{
    if (order == 1)
        return CompareBytes(a.customer, b.customer);
    std::string x = Treated(a.reference);
    std::string y = Treated(b.reference);
    const std::size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
    return CompareBytes(x, y);
}

// Because ties are not transitive, the result depends on which pairs are compared and in what
// order, so a library sort cannot stand in for this. The references "b", "", "a" stay as they are:
// with n = 3 the only gap is 1, "b" ties with "", "" ties with "a", and "b" and "a" are never
// compared. The gaps halve from n / 2 down to 1, and a swapped entry sinks back in steps of h
// until a pair is in order.
std::vector<NaiveEntry> NaiveShellSort(std::vector<NaiveEntry> e, int order)
{
    const int n = static_cast<int>(e.size());
    for (int h = n / 2; h > 0; h /= 2)
        for (int j = 0; j <= n - 1 - h; ++j)
            for (int k = j; k >= 0 && NaiveCompare(e[k], e[k + h], order) > 0; k -= h)
                std::swap(e[k], e[k + h]);
    return e;
}

// Runs `body` in a child process and returns its exit status; a child that
// calls _exit at a fault point stands for a process killed there.
int InChild(const std::function<void()>& body)
{
    // The child gets a copy of SharedState and of the fault hook, so what the body changes there
    // does not reach the parent. Only files and the exit status come back.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // An exception must not leave this block: it would unwind into the parent's test code and
        // go on running it a second time in the child. _exit also skips the exit handlers
        // inherited from the parent.
        try {
            body();
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, which equals none of the values
    // the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Meant for the files under /proc that set up a user namespace. They exist already, so O_CREAT is
// not given, and an id map has to arrive in one write, so a short write counts as a failure.
bool WriteSmallFile(const char* path, const std::string& text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

// Has to differ from 0, 1 and -1, which OnTmpfs can also return, so that a refused namespace
// becomes a skipped test and not a failed one.
constexpr int kNotPermitted = 77;

// Runs `body` in a child process that has its own mount namespace with a
// tmpfs of `kib` KiB on `dir`: a real disk of that size, whoever runs the
// test (CI runs as root, which file permissions do not stop). `setup`
// fills it; with readOnly the tmpfs is then remounted read-only. Returns
// the child's exit status, kNotPermitted when namespaces are refused.
int OnTmpfs(const QString& dir, int kib, bool readOnly, const std::function<void()>& setup,
            const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Read before unshare, because inside a new user namespace without a map getuid and getgid
        // return the overflow id and not the real one.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // A mount namespace alone is enough for a privileged process. Otherwise a user namespace
        // is made along with it, in which the child has the right to mount.
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                ::_exit(kNotPermitted);
            // An unprivileged process may write gid_map only after setgroups has been denied, so
            // this comes first.
            WriteSmallFile("/proc/self/setgroups", "deny");
            // Maps a single id: for user 1000 the line is "0 1000 1", so root inside is user 1000
            // outside, and files written outside the tmpfs still belong to that user.
            if (!WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                ::_exit(kNotPermitted);
        }
        // Mounts are often shared between namespaces. Made private first, the tmpfs below stays
        // invisible to the parent and disappears with the child, so a body has to save its
        // findings outside dir.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            ::_exit(kNotPermitted);
        const QByteArray target = QFile::encodeName(dir);
        const std::string options = "size=" + std::to_string(kib) + "k";
        if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.c_str()) != 0)
            ::_exit(kNotPermitted);
        try {
            // The setup runs while the tmpfs can still be written; the read-only remount has to
            // follow it.
            setup();
            if (readOnly &&
                ::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                ::_exit(kNotPermitted);
            ::_exit(body());
        } catch (...) {
            ::_exit(1);
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Fills the rest of the file system holding `dir`.
void FillUp(const QString& dir)
{
    // The filler lies beside the data file and would be listed by Leftovers, so the body removes
    // it before it looks.
    const QByteArray name = QFile::encodeName(dir + "/filler");
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
    const std::vector<char> block(4096, 'x');
    // Ends at the first write that stores nothing, which on a full file system is the one that
    // fails with ENOSPC.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    // The last block may have been written in part: fill the bytes too.
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
}

void Save(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray Load(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Qt runs init() before and cleanup() after each test function, and for a function with a _data
// partner around each row, so every row starts with a fresh directory and a reset SharedState. The
// order of the slots does not matter to them.
class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void defaultDirectory_data();
    void defaultDirectory();
    void ensureCreatesDirectoryAndFile();
    void ensureRemovesLeftoverTemporary();

    void appendIsByteExact();
    void overwriteInPlace();
    void saveAfterPartialTailAppendsAfterLastWholeRecord();
    void saveReportsMissingDirectoryReason();

    void listingOrders_data();
    void listingOrders();
    void listingMatchesTheShellSortProcedure_data();
    void listingMatchesTheShellSortProcedure();
    void listingEmptyAndMissing();
    void listingIgnoresPartialTail();
    void pickListed();

    void readKinds_data();
    void readKinds();
    void readDecodesTexts();
    void damagedRecord_data();
    void damagedRecord();
    void readOutsideTheFile();
    void outOfRangeRecord_data();
    void outOfRangeRecord();

    void deleteRecord_data();
    void deleteRecord();
    void deletionPassesRecordsThroughCurrentApplication();

    void failureLeavesFileUnchanged_data();
    void failureLeavesFileUnchanged();
    void killedAtEachStep_data();
    void killedAtEachStep();
    void failureAfterTheChange_data();
    void failureAfterTheChange();
    void diskFull_data();
    void diskFull();
    void readOnlyDirectory();

    void changedByAnotherInstance_data();
    void changedByAnotherInstance();
    void oneByteChangedSinceListing_data();
    void oneByteChangedSinceListing();
    void busyWhileAnotherInstanceWorks();
    void twoProcessesLoseNoUpdate();

private:
    // Held as an optional so that init() can make a new directory each time; reset() deletes it
    // with all it contains.
    std::optional<QTemporaryDir> m_dir;
};

void TestDataFile::init()
{
    // SharedState is global and outlives a test. A RecordNumber or BrowserIndex left by the one
    // before would otherwise decide what the next call reads or compares.
    SharedState = SharedStateData{};
    SharedState.CurrentLanguage = English;
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
    // The data directory is one level below the temporary one, so files that tests put beside it,
    // such as the "out" folder, do not appear in Leftovers().
    SetDataDirectory(m_dir->path() + "/VRQL");
    QVERIFY(QDir().mkpath(DataDirectory()));
    SetLockTimeout(3000);
    SetFaultHook({});
}

void TestDataFile::cleanup()
{
    // A hook that stayed set would throw or call _exit in the next test that reaches its step.
    // This runs after a failed test too.
    SetFaultHook({});
    m_dir.reset();
}

void TestDataFile::defaultDirectory_data()
{
    QTest::addColumn<QByteArray>("xdg");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath();
    QTest::newRow("XDG_DATA_HOME set") << QByteArray("/srv/data") << "/srv/data/VRQL";
    QTest::newRow("XDG_DATA_HOME empty") << QByteArray("") << home + "/.local/share/VRQL";
    // A relative value must be passed over like an empty one, or the data would land wherever the
    // program was started.
    QTest::newRow("XDG_DATA_HOME relative") << QByteArray("rel/dir") << home + "/.local/share/VRQL";
}

void TestDataFile::defaultDirectory()
{
    QFETCH(QByteArray, xdg);
    QFETCH(QString, expected);
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // qgetenv gives the same empty array for an unset variable and an empty one, so whether it was
    // set is asked separately to restore it exactly.
    const bool had = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg);
    // The environment is put back before the comparison, because a failing QCOMPARE returns from
    // the function at once.
    const QString dir = DefaultDataDirectory();
    if (had)
        qputenv("XDG_DATA_HOME", saved);
    else
        qunsetenv("XDG_DATA_HOME");
    QCOMPARE(dir, expected);
}

void TestDataFile::ensureCreatesDirectoryAndFile()
{
    // The directories "not" and "yet" do not exist either, so the whole path has to be made.
    SetDataDirectory(m_dir->path() + "/not/yet/VRQL");
    EnsureDataFile();
    QVERIFY(QFileInfo(DataFilePath()).isFile());
    QCOMPARE(QFileInfo(DataFilePath()).size(), 0);
    // An existing file is kept as it is.
    WriteDataFile(Numbered(2));
    EnsureDataFile();
    QCOMPARE(ReadDataFile(), Numbered(2));
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
}

void TestDataFile::ensureRemovesLeftoverTemporary()
{
    WriteDataFile(Numbered(2));
    // The leftover holds one record and the file two, so a temporary taken over by mistake would
    // show in the last comparison.
    Save(TemporaryFilePath(), Numbered(1));
    EnsureDataFile();
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
    QCOMPARE(ReadDataFile(), Numbered(2));
}

void TestDataFile::appendIsByteExact()
{
    WriteDataFile(Numbered(3));
    SharedState.Modified = true;
    ApplicationRecord r = MakeRecord("NEW", "Nouveau");
    SharedState.CurrentApplication = r;
    SaveApplication(SaveMode::Append);
    // RecordNumber becomes the index of the new record, which after three old ones is 3. The
    // second append must add record 4 and not write over record 3.
    QCOMPARE(SharedState.RecordNumber, 3);
    QVERIFY(!SharedState.Modified);
    SaveApplication(SaveMode::Append);
    QCOMPARE(SharedState.RecordNumber, 4);
    const QByteArray file = ReadDataFile();
    QCOMPARE(file.size(), 5 * 356);
    QCOMPARE(file.left(3 * 356), Numbered(3));
    QCOMPARE(RecordOf(file, 3), Bytes(r));
    QCOMPARE(RecordOf(file, 4), Bytes(r));
    // Bytes 65 to 67 of a record are padding between the ratio index at 64 and the figures from 68
    // on. They have to be written as zeros and not as whatever memory held.
    QCOMPARE(file.mid(3 * 356 + 65, 3), QByteArray(3, '\0'));
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
}

void TestDataFile::overwriteInPlace()
{
    WriteDataFile(Numbered(4));
    SharedState.RecordNumber = 2;
    // The read brings the old text bytes into the working copy; assign() then changes the length
    // and the first two characters, which is why the rest of "REF-2" is still there to be written
    // back.
    QVERIFY(ReadApplication(SharedState.RecordNumber));
    SharedState.CurrentApplication.reference.assign("AB");
    SharedState.CurrentApplication.life = 40000;
    SaveApplication(SaveMode::Overwrite, SharedState.RecordNumber);
    const QByteArray file = ReadDataFile();
    QCOMPARE(file.size(), 4 * 356);
    QCOMPARE(file.left(2 * 356), Numbered(4).left(2 * 356));
    QCOMPARE(RecordOf(file, 3), RecordOf(Numbered(4), 3));
    // The shorter reference keeps the old bytes after it: "AB" over "REF-2".
    QCOMPARE(file.mid(2 * 356, 6), QByteArray("\x02"
                                              "ABF-2"));
    SharedState.RecordNumber = 2;
    QVERIFY(ReadApplication(SharedState.RecordNumber));
    QCOMPARE(SharedState.Reference, std::string("AB"));
    QCOMPARE(SharedState.CurrentApplication.life, 40000);
    // A second save of the same application overwrites it again.
    SharedState.CurrentApplication.life = 50000;
    SaveApplication(SaveMode::Overwrite, SharedState.RecordNumber);
    QCOMPARE(ReadDataFile().size(), 4 * 356);
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
}

void TestDataFile::saveAfterPartialTailAppendsAfterLastWholeRecord()
{
    // The file is 2 * 356 + 100 = 812 bytes, two whole records and a torn one. The new record must
    // start at 712 and leave nothing of the tail, or every later record would be read 100 bytes
    // out of step.
    WriteDataFile(Numbered(2) + QByteArray(100, '\x7f'));
    SharedState.CurrentApplication = MakeRecord("TAIL", "");
    SaveApplication(SaveMode::Append);
    QCOMPARE(SharedState.RecordNumber, 2);
    QCOMPARE(ReadDataFile(), Numbered(2) + Bytes(MakeRecord("TAIL", "")));
}

void TestDataFile::saveReportsMissingDirectoryReason()
{
    // The directory cannot be made: a plain file stands in its way.
    Save(m_dir->path() + "/blocker", "x");
    // Making a directory below a plain file fails with ENOTDIR even for root, whom a permission
    // bit would not stop.
    SetDataDirectory(m_dir->path() + "/blocker/VRQL");
    SharedState.Modified = true;
    try {
        SaveApplication(SaveMode::Append);
        QFAIL("no error");
    } catch (const StorageError& e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.contains("blocker") && text.contains("Not a directory"), e.what());
    }
    // The application is still unsaved, so the flag has to survive for the user to be asked again.
    QVERIFY(SharedState.Modified);
}

void TestDataFile::listingOrders_data()
{
    QTest::addColumn<QStringList>("references");
    QTest::addColumn<QStringList>("customers");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("positions");
    // "Beta" is greater than "alpha" and moves back; then "Beta" and "alpha2" change places.
    // "alpha" and "alpha2" tie over five characters and keep their order, which gives 1, 2, 0.
    QTest::newRow("by reference, blanks and case ignored")
        << QStringList{"Beta", " alpha", "ALPHA2"} << QStringList{"", "", ""} << 0
        << QList<int>{1, 2, 0};
    // The bytes are B = 66, a = 97 and b = 98, so the capital comes first and case does count
    // here.
    QTest::newRow("by customer, codes as stored")
        << QStringList{"", "", ""} << QStringList{"b", "B", "a"} << 1 << QList<int>{1, 2, 0};
    QTest::newRow("by customer, prefix first")
        << QStringList{"", "", ""} << QStringList{"ab", "a", "a "} << 1 << QList<int>{1, 2, 0};
    QTest::newRow("two records, one pass")
        << QStringList{"z", "y"} << QStringList{"", ""} << 0 << QList<int>{1, 0};
    QTest::newRow("one record") << QStringList{"x"} << QStringList{""} << 0 << QList<int>{0};
    // In Latin-1 the first reference starts with 0xe9, which is above 'z' only when bytes compare
    // as unsigned. "zz" and "Z" tie over one character and stay in file order.
    QTest::newRow("by reference, bytes above 127 after z")
        << QStringList{"\u00e9t\u00e9", "zz", "Z"} << QStringList{"", "", ""} << 0
        << QList<int>{1, 2, 0};
    QTest::newRow("by reference, tab trimmed")
        << QStringList{"b", "\ta\t", "c"} << QStringList{"", "", ""} << 0 << QList<int>{1, 0, 2};
}

void TestDataFile::listingOrders()
{
    QFETCH(QStringList, references);
    QFETCH(QStringList, customers);
    QFETCH(int, order);
    QFETCH(QList<int>, positions);
    QByteArray file;
    for (qsizetype i = 0; i < references.size(); ++i)
        file += Bytes(MakeRecord(references[i].toLatin1().toStdString(),
                                 customers[i].toLatin1().toStdString(), static_cast<float>(i)));
    WriteDataFile(file);
    QCOMPARE(ListApplications(order), int(references.size()));
    QList<int> got;
    for (const BrowserEntry& e : SharedState.BrowserIndex)
        got << e.position;
    QCOMPARE(got, positions);
    // The listing also selects its first entry, so RecordNumber is that entry's place in the file
    // and not its place in the list.
    QCOMPARE(SharedState.RecordNumber, positions[0]);
    const BrowserEntry& first = SharedState.BrowserIndex[0];
    QCOMPARE(QByteArray::fromStdString(std::string(first.reference.view())),
             references[positions[0]].toLatin1());
    // Listing passes every record through the working copy: the last stays.
    QCOMPARE(Bytes(SharedState.CurrentApplication), RecordOf(file, int(references.size()) - 1));
}

void TestDataFile::listingMatchesTheShellSortProcedure_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("order");
    // The counts give different series of gaps: 7 gives 3 and 1, 64 gives the powers of two from
    // 32 down, and 4099 starts at 2049, 1024, 512.
    for (const int count : {3, 7, 64, 1000, 4099}) {
        QTest::addRow("%d by reference", count) << count << 0;
        QTest::addRow("%d by customer", count) << count << 1;
    }
}

void TestDataFile::listingMatchesTheShellSortProcedure()
{
    QFETCH(int, count);
    QFETCH(int, order);
    // Many near-equal keys: prefixes of each other, differing only in case,
    // blanks or control characters, or bytes above 127.
    const char* const pieces[] = {
        "a",          "A",          "ab",          "aB",
        "abc",        " a",         "a ",          "\ta",
        "b",          "B",          "ba",          "\xe9",
        "\x80",       "",           "  ",          "a\x01",
        "abcdefghij", "abcdefghiJ", "abcdefghijk", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd"};
    // The seed depends on the count alone, so a failing row repeats exactly, and both orders of
    // one count sort the same file.
    QRandomGenerator random(20240611u + static_cast<quint32>(count));
    QByteArray file;
    std::vector<NaiveEntry> expected;
    for (int i = 0; i < count; ++i) {
        std::string reference = pieces[random.bounded(int(std::size(pieces)))];
        std::string customer = pieces[random.bounded(int(std::size(pieces)))];
        // About a third of the texts get a second piece, which makes more of them tie as prefixes
        // and some longer than the 30 bytes of a field.
        if (random.bounded(3) == 0)
            reference += pieces[random.bounded(int(std::size(pieces)))];
        if (random.bounded(3) == 0)
            customer += pieces[random.bounded(int(std::size(pieces)))];
        ApplicationRecord r = MakeRecord(reference, customer);
        file += Bytes(r);
        // The texts are taken back from the record, so the plain procedure sorts what the field
        // really holds and not a longer text it was made from.
        expected.push_back({std::string(r.reference.view()), std::string(r.customer.view()), i});
    }
    WriteDataFile(file);
    expected = NaiveShellSort(expected, order);
    QCOMPARE(ListApplications(order), count);
    const auto& got = SharedState.BrowserIndex;
    QCOMPARE(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Positions have to agree entry by entry. Comparing the texts alone would not notice two
        // records with the same text in swapped places.
        QCOMPARE(got[i].position, expected[i].position);
        QCOMPARE(std::string(got[i].reference.view()), expected[i].reference);
        QCOMPARE(std::string(got[i].customer.view()), expected[i].customer);
    }
}

void TestDataFile::listingEmptyAndMissing()
{
    WriteDataFile({});
    // An empty file is a valid list of no records, while a missing file is an error that names the
    // file and the reason.
    QCOMPARE(ListApplications(0), 0);
    QVERIFY(SharedState.BrowserIndex.empty());
    QFile::remove(DataFilePath());
    try {
        ListApplications(1);
        QFAIL("no error");
    } catch (const StorageError& e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.contains("KALVENT.Dat") && text.contains("No such file"), e.what());
    }
    // Not created by a listing.
    QVERIFY(!QFile::exists(DataFilePath()));
}

void TestDataFile::listingIgnoresPartialTail()
{
    // The tail is one byte short of a record, the largest that must still be ignored: 3 * 356 +
    // 355 = 1423 bytes hold three whole records.
    WriteDataFile(Numbered(3) + QByteArray(355, 'x'));
    QCOMPARE(ListApplications(0), 3);
}

void TestDataFile::pickListed()
{
    WriteDataFile(Bytes(MakeRecord("c", "")) + Bytes(MakeRecord("a", "")) +
                  Bytes(MakeRecord("b", "")));
    QCOMPARE(ListApplications(0), 3);
    // PickListed counts from 1 in list order. The list reads a, b, c from the records 1, 2, 0, so
    // entry 3 is record 0 and entry 2 is record 2.
    PickListed(3);
    QCOMPARE(SharedState.RecordNumber, 0);
    PickListed(2);
    QCOMPARE(SharedState.RecordNumber, 2);
    QVERIFY(ReadApplication(SharedState.RecordNumber));
    QCOMPARE(SharedState.Reference, std::string("b"));
}

void TestDataFile::readKinds_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<float>("torqueStart");
    QTest::addColumn<float>("torqueEnd");
    QTest::addColumn<int>("shaft");
    QTest::addColumn<bool>("uniform");
    QTest::newRow("one period, equal torques") << 1 << 20.0f << 20.0f << 1 << true;
    // ReadApplication returns true only for a single period whose torque is the same at start and
    // end. The speeds run from 100 to 300 in every row and must not influence the answer.
    QTest::newRow("one period, torques differ") << 1 << 20.0f << 20.5f << 0 << false;
    QTest::newRow("two periods, equal torques") << 2 << 20.0f << 20.0f << 1 << false;
    QTest::newRow("one period, output shaft") << 1 << 5.0f << 5.0f << 0 << true;
}

void TestDataFile::readKinds()
{
    QFETCH(int, periods);
    QFETCH(float, torqueStart);
    QFETCH(float, torqueEnd);
    QFETCH(int, shaft);
    QFETCH(bool, uniform);
    ApplicationRecord r = MakeRecord("K", "C");
    r.periodCount = static_cast<std::uint8_t>(periods);
    r.torqueStart[0] = torqueStart;
    r.torqueEnd[0] = torqueEnd;
    r.speedStart[0] = 100.0f;
    r.speedEnd[0] = 300.0f;
    r.referenceShaft = static_cast<std::uint8_t>(shaft);
    WriteDataFile(Numbered(1) + Bytes(r));
    SharedState.RecordNumber = 1;
    // Set to the opposite shaft beforehand, so the last check passes only if the read has really
    // stored the value.
    SharedState.CycleReferenceShaft = static_cast<std::uint8_t>(1 - shaft);
    QCOMPARE(ReadApplication(SharedState.RecordNumber), uniform);
    QCOMPARE(Bytes(SharedState.CurrentApplication), Bytes(r));
    QCOMPARE(int(SharedState.CycleReferenceShaft), shaft);
}

void TestDataFile::readDecodesTexts()
{
    // The literal is split after \xe9 because the following "f" is a hexadecimal digit and would
    // be taken into the escape.
    ApplicationRecord r = MakeRecord("R\xe9"
                                     "f \x80",
                                     "Soci\xe9t\xe9 \x9c\x81");
    WriteDataFile(Bytes(r));
    SharedState.RecordNumber = 0;
    QVERIFY(ReadApplication(SharedState.RecordNumber));
    // The bytes are decoded as Windows-1252: 0x80 is the euro sign and 0x9c the ligature. 0x81 has
    // no character there and is kept as U+0081 instead of being dropped.
    QCOMPARE(QString::fromStdString(SharedState.Reference), QStringLiteral("Réf €"));
    QCOMPARE(QString::fromStdString(SharedState.Customer), QStringLiteral("Société œ\u0081"));
}

void TestDataFile::damagedRecord_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    // The offsets follow the record: the reference's length byte at 0 with 30 bytes of text, the
    // customer's at 31, then single bytes for shaft, period count and ratio index at 62, 63 and
    // 64.
    QTest::newRow("reference length 31") << 0 << 31 << "reference";
    QTest::newRow("customer length 200") << 31 << 200 << "customer";
    QTest::newRow("shaft 2") << 62 << 2 << "referenceShaft";
    QTest::newRow("period count 0") << 63 << 0 << "periodCount";
    QTest::newRow("period count 15") << 63 << 15 << "periodCount";
    QTest::newRow("ratio index 9") << 64 << 9 << "ratioIndex";
}

void TestDataFile::damagedRecord()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, field);
    QByteArray file = Numbered(3);
    // Byte 356 + offset lies in record 1, so there is a sound record on either side of the damaged
    // one.
    file[356 + offset] = static_cast<char>(value);
    // Texts beyond the 30 bytes of a damaged length: the next field's bytes.
    WriteDataFile(file);

    // Listed, with texts cut to 30.
    QCOMPARE(ListApplications(1), 3);
    for (const BrowserEntry& e : SharedState.BrowserIndex)
        QVERIFY(e.reference.size() <= 30 && e.customer.size() <= 30);

    // Refused on reading, naming record and field; nothing is loaded.
    SharedState.RecordNumber = 0;
    // A sound record is loaded first, so that the later comparison shows whether the refused read
    // touched the working copy.
    QVERIFY(ReadApplication(SharedState.RecordNumber));
    const QByteArray before = Bytes(SharedState.CurrentApplication);
    SharedState.RecordNumber = 1;
    try {
        ReadApplication(SharedState.RecordNumber);
        QFAIL("a damaged record was read");
    } catch (const RecordError& e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.contains("record 1") && text.contains(field), e.what());
    }
    QCOMPARE(Bytes(SharedState.CurrentApplication), before);

    // Deleted like any other.
    SharedState.RecordNumber = 1;
    // A damaged record is read for deletion without the checks that make ReadApplication refuse
    // it; otherwise the user could not get rid of it.
    ReadForDeletion(SharedState.RecordNumber);
    QVERIFY(DeleteApplication(SharedState.RecordNumber));
    QCOMPARE(ReadDataFile(), RecordOf(file, 0) + RecordOf(file, 2));
}

void TestDataFile::readOutsideTheFile()
{
    WriteDataFile(Numbered(3));
    // With three records the valid indexes are 0 to 2, so these are the nearest wrong ones on both
    // sides.
    for (const int record : {3, -1}) {
        SharedState.RecordNumber = record;
        QVERIFY_THROWS_EXCEPTION(RecordError, ReadApplication(SharedState.RecordNumber));
        QVERIFY_THROWS_EXCEPTION(RecordError, DeleteApplication(SharedState.RecordNumber));
    }
    QCOMPARE(ReadDataFile(), Numbered(3));
}

void TestDataFile::outOfRangeRecord_data()
{
    QTest::addColumn<int>("offset"); // of a signed 32-bit field
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("field");
    // A sector is accepted from 1 to 360 and a life from 25000 up; the rows sit just outside these
    // limits or far below them. The message must give the value as a signed number.
    QTest::newRow("sector -5") << 348 << -5 << "sector = -5";
    QTest::newRow("sector 0") << 348 << 0 << "sector = 0";
    QTest::newRow("sector 361") << 348 << 361 << "sector = 361";
    QTest::newRow("life 0") << 352 << 0 << "life = 0";
    QTest::newRow("life -2147483648") << 352 << int(0x80000000u) << "life = -2147483648";
    QTest::newRow("life 24999") << 352 << 24999 << "life = 24999";
}

void TestDataFile::outOfRangeRecord()
{
    QFETCH(int, offset);
    QFETCH(int, value);
    QFETCH(QString, field);
    QByteArray file = Numbered(3);
    // The field is written lowest byte first. 361 is 0x169 and becomes 69 01 00 00, while -5
    // becomes fb ff ff ff; the unsigned copy keeps the shifts free of sign questions.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        file[356 + offset + i] = static_cast<char>((bits >> (8 * i)) & 0xff);
    WriteDataFile(file);

    QCOMPARE(ListApplications(0), 3);
    SharedState.RecordNumber = 1;
    try {
        ReadApplication(SharedState.RecordNumber);
        QFAIL("a record outside the field ranges was read");
    } catch (const RecordError& e) {
        const QString text = QString::fromUtf8(e.what());
        QVERIFY2(text.contains("record 1") && text.contains(field), e.what());
    }
    // The limits themselves are sound.
    for (const auto& [at, limit] : {std::pair{348, 1}, {348, 360}, {352, 25000}}) {
        // Record 0 stays as it was and record 1 is a sound one with a single field set to its
        // limit, so only that field can cause a refusal.
        QByteArray sound = Numbered(1);
        for (int i = 0; i < 4; ++i)
            sound[at + i] = static_cast<char>((limit >> (8 * i)) & 0xff);
        WriteDataFile(file.left(356) + sound);
        // Each rewrite of the file needs a new listing, since a read compares the record with what
        // the last listing saw and would report a change by another instance.
        QCOMPARE(ListApplications(0), 2);
        SharedState.RecordNumber = 1;
        QVERIFY(ReadApplication(SharedState.RecordNumber));
    }
    WriteDataFile(file);
    QCOMPARE(ListApplications(0), 3);
    SharedState.RecordNumber = 1;
    ReadForDeletion(SharedState.RecordNumber);
    QVERIFY(DeleteApplication(SharedState.RecordNumber));
    QCOMPARE(ReadDataFile(), RecordOf(file, 0) + RecordOf(file, 2));
}

void TestDataFile::deleteRecord_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("record");
    QTest::newRow("first of 3") << 3 << 0;
    QTest::newRow("middle of 3") << 3 << 1;
    QTest::newRow("last of 3") << 3 << 2;
    QTest::newRow("only one") << 1 << 0;
}

void TestDataFile::deleteRecord()
{
    QFETCH(int, count);
    QFETCH(int, record);
    const QByteArray before = Numbered(count);
    WriteDataFile(before);
    QCOMPARE(ListApplications(0), count);
    PickListed(record + 1); // by reference the list is in file order
    ReadForDeletion(SharedState.RecordNumber);
    QCOMPARE(Bytes(SharedState.CurrentApplication), RecordOf(before, record));
    QVERIFY(DeleteApplication(SharedState.RecordNumber));
    QByteArray expected = before;
    // The records behind the deleted one close the gap, so their indexes drop by one. Taking out
    // the only record leaves an empty file.
    expected.remove(record * 356, 356);
    QCOMPARE(ReadDataFile(), expected);
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
    QVERIFY(LastDeletionFailure().empty());
}

void TestDataFile::deletionPassesRecordsThroughCurrentApplication()
{
    const QByteArray before = Numbered(3);
    WriteDataFile(before);
    SharedState.RecordNumber = 0;
    QVERIFY(DeleteApplication(SharedState.RecordNumber));
    // Deleting record 0 passes the records that stay, 1 and 2, through the working copy, so record
    // 2 remains in it. Callers cannot count on their own data being there afterwards.
    QCOMPARE(Bytes(SharedState.CurrentApplication), RecordOf(before, 2));
}

void TestDataFile::failureLeavesFileUnchanged_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<FaultPoint>("point");
    for (const char* op : {"delete", "overwrite"}) {
        // Delete and overwrite build a temporary file and rename it over the data file, so these
        // four steps all come before the change takes effect. Append writes into the file itself
        // and has steps of its own.
        QTest::addRow("%s, lock taken", op) << op << FaultPoint::LockTaken;
        QTest::addRow("%s, temporary created", op) << op << FaultPoint::TemporaryCreated;
        QTest::addRow("%s, temporary written", op) << op << FaultPoint::TemporaryWritten;
        QTest::addRow("%s, temporary synced", op) << op << FaultPoint::TemporarySynced;
    }
    QTest::newRow("append, lock taken") << "append" << FaultPoint::LockTaken;
    // At this step the new record is already in the file, so the failing append has to cut it off
    // again. A process killed at the same step cannot do that, and there the record stays.
    QTest::newRow("append, written") << "append" << FaultPoint::Appended;
}

void TestDataFile::failureLeavesFileUnchanged()
{
    QFETCH(QString, operation);
    QFETCH(FaultPoint, point);
    const QByteArray before = Numbered(3);
    WriteDataFile(before);
    SharedState.RecordNumber = 1;
    SharedState.Modified = true;
    ReadApplication(SharedState.RecordNumber);
    // Differs from the stored life, so an overwrite that reached the file would be seen.
    SharedState.CurrentApplication.life = 99999;
    SetFaultHook([point](FaultPoint p) {
        if (p == point)
            throw StorageError("KALVENT.Dat: injected: No space left on device");
    });
    if (operation == "delete") {
        // Deletion reports a storage failure by returning false and keeping the text for
        // LastDeletionFailure(); saving throws. A RecordError leaves both as an exception.
        QVERIFY(!DeleteApplication(SharedState.RecordNumber));
        QVERIFY(QString::fromStdString(LastDeletionFailure()).contains("No space left"));
    } else {
        QVERIFY_THROWS_EXCEPTION(
            StorageError,
            SaveApplication(operation == "append" ? SaveMode::Append : SaveMode::Overwrite,
                            SharedState.RecordNumber));
        // After a failed save the application still counts as changed, and RecordNumber has not
        // moved to a record that does not exist.
        QVERIFY(SharedState.Modified);
        QCOMPARE(SharedState.RecordNumber, 1);
    }
    QCOMPARE(ReadDataFile(), before);
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
}

void TestDataFile::failureAfterTheChange_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<FaultPoint>("point");
    for (const char* op : {"delete", "overwrite"}) {
        // From the rename on the new file is in place. Reporting an error now would lead the user
        // to repeat a deletion and lose a second record.
        QTest::addRow("%s, renamed", op) << op << FaultPoint::Renamed;
        QTest::addRow("%s, directory synced", op) << op << FaultPoint::DirectorySynced;
    }
    QTest::newRow("append, synced") << "append" << FaultPoint::AppendSynced;
}

void TestDataFile::failureAfterTheChange()
{
    // A step that fails once the change is in the file: the change is
    // made, reported as made, and the failure kept as a warning.
    QFETCH(QString, operation);
    QFETCH(FaultPoint, point);
    const QByteArray before = Numbered(3);
    WriteDataFile(before);
    SharedState.RecordNumber = 1;
    SharedState.Modified = true;
    ReadApplication(SharedState.RecordNumber);
    // The working copy is replaced after the read. Delete does not use it, overwrite puts it in
    // place of record 1, and append adds it as record 3.
    SharedState.CurrentApplication = MakeRecord("CHANGED", "X");
    QByteArray after = before;
    if (operation == "delete")
        after.remove(356, 356);
    else if (operation == "overwrite")
        after.replace(356, 356, Bytes(SharedState.CurrentApplication));
    else
        after += Bytes(SharedState.CurrentApplication);
    SetFaultHook([point](FaultPoint p) {
        if (p == point)
            throw StorageError("KALVENT.Dat: injected: Input/output error");
    });
    if (operation == "delete") {
        QVERIFY(DeleteApplication(SharedState.RecordNumber));
        QVERIFY(LastDeletionFailure().empty());
    } else {
        SaveApplication(operation == "append" ? SaveMode::Append : SaveMode::Overwrite,
                        SharedState.RecordNumber);
        QVERIFY(!SharedState.Modified);
        QCOMPARE(SharedState.RecordNumber, operation == "append" ? 3 : 1);
    }
    // The warning is the only trace of the late failure, since the return value, the Modified flag
    // and RecordNumber all report success.
    QVERIFY2(QString::fromStdString(LastWarning()).contains("Input/output error"),
             LastWarning().c_str());
    QCOMPARE(ReadDataFile(), after);
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});

    // The next change that goes well leaves no warning.
    SetFaultHook({});
    SaveApplication(SaveMode::Append);
    QVERIFY(LastWarning().empty());
}

void TestDataFile::killedAtEachStep_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<FaultPoint>("point");
    QTest::addColumn<bool>("done");
    // The last column tells which bytes must be found after the kill: the old ones up to the
    // synced temporary, the new ones from the rename on.
    for (const char* op : {"delete", "overwrite"}) {
        QTest::addRow("%s, lock taken", op) << op << FaultPoint::LockTaken << false;
        QTest::addRow("%s, temporary created", op) << op << FaultPoint::TemporaryCreated << false;
        QTest::addRow("%s, temporary written", op) << op << FaultPoint::TemporaryWritten << false;
        QTest::addRow("%s, temporary synced", op) << op << FaultPoint::TemporarySynced << false;
        QTest::addRow("%s, renamed", op) << op << FaultPoint::Renamed << true;
        QTest::addRow("%s, directory synced", op) << op << FaultPoint::DirectorySynced << true;
    }
    QTest::newRow("append, lock taken") << "append" << FaultPoint::LockTaken << false;
    // Bytes that were written but not yet synced survive the end of the process, because the
    // kernel holds them. That covers a killed program, not a loss of power.
    QTest::newRow("append, written") << "append" << FaultPoint::Appended << true;
    QTest::newRow("append, synced") << "append" << FaultPoint::AppendSynced << true;
}

void TestDataFile::killedAtEachStep()
{
    QFETCH(QString, operation);
    QFETCH(FaultPoint, point);
    QFETCH(bool, done);
    const QByteArray before = Numbered(3);
    WriteDataFile(before);
    ApplicationRecord changed = MakeRecord("CHANGED", "X");
    QByteArray after = before;
    if (operation == "delete")
        after.remove(1 * 356, 356);
    else if (operation == "overwrite")
        after.replace(1 * 356, 356, Bytes(changed));
    else
        after += Bytes(changed);

    // Run in a child because the hook ends the process on the spot, with no destructor or catch
    // block to tidy up, as a kill would.
    const int status = InChild([&] {
        SetFaultHook([point](FaultPoint p) {
            if (p == point)
                ::_exit(42);
        });
        SharedState.RecordNumber = 1;
        SharedState.CurrentApplication = changed;
        if (operation == "delete")
            DeleteApplication(SharedState.RecordNumber);
        else
            SaveApplication(operation == "append" ? SaveMode::Append : SaveMode::Overwrite,
                            SharedState.RecordNumber);
    });
    // 42 proves that the step was reached. 0 would mean the operation ran past it, and 1 that it
    // threw.
    QCOMPARE(status, 42);
    QCOMPARE(ReadDataFile(), done ? after : before);

    // The next start cleans up; the lock died with its process.
    SetLockTimeout(500);
    // Depending on the step a temporary may still lie in the directory. Were the dead child's lock
    // still held, this call would run into the 500 ms limit.
    EnsureDataFile();
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
    // The file must divide into whole records: 3 if nothing was done, 2 after a deletion, 4 after
    // an append.
    QCOMPARE(ListApplications(0), int(ReadDataFile().size() / 356));
}

void TestDataFile::diskFull_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("append") << "append";
    QTest::newRow("overwrite") << "overwrite";
    QTest::newRow("delete") << "delete";
}

void TestDataFile::diskFull()
{
    QFETCH(QString, operation);
    // 1024 records fill exactly 89 pages, so the next byte needs a new one.
    const QByteArray before = Numbered(1024);
    const QString mount = DataDirectory();
    // Outside the mount point, because the parent never sees the tmpfs and it vanishes when the
    // child ends.
    const QString out = m_dir->path() + "/out";
    QVERIFY(QDir().mkpath(out));
    const int status = OnTmpfs(
        mount, 512, false,
        [&] {
            WriteDataFile(before);
            FillUp(mount);
        },
        [&] {
            SharedState.RecordNumber = 5;
            SharedState.CurrentApplication = MakeRecord("FULL", "");
            // Stays if the operation succeeds, so an unexpected success fails the check for the
            // message in the parent.
            std::string message = "<none>";
            try {
                if (operation == "delete") {
                    // Deletion needs room as well although the file shrinks, since the records
                    // that stay are first written to a temporary file.
                    if (!DeleteApplication(SharedState.RecordNumber))
                        message = "not deleted: " + LastDeletionFailure();
                } else {
                    SaveApplication(operation == "append" ? SaveMode::Append : SaveMode::Overwrite,
                                    SharedState.RecordNumber);
                }
            } catch (const StorageError& e) {
                message = e.what();
            }
            QFile::remove(mount + "/filler");
            Save(out + "/after", ReadDataFile());
            Save(out + "/message", QByteArray::fromStdString(message));
            Save(out + "/leftovers", Leftovers().join(',').toUtf8());
            return 0;
        });
    if (status == kNotPermitted)
        QSKIP("mount namespaces are not permitted here");
    QCOMPARE(status, 0);
    QVERIFY2(Load(out + "/message").contains("No space left on device"),
             Load(out + "/message").constData());
    // The old bytes must all be there: neither a partly written record nor a shortened file may
    // remain.
    QVERIFY(Load(out + "/after") == before);
    QCOMPARE(Load(out + "/leftovers"), QByteArray("KALVENT.Dat"));
}

void TestDataFile::readOnlyDirectory()
{
    const QByteArray before = Numbered(3);
    const QString mount = DataDirectory();
    const QString out = m_dir->path() + "/out";
    QVERIFY(QDir().mkpath(out));
    const int status = OnTmpfs(
        mount, 256, true, [&] { WriteDataFile(before); },
        [&] {
            QByteArray report;
            // Gives one report line for each operation, "name: done" or "name: reason". The parent
            // reads the lines because a failed check inside the child would not reach its result.
            const auto attempt = [&](const char* name, const std::function<void()>& op) {
                try {
                    op();
                    report += QByteArray(name) + ": done\n";
                } catch (const StorageError& e) {
                    report += QByteArray(name) + ": " + e.what() + "\n";
                }
            };
            attempt("append", [] { SaveApplication(SaveMode::Append); });
            attempt("overwrite", [] {
                SharedState.RecordNumber = 0;
                SaveApplication(SaveMode::Overwrite, SharedState.RecordNumber);
            });
            attempt("delete", [] {
                SharedState.RecordNumber = 0;
                // Turns the false of a failed deletion into an exception, so attempt() can report
                // all operations alike.
                if (!DeleteApplication(SharedState.RecordNumber))
                    throw StorageError(LastDeletionFailure());
            });
            // Listing must work on a read-only disk, so it may not depend on creating or changing
            // anything in the data directory.
            attempt("list", [&] {
                if (ListApplications(0) != 3)
                    throw StorageError("wrong count");
            });
            Save(out + "/report", report);
            Save(out + "/after", ReadDataFile());
            return 0;
        });
    if (status == kNotPermitted)
        QSKIP("mount namespaces are not permitted here");
    QCOMPARE(status, 0);
    const QByteArray report = Load(out + "/report");
    // Each reason has to start with the path of the directory, so the user learns which place
    // cannot be written.
    for (const char* op : {"append", "overwrite", "delete"})
        QVERIFY2(report.contains(QByteArray(op) + ": ") &&
                     report.contains(QByteArray(op) + ": " +
                                     QFile::encodeName(QDir::toNativeSeparators(mount))) &&
                     !report.contains(QByteArray(op) + ": done"),
                 report.constData());
    QCOMPARE(report.count("Read-only file system"), 3);
    QVERIFY2(report.contains("list: done"), report.constData());
    QVERIFY(Load(out + "/after") == before);
}

void TestDataFile::changedByAnotherInstance_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("record");
    QTest::newRow("delete after listing") << "delete" << 1;
    QTest::newRow("overwrite after reading") << "overwrite" << 1;
    QTest::newRow("read after listing") << "read" << 1;
    QTest::newRow("delete, record now past the end") << "delete" << 2;
    QTest::newRow("overwrite, record now past the end") << "overwrite" << 2;
}

void TestDataFile::changedByAnotherInstance()
{
    QFETCH(QString, operation);
    QFETCH(int, record);
    WriteDataFile(Numbered(3));
    QCOMPARE(ListApplications(0), 3);
    PickListed(record + 1);
    if (operation == "overwrite") {
        // Here the record is compared with what was read, while the other operations are compared
        // with what was listed.
        ReadApplication(SharedState.RecordNumber);
    }
    // Another instance deletes record 0 meanwhile: record 1 is now REF-2,
    // and there is no record 2 any more.
    const QByteArray changed = Numbered(3).mid(356);
    WriteDataFile(changed);
    try {
        if (operation == "delete")
            DeleteApplication(SharedState.RecordNumber);
        else if (operation == "overwrite")
            SaveApplication(SaveMode::Overwrite, SharedState.RecordNumber);
        else
            ReadApplication(SharedState.RecordNumber);
        QFAIL("the change of the other instance went unnoticed");
    } catch (const RecordError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("another instance"), e.what());
    }
    // The refused operation must leave the other instance's file exactly as it found it.
    QCOMPARE(ReadDataFile(), changed);
}

// The listing keeps no copy of the records: a change of any single byte of
// the picked one, texts, padding or figures, must still be seen.
void TestDataFile::oneByteChangedSinceListing_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("offset");
    for (const char* op : {"read", "delete", "overwrite"}) {
        QTest::addRow("%s, reference length", op) << op << 0;
        // "REF-1" fills bytes 1 to 5 after its length byte, so byte 29 is in the field but not in
        // the text. Comparing only the visible texts would miss it.
        QTest::addRow("%s, stale byte after the reference", op) << op << 29;
        QTest::addRow("%s, customer", op) << op << 33;
        QTest::addRow("%s, padding", op) << op << 66;
        // The figures start at 68 in blocks of 56 bytes, so 68 + 56 = 124 is the first byte of the
        // second block. 347 is the last byte before the sector at 348.
        QTest::addRow("%s, lowest byte of a torque", op) << op << 68 + 56 * 1;
        QTest::addRow("%s, last byte of a speed", op) << op << 347;
        QTest::addRow("%s, last byte of the life", op) << op << 355;
    }
}

void TestDataFile::oneByteChangedSinceListing()
{
    QFETCH(QString, operation);
    QFETCH(int, offset);
    WriteDataFile(Numbered(3));
    QCOMPARE(ListApplications(0), 3);
    PickListed(2);
    QCOMPARE(SharedState.RecordNumber, 1);
    QByteArray changed = Numbered(3);
    // Flipping the lowest bit changes the byte whatever it held before. Nothing is read between
    // listing and operation, so even overwrite must be checked against the listing.
    changed[356 + offset] = static_cast<char>(changed[356 + offset] ^ 0x01);
    WriteDataFile(changed);
    try {
        if (operation == "delete")
            DeleteApplication(1);
        else if (operation == "overwrite")
            SaveApplication(SaveMode::Overwrite, 1);
        else
            ReadApplication(1);
        QFAIL("the change of the other instance went unnoticed");
    } catch (const RecordError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("another instance"), e.what());
    }
    QCOMPARE(ReadDataFile(), changed);
}

void TestDataFile::busyWhileAnotherInstanceWorks()
{
    WriteDataFile(Numbered(2));
    // Another process holds the lock as an operation does.
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    // The holder opens the lock file itself, because flock works between separate openings of a
    // file. It then sleeps with the lock until it is killed.
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd =
            ::open(QFile::encodeName(LockFilePath()).constData(), O_RDWR | O_CREAT, 0644);
        ::flock(fd, LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    // Waits until the child reports that it holds the lock. Without this the save below could get
    // there first and succeed.
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    // A limit of 300 ms keeps the test short, as each of the three operations below waits it out
    // in full.
    SetLockTimeout(300);
    QVERIFY_THROWS_EXCEPTION(StorageError, SaveApplication(SaveMode::Append));
    SharedState.RecordNumber = 0;
    QVERIFY(!DeleteApplication(SharedState.RecordNumber));
    QVERIFY(QString::fromStdString(LastDeletionFailure()).contains("busy"));
    try {
        // A listing waits for the lock like the changes do, so it cannot read a file in the middle
        // of one.
        ListApplications(0);
        QFAIL("no error");
    } catch (const StorageError& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains("busy"), e.what());
    }
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    QCOMPARE(ReadDataFile(), Numbered(2));
    // The kernel frees the lock when its holder dies, so no stale lock has to be cleared by hand.
    QCOMPARE(ListApplications(0), 2);
}

void TestDataFile::twoProcessesLoseNoUpdate()
{
    // One process appends 40 new records while another deletes the 40 old
    // ones, each operation taking the lock on its own.
    const int count = 40;
    const QByteArray old = Numbered(count);
    WriteDataFile(old);
    // Both processes wait for each other many times over, so the limit is long enough that a slow
    // machine does not turn waiting into a "busy" failure.
    SetLockTimeout(20000);
    // Returns in the parent right after the fork, so the second process starts while the first is
    // still at work. Each has its own copy of SharedState, and they meet only in the file.
    const auto run = [](const std::function<void(int)>& step) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            try {
                for (int i = 0; i < count; ++i)
                    step(i);
            } catch (...) {
                ::_exit(1);
            }
            ::_exit(0);
        }
        return pid;
    };
    const pid_t appender = run([](int i) {
        SharedState.CurrentApplication = MakeRecord("NEW-" + std::to_string(i), "");
        SaveApplication(SaveMode::Append);
    });
    const pid_t deleter = run([](int) {
        // Deletes whatever record is first at that moment. The old records stand in front and new
        // ones are added behind, so 40 deletions remove exactly the 40 old ones however the two
        // processes interleave.
        SharedState.RecordNumber = 0;
        if (!DeleteApplication(SharedState.RecordNumber))
            throw StorageError(LastDeletionFailure());
    });
    int a = 0;
    int d = 0;
    ::waitpid(appender, &a, 0);
    ::waitpid(deleter, &d, 0);
    QVERIFY(WIFEXITED(a) && WEXITSTATUS(a) == 0);
    QVERIFY(WIFEXITED(d) && WEXITSTATUS(d) == 0);
    // The new records must all be there in the order they were appended. One would be missing if a
    // deletion had replaced the file with a copy made before that append.
    QByteArray expected;
    for (int i = 0; i < count; ++i)
        expected += Bytes(MakeRecord("NEW-" + std::to_string(i), ""));
    QCOMPARE(ReadDataFile(), expected);
    QCOMPARE(Leftovers(), QStringList{"KALVENT.Dat"});
}

// Starts only a QCoreApplication, so the storage tests run without a display.
QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
