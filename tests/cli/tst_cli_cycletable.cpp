// kalvent-cli and cycle tables: cycle --periods-file and show --format csv,
// driven from outside as a script would.
#include "core/ApplicationRecord.h"
#include "support/Cli.h"
#include "support/Records.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using namespace kalvent;
using kalvent::testing::Bytes;
using kalvent::testing::MakeRecord;
using kalvent::testing::Run;
using kalvent::testing::WriteFile;

namespace {

// A run still going after a minute is killed and reports exit code -1.
Run RunCli(const QStringList& arguments, const QByteArray& input = QByteArray())
{
    // The input goes to the program's standard input; the tests use it for tables read with
    // "--periods-file -".
    kalvent::testing::RunOptions options;
    options.input = input;
    options.killOnTimeout = true;
    // The qualified name is needed: a plain RunCli would look up this wrapper first.
    return kalvent::testing::RunCli(arguments, options);
}

// Ends the last row with a line feed too, so Rows(14, row) is a table of 14 complete lines.
QByteArray Rows(int count, const QByteArray& row)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += row + "\n";
    return out;
}

// Lacks the periods on purpose: each test adds them, as --period or as a table. With --shaft
// input, the speeds of a table are input-shaft speeds.
const QStringList kCycle = {"cycle", "--shaft", "input", "--ratio", "2"};

} // namespace

// The tests share one temporary folder, and rows write over the cycle.csv or KALVENT.Dat of the
// row before. The name missing.csv must stay unused by other tests, because unreadableFile relies
// on its absence.
class TestCliCycleTable : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and data row; when the folder could not be made, the row
    // fails here and its body is not run.
    void init() { QVERIFY(m_dir.isValid()); }

    // A table file sizes exactly as the same periods typed as --period.
    void periodsFile_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("periods");
        // The reference for three notations of the same table: 1.5 s at a constant 100 Nm and 1000
        // rpm, then 2 s from -50.25 to 0 Nm while the speed falls from 1500 to 0.
        const QStringList twoPeriods = {"--period", "1.5,100,100,1000,1000", "--period",
                                        "2,-50.25,0,1500,0"};
        QTest::newRow("French export: header, ; and decimal commas")
            << QByteArray("Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\n1,5;100;100;1000;1000\n"
                          "2;-50,25;0;1500;0\n")
            << twoPeriods;
        // The literal is split after the BOM because a hexadecimal escape takes all hexadecimal
        // digits that follow: the 1 of "1,5" would become part of \xBF.
        QTest::newRow("spreadsheet copy: BOM, tabs, decimal commas, CR LF, blank lines")
            << QByteArray("\xEF\xBB\xBF"
                          "1,5\t100\t100\t1000\t1000\r\n\r\n2\t-50,25\t0\t1500\t0\r\n\r\n")
            << twoPeriods;
        // Here the comma separates columns, so decimals have a point. The last line has no line
        // end, which must not lose the period.
        QTest::newRow("English CSV") << QByteArray("1.5, 100, 100, 1000, 1000\n"
                                                   "2, -50.25, 0, 1500, 0")
                                     << twoPeriods;
        // Fourteen periods are the most a cycle takes; refusals_data has the table of 15.
        QStringList fourteen;
        for (int i = 0; i < 14; ++i)
            fourteen << "--period"
                     << "1,10,20,500,600";
        QTest::newRow("14 periods") << Rows(14, "1;10;20;500;600") << fourteen;
    }
    void periodsFile()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, periods);
        const Run typed = RunCli(kCycle + periods);
        QCOMPARE(typed.exitCode, 0);
        // Makes sure the reference is a real result before the outputs are compared, as two empty
        // outputs would be equal too.
        QVERIFY(QJsonDocument::fromJson(typed.out).object().contains("equivalentTorque"));

        const QString path = m_dir.filePath("cycle.csv");
        WriteFile(path, table);
        const Run fromFile = RunCli(kCycle + QStringList{"--periods-file", path});
        // Checked ahead of the exit code, so that a failing row shows the program's own message.
        QCOMPARE(fromFile.err, QByteArray());
        QCOMPARE(fromFile.exitCode, 0);
        QCOMPARE(fromFile.out, typed.out);

        const Run fromInput = RunCli(kCycle + QStringList{"--periods-file", "-"}, table);
        QCOMPARE(fromInput.exitCode, 0);
        QCOMPARE(fromInput.out, typed.out);
    }

    // Refused: exit 2, one line on stderr naming line and column, nothing
    // on stdout.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<QString>("message"); // %1: the file's name
        const QStringList none;
        QTest::newRow("not a number")
            << QByteArray("D;Ci;Cf;Vi;Vf\n1;2;3;4;5\n1;12a;3;4;5\n") << none
            << "--periods-file: %1: Line 3, column 2: \"12a\" is not a number";
        // The column named is the first one missing: four values are there, so it is the fifth.
        QTest::newRow("short row") << QByteArray("1,2,3,4,5\n1,2,3,4\n") << none
                                   << "--periods-file: %1: Line 2, column 5: too few columns "
                                      "(4 instead of 5)";
        QTest::newRow("15 periods")
            << Rows(15, "1;2;3;4;5") << none << "--periods-file: %1: Line 15: more than 14 periods";
        // A point and a comma in one number are refused, not read as 1234.5.
        QTest::newRow("thousands separator")
            << QByteArray("1.234,5;2;3;4;5") << none
            << "--periods-file: %1: Line 1, column 1: \"1.234,5\" is not a number: thousands "
               "separators are not accepted";
        QTest::newRow("empty file")
            << QByteArray() << none << "--periods-file: %1: No period in the text";
        // Once the table is read, a bad value is named by period and field, counted from 1, and no
        // longer by file and line.
        QTest::newRow("zero duration, as the window's OK refuses it")
            << QByteArray("1;2;3;4;5\n0;2;3;4;5\n") << none
            << "--periods-file: period 2, D: the duration cannot be zero";
        // One rpm above the limit. The speed is compared as typed, since kCycle refers it to the
        // input shaft.
        QTest::newRow("speed limit, named on the file's option")
            << QByteArray("1;2;3;6001;5\n") << none
            << "--periods-file: period 1, Vi: the maximum input-shaft speed is 6000 rpm";
        QTest::newRow("with --period as well")
            << QByteArray("1;2;3;4;5") << QStringList{"--period", "1,2,3,4,5"}
            << "--periods-file: in place of --period, not with it";
        // This test does not make x.csv: the repeated option has to be reported, not an unreadable
        // file.
        QTest::newRow("given twice")
            << QByteArray("1;2;3;4;5") << QStringList{"--periods-file", "x.csv"}
            << "--periods-file: given more than once";
    }
    void refusals()
    {
        QFETCH(QByteArray, table);
        QFETCH(QStringList, more);
        QFETCH(QString, message);
        const QString path = m_dir.filePath("cycle.csv");
        WriteFile(path, table);
        const Run run = RunCli(kCycle + QStringList{"--periods-file", path} + more);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        // The whole of stderr is compared: prefix, message and one line end. The file name is put
        // in only where the message has a place for it, because arg() prints a warning when there
        // is none.
        QCOMPARE(QString::fromUtf8(run.err),
                 QStringLiteral("kalvent-cli: ") +
                     (message.contains(QLatin1String("%1")) ? message.arg(path) : message) +
                     QLatin1Char('\n'));
    }

    void unreadableFile()
    {
        const QString missing = m_dir.filePath("missing.csv");
        const Run run = RunCli(kCycle + QStringList{"--periods-file", missing});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.out, QByteArray());
        // What follows the last colon is the reason the system gives, so its wording is left open.
        QVERIFY2(run.err.startsWith("kalvent-cli: --periods-file: cannot read " + missing.toUtf8() +
                                    ": "),
                 run.err.constData());
        QVERIFY(run.err.endsWith("\n") && run.err.count('\n') == 1);

        // A folder in place of the file gets the same refusal as a missing file.
        const Run folder = RunCli(kCycle + QStringList{"--periods-file", m_dir.path()});
        QCOMPARE(folder.exitCode, 2);
        QVERIFY2(folder.err.startsWith("kalvent-cli: --periods-file: cannot read "),
                 folder.err.constData());
    }

    // Saved from a table, shown as a table, and sized again from that: the
    // same figures.
    void showAsTableRoundTrip()
    {
        const QString path = m_dir.filePath("cycle.csv");
        // 0.1 and 0.3 have no exact binary form. Once stored as floats, they must still be shown
        // as typed, and not with the digits of the rounding error.
        WriteFile(path, "Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\n1,5;100;100;1000;1000\n"
                        "0,1;-50,25;0;1500;0\n3;0,3;0,3;0;0\n");
        // The test does not create this folder, so the save has to.
        const QString data = m_dir.filePath("saved");
        const QStringList save = {"--save", "--reference", "PRESS-12", "--data-dir", data};
        const Run saved = RunCli(kCycle + QStringList{"--periods-file", path} + save);
        QCOMPARE(saved.err, QByteArray());
        QCOMPARE(saved.exitCode, 0);
        // The record number is taken out because the later run from the shown table saves nothing
        // and has none. It is 0, as this is the first record of a new data file.
        QJsonObject sized = QJsonDocument::fromJson(saved.out).object();
        QCOMPARE(sized.take("recordNumber").toInt(), 0);

        const Run shown = RunCli({"show", "--record", "0", "--format", "csv", "--data-dir", data});
        QCOMPARE(shown.err, QByteArray());
        QCOMPARE(shown.exitCode, 0);
        // The table shown is in the English form whatever form was read: comma between columns,
        // point for decimals, rpm in the header.
        QCOMPARE(shown.out, QByteArray("Duration (s),Ci (Nm),Cf (Nm),Vi (rpm),Vf (rpm)\n"
                                       "1.5,100,100,1000,1000\n"
                                       "0.1,-50.25,0,1500,0\n"
                                       "3,0.3,0.3,0,0\n"));

        // Feeds the shown bytes back unchanged, header included.
        const Run again = RunCli(kCycle + QStringList{"--periods-file", "-"}, shown.out);
        QCOMPARE(again.exitCode, 0);
        QCOMPARE(QJsonDocument::fromJson(again.out).object(), sized);

        // --format json is the default output.
        const Run json = RunCli({"show", "--record", "0", "--format", "json", "--data-dir", data});
        const Run plain = RunCli({"show", "--record", "0", "--data-dir", data});
        QCOMPARE(json.exitCode, 0);
        QCOMPARE(json.out, plain.out);
    }

    void showTableRecords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("more");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        // A uniform load has no table of its own, so it is shown as a period with equal start and
        // end values.
        QTest::newRow("uniform: one period of one second")
            << Bytes(MakeRecord("U", "C", 12.5f)) << QStringList{} << 0
            << QByteArray("Duration (s),Ci (Nm),Cf (Nm),Vi (rpm),Vf (rpm)\n1,12.5,12.5,1500,1500\n")
            << QByteArray();
        ApplicationRecord nan = MakeRecord("N", "C");
        // The message counts the period from 1 but the record from 0.
        nan.torqueEnd[0] = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("a value that is no number")
            << Bytes(nan) << QStringList{} << 2 << QByteArray()
            << QByteArray("kalvent-cli: record 0, period 1: a value is not a finite number\n");
        QTest::newRow("unknown format")
            << Bytes(MakeRecord("U", "C")) << QStringList{"--format", "xml"} << 2 << QByteArray()
            << QByteArray("kalvent-cli: --format takes json or csv: xml\n");
    }
    void showTableRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, more);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        const QString data = m_dir.filePath("data");
        // mkpath also succeeds when the folder exists, as it does from the second row on.
        QVERIFY(QDir().mkpath(data));
        WriteFile(data + "/KALVENT.Dat", file);
        QStringList arguments = {"show", "--record", "0", "--data-dir", data};
        // An empty list stands for --format csv; a row with its own format replaces it.
        arguments += more.isEmpty() ? QStringList{"--format", "csv"} : more;
        const Run run = RunCli(arguments);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QVERIFY2(run.err.startsWith(err), run.err.constData());
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestCliCycleTable)
#include "tst_cli_cycletable.moc"
