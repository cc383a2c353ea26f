// kalvent-cli loads Qt Core alone for every command but the sheets: the
// dynamic loader's own account (LD_DEBUG=libs) of the libraries each run
// loads. With a sheet option the run goes on in kalvent-cli-sheets, found
// beside kalvent-cli as installed, and only there.

#include "support/Cli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kProgram = kalvent::testing::kCliProgram;

using kalvent::testing::Run;

// With `traceLibraries`, the dynamic loader reports the libraries it loads
// on the standard error.
Run RunCli(const QString& program, const QStringList& arguments, const QByteArray& input = {},
           bool traceLibraries = false)
{
    // The child starts from this process's whole environment, so PATH and the like stay as they
    // are. The trace variable goes only into this copy, so a traced run leaves later untraced ones
    // unaffected.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (traceLibraries)
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("libs"));
    kalvent::testing::RunOptions options;
    options.input = input;
    options.timeoutMs = 120000;
    options.program = program;
    options.environment = env;
    return kalvent::testing::RunCli(arguments, options);
}

// The shared objects that the loader initialised, by file name.
QStringList LoadedLibraries(const QByteArray& trace)
{
    // With LD_DEBUG=libs the loader writes a line such as "calling init: /usr/lib/libQt6Core.so.6"
    // for each object it initialises; the capture takes the path and section() keeps
    // "libQt6Core.so.6". Other text on the standard error is skipped, and a trace with no such
    // line gives an empty list.
    QStringList names;
    static const QRegularExpression init(QStringLiteral("calling init: (\\S+)"));
    auto it = init.globalMatch(QString::fromLocal8Bit(trace));
    while (it.hasNext())
        names << it.next().captured(1).section(QLatin1Char('/'), -1);
    return names;
}

// Matching by prefix leaves the version suffix out of it: "libQt6Core.so" finds "libQt6Core.so.6".
// An empty list gives false, so a check that a library is absent proves nothing unless another
// check shows that the trace was read.
bool AnyStartsWith(const QStringList& names, const QString& prefix)
{
    for (const QString& n : names) {
        if (n.startsWith(prefix))
            return true;
    }
    return false;
}

// The command has to stay first: the compare row takes mid(1) to reuse the options under another
// command, and other tests append their own options at the end.
const QStringList kUniform = {"uniform", "--torque", "10",      "--speed", "100",
                              "--shaft", "output",   "--ratio", "2"};

} // namespace

class TestCliLight : public QObject {
    Q_OBJECT
private slots:
    void coreAlone_data();
    void coreAlone();
    void sheetsLoadThePainting();
    void sheetOptionsGoToTheSheetProgram_data();
    void sheetOptionsGoToTheSheetProgram();
    void noSheetProgramBesideIt();
};

// Each row gives the arguments, the standard input and the expected exit code. "@DIR@" stands for
// a temporary folder that exists only once the row runs, so coreAlone() fills it in.
void TestCliLight::coreAlone_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("uniform") << kUniform << QByteArray() << 0;
    QTest::newRow("rating") << QStringList{"rating",  "--size", "4",       "--ratio", "2",
                                           "--shaft", "output", "--speed", "100"}
                            << QByteArray() << 0;
    QTest::newRow("cycle") << QStringList{"cycle",
                                          "--shaft",
                                          "input",
                                          "--ratio",
                                          "2",
                                          "--period",
                                          "1,100,100,1000,1000"}
                           << QByteArray() << 0;
    QTest::newRow("compare") << (QStringList{"compare"} + kUniform.mid(1)) << QByteArray() << 0;
    // The one row with standard input: the same sizing as kUniform, written as a single line of
    // JSON.
    QTest::newRow("batch") << QStringList{"batch"}
                           << QByteArray("{\"command\":\"uniform\",\"torque\":10,\"speed\":100,"
                                         "\"shaft\":\"output\",\"ratio\":2}\n")
                           << 0;
    // A refused value ends with exit code 2, and the library checks apply to that path as well.
    QTest::newRow("refusal") << QStringList{"uniform", "--torque", "x"} << QByteArray() << 2;
    QTest::newRow("help") << QStringList{"--help"} << QByteArray() << 0;
    QTest::newRow("list") << QStringList{"list", "--data-dir", "@DIR@"} << QByteArray() << 0;
    QTest::newRow("save") << (kUniform +
                              QStringList{"--save", "--reference", "R1", "--data-dir", "@DIR@"})
                          << QByteArray() << 0;
}

void TestCliLight::coreAlone()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    // A new folder for each row, so the record written for "list" or "save" cannot be seen by
    // another row.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    arguments.replaceInStrings(QStringLiteral("@DIR@"), dir.path());
    if (arguments.front() == QLatin1String("list")) // one record to list
        QCOMPARE(RunCli(kProgram, kUniform + QStringList{"--save", "--reference", "R1",
                                                         "--data-dir", dir.path()})
                     .exitCode,
                 0);
    // Traced, the standard error carries the loader's lines, so it is searched for libraries here
    // and not compared as a whole.
    const Run run = RunCli(kProgram, arguments, input, true);
    QCOMPARE(run.exitCode, exitCode);
    const QStringList loaded = LoadedLibraries(run.err);
    // This must come before the checks for absence: were the trace empty or in another form, those
    // would all pass without having seen anything. The message is cut to 2000 bytes because a
    // trace is long.
    QVERIFY2(AnyStartsWith(loaded, QStringLiteral("libQt6Core.so")), run.err.left(2000));
    // These prefixes stop before ".so", so they also catch longer names: "libQt6Svg" matches
    // "libQt6SvgWidgets.so.6" too.
    for (const char* painting :
         {"libQt6Gui", "libQt6Widgets", "libQt6PrintSupport", "libQt6DBus", "libQt6Svg"})
        QVERIFY2(!AnyStartsWith(loaded, QLatin1String(painting)),
                 qPrintable(loaded.join(QLatin1Char(' '))));
}

void TestCliLight::sheetsLoadThePainting()
{
    // The same trace does see the painting libraries where they are used.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run = RunCli(kProgram, kUniform + QStringList{"--sheets", dir.path()}, {}, true);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(AnyStartsWith(LoadedLibraries(run.err), QStringLiteral("libQt6Gui.so")));
    QVERIFY(QFile::exists(dir.filePath("sheet-1.pdf")));
}

void TestCliLight::sheetOptionsGoToTheSheetProgram_data()
{
    // Every spelling of a sheet option; the refusals are the sheet
    // program's own.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    // The placeholder is replaced inside an argument as well, so this one becomes "--sheets="
    // followed by the folder's path.
    QTest::newRow("--sheets=DIR") << (kUniform + QStringList{"--sheets=@DIR@"}) << 0
                                  << QByteArray();
    QTest::newRow("-sheets DIR") << (kUniform + QStringList{"-sheets", "@DIR@"}) << 0
                                 << QByteArray();
    QTest::newRow("without a folder") << (kUniform + QStringList{"--sheets"}) << 2
                                      << QByteArray("kalvent-cli: --sheets: not specified\n");
    QTest::newRow("on rating") << QStringList{"rating", "--size",   "4",      "--ratio",
                                              "2",      "--shaft",  "output", "--speed",
                                              "100",    "--sheets", "@DIR@"}
                               << 2
                               << QByteArray("kalvent-cli: --sheets: only for uniform, cycle and "
                                             "compare\n");
}

void TestCliLight::sheetOptionsGoToTheSheetProgram()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    arguments.replaceInStrings(QStringLiteral("@DIR@"), dir.path());
    // Run without the trace, so that the standard error can be compared byte for byte; for the
    // rows that succeed it has to be empty.
    const Run run = RunCli(kProgram, arguments);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, err);
    if (exitCode == 0) {
        QVERIFY(QFile::exists(dir.filePath("sheet-1.pdf")));
        // Output that is not JSON, or has no "sheets" array, counts as size 0 and fails the
        // comparison.
        QCOMPARE(QJsonDocument::fromJson(run.out).object().value("sheets").toArray().size(), 1);
    } else {
        QVERIFY(run.out.isEmpty());
    }
}

void TestCliLight::noSheetProgramBesideIt()
{
    // A copy of kalvent-cli without its sheet program: it still sizes, and
    // asked for sheets it fails with the reason, writing nothing; it does
    // not look for the sheet program anywhere else (PATH included).
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString copy = dir.filePath("bin/kalvent-cli");
    // QFile::copy() does not create folders, so "bin" has to exist first. It carries the
    // permissions over, which keeps the copy executable.
    QVERIFY(QDir().mkpath(dir.filePath("bin")));
    QVERIFY(QFile::copy(kProgram, copy));
    const Run sized = RunCli(copy, kUniform);
    QCOMPARE(sized.exitCode, 0);
    QCOMPARE(sized.out, RunCli(kProgram, kUniform).out);

    // Only named, not created, so that its absence at the end shows that the failed run made
    // nothing.
    const QString folder = dir.filePath("sheets");
    const Run run = RunCli(copy, kUniform + QStringList{"--sheets", folder});
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    // The path between the two fragments depends on the temporary folder, so the message is
    // matched in parts; the newline count holds it to one line.
    QVERIFY2(run.err.startsWith("kalvent-cli: the sheets cannot be written: cannot run ") &&
                 run.err.contains("kalvent-cli-sheets: No such file or directory\n") &&
                 run.err.count('\n') == 1,
             run.err);
    QVERIFY(!QFileInfo::exists(folder));
}

// The guiless main sets up a QCoreApplication, so the test itself needs no display.
QTEST_GUILESS_MAIN(TestCliLight)
#include "tst_cli_light.moc"
