// kalvent-cli batch writes its answers as text and reads plain request
// lines without Qt's JSON objects: every answer must be the text that Qt's
// reading of the line and Qt's compact writing of the result give, byte for
// byte, and an answer must leave as soon as no further request waits.

#include "cli/JsonText.h"
#include "cli/SizingCommands.h"
#include "support/Cli.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <bit>
#include <charconv>
#include <cmath>
#include <random>
#include <sstream>
#include <string>

using namespace kalvent;

namespace {

// Path of the built program, needed by the last two tests alone. The others call the batch code in
// process.
const QString kProgram = kalvent::testing::kCliProgram;

// The answer to one line through QJsonDocument and QJsonObject alone.
QByteArray QtAnswer(const QByteArray& line)
{
    QJsonObject result;
    // Reading, checking and sizing share one try, so a refusal at any stage becomes an answer
    // instead of ending the test. An empty line fails as not JSON, while "[]" parses and is
    // refused for not being an object.
    try {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject())
            throw cli::RequestError(QStringLiteral("request"),
                                    error.error != QJsonParseError::NoError
                                        ? QStringLiteral("not JSON: ") + error.errorString()
                                        : QStringLiteral("must be a JSON object"));
        result = cli::RunSizing(cli::ParseSizingRequest(doc.object()));
    } catch (const std::exception& e) {
        // A refusal is an object with this single key, and randomRequests counts refusals by the
        // resulting start of the text.
        result = QJsonObject{{QStringLiteral("error"), QString::fromUtf8(e.what())}};
    }
    // QJsonObject keeps its keys sorted, so the expected text has them in that order. The compact
    // form has no line end; callers add it.
    return QJsonDocument(result).toJson(QJsonDocument::Compact);
}

// Runs the batch loop over string streams. A non-zero result comes back as a text that is no JSON
// answer, so the caller's comparison fails.
QByteArray BatchAnswers(const QByteArray& input)
{
    std::istringstream in(input.toStdString());
    std::ostringstream out;
    if (cli::RunBatch(in, out) != 0)
        return "exit code";
    return QByteArray::fromStdString(out.str());
}

// Gives the fewest digits that read back to the same double. A float argument is widened first, so
// 0.1f gives 0.10000000149011612 rather than 0.1. to_chars writes no terminator, hence the string
// is built from the two pointers.
std::string Shortest(double d)
{
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, d).ptr);
}

// A random value as a request may give it: a JSON number in one of its
// spellings, or a text.
std::string RandomNumber(std::mt19937& rng, float low, float high)
{
    std::uniform_real_distribution<float> pick(low, high);
    const float f = pick(rng);
    // Cases 0 to 4 take one draw in eight each, and the plain spelling takes the other three.
    switch (rng() % 8) {
    case 0: {
        std::string quoted(1, '"');
        quoted += Shortest(f);
        quoted += '"';
        return quoted;
    }
    // A draw between -0.5 and 0 rounds to minus zero and is written "-0", so signed zeros turn up
    // here without a case of their own.
    case 1:
        return Shortest(std::nearbyint(f));
    // Whole numbers in the ranges used, at most 7000, are shorter without an exponent ("7000"
    // against "7e+03"), so ".0" can follow the digits directly.
    case 2:
        return Shortest(std::nearbyint(f)) + ".0";
    // The exponent has a sign and at least two digits here: 12.5 becomes "1.25e+01".
    case 3: {
        char text[40];
        return std::string(
            text,
            std::to_chars(text, text + sizeof text, double(f), std::chars_format::scientific).ptr);
    }
    case 4:
        return Shortest(f) + "E0";
    default:
        return Shortest(double(f));
    }
}

// Seeded random requests of the three kinds, valid and refused, with the
// blanks and key orders scripts write.
QList<QByteArray> RandomRequests(int count, unsigned seed)
{
    // The fixed seed lets the same build produce the same requests again when one of them fails.
    std::mt19937 rng(seed);
    const char* const shafts[] = {"\"input\"", "\"output\"", "\"inward\"", "3"};
    const char* const langs[] = {"\"fr\"", "\"en\"", "\"de\""};
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i) {
        std::vector<std::string> members;
        const unsigned kind = rng() % 3;
        // The command stays at index 0. The removal and the shuffle further down start at index 1,
        // so each request keeps its command and names it first.
        members.push_back(std::string("\"command\":") + (kind == 0   ? "\"rating\""
                                                         : kind == 1 ? "\"uniform\""
                                                                     : "\"cycle\""));
        // Gives 0 to 9, and now and then one less, so -1 is possible. The cast has to come before
        // the subtraction, because 0 - 1 in unsigned arithmetic would wrap to a huge number.
        members.push_back("\"ratio\":" + std::to_string(int(rng() % 10) - (rng() % 20 == 0)));
        // 96 draws in 100 take one of the first two entries, the real shafts. The rest take
        // "inward" or the bare number 3.
        members.push_back(std::string("\"shaft\":") +
                          shafts[rng() % 100 < 96 ? rng() % 2 : 2 + rng() % 2]);
        if (kind == 0) {
            members.push_back("\"size\":" + std::to_string(rng() % 12));
            members.push_back("\"speed\":" + RandomNumber(rng, -7000, 7000));
        } else if (kind == 1) {
            members.push_back("\"torque\":" + RandomNumber(rng, -5000, 5000));
            members.push_back("\"speed\":" + RandomNumber(rng, -3000, 3000));
        } else {
            std::string periods = "\"periods\":[";
            // One to 14 periods, with one more in about one request of fifty, so the longest list
            // has 1 + 13 + 1 = 15.
            const unsigned n = 1 + rng() % 14 + (rng() % 50 == 0);
            for (unsigned p = 0; p < n; ++p) {
                periods += p ? ", [" : "[";
                // A period is a duration, two torques and two speeds, in that order. The
                // duration's range starts at -1 so that some are not positive. Periods are parted
                // by a comma and a blank but cells by a comma alone, which mixes both spacings in
                // one line.
                periods += RandomNumber(rng, -1, 50);
                for (int c = 0; c < 4; ++c) {
                    periods += ',';
                    periods += RandomNumber(rng, c < 2 ? -2000 : -600, c < 2 ? 2000 : 600);
                }
                periods += "]";
            }
            members.push_back(periods + "]");
        }
        if (rng() % 2)
            members.push_back("\"life\":" + std::to_string(24000 + rng() % 100000));
        if (rng() % 2)
            members.push_back("\"sector\":" + std::to_string(int(rng() % 400) - 10));
        if (rng() % 2)
            members.push_back(std::string("\"lang\":") + langs[rng() % 3]);
        // A misspelt key, to be treated as Qt's route treats an unknown one.
        if (rng() % 40 == 0)
            members.push_back("\"speeed\":1");
        // Drops one member other than the command. At least four members are present by now, so
        // the modulus cannot be zero. If the dropped member was optional, the request may still be
        // valid.
        if (rng() % 40 == 0)
            members.erase(members.begin() + 1 + rng() % (members.size() - 1));
        std::shuffle(members.begin() + 1, members.end(), rng);
        const char* const separator = rng() % 2 ? ", " : ",";
        std::string line = "{";
        for (std::size_t m = 0; m < members.size(); ++m)
            line += (m ? separator : "") + members[m];
        lines << QByteArray::fromStdString(line + "}");
    }
    return lines;
}

} // namespace

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. No expected answers are stored: Qt's own output, computed during the run, is
// the reference.
class TestCliBatch : public QObject {
    Q_OBJECT
private slots:
    void lineAsQtReadsIt_data();
    void lineAsQtReadsIt();
    void randomRequests();
    void numbersAsQtWritesThem();
    void textsAsQtWritesThem_data();
    void textsAsQtWritesThem();
    void answerLeavesWhenNoRequestWaits();
    void outputCannotBeWritten();
};

void TestCliBatch::lineAsQtReadsIt_data()
{
    QTest::addColumn<QByteArray>("line");
    // The row's text is copied up to its first NUL, so a line here cannot hold a raw NUL byte. The
    // "NUL in a key" row uses the JSON escape instead.
    const auto row = [](const char* name, const char* line) {
        QTest::newRow(name) << QByteArray(line);
    };
    row("uniform", R"({"command":"uniform","torque":10,"speed":100,"shaft":"output","ratio":2})");
    row("blanks", " \t{ \"command\" : \"uniform\" , \"torque\" : 10 , \"speed\" : 100 , "
                  "\"shaft\" : \"output\" , \"ratio\" : 2 }  ");
    row("rating", R"({"command":"rating","size":4,"ratio":2,"shaft":"output","speed":100})");
    row("cycle", R"({"command":"cycle","shaft":"input","ratio":2,)"
                 R"("periods":[[1,100,100,1000,1000],[1,0,0,0,0]]})");
    row("cycle without load", R"({"command":"cycle","shaft":"input","ratio":2,)"
                              R"("periods":[[1,0,0,0,0]]})");
    row("texts for numbers", R"({"command":"uniform","torque":"-40","speed":"900",)"
                             R"("shaft":"input","ratio":"5","life":"30000","sector":"120",)"
                             R"("lang":"fr"})");
    row("comma decimal",
        R"({"command":"uniform","torque":"12,5","speed":100,"shaft":"input","ratio":0})");
    // Three spellings of minus zero. Read as an integer, "-0" would lose its sign.
    row("minus zero", R"({"command":"cycle","shaft":"input","ratio":2,)"
                      R"("periods":[[1,-0,-0.0,1000,-0e0]]})");
    row("whole with fraction",
        R"({"command":"uniform","torque":10.000,"speed":1e2,"shaft":"output","ratio":2.0})");
    // About 1.2e23, while a signed 64-bit integer ends near 9.2e18, so the value can only be held
    // as a double.
    row("beyond 64 bits",
        R"({"command":"rating","size":4,"ratio":2,"shaft":"output","speed":123456789012345678901234})");
    row("overflow", R"({"command":"uniform","torque":1e400,"speed":1,"shaft":"input","ratio":0})");
    // 1e-400 lies below the smallest double, about 4.9e-324. The 1e-310 of the next row is still
    // held, with reduced precision.
    row("underflow",
        R"({"command":"uniform","torque":1e-400,"speed":1,"shaft":"input","ratio":0})");
    row("subnormal",
        R"({"command":"uniform","torque":1e-310,"speed":1,"shaft":"input","ratio":0})");
    row("beyond float",
        R"({"command":"uniform","torque":3.5e38,"speed":1,"shaft":"input","ratio":0})");
    // 3.4e38 is just under the largest float, about 3.403e38, so the input itself fits and an
    // overflow can come only from the calculation.
    row("float overflow in the result",
        R"({"command":"uniform","torque":3.4e38,"speed":3e38,"shaft":"output","ratio":8})");
    // This row and the next three hold spellings that common C++ number readers take wholly or in
    // part, though JSON's grammar has no place for them. What counts is Qt's verdict, whichever it
    // is.
    row("leading zero",
        R"({"command":"uniform","torque":010,"speed":1,"shaft":"input","ratio":0})");
    row("bare point", R"({"command":"uniform","torque":1.,"speed":1,"shaft":"input","ratio":0})");
    row("plus sign", R"({"command":"uniform","torque":+1,"speed":1,"shaft":"input","ratio":0})");
    row("hex", R"({"command":"uniform","torque":0x10,"speed":1,"shaft":"input","ratio":0})");
    // An object holds one value per key, so the batch reader has to settle on the same one of the
    // two as Qt.
    row("repeated key",
        R"({"command":"uniform","torque":10,"speed":100,"shaft":"output","ratio":2,"ratio":3})");
    row("escapes",
        R"({"command":"uniform","torque":"a\"b\\c\t\u0001\/","speed":1,"shaft":"input","ratio":0})");
    row("escaped key",
        R"({"command":"uniform","tor\u0071ue":10,"speed":1,"shaft":"input","ratio":0})");
    // The decoded key goes on after the NUL; a comparison that stops there would see only "to".
    row("NUL in a key",
        R"({"command":"uniform","to\u0000rque":10,"speed":1,"shaft":"input","ratio":0})");
    row("lone surrogate",
        R"({"command":"uniform","torque":"\ud800","speed":1,"shaft":"input","ratio":0})");
    row("accents", "{\"command\":\"uniform\",\"torque\":\"d\xc3\xa9j\xc3\xa0\",\"speed\":1,"
                   "\"shaft\":\"input\",\"ratio\":0}");
    row("not UTF-8", "{\"command\":\"uniform\",\"torque\":\"\xff\",\"speed\":1,"
                     "\"shaft\":\"input\",\"ratio\":0}");
    row("byte order mark", "\xef\xbb\xbf{\"command\":\"uniform\",\"torque\":10,\"speed\":100,"
                           "\"shaft\":\"output\",\"ratio\":2}");
    row("true", R"({"command":"rating","size":true,"ratio":2,"shaft":"output","speed":1})");
    row("null", R"({"command":"rating","size":4,"ratio":2,"shaft":null,"speed":1})");
    row("object value", R"({"command":"rating","size":{},"ratio":2,"shaft":"output","speed":1})");
    row("deep list", R"({"command":"cycle","shaft":"input","ratio":2,"periods":[[[1],1,1,1,1]]})");
    row("list of numbers",
        R"({"command":"cycle","shaft":"input","ratio":2,"periods":[1,2,3,4,5]})");
    row("empty list", R"({"command":"cycle","shaft":"input","ratio":2,"periods":[]})");
    row("four values", R"({"command":"cycle","shaft":"input","ratio":2,"periods":[[1,2,3,4]]})");
    row("text cell", R"({"command":"cycle","shaft":"input","ratio":2,"periods":[[1,2,3,4,"x"]]})");
    row("fifteen periods", R"({"command":"cycle","shaft":"input","ratio":2,"periods":[)"
                           R"([1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],)"
                           R"([1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],)"
                           R"([1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1],[1,1,1,1,1]]})");
    row("zero duration",
        R"({"command":"cycle","shaft":"input","ratio":2,"periods":[[0,1,1,1,1]]})");
    // Ratio 8 is 1/90, so 200 rpm at the output shaft means 18000 rpm at the input.
    row("too fast", R"({"command":"cycle","shaft":"output","ratio":8,"periods":[[1,1,1,1,200]]})");
    row("unknown command", R"({"command":"spin"})");
    row("command not a text", R"({"command":1})");
    row("no command", R"({"torque":1})");
    row("empty object", "{}");
    // Qt's sorted object gives alpha before zeta although the line has them the other way round. A
    // reader that reported unknown keys in line order would name a different one.
    row("unknown keys",
        R"({"command":"uniform","zeta":1,"alpha":2,"torque":1,"speed":1,"shaft":"input","ratio":0})");
    row("missing", R"({"command":"uniform","torque":1,"speed":1,"shaft":"input"})");
    row("ratio text blank",
        R"({"command":"uniform","torque":1,"speed":1,"shaft":"input","ratio":" "})");
    row("ratio minus", R"({"command":"uniform","torque":1,"speed":1,"shaft":"input","ratio":"-"})");
    row("ratio beyond", R"({"command":"uniform","torque":1,"speed":1,"shaft":"input","ratio":9})");
    row("life too short",
        R"({"command":"uniform","torque":1,"speed":1,"shaft":"input","ratio":0,"life":24999})");
    row("life fraction",
        R"({"command":"uniform","torque":1,"speed":1,"shaft":"input","ratio":0,"life":25000.5})");
    row("sector beyond 32 bits",
        R"({"command":"uniform","torque":1,"speed":1,"shaft":"input","ratio":0,"sector":1e10})");
    row("zero torque", R"({"command":"uniform","torque":0,"speed":1,"shaft":"input","ratio":0})");
    row("not JSON", "not json");
    // An empty line is a request too and gets its own answer, which keeps answers and lines in
    // step.
    row("empty line", "");
    row("list", "[]");
    row("garbage after",
        R"({"command":"uniform","torque":10,"speed":100,"shaft":"output","ratio":2} x)");
    row("unterminated", R"({"command":"uniform","torque":10)");
    row("unterminated text", R"({"command":"uniform","torque":"10)");
    row("trailing comma", R"({"command":"uniform","torque":10,})");
}

// Sends each line with LF, with no end, and with CR LF, expecting one answer ended by LF each
// time. The form without an end is left out for the empty line, since that input would hold no
// line at all.
void TestCliBatch::lineAsQtReadsIt()
{
    QFETCH(QByteArray, line);
    QCOMPARE(BatchAnswers(line + "\n"), QtAnswer(line) + "\n");
    // A last line without its end, and one ended by CR LF.
    if (!line.isEmpty())
        QCOMPARE(BatchAnswers(line), QtAnswer(line) + "\n");
    QCOMPARE(BatchAnswers(line + "\r\n"), QtAnswer(line) + "\n");
}

void TestCliBatch::randomRequests()
{
    const QList<QByteArray> lines = RandomRequests(20000, 15);
    QByteArray input;
    QByteArray expected;
    int sized = 0;
    for (const QByteArray& line : lines) {
        input += line + '\n';
        const QByteArray answer = QtAnswer(line);
        sized += answer.startsWith("{\"error\"") ? 0 : 1;
        expected += answer + '\n';
    }
    // Many requests are sized, many are refused.
    QVERIFY2(sized > 6000 && sized < 19000, qPrintable(QString::number(sized)));
    // All requests go through one run, so a difference that depends on an earlier request can show
    // as well.
    const QByteArray answers = BatchAnswers(input);
    // The texts are compared whole first and split only on a mismatch, so that the failure names
    // the first differing request instead of printing 20000 answers.
    if (answers != expected) {
        const QList<QByteArray> got = answers.split('\n');
        const QList<QByteArray> want = expected.split('\n');
        for (qsizetype i = 0; i < want.size(); ++i) {
            // The size check catches answers that are missing. The final line end gives want one
            // empty entry more than there are requests, so an extra answer with text in it is
            // caught there; value() then returns an empty array for the request.
            if (i >= got.size() || got[i] != want[i])
                QFAIL(qPrintable("request " + lines.value(i) + "\n got " + got.value(i) +
                                 "\nwant " + want[i]));
        }
    }
}

void TestCliBatch::numbersAsQtWritesThem()
{
    // A number cannot be a document by itself, so it is written in an array and the brackets are
    // cut off: "[1.5]" gives "1.5".
    const auto qt = [](double d) {
        const QByteArray a = QJsonDocument(QJsonArray{d}).toJson(QJsonDocument::Compact);
        return a.mid(1, a.size() - 2).toStdString();
    };
    const auto mine = [](double d) {
        std::string text;
        cli::AppendJsonNumber(text, d);
        return text;
    };
    // Whole numbers about 2^53 and beyond, powers of ten and their
    // neighbours on both sides of the decimal and exponent forms.
    for (int k = 0; k < 80; ++k) {
        for (int delta = -3; delta <= 3; ++delta) {
            for (const double sign : {1.0, -1.0}) {
                // From 2^53 on, not every whole number has a double: 2^53 + 1 rounds back to 2^53,
                // while 2^53 - 1 is exact. With k = 0 and delta = -1 the sum is zero, and the
                // negative sign makes it minus zero.
                const double d = sign * (std::ldexp(1.0, k) + delta);
                QCOMPARE(mine(d), qt(d));
            }
        }
    }
    for (int k = -330; k <= 308; ++k) {
        for (const double m : {1.0, 1.5, 2.0, 9.99, 12.0, 123.0, 99.0}) {
            // The ends of the range are passed on purpose: 10^-330 underflows to zero and 2 *
            // 10^308 overflows to infinity.
            const double d = m * std::pow(10.0, k);
            QCOMPARE(mine(d), qt(d));
            QCOMPARE(mine(-d), qt(-d));
        }
    }
    // JSON has no spelling for infinity or NaN, so both writers must agree on what stands in for
    // them.
    for (const double d : {0.0, -0.0, HUGE_VAL, -HUGE_VAL, std::nan("")})
        QCOMPARE(mine(d), qt(d));
    // Every kind of float, as the results hold them.
    std::mt19937 rng(4);
    for (int i = 0; i < 300000; ++i) {
        // Drawing bit patterns rather than values spreads the floats over all exponents,
        // subnormals included; about one in 256 is infinite or NaN. bit_cast needs equal sizes,
        // and the generator's result type may be wider than 32 bits, hence the cast.
        const auto f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        QCOMPARE(mine(f), qt(f));
    }
}

void TestCliBatch::textsAsQtWritesThem_data()
{
    QTest::addColumn<QByteArray>("text");
    for (int c = 0; c < 0x80; ++c)
        QTest::addRow("ASCII %02x", c) << (QByteArray("a") + char(c) + "b");
    // Sequences of two, three and four bytes. The e after the first is written \x65 because a
    // plain e would be read as another digit of the hex escape before it.
    QTest::newRow("accents") << QByteArray("Dur\xc3\xa9\x65 de vie \xe2\x82\xac \xf0\x9f\x98\x80");
    QTest::newRow("cut sequence") << QByteArray("a\xc3");
    QTest::newRow("stray byte") << QByteArray("\xff x");
    // This row and the next two are well-shaped byte sequences that UTF-8 still forbids: NUL in
    // two bytes, U+D800, and U+110000, the first value past the end.
    QTest::newRow("overlong") << QByteArray("\xc0\x80");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80");
}

// fromUtf8 puts replacement characters in place of invalid bytes, so the batch writer must match
// not only which bytes are replaced but also how many replacements they give.
void TestCliBatch::textsAsQtWritesThem()
{
    QFETCH(QByteArray, text);
    std::string mine;
    cli::AppendJsonString(mine, text.toStdString());
    const QByteArray qt =
        QJsonDocument(QJsonArray{QString::fromUtf8(text)}).toJson(QJsonDocument::Compact);
    QCOMPARE(QByteArray::fromStdString(mine), qt.mid(1, qt.size() - 2));
}

// Needs a real process and pipes: string streams would not show an answer still sitting in a
// buffer.
void TestCliBatch::answerLeavesWhenNoRequestWaits()
{
    // A script that waits for each answer before it sends the next request.
    QProcess p;
    p.start(kProgram, {"batch"});
    QVERIFY(p.waitForStarted());
    const QByteArray line =
        R"({"command":"uniform","torque":10,"speed":100,"shaft":"output","ratio":2})";
    for (int i = 0; i < 3; ++i) {
        p.write(line + "\n");
        QByteArray answer;
        // An answer may arrive in pieces, so reading goes on to the line end. If the program holds
        // it back, the wait gives up after 20 seconds and the comparison below fails instead of
        // hanging.
        while (!answer.endsWith('\n') && p.waitForReadyRead(20000))
            answer += p.readAllStandardOutput();
        QCOMPARE(answer, QtAnswer(line) + "\n");
    }
    // The end of the input ends the batch, and with exit code 0.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
}

void TestCliBatch::outputCannotBeWritten()
{
    // On Linux, every write to this device fails as if the disk were full. Systems without it skip
    // the test.
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full here");
    QProcess p;
    p.setStandardOutputFile("/dev/full");
    p.start(kProgram, {"batch"});
    QVERIFY(p.waitForStarted());
    p.write(R"({"command":"uniform","torque":10,"speed":100,"shaft":"output","ratio":2})"
            "\n");
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(20000));
    // An exit code has a meaning only after a normal exit, so a crash is ruled out first.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 3);
    QCOMPARE(p.readAllStandardError(), QByteArray("kalvent-cli: standard output: cannot write\n"));
}

// Supplies a main() with a core application only, so the test needs no display.
QTEST_GUILESS_MAIN(TestCliBatch)
#include "tst_cli_batch.moc"
