/*
 * Picks a gear size for a uniform load or for a load cycle. Both paths reduce the load to a
 * SizeWalk, and WalkSizes then runs EvaluateSize over the sizes in index order until one passes
 * the main test. A cycle is first cut into pieces of constant direction, then reduced to one
 * equivalent torque and speed. Life and sector come from the application record in SharedState,
 * which must be filled beforehand; the proposals and the motor speed are written back there. The
 * notice comes last because its text depends on which proposals were found.
 */
#include "core/Selection.h"

#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/SharedState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kalvent {

namespace {

// Life constants: the admissible-torque test uses 26000 h, the shown life
// and the cycle's equivalent torque use 27000 h; every life formula adds the
// 1000 h offset. The alternative must reach 90 % of the life.
constexpr double kTestLife = 26000.0;
constexpr double kShownLife = 27000.0;
constexpr double kLifeOffset = 1000.0;
constexpr double kReducedLife = 0.9;
constexpr double kShownLifeCap = 500000.0;

// Whole-number text of a real rounded half to even.
std::string wholeText(double x)
{
    const double r = RoundHalfEven(x);
    // Below this bound the cast to long long is exact. Larger values, infinity and NaN all fail
    // the comparison and are left to FormatFixed, since casting them could be undefined.
    if (std::fabs(r) < 9.0e15)
        return std::to_string(static_cast<long long>(r));
    return FormatFixed(r, 0);
}

void clear(SelectionResult& r)
{
    // Replaces the whole record, because WalkSizes writes only the proposals it finds and would
    // leave an earlier selection's figures in place.
    r = SelectionResult{};
}

void fill(SelectionResult& out, int size, const Rating& rating, const std::string& lifeText)
{
    out.found = true;
    out.size = size;
    out.sizeLabel.clear();
    SizeLabel(size, out.sizeLabel);
    out.exactRatioText.clear();
    ExactRatioText(rating.wormThreads, rating.wheelTeeth, out.exactRatioText);
    out.leadAngle = rating.leadAngle;
    out.slidingFactor = rating.slidingFactor;
    // The efficiency is a fraction: 0.625 gives 62.5 and shows as 62, the half going to the even
    // number.
    out.efficiencyText = wholeText(100.0 * static_cast<double>(rating.efficiency));
    out.lifeText = lifeText;
}

std::string notice(bool alternativeFound)
{
    const bool french = SharedState.CurrentLanguage == French;
    std::string text = french ? "Les conditions spécifiées sont hors gamme standard."
                              : "Conditions stated are out of standard range.";
    text += "\n\n";
    if (alternativeFound)
        text += french ? "Cependant la solution alternative ci-dessous est possible."
                       : "However the alternative solution below is possible.";
    else
        text += french ? "Contactez VORQUELL pour une autre solution."
                       : "Refer to VORQUELL Engineers for an alternative solution.";
    return text;
}

// Output torque: a torque given on the input shaft is carried through the
// gearing with the efficiency `eta`.
float outputTorque(float torque, ReferenceShaft shaft, const Rating& rating, float eta)
{
    if (shaft != InputShaft)
        return torque;
    // For example, 10 Nm on the input with 2 threads, 60 teeth and eta 0.5 gives 10 × 60 / 2 × 0.5
    // = 150 Nm. Starting from a double keeps the division out of integer arithmetic.
    return static_cast<float>(static_cast<double>(torque) * rating.wheelTeeth / rating.wormThreads *
                              eta);
}

// The two cube roots of the walk, once per walk.
void setLifeFactors(SizeWalk& w)
{
    // Needs w.life already set. A life of 25000 h gives 26000 / 26000, a factor of 1; 207000 h
    // gives 26000 / 208000 = 1/8, a factor of 0.5, which halves the admissible torque.
    const double lifePlusOffset = static_cast<double>(w.life) + kLifeOffset;
    w.lifeFactor = Power(kTestLife / lifePlusOffset, kOneThird);
    // For a life of 9000 h this is the cube root of 9100 / 10000, about 0.969, so a size may fall
    // roughly 3 % short in torque and still serve as the alternative.
    w.reducedLifeFactor = Power(
        (kReducedLife * static_cast<double>(w.life) + kLifeOffset) / lifePlusOffset, kOneThird);
}

} // namespace

SizeWalk UniformSizeWalk(float torque, float speed, ReferenceShaft shaft, int ratioIndex,
                         std::int32_t life, std::int32_t sector)
{
    SizeWalk w;
    w.torque = std::fabs(torque);
    w.speed = std::fabs(speed);
    w.shaft = shaft;
    w.ratioIndex = ratioIndex;
    w.life = EquivalentFullTurnLife(life, sector);
    w.sector = sector;
    // Must follow the assignment of w.life, which both factors are computed from.
    setLifeFactors(w);
    return w;
}

SizeWalk CycleSizeWalk(const CycleEquivalence& e, ReferenceShaft shaft, int ratioIndex,
                       std::int32_t life, std::int32_t sector)
{
    SizeWalk w;
    // No magnitude is taken here, since the pieces a cycle is reduced from already hold
    // magnitudes.
    w.torque = e.equivalentTorque;
    w.speed = e.equivalentSpeed;
    w.shaft = shaft;
    w.ratioIndex = ratioIndex;
    w.life = EquivalentFullTurnLife(life, sector);
    w.sector = sector;
    w.cycle = true;
    w.peakTorque = e.peakTorque;
    setLifeFactors(w);
    return w;
}

SizeStep EvaluateSize(const SizeWalk& w, int size)
{
    SizeStep s;
    s.rating = LookupRating(size, w.ratioIndex, w.shaft, w.speed);
    const Rating& rating = s.rating;
    s.admissibleTorque = static_cast<float>(static_cast<double>(rating.ratedTorque) * w.lifeFactor);

    if (w.cycle) {
        // The peak is carried to the output with the starting efficiency, whereas the running
        // torque below uses the efficiency at the walk's speed.
        s.peakTorque = outputTorque(w.peakTorque, w.shaft, rating, rating.startEfficiency);
        s.peakExcluded = static_cast<double>(rating.maxTorque) < s.peakTorque;
    }

    s.outputTorque = outputTorque(w.torque, w.shaft, rating, rating.efficiency);

    // The cycle selection takes its rating back from the admissible torque
    // rather than using the rating itself.
    const double rated = w.cycle ? static_cast<double>(s.admissibleTorque) / w.lifeFactor
                                 : static_cast<double>(rating.ratedTorque);
    // An output torque that rounds to 0 (a cycle of denormal torques) wears
    // nothing: its life is unbounded rather than 0 / 0.
    const double reached =
        s.outputTorque == 0.0f
            ? std::numeric_limits<double>::infinity()
            : kShownLife * static_cast<double>(Power(rated / s.outputTorque, 3.0f)) - kLifeOffset;
    // Turns full-turn life back into life at the given sector, the reverse of
    // EquivalentFullTurnLife. With a rated torque twice the output torque, the full-turn life is
    // 27000 × 8 - 1000 = 215000 h, and a sector of 90 shows a quarter of it, 53750 h.
    s.shownLife = reached * w.sector / 360.0;

    // With a reduced factor of 0.97 and an output torque of 100 Nm, an admissible 98 Nm passes
    // here and 96 Nm does not; 100 Nm or more passes the main test instead. Neither test looks at
    // peakExcluded, so callers must check that first.
    s.alternative =
        static_cast<double>(w.reducedLifeFactor) * s.outputTorque <= s.admissibleTorque &&
        s.admissibleTorque < s.outputTorque;
    s.main = s.admissibleTorque >= s.outputTorque;
    return s;
}

std::string MainLifeText(double shownLife)
{
    // Exactly 500000 is still printed as a number; an infinite life takes the capped text.
    return shownLife > kShownLifeCap ? std::string(">500000") : wholeText(shownLife);
}

void WalkSizes(const SizeWalk& w, SelectionResult& main, SelectionResult& alternative)
{
    for (int i = 0; i < kSizesTried; ++i) {
        const SizeStep s = EvaluateSize(w, i);
        // A size excluded by its peak torque cannot become the alternative either.
        if (s.peakExcluded)
            continue;
        // The alternative's life is written without the cap that MainLifeText applies.
        if (s.alternative)
            fill(alternative, i, s.rating, wholeText(s.shownLife));
        if (s.main) {
            fill(main, i, s.rating, MainLifeText(s.shownLife));
            // Stopping here leaves SharedState.LastLookup on the chosen size.
            return;
        }
    }
}

float UniformMotorSpeed(float speed, ReferenceShaft shaft, int ratioIndex)
{
    const float n = std::fabs(speed);
    return shaft == InputShaft
               ? n
               : static_cast<float>(static_cast<double>(n) * NominalRatioValue(ratioIndex));
}

std::int64_t EquivalentFullTurnLife(std::int32_t life, std::int32_t sector)
{
    // A life of 10000 h over a sector of 90 degrees wears like 40000 h of full turns.
    const double l = static_cast<double>(static_cast<std::int64_t>(life) * 360) / sector;
    // A zero sector yields infinity, or NaN when the life is 0 too; the negated comparison below
    // catches both before the cast.
    const double r = RoundHalfEven(l);
    // Only an out-of-range sector (refused at entry) gets here unbounded.
    if (!(std::fabs(r) < 9.0e18))
        return std::isnan(r) || r > 0 ? std::numeric_limits<std::int64_t>::max()
                                      : std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

std::string SelectUniformLoad(float torque, float speed, ReferenceShaft shaft, int ratioIndex)
{
    const SizeWalk w =
        UniformSizeWalk(torque, speed, shaft, ratioIndex, SharedState.CurrentApplication.life,
                        SharedState.CurrentApplication.sector);

    clear(SharedState.Main);
    clear(SharedState.Alternative);
    // Set whether or not a size is found.
    SharedState.MotorSpeed = UniformMotorSpeed(speed, shaft, ratioIndex);

    WalkSizes(w, SharedState.Main, SharedState.Alternative);
    return SharedState.Main.found ? std::string() : notice(SharedState.Alternative.found);
}

std::vector<SubPeriod> CutIntoSubPeriods(const ApplicationRecord& record, int periodCount)
{
    std::vector<SubPeriod> pieces;
    // The clamp keeps the index inside the record's periods; a negative count gives no pieces.
    const int n = std::clamp(periodCount, 0, kMaxPeriods);
    pieces.reserve(static_cast<std::size_t>(3 * n));
    auto f = [](double x) { return static_cast<float>(x); };

    for (int j = 0; j < n; ++j) {
        const auto k = static_cast<std::size_t>(j);
        const float d = std::fabs(record.duration[k]);
        const double D = d;
        const double ci = record.torqueStart[k];
        const double cf = record.torqueEnd[k];
        const double vi = record.speedStart[k];
        const double vf = record.speedEnd[k];
        const float aci = f(std::fabs(ci));
        const float acf = f(std::fabs(cf));
        const float avi = f(std::fabs(vi));
        const float avf = f(std::fabs(vf));

        // A zero duration (refused at entry) has no instant to cut at.
        const bool speedReverses = d != 0.0f && std::fabs(vi + vf) != std::fabs(vi) + std::fabs(vf);
        // For speed and torque alike, the two sums differ only when the end values have opposite
        // signs: -100 and 300 give 200 against 400. A ramp that merely starts or ends at zero is
        // not cut.
        const bool torqueReverses =
            d != 0.0f && std::fabs(ci + cf) != std::fabs(ci) + std::fabs(cf);

        // Time of the zero on a linear ramp: from -100 to 300 rpm over 8 s it is 8 × 100 / 400 = 2
        // s.
        const float tS = speedReverses ? f(D * std::fabs(vi) / std::fabs(vi - vf)) : 0.0f;
        const float tC = torqueReverses ? f(D * std::fabs(ci) / std::fabs(ci - cf)) : 0.0f;
        // Torque at the speed's zero, speed at the torque's zero.
        const float cs = d != 0.0f ? f(std::fabs(ci + (tS / D) * (cf - ci))) : aci;
        // Without a torque crossing tC is 0 and this is just the starting speed, which the
        // branches for that case do not use.
        const float nc = d != 0.0f ? f(std::fabs(vi + (tC / D) * (vf - vi))) : avi;

        if (!speedReverses && !torqueReverses) {
            pieces.push_back({d, aci, acf, avi, avf});
        } else if (speedReverses && !torqueReverses) {
            pieces.push_back({tS, aci, cs, avi, 0.0f});
            // The rest of the period is taken from the ramp itself: in the 8 s example, 8 × 300 /
            // 400 = 6 s.
            pieces.push_back({f(D * std::fabs(vf) / std::fabs(vf - vi)), cs, acf, 0.0f, avf});
        } else if (torqueReverses && !speedReverses) {
            pieces.push_back({tC, aci, 0.0f, avi, nc});
            pieces.push_back({f(D * std::fabs(cf) / std::fabs(cf - ci)), 0.0f, acf, nc, avf});
        } else if (tS < tC) {
            // With two crossings the earlier one ends the first piece, so the pieces stay in time
            // order and each quantity reaches zero at its own cut.
            pieces.push_back({tS, aci, cs, avi, 0.0f});
            pieces.push_back({f(static_cast<double>(tC) - tS), cs, 0.0f, 0.0f, nc});
            pieces.push_back({f(D - tC), 0.0f, acf, nc, avf});
        } else {
            // Crossings at the same instant also come here; the middle piece then lasts 0 s and
            // adds no time.
            pieces.push_back({tC, aci, 0.0f, avi, nc});
            pieces.push_back({f(static_cast<double>(tS) - tC), 0.0f, cs, nc, 0.0f});
            pieces.push_back({f(D - tS), cs, acf, 0.0f, avf});
        }
    }
    return pieces;
}

CycleEquivalence ReduceCycle(const std::vector<SubPeriod>& pieces)
{
    CycleEquivalence e;
    for (const SubPeriod& p : pieces) {
        const bool turning = p.n1 != 0.0f || p.n2 != 0.0f;
        const float meanSpeed =
            static_cast<float>(std::fabs((static_cast<double>(p.n1) + p.n2) / 2.0));
        // Strict comparisons: among equal torques the first in cycle order
        // fixes the speed.
        if (p.c1 > e.referenceTorque && turning) {
            e.referenceTorque = p.c1;
            e.equivalentSpeed = meanSpeed;
        }
        // Tested after c1 may have raised the reference, so a piece rising from 50 to 80 Nm ends
        // with 80 and the same mean speed.
        if (p.c2 > e.referenceTorque && turning) {
            e.referenceTorque = p.c2;
            e.equivalentSpeed = meanSpeed;
        }
        // Standstill and unloaded pieces count here too, so idle time lowers the weighted hours.
        e.totalTime = static_cast<float>(static_cast<double>(e.totalTime) + p.t);
        e.peakTorque = std::max(e.peakTorque, p.c1);
        e.peakTorque = std::max(e.peakTorque, p.c2);
    }

    // Each term is the time the piece would last at (C_ref, N_ref) under a
    // cube law of torque and a linear law of speed.
    const double cRef = e.referenceTorque;
    // A second pass is needed because every term is relative to the reference torque and speed,
    // known only once all pieces have been seen.
    for (const SubPeriod& p : pieces) {
        const bool loaded = p.c1 != 0.0f || p.c2 != 0.0f;
        const bool turning = p.n1 != 0.0f || p.n2 != 0.0f;
        // A piece that gets past this has torque while turning, so the reference torque divided by
        // below is not zero.
        if (!loaded || !turning)
            continue;
        const double a = p.c1 / cRef;
        const double b = p.c2 / cRef;
        // A piece held at the reference torque and speed gives 2 × 2 × 2 / 8 = 1 times its
        // duration; at half the torque it gives 0.5 × 1 × 2 / 8, one eighth of it.
        const double term = (a * a + b * b) * ((static_cast<double>(p.c1) + p.c2) / cRef) *
                            (static_cast<double>(p.n1) + p.n2) * p.t / (8.0 * e.equivalentSpeed);
        e.weightedTime = static_cast<float>(static_cast<double>(e.weightedTime) + term);
    }

    if (e.weightedTime != 0.0f)
        e.weightedHours =
            static_cast<float>(kTestLife * static_cast<double>(e.weightedTime) / e.totalTime);
    // Without load the equivalent torque stays 0, though the peak torque may be set.
    if (e.weightedHours == 0.0f)
        return e;

    // A cycle always at its reference load has 26000 weighted hours, so the ratio is 27000 / 27000
    // and the equivalent torque equals the reference torque.
    e.equivalentTorque = static_cast<float>(
        cRef * Power((static_cast<double>(e.weightedHours) + kLifeOffset) / kShownLife, kOneThird));
    return e;
}

float CycleMotorSpeed(const ApplicationRecord& record, int periodCount, ReferenceShaft shaft,
                      int ratioIndex)
{
    float largest = 0.0f;
    const int n = std::clamp(periodCount, 0, kMaxPeriods);
    for (int j = 0; j < n; ++j) {
        const auto k = static_cast<std::size_t>(j);
        // Speed varies linearly within a period, so its largest magnitude is at one of the two
        // ends.
        largest =
            std::max({largest, std::fabs(record.speedStart[k]), std::fabs(record.speedEnd[k])});
    }
    if (shaft != InputShaft)
        largest = static_cast<float>(static_cast<double>(largest) * NominalRatioValue(ratioIndex));
    return largest;
}

LoadCycleOutcome SelectLoadCycle(int periodCount, int ratioIndex)
{
    const ApplicationRecord& record = SharedState.CurrentApplication;
    const ReferenceShaft shaft = SharedState.CycleReferenceShaft == 1 ? InputShaft : OutputShaft;

    SharedState.MotorSpeed = CycleMotorSpeed(record, periodCount, shaft, ratioIndex);

    const std::vector<SubPeriod> pieces = CutIntoSubPeriods(record, periodCount);
    const CycleEquivalence e = ReduceCycle(pieces);

    LoadCycleOutcome out;
    out.pieces = static_cast<int>(pieces.size());
    out.equivalentSpeed = e.equivalentSpeed;
    out.peakTorque = e.peakTorque;
    out.equivalentTorque = e.equivalentTorque;
    // Returns before the proposals are cleared: a cycle without load changes MotorSpeed but leaves
    // Main and Alternative as they were.
    if (e.weightedHours == 0.0f) {
        out.noLoad = true;
        return out;
    }

    const SizeWalk w = CycleSizeWalk(e, shaft, ratioIndex, record.life, record.sector);

    clear(SharedState.Main);
    clear(SharedState.Alternative);
    WalkSizes(w, SharedState.Main, SharedState.Alternative);
    if (!SharedState.Main.found)
        out.notice = notice(SharedState.Alternative.found);
    return out;
}

} // namespace kalvent
