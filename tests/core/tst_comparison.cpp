/*
 * Checks that the comparison of all sizes and ratios says the same as the selection that produces
 * the proposals. An Application describes one load case; enter() writes it to the global
 * SharedState, then select() or compare() runs the uniform or the cycle function on it. A
 * selection leaves its proposals in SharedState, while a comparison returns its figures by value
 * and must leave earlier results there as they were. Three tests run over one shared list of load
 * cases, and the others pin single rules: self-locking classes, the peak test, the largest size,
 * missing ratings and the 6000 rpm limit.
 */
#include "core/Catalogue.h"
#include "core/Comparison.h"
#include "core/EfficiencyLaw.h"
#include "core/Selection.h"
#include "core/SharedState.h"

#include <QTest>
#include <cmath>

using namespace kalvent;

namespace {

// Duration, then torque at start and end, then speed at start and end, in the order the braces in
// the cycle rows use; enter() maps them to the record.
struct Period {
    float d, ci, cf, vi, vf;
};

// One application as an entry window holds it after OK.
struct Application {
    bool cycle = false;
    // Torque and speed of a uniform load are passed to the functions as arguments and are not
    // written to SharedState by enter().
    float torque = 0; // uniform
    float speed = 0;  // uniform
    ReferenceShaft shaft = OutputShaft;
    int ratio = 0;
    std::int32_t life = 25000;
    std::int32_t sector = 360;
    // Stays empty for a uniform load, so enter() then sets the period count to 0.
    std::vector<Period> periods; // cycle
    Language language = English;
};

Application uniform(float torque, float speed, ReferenceShaft shaft, int ratio,
                    std::int32_t life = 25000, std::int32_t sector = 360)
{
    Application a;
    a.torque = torque;
    a.speed = speed;
    a.shaft = shaft;
    a.ratio = ratio;
    a.life = life;
    a.sector = sector;
    return a;
}

Application cycle(std::vector<Period> periods, ReferenceShaft shaft, int ratio,
                  std::int32_t life = 25000, std::int32_t sector = 360)
{
    Application a;
    a.cycle = true;
    a.periods = std::move(periods);
    a.shaft = shaft;
    a.ratio = ratio;
    a.life = life;
    a.sector = sector;
    return a;
}

// Puts the application into SharedState as the entry window does.
void enter(const Application& a)
{
    // Written each time, so a language set by an earlier application does not carry over into the
    // texts of this one.
    SharedState.CurrentLanguage = a.language;
    ApplicationRecord& r = SharedState.CurrentApplication;
    r.life = a.life;
    r.sector = a.sector;
    // Entries past the last period keep their old values; periodCount is what ends the valid part.
    // The list must fit the arrays of the record, and the cases here use at most two periods.
    for (std::size_t k = 0; k < a.periods.size(); ++k) {
        r.duration[k] = a.periods[k].d;
        r.torqueStart[k] = a.periods[k].ci;
        r.torqueEnd[k] = a.periods[k].cf;
        r.speedStart[k] = a.periods[k].vi;
        r.speedEnd[k] = a.periods[k].vf;
    }
    r.periodCount = static_cast<std::uint8_t>(a.periods.size());
    // 1 means input shaft and 0 output shaft. The cycle functions take no shaft argument, so it
    // has to be set here before they run.
    SharedState.CycleReferenceShaft = a.shaft == InputShaft ? 1 : 0;
}

// The selection of the application with nominal ratio `ratio`, into
// SharedState.
void select(const Application& a, int ratio)
{
    // The ratio is a parameter of its own, apart from a.ratio, so that one application can be
    // selected at one ratio after another.
    enter(a);
    if (a.cycle)
        SelectLoadCycle(static_cast<int>(a.periods.size()), ratio);
    else
        SelectUniformLoad(a.torque, a.speed, a.shaft, ratio);
}

Comparison compare(const Application& a)
{
    enter(a);
    return a.cycle ? CompareLoadCycle(static_cast<int>(a.periods.size()), a.ratio)
                   : CompareUniformLoad(a.torque, a.speed, a.shaft, a.ratio);
}

bool sameProposal(const SelectionResult& a, const SelectionResult& b)
{
    // The two floats are compared with ==, without tolerance. Texts count as well when nothing was
    // found, so two empty proposals must also agree in full.
    return a.found == b.found && a.size == b.size && a.sizeLabel == b.sizeLabel &&
           a.exactRatioText == b.exactRatioText && a.lifeText == b.lifeText &&
           a.efficiencyText == b.efficiencyText && a.leadAngle == b.leadAngle &&
           a.slidingFactor == b.slidingFactor;
}

QByteArray describe(const SelectionResult& p)
{
    return p.found ? QByteArray(p.sizeLabel.c_str()) + " life " + p.lifeText.c_str() : "none";
}

int countRole(const Comparison& c, SizeRole role)
{
    int n = 0;
    for (const SizeFigures& f : c.sizes)
        n += f.role == role ? 1 : 0;
    return n;
}

} // namespace

// Has to stand at global scope and before the first addColumn<Application>, or the type cannot be
// stored in a test table.
Q_DECLARE_METATYPE(Application)

class TestComparison : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        SharedState = SharedStateData{};
        // Set explicitly so that the starting language does not depend on the default of
        // SharedStateData.
        SharedState.CurrentLanguage = English;
    }

    // Qt Test does not run slots ending in _data as tests of their own. The three tests that share
    // these rows forward to it, because the framework looks for a slot with the test's name plus
    // _data.
    void applications_data();
    void rowsMarkedAreTheProposals_data() { applications_data(); }
    void rowsMarkedAreTheProposals();
    void everyRatioIsItsOwnSelection_data() { applications_data(); }
    void everyRatioIsItsOwnSelection();
    void sharedStateIsLeftAsItWas_data() { applications_data(); }
    void sharedStateIsLeftAsItWas();
    void selfLocking_data();
    void selfLocking();
    void selfLockingAgreesWithTheInverseCurve();
    void peakExcludedSizesOfACycle();
    void size200IsARequestEvenWhenItAloneCarriesTheLoad();
    void noRatingHasNoUtilisation();
    void ratiosBeyond6000RpmAreNotSized();
    void cycleWithoutLoadComparesNothing();
};

// The rows are chosen by outcome: main proposal alone, with an alternative, alternative alone, or
// none. To these come speeds beyond the limit and cycles with a peak, a reversal or an idle
// period. A new row runs through all three shared tests.
void TestComparison::applications_data()
{
    QTest::addColumn<Application>("application");
    QTest::newRow("uniform, output shaft, main only") << uniform(300, 100, OutputShaft, 5);
    QTest::newRow("uniform, main and alternative") << uniform(300, 100, OutputShaft, 1);
    QTest::newRow("uniform, input shaft") << uniform(100, 1500, InputShaft, 5);
    QTest::newRow("uniform, negative load") << uniform(-100, -1500, InputShaft, 5);
    QTest::newRow("uniform, only an alternative at 160") << uniform(1300, 100, OutputShaft, 5);
    QTest::newRow("uniform, nothing fits") << uniform(5000, 100, OutputShaft, 5);
    QTest::newRow("uniform, long life on a small sector")
        << uniform(300, 100, OutputShaft, 5, 60000, 90);
    QTest::newRow("uniform, fast motor: high ratios beyond 6000 rpm")
        << uniform(10, 200, OutputShaft, 0);
    // An input speed is the motor speed whatever the ratio, so each ratio here takes the
    // beyond-speed branch of everyRatioIsItsOwnSelection.
    QTest::newRow("uniform, 7000 rpm on the input") << uniform(20, 7000, InputShaft, 3);
    QTest::newRow("cycle, peak at standstill excludes small sizes")
        << cycle({{10, 30, 30, 100, 100}, {1, 600, 600, 0, 0}}, OutputShaft, 3);
    QTest::newRow("cycle, input shaft, reversals")
        << cycle({{5, 20, 10, 1500, 3000}, {2, -15, -15, -1000, -1000}}, InputShaft, 2);
    QTest::newRow("cycle, constant, main and alternative")
        << cycle({{10, 300, 300, 100, 100}}, OutputShaft, 1);
    // cycle() has no language parameter, so the language is changed on the finished application.
    Application french = cycle({{3, 50, 200, 20, 40}, {1, 0, 0, 0, 0}}, OutputShaft, 6, 40000, 120);
    french.language = French;
    QTest::newRow("cycle, short sector, French") << french;
}

void TestComparison::rowsMarkedAreTheProposals()
{
    QFETCH(Application, application);
    const Comparison c = compare(application);
    select(application, application.ratio);
    // These are references into the global state, so they show the selection just made and would
    // change with a further one.
    const SelectionResult& main = SharedState.Main;
    const SelectionResult& alternative = SharedState.Alternative;

    // A role may mark one row at most, and no row when the selection found nothing.
    QCOMPARE(countRole(c, SizeRole::Main), main.found ? 1 : 0);
    QCOMPARE(countRole(c, SizeRole::Alternative), alternative.found ? 1 : 0);
    for (const SizeFigures& f : c.sizes) {
        if (f.role == SizeRole::Main) {
            QCOMPARE(f.size, main.size);
            QCOMPARE(f.sizeLabel, main.sizeLabel);
            QCOMPARE(f.lifeText, main.lifeText);
        }
        if (f.role == SizeRole::Alternative) {
            QCOMPARE(f.size, alternative.size);
            QCOMPARE(f.sizeLabel, alternative.sizeLabel);
            QCOMPARE(f.lifeText, alternative.lifeText);
        }
        // The proposals' efficiency texts are those of the rows' figures.
        if (f.role != SizeRole::None) {
            const SelectionResult& p = f.role == SizeRole::Main ? main : alternative;
            // The proposal shows whole percent: an efficiency of 0.891 gives 89.1, rounded to
            // "89".
            QCOMPARE(QString::number(std::nearbyint(100.0 * f.efficiency)),
                     QString::fromStdString(p.efficiencyText));
        }
    }
    // The main proposal is the first size tried that carries the load and
    // passes the peak test; the table says so with its own figures.
    int firstCarrying = -1;
    // Stops before the largest size, which is listed but not tried by the selection. The loop ends
    // at the first hit, so order of size decides.
    for (int i = 0; i < kSizesTried && firstCarrying < 0; ++i) {
        const SizeFigures& f = c.sizes[static_cast<std::size_t>(i)];
        // The optional is tested before it is read, as a size without a rating has no utilisation.
        // Exactly 100 percent still carries the load.
        if (f.note != SizeNote::Peak && f.utilisation && *f.utilisation <= 100.0)
            firstCarrying = i;
    }
    // -1 stands for no size on both sides, so finding nothing has to agree as well.
    QCOMPARE(firstCarrying, main.found ? main.size : -1);
    QCOMPARE(c.motorSpeed, SharedState.MotorSpeed);
}

void TestComparison::everyRatioIsItsOwnSelection()
{
    QFETCH(Application, application);
    // One comparison covers all ratios. Its result is a separate value and survives the resets of
    // SharedState in the loop.
    const Comparison c = compare(application);
    for (int r = 0; r < kRatioCount; ++r) {
        const RatioFigures& entry = c.ratios[static_cast<std::size_t>(r)];
        QCOMPARE(entry.ratioIndex, r);
        // Without the reset, proposals of the previous ratio could remain and be mistaken for
        // results of this one.
        SharedState = SharedStateData{};
        select(application, r);
        QCOMPARE(entry.motorSpeed, SharedState.MotorSpeed);
        // A ratio beyond the speed limit must come without proposals, and these are not compared
        // with the selection's. Exactly 6000 rpm passes the speed check of either branch;
        // ratiosBeyond6000RpmAreNotSized settles that it is sized.
        if (entry.beyondSpeed) {
            QVERIFY(SharedState.MotorSpeed >= 6000.0f);
            QVERIFY(!entry.main.found);
            QVERIFY(!entry.alternative.found);
            continue;
        }
        QVERIFY(SharedState.MotorSpeed <= 6000.0f);
        QVERIFY2(sameProposal(entry.main, SharedState.Main),
                 describe(entry.main) + " against " + describe(SharedState.Main));
        QVERIFY2(sameProposal(entry.alternative, SharedState.Alternative),
                 describe(entry.alternative) + " against " + describe(SharedState.Alternative));
    }
}

void TestComparison::sharedStateIsLeftAsItWas()
{
    QFETCH(Application, application);
    // What the window shows after its OK: an earlier selection with ratio 0.
    select(application, 0);
    // Leaves a known gearing in LastLookup, 4/41 with a maximum torque of 497, so that lookups
    // made during the comparison would show if they were not undone.
    LookupRating(4, 2, InputShaft, 100.0f);
    // A full copy, since the comparison works on the global itself. Just the results are checked
    // afterwards: enter() rewrites the application fields on its own.
    const SharedStateData before = SharedState;
    compare(application);
    QVERIFY(sameProposal(SharedState.Main, before.Main));
    QVERIFY(sameProposal(SharedState.Alternative, before.Alternative));
    QCOMPARE(SharedState.MotorSpeed, before.MotorSpeed);
    QCOMPARE(SharedState.LastLookup.maxTorque, before.LastLookup.maxTorque);
    QCOMPARE(SharedState.LastLookup.wormThreads, before.LastLookup.wormThreads);
    QCOMPARE(SharedState.LastLookup.wheelTeeth, before.LastLookup.wheelTeeth);
}

void TestComparison::selfLocking_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("ratio");
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<int>("expected");
    // Size "25" at 1/90: lead angle 1.98°, below the friction angle at rest
    // and, at 1000 rpm, below it while running; at 6000 rpm the friction
    // falls under the lead angle.
    QTest::newRow("always: 1/90 at 1000 rpm")
        << 0 << 8 << 1000.0f << static_cast<int>(SelfLocking::Always);
    QTest::newRow("standstill: 1/90 at 6000 rpm")
        << 0 << 8 << 6000.0f << static_cast<int>(SelfLocking::Standstill);
    // The lead angle is far above the friction angle at rest, which is just under 7.8° (0.136
    // rad).
    QTest::newRow("no: 1/5.2, lead angle 31.78°")
        << 0 << 0 << 1000.0f << static_cast<int>(SelfLocking::No);
    QTest::newRow("no: 1/15 at rest") << 6 << 3 << 0.5f << static_cast<int>(SelfLocking::No);
    QTest::newRow("always: 1/60 of size 160 at 20 rpm")
        << 9 << 7 << 20.0f << static_cast<int>(SelfLocking::Always);
    // The same gearing as the row before at ten times the speed: more sliding lowers the friction
    // angle below the lead angle, so it locks just at rest.
    QTest::newRow("standstill: 1/60 of size 160 at 200 rpm")
        << 9 << 7 << 200.0f << static_cast<int>(SelfLocking::Standstill);
}

void TestComparison::selfLocking()
{
    QFETCH(int, size);
    QFETCH(int, ratio);
    QFETCH(float, motorSpeed);
    QFETCH(int, expected);
    // A uniform load given on the input shaft runs the motor at its speed.
    const Comparison c = compare(uniform(1, motorSpeed, InputShaft, ratio));
    QCOMPARE(c.motorSpeed, motorSpeed);
    const SizeFigures& f = c.sizes[static_cast<std::size_t>(size)];
    QCOMPARE(static_cast<int>(f.selfLocking), expected);

    // The class reads the inverse efficiency of the chart's law.
    const Rating rating = LookupRating(size, ratio, InputShaft, motorSpeed);
    // An inverse efficiency of zero or less means the wheel cannot drive the worm. The test takes
    // it at speed 0 and at motor speed, and the pair of signs gives the class.
    const float atRest = EfficiencyLaw(0, rating.leadAngle, rating.slidingFactor).inverse;
    const float running = EfficiencyLaw(motorSpeed, rating.leadAngle, rating.slidingFactor).inverse;
    switch (static_cast<SelfLocking>(expected)) {
    case SelfLocking::Always:
        QVERIFY(atRest <= 0 && running <= 0);
        break;
    case SelfLocking::Standstill:
        QVERIFY(atRest <= 0 && running > 0);
        break;
    case SelfLocking::No:
        // The value at rest is enough here: friction drops with speed, so a drive that does not
        // lock at rest does not lock while running.
        QVERIFY(atRest > 0);
        break;
    }
}

void TestComparison::selfLockingAgreesWithTheInverseCurve()
{
    // The inverse curve of size "25" at 1/90 is first drawn (positive) at
    // some whole speed n0: below it the drive is self-locking while running,
    // from n0 it is not.
    const Rating rating = LookupRating(0, 8, InputShaft, 0);
    // Stays -1 if the curve never turns positive, which the range check below reports as a
    // failure.
    int n0 = -1;
    for (int n = 0; n <= 6000 && n0 < 0; ++n) {
        if (EfficiencyLaw(n, rating.leadAngle, rating.slidingFactor).inverse > 0)
            n0 = n;
    }
    // Fits the rows of selfLocking_data, where this gearing still locks at 1000 rpm and no longer
    // does at 6000 rpm.
    QVERIFY2(n0 > 1000 && n0 < 6000, qPrintable(QString::number(n0)));
    // Index 0 and ratio 8 must name the same gearing as the lookup above, or n0 belongs to another
    // curve.
    const auto classAt = [](float speed) {
        return compare(uniform(1, speed, InputShaft, 8)).sizes[0].selfLocking;
    };
    // One rpm decides: at n0 - 1 the inverse is still zero or below, at n0 it is positive.
    QCOMPARE(classAt(static_cast<float>(n0 - 1)), SelfLocking::Always);
    QCOMPARE(classAt(static_cast<float>(n0)), SelfLocking::Standstill);
}

void TestComparison::peakExcludedSizesOfACycle()
{
    // 600 Nm at standstill: sizes up to "63" have a Tmax below it.
    const Application a = cycle({{10, 30, 30, 100, 100}, {1, 600, 600, 0, 0}}, OutputShaft, 3);
    const Comparison c = compare(a);
    QVERIFY(c.cycle);
    for (const SizeFigures& f : c.sizes) {
        QCOMPARE(f.peakTorque, 600.0f); // on the output shaft: the peak itself
        QCOMPARE(f.peakUtilisation, 100.0 * 600.0 / f.maxTorque);
        QCOMPARE(f.lossPower, 0.0);
        // The limit is strict, so a maximum torque equal to the peak passes. The largest size is
        // left out because it is marked as a request whatever its torque.
        const bool excluded = f.size < kSizesTried && f.maxTorque < 600;
        QCOMPARE(f.note, excluded                ? SizeNote::Peak
                         : f.size == kSizesTried ? SizeNote::Request
                                                 : SizeNote::None);
        if (excluded)
            QCOMPARE(f.role, SizeRole::None);
    }
    // Size "45" would carry the equivalent load by itself, yet the main
    // proposal is the first size past the peak test.
    QVERIFY(*c.sizes[2].utilisation < 100.0);
    QCOMPARE(c.sizes[4].note, SizeNote::Peak);
    QCOMPARE(c.sizes[5].role, SizeRole::Main);
    QCOMPARE(c.sizes[5].note, SizeNote::None);

    // On the input shaft the peak is referred through the gearing and the
    // start efficiency, as the peak test refers it.
    const Comparison in =
        compare(cycle({{10, 3, 3, 1000, 1000}, {1, 40, 40, 0, 0}}, InputShaft, 3));
    for (const SizeFigures& f : in.sizes) {
        const Rating r = LookupRating(f.size, 3, InputShaft, in.equivalentSpeed);
        // Refers the peak to the wheel: torque × teeth / threads × starting efficiency. With a
        // 4/41 gearing and 0.71, 40 Nm would become 40 × 10.25 × 0.71, about 291 Nm.
        QCOMPARE(f.peakTorque, static_cast<float>(40.0 * r.wheelTeeth / r.wormThreads *
                                                  static_cast<double>(r.startEfficiency)));
        // Compares two truth values, so a missing peak note fails just as a wrong one does.
        QCOMPARE(f.note == SizeNote::Peak, f.size < kSizesTried && f.maxTorque < f.peakTorque);
    }
}

void TestComparison::size200IsARequestEvenWhenItAloneCarriesTheLoad()
{
    // 2000 Nm at 100 rpm: size "160" carries 1277 Nm, "200" 2428 Nm.
    const Comparison c = compare(uniform(2000, 100, OutputShaft, 5));
    select(uniform(2000, 100, OutputShaft, 5), 5);
    QVERIFY(!SharedState.Main.found);
    QVERIFY(!SharedState.Alternative.found);
    const SizeFigures& f = c.sizes[10];
    QCOMPARE(f.sizeLabel, std::string("200"));
    QCOMPARE(f.note, SizeNote::Request);
    QCOMPARE(f.role, SizeRole::None);
    // 2000 of 2428 Nm is about 82 percent, so the load is not what keeps this size from being
    // proposed.
    QVERIFY(f.utilisation && *f.utilisation < 100.0);
    QVERIFY(f.lifeText != "0");
    QCOMPARE(countRole(c, SizeRole::Main), 0);
    // The main proposal's rounding: the life that 200 would reach.
    SizeWalk w = UniformSizeWalk(2000, 100, OutputShaft, 5, 25000, 360);
    QCOMPARE(f.lifeText, MainLifeText(EvaluateSize(w, 10).shownLife));
    // Size "160" fails by load alone, which its utilisation shows; the note stays empty for that
    // case.
    QCOMPARE(c.sizes[9].note, SizeNote::None);
}

void TestComparison::noRatingHasNoUtilisation()
{
    // Size "25" has no base rating at 1/90.
    const Comparison c = compare(uniform(10, 100, OutputShaft, 8));
    const SizeFigures& f = c.sizes[0];
    QCOMPARE(f.ratedTorque, 0.0f);
    QCOMPARE(f.admissibleTorque, 0.0f);
    // With an admissible torque of 0 there is nothing to divide by, so the value is absent rather
    // than infinite or zero.
    QVERIFY(!f.utilisation.has_value());
    QCOMPARE(f.lifeText, std::string("0"));
    QVERIFY(c.sizes[1].utilisation.has_value());

    // A load that no size carries for 1000 h: the formula gives less than
    // zero, shown as 0.
    const Comparison heavy = compare(uniform(300, 100, OutputShaft, 5));
    // The same "0" as above for a different reason: this size has a rating and therefore a
    // utilisation, more than ten times what it may carry.
    QCOMPARE(heavy.sizes[0].lifeText, std::string("0"));
    QVERIFY(*heavy.sizes[0].utilisation > 1000.0);
}

void TestComparison::ratiosBeyond6000RpmAreNotSized()
{
    // 200 rpm on the output: 45 × 200 = 9000 rpm at the motor.
    const Comparison c = compare(uniform(10, 200, OutputShaft, 0));
    for (const RatioFigures& r : c.ratios) {
        // Motor speed follows from the nominal ratio, not from the exact teeth: 60 × 200 = 12000
        // is beyond the limit.
        const bool beyond = NominalRatioValue(r.ratioIndex) * 200.0 > 6000.0;
        QCOMPARE(r.beyondSpeed, beyond);
        // 10 Nm is light enough for each sized ratio to find a main proposal, so speed is the one
        // reason for finding none.
        QCOMPARE(r.main.found, !beyond);
    }
    // 6000 rpm itself is sized.
    const Comparison edge = compare(uniform(10, 100, OutputShaft, 0));
    // 60 × 100 is exactly 6000 and still sized; the next ratio gives 90 × 100 = 9000 and is not.
    QCOMPARE(edge.ratios[7].motorSpeed, 6000.0f);
    QVERIFY(!edge.ratios[7].beyondSpeed);
    QVERIFY(edge.ratios[8].beyondSpeed);
}

void TestComparison::cycleWithoutLoadComparesNothing()
{
    // The shaft turns but the torque is 0 throughout. The motor speed is still reported, while no
    // size gets a role and the ratio gets no main proposal.
    const Comparison c = compare(cycle({{1, 0, 0, 100, 100}}, InputShaft, 2));
    QVERIFY(c.noLoad);
    QCOMPARE(c.motorSpeed, 100.0f);
    QCOMPARE(countRole(c, SizeRole::Main), 0);
    QVERIFY(!c.ratios[2].main.found);
}

QTEST_APPLESS_MAIN(TestComparison)
#include "tst_comparison.moc"
