/*
 * Checks the gear catalogue functions against expected values held in the tests: size labels,
 * exact ratio texts, the speed factor table and the rating lookup. Most tests are pairs in which a
 * _data slot fills rows and the slot of the same name checks one row per run. Two inputs and
 * outputs bypass the function signatures: the language is read from the global SharedState, and a
 * lookup leaves its integers there. The last test ties the lookup together by recomputing both
 * efficiencies from the lead angle, teeth and sliding factor that the lookup returned.
 */
#include "core/Catalogue.h"
#include "core/SharedState.h"

#include <QTest>
#include <cmath>
#include <numbers>

using namespace kalvent;

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row, so a language
    // or lookup left in the global state by one row cannot reach the next.
    void init() { SharedState = SharedStateData{}; }

    void sizeLabel_data();
    void sizeLabel();
    void exactRatioText_data();
    void exactRatioText();
    void everyGearingHasItsText();
    void speedFactorGridPoints_data();
    void speedFactorGridPoints();
    void speedFactorOffGrid_data();
    void speedFactorOffGrid();
    void speedFactorNeverAboveOne();
    void lookupRating_data();
    void lookupRating();
    void inputAndOutputShaftAgree();
    void lookupLeavesIntegersInSharedState();
    void efficienciesFollowTheLeadAngleAtEverySpeed();
};

void TestCatalogue::sizeLabel_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    QTest::newRow("smallest") << 0 << "25";
    QTest::newRow("63") << 4 << "63";
    QTest::newRow("largest, never tried") << 10 << "200";
    // Indexes run from 0 to 10. One step outside either end must leave the caller's string
    // untouched, which is why the expected label is the text put in beforehand.
    QTest::newRow("below range keeps text") << -1 << "keep";
    QTest::newRow("above range keeps text") << 11 << "keep";
}

void TestCatalogue::sizeLabel()
{
    QFETCH(int, size);
    QFETCH(QString, label);
    std::string text = "keep";
    SizeLabel(size, text);
    QCOMPARE(QString::fromStdString(text), label);
}

void TestCatalogue::exactRatioText_data()
{
    QTest::addColumn<int>("z1");
    QTest::addColumn<int>("z2");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("8/41 French") << 8 << 41 << int(French) << "1/5.125";
    // The text is the quotient of the teeth, 41 / 8 = 5.125, and the language decides the form
    // around it.
    QTest::newRow("8/41 English") << 8 << 41 << int(English) << "5.125 :1";
    QTest::newRow("1/90 English has a blank before the colon")
        << 1 << 90 << int(English) << "90 :1";
    QTest::newRow("2/59 French") << 2 << 59 << int(French) << "1/29.5";
    QTest::newRow("unknown pair keeps text") << 3 << 7 << int(English) << "keep";
    // The order of the pair matters: threads come first, teeth second, and 41/8 counts as unknown.
    QTest::newRow("swapped pair keeps text") << 41 << 8 << int(French) << "keep";
}

void TestCatalogue::exactRatioText()
{
    QFETCH(int, z1);
    QFETCH(int, z2);
    QFETCH(int, language);
    QFETCH(QString, text);
    // ExactRatioText has no language parameter, so the language must be in SharedState before the
    // call.
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    std::string out = "keep";
    ExactRatioText(z1, z2, out);
    QCOMPARE(QString::fromStdString(out), text);
}

void TestCatalogue::everyGearingHasItsText()
{
    // A proposal always shows an exact ratio: each catalogue gearing must be
    // one of the pairs that have a text, and its quotient is near nominal.
    for (int size = 0; size < kSizeCount; ++size) {
        for (int r = 0; r < kRatioCount; ++r) {
            // Just the tooth counts are used here, so the 100 rpm is an arbitrary speed.
            const Rating rating = LookupRating(size, r, OutputShaft, 100.0f);
            // Starts empty because an unknown pair leaves the string as it is; a gearing without a
            // text therefore shows up as still empty.
            std::string text;
            ExactRatioText(rating.wormThreads, rating.wheelTeeth, text);
            QVERIFY2(!text.empty(),
                     qPrintable(QStringLiteral("size %1 ratio %2").arg(size).arg(r)));
            const double exact = double(rating.wheelTeeth) / rating.wormThreads;
            // Whole teeth can only come near a nominal ratio, so the quotient may be off by less
            // than 4 percent either way.
            QVERIFY(std::fabs(exact / NominalRatioValue(r) - 1.0) < 0.04);
        }
    }
}

namespace {
// Sliding speeds in m/s, one per row of kCells. kWheel holds the wheel speeds in rpm, one per
// column, so the order of both arrays must match the table.
const double kSliding[11] = {0.01, 0.1, 0.5, 2, 4, 7, 10, 15, 20, 30, 45};
const double kWheel[10] = {0.1, 2, 10, 60, 200, 400, 800, 1200, 2000, 3000};
// Expected factors as [sliding][wheel]. A 0 marks an empty cell, not a factor of zero: the first
// column has no value from 7 m/s upwards, which leaves 104 of the 110 cells to test.
const float kCells[11][10] = {
    {0.89f, 0.78f, 0.68f, 0.525f, 0.403f, 0.33f, 0.273f, 0.235f, 0.2f, 0.171f},
    {0.775f, 0.665f, 0.575f, 0.45f, 0.338f, 0.28f, 0.228f, 0.2f, 0.169f, 0.143f},
    {0.64f, 0.56f, 0.48f, 0.375f, 0.285f, 0.235f, 0.192f, 0.169f, 0.141f, 0.127f},
    {0.528f, 0.455f, 0.4f, 0.305f, 0.232f, 0.193f, 0.158f, 0.138f, 0.116f, 0.1f},
    {0.475f, 0.41f, 0.358f, 0.275f, 0.215f, 0.172f, 0.141f, 0.124f, 0.104f, 0.089f},
    {0, 0.375f, 0.325f, 0.249f, 0.188f, 0.157f, 0.128f, 0.113f, 0.094f, 0.083f},
    {0, 0.34f, 0.29f, 0.225f, 0.172f, 0.143f, 0.115f, 0.1f, 0.085f, 0.075f},
    {0, 0.31f, 0.27f, 0.203f, 0.158f, 0.13f, 0.106f, 0.092f, 0.078f, 0.068f},
    {0, 0.285f, 0.247f, 0.188f, 0.145f, 0.118f, 0.097f, 0.085f, 0.0715f, 0.0635f},
    {0, 0.253f, 0.222f, 0.165f, 0.13f, 0.106f, 0.086f, 0.076f, 0.064f, 0.055f},
    {0, 0.225f, 0.193f, 0.153f, 0.115f, 0.095f, 0.0775f, 0.068f, 0.057f, 0.048f},
};
} // namespace

void TestCatalogue::speedFactorGridPoints_data()
{
    QTest::addColumn<float>("wheel");
    QTest::addColumn<float>("sliding");
    QTest::addColumn<float>("cell");
    for (int i = 0; i < 11; ++i) {
        for (int j = 0; j < 10; ++j) {
            if (kCells[i][j] == 0)
                continue; // empty cell of the 0.1 rpm column
            // The row name carries both coordinates, for example "vs 2 / Nw 200", so a failure
            // points straight at its cell.
            const QByteArray name = QByteArray("vs ") + QByteArray::number(kSliding[i]) + " / Nw " +
                                    QByteArray::number(kWheel[j]);
            QTest::newRow(name.constData())
                << float(kWheel[j]) << float(kSliding[i]) << kCells[i][j];
        }
    }
}

void TestCatalogue::speedFactorGridPoints()
{
    QFETCH(float, wheel);
    QFETCH(float, sliding);
    QFETCH(float, cell);
    // QCOMPARE on floats allows a relative difference of about one part in 100000, so rounding
    // inside the interpolation does not fail a grid point.
    QCOMPARE(SpeedFactor(wheel, sliding), cell);
}

void TestCatalogue::speedFactorOffGrid_data()
{
    QTest::addColumn<float>("wheel");
    QTest::addColumn<float>("sliding");
    QTest::addColumn<float>("low");
    QTest::addColumn<float>("high");
    // Bounds of the expected factor, inclusive.
    QTest::newRow("standstill is 1 whatever the sliding") << 0.0f << 30.0f << 1.0f << 1.0f;
    QTest::newRow("standstill at zero sliding") << 0.0f << 0.0f << 1.0f << 1.0f;
    // Both values lie below the first grid line (0.1 rpm and 0.01 m/s). Extending the table that
    // way gives more than 1, and the result is limited to exactly 1.
    QTest::newRow("extrapolated above 1 is cut") << 0.05f << 0.001f << 1.0f << 1.0f;
    // The bounds are the two neighbouring cells of the row: 0.232 at 200 rpm and 0.193 at 400 rpm.
    QTest::newRow("between 200 and 400 rpm, row 2 m/s") << 300.0f << 2.0f << 0.193f << 0.232f;
    QTest::newRow("between 0.5 and 2 m/s, column 60 rpm") << 60.0f << 1.0f << 0.305f << 0.375f;
    // The last cell is 0.048. An upper bound of 0.047 shows that the factor goes on falling past
    // the table instead of staying at its edge value.
    QTest::newRow("beyond 3000 rpm keeps falling") << 6000.0f << 45.0f << 0.0f << 0.047f;
    // There is a limit at the top but none at zero, so callers can receive a negative factor for
    // extreme speeds.
    QTest::newRow("far beyond the table may go negative") << 1.0e9f << 1.0e6f << -100.0f << 0.0f;
}

void TestCatalogue::speedFactorOffGrid()
{
    QFETCH(float, wheel);
    QFETCH(float, sliding);
    QFETCH(float, low);
    QFETCH(float, high);
    const float f = SpeedFactor(wheel, sliding);
    // A NaN fails both comparisons and so fails the test. Nine digits are enough to tell
    // neighbouring floats apart in the message.
    QVERIFY2(f >= low && f <= high, qPrintable(QString::number(double(f), 'g', 9)));
}

void TestCatalogue::speedFactorNeverAboveOne()
{
    // Multiplying instead of adding spreads the samples evenly over the decades: 30 wheel speeds
    // by 21 sliding speeds, reaching beyond the table at both ends.
    for (float nw = 0.001f; nw < 5000.0f; nw *= 1.7f) {
        for (float vs = 0.0001f; vs < 60.0f; vs *= 1.9f)
            QVERIFY(SpeedFactor(nw, vs) <= 1.0f);
    }
}

void TestCatalogue::lookupRating_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<int>("shaft");
    QTest::addColumn<float>("speed");
    QTest::addColumn<double>("ratedTorque"); // to two significant digits
    QTest::addColumn<int>("maxTorque");
    QTest::addColumn<double>("efficiency");
    QTest::addColumn<double>("startEfficiency");
    QTest::addColumn<double>("leadDegrees");

    QTest::newRow("63, ratio 2, output 100 rpm")
        << 4 << 2 << int(OutputShaft) << 100.0f << 180.0 << 497 << 0.89 << 0.71 << 23.201;
    // The same point as the row before, seen from the worm: 1025 × 4 / 41 = 100 rpm on the wheel.
    QTest::newRow("63, ratio 2, input 1025 rpm")
        << 4 << 2 << int(InputShaft) << 1025.0f << 180.0 << 497 << 0.89 << 0.71 << 23.201;
    // At standstill the rated torque would exceed the maximum torque, so both come out as 35.
    QTest::newRow("25, ratio 0, standstill, capped by Tmax")
        << 0 << 0 << int(OutputShaft) << 0.0f << 35.0 << 35 << 0.75 << 0.75 << 31.78;
    // An efficiency of -1 tells lookupRating to skip the efficiency figures. A gearing without a
    // rating still reports its maximum torque and lead angle.
    QTest::newRow("25, ratio 8, no rating")
        << 0 << 8 << int(OutputShaft) << 50.0f << 0.0 << 72 << -1.0 << -1.0 << 1.98;
    QTest::newRow("200, ratio 0, large gearing")
        << 10 << 0 << int(InputShaft) << 0.0f << 12826.0 << 12826 << -1.0 << -1.0 << 43.72;
}

void TestCatalogue::lookupRating()
{
    QFETCH(int, size);
    QFETCH(int, ratio);
    QFETCH(int, shaft);
    QFETCH(float, speed);
    QFETCH(double, ratedTorque);
    QFETCH(int, maxTorque);
    QFETCH(double, efficiency);
    QFETCH(double, startEfficiency);
    QFETCH(double, leadDegrees);

    const Rating r = LookupRating(size, ratio, static_cast<ReferenceShaft>(shaft), speed);
    // Accepts less than 1 percent deviation, so 180 covers roughly 178.2 to 181.8. An expected 0
    // has to be met exactly, since the quotient would divide by it.
    const auto twoDigits = [](double expected, double actual) {
        return expected == 0 ? actual == 0 : std::fabs(actual / expected - 1.0) < 0.01;
    };
    QVERIFY2(twoDigits(ratedTorque, r.ratedTorque), qPrintable(QString::number(r.ratedTorque)));
    QCOMPARE(r.maxTorque, maxTorque);
    if (efficiency > 0) {
        QVERIFY2(std::fabs(r.efficiency - efficiency) < 0.005,
                 qPrintable(QString::number(r.efficiency)));
        QVERIFY2(std::fabs(r.startEfficiency - startEfficiency) < 0.005,
                 qPrintable(QString::number(r.startEfficiency)));
    }
    // Friction while running is below the 0.136 rad added at start.
    QVERIFY(r.efficiency > r.startEfficiency);
    // The degrees are rounded to float first, then converted in double and rounded again; 23.201°
    // becomes about 0.4049 rad.
    QCOMPARE(r.leadAngle, float(std::numbers::pi * double(float(leadDegrees)) / 180.0));
}

void TestCatalogue::inputAndOutputShaftAgree()
{
    // 1025 rpm on the worm of 4/41 is 100 rpm on the wheel: same rating, bit
    // for bit.
    const Rating out = LookupRating(4, 2, OutputShaft, 100.0f);
    const Rating in = LookupRating(4, 2, InputShaft, 1025.0f);
    QCOMPARE(in.ratedTorque, out.ratedTorque);
    QCOMPARE(in.efficiency, out.efficiency);
    QCOMPARE(in.startEfficiency, out.startEfficiency);
    QCOMPARE(in.leadAngle, out.leadAngle);
    QCOMPARE(in.slidingFactor, 0.0013f);
}

void TestCatalogue::lookupLeavesIntegersInSharedState()
{
    // The return value is dropped on purpose: the checks read what the call left in LastLookup.
    LookupRating(9, 5, InputShaft, 1500.0f);
    QCOMPARE(SharedState.LastLookup.maxTorque, 6571);
    QCOMPARE(SharedState.LastLookup.wormThreads, 2);
    QCOMPARE(SharedState.LastLookup.wheelTeeth, 59);
}

// The efficiencies from the lead angle a lookup reports, by the formulas
// themselves, bit for bit, at every size, ratio and shaft over a speed grid.
void TestCatalogue::efficienciesFollowTheLeadAngleAtEverySpeed()
{
    for (int size = 0; size < kSizeCount; ++size) {
        for (int ratio = 0; ratio < kRatioCount; ++ratio) {
            for (ReferenceShaft shaft : {InputShaft, OutputShaft}) {
                // 37.5 is exact in binary, so the sum does not drift and 6000 itself is reached,
                // giving 161 speeds.
                for (float speed = 0.0f; speed <= 6000.0f; speed += 37.5f) {
                    const Rating r = LookupRating(size, ratio, shaft, speed);
                    const double tanLead = Tangent(r.leadAngle);
                    // Starting efficiency is tan(lead) / tan(lead + 0.136). For 23.201° that is
                    // 0.4286 / 0.6005, about 0.71, as in the rows of lookupRating_data.
                    const float starting = static_cast<float>(r.leadAngle + 0.136);
                    QCOMPARE(r.startEfficiency, static_cast<float>(tanLead / Tangent(starting)));
                    // Brings an input speed to the wheel, dividing before multiplying: 1025 / 41 ×
                    // 4 = 100. The result is rounded to float, and the next steps start from that
                    // rounded value.
                    const float wheel = shaft == InputShaft
                                            ? static_cast<float>(static_cast<double>(speed) /
                                                                 r.wheelTeeth * r.wormThreads)
                                            : speed;
                    // Worm speed times the sliding factor: 41 × 100 / 4 × 0.0013 = 1.3325 m/s.
                    const float sliding =
                        static_cast<float>(r.wheelTeeth * static_cast<double>(wheel) /
                                           r.wormThreads * static_cast<double>(r.slidingFactor));
                    // Friction falls as sliding rises: 1.3325 m/s gives about 0.0432 rad and an
                    // efficiency of 0.89. At zero sliding it is atan(0.136) = 0.1352, still a
                    // little under 0.136, so running efficiency exceeds starting efficiency even
                    // at standstill.
                    const float friction = static_cast<float>(
                        std::atan(0.136 / (1.0 + std::sqrt(static_cast<double>(sliding) / 0.29))));
                    const float running =
                        static_cast<float>(static_cast<double>(r.leadAngle) + friction);
                    QCOMPARE(r.efficiency, static_cast<float>(tanLead / Tangent(running)));
                }
            }
        }
    }
}

// Runs without an application object. The moc include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
