// kalvent-cli list, show and delete, and the data file they share with the
// saves of uniform/cycle, driven from outside as a script would.
#include "core/ApplicationRecord.h"
#include "storage/Windows1252.h"
#include "support/Cli.h"
#include "support/Records.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace kalvent;
using kalvent::testing::Bytes;
using kalvent::testing::MakeRecord;
using kalvent::testing::Numbered;
using kalvent::testing::ReadFile;
using kalvent::testing::WriteFile;

namespace {

const QString kProgram = kalvent::testing::kCliProgram;

// An exit code of -1 stands for a process that was ended by a signal. No expected code is -1, so
// such an end cannot pass for a refusal.
struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Starts the program under test, or a tool such as strace, unshare or sh that runs it, and
// collects both streams. Two minutes is the limit for a run.
Result Run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    // LeakSanitizer cannot work under strace; sanitized builds skip it there.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The insert replaces the whole variable, so sanitizer options set outside do not reach a
    // traced run.
    if (program == QLatin1String("strace"))
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(120000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Probes a tool with harmless arguments. Being installed is not enough: containers often forbid
// tracing or new namespaces, and the tests that need them are then skipped, not failed.
bool Permitted(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    return Run(program, arguments).exitCode == 0;
}

} // namespace

// Most tests write a data file of known records, run the program on it, then compare exit code,
// messages and the bytes of the file. A record takes 356 bytes and its number is its place in the
// file, from 0, so expected files are made by cutting and joining at multiples of 356. Faults are
// produced from outside, by strace, small or read-only mounts, links and locks.
class TestCliData : public QObject {
    Q_OBJECT
private slots:
    void init();

    void listEmptyAndMissing();
    void listOrders_data();
    void listOrders();
    void listWritesEveryByte();
    void showEveryField();
    void showKind_data();
    void showKind();
    void badArguments_data();
    void badArguments();
    void savedRecordIsByteExact_data();
    void savedRecordIsByteExact();
    void deleteFirstOfThree();
    void resultCannotBeWritten_data();
    void resultCannotBeWritten();

    void injectedFault_data();
    void injectedFault();
    void diskFull_data();
    void diskFull();
    void readOnlyDirectory();
    void noInodeLeft();
    void busy();
    void concurrentSaveAndDelete();

    void plantedLockLink_data();
    void plantedLockLink();
    void linkedDataFile();
    void specialFileInPlaceOfDataFile_data();
    void specialFileInPlaceOfDataFile();
    void failureAfterTheChange_data();
    void failureAfterTheChange();
    void undecodableDataDirectory_data();
    void undecodableDataDirectory();

private:
    QString dataFile() const { return m_dir->path() + "/KALVENT.Dat"; }
    // Takes the arguments by value and appends the data directory of the current row. Tests that
    // work in another folder call Run themselves.
    Result cli(QStringList arguments) const
    {
        return Run(kProgram, arguments << "--data-dir" << m_dir->path());
    }
    // Hidden files are listed too, so a forgotten temporary or lock file shows up whatever its
    // name. Subfolders are left out.
    QStringList leftovers() const
    {
        return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    }

    // Optional, so that init can replace it: emplace destroys the old folder with its files before
    // it makes the next one.
    std::optional<QTemporaryDir> m_dir;
};

void TestCliData::init()
{
    // A new folder for each test function and data row: no file, lock or link passes from one to
    // the next.
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestCliData::listEmptyAndMissing()
{
    // A missing data file is an error, exit 3, while a file of zero bytes is a valid one without
    // records.
    Result r = cli({"list"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("KALVENT.Dat") && r.err.contains("No such file"), r.err);
    // Reading must not create the file.
    QVERIFY(!QFile::exists(dataFile()));

    WriteFile(dataFile(), {});
    r = cli({"list", "--by", "customer"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QByteArray("[]"));
}

void TestCliData::listOrders_data()
{
    QTest::addColumn<QByteArrayList>("references");
    QTest::addColumn<QByteArrayList>("customers");
    QTest::addColumn<QStringList>("by");
    QTest::addColumn<QStringList>("expected");
    // For each row of the list, in the order shown, the record's place in the file.
    QTest::addColumn<QList<int>>("positions");
    // The references begin with a space, A and B, in that order of their codes. " alpha" is record
    // 1, ALPHA2 record 2 and Beta record 0, hence 1, 2, 0. The leading space is kept in the
    // output.
    QTest::newRow("by reference") << QByteArrayList{"Beta", " alpha", "ALPHA2"}
                                  << QByteArrayList{"x", "y", "z"}
                                  << QStringList{"--by", "reference"}
                                  << QStringList{" alpha", "ALPHA2", "Beta"} << QList<int>{1, 2, 0};
    QTest::newRow("by reference is the default")
        << QByteArrayList{"Beta", " alpha", "ALPHA2"} << QByteArrayList{"x", "y", "z"}
        << QStringList{} << QStringList{" alpha", "ALPHA2", "Beta"} << QList<int>{1, 2, 0};
    // Capitals come before small letters: B (0x42), a (0x61), b (0x62). The customers b, B, a are
    // records 0, 1, 2, so the list gives 1, 2, 0.
    QTest::newRow("by customer") << QByteArrayList{"1", "2", "3"} << QByteArrayList{"b", "B", "a"}
                                 << QStringList{"--by", "customer"} << QStringList{"2", "3", "1"}
                                 << QList<int>{1, 2, 0};
    // In Windows-1252, E9 is é, 80 is the euro sign and 9C is œ. The order follows the first
    // bytes, 63 before 9C.
    QTest::newRow("Windows-1252 texts")
        << QByteArrayList{"caf\xe9 \x80", "\x9c"} << QByteArrayList{"", ""} << QStringList{}
        << QStringList{QStringLiteral("café €"), QStringLiteral("œ")} << QList<int>{0, 1};
}

void TestCliData::listOrders()
{
    QFETCH(QByteArrayList, references);
    QFETCH(QByteArrayList, customers);
    QFETCH(QStringList, by);
    QFETCH(QStringList, expected);
    QFETCH(QList<int>, positions);
    QByteArray file;
    for (qsizetype i = 0; i < references.size(); ++i)
        file += Bytes(MakeRecord(references[i].toStdString(), customers[i].toStdString()));
    WriteFile(dataFile(), file);
    const Result r = cli(QStringList{"list"} + by);
    QCOMPARE(r.exitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
    QCOMPARE(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject row = rows[i].toObject();
        // The row counts from 1 and the position from 0; the position is what show and delete take
        // as --record.
        QCOMPARE(row.value("row").toInt(), int(i + 1));
        QCOMPARE(row.value("reference").toString(), expected[i]);
        QCOMPARE(row.value("position").toInt(), positions[i]);
        // Latin-1 is enough here, as the customers of these rows are ASCII or empty.
        QCOMPARE(row.value("customer").toString(), QString::fromLatin1(customers[positions[i]]));
    }
}

// Every byte a text can hold, as the list writes it: decoded from
// Windows-1252, control characters (C0, DEL, the unassigned C1 bytes)
// escaped, and the rest as UTF-8.
void TestCliData::listWritesEveryByte()
{
    QByteArray file;
    QList<QByteArray> customers;
    // A text holds at most 30 bytes, so the values 1 to 255 are spread over nine records: 1 to 30,
    // 31 to 60, and so on, with 241 to 255 in the last.
    for (int first = 1; first < 256; first += 30) {
        QByteArray text;
        for (int b = first; b < first + 30 && b < 256; ++b)
            text += static_cast<char>(b);
        customers << text;
        // The references run from b to j, so the default order by reference is also the file
        // order, and the rows below can be compared by index.
        const std::string reference(1, static_cast<char>('a' + customers.size()));
        file += Bytes(MakeRecord(reference, text.toStdString()));
    }
    WriteFile(dataFile(), file);
    const Result r = cli({"list"});
    QCOMPARE(r.exitCode, 0);
    // Looks at the raw bytes before any parsing: the line end is the one control character
    // allowed. The cast is needed because char may be signed, and the bytes of UTF-8 sequences
    // would then be negative.
    for (const char c : r.out)
        QVERIFY2(c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f), r.out);
    // The two ends of the first control range, DEL, two bytes that Windows-1252 leaves unassigned,
    // and the two characters JSON itself must escape.
    for (const char* escape :
         {"\\u0001", "\\u001f", "\\u007f", "\\u0081", "\\u009d", "\\\"", "\\\\"})
        QVERIFY2(r.out.contains(escape), escape);
    QJsonParseError error{};
    const QJsonArray rows = QJsonDocument::fromJson(r.out, &error).array();
    // Checked on its own, because a failed parse gives an empty array and hides the reason.
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(rows.size(), customers.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        QCOMPARE(rows[i].toObject().value("customer").toString(),
                 storage::FromWindows1252(customers[i].toStdString()));
}

void TestCliData::showEveryField()
{
    // The literal is split because f is a hexadecimal digit and would be read as part of the
    // escape \xe9.
    ApplicationRecord a = MakeRecord("R\xe9"
                                     "f",
                                     "Client \"A\"");
    a.referenceShaft = 0;
    a.periodCount = 3;
    a.ratioIndex = 8;
    a.sector = 90;
    a.life = 30000;
    // Fills the 14 places although periodCount is 3: show gives the arrays whole, not cut to the
    // periods in use. The values range from very small to very large, to catch numbers written
    // with too few digits.
    for (int i = 0; i < 14; ++i) {
        a.duration[i] = 0.1f * static_cast<float>(i);
        a.torqueStart[i] = -1.5f * static_cast<float>(i);
        a.torqueEnd[i] = 3.0e-7f * static_cast<float>(i);
        a.speedStart[i] = 1.0e9f + static_cast<float>(i);
        a.speedEnd[i] = static_cast<float>(i) / 3.0f;
    }
    // A record in front puts this one at position 1, so a wrong offset would show the other
    // record.
    WriteFile(dataFile(), Numbered(1) + Bytes(a));
    const Result r = cli({"show", "--record", "1"});
    QCOMPARE(r.exitCode, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    QStringList keys = o.keys();
    // Sorted on both sides, so the test fixes which fields exist and not their order. A field
    // added to show has to be added here.
    keys.sort();
    QStringList expectedKeys{
        "reference", "customer",    "referenceShaft", "periodCount", "ratioIndex", "sector", "life",
        "duration",  "torqueStart", "torqueEnd",      "speedStart",  "speedEnd",   "kind"};
    expectedKeys.sort();
    QCOMPARE(keys, expectedKeys);
    QCOMPARE(o["reference"].toString(), QStringLiteral("Réf"));
    QCOMPARE(o["customer"].toString(), QStringLiteral("Client \"A\""));
    QCOMPARE(o["referenceShaft"].toInt(), 0);
    QCOMPARE(o["periodCount"].toInt(), 3);
    QCOMPARE(o["ratioIndex"].toInt(), 8);
    QCOMPARE(o["sector"].toInt(), 90);
    QCOMPARE(o["life"].toInt(), 30000);
    QCOMPARE(o["kind"].toString(), QStringLiteral("cycle"));
    const std::pair<const char*, const std::array<float, 14>*> arrays[] = {
        {"duration", &a.duration},
        {"torqueStart", &a.torqueStart},
        {"torqueEnd", &a.torqueEnd},
        {"speedStart", &a.speedStart},
        {"speedEnd", &a.speedEnd}};
    for (const auto& [name, values] : arrays) {
        const QJsonArray got = o[name].toArray();
        QCOMPARE(got.size(), 14);
        // JSON numbers are doubles, so they are brought back to float before the comparison.
        // QCOMPARE accepts a tiny relative difference between floats.
        for (int i = 0; i < 14; ++i)
            QCOMPARE(static_cast<float>(got[i].toDouble()), (*values)[std::size_t(i)]);
    }
}

void TestCliData::showKind_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<float>("torqueEnd");
    QTest::addColumn<QString>("kind");
    // A record has no field for its kind; show derives it. One period with equal start and end
    // torque is uniform: 20 and 20 are, 20 and 20.5 are not, and two periods make a cycle even
    // with equal torques.
    QTest::newRow("one period, equal torques") << 1 << 20.0f << "uniform";
    QTest::newRow("one period, torques differ") << 1 << 20.5f << "cycle";
    QTest::newRow("two periods") << 2 << 20.0f << "cycle";
}

void TestCliData::showKind()
{
    QFETCH(int, periods);
    QFETCH(float, torqueEnd);
    QFETCH(QString, kind);
    ApplicationRecord a = MakeRecord("K", "C", 20.0f);
    a.periodCount = static_cast<std::uint8_t>(periods);
    // MakeRecord gives the first period 20 Nm at both ends; changing its end alone makes the
    // torques differ.
    a.torqueEnd[0] = torqueEnd;
    WriteFile(dataFile(), Bytes(a));
    const Result r = cli({"show", "--record", "0"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(r.out).object()["kind"].toString(), kind);
}

void TestCliData::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("show without --record") << QStringList{"show"} << 2 << QByteArray("--record");
    QTest::newRow("show, record not a number")
        << QStringList{"show", "--record", "1x"} << 2 << QByteArray("--record");
    QTest::newRow("show, negative record")
        << QStringList{"show", "--record", "-1"} << 2 << QByteArray("--record");
    QTest::newRow("show, unknown record")
        << QStringList{"show", "--record", "3"} << 2 << QByteArray("record 3 does not exist");
    // Record 1 exists, but the test body sets its period count to 0. The refusal names the field.
    QTest::newRow("show, damaged record")
        << QStringList{"show", "--record", "1"} << 2 << QByteArray("periodCount");
    QTest::newRow("delete, unknown record")
        << QStringList{"delete", "--record", "9"} << 2 << QByteArray("record 9");
    QTest::newRow("list, bad order")
        << QStringList{"list", "--by", "date"} << 2 << QByteArray("--by");
    QTest::newRow("unknown option") << QStringList{"list", "--fast"} << 2 << QByteArray("--fast");
    // cli() adds the real folder after this empty one, and the command must still be refused.
    QTest::newRow("empty data directory")
        << QStringList{"list", "--data-dir", ""} << 2 << QByteArray("--data-dir");
}

void TestCliData::badArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    QByteArray file = Numbered(3);
    // Byte 63 of a record is its period count, and record 1 begins at byte 356. Records 0 and 2
    // stay valid.
    file[356 + 63] = 0; // record 1: no period
    WriteFile(dataFile(), file);
    const Result r = cli(arguments);
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(message), r.err);
    QVERIFY(r.out.isEmpty());
    // A refused command leaves the file as it was, damaged record included.
    QCOMPARE(ReadFile(dataFile()), file);
}

void TestCliData::savedRecordIsByteExact_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("record");
    // Life and sector are not given on the command line, so the record must hold the same defaults
    // as MakeRecord.
    ApplicationRecord uniform = MakeRecord("U-1", "Acme", 20.0f);
    uniform.ratioIndex = 4;
    QTest::newRow("uniform") << QStringList{"uniform",    "--torque", "20",          "--speed",
                                            "1500",       "--shaft",  "input",       "--ratio",
                                            "4",          "--save",   "--reference", "U-1",
                                            "--customer", "Acme"}
                             << Bytes(uniform);
    // The customer has 40 characters and the field holds 30, so the end is cut without an error.
    // The reference is typed with é as UTF-8 and must be stored as the single byte E9.
    ApplicationRecord cycle =
        MakeRecord("C-\xe9", "0123456789012345678901234567890123456789", 0.0f); // cut to 30
    cycle.referenceShaft = 0;
    cycle.periodCount = 2;
    cycle.ratioIndex = 2;
    cycle.life = 30000;
    cycle.sector = 180;
    // In the order of a --period value: duration, start and end torque, start and end speed.
    const float periods[2][5] = {{2.0f, 100.0f, 150.0f, 10.0f, 20.0f},
                                 {3.5f, -50.0f, -50.0f, 20.0f, 0.0f}};
    for (int i = 0; i < 2; ++i) {
        cycle.duration[i] = periods[i][0];
        cycle.torqueStart[i] = periods[i][1];
        cycle.torqueEnd[i] = periods[i][2];
        cycle.speedStart[i] = periods[i][3];
        cycle.speedEnd[i] = periods[i][4];
    }
    QTest::newRow("cycle") << QStringList{"cycle",
                                          "--shaft",
                                          "output",
                                          "--ratio",
                                          "2",
                                          "--life",
                                          "30000",
                                          "--sector",
                                          "180",
                                          "--period",
                                          "2,100,150,10,20",
                                          "--period",
                                          "3.5,-50,-50,20,0",
                                          "--save",
                                          "--reference",
                                          QStringLiteral("C-é"),
                                          "--customer",
                                          "0123456789012345678901234567890123456789"}
                           << Bytes(cycle);
}

void TestCliData::savedRecordIsByteExact()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, record);
    const QByteArray before = Numbered(2);
    WriteFile(dataFile(), before);
    const Result r = cli(arguments);
    QVERIFY2(r.exitCode == 0, r.err);
    const QByteArray after = ReadFile(dataFile());
    QCOMPARE(after.size(), 3 * 356);
    // The new record is appended, and the two before it keep their bytes.
    QCOMPARE(after.left(2 * 356), before);
    // Bytes after a text's length are not significant: compare each text's
    // significant part, and every other byte as it is.
    const QByteArray got = after.mid(2 * 356);
    // A text is stored as one length byte followed by its characters. The length is read as
    // unsigned, since a plain char may be negative.
    const auto text = [](const QByteArray& rec, int at) {
        return rec.mid(at + 1, static_cast<unsigned char>(rec[at]));
    };
    // The reference takes bytes 0 to 30, one for the length and 30 for the text, and the customer
    // bytes 31 to 61. Lengths are compared on their own, then the texts.
    QCOMPARE(got[0], record[0]);
    QCOMPARE(text(got, 0), text(record, 0));
    QCOMPARE(got[31], record[31]);
    QCOMPARE(text(got, 31), text(record, 31));
    // Periods beyond periodCount are not significant either.
    const int periods = static_cast<unsigned char>(record[63]);
    // Bytes 62 to 67 are the single values before the arrays, the period count at 63 among them.
    QCOMPARE(got.mid(62, 6), record.mid(62, 6));
    // Five arrays of 14 floats follow, 56 bytes each: they begin at 68, 124, 180, 236 and 292.
    // With two periods, the first 8 bytes of each are compared.
    for (int field = 0; field < 5; ++field)
        QCOMPARE(got.mid(68 + 56 * field, 4 * periods), record.mid(68 + 56 * field, 4 * periods));
    // The arrays end at byte 347, so this compares the last 8 bytes of the record.
    QCOMPARE(got.mid(348), record.mid(348));
}

void TestCliData::deleteFirstOfThree()
{
    const QByteArray before = Numbered(3);
    WriteFile(dataFile(), before);
    const Result r = cli({"delete", "--record", "0"});
    QVERIFY2(r.exitCode == 0, r.err);
    // The records behind the deleted one move forward by 356 bytes, and their numbers drop by one.
    QCOMPARE(ReadFile(dataFile()), before.mid(356));
    QCOMPARE(leftovers(), QStringList{"KALVENT.Dat"});
}

void TestCliData::resultCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("recordsAfter");
    QTest::addColumn<QByteArray>("note"); // also on stderr
    // The result is the whole purpose of a reading command, so losing it is a failure, exit 3,
    // with the three records untouched.
    QTest::newRow("list") << QStringList{"list"} << 3 << 3 << QByteArray();
    QTest::newRow("show") << QStringList{"show", "--record", "1"} << 3 << 3 << QByteArray();
    // The deletion is done: exit 0, so that no script deletes again.
    QTest::newRow("delete") << QStringList{"delete", "--record", "1"} << 0 << 2 << QByteArray();
    const QStringList uniform = {"uniform", "--torque", "20",      "--speed", "1500",
                                 "--shaft", "input",    "--ratio", "3"};
    // The sizing commands without --save do not use the data file, whose three records must stay
    // as they are.
    QTest::newRow("rating") << QStringList{"rating",  "--size", "3",       "--ratio", "2",
                                           "--shaft", "input",  "--speed", "1000"}
                            << 3 << 3 << QByteArray();
    QTest::newRow("uniform") << uniform << 3 << 3 << QByteArray();
    QTest::newRow("cycle") << QStringList{"cycle",    "--shaft",           "input", "--ratio", "2",
                                          "--period", "10,45,45,1500,1600"}
                           << 3 << 3 << QByteArray();
    // Saved, but its position is lost with the result: stderr gives it.
    QTest::newRow("uniform --save")
        << uniform + QStringList{"--save", "--reference", "R", "--customer", "C"} << 3 << 4
        << QByteArray("saved as record 3");
}

void TestCliData::resultCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(int, recordsAfter);
    QFETCH(QByteArray, note);
    // Writes to /dev/full fail with "No space left on device", so the command does its work and
    // then cannot deliver its result.
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full here");
    WriteFile(dataFile(), Numbered(3));
    QProcess p;
    // Redirects stdout alone; stderr is still read by the test.
    p.setStandardOutputFile("/dev/full");
    // The sizing commands take a data directory only to save.
    const bool usesData = arguments.contains("--save") || arguments.front() == "list" ||
                          arguments.front() == "show" || arguments.front() == "delete";
    if (usesData)
        arguments << "--data-dir" << m_dir->path();
    p.start(kProgram, arguments);
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    const QByteArray err = p.readAllStandardError();
    // The streams are read first, then the codes: a deletion that took place gives 0, and the
    // other commands give 3.
    QCOMPARE(p.exitCode(), exitCode);
    QVERIFY2(err.contains("standard output") && err.contains("No space left on device"), err);
    QVERIFY2(err.contains(note), err);
    // The size tells the number of records: 2 after the deletion, 4 after the save, 3 otherwise.
    QCOMPARE(ReadFile(dataFile()).size(), recordsAfter * 356);
}

void TestCliData::injectedFault_data()
{
    // strace stops the process at a system call of the deletion: killed
    // there, or the call failing with the error given.
    QTest::addColumn<QString>("inject");
    QTest::addColumn<QString>("state");     // "old" or "new" afterwards
    QTest::addColumn<QByteArray>("reason"); // empty: killed
    // The deletion writes the remaining records to a temporary file, syncs it, renames it over the
    // data file and syncs the directory. Up to the rename the old file is whole, and from then on
    // the new one is. The rows stop it at these steps in turn.
    QTest::newRow("killed at the first write of the temporary") << "pwrite64:signal=SIGKILL:when=1"
                                                                << "old" << QByteArray();
    QTest::newRow("killed before syncing the temporary") << "fdatasync:signal=SIGKILL"
                                                         << "old" << QByteArray();
    QTest::newRow("killed before the rename") << "rename,renameat,renameat2:signal=SIGKILL"
                                              << "old" << QByteArray();
    // The temporary is synced with fdatasync and the directory with fsync, so this kill comes
    // after the rename and the new content is in place.
    QTest::newRow("killed before syncing the directory") << "fsync:signal=SIGKILL"
                                                         << "new" << QByteArray();
    // With an injected error the call is not carried out, and the program sees the failure. It
    // then has to report it, unlike in the rows that kill it.
    QTest::newRow("disk full while writing") << "pwrite64:error=ENOSPC"
                                             << "old" << QByteArray("No space left on device");
    QTest::newRow("sync fails") << "fdatasync:error=EIO"
                                << "old" << QByteArray("Input/output error");
    QTest::newRow("rename refused") << "rename,renameat,renameat2:error=EACCES"
                                    << "old" << QByteArray("Permission denied");
}

void TestCliData::injectedFault()
{
    QFETCH(QString, inject);
    QFETCH(QString, state);
    QFETCH(QByteArray, reason);
    if (!Permitted("strace", {"-o", "/dev/null", "true"}))
        QSKIP("strace cannot trace here");
    const QByteArray before = Numbered(3);
    WriteFile(dataFile(), before);
    // The trace goes to /dev/null because strace writes it to stderr by default, where it would
    // mix with the program's messages.
    const Result r = Run("strace", {"-o", "/dev/null", "-e", "inject=" + inject, kProgram, "delete",
                                    "--record", "1", "--data-dir", m_dir->path()});
    if (reason.isEmpty()) {
        // When the traced program is killed, strace ends itself with the same signal, so the exit
        // code here is not 0.
        QVERIFY2(r.exitCode != 0, r.out);
    } else {
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.err.contains("Not deleted") && r.err.contains(reason), r.err);
    }
    QByteArray after = before;
    // Cuts record 1 out of the copy. The file must be one of the two complete states, never a
    // mixture.
    after.remove(356, 356);
    QCOMPARE(ReadFile(dataFile()), state == "old" ? before : after);

    // The next run cleans up what was left.
    const Result list = cli({"list"});
    // A plain list must work after any of these stops: a lock left by a killed process may not
    // block it.
    QCOMPARE(list.exitCode, 0);
    QCOMPARE(QJsonDocument::fromJson(list.out).array().size(), state == "old" ? 3 : 2);
    QCOMPARE(leftovers(), QStringList{"KALVENT.Dat"});
}

void TestCliData::diskFull_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("message");
    // Deleting needs space too, since the remaining records are written to a second file before
    // the first is replaced.
    QTest::newRow("delete") << "delete --record 5"
                            << "No space left on device";
    QTest::newRow("save") << "uniform --torque 20 --speed 1500 --shaft input --ratio 3 --save "
                             "--reference R --customer C"
                          << "No space left on device";
}

void TestCliData::diskFull()
{
    QFETCH(QString, command);
    QFETCH(QString, message);
    // unshare -rm gives the shell a root identity and mounts of its own, without real privileges.
    // The mounts disappear with it.
    if (!Permitted("unshare", {"-rm", "true"}))
        QSKIP("unshare -rm is not permitted here");
    // 1024 records fill exactly 89 pages of a tmpfs: the next byte needs a
    // new one, and the rest of the tmpfs is filled.
    const QString seed = m_dir->path() + "/seed.Dat";
    const QString mount = m_dir->path() + "/disk";
    QVERIFY(QDir().mkpath(mount));
    const QByteArray before = Numbered(1024);
    WriteFile(seed, before);
    // The arguments are $1 the mount point, $2 the seed file, $3 the program and $4 the folder for
    // the results. The filler is written until the tmpfs is full, and removed after the run. The
    // tmpfs cannot be seen from the test process, so exit code, messages, data file and directory
    // listing are copied out before the shell ends.
    const QString script =
        QStringLiteral("set -u; mount -t tmpfs -o size=512k tmpfs \"$1\" || exit 99; "
                       "cp \"$2\" \"$1/KALVENT.Dat\"; "
                       "cat /dev/zero > \"$1/filler\" 2>/dev/null; "
                       "\"$3\" %1 --data-dir \"$1\" 2>\"$4/err\"; echo $? > \"$4/rc\"; "
                       "rm -f \"$1/filler\"; cp \"$1/KALVENT.Dat\" \"$4/after\"; "
                       "ls -A \"$1\" > \"$4/left\"")
            .arg(command);
    const Result r =
        Run("unshare", {"-rm", "sh", "-c", script, "sh", mount, seed, kProgram, m_dir->path()});
    // 99 is the script's own code for a failed mount, apart from the codes the program returns in
    // these tests.
    if (r.exitCode == 99)
        QSKIP("tmpfs cannot be mounted here");
    // This is the status of the script, whose last command lists the folder. The program's own
    // code was saved in the file rc.
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(ReadFile(m_dir->path() + "/rc").trimmed(), QByteArray("3"));
    QVERIFY2(ReadFile(m_dir->path() + "/err").contains(message.toUtf8()),
             ReadFile(m_dir->path() + "/err"));
    // Neither a partly appended record nor a shortened file may remain: the 1024 records are as
    // they were.
    QVERIFY(ReadFile(m_dir->path() + "/after") == before);
    QCOMPARE(ReadFile(m_dir->path() + "/left").trimmed(), QByteArray("KALVENT.Dat"));
}

void TestCliData::readOnlyDirectory()
{
    if (!Permitted("unshare", {"-rm", "true"}))
        QSKIP("unshare -rm is not permitted here");
    const QString dir = m_dir->path() + "/data";
    QVERIFY(QDir().mkpath(dir));
    const QByteArray before = Numbered(3);
    WriteFile(dir + "/KALVENT.Dat", before);
    const QString out = m_dir->path();
    // The folder is mounted on itself, then made read-only by a remount, since a bind mount takes
    // over the options of the original. The outputs go to $3, its parent, which stays writable.
    const QString script = QStringLiteral(
        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" || exit 99; "
        "\"$2\" delete --record 0 --data-dir \"$1\" 2>\"$3/delete.err\"; echo $? > "
        "\"$3/delete.rc\"; "
        "\"$2\" uniform --torque 20 --speed 1500 --shaft input --ratio 3 --save --reference R "
        "--customer C --data-dir \"$1\" >/dev/null 2>\"$3/save.err\"; echo $? > \"$3/save.rc\"; "
        "\"$2\" list --data-dir \"$1\" >\"$3/list.out\"; echo $? > \"$3/list.rc\"");
    const Result r = Run("unshare", {"-rm", "sh", "-c", script, "sh", dir, kProgram, out});
    if (r.exitCode == 99)
        QSKIP("a read-only bind mount cannot be made here");
    QCOMPARE(r.exitCode, 0);
    // Both commands that change the file fail with exit 3 and the system's reason.
    for (const char* op : {"delete", "save"}) {
        QCOMPARE(ReadFile(out + "/" + op + ".rc").trimmed(), QByteArray("3"));
        QVERIFY2(ReadFile(out + "/" + op + ".err").contains("Read-only file system"),
                 ReadFile(out + "/" + op + ".err"));
    }
    // Reading must work where no lock file can be created.
    QCOMPARE(ReadFile(out + "/list.rc").trimmed(), QByteArray("0"));
    QCOMPARE(QJsonDocument::fromJson(ReadFile(out + "/list.out")).array().size(), 3);
    QCOMPARE(ReadFile(dir + "/KALVENT.Dat"), before);
    QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"KALVENT.Dat"});
}

void TestCliData::noInodeLeft()
{
    if (!Permitted("unshare", {"-rm", "true"}))
        QSKIP("unshare -rm is not permitted here");
    // A tmpfs of two inodes: its root and the data file. No lock file can
    // be made, so nothing can be written, but the applications can still
    // be listed and shown.
    const QString seed = m_dir->path() + "/seed.Dat";
    const QString mount = m_dir->path() + "/disk";
    QVERIFY(QDir().mkpath(mount));
    const QByteArray before = Numbered(3);
    WriteFile(seed, before);
    // nr_inodes=2 is what prevents new files; the 64 kB leave space for data. The program runs
    // four times on the same mount, each with its own files for output and exit code, written
    // outside the tmpfs.
    const QString script = QStringLiteral(
        "set -u; mount -t tmpfs -o size=64k,nr_inodes=2 tmpfs \"$1\" || exit 99; "
        "cp \"$2\" \"$1/KALVENT.Dat\"; "
        "\"$3\" list --data-dir \"$1\" >\"$4/list.out\"; echo $? > \"$4/list.rc\"; "
        "\"$3\" show --record 2 --data-dir \"$1\" >\"$4/show.out\"; echo $? > \"$4/show.rc\"; "
        "\"$3\" delete --record 0 --data-dir \"$1\" 2>\"$4/delete.err\"; "
        "echo $? > \"$4/delete.rc\"; "
        "\"$3\" uniform --torque 20 --speed 1500 --shaft input --ratio 3 --save --reference R "
        "--customer C --data-dir \"$1\" >/dev/null 2>\"$4/save.err\"; echo $? > \"$4/save.rc\"; "
        "cp \"$1/KALVENT.Dat\" \"$4/after\"; ls -A \"$1\" > \"$4/left\"");
    const QString out = m_dir->path();
    const Result r = Run("unshare", {"-rm", "sh", "-c", script, "sh", mount, seed, kProgram, out});
    if (r.exitCode == 99)
        QSKIP("tmpfs cannot be mounted here");
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(ReadFile(out + "/list.rc").trimmed(), QByteArray("0"));
    QCOMPARE(QJsonDocument::fromJson(ReadFile(out + "/list.out")).array().size(), 3);
    QCOMPARE(ReadFile(out + "/show.rc").trimmed(), QByteArray("0"));
    QCOMPARE(QJsonDocument::fromJson(ReadFile(out + "/show.out")).object()["reference"].toString(),
             QStringLiteral("REF-2"));
    // The system reports a lack of inodes with the same error as a lack of space, hence the
    // expected text.
    for (const char* op : {"delete", "save"}) {
        const QByteArray err = ReadFile(out + "/" + op + ".err");
        QCOMPARE(ReadFile(out + "/" + op + ".rc").trimmed(), QByteArray("3"));
        QVERIFY2(err.contains("KALVENT.Dat") && err.contains("No space left on device"), err);
    }
    // The failed deletion and save leave the bytes unchanged.
    QVERIFY(ReadFile(out + "/after") == before);
    QCOMPARE(ReadFile(out + "/left").trimmed(), QByteArray("KALVENT.Dat"));
}

void TestCliData::busy()
{
    WriteFile(dataFile(), Numbered(2));
    // Takes the lock file that the program uses, as a second running instance would.
    QLockFile other(m_dir->path() + "/KALVENT.lock");
    QVERIFY(other.tryLock());
    QElapsedTimer timer;
    timer.start();
    const Result r = cli({"delete", "--record", "0"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("busy"), r.err);
    // The program does not give up at once: it waits at least a second for the lock before it
    // reports busy.
    QVERIFY(timer.elapsed() >= 1000);
    other.unlock();
    QCOMPARE(ReadFile(dataFile()), Numbered(2));
    // The same command succeeds after the release, so the lock was what stopped it.
    QCOMPARE(cli({"delete", "--record", "0"}).exitCode, 0);
}

void TestCliData::concurrentSaveAndDelete()
{
    // One script appends 25 new applications while another deletes the 25
    // old ones from the front: every update survives.
    const int count = 25;
    WriteFile(dataFile(), Numbered(count));
    const QString dir = m_dir->path();
    QProcess saver;
    QProcess deleter;
    // With sh -c, the arguments after the script begin at $0: here the program, then the folder as
    // $1. The numbers run from 0 to 24, and the script stops with 1 at the first save that fails.
    saver.start("sh", {"-c",
                       QStringLiteral("for i in $(seq 0 %1); do \"$0\" uniform --torque 20 "
                                      "--speed 1500 --shaft input --ratio 3 --save --reference "
                                      "NEW-$i --customer C --data-dir \"$1\" >/dev/null || exit "
                                      "1; done")
                           .arg(count - 1),
                       kProgram, dir});
    // Saves append, so the 25 old records stay in front of the new ones. Deleting record 0 exactly
    // 25 times therefore removes the old ones, however the two scripts interleave.
    deleter.start("sh", {"-c",
                         QStringLiteral("for i in $(seq 1 %1); do \"$0\" delete --record 0 "
                                        "--data-dir \"$1\" >/dev/null || exit 1; done")
                             .arg(count),
                         kProgram, dir});
    QVERIFY(saver.waitForFinished(120000));
    QVERIFY(deleter.waitForFinished(120000));
    QCOMPARE(saver.exitCode(), 0);
    QCOMPARE(deleter.exitCode(), 0);
    const Result r = cli({"list", "--by", "customer"});
    QCOMPARE(r.exitCode, 0);
    const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
    // 25 records, 25 added and 25 deleted leave 25. An update lost between reading and writing
    // would change the number or the names.
    QCOMPARE(rows.size(), count);
    // Every customer is "C": the shell sort leaves them in file order.
    for (int i = 0; i < count; ++i)
        QCOMPARE(rows[i].toObject()["reference"].toString(), QStringLiteral("NEW-%1").arg(i));
    // A whole number of records: no partly written one is left at the end.
    QCOMPARE(ReadFile(dataFile()).size(), count * 356);
}

void TestCliData::plantedLockLink_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The reading commands are tested as well, because they refuse such a link too.
    QTest::newRow("list") << QStringList{"list"};
    QTest::newRow("show") << QStringList{"show", "--record", "0"};
    QTest::newRow("delete") << QStringList{"delete", "--record", "0"};
    QTest::newRow("save") << QStringList{
        "uniform", "--torque", "20",     "--speed",     "1500", "--shaft",    "input",
        "--ratio", "3",        "--save", "--reference", "R",    "--customer", "C"};
}

void TestCliData::plantedLockLink()
{
    QFETCH(QStringList, arguments);
    // Someone who can write in the data directory links the lock's name to
    // a file elsewhere: another user's, and one not yet made.
    for (const bool existing : {true, false}) {
        // A new folder for the second pass; otherwise the link of the first pass would still be
        // there and could not be made again.
        init();
        const QByteArray before = Numbered(2);
        WriteFile(dataFile(), before);
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        const QString victim = elsewhere.filePath("victim");
        if (existing) {
            WriteFile(victim, "keep me\n");
            // Root can give the file to another user id, so the test covers a file that is not the
            // caller's. Other users cannot, and keep it as their own.
            if (::getuid() == 0)
                QCOMPARE(::chown(QFile::encodeName(victim).constData(), 65534, 65534), 0);
        }
        // The first name is the target, the second the link. In the second pass the target does
        // not exist.
        QVERIFY(QFile::link(victim, m_dir->path() + "/KALVENT.lock"));
        const Result r = cli(arguments);
        QCOMPARE(r.exitCode, 3);
        QVERIFY2(r.err.contains("KALVENT.lock") && r.err.contains("symbolic link"), r.err);
        // ReadFile returns "<missing>" for a file that is not there. So the existing target keeps
        // its content, and the absent one has not been created through the link.
        QCOMPARE(ReadFile(victim), existing ? QByteArray("keep me\n") : QByteArray("<missing>"));
        QCOMPARE(ReadFile(dataFile()), before);
    }
}

void TestCliData::linkedDataFile()
{
    // The data file lives in a shared place; the data directory links it.
    const QString shared = m_dir->path() + "/shared";
    const QString local = m_dir->path() + "/local";
    QVERIFY(QDir().mkpath(shared) && QDir().mkpath(local));
    const QByteArray before = Numbered(3);
    WriteFile(shared + "/shared.dat", before);
    // A relative target is resolved from the folder of the link, here local, not from the working
    // directory.
    QVERIFY(QFile::link("../shared/shared.dat", local + "/KALVENT.Dat"));
    // cli() would use the parent folder, so this test passes the folder with the link instead.
    const auto run = [&](QStringList arguments) {
        return Run(kProgram, arguments << "--data-dir" << local);
    };

    // Save, delete, save: a deletion that renamed its temporary over the link would leave a
    // regular file there, and the second save would then miss the shared file.
    Result r = run({"uniform", "--torque", "20", "--speed", "1500", "--shaft", "input", "--ratio",
                    "3", "--save", "--reference", "NEW", "--customer", "C"});
    QVERIFY2(r.exitCode == 0, r.err);
    r = run({"delete", "--record", "0"});
    QVERIFY2(r.exitCode == 0, r.err);
    r = run({"uniform", "--torque", "20", "--speed", "1500", "--shaft", "input", "--ratio", "3",
             "--save", "--reference", "NEWER", "--customer", "C"});
    QVERIFY2(r.exitCode == 0, r.err);

    // Every change went to the shared file; the link is still a link.
    QVERIFY(QFileInfo(local + "/KALVENT.Dat").isSymLink());
    const QByteArray after = ReadFile(shared + "/shared.dat");
    // Three records, one added, one deleted, one added: four remain. The first two are the old
    // records 1 and 2.
    QCOMPARE(after.size(), 4 * 356);
    QCOMPARE(after.left(2 * 356), before.mid(356));
    // A record begins with the length of its reference: 3 and NEW, then 5 and NEWER in the next
    // one.
    QCOMPARE(after.mid(2 * 356, 4), QByteArray("\x03NEW", 4));
    QCOMPARE(after.mid(3 * 356, 6), QByteArray("\x05NEWER", 6));
    // Neither folder may keep a temporary or a lock file.
    QCOMPARE(QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"KALVENT.Dat"});
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"shared.dat"});

    // The lock is the one beside the shared file, which an instance that
    // uses the shared directory itself takes too.
    QLockFile other(shared + "/KALVENT.lock");
    // Held beside the shared file, while the program is given the other folder. Were the lock
    // beside the link, the deletion would go through.
    QVERIFY(other.tryLock());
    r = run({"delete", "--record", "0"});
    QCOMPARE(r.exitCode, 3);
    QVERIFY2(r.err.contains("busy"), r.err);
    other.unlock();
    QCOMPARE(ReadFile(shared + "/shared.dat"), after);
}

void TestCliData::specialFileInPlaceOfDataFile_data()
{
    QTest::addColumn<QString>("kind"); // what stands at the name
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("named");
    const QStringList save = {"uniform",     "--torque", "20",         "--speed", "1500",
                              "--shaft",     "input",    "--ratio",    "3",       "--save",
                              "--reference", "R",        "--customer", "C"};
    // Three kinds with four commands make twelve rows. The link is followed, so its message names
    // the device behind it and not a link.
    for (const char* kind : {"fifo", "directory", "link to a device"}) {
        const QByteArray named = QByteArray(kind) == "fifo"        ? "named pipe (FIFO)"
                                 : QByteArray(kind) == "directory" ? "a directory"
                                                                   : "a character device";
        QTest::addRow("%s, list", kind) << kind << QStringList{"list"} << named;
        QTest::addRow("%s, show", kind) << kind << QStringList{"show", "--record", "0"} << named;
        QTest::addRow("%s, delete", kind)
            << kind << QStringList{"delete", "--record", "0"} << named;
        QTest::addRow("%s, save", kind) << kind << save << named;
    }
}

void TestCliData::specialFileInPlaceOfDataFile()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, named);
    const QByteArray name = QFile::encodeName(dataFile());
    // mkfifo is a system call and takes the name as bytes, hence the encoded form. The folder and
    // the link are made through Qt.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    else if (kind == "directory")
        QVERIFY(QDir().mkpath(dataFile()));
    else
        QVERIFY(QFile::link("/dev/null", dataFile()));
    // Refused at once, naming what stands there; a FIFO never blocks it
    // (nothing writes to it here).
    QProcess p;
    QElapsedTimer timer;
    timer.start();
    p.start(kProgram, arguments << "--data-dir" << m_dir->path());
    // Opening a FIFO to read normally waits for a writer, and none comes. The short limit of one
    // second exposes such a wait, while the other kinds get the usual minute.
    const bool finished = p.waitForFinished(kind == "fifo" ? 1000 : 60000);
    if (!finished) {
        p.kill();
        // Waits for the killed process to end before the check below fails the test.
        p.waitForFinished();
    }
    QVERIFY2(finished,
             qPrintable(QStringLiteral("still running after %1 ms").arg(timer.elapsed())));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), 3);
    QVERIFY2(err.contains("KALVENT.Dat") && err.contains("not a regular file") &&
                 err.contains(named),
             err);
    // Without QDir::System, the listing would leave out the FIFO and the device.
    QCOMPARE(QDir(m_dir->path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"KALVENT.Dat"});
    // A test run as root could replace /dev/null through the link; it must still be there and
    // still be no regular file.
    QVERIFY(QFileInfo::exists("/dev/null") && !QFileInfo("/dev/null").isFile());
}

void TestCliData::failureAfterTheChange_data()
{
    // strace makes a system call fail once the change is in the file: the
    // change is reported as made, with a warning naming what failed.
    QTest::addColumn<QStringList>("strace");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("warning");
    QTest::addColumn<int>("recordsAfter");
    // The temporary is synced with fdatasync, so the first fsync is the one of the directory,
    // after the rename.
    QTest::newRow("delete: directory sync after the rename")
        << QStringList{"-e", "inject=fsync:error=EIO:when=1"}
        << QStringList{"delete", "--record", "1"} << QByteArray("{\"deleted\": 1}")
        << QByteArray("record 1 deleted, but") << 2;
    // -P limits the injection to calls on the data file; otherwise each close in the program would
    // fail. The bare name is replaced by the full path in the test body.
    QTest::newRow("save: close after the synced append")
        << QStringList{"-P", "KALVENT.Dat", "-e", "inject=close:error=EIO"}
        << QStringList{"uniform",     "--torque", "20",         "--speed", "1500",
                       "--shaft",     "input",    "--ratio",    "3",       "--save",
                       "--reference", "R",        "--customer", "C"}
        << QByteArray("\"recordNumber\":3") << QByteArray("application saved as record 3, but")
        << 4;
}

void TestCliData::failureAfterTheChange()
{
    QFETCH(QStringList, strace);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, warning);
    QFETCH(int, recordsAfter);
    if (!Permitted("strace", {"-o", "/dev/null", "true"}))
        QSKIP("strace cannot trace here");
    const QByteArray before = Numbered(3);
    WriteFile(dataFile(), before);
    // The row for delete has no such entry, so indexOf gives -1 and its options stay as they are.
    const int path = static_cast<int>(strace.indexOf("KALVENT.Dat"));
    if (path >= 0)
        strace[path] = dataFile();
    // -f follows child processes and threads too, and the trace itself is thrown away.
    const Result r =
        Run("strace", QStringList{"-f", "-o", "/dev/null"} + strace + QStringList{kProgram} +
                          arguments + QStringList{"--data-dir", m_dir->path()});
    // Exit 0 although a call failed: the change is in the file, and a script that saw an error
    // might make it a second time.
    QVERIFY2(r.exitCode == 0, r.err);
    QVERIFY2(r.out.contains(out), r.out);
    // The warning names the record and the system's reason, so the failure is not hidden by the
    // exit code.
    QVERIFY2(r.err.contains("warning") && r.err.contains(warning) &&
                 r.err.contains("Input/output error"),
             r.err);
    QCOMPARE(ReadFile(dataFile()).size(), recordsAfter * 356);
    // A second look finds the change made once.
    const Result list = cli({"list"});
    QCOMPARE(QJsonDocument::fromJson(list.out).array().size(), recordsAfter);
    QCOMPARE(leftovers(), QStringList{"KALVENT.Dat"});
}

void TestCliData::undecodableDataDirectory_data()
{
    QTest::addColumn<QString>("command"); // $1 is the folder name
    QTest::newRow("list") << "list --data-dir \"$1\"";
    QTest::newRow("save") << "uniform --torque 20 --speed 1500 --shaft input --ratio 3 --save "
                             "--reference R --customer C --data-dir \"$1\"";
    // Covers the spelling with an equals sign, where the bytes are part of the option's own
    // argument.
    QTest::newRow("delete, inline") << "delete --record 0 --data-dir=\"$1\"";
}

void TestCliData::undecodableDataDirectory()
{
    QFETCH(QString, command);
    // The folder's name holds the bytes FF FE, which are not UTF-8.
    const QString parent = m_dir->path() + "/parent";
    QVERIFY(QDir().mkpath(parent));
    // The shell builds the name, because a QString cannot carry these two bytes to the program
    // unchanged. printf writes them from the octal escapes 377 and 376, and set puts the result in
    // place of $1, which the command then uses. $0 is the program.
    const QString script =
        QStringLiteral("set -- \"$(printf '%s/\\377\\376-dir' \"$1\")\"; \"$0\" ") + command;
    const Result r = Run("sh", {"-c", script, kProgram, parent});
    // Refused as a wrong argument, with exit 2, before the data file is looked for; a missing file
    // would give 3.
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains("--data-dir") && r.err.contains("UTF-8"), r.err);
    QVERIFY(r.out.isEmpty());
    // No folder was made or used, under any name.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{});
}

// The program is run as a separate process, so this test needs no display and no application
// window.
QTEST_GUILESS_MAIN(TestCliData)
#include "tst_cli_data.moc"
