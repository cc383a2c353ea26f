/*
 * Checks the choice of a gear size for a uniform load and for a load cycle. Both selections work
 * through the global SharedState: life, sector, language and cycle have to be set there first,
 * then SelectUniformLoad or SelectLoadCycle leaves a main and an alternative proposal and the
 * motor speed in it. A cycle is cut by CutIntoSubPeriods and reduced by ReduceCycle to one
 * equivalent torque and speed. Expected figures that depend on the catalogue are worked out from
 * LookupRating. init resets the state before each test row, so rows do not see each other's
 * proposals.
 */
#include "core/Catalogue.h"
#include "core/Selection.h"
#include "core/SharedState.h"

#include <QTest>
#include <cmath>
#include <random>

using namespace kalvent;

namespace {

// Life in hours and sector in degrees of the wheel. The selections take both from the shared
// record, so this comes before the call it is meant for.
void setLife(std::int32_t life, std::int32_t sector)
{
    SharedState.CurrentApplication.life = life;
    SharedState.CurrentApplication.sector = sector;
}

// Rated torque of a size at a speed on the output shaft.
float rated(int size, int ratio, float speed)
{
    return LookupRating(size, ratio, OutputShaft, speed).ratedTorque;
}

// One period with its values in this order: duration, torque at start and end, speed at start and
// end. The tables rely on the order in their braces. Torque and speed run in a straight line from
// start to end.
struct Period {
    float d, ci, cf, vi, vf;
};

// Writes the periods from index 0 and leaves later entries as they were, so the count passed to
// the selection has to match. The record holds 14 periods, the most that may be given. The shaft
// goes to SharedState.CycleReferenceShaft, not to the record's own referenceShaft.
void setCycle(const std::vector<Period>& periods, ReferenceShaft shaft)
{
    ApplicationRecord& a = SharedState.CurrentApplication;
    for (std::size_t k = 0; k < periods.size(); ++k) {
        a.duration[k] = periods[k].d;
        a.torqueStart[k] = periods[k].ci;
        a.torqueEnd[k] = periods[k].cf;
        a.speedStart[k] = periods[k].vi;
        a.speedEnd[k] = periods[k].vf;
    }
    a.periodCount = static_cast<std::uint8_t>(periods.size());
    SharedState.CycleReferenceShaft = shaft == InputShaft ? 1 : 0;
}

// Size of the main proposal, 10 when none was found.
int mainSize()
{
    // Sizes tried have indices 0 to 9, so no result ranks above them all and comparisons of sizes
    // need no special case.
    return SharedState.Main.found ? SharedState.Main.size : kSizesTried;
}

bool sameProposal(const SelectionResult& a, const SelectionResult& b)
{
    // Texts and figures must match exactly. Two proposals that were not found are equal only if
    // their other fields agree too, so leftovers in them count as a difference.
    return a.found == b.found && a.size == b.size && a.sizeLabel == b.sizeLabel &&
           a.exactRatioText == b.exactRatioText && a.lifeText == b.lifeText &&
           a.efficiencyText == b.efficiencyText && a.leadAngle == b.leadAngle &&
           a.slidingFactor == b.slidingFactor;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<SubPeriod>)

class TestSelection : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and each data row. 25000 hours over 360 degrees
    // is the base case in which the admissible torque equals the catalogue rating.
    void init()
    {
        SharedState = SharedStateData{};
        setLife(25000, 360);
    }

    void equivalentLife_data();
    void equivalentLife();
    void uniformProposals_data();
    void uniformProposals();
    void uniformLoadAtAdmissibleTorqueShows26000Hours();
    void uniformShownLifeScalesWithSector();
    void uniformAlternativeLifeIsNeverCapped();
    void uniformNotice_data();
    void uniformNotice();
    void uniformMotorSpeed_data();
    void uniformMotorSpeed();
    void negativeUniformLoadIsSizedByMagnitude();
    void hugeLifeIsSized();
    void longerLifeOrSmallerSectorNeverSmaller();
    void alternativeAlwaysBelowMain();

    void subPeriods_data();
    void subPeriods();
    void fourteenDoubleReversalsGiveFortyTwoPieces();
    void equivalence_data();
    void equivalence();
    void constantCycleSizesLikeUniformLoad();
    void cycleMotorSpeed_data();
    void cycleMotorSpeed();
    void noLoadKeepsEarlierProposals_data();
    void noLoadKeepsEarlierProposals();
    void peakAtStandstillSkipsSmallSizes();
    void cycleNoticeInFrench();
};

void TestSelection::equivalentLife_data()
{
    QTest::addColumn<int>("life");
    QTest::addColumn<int>("sector");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("whole wheel") << 25000 << 360 << qint64(25000);
    QTest::newRow("half the wheel doubles") << 25000 << 180 << qint64(50000);
    QTest::newRow("quarter") << 25000 << 90 << qint64(100000);
    // 25001 x 360 / 144 is 62502.5 and goes to the even 62502; 25003 gives 62507.5 and goes up to
    // 62508. Plain half-up would give 62503 for the first.
    QTest::newRow("rounded half to even, down") << 25001 << 144 << qint64(62502); // 62502.5
    QTest::newRow("rounded half to even, up") << 25003 << 144 << qint64(62508);   // 62507.5
    // 6000000 x 360 = 2160000000 is above the signed 32-bit limit of 2147483647, so the product
    // needs 64 bits even though the result fits in 32.
    QTest::newRow("H x 360 beyond 32 bits") << 6000000 << 360 << qint64(6000000);
    QTest::newRow("largest life, one degree") << 2147483647 << 1 << qint64(2147483647) * 360;
}

void TestSelection::equivalentLife()
{
    QFETCH(int, life);
    QFETCH(int, sector);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(EquivalentFullTurnLife(life, sector)), expected);
}

void TestSelection::uniformProposals_data()
{
    // Loads on the output shaft, relative to the rating of size "25" at
    // the speed: factor 0 means an absolute torque in Nm instead.
    QTest::addColumn<float>("factor");
    QTest::addColumn<float>("torque");
    QTest::addColumn<int>("sector");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("alternative");
    QTest::addColumn<QString>("mainLife");

    QTest::newRow("light load: 25, no alternative") << 0.0f << 1.0f << 360 << "25"
                                                    << ""
                                                    << "";
    QTest::newRow("95 % of the rating: 25") << 0.95f << 0.0f << 360 << "25"
                                            << ""
                                            << "";
    // The torque is above the rating, so 25 cannot be the main proposal. Its shown life, 27000 /
    // 1.02^3 - 1000 or about 24443 hours, is still above 22500, the 90 % of 25000 that an
    // alternative needs.
    QTest::newRow("102 %: 35, alternative 25") << 1.02f << 0.0f << 360 << "35"
                                               << "25"
                                               << "";
    // Over 180 degrees the same size shows only half, about 12221 hours, which is far below 22500.
    QTest::newRow("102 % on half the wheel: no alternative") << 1.02f << 0.0f << 180 << "35"
                                                             << ""
                                                             << "";
    // 27000 x 10^3 - 1000 is 26999000 hours, so the main proposal shows the cap instead of a
    // figure.
    QTest::newRow("10 %: life capped") << 0.1f << 0.0f << 360 << "25"
                                       << ""
                                       << ">500000";
    QTest::newRow("too large for every size") << 0.0f << 1.0e6f << 360 << ""
                                              << ""
                                              << "";
}

void TestSelection::uniformProposals()
{
    QFETCH(float, factor);
    QFETCH(float, torque);
    QFETCH(int, sector);
    QFETCH(QString, main);
    QFETCH(QString, alternative);
    QFETCH(QString, mainLife);

    const float speed = 100.0f;
    const int ratio = 3;
    const float t = factor > 0 ? float(double(rated(0, ratio, speed)) * factor) : torque;
    setLife(25000, sector);
    const std::string notice = SelectUniformLoad(t, speed, OutputShaft, ratio);

    QCOMPARE(QString::fromStdString(SharedState.Main.sizeLabel), main);
    QCOMPARE(SharedState.Main.found, !main.isEmpty());
    QCOMPARE(QString::fromStdString(SharedState.Alternative.sizeLabel), alternative);
    QCOMPARE(SharedState.Alternative.found, !alternative.isEmpty());
    // A notice appears exactly when no main proposal was found, whether or not there is an
    // alternative.
    QCOMPARE(notice.empty(), SharedState.Main.found);
    if (!mainLife.isEmpty())
        QCOMPARE(QString::fromStdString(SharedState.Main.lifeText), mainLife);

    // Shown lives follow 27000 (C / To)^3 - 1000, scaled by S / 360.
    for (const SelectionResult* p : {&SharedState.Main, &SharedState.Alternative}) {
        // The capped text starts with > and std::stod would throw on it.
        if (!p->found || p->lifeText == ">500000")
            continue;
        const double c = rated(p->size, ratio, speed);
        const double expected = (27000.0 * std::pow(c / t, 3.0) - 1000.0) * sector / 360.0;
        // One hour of tolerance covers the rounding to whole hours. At 95 % of the rating over the
        // full wheel the figure is 27000 / 0.95^3 - 1000, about 30491 hours.
        QVERIFY2(std::fabs(std::stod(p->lifeText) - expected) <= 1.0, p->lifeText.c_str());
        const Rating r = LookupRating(p->size, ratio, OutputShaft, speed);
        QCOMPARE(p->efficiencyText, std::to_string(int(std::nearbyint(100.0 * r.efficiency))));
        QCOMPARE(p->leadAngle, r.leadAngle);
        QCOMPARE(p->slidingFactor, r.slidingFactor);
        std::string ratioText;
        ExactRatioText(r.wormThreads, r.wheelTeeth, ratioText);
        QCOMPARE(p->exactRatioText, ratioText);
    }
}

void TestSelection::uniformLoadAtAdmissibleTorqueShows26000Hours()
{
    // With H = 25000 and S = 360 the admissible torque is the rating
    // itself; the main test is inclusive and the shown life uses 27000.
    const float c = rated(0, 2, 250.0f);
    SelectUniformLoad(c, 250.0f, OutputShaft, 2);
    QCOMPARE(SharedState.Main.sizeLabel, std::string("25"));
    QCOMPARE(SharedState.Main.lifeText, std::string("26000"));
    QVERIFY(!SharedState.Alternative.found);

    // One step above it is no longer carried by "25".
    SelectUniformLoad(std::nextafter(c, 1.0e9f), 250.0f, OutputShaft, 2);
    QCOMPARE(SharedState.Main.sizeLabel, std::string("35"));
    // Its life is still close to 26000 hours, above the 22500 that an alternative needs.
    QCOMPARE(SharedState.Alternative.sizeLabel, std::string("25"));
}

void TestSelection::uniformShownLifeScalesWithSector()
{
    // The same output torque at S = 90 needs four times the full-turn life
    // and shows a quarter of what the size reaches.
    const float t = 0.3f * rated(0, 4, 50.0f);
    setLife(25000, 90);
    SelectUniformLoad(t, 50.0f, OutputShaft, 4);
    QCOMPARE(SharedState.Main.sizeLabel, std::string("25"));
    // At 0.3 of the rating u is about 27000 / 0.027 - 1000 = 999000 hours, and a quarter of it,
    // 249750, is shown. The check below makes sure the figure stays under the cap, or std::stod
    // would have no number to read.
    const double u = 27000.0 * std::pow(double(rated(0, 4, 50.0f)) / t, 3.0) - 1000.0;
    QVERIFY(u / 4 < 500000);
    QVERIFY(std::fabs(std::stod(SharedState.Main.lifeText) - u / 4) <= 1.0);
}

void TestSelection::uniformAlternativeLifeIsNeverCapped()
{
    // A life of a million hours: the alternative reaches 90 % of it and
    // shows its whole figure.
    setLife(1000000, 360);
    // The admissible torque for a life H is the rating times cbrt(26000 / (H + 1000)), here about
    // 0.296 of the rating. One percent above it the size no longer serves as main proposal, while
    // its shown life is still about 1008000 hours, twice the cap of a main proposal.
    const double admissible = rated(0, 0, 20.0f) * std::cbrt(26000.0 / 1001000.0);
    SelectUniformLoad(float(admissible * 1.01), 20.0f, OutputShaft, 0);
    QCOMPARE(SharedState.Alternative.sizeLabel, std::string("25"));
    QVERIFY(SharedState.Alternative.lifeText != ">500000");
    QVERIFY(std::stod(SharedState.Alternative.lifeText) > 900000);
}

void TestSelection::uniformNotice_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<float>("factor"); // of the admissible torque of "160"
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("alternative");
    QTest::newRow("English, alternative 160")
        << int(English) << 1.01f
        << "Conditions stated are out of standard range.\n\n"
           "However the alternative solution below is possible."
        << "160";
    QTest::newRow("French, alternative 160")
        << int(French) << 1.01f
        << "Les conditions spécifiées sont hors gamme standard.\n\n"
           "Cependant la solution alternative ci-dessous est possible."
        << "160";
    QTest::newRow("English, nothing fits")
        << int(English) << 2.0f
        << "Conditions stated are out of standard range.\n\n"
           "Refer to VORQUELL Engineers for an alternative solution."
        << "";
    QTest::newRow("French, nothing fits") << int(French) << 2.0f
                                          << "Les conditions spécifiées sont hors gamme "
                                             "standard.\n\nContactez VORQUELL pour une autre "
                                             "solution."
                                          << "";
}

void TestSelection::uniformNotice()
{
    QFETCH(int, language);
    QFETCH(float, factor);
    QFETCH(QString, notice);
    QFETCH(QString, alternative);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    // Size index 9 is 160, the last one tried, so a torque above its admissible value has no main
    // proposal. At 1.01 its life is about 25206 hours and it becomes the alternative; at 2 it is
    // 27000 / 8 - 1000 = 2375 hours and nothing is offered.
    const float t = rated(9, 6, 30.0f) * factor;
    const std::string text = SelectUniformLoad(t, 30.0f, OutputShaft, 6);
    QCOMPARE(QString::fromStdString(text), notice);
    QVERIFY(!SharedState.Main.found);
    QCOMPARE(QString::fromStdString(SharedState.Alternative.sizeLabel), alternative);
}

void TestSelection::uniformMotorSpeed_data()
{
    QTest::addColumn<int>("shaft");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("motorSpeed");
    // On the output shaft the motor turns faster by the ratio, so 30 rpm at ratio 90 gives 2700.
    // The product with 5.2f is formed in double and rounded to float once.
    QTest::newRow("output, 5.2") << int(OutputShaft) << 0 << 100.0f << float(100.0 * double(5.2f));
    QTest::newRow("output, 90") << int(OutputShaft) << 8 << 30.0f << 2700.0f;
    // On the input shaft the entered speed is the motor speed already, so the ratio does not enter
    // and only the sign is dropped.
    QTest::newRow("input as entered") << int(InputShaft) << 8 << 1234.5f << 1234.5f;
    QTest::newRow("negative speed by magnitude") << int(InputShaft) << 3 << -800.0f << 800.0f;
}

void TestSelection::uniformMotorSpeed()
{
    QFETCH(int, shaft);
    QFETCH(int, ratio);
    QFETCH(float, speed);
    QFETCH(float, motorSpeed);
    SelectUniformLoad(10.0f, speed, static_cast<ReferenceShaft>(shaft), ratio);
    QCOMPARE(SharedState.MotorSpeed, motorSpeed);
}

void TestSelection::negativeUniformLoadIsSizedByMagnitude()
{
    for (ReferenceShaft shaft : {InputShaft, OutputShaft}) {
        SelectUniformLoad(40.0f, 900.0f, shaft, 5);
        const SelectionResult main = SharedState.Main;
        const SelectionResult alternative = SharedState.Alternative;
        SelectUniformLoad(-40.0f, -900.0f, shaft, 5);
        QVERIFY(main.found);
        QVERIFY(sameProposal(SharedState.Main, main));
        QVERIFY(sameProposal(SharedState.Alternative, alternative));
    }
}

void TestSelection::hugeLifeIsSized()
{
    // 6 million hours: H x 360 leaves 32 bits, yet the life test holds.
    setLife(6000000, 360);
    SelectUniformLoad(1.0f, 10.0f, OutputShaft, 0);
    QVERIFY(SharedState.Main.found);
    const float c = rated(SharedState.Main.size, 0, 10.0f);
    QVERIFY(c * std::cbrt(26000.0 / 6001000.0) >= 1.0);
}

void TestSelection::longerLifeOrSmallerSectorNeverSmaller()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> torque(1.0f, 3000.0f);
    std::uniform_real_distribution<float> speed(1.0f, 3000.0f);
    std::uniform_int_distribution<int> ratio(0, 8);
    for (int k = 0; k < 300; ++k) {
        const float t = torque(rng);
        const float n = speed(rng);
        const int r = ratio(rng);
        const auto shaft = k % 2 ? InputShaft : OutputShaft;
        int previous = -1;
        // Converted to a full turn the steps ask for 25000, 40000, 72000, 180000 and 1200000
        // hours, for example 40000 x 360 / 200 = 72000. The demand rises at each step, so the size
        // may stay or grow, and no result counts as 10.
        for (auto [life, sector] :
             {std::pair{25000, 360}, std::pair{40000, 360}, std::pair{40000, 200},
              std::pair{100000, 200}, std::pair{100000, 30}}) {
            setLife(life, sector);
            SelectUniformLoad(t, n, shaft, r);
            QVERIFY2(mainSize() >= previous,
                     qPrintable(QStringLiteral("T %1 n %2 r %3").arg(t).arg(n).arg(r)));
            previous = mainSize();
        }
    }
}

void TestSelection::alternativeAlwaysBelowMain()
{
    std::mt19937 rng(11);
    // The exponent is drawn evenly, so torques from 1 to about 8100 Nm are spread over their
    // orders of magnitude instead of crowding at the top.
    std::uniform_real_distribution<float> logTorque(0.0f, 9.0f);
    std::uniform_real_distribution<float> speed(0.5f, 4000.0f);
    int alternatives = 0;
    for (int k = 0; k < 2000; ++k) {
        const float t = std::exp(logTorque(rng));
        setLife(25000 + 1000 * (k % 50), 1 + (k * 37) % 360);
        SelectUniformLoad(t, speed(rng), k % 2 ? InputShaft : OutputShaft, k % 9);
        if (!SharedState.Alternative.found)
            continue;
        ++alternatives;
        // Without a main proposal mainSize() is 10, so an alternative standing alone passes too.
        QVERIFY(SharedState.Alternative.size < mainSize());
    }
    // Guards against an empty run: with hardly any alternatives the loop would prove nothing.
    QVERIFY(alternatives > 50);
}

void TestSelection::subPeriods_data()
{
    // A period is cut where torque or speed passes through zero, and the pieces hold magnitudes,
    // so a torque from 10 to -30 becomes 10 to 0 and 0 to 30. One reversal gives two pieces, two
    // give three.
    QTest::addColumn<std::vector<Period>>("periods");
    QTest::addColumn<std::vector<SubPeriod>>("pieces");

    QTest::newRow("no reversal") << std::vector<Period>{{10, 100, 100, 1000, 1000}}
                                 << std::vector<SubPeriod>{{10, 100, 100, 1000, 1000}};
    QTest::newRow("speed reverses at mid-period")
        << std::vector<Period>{{2, 50, 50, 1000, -1000}}
        << std::vector<SubPeriod>{{1, 50, 50, 1000, 0}, {1, 50, 50, 0, 1000}};
    QTest::newRow("torque reverses, speed does not")
        << std::vector<Period>{{2, 10, -30, 100, 100}}
        << std::vector<SubPeriod>{{0.5f, 10, 0, 100, 100}, {1.5f, 0, 30, 100, 100}};
    // Both zeros fall at 1. The middle piece is still kept, with no length and no load, so the
    // count stays three.
    QTest::newRow("both at the same instant: empty middle piece")
        << std::vector<Period>{{2, 10, -10, 100, -100}}
        << std::vector<SubPeriod>{{1, 10, 0, 100, 0}, {0, 0, 0, 0, 0}, {1, 0, 10, 0, 100}};
    // Speed is zero at 4 x 100 / 400 = 1 and torque at 4 x 30 / 40 = 3. At 1 the torque has
    // dropped to 20, and at 3 the speed is -200, entered as 200.
    QTest::newRow("speed first, then torque")
        << std::vector<Period>{{4, 30, -10, 100, -300}}
        << std::vector<SubPeriod>{{1, 30, 20, 100, 0}, {2, 20, 0, 0, 200}, {1, 0, 10, 200, 300}};
    QTest::newRow("torque first, then speed")
        << std::vector<Period>{{4, -10, 30, 300, -100}}
        << std::vector<SubPeriod>{{1, 10, 0, 300, 200}, {2, 0, 20, 200, 0}, {1, 20, 30, 0, 100}};
    QTest::newRow("negative duration counts by its magnitude")
        << std::vector<Period>{{-2, 50, 50, 1000, -1000}}
        << std::vector<SubPeriod>{{1, 50, 50, 1000, 0}, {1, 50, 50, 0, 1000}};
    QTest::newRow("a zero end is no reversal")
        << std::vector<Period>{{3, -20, 0, 0, -60}} << std::vector<SubPeriod>{{3, 20, 0, 0, 60}};
    QTest::newRow("periods in order") << std::vector<Period>{{1, 5, 5, 10, 10}, {2, 0, 0, 0, 0}}
                                      << std::vector<SubPeriod>{{1, 5, 5, 10, 10}, {2, 0, 0, 0, 0}};
}

void TestSelection::subPeriods()
{
    QFETCH(std::vector<Period>, periods);
    QFETCH(std::vector<SubPeriod>, pieces);
    setCycle(periods, InputShaft);
    const std::vector<SubPeriod> got =
        CutIntoSubPeriods(SharedState.CurrentApplication, int(periods.size()));
    QCOMPARE(got.size(), pieces.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        QCOMPARE(got[k].t, pieces[k].t);
        QCOMPARE(got[k].c1, pieces[k].c1);
        QCOMPARE(got[k].c2, pieces[k].c2);
        QCOMPARE(got[k].n1, pieces[k].n1);
        QCOMPARE(got[k].n2, pieces[k].n2);
    }
}

void TestSelection::fourteenDoubleReversalsGiveFortyTwoPieces()
{
    // Torque is zero at 3 x 10 / 30 = 1 and speed at 3 x 100 / 150 = 2, so each of the 14 periods
    // gives three pieces of length 1. That makes 42, the most a full record can yield.
    setCycle(std::vector<Period>(14, Period{3, 10, -20, 100, -50}), InputShaft);
    const LoadCycleOutcome o = SelectLoadCycle(14, 2);
    QCOMPARE(o.pieces, 42);
    QVERIFY(!o.noLoad);
    QCOMPARE(o.peakTorque, 20.0f);
}

void TestSelection::equivalence_data()
{
    QTest::addColumn<std::vector<Period>>("periods");
    QTest::addColumn<float>("referenceTorque");
    QTest::addColumn<float>("speed");
    QTest::addColumn<float>("peak");
    QTest::addColumn<float>("totalTime");
    QTest::addColumn<float>("weightedTime");
    QTest::addColumn<float>("torque");

    // In these rows the equivalent torque is the reference torque times the cube root of (26000 w
    // + 1000) / 27000, where w is weighted over total time. A piece at the reference torque counts
    // with its duration times its speed relative to the reference speed. With w = 1 the factor is
    // 1 and the torque comes back unchanged.
    QTest::newRow("constant load: C_eq is the torque")
        << std::vector<Period>{{10, 100, 100, 1000, 1000}} << 100.0f << 1000.0f << 100.0f << 10.0f
        << 10.0f << 100.0f;
    // The rest counts in the total time but not in the weighted time: w = 1 / 2, and the factor is
    // the cube root of 14000 / 27000, about 0.803.
    QTest::newRow("a rest halves the weighted time")
        << std::vector<Period>{{1, 100, 100, 1000, 1000}, {1, 0, 0, 0, 0}} << 100.0f << 1000.0f
        << 100.0f << 2.0f << 1.0f << float(100.0 * double(Power(14000.0 / 27000.0, kOneThird)));
    QTest::newRow("reversal: mean speed of the first piece")
        << std::vector<Period>{{2, 50, 50, 1000, -1000}} << 50.0f << 500.0f << 50.0f << 2.0f << 2.0f
        << 50.0f;
    // Torque without speed cannot be the reference and adds no weight, but it does set the peak
    // and fills one of the two units of total time.
    QTest::newRow("peak at standstill is not the reference")
        << std::vector<Period>{{1, 500, 500, 0, 0}, {1, 10, 10, 100, 100}} << 10.0f << 100.0f
        << 500.0f << 2.0f << 1.0f << float(10.0 * double(Power(14000.0 / 27000.0, kOneThird)));
    // The second piece turns at three times the reference speed and counts 3, so the weighted time
    // is 1 + 3 = 4 and w = 2, which gives (26000 x 2 + 1000) / 27000.
    QTest::newRow("equal torques: the first fixes the speed")
        << std::vector<Period>{{1, 50, 50, 100, 100}, {1, 50, 50, 300, 300}} << 50.0f << 100.0f
        << 50.0f << 2.0f << 4.0f << float(50.0 * double(Power(53000.0 / 27000.0, kOneThird)));
}

void TestSelection::equivalence()
{
    QFETCH(std::vector<Period>, periods);
    QFETCH(float, referenceTorque);
    QFETCH(float, speed);
    QFETCH(float, peak);
    QFETCH(float, totalTime);
    QFETCH(float, weightedTime);
    QFETCH(float, torque);
    setCycle(periods, InputShaft);
    const CycleEquivalence e =
        ReduceCycle(CutIntoSubPeriods(SharedState.CurrentApplication, int(periods.size())));
    QCOMPARE(e.referenceTorque, referenceTorque);
    QCOMPARE(e.equivalentSpeed, speed);
    QCOMPARE(e.peakTorque, peak);
    QCOMPARE(e.totalTime, totalTime);
    QCOMPARE(e.weightedTime, weightedTime);
    QCOMPARE(e.equivalentTorque, torque);

    const LoadCycleOutcome o = SelectLoadCycle(int(periods.size()), 2);
    QCOMPARE(o.equivalentTorque, torque);
    QCOMPARE(o.equivalentSpeed, speed);
    QCOMPARE(o.peakTorque, peak);
}

void TestSelection::constantCycleSizesLikeUniformLoad()
{
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> logTorque(-2.0f, 9.5f);
    std::uniform_real_distribution<float> speed(0.1f, 60.0f);
    int alternatives = 0;
    for (int k = 0; k < 3000; ++k) {
        const ReferenceShaft shaft = k % 2 ? InputShaft : OutputShaft;
        const int r = k % 9;
        const float t = std::exp(logTorque(rng));
        const float n = shaft == InputShaft ? speed(rng) * 100.0f : speed(rng);
        const std::uint8_t language = k % 3 ? English : French;

        SharedState = SharedStateData{};
        SharedState.CurrentLanguage = language;
        setLife(25000, 360);
        const std::string uniformNotice = SelectUniformLoad(t, n, shaft, r);
        const SelectionResult main = SharedState.Main;
        const SelectionResult alternative = SharedState.Alternative;
        const float motor = SharedState.MotorSpeed;

        // A second full reset, so that results of the uniform load cannot pass for those of the
        // cycle. It also drops language, life and sector, which have to be set again.
        SharedState = SharedStateData{};
        SharedState.CurrentLanguage = language;
        setLife(25000, 360);
        // The duration, 1 to 5, must not matter: a single constant period has a weighted time
        // equal to its total time.
        setCycle({{1.0f + k % 5, t, t, n, n}}, shaft);
        const LoadCycleOutcome o = SelectLoadCycle(1, r);

        const QByteArray what = QStringLiteral("T %1 n %2 shaft %3 ratio %4")
                                    .arg(double(t), 0, 'g', 9)
                                    .arg(double(n), 0, 'g', 9)
                                    .arg(int(shaft))
                                    .arg(r)
                                    .toUtf8();
        QCOMPARE(o.equivalentTorque, t);
        QCOMPARE(o.equivalentSpeed, n);
        QCOMPARE(SharedState.MotorSpeed, motor);
        QVERIFY2(sameProposal(SharedState.Main, main), what.constData());
        // The cycle skips sizes whose maximum torque is below the peak, so
        // it may lose an alternative, never change one.
        if (SharedState.Alternative.found) {
            ++alternatives;
            QVERIFY2(sameProposal(SharedState.Alternative, alternative), what.constData());
        }
        // The notice wording depends on whether there is an alternative, so it is compared only
        // when both runs agree on that.
        if (alternative.found == SharedState.Alternative.found)
            QCOMPARE(o.notice, uniformNotice);
    }
    QVERIFY(alternatives > 20);
}

void TestSelection::cycleMotorSpeed_data()
{
    QTest::addColumn<int>("shaft");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<std::vector<Period>>("periods");
    QTest::addColumn<float>("motorSpeed");
    QTest::newRow("output, ratio 7.25, largest 200 rpm")
        << int(OutputShaft) << 1 << std::vector<Period>{{1, 10, 10, 50, -200}, {1, 10, 10, 120, 0}}
        << 1450.0f;
    QTest::newRow("input, largest magnitude")
        << int(InputShaft) << 8 << std::vector<Period>{{1, 10, 10, -3000, 2500}} << 3000.0f;
    // The motor speed is stored even when the cycle has no load to size: 20 x 90 = 1800.
    QTest::newRow("also on no load")
        << int(OutputShaft) << 8 << std::vector<Period>{{1, 0, 0, 10, 20}} << 1800.0f;
}

void TestSelection::cycleMotorSpeed()
{
    QFETCH(int, shaft);
    QFETCH(int, ratio);
    QFETCH(std::vector<Period>, periods);
    QFETCH(float, motorSpeed);
    setCycle(periods, static_cast<ReferenceShaft>(shaft));
    SelectLoadCycle(int(periods.size()), ratio);
    QCOMPARE(SharedState.MotorSpeed, motorSpeed);
}

void TestSelection::noLoadKeepsEarlierProposals_data()
{
    QTest::addColumn<std::vector<Period>>("periods");
    QTest::newRow("every torque zero") << std::vector<Period>{{1, 0, 0, 100, 200}, {2, 0, 0, 5, 5}};
    QTest::newRow("every speed zero") << std::vector<Period>{{1, 10, 20, 0, 0}, {2, 50, 5, 0, 0}};
    // Each period has torque or speed but not both, so no piece can be the reference.
    QTest::newRow("torque and speed never together")
        << std::vector<Period>{{1, 10, 10, 0, 0}, {1, 0, 0, 100, 100}};
}

void TestSelection::noLoadKeepsEarlierProposals()
{
    QFETCH(std::vector<Period>, periods);
    // Leaves a proposal in SharedState for the cycle to preserve; without one the comparison below
    // would be between two empty results.
    SelectUniformLoad(100.0f, 100.0f, OutputShaft, 2);
    const SelectionResult main = SharedState.Main;
    QVERIFY(main.found);

    setCycle(periods, OutputShaft);
    const LoadCycleOutcome o = SelectLoadCycle(int(periods.size()), 2);
    QVERIFY(o.noLoad);
    QVERIFY(o.notice.empty());
    QVERIFY(sameProposal(SharedState.Main, main));
}

void TestSelection::peakAtStandstillSkipsSmallSizes()
{
    // 200 Nm held at standstill, then a light running load: sizes whose
    // maximum torque is below 200 Nm are skipped, "45" (214 Nm) carries it.
    setCycle({{1, 200, 200, 0, 0}, {1, 1, 1, 100, 100}}, OutputShaft);
    const LoadCycleOutcome o = SelectLoadCycle(2, 0);
    QVERIFY(!o.noLoad);
    QCOMPARE(o.peakTorque, 200.0f);
    QCOMPARE(SharedState.Main.sizeLabel, std::string("45"));
    // The skipped sizes do not come back as alternatives.
    QVERIFY(!SharedState.Alternative.found);
}

void TestSelection::cycleNoticeInFrench()
{
    SharedState.CurrentLanguage = French;
    // The speed of 10 matters: at standstill the cycle would count as no load and the notice would
    // be empty.
    setCycle({{1, 1.0e5f, 1.0e5f, 10, 10}}, OutputShaft);
    const LoadCycleOutcome o = SelectLoadCycle(1, 0);
    QCOMPARE(QString::fromStdString(o.notice),
             QStringLiteral("Les conditions spécifiées sont hors gamme standard.\n\n"
                            "Contactez VORQUELL pour une autre solution."));
    QVERIFY(!SharedState.Main.found);
    QVERIFY(!SharedState.Alternative.found);
}

QTEST_APPLESS_MAIN(TestSelection)
#include "tst_selection.moc"
