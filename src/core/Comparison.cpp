#include "core/Comparison.h"

#include "core/Catalogue.h"
#include "core/Selection.h"
#include "core/SharedState.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace kalvent {

namespace {

// The application as both kinds of load give it to the comparison: the walk
// and the motor speed of the selection for any nominal ratio.
struct Application {
    bool cycle = false;
    ReferenceShaft shaft = OutputShaft;
    int ratioIndex = 0;
    // |n|, or the cycle's largest |Vi|, |Vf|: the speed on the reference
    // shaft from which the motor speed follows.
    float largestSpeed = 0;
    std::function<SizeWalk(int)> walkFor;
    std::function<float(int)> motorSpeedFor;
};

// The lookups of the comparison leave no trace in SharedState.
class KeepLastLookup {
public:
    KeepLastLookup() : m_kept(SharedState.LastLookup) {}
    ~KeepLastLookup() { SharedState.LastLookup = m_kept; }
    KeepLastLookup(const KeepLastLookup&) = delete;
    KeepLastLookup& operator=(const KeepLastLookup&) = delete;

private:
    LastLookupValues m_kept;
};

// The motor speed before its rounding to 32 bits, as the load-cycle entry
// compares it with the 6000 rpm limit.
bool beyondSpeed(const Application& a, int ratioIndex)
{
    const double speed = a.shaft == InputShaft
                             ? static_cast<double>(a.largestSpeed)
                             : static_cast<double>(a.largestSpeed) * NominalRatioValue(ratioIndex);
    return speed > kMaxMotorSpeed;
}

// The life of a size that is no proposal, by the main proposal's rule. A
// rating of 0 or below (past the speed-factor table) and a load beyond what
// the size carries for the offset's 1000 h reach no life at all.
std::string lifeTextOf(const SizeStep& s)
{
    if (s.rating.ratedTorque <= 0.0f || s.shownLife < 0.0)
        return "0";
    return MainLifeText(s.shownLife);
}

// Power lost in the mesh while the output delivers To at the output speed,
// W: the output power times (1 / η − 1).
double lossPower(const SizeWalk& w, const SizeStep& s)
{
    const double outputSpeed =
        w.shaft == InputShaft
            ? static_cast<double>(w.speed) * s.rating.wormThreads / s.rating.wheelTeeth
            : static_cast<double>(w.speed);
    const double outputPower =
        static_cast<double>(s.outputTorque) * outputSpeed * 2.0 * std::numbers::pi / 60.0;
    return outputPower * (1.0 / static_cast<double>(s.rating.efficiency) - 1.0);
}

SizeFigures sizeFigures(const Application& a, const SizeWalk& w, const SizeStep& s, int size,
                        float motorSpeed, const SelectionResult& main,
                        const SelectionResult& alternative)
{
    SizeFigures f;
    f.size = size;
    SizeLabel(size, f.sizeLabel);
    f.ratedTorque = s.rating.ratedTorque;
    f.admissibleTorque = s.admissibleTorque;
    f.outputTorque = s.outputTorque;
    if (s.admissibleTorque > 0.0f)
        f.utilisation = 100.0 * static_cast<double>(s.outputTorque) / s.admissibleTorque;
    f.efficiency = s.rating.efficiency;
    f.startEfficiency = s.rating.startEfficiency;
    f.maxTorque = s.rating.maxTorque;
    if (a.cycle) {
        f.peakTorque = s.peakTorque;
        f.peakUtilisation = 100.0 * static_cast<double>(s.peakTorque) / s.rating.maxTorque;
    } else {
        f.lossPower = lossPower(w, s);
    }
    f.selfLocking = SelfLockingOf(s.rating.leadAngle, s.rating.slidingFactor, motorSpeed);

    if (main.found && main.size == size) {
        f.role = SizeRole::Main;
        f.lifeText = main.lifeText;
    } else if (alternative.found && alternative.size == size) {
        f.role = SizeRole::Alternative;
        f.lifeText = alternative.lifeText;
    } else {
        f.lifeText = lifeTextOf(s);
    }

    if (size >= kSizesTried)
        f.note = SizeNote::Request;
    else if (s.peakExcluded)
        f.note = SizeNote::Peak;
    return f;
}

void compare(const Application& a, Comparison& out)
{
    const KeepLastLookup keep;
    const SizeWalk walk = a.walkFor(a.ratioIndex);
    out.equivalentLife = walk.life;

    // The proposals, from the selection's own walk.
    SelectionResult main;
    SelectionResult alternative;
    WalkSizes(walk, main, alternative);

    for (int i = 0; i < kSizeCount; ++i)
        out.sizes[static_cast<std::size_t>(i)] =
            sizeFigures(a, walk, EvaluateSize(walk, i), i, out.motorSpeed, main, alternative);

    for (int r = 0; r < kRatioCount; ++r) {
        RatioFigures& ratio = out.ratios[static_cast<std::size_t>(r)];
        ratio.ratioIndex = r;
        ratio.motorSpeed = a.motorSpeedFor(r);
        ratio.beyondSpeed = beyondSpeed(a, r);
        if (!ratio.beyondSpeed)
            WalkSizes(a.walkFor(r), ratio.main, ratio.alternative);
    }
}

} // namespace

Comparison CompareUniformLoad(float torque, float speed, ReferenceShaft shaft, int ratioIndex)
{
    const std::int32_t life = SharedState.CurrentApplication.life;
    const std::int32_t sector = SharedState.CurrentApplication.sector;

    Application a;
    a.shaft = shaft;
    a.ratioIndex = ratioIndex;
    a.largestSpeed = std::fabs(speed);
    a.walkFor = [=](int r) { return UniformSizeWalk(torque, speed, shaft, r, life, sector); };
    a.motorSpeedFor = [=](int r) { return UniformMotorSpeed(speed, shaft, r); };

    Comparison out;
    out.equivalentTorque = std::fabs(torque);
    out.equivalentSpeed = std::fabs(speed);
    out.motorSpeed = a.motorSpeedFor(ratioIndex);
    compare(a, out);
    return out;
}

Comparison CompareLoadCycle(int periodCount, int ratioIndex)
{
    const ApplicationRecord& record = SharedState.CurrentApplication;
    const ReferenceShaft shaft = SharedState.CycleReferenceShaft == 1 ? InputShaft : OutputShaft;
    const CycleEquivalence e = ReduceCycle(CutIntoSubPeriods(record, periodCount));

    Application a;
    a.cycle = true;
    a.shaft = shaft;
    a.ratioIndex = ratioIndex;
    a.largestSpeed = CycleMotorSpeed(record, periodCount, InputShaft, ratioIndex);
    a.walkFor = [&](int r) { return CycleSizeWalk(e, shaft, r, record.life, record.sector); };
    a.motorSpeedFor = [&](int r) { return CycleMotorSpeed(record, periodCount, shaft, r); };

    Comparison out;
    out.cycle = true;
    out.equivalentTorque = e.equivalentTorque;
    out.equivalentSpeed = e.equivalentSpeed;
    out.motorSpeed = a.motorSpeedFor(ratioIndex);
    // As the selection: no load, nothing sized.
    if (e.weightedHours == 0.0f) {
        out.noLoad = true;
        out.equivalentLife = EquivalentFullTurnLife(record.life, record.sector);
        return out;
    }
    compare(a, out);
    return out;
}

} // namespace kalvent
