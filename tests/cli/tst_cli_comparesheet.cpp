// kalvent-cli compare --sheets DIR: the comparison sheet of the comparison
// window as a PDF file, read back with poppler's pdfinfo and pdftotext.

#include "cli/SheetCommands.h"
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

using namespace kalvent;
using kalvent::testing::PdfInfo;
using kalvent::testing::PdfText;

namespace {

using kalvent::testing::Run;
using kalvent::testing::RunSheetCli;

// Holds no sheet option, so that takeArguments can expect exactly this list back and sheet can run
// the same comparison with and without --sheets. Ratio 3 is an index: the sheet prints it as the
// nominal ratio 1/15.
const QStringList kUniform{"compare", "--torque", "108",     "--speed", "100",
                           "--shaft", "output",   "--ratio", "3"};
// The second period lasts 1 s at 600 Nm and zero speed, against 10 s at 30 Nm in the first. This
// short peak is what makes the sheet show sizes as "excluded (peak)".
const QStringList kPeakCycle{"compare",  "--shaft",          "output",   "--ratio",      "3",
                             "--period", "10,30,30,100,100", "--period", "1,600,600,0,0"};

} // namespace

// takeArguments calls the option parser directly, while sheet and refusals start the program and
// judge it by exit code, output streams and files. The JSON that compare prints serves as the
// reference for the text of the PDF.
class TestCliCompareSheet : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips the whole class, so takeArguments and refusals do not run
        // either when poppler is absent.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfinfo) is not installed");
    }

    // --sheets and the identification that names the sheet are taken out
    // before compare reads its options.
    void takeArguments()
    {
        // Mixes the two spellings of an option: the value as the next argument, and the value
        // after an equals sign.
        QStringList arguments =
            kUniform + QStringList{"--sheets", "out", "--reference", "R-1", "--customer=Durand"};
        // The list is changed in place: what belongs to the sheet moves into the request, and the
        // rest stays in its order.
        const cli::SheetRequest request = cli::TakeSheetArguments(arguments);
        QCOMPARE(arguments, kUniform);
        QVERIFY(request.requested);
        QCOMPARE(request.directory, QStringLiteral("out"));
        QCOMPARE(request.reference, QStringLiteral("R-1"));
        QCOMPARE(request.customer, QStringLiteral("Durand"));
    }

    void sheet_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("mustRead");
        // The expected words must appear in the extracted text as written here, accents and
        // spacing included. The two strings about the load are one phrase, joined by the compiler.
        QTest::newRow("uniform, French")
            << kUniform + QStringList{"--lang", "fr"}
            << QStringList{"COMPARAISON DES TAILLES",
                           "Client : Durand",
                           "Application référence : R-1",
                           "Charge uniforme : couple 108 Nm, vitesse 100 t/m sur l'arbre lent, "
                           "rapport nominal 1/15",
                           "Toutes les tailles au rapport nominal 1/15",
                           "normale",
                           "alternative",
                           "sur demande",
                           "Tous les rapports nominaux",
                           "non dimensionné",
                           "loi de frottement du catalogue"};
        // Gives no --lang and expects the English sheet.
        QTest::newRow("cycle, English") << kPeakCycle
                                        << QStringList{"SIZE COMPARISON",
                                                       "Customer : Durand",
                                                       "Application reference : R-1",
                                                       "Load cycle of 2 periods: equivalent torque",
                                                       "excluded (peak)",
                                                       "normal",
                                                       "Every nominal ratio",
                                                       "catalogue's friction law"};
    }

    // One A4 page with the header and both tables; the rows of the
    // proposals carry the figures that compare prints.
    void sheet()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, mustRead);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The test does not create this folder; the run has to make it.
        const QString out = dir.filePath(QStringLiteral("sheets"));
        const Run run = RunSheetCli(
            arguments + QStringList{"--sheets", out, "--reference", "R-1", "--customer", "Durand"});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        // Not const, because the sheets entry is taken out below. What remains must equal the
        // output of a run without --sheets.
        QJsonObject result = QJsonDocument::fromJson(run.out).object();
        const QString file = QDir(out).filePath(QStringLiteral("sheet-1.pdf"));
        const QJsonArray sheets = result.take("sheets").toArray();
        QCOMPARE(sheets.size(), 1);
        // Both sides are made absolute, so the test does not depend on how the program spells the
        // path.
        QCOMPARE(QFileInfo(sheets[0].toString()).absoluteFilePath(),
                 QFileInfo(file).absoluteFilePath());
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), 1);

        // Apart from the sheet's path, the figures of compare without it.
        const Run plain = RunSheetCli(arguments);
        QCOMPARE(plain.exitCode, 0);
        QCOMPARE(result, QJsonDocument::fromJson(plain.out).object());

        const QString info = PdfInfo(file);
        // The line end after the 1 matters: without it, a sheet of 10 pages would match too.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))),
                 qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("(A4)")));
        const QString text = PdfText(file);
        for (const QString& words : mustRead)
            QVERIFY2(text.contains(words), qPrintable(words + QStringLiteral(" in ") + text));
        for (const QJsonValue& value : result["sizes"].toArray()) {
            const QJsonObject size = value.toObject();
            // Sizes without a role are not proposals, and their figures are not looked for. For
            // the others, arg() formats in the C locale with one decimal: a torque of 108 is
            // searched as "108.0", with a point in the French sheet as well.
            if (size["role"].toString().isEmpty())
                continue;
            // Size, rated, admissible and output torque, as the row begins.
            const QString row = QStringLiteral("%1 %2 %3 %4")
                                    .arg(size["sizeLabel"].toString())
                                    .arg(size["ratedTorque"].toDouble(), 0, 'f', 1)
                                    .arg(size["admissibleTorque"].toDouble(), 0, 'f', 1)
                                    .arg(size["outputTorque"].toDouble(), 0, 'f', 1);
            QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" in ") + text));
            QVERIFY(text.contains(size["lifeText"].toString()));
        }
    }

    // Refusals stay those of compare; a folder that cannot be made fails
    // with exit 3 and nothing on stdout.
    void refusals()
    {
        // An identification without --sheets has no sheet to name, so it is refused as a wrong
        // argument, with exit 2.
        const Run identification = RunSheetCli(kUniform + QStringList{"--reference", "R-1"});
        QCOMPARE(identification.exitCode, 2);
        QVERIFY(identification.err.startsWith("kalvent-cli: --reference: "));

        // Here --sheets is the last argument and its folder is missing.
        const Run noFolder = RunSheetCli(kUniform + QStringList{"--sheets"});
        QCOMPARE(noFolder.exitCode, 2);
        QVERIFY(noFolder.err.contains("--sheets"));

        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString blocked = dir.filePath(QStringLiteral("blocked"));
        // A regular file at the folder's name makes the creation fail for root as well, which
        // removed write permissions would not do.
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const Run unwritable = RunSheetCli(kUniform + QStringList{"--sheets", blocked});
        // Exit 3 tells a failure of the file system from the wrong arguments above, which give 2.
        QCOMPARE(unwritable.exitCode, 3);
        QVERIFY(unwritable.out.isEmpty());
        QVERIFY(!unwritable.err.isEmpty());
    }
};

// Runs without a display, since no widget is needed. The moc file is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestCliCompareSheet)
#include "tst_cli_comparesheet.moc"
