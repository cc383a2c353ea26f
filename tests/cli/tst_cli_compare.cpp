/*
 * Runs the compare command of kalvent-cli and checks it against two references: the core
 * comparison computed in this process, and separate runs of the uniform and cycle commands. One
 * argument list drives both sides; its first element is swapped to reach another command, and the
 * presence of --period decides which kind of sizing it stands for. The in-process reference works
 * through the global SharedState, which has to be reset and filled before the core functions are
 * called. Refused requests must leave standard output empty and exit with 2, either with the very
 * message of the sizing command or with one line naming the option at fault.
 */
#include "core/Comparison.h"
#include "core/SharedState.h"
#include "support/Cli.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace kalvent;
using namespace kalvent::testing;

namespace {

// The same arguments for another command.
QStringList withCommand(QStringList arguments, const QString& command)
{
    // The list comes in by value, so the caller's stays as it was. It must not be empty, and its
    // first element must be the command.
    arguments.front() = command;
    return arguments;
}

bool isCycle(const QStringList& arguments)
{
    // A list without periods counts as uniform, even a bare "compare", which is therefore set
    // against a bare "uniform".
    return arguments.contains(QStringLiteral("--period"));
}

// The comparison of the same application, in process.
Comparison inProcess(const QStringList& arguments)
{
    // The state is global, so without this reset the life or periods of an earlier row would carry
    // over into the next.
    SharedState = SharedStateData{};
    // The texts in the result are compared with what the program prints when no language is asked
    // for.
    SharedState.CurrentLanguage = English;
    // Returns the argument after the first occurrence of the name, so the name must not be the
    // last argument. Without a fallback an absent option gives an empty text, which reads as 0.
    const auto value = [&](const char* name, const QString& fallback = QString()) {
        const qsizetype at = arguments.indexOf(QLatin1String(name));
        return at < 0 ? fallback : arguments.at(at + 1);
    };
    const ReferenceShaft shaft =
        value("--shaft") == QLatin1String("input") ? InputShaft : OutputShaft;
    const int ratio = value("--ratio").toInt();
    ApplicationRecord& r = SharedState.CurrentApplication;
    // The fallbacks have to equal what the program assumes when these options are left out;
    // several rows omit them.
    r.life = value("--life", QStringLiteral("25000")).toInt();
    r.sector = value("--sector", QStringLiteral("360")).toInt();
    // Life and sector are not parameters of this call, so they must already stand in the shared
    // record.
    if (!isCycle(arguments))
        return CompareUniformLoad(value("--torque").toFloat(), value("--speed").toFloat(), shaft,
                                  ratio);
    int n = 0;
    // The bound leaves out the last argument, so there is always one after a --period that is
    // found.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) != QLatin1String("--period"))
            continue;
        const QStringList v = arguments.at(i + 1).split(QLatin1Char(','));
        // Periods fill the arrays from index 0 in the order given, and n ends as their number: two
        // --period options use places 0 and 1 and leave n at 2.
        const auto k = static_cast<std::size_t>(n++);
        // "1,600,600,0,0" is a duration of 1, a torque of 600 at start and end, and a speed of 0
        // at both.
        r.duration[k] = v[0].toFloat();
        r.torqueStart[k] = v[1].toFloat();
        r.torqueEnd[k] = v[2].toFloat();
        r.speedStart[k] = v[3].toFloat();
        r.speedEnd[k] = v[4].toFloat();
    }
    // The cycle comparison takes its reference shaft from the shared state, as a number, where the
    // uniform one gets it as an argument.
    SharedState.CycleReferenceShaft = shaft == InputShaft ? 1 : 0;
    return CompareLoadCycle(n, ratio);
}

// The keys every size row has. A cycle adds two and a uniform load one, and the list is then
// sorted again to match the sorted keys of the output.
const QStringList kSizeKeys = {
    "admissibleTorque", "efficiency",      "lifeText",   "maxTorque",   "note",
    "outputTorque",     "ratedTorque",     "role",       "selfLocking", "size",
    "sizeLabel",        "startEfficiency", "utilisation"};

} // namespace

class TestCliCompare : public QObject {
    Q_OBJECT
private slots:
    void applications_data();
    // Qt Test looks for rows under the test's own name, so each of the two tests forwards to the
    // shared table. Slots ending in _data are not run as tests themselves.
    void figuresAreTheCoreComparison_data() { applications_data(); }
    void figuresAreTheCoreComparison();
    void markedRowsAndRatiosAreSeparateRuns_data() { applications_data(); }
    void markedRowsAndRatiosAreSeparateRuns();
    void noRatingPrintsNullUtilisation();
    void refusalsAreThoseOfTheSizing_data();
    void refusalsAreThoseOfTheSizing();
    void refusalsOfCompare_data();
    void refusalsOfCompare();
};

void TestCliCompare::applications_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("uniform, main and alternative") << QStringList{
        "compare", "--torque", "300", "--speed", "100", "--shaft", "output", "--ratio", "1"};
    QTest::newRow("uniform, input shaft, life and sector")
        << QStringList{"compare", "--torque", "12.5",   "--speed", "2400",     "--shaft", "input",
                       "--ratio", "4",        "--life", "80000",   "--sector", "45"};
    // At ratio 8, which is 1/90, the 200 rpm of the output shaft need 200 * 90 = 18000 rpm at the
    // motor, so this row reaches the beyondSpeed branch.
    QTest::newRow("uniform, high ratios beyond 6000 rpm") << QStringList{
        "compare", "--torque", "10", "--speed", "200", "--shaft", "output", "--ratio", "0"};
    QTest::newRow("cycle, peak excludes small sizes")
        << QStringList{"compare",  "--shaft",          "output",   "--ratio",      "3",
                       "--period", "10,30,30,100,100", "--period", "1,600,600,0,0"};
    // The second period has negative torque and speed, so a load in the other direction is covered
    // as well.
    QTest::newRow("cycle, input shaft") << QStringList{"compare",
                                                       "--shaft",
                                                       "input",
                                                       "--ratio",
                                                       "2",
                                                       "--period",
                                                       "5,20,10,1500,3000",
                                                       "--period",
                                                       "2,-15,-15,-1000,-1000",
                                                       "--life",
                                                       "30000"};
}

void TestCliCompare::figuresAreTheCoreComparison()
{
    QFETCH(QStringList, arguments);
    const Run run = RunCli(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    const QJsonObject o = ParseObject(run.out);
    const Comparison c = inProcess(arguments);
    const bool cycle = isCycle(arguments);

    // The full key lists are compared, so an added key fails the test just as a missing one does.
    QCOMPARE(SortedKeys(o), (QStringList{"equivalentLife", "equivalentSpeed", "equivalentTorque",
                                         "kind", "motorSpeed", "ratios", "sizes"}));
    QCOMPARE(o["kind"].toString(), cycle ? QStringLiteral("cycle") : QStringLiteral("uniform"));
    QCOMPARE(o["equivalentLife"].toInteger(), c.equivalentLife);
    QCOMPARE(AsFloat(o["equivalentTorque"]), c.equivalentTorque);
    QCOMPARE(AsFloat(o["equivalentSpeed"]), c.equivalentSpeed);
    QCOMPARE(AsFloat(o["motorSpeed"]), c.motorSpeed);

    const QJsonArray sizes = o["sizes"].toArray();
    QCOMPARE(sizes.size(), kSizeCount);
    QStringList keys = kSizeKeys;
    keys << (cycle ? QStringList{"peakTorque", "peakUtilisation"} : QStringList{"lossPower"});
    keys.sort();
    for (const SizeFigures& f : c.sizes) {
        // The size number is also the position in the printed array, which the check of "size"
        // confirms.
        const QJsonObject s = sizes.at(f.size).toObject();
        QCOMPARE(SortedKeys(s), keys);
        QCOMPARE(s["size"].toInt(), f.size);
        QCOMPARE(s["sizeLabel"].toString(), QString::fromStdString(f.sizeLabel));
        QCOMPARE(AsFloat(s["ratedTorque"]), f.ratedTorque);
        QCOMPARE(AsFloat(s["admissibleTorque"]), f.admissibleTorque);
        QCOMPARE(AsFloat(s["outputTorque"]), f.outputTorque);
        QCOMPARE(AsFloat(s["efficiency"]), f.efficiency);
        QCOMPARE(AsFloat(s["startEfficiency"]), f.startEfficiency);
        QCOMPARE(s["maxTorque"].toInt(), f.maxTorque);
        QCOMPARE(s["lifeText"].toString(), QString::fromStdString(f.lifeText));
        // The doubles are printed to read back exactly.
        QVERIFY(f.utilisation.has_value());
        // Reading an empty optional would be undefined; the check above returns from the test
        // first. The rows are chosen so that each size has a rating, and the null case has its own
        // test.
        QCOMPARE(s["utilisation"].toDouble(), *f.utilisation);
        if (cycle) {
            QCOMPARE(AsFloat(s["peakTorque"]), f.peakTorque);
            QCOMPARE(s["peakUtilisation"].toDouble(), f.peakUtilisation);
        } else {
            QCOMPARE(s["lossPower"].toDouble(), f.lossPower);
            QVERIFY(f.lossPower > 0);
        }
        // Here and in the two lists below, the texts are indexed by the enum's value, so they must
        // keep the order of the enumerators. A new enumerator needs a new text, or the lookup runs
        // past the array.
        const char* locking[] = {"no", "standstill", "always"};
        QCOMPARE(s["selfLocking"].toString(),
                 QLatin1String(locking[static_cast<int>(f.selfLocking)]));
        const char* roles[] = {"", "main", "alternative"};
        QCOMPARE(s["role"].toString(), QLatin1String(roles[static_cast<int>(f.role)]));
        const char* notes[] = {"", "request", "peak"};
        QCOMPARE(s["note"].toString(), QLatin1String(notes[static_cast<int>(f.note)]));
    }
}

void TestCliCompare::markedRowsAndRatiosAreSeparateRuns()
{
    QFETCH(QStringList, arguments);
    const QString sizing = isCycle(arguments) ? QStringLiteral("cycle") : QStringLiteral("uniform");
    const QJsonObject o = ParseObject(RunCli(arguments).out);
    const QJsonObject own = ParseObject(RunCli(withCommand(arguments, sizing)).out);
    // With an empty object every lookup below would give an undefined value and hide the real
    // cause, a sizing run that gave no result.
    QVERIFY(!own.isEmpty());
    QCOMPARE(o["motorSpeed"], own["motorSpeed"]);

    // The rows marked main and alternative are the proposals of the sizing.
    for (const char* role : {"main", "alternative"}) {
        const QJsonObject proposal = own[QLatin1String(role)].toObject();
        int marked = 0;
        for (const QJsonValue& v : o["sizes"].toArray()) {
            const QJsonObject s = v.toObject();
            if (s["role"].toString() != QLatin1String(role))
                continue;
            ++marked;
            QCOMPARE(s["size"], proposal["size"]);
            QCOMPARE(s["sizeLabel"], proposal["sizeLabel"]);
            QCOMPARE(s["lifeText"], proposal["lifeText"]);
        }
        // A proposal that was found marks exactly one row, and one that was not found marks none.
        QCOMPARE(marked, proposal["found"].toBool() ? 1 : 0);
    }

    // Each ratio is the sizing with that ratio.
    const QJsonArray ratios = o["ratios"].toArray();
    QCOMPARE(ratios.size(), kRatioCount);
    // Position of the ratio's value. Every row must give --ratio: if it were absent, indexOf would
    // return -1 and the loop would overwrite the command at position 0.
    const qsizetype ratioAt = arguments.indexOf(QStringLiteral("--ratio")) + 1;
    for (int r = 0; r < kRatioCount; ++r) {
        const QJsonObject entry = ratios.at(r).toObject();
        QCOMPARE(SortedKeys(entry),
                 (QStringList{"alternative", "beyondSpeed", "main", "motorSpeed", "ratio"}));
        QCOMPARE(entry["ratio"].toInt(), r);
        QStringList single = withCommand(arguments, sizing);
        single[ratioAt] = QString::number(r);
        const Run run = RunCli(single);
        // From 6000 rpm on, compare still lists the ratio but proposes nothing. The separate cycle
        // run must be refused, whereas the exit code of a uniform run is left unchecked. There are
        // no proposals to compare, so the loop moves on.
        if (entry["beyondSpeed"].toBool()) {
            QVERIFY(AsFloat(entry["motorSpeed"]) >= 6000.0f);
            QVERIFY(!entry["main"].toObject()["found"].toBool());
            QVERIFY(!entry["alternative"].toObject()["found"].toBool());
            // A cycle that fast is refused at entry.
            if (sizing == QLatin1String("cycle"))
                QCOMPARE(run.exitCode, 2);
            continue;
        }
        QCOMPARE(run.exitCode, 0);
        const QJsonObject separate = ParseObject(run.out);
        QCOMPARE(entry["motorSpeed"], separate["motorSpeed"]);
        // Whole objects are compared, so each field of a proposal has to agree, including any
        // added later.
        QCOMPARE(entry["main"], separate["main"]);
        QCOMPARE(entry["alternative"], separate["alternative"]);
    }
}

void TestCliCompare::noRatingPrintsNullUtilisation()
{
    // Size "25" has no rating at 1/90.
    const Run run = RunCli(
        {"compare", "--torque", "10", "--speed", "100", "--shaft", "output", "--ratio", "8"});
    QCOMPARE(run.exitCode, 0);
    const QJsonArray sizes = ParseObject(run.out)["sizes"].toArray();
    // isNull is false for an absent key, so this also proves that the key is printed.
    QVERIFY(sizes.at(0).toObject()["utilisation"].isNull());
    QCOMPARE(sizes.at(0).toObject()["lifeText"].toString(), QStringLiteral("0"));
    QVERIFY(sizes.at(1).toObject()["utilisation"].isDouble());
    QVERIFY(run.out.contains("\"utilisation\":null"));
}

void TestCliCompare::refusalsAreThoseOfTheSizing_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The torque is left out so that each row can add its own; the list by itself is the "torque
    // missing" row.
    const QStringList uniform{"compare", "--speed", "100", "--shaft", "input", "--ratio", "2"};
    const QStringList cycle{"compare", "--shaft", "input", "--ratio", "2"};
    QTest::newRow("nothing") << QStringList{"compare"};
    QTest::newRow("torque missing") << uniform;
    QTest::newRow("torque zero") << uniform + QStringList{"--torque", "0"};
    QTest::newRow("torque with a comma") << uniform + QStringList{"--torque", "12,5"};
    QTest::newRow("life below 25000") << uniform + QStringList{"--torque", "5", "--life", "100"};
    QTest::newRow("sector 0") << uniform + QStringList{"--torque", "5", "--sector", "0"};
    QTest::newRow("ratio 9") << QStringList{"compare", "--torque", "5",       "--speed", "100",
                                            "--shaft", "input",    "--ratio", "9"};
    QTest::newRow("unknown option") << uniform + QStringList{"--torque", "5", "--colour", "red"};
    // 3e38 still fits a float, but 90 times that at the input shaft is 2.7e40, far past the limit
    // of about 3.4e38.
    QTest::newRow("input-shaft speed beyond 32 bits") << QStringList{
        "compare", "--torque", "5", "--speed", "3e38", "--shaft", "output", "--ratio", "8"};
    QTest::newRow("cycle: zero duration") << cycle + QStringList{"--period", "0,1,1,1,1"};
    // The speed is negative, so the limit has to apply to its magnitude.
    QTest::newRow("cycle: 6001 rpm") << cycle + QStringList{"--period", "1,1,1,10,-6001"};
    QTest::newRow("cycle: torque given too")
        << cycle + QStringList{"--period", "1,1,1,1,1", "--torque", "5"};
    QTest::newRow("cycle: four values") << cycle + QStringList{"--period", "1,1,1,1"};
}

void TestCliCompare::refusalsAreThoseOfTheSizing()
{
    QFETCH(QStringList, arguments);
    const Run run = RunCli(arguments);
    const Run sizing = RunCli(withCommand(
        arguments, isCycle(arguments) ? QStringLiteral("cycle") : QStringLiteral("uniform")));
    // The sizing's refusal is checked first. Otherwise two successful runs with nothing on
    // standard error would pass as equal.
    QCOMPARE(sizing.exitCode, 2);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    // The messages must match byte for byte, so they cannot contain the name of the command.
    QCOMPARE(run.err, sizing.err);
}

void TestCliCompare::refusalsOfCompare_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The option that the message has to name.
    QTest::addColumn<QString>("named");
    const QStringList uniform{"compare", "--torque", "5",       "--speed", "100",
                              "--shaft", "input",    "--ratio", "2"};
    QTest::newRow("save") << uniform + QStringList{"--save", "--reference", "A"} << "--save";
    QTest::newRow("data folder") << uniform + QStringList{"--data-dir", "/tmp"} << "--data-dir";
    QTest::newRow("cycle without load")
        << QStringList{"compare", "--shaft", "input", "--ratio", "2", "--period", "1,0,0,100,100"}
        << "--period";
    QTest::newRow("output torque beyond 32 bits")
        << QStringList{"compare", "--torque", "3e38",    "--speed", "10",
                       "--shaft", "input",    "--ratio", "8"}
        << "--torque";
    // Compare calculates all ratios, so a request can be refused over one it did not ask for: 1e37
    // rpm at the output becomes 9e38 at 1/90, beyond a float.
    QTest::newRow("motor speed of another ratio beyond 32 bits")
        << QStringList{"compare", "--torque", "3",       "--speed", "1e37",
                       "--shaft", "output",   "--ratio", "0"}
        << "--speed";
}

void TestCliCompare::refusalsOfCompare()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Run run = RunCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    // Exactly one line end, so no usage text or second message may follow the refusal.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.startsWith("kalvent-cli: " + named.toUtf8() + ": "), run.err.constData());
}

QTEST_GUILESS_MAIN(TestCliCompare)
#include "tst_cli_compare.moc"
