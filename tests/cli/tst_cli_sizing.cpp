/*
 * Checks the sizing commands of the command line, rating, uniform, cycle and batch, by the JSON
 * they print, their exit codes and their error lines. For rating and uniform the expected values
 * come from calling the core functions in the test's own process with the same inputs, so the
 * comparison covers argument reading and JSON output. Uniform sizing leaves its results in the
 * global SharedState, which is therefore reset before each test and filled with life, sector and
 * language before the call. Cycles are held against figures written in the rows, batch lines
 * against single runs of the same request, and a saved application is read back from its data
 * file.
 */
#include "core/ApplicationRecord.h"
#include "core/Catalogue.h"
#include "core/Selection.h"
#include "core/SharedState.h"
#include "support/Cli.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kalvent;
using namespace kalvent::testing;

namespace {

// In alphabetical order, because it is compared with the sorted keys of the JSON object. The list
// is exact: a key added to the program's output has to be added here at its sorted place.
const QStringList kProposalKeys = {"efficiencyText", "exactRatioText", "found",
                                   "leadAngle",      "lifeText",       "size",
                                   "sizeLabel",      "slidingFactor"};

// A failing QCOMPARE returns from this helper alone. The failure is recorded, but the calling test
// goes on to its next line.
void compareProposal(const QJsonObject& json, const SelectionResult& p)
{
    QCOMPARE(SortedKeys(json), kProposalKeys);
    QCOMPARE(json["found"].toBool(), p.found);
    QCOMPARE(json["size"].toInt(), p.size);
    QCOMPARE(json["sizeLabel"].toString(), QString::fromStdString(p.sizeLabel));
    QCOMPARE(json["exactRatioText"].toString(), QString::fromStdString(p.exactRatioText));
    QCOMPARE(json["lifeText"].toString(), QString::fromStdString(p.lifeText));
    QCOMPARE(json["efficiencyText"].toString(), QString::fromStdString(p.efficiencyText));
    // JSON numbers are doubles while the core works in float, so the value is brought back to
    // float before the two are compared.
    QCOMPARE(AsFloat(json["leadAngle"]), p.leadAngle);
    QCOMPARE(AsFloat(json["slidingFactor"]), p.slidingFactor);
}

} // namespace

class TestCliSizing : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each row as well as before each test, so the proposals, life or
    // language of one row cannot reach the next.
    void init() { SharedState = SharedStateData{}; }

    void rating_data();
    void rating();
    void uniform_data();
    void uniform();
    void cycle_data();
    void cycle();
    void cycleWithoutLoad();
    void refusals_data();
    void refusals();
    void batch();
    void saveRefusals_data();
    void saveRefusals();
    void saveUniform();
};

void TestCliSizing::rating_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("shaft");
    QTest::addColumn<float>("speed");
    // Sizes and ratios are given by index, so size index 4 is the 63. This row and the next
    // describe the same working point from either shaft: 100 rpm on the output at a ratio of 10.25
    // is 1025 rpm on the input.
    QTest::newRow("63, ratio 2, output 100 rpm")
        << QStringList{"--size", "4", "--ratio", "2", "--shaft", "output", "--speed", "100"} << 4
        << 2 << int(OutputShaft) << 100.0f;
    QTest::newRow("63, ratio 2, input 1025 rpm")
        << QStringList{"--size", "4", "--ratio", "2", "--shaft", "input", "--speed", "1025"} << 4
        << 2 << int(InputShaft) << 1025.0f;
    // Mixes separate values with the equals form and gives the speed with an exponent: 2.5e3 has
    // to arrive as 2500.
    QTest::newRow("200, ratio 8, exponent speed")
        << QStringList{"--size", "10", "--ratio", "8", "--shaft=input", "--speed=2.5e3"} << 10 << 8
        << int(InputShaft) << 2500.0f;
}

void TestCliSizing::rating()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, size);
    QFETCH(int, ratio);
    QFETCH(int, shaft);
    QFETCH(float, speed);
    const Run run = RunCli(QStringList{"rating"} + arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    const QJsonObject o = ParseObject(run.out);
    QCOMPARE(SortedKeys(o),
             QStringList({"efficiency", "leadAngle", "maxTorque", "ratedTorque", "slidingFactor",
                          "startEfficiency", "wheelTeeth", "wormThreads"}));
    const Rating r = LookupRating(size, ratio, static_cast<ReferenceShaft>(shaft), speed);
    QCOMPARE(AsFloat(o["ratedTorque"]), r.ratedTorque);
    QCOMPARE(o["maxTorque"].toInt(), r.maxTorque);
    QCOMPARE(o["wormThreads"].toInt(), r.wormThreads);
    QCOMPARE(o["wheelTeeth"].toInt(), r.wheelTeeth);
    QCOMPARE(AsFloat(o["leadAngle"]), r.leadAngle);
    QCOMPARE(AsFloat(o["slidingFactor"]), r.slidingFactor);
    QCOMPARE(AsFloat(o["efficiency"]), r.efficiency);
    QCOMPARE(AsFloat(o["startEfficiency"]), r.startEfficiency);
    // Fixed figures for the two rows of size index 4. The comparison above has the same lookup on
    // both sides and would not notice an error in it; these numbers would. Both rows must meet
    // them, as they rate the same working point.
    if (size == 4) {
        QVERIFY(std::fabs(o["ratedTorque"].toDouble() - 180) < 1.0);
        QVERIFY(std::fabs(o["efficiency"].toDouble() - 0.89) < 0.005);
        QVERIFY(std::fabs(o["startEfficiency"].toDouble() - 0.71) < 0.005);
    }
}

void TestCliSizing::uniform_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<float>("torque");
    QTest::addColumn<float>("speed");
    QTest::addColumn<int>("shaft");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("life");
    QTest::addColumn<int>("sector");
    QTest::addColumn<int>("language");
    // Leaves out --life, --sector and --lang, so the expected 25000, 360 and English are the
    // program's defaults.
    QTest::newRow("defaults: life 25000, sector 360, English")
        << QStringList{"--torque", "100", "--speed", "100", "--shaft", "output", "--ratio", "2"}
        << 100.0f << 100.0f << int(OutputShaft) << 2 << 25000 << 360 << int(English);
    // The blanks around 12.5 belong to the argument and must not make it invalid.
    QTest::newRow("French, sector and life, input shaft")
        << QStringList{"--torque", " 12.5 ", "--speed", "1450",     "--shaft", "input",  "--ratio",
                       "6",        "--life", "40000",   "--sector", "90",      "--lang", "fr"}
        << 12.5f << 1450.0f << int(InputShaft) << 6 << 40000 << 90 << int(French);
    // The signs are passed on to the core as typed; the row expects a result and not a refusal for
    // negative torque and speed.
    QTest::newRow("negative load sized by magnitude")
        << QStringList{"--torque", "-300", "--speed", "-20", "--shaft", "output", "--ratio", "0"}
        << -300.0f << -20.0f << int(OutputShaft) << 0 << 25000 << 360 << int(English);
    QTest::newRow("out of range, alternative or notice")
        << QStringList{"--torque", "5000", "--speed", "30", "--shaft", "output", "--ratio", "6"}
        << 5000.0f << 30.0f << int(OutputShaft) << 6 << 25000 << 360 << int(English);
}

void TestCliSizing::uniform()
{
    QFETCH(QStringList, arguments);
    QFETCH(float, torque);
    QFETCH(float, speed);
    QFETCH(int, shaft);
    QFETCH(int, ratio);
    QFETCH(int, life);
    QFETCH(int, sector);
    QFETCH(int, language);
    const Run run = RunCli(QStringList{"uniform"} + arguments);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject o = ParseObject(run.out);
    QCOMPARE(SortedKeys(o), QStringList({"alternative", "main", "motorSpeed", "notice"}));

    // Language, life and sector are not parameters of SelectUniformLoad, so they have to be in
    // SharedState before the call. The call returns the notice and leaves the proposals and the
    // motor speed in SharedState, where the checks below read them.
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    SharedState.CurrentApplication.life = life;
    SharedState.CurrentApplication.sector = sector;
    const std::string notice =
        SelectUniformLoad(torque, speed, static_cast<ReferenceShaft>(shaft), ratio);
    compareProposal(o["main"].toObject(), SharedState.Main);
    compareProposal(o["alternative"].toObject(), SharedState.Alternative);
    QCOMPARE(AsFloat(o["motorSpeed"]), SharedState.MotorSpeed);
    QCOMPARE(o["notice"].toString(), QString::fromStdString(notice));
}

void TestCliSizing::cycle_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("pieces");
    QTest::addColumn<double>("torqueLow");
    QTest::addColumn<double>("torqueHigh");
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("motorSpeed");
    // The rest counts as a piece, but it does not pull the equivalent speed down: that stays at
    // 1000 rpm and is not averaged with the zero to 500.
    QTest::newRow("a period and a rest: a little above 80 Nm at 1000 rpm")
        << QStringList{"--shaft",  "input",    "--ratio", "2", "--period", "1,100,100,1000,1000",
                       "--period", "1,0,0,0,0"}
        << 2 << 80.0 << 81.0 << 1000.0f << 1000.0f;
    // One period makes two pieces here, because its speed runs from 200 through zero to -200. Over
    // each half the magnitude averages 100 rpm, the equivalent speed on the output shaft. The
    // motor speed comes from the largest value: 200 times 7.25 is 1450.
    QTest::newRow("output shaft, ratio 7.25, largest 200 rpm")
        << QStringList{"--shaft", "output", "--ratio",  "1",   "--period", "2,50,50,200,-200",
                       "--life",  "30000",  "--sector", "180", "--lang",   "fr"}
        << 2 << 50.0 << 50.0 << 100.0f << 1450.0f;
}

void TestCliSizing::cycle()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, pieces);
    QFETCH(double, torqueLow);
    QFETCH(double, torqueHigh);
    QFETCH(float, speed);
    QFETCH(float, motorSpeed);
    const Run run = RunCli(QStringList{"cycle"} + arguments);
    QCOMPARE(run.exitCode, 0);
    const QJsonObject o = ParseObject(run.out);
    QCOMPARE(SortedKeys(o),
             QStringList({"alternative", "equivalentSpeed", "equivalentTorque", "main",
                          "motorSpeed", "notice", "outcome", "peakTorque", "pieces"}));
    QCOMPARE(o["outcome"].toString(), QStringLiteral("sized"));
    QCOMPARE(o["pieces"].toInt(), pieces);
    // The torque is checked against a range, since the first row knows it only roughly. The second
    // row sets both bounds to 50, which asks for exactly 50.
    QVERIFY(o["equivalentTorque"].toDouble() >= torqueLow);
    QVERIFY(o["equivalentTorque"].toDouble() <= torqueHigh);
    QCOMPARE(AsFloat(o["equivalentSpeed"]), speed);
    QCOMPARE(AsFloat(o["motorSpeed"]), motorSpeed);
    QVERIFY(o["main"].toObject()["found"].toBool());
}

void TestCliSizing::cycleWithoutLoad()
{
    // Each period lacks one half of a load: the first turns at 100 to 200 rpm without torque, the
    // second holds 20 Nm at standstill. Nothing can be sized, yet this is an answer with exit code
    // 0, and it still reports the largest speed and torque.
    const Run run = RunCli({"cycle", "--shaft", "input", "--ratio", "0", "--period",
                            "1,0,0,100,200", "--period", "3,20,20,0,0"});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject o = ParseObject(run.out);
    QCOMPARE(o["outcome"].toString(), QStringLiteral("noLoad"));
    // The proposals are left out altogether and not given as empty objects, so a reader of the
    // JSON has to look at the outcome first.
    QVERIFY(!o.contains("main"));
    QVERIFY(!o.contains("alternative"));
    QCOMPARE(AsFloat(o["motorSpeed"]), 200.0f);
    QCOMPARE(AsFloat(o["peakTorque"]), 20.0f);
    QCOMPARE(o["pieces"].toInt(), 2);
}

void TestCliSizing::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("named");
    // Starting points for the rows below. The uniform one lacks its torque and the cycle one its
    // periods, so each row adds what it wants refused, and the bare lists serve as the rows for a
    // missing option.
    const QStringList uniform = {"uniform", "--shaft", "output", "--ratio", "2", "--speed", "100"};
    const QStringList cycle = {"cycle", "--shaft", "output", "--ratio", "8"};
    const QStringList rating = {"rating", "--shaft", "input", "--speed", "100"};

    QTest::newRow("decimal comma") << uniform + QStringList{"--torque", "12,5"} << "--torque";
    QTest::newRow("inf") << uniform + QStringList{"--torque", "inf"} << "--torque";
    QTest::newRow("nan") << uniform + QStringList{"--torque", "nan"} << "--torque";
    QTest::newRow("hexadecimal") << uniform + QStringList{"--torque", "0x10"} << "--torque";
    QTest::newRow("two decimal points") << uniform + QStringList{"--torque", "1.2.3"} << "--torque";
    // The largest float is about 3.4e38, so 4e38 would turn into infinity.
    QTest::newRow("beyond float range") << uniform + QStringList{"--torque", "4e38"} << "--torque";
    QTest::newRow("zero torque") << uniform + QStringList{"--torque", "0"} << "--torque";
    QTest::newRow("lone minus is zero") << uniform + QStringList{"--torque", "-"} << "--torque";
    QTest::newRow("torque missing") << uniform << "--torque";
    QTest::newRow("zero speed") << QStringList{"uniform", "--torque", "5",       "--speed", "0.0",
                                               "--shaft", "input",    "--ratio", "1"}
                                << "--speed";
    QTest::newRow("life below 25000")
        << uniform + QStringList{"--torque", "5", "--life", "24999"} << "--life";
    QTest::newRow("life not whole")
        << uniform + QStringList{"--torque", "5", "--life", "2.5e4"} << "--life";
    // 2147483648 is 2 to the power of 31, one more than a signed 32-bit integer can hold.
    QTest::newRow("life beyond 32 bits")
        << uniform + QStringList{"--torque", "5", "--life", "2147483648"} << "--life";
    QTest::newRow("sector 0") << uniform + QStringList{"--torque", "5", "--sector", "0"}
                              << "--sector";
    QTest::newRow("sector 361") << uniform + QStringList{"--torque", "5", "--sector", "361"}
                                << "--sector";
    QTest::newRow("ratio index 9") << QStringList{"uniform", "--torque", "5",       "--speed", "5",
                                                  "--shaft", "input",    "--ratio", "9"}
                                   << "--ratio";
    QTest::newRow("bad shaft") << QStringList{"uniform", "--torque", "5",       "--speed", "5",
                                              "--shaft", "slow",     "--ratio", "1"}
                               << "--shaft";
    QTest::newRow("bad language") << uniform + QStringList{"--torque", "5", "--lang", "de"}
                                  << "--lang";
    QTest::newRow("size 11") << rating + QStringList{"--size", "11", "--ratio", "0"} << "--size";
    QTest::newRow("rating takes no life")
        << rating + QStringList{"--size", "1", "--ratio", "0", "--life", "30000"} << "life";
    QTest::newRow("no period") << cycle << "--period";
    // The lambda is called on the spot to build a list with fifteen valid periods, so that their
    // number is the one thing wrong with the request.
    QTest::newRow("fifteen periods") << [&] {
        QStringList a = cycle;
        for (int i = 0; i < 15; ++i)
            a << "--period"
              << "1,1,1,1,1";
        return a;
    }() << "--period";
    QTest::newRow("four values") << cycle + QStringList{"--period", "1,1,1,1"} << "--period";
    QTest::newRow("empty value") << cycle + QStringList{"--period", "1,,1,1,1"} << "--period";
    QTest::newRow("zero duration") << cycle + QStringList{"--period", "-,1,1,1,1"} << "--period";
    // Speeds are judged on the input shaft: 70 rpm times 90 is 6300. The message has to say which
    // of the period's two speeds is too high, here the first; in the next row it is the second,
    // whose negative sign does not save it.
    QTest::newRow("70 rpm on the output at ratio 90 is 6300 on the input")
        << cycle + QStringList{"--period", "1,10,10,70,10"} << "Vi";
    QTest::newRow("-6001 rpm on the input")
        << QStringList{"cycle", "--shaft", "input", "--ratio", "0", "--period", "1,1,1,10,-6001"}
        << "Vf";
    QTest::newRow("cycle life below 25000")
        << cycle + QStringList{"--period", "1,1,1,1,1", "--life", "100"} << "--life";
    QTest::newRow("unknown option")
        << uniform + QStringList{"--torque", "5", "--colour", "red"} << "colour";
    QTest::newRow("stray argument") << uniform + QStringList{"--torque", "5", "extra"} << "extra";
    // 3e38 still fits a float and passes as a number, but at ratio index 8, which is 90 to 1, the
    // speed on the input shaft would be 2.7e40 and overflow.
    QTest::newRow("input-shaft speed beyond 32 bits")
        << QStringList{"uniform", "--torque", "5",       "--speed", "3e38",
                       "--shaft", "output",   "--ratio", "8"}
        << "--speed";
    // 1e-45 rounds to the smallest float above zero, so the first piece counts as turning and not
    // as a rest. Set against such a speed, the 1000 rpm of the second piece drives the result out
    // of the float range.
    QTest::newRow("equivalent torque beyond 32 bits: a nearly still reference piece")
        << QStringList{"cycle",
                       "--shaft",
                       "input",
                       "--ratio",
                       "0",
                       "--period",
                       "1,100,100,1e-45,1e-45",
                       "--period",
                       "1,10,10,1000,1000"}
        << "--period";
    // Each duration is a valid float, but their sum of 6e38 is not and becomes infinite. The
    // values pass one by one, so the refusal has to come from the calculated result.
    QTest::newRow("equivalent torque not a number: endless cycle time")
        << cycle + QStringList{"--period", "3e38,1,1,1,1", "--period", "3e38,1,1,1,1"}
        << "--period";
    QTest::newRow("unknown command") << QStringList{"spin", "--torque", "5"} << "spin";
}

void TestCliSizing::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, named);
    const Run run = RunCli(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.out.isEmpty(), run.out.constData());
    // Exactly one line of error text, so that a calling program can read it as a single message.
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
}

void TestCliSizing::batch()
{
    // One request per line. The numbers may come as JSON numbers or as strings, and the faulty
    // lines stand between good ones to show that an error does not stop those that follow.
    const QByteArray input =
        "{\"command\":\"rating\",\"size\":4,\"ratio\":2,\"shaft\":\"output\",\"speed\":100}\n"
        "{\"command\":\"uniform\",\"torque\":\"12,5\",\"speed\":100,\"shaft\":\"input\","
        "\"ratio\":0}\n"
        "{\"command\":\"uniform\",\"torque\":\"-40\",\"speed\":900,\"shaft\":\"input\","
        "\"ratio\":5,\"life\":\"30000\",\"sector\":120,\"lang\":\"fr\"}\n"
        "not json\n"
        "{\"command\":\"cycle\",\"shaft\":\"input\",\"ratio\":2,"
        "\"periods\":[[1,100,100,1000,1000],[1,0,0,0,0]]}\n"
        "{\"command\":\"cycle\",\"shaft\":\"input\",\"ratio\":2,\"periods\":[[0,1,1,1,1]]}\n"
        "{\"command\":\"spin\"}\n";
    const Run run = RunCli({"batch"}, input);
    // Errors in single lines do not change the exit code; they are reported in the answer to that
    // line.
    QCOMPARE(run.exitCode, 0);
    // The closing newline is trimmed first, as splitting would otherwise give an eighth, empty
    // item. Seven requests must give seven answers in the same order, the faulty ones included.
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 7);

    // Both answers are compared as parsed objects, so the order of keys and the spacing do not
    // matter. The single run must succeed as well, or two failures could count as equal.
    const auto same = [](const QByteArray& line, const QStringList& arguments) {
        const Run single = RunCli(arguments);
        return single.exitCode == 0 && ParseObject(line) == ParseObject(single.out);
    };
    QVERIFY(same(lines[0],
                 {"rating", "--size", "4", "--ratio", "2", "--shaft", "output", "--speed", "100"}));
    // In batch the message starts with the name of the JSON field, torque, and not with that of
    // the option.
    QVERIFY(ParseObject(lines[1])["error"].toString().startsWith("torque"));
    QVERIFY(same(lines[2], {"uniform", "--torque", "-40", "--speed", "900", "--shaft", "input",
                            "--ratio", "5", "--life", "30000", "--sector", "120", "--lang", "fr"}));
    QVERIFY(ParseObject(lines[3]).contains("error"));
    QVERIFY(same(lines[4], {"cycle", "--shaft", "input", "--ratio", "2", "--period",
                            "1,100,100,1000,1000", "--period", "1,0,0,0,0"}));
    QVERIFY(ParseObject(lines[5])["error"].toString().startsWith("periods"));
    QVERIFY(ParseObject(lines[6]).contains("error"));
}

void TestCliSizing::saveRefusals_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("named");
    // A record needs a reference or a customer to be found by; --save with neither is refused, and
    // the message names --reference.
    QTest::newRow("neither reference nor customer") << QStringList{"--save"} << "--reference";
    QTest::newRow("character outside Windows-1252")
        << QStringList{"--save", "--reference", QStringLiteral("R\u4E00")} << "--reference";
    // This command line asks for no sheets, so without --save nothing would use the reference.
    // Together with --sheets the same option is accepted.
    QTest::newRow("reference without --save") << QStringList{"--reference", "R1"} << "--reference";
}

void TestCliSizing::saveRefusals()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const Run run = RunCli(QStringList{"uniform", "--torque", "10", "--speed", "100", "--shaft",
                                       "output", "--ratio", "2", "--data-dir", dir.path()} +
                           extra);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(named.toUtf8()), run.err.constData());
    // A refused request may at most leave an empty data file, never a record.
    QVERIFY(!QFile::exists(dir.path() + "/KALVENT.Dat") ||
            QFile(dir.path() + "/KALVENT.Dat").size() == 0);
}

void TestCliSizing::saveUniform()
{
    QTemporaryDir dir;
    // Longer than the 30 characters a record keeps, and with an accented letter near the start, so
    // one value tests both the cut and the character set.
    const QString reference = QStringLiteral("Réf-0123456789012345678901234567"); // 33 chars
    const Run run = RunCli({"uniform", "--torque",   "-12.5",   "--speed",    "300",
                            "--shaft", "input",      "--ratio", "4",          "--life",
                            "30000",   "--sector",   "180",     "--save",     "--reference",
                            reference, "--customer", "ACME",    "--data-dir", dir.path()});
    QCOMPARE(run.exitCode, 0);
    // Record numbers start at 0, so the first application saved in a new folder gets 0.
    QCOMPARE(ParseObject(run.out)["recordNumber"].toInt(), 0);

    QFile file(dir.path() + "/KALVENT.Dat");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file is exactly one record long, with no header before it. This check has to come before
    // the decoding, which reads kRecordSize bytes from the buffer; on a shorter file the test
    // returns here.
    QCOMPARE(bytes.size(), qsizetype(kRecordSize));
    const ApplicationRecord r = DecodeRecord(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), kRecordSize));
    // The length counts characters after conversion. The accented letter takes one byte in
    // Windows-1252, where UTF-8 would need two, so the cut falls at 30 characters.
    QCOMPARE(int(r.reference.length), 30);
    QCOMPARE(int(r.reference.chars[1]), 0xE9); // é in Windows-1252
    QCOMPARE(std::string(r.customer.view()), std::string("ACME"));
    QCOMPARE(int(r.referenceShaft), 1);
    // A uniform load is stored as a load cycle of one period with duration 1 and the same value at
    // start and end. The torque keeps its negative sign, the next period's duration stays 0, and
    // isUniform has to recognise the record from this form.
    QCOMPARE(int(r.periodCount), 1);
    QCOMPARE(int(r.ratioIndex), 4);
    QCOMPARE(r.duration[0], 1.0f);
    QCOMPARE(r.torqueStart[0], -12.5f);
    QCOMPARE(r.torqueEnd[0], -12.5f);
    QCOMPARE(r.speedStart[0], 300.0f);
    QCOMPARE(r.speedEnd[0], 300.0f);
    QCOMPARE(r.duration[1], 0.0f);
    QCOMPARE(r.life, 30000);
    QCOMPARE(r.sector, 180);
    QVERIFY(r.isUniform());
}

QTEST_GUILESS_MAIN(TestCliSizing)
#include "tst_cli_sizing.moc"
