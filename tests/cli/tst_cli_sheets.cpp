// kalvent-cli uniform|cycle --sheets DIR: the option's reading in process,
// and the PDF files of the program itself, read back with poppler's
// pdfinfo and pdftotext.

#include "cli/SheetCommands.h"
#include "cli/SizingCommands.h"
#include "support/Cli.h"
#include "support/Pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace kalvent;
using kalvent::testing::PdfInfo;
using kalvent::testing::PdfPages;
using kalvent::testing::PdfText;
using kalvent::testing::ReadFile;
using kalvent::testing::Tool;

namespace {

using kalvent::testing::Run;
using kalvent::testing::RunSheetCli;

// Another program that runs kalvent-cli (unshare, strace); LeakSanitizer
// cannot work under strace, so sanitized builds leave it out there.
Run RunUnder(const QString& program, const QStringList& arguments)
{
    // The child gets the runner's own environment with one variable set over it, so PATH and the
    // rest still hold. Both output streams are kept apart, because callers read the program's JSON
    // from one and its messages from the other.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    // Two minutes, given in milliseconds; a child still running then is killed so that a hung
    // program cannot hold up the whole test run.
    if (!p.waitForFinished(120000))
        p.kill();
    // A crash or a kill by signal carries no exit code of its own, so it is reported as -1, which
    // no check here takes for success or for one of the expected codes.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

bool Permitted(const QString& program, const QStringList& arguments)
{
    // Finding the program is not enough: a container may have unshare or strace installed and
    // still forbid what they do. Hence a harmless trial run with the same kind of privileges,
    // whose exit code 0 decides whether the test goes on or is skipped.
    return !QStandardPaths::findExecutable(program).isEmpty() &&
           RunUnder(program, arguments).exitCode == 0;
}

bool IsWholePdf(const QString& path)
{
    // Reading a path follows symbolic links, so a link to a good PDF would pass the content
    // checks; the separate link test rules that out. The header shows where the file begins, and
    // the end marker within the last 64 bytes shows that it was not cut short.
    const QByteArray bytes = ReadFile(path);
    return !QFileInfo(path).isSymLink() && bytes.startsWith("%PDF") &&
           bytes.right(64).contains("%%EOF");
}

bool IsA4(const QString& file)
{
    // pdfinfo puts the name of the paper format in parentheses behind the page size when the
    // measures match it.
    return PdfInfo(file).contains(QStringLiteral("(A4)"));
}

// A load for which both a main and an alternative proposal exist, so it gives two sheets. Tests
// that need a second file to fail or to be replaced rely on that count; check them before changing
// the figures.
const QStringList kUniformBoth = {"uniform", "--torque", "25",      "--speed", "1500",
                                  "--shaft", "input",    "--ratio", "2"};
// Also has both proposals, but gives three sheets, since the load cycle takes a sheet of its own
// ahead of them. The period lists duration, start and end torque, then start and end speed: 10, 45
// to 45, 1500 to 1600.
const QStringList kCycleBoth = {"cycle",    "--shaft",           "input", "--ratio", "2",
                                "--period", "10,45,45,1500,1600"};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data. The tests that write files do so in a temporary folder of their own, so none depends
// on what another left behind.
class TestCliSheets : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void takeArguments_data();
    void takeArguments();
    void refusedArguments_data();
    void refusedArguments();

    void sheetFiles_data();
    void sheetFiles();
    void typedPeriodTexts();
    void saveAndSheets();
    void unwritableFolder();
    void plantedLinksAreReplaced();
    void fullDiskLeavesNoPartialSheet();
    void failureAfterTheRenameIsAWarning();

    void takePdfArguments_data();
    void takePdfArguments();
    void onePdfFile_data();
    void onePdfFile();
    void pdfFileThatCannotBeWritten_data();
    void pdfFileThatCannotBeWritten();
};

void TestCliSheets::initTestCase()
{
    // A skip raised in initTestCase skips the whole class, including the tests of argument reading
    // that would not need poppler.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("poppler-utils (pdftotext, pdfinfo) is not installed");
}

void TestCliSheets::takeArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("left"); // what the sizing parser sees
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("customer");

    const QStringList base = {"uniform", "--torque", "25"};
    QTest::newRow("no sheets") << base << base << QString() << QString() << QString();
    QTest::newRow("sheets alone") << base + QStringList{"--sheets", "out"} << base << "out"
                                  << QString() << QString();
    QTest::newRow("inline value") << base + QStringList{"--sheets=out"} << base << "out"
                                  << QString() << QString();
    // Without --save the sizing parser has no use for a reference or customer, so both are taken
    // out of the list wherever they stand, in the two-word form as well as in the form with an
    // equals sign.
    QTest::newRow("identity only names the sheets")
        << QStringList{"uniform", "--reference", "R-1", "--torque",
                       "25",      "--sheets",    "out", "--customer=Durand"}
        << base << "out"
        << "R-1"
        << "Durand";
    // With --save the record needs the reference too, so it is copied into the sheet request and
    // also left in the list for the sizing parser.
    QTest::newRow("identity kept for the save")
        << base + QStringList{"--save", "--reference", "R-1", "--sheets", "out"}
        << base + QStringList{"--save", "--reference", "R-1"} << "out"
        << "R-1" << QString();
    // The second --sheets is the value of --reference. A reader that searched the list for the
    // option's name, without stepping over values, would see the folder given twice and refuse the
    // request.
    QTest::newRow("a value that looks like the option")
        << base + QStringList{"--sheets", "out", "--reference", "--sheets"} << base << "out"
        << "--sheets" << QString();
}

void TestCliSheets::takeArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, left);
    QFETCH(QString, directory);
    QFETCH(QString, reference);
    QFETCH(QString, customer);
    // The call takes the list by reference and removes what belongs to the sheets. The list is
    // therefore compared after the call with what the sizing parser should still find.
    const cli::SheetRequest request = cli::TakeSheetArguments(arguments);
    QCOMPARE(arguments, left);
    QCOMPARE(request.requested, !directory.isEmpty());
    QCOMPARE(request.directory, directory);
    QCOMPARE(request.reference, reference);
    QCOMPARE(request.customer, customer);
}

void TestCliSheets::refusedArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    QTest::newRow("rating") << QStringList{"rating", "--size", "1", "--sheets", "out"}
                            << "--sheets";
    QTest::newRow("no folder") << QStringList{"uniform", "--sheets"} << "--sheets";
    QTest::newRow("empty folder") << QStringList{"uniform", "--sheets="} << "--sheets";
    QTest::newRow("twice") << QStringList{"cycle", "--sheets", "a", "--sheets", "b"} << "--sheets";
    QTest::newRow("pdf for rating")
        << QStringList{"rating", "--size", "1", "--sheets-pdf", "a.pdf"} << "--sheets-pdf";
    QTest::newRow("pdf without a file") << QStringList{"uniform", "--sheets-pdf"} << "--sheets-pdf";
    QTest::newRow("pdf twice") << QStringList{"uniform", "--sheets-pdf", "a.pdf", "--sheets-pdf",
                                              "b.pdf"}
                               << "--sheets-pdf";
    QTest::newRow("sheet language unknown")
        << QStringList{"uniform", "--sheets-pdf", "a.pdf", "--sheet-lang", "de"} << "--sheet-lang";
    QTest::newRow("sheet language without sheets")
        << QStringList{"uniform", "--torque", "10", "--sheet-lang", "fr"} << "--sheet-lang";
    // The sizing options are complete here, so the customer alone can cause the refusal. Two of
    // its letters do not exist in Windows-1252, the character set of the data file, and the name
    // is refused even though --save is not given.
    QTest::newRow("customer the data file could not store")
        << QStringList{"uniform",
                       "--torque",
                       "10",
                       "--speed",
                       "1000",
                       "--shaft",
                       "input",
                       "--ratio",
                       "2",
                       "--sheets",
                       "out",
                       "--customer",
                       QString::fromUtf8("\u0141\u00f3d\u017a")}
        << "--customer";
}

void TestCliSheets::refusedArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    // The reader is tried directly first, then the same request goes through the program, which
    // must turn the exception into exit code 2, an empty standard output and a message naming the
    // option at fault.
    QVERIFY_THROWS_EXCEPTION(cli::RequestError, cli::TakeSheetArguments(arguments));
    // The program says so and writes nothing.
    const Run run = RunSheetCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
}

void TestCliSheets::sheetFiles_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("titles");   // the header's title, per file
    QTest::addColumn<QStringList>("mustRead"); // on every sheet
    // The titles end in a space so that number 1 cannot match the beginning of a number such as
    // 10. The test adds a space to the page text for a title that stands at its very end.
    QTest::newRow("uniform, main and alternative")
        << kUniformBoth + QStringList{"--lang", "fr"}
        << QStringList{"FEUILLE D'APPLICATION N° 1 ", "FEUILLE D'APPLICATION N° 2 "}
        << QStringList{"Client : Durand", "Application référence : R-1"};
    QTest::newRow("uniform, only main")
        << QStringList{"uniform", "--torque", "60",      "--speed", "1500",
                       "--shaft", "input",    "--ratio", "2"}
        << QStringList{"APPLICATION SIZING SHEET N° 1 "}
        << QStringList{"Customer : Durand", "Normal selection"};
    // Finding no size is a valid answer and not an error: the exit code stays 0, the list of
    // sheets is empty and no file is written.
    QTest::newRow("uniform, nothing fits")
        << QStringList{"uniform", "--torque", "400",     "--speed", "1500",
                       "--shaft", "input",    "--ratio", "2"}
        << QStringList{} << QStringList{};
    QTest::newRow("cycle, main and alternative")
        << kCycleBoth
        << QStringList{"APPLICATION SIZING SHEET N° 1 ", "APPLICATION SIZING SHEET 2 ",
                       "APPLICATION SIZING SHEET 3 "}
        << QStringList{"Application reference : R-1"};
}

void TestCliSheets::sheetFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, mustRead);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("sheets"));
    const Run run = RunSheetCli(
        arguments + QStringList{"--sheets", out, "--reference", "R-1", "--customer", "Durand"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    const QJsonArray sheets = result["sheets"].toArray();
    // The list in the JSON result and the files on disk are counted separately, so neither a file
    // that goes unreported nor a reported file that is missing can slip through. A folder that
    // does not exist counts as empty.
    QCOMPARE(sheets.size(), titles.size());
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        const QString file = QDir(out).filePath(QStringLiteral("sheet-%1.pdf").arg(i + 1));
        QCOMPARE(QFileInfo(sheets[i].toString()).absoluteFilePath(),
                 QFileInfo(file).absoluteFilePath());
        QCOMPARE(PdfPages(file), 1);
        QVERIFY(IsA4(file));
        const QString text = PdfText(file) + QLatin1Char(' ');
        QVERIFY2(text.contains(titles[i]), qPrintable(text));
        for (const QString& words : mustRead)
            QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" in ") + text));
    }
    // The proposal sheets carry the figures of the JSON result.
    if (titles.size() >= 2) {
        // The main proposal is on the last sheet but one, as the alternative follows it. With two
        // uniform sheets that is sheet-1; with three cycle sheets it is sheet-2, behind the sheet
        // of the load cycle.
        const QString mainSheet =
            PdfText(QDir(out).filePath(QStringLiteral("sheet-%1.pdf").arg(titles.size() - 1)));
        const QJsonObject main = result["main"].toObject();
        QVERIFY(mainSheet.contains(main["sizeLabel"].toString()));
        QVERIFY(mainSheet.contains(main["exactRatioText"].toString()));
        QVERIFY(mainSheet.contains(main["lifeText"].toString()));
    }
}

void TestCliSheets::typedPeriodTexts()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const Run run =
        RunSheetCli({"cycle", "--shaft", "output", "--ratio", "2", "--lang", "fr", "--period",
                     "2.50,10.0,-4,50.00,75", "--period", "1, 3 ,3,75,0", "--sheets", dir.path()});
    QCOMPARE(run.exitCode, 0);
    const QString text = PdfText(dir.filePath(QStringLiteral("sheet-1.pdf")));
    // Each row starts with its period number, followed by the five values as they were typed: 2.50
    // and 50.00 keep their zeros instead of becoming 2.5 and 50, while the blanks around the 3 of
    // the second period are dropped.
    QVERIFY2(text.contains(QStringLiteral("1 2.50 10.0 -4 50.00 75 2 1 3 3 75 0")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Arbre de référence : sortie")));
}

void TestCliSheets::saveAndSheets()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One reference serves two purposes in this run, the saved record and the sheets. The checks
    // below want the record number, the two sheets and the reference printed on the first of them.
    const Run run = RunSheetCli(kUniformBoth + QStringList{"--save", "--reference", "R-7",
                                                           "--data-dir", dir.filePath("data"),
                                                           "--sheets", dir.filePath("s")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    QVERIFY(result.contains("recordNumber"));
    QCOMPARE(result["sheets"].toArray().size(), 2);
    QVERIFY(PdfText(dir.filePath("s/sheet-1.pdf")).contains("R-7"));
}

void TestCliSheets::unwritableFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A file stands where the folder should be.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const Run run = RunSheetCli(kUniformBoth + QStringList{"--sheets", blocked});
    // Exit code 3 stands for output that could not be written, as against 2 for a request that was
    // refused. No result is printed either, so a caller cannot take the run for a success.
    QCOMPARE(run.exitCode, 3);
    QVERIFY(run.out.isEmpty());
    QVERIFY(!run.err.isEmpty());
}

void TestCliSheets::plantedLinksAreReplaced()
{
    // Someone who can write in the folder has put links at the names of
    // the sheets: one to another user's file, one to a file not yet made.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("shared");
    QVERIFY(QDir().mkpath(folder));
    const QString thesis = dir.filePath("thesis.txt");
    QFile file(thesis);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("chapter 1\n");
    file.close();
    // Giving the file to another user takes root. For an ordinary user it stays the runner's own,
    // and the checks on its content apply all the same.
    if (::getuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(thesis).constData(), 65534, 65534), 0);
    const QString unmade = dir.filePath("made-through-the-link");
    // On Unix QFile::link makes a symbolic link. Plain opening for writing would follow it,
    // overwriting the thesis through the first link and creating a new file through the second.
    QVERIFY(QFile::link(thesis, folder + "/sheet-1.pdf"));
    QVERIFY(QFile::link(unmade, folder + "/sheet-2.pdf"));

    const Run run = RunSheetCli(kUniformBoth + QStringList{"--sheets", folder});
    QVERIFY2(run.exitCode == 0, run.err);
    QCOMPARE(ReadFile(thesis), QByteArray("chapter 1\n"));
    QVERIFY(!QFileInfo::exists(unmade));
    QVERIFY(IsWholePdf(folder + "/sheet-1.pdf"));
    QVERIFY(IsWholePdf(folder + "/sheet-2.pdf"));
    // Hidden entries are listed too, so a temporary file left beside the sheets would show up
    // here.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"sheet-1.pdf", "sheet-2.pdf"}));
}

void TestCliSheets::fullDiskLeavesNoPartialSheet()
{
    if (!Permitted("unshare", {"-rm", "true"}))
        QSKIP("unshare -rm is not permitted here");
    // A disk of 100 KiB holds the first sheet (about 70 KB) but not the
    // second.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString mount = dir.filePath("disk");
    QVERIFY(QDir().mkpath(mount));
    // Runs as root of a new mount namespace, so the small disk is seen by this shell and its
    // children alone and is gone when they end. That is why the error text, exit code, folder
    // listing and first sheet are put in the working folder, outside the mount, before the shell
    // exits. Codes 98 and 99 tell a failed cd or mount from the program's own code, which goes to
    // the file rc.
    const QString script = QStringLiteral(
        "cd \"$0\" || exit 98; mount -t tmpfs -o size=100k tmpfs \"$1\" || exit 99; "
        "m=\"$1\"; shift; \"$@\" --sheets \"$m\" 2>err; echo $? > rc; ls -A \"$m\" > left; "
        "cp \"$m/sheet-1.pdf\" first.pdf");
    // With sh -c the first word after the script becomes $0 and the next $1. The script therefore
    // gets the working folder as $0 and the mount point as $1, and after its shift "$@" is the
    // program with its sizing arguments.
    const QStringList arguments =
        QStringList{"-rm",
                    "sh",
                    "-c",
                    script,
                    dir.path(),
                    mount,
                    QStringLiteral(KALVENT_BINARY_DIR "/src/cli/kalvent-cli")} +
        kUniformBoth;
    const Run run = RunUnder("unshare", arguments);
    if (run.exitCode == 99)
        QSKIP("tmpfs cannot be mounted here");
    // This is the exit code of the script, set by its last command, the copy of the first sheet.
    // It is not 0 if that sheet is missing; the program's own code is read from rc below.
    QVERIFY2(run.exitCode == 0, run.err);
    QCOMPARE(ReadFile(dir.filePath("rc")).trimmed(), QByteArray("3"));
    const QByteArray err = ReadFile(dir.filePath("err"));
    QVERIFY2(err.contains("sheet-2.pdf") && err.contains("No space left on device"), err);
    // The listing was made with ls -A, so it would also show a hidden remainder of the second
    // sheet.
    QCOMPARE(ReadFile(dir.filePath("left")).trimmed(), QByteArray("sheet-1.pdf"));
    QVERIFY(IsWholePdf(dir.filePath("first.pdf")));
}

void TestCliSheets::failureAfterTheRenameIsAWarning()
{
    if (!Permitted("strace", {"-o", "/dev/null", "true"}))
        QSKIP("strace cannot trace here");
    // The first directory sync comes after the first sheet is in place.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("s");
    // strace makes the first fsync return an I/O error without touching the disk. The program has
    // already put the sheet under its final name by then, so the run has to go on: exit code 0, a
    // warning that names the sheet, and both sheets in the result.
    const Run run = RunUnder("strace", QStringList{"-f", "-o", "/dev/null", "-e",
                                                   "inject=fsync:error=EIO:when=1",
                                                   KALVENT_BINARY_DIR "/src/cli/kalvent-cli"} +
                                           kUniformBoth + QStringList{"--sheets", folder});
    QVERIFY2(run.exitCode == 0, run.err);
    QVERIFY2(run.err.contains("warning") && run.err.contains("sheet-1.pdf") &&
                 run.err.contains("Input/output error"),
             run.err);
    QCOMPARE(QJsonDocument::fromJson(run.out).object()["sheets"].toArray().size(), 2);
    QVERIFY(IsWholePdf(folder + "/sheet-1.pdf"));
    QVERIFY(IsWholePdf(folder + "/sheet-2.pdf"));
}

// A QCoreApplication is enough here, so no display is needed. The moc output is included because
// the class with Q_OBJECT is declared in a source file; the member functions further down belong
// to the same class and may follow it.
QTEST_GUILESS_MAIN(TestCliSheets)
#include "tst_cli_sheets.moc"

void TestCliSheets::takePdfArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("language"); // -1: not given

    QTest::newRow("file alone") << QStringList{"--sheets-pdf", "all.pdf"} << QString() << "all.pdf"
                                << -1;
    QTest::newRow("file in French") << QStringList{"--sheets-pdf=all.pdf", "--sheet-lang", "fr"}
                                    << QString() << "all.pdf" << int(French);
    QTest::newRow("folder and file in English")
        << QStringList{"--sheet-lang=en", "--sheets", "out", "--sheets-pdf", "all.pdf"} << "out"
        << "all.pdf" << int(English);
}

void TestCliSheets::takePdfArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, directory);
    QFETCH(QString, file);
    QFETCH(int, language);
    // This is not a complete sizing request, as shaft and period are missing. The sheet reader
    // does not object, since it looks at its own options and leaves the others to the sizing
    // parser.
    const QStringList base = {"cycle", "--ratio", "2"};
    QStringList given = base + arguments;
    const cli::SheetRequest request = cli::TakeSheetArguments(given);
    QCOMPARE(given, base);
    QVERIFY(request.requested);
    QCOMPARE(request.directory, directory);
    QCOMPARE(request.pdfFile, file);
    // Whether a language was given is kept apart from the language itself, because without
    // --sheet-lang the sheets follow the language of the results. The value is compared only when
    // the row names one.
    QCOMPARE(request.languageGiven, language >= 0);
    if (language >= 0)
        QCOMPARE(int(request.language), language);
}

void TestCliSheets::onePdfFile_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("titles"); // the pages' titles, in order
    QTest::addColumn<QStringList>("mustRead");
    QTest::addColumn<QString>("mustNotRead");
    QTest::addColumn<QString>("resultRatio"); // the JSON result keeps --lang's texts
    QTest::newRow("uniform, English results, French sheets")
        << kUniformBoth + QStringList{"--sheet-lang", "fr"}
        << QStringList{"FEUILLE D'APPLICATION N° 1 ", "FEUILLE D'APPLICATION N° 2 "}
        << QStringList{"Selection normale", "Selection alternative", "Rapport exact : 1/10.25",
                       "Client : Durand"}
        << "APPLICATION SIZING SHEET"
        << "10.25 :1";
    // The two languages are crossed on purpose: the ratio reads 10.25 :1 on the English sheets and
    // 1/10.25 in the French JSON result, so a mix-up of the two settings shows in either
    // direction.
    QTest::newRow("cycle, French results, English sheets")
        << kCycleBoth + QStringList{"--lang", "fr", "--sheet-lang", "en"}
        << QStringList{"APPLICATION SIZING SHEET N° 1 ", "APPLICATION SIZING SHEET 2 ",
                       "APPLICATION SIZING SHEET 3 "}
        << QStringList{"Composition of load cycle", "Exact ratio : 10.25 :1", "Customer : Durand"}
        << "FEUILLE D'APPLICATION"
        << "1/10.25";
    QTest::newRow("cycle, the results' language")
        << kCycleBoth + QStringList{"--lang", "fr"}
        << QStringList{"FEUILLE D'APPLICATION N° 1 ", "FEUILLE D'APPLICATION 2 ",
                       "FEUILLE D'APPLICATION 3 "}
        << QStringList{"Composition du cycle", "Rapport exact : 1/10.25"}
        << "APPLICATION SIZING SHEET"
        << "1/10.25";
    // A comparison gives a single page and has no main proposal in its result, hence the empty
    // ratio, which makes the test leave that check out.
    QTest::newRow("compare, French sheet")
        << QStringList{"compare", "--torque", "25", "--speed",      "1500", "--shaft",
                       "input",   "--ratio",  "2",  "--sheet-lang", "fr"}
        << QStringList{"COMPARAISON DES TAILLES"} << QStringList{"Client : Durand"}
        << "SIZE COMPARISON" << QString();
    QTest::newRow("uniform, nothing fits")
        << QStringList{"uniform", "--torque", "400", "--speed",      "1500", "--shaft",
                       "input",   "--ratio",  "2",   "--sheet-lang", "fr"}
        << QStringList{} << QStringList{} << QString() << QString();
}

// Every sheet as a page of the one file, in print order, drawn as the
// separate sheets are.
void TestCliSheets::onePdfFile()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, mustRead);
    QFETCH(QString, mustNotRead);
    QFETCH(QString, resultRatio);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("all.pdf"));
    const QString out = dir.filePath(QStringLiteral("sheets"));
    // Both forms of output are asked for in one run, so that the pages of the single file can be
    // compared with separate sheets drawn from the same request.
    const Run run =
        RunSheetCli(arguments + QStringList{"--sheets-pdf", file, "--sheets", out, "--reference",
                                            "R-1", "--customer", "Durand"});
    QVERIFY2(run.exitCode == 0, run.err.constData());
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(result["sheetsPdfPages"].toInt(), titles.size());
    if (titles.isEmpty()) {
        // The key has to be present with a JSON null. A missing key would give an undefined value,
        // for which isNull is false.
        QVERIFY(result["sheetsPdf"].isNull());
        QVERIFY(!QFileInfo::exists(file));
        return;
    }
    QCOMPARE(result["sheetsPdf"].toString(), QFileInfo(file).absoluteFilePath());
    if (!resultRatio.isEmpty())
        QCOMPARE(result["main"].toObject()["exactRatioText"].toString(), resultRatio);
    QCOMPARE(PdfPages(file), titles.size());
    QVERIFY(IsA4(file));
    // The folder of separate sheets is a directory and so not in this list; a temporary file left
    // beside the PDF would be.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"all.pdf"});
    const QString text = PdfText(file) + QLatin1Char(' ');
    // Each search starts behind the title found before, which checks the order of the pages and
    // not just their presence. A title that is missing gives -1, which is always below the
    // starting point.
    qsizetype at = 0;
    for (const QString& title : titles) {
        const qsizetype next = text.indexOf(title, at);
        QVERIFY2(next >= at, qPrintable(title + QStringLiteral(" in ") + text));
        at = next + title.size();
    }
    for (const QString& words : mustRead)
        QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" in ") + text));
    // An empty text would count as contained and fail here, but the row without sheets, the one
    // that leaves it empty, has returned above.
    QVERIFY2(!text.contains(mustNotRead), qPrintable(text));
    // Page by page the text of the separate sheets.
    for (int i = 0; i < titles.size(); ++i) {
        // Setting the first and the last page to the same number makes pdftotext print that page
        // alone. Runs of white space are reduced to single blanks, so differences in column
        // spacing do not matter.
        const QString page =
            Tool(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(i + 1),
                  QStringLiteral("-l"), QString::number(i + 1), file, QStringLiteral("-")})
                .simplified();
        QCOMPARE(page, PdfText(QDir(out).filePath(QStringLiteral("sheet-%1.pdf").arg(i + 1))));
    }
}

void TestCliSheets::pdfFileThatCannotBeWritten_data()
{
    // 64 KiB hold the older file but not the file of both sheets (about 100 KB).
    QTest::addColumn<QString>("mount"); // sets up "$m"
    QTest::addColumn<QString>("reason");
    QTest::newRow("a full disk") << "mount -t tmpfs -o size=64k tmpfs \"$m\""
                                 << "No space left on device";
    // A folder has to be a mount point before it can be remounted read-only, so it is first bound
    // onto itself. This also stops root, which ordinary folder permissions would not.
    QTest::newRow("a read-only folder")
        << "mount --bind \"$m\" \"$m\" && mount -o remount,bind,ro \"$m\""
        << "Read-only file system";
}

// The one file is written whole or not at all: an older file at its name
// stays as it was, and nothing is left beside it.
void TestCliSheets::pdfFileThatCannotBeWritten()
{
    QFETCH(QString, mount);
    QFETCH(QString, reason);
    if (!Permitted("unshare", {"-rm", "true"}))
        QSKIP("unshare -rm is not permitted here");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath("disk");
    QVERIFY(QDir().mkpath(folder));
    // The mount command of the row replaces %1, and a failure in either half of it leads to exit
    // code 99. An older offer is written before the program runs, and its content is copied to
    // kept afterwards, while the mount still exists. The closing true keeps the script's exit code
    // at 0 when there is no offer to copy.
    const QString script =
        QStringLiteral(
            "cd \"$0\" || exit 98; m=\"$1\"; shift; %1 || exit 99; "
            "echo 'the offer before' > \"$m/offer.pdf\" 2>/dev/null; "
            "\"$@\" --sheets-pdf \"$m/offer.pdf\" 2>err; echo $? > rc; ls -A \"$m\" > left; "
            "cat \"$m/offer.pdf\" > kept 2>/dev/null; true")
            .arg(mount);
    const Run run =
        RunUnder("unshare", QStringList{"-rm", "sh", "-c", script, dir.path(), folder,
                                        QStringLiteral(KALVENT_BINARY_DIR "/src/cli/kalvent-cli")} +
                                kUniformBoth);
    if (run.exitCode == 99)
        QSKIP("the folder cannot be mounted here");
    QVERIFY2(run.exitCode == 0, run.err);
    QCOMPARE(ReadFile(dir.filePath("rc")).trimmed(), QByteArray("3"));
    const QByteArray err = ReadFile(dir.filePath("err"));
    QVERIFY2(err.contains(reason.toUtf8()), err);
    const QByteArray left = ReadFile(dir.filePath("left")).trimmed();
    const QByteArray kept = ReadFile(dir.filePath("kept"));
    // On the read-only folder no older file could be put there first.
    QVERIFY2(left.isEmpty() || left == "offer.pdf", left);
    // On the full disk the older text must come back unchanged, down to the newline that echo
    // added; on the read-only folder kept is empty.
    QCOMPARE(kept, left.isEmpty() ? QByteArray() : QByteArray("the offer before\n"));
}
