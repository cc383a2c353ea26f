#pragma once

#include "core/ApplicationRecord.h"
#include "core/Types.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kalvent {

// Sizes a uniform load of `torque` Nm at `speed` rpm on `shaft`. Reads life,
// sector and language from SharedState, writes Main, Alternative and
// MotorSpeed. Returns the out-of-range notice, empty when Main was found.
// A negative torque or speed is sized by its magnitude.
std::string SelectUniformLoad(float torque, float speed, ReferenceShaft shaft, int ratioIndex);

struct LoadCycleOutcome {
    bool noLoad = false;        // no piece has both torque and speed
    float equivalentSpeed = 0;  // N_ref, rpm at the reference shaft
    float equivalentTorque = 0; // C_eq, Nm at the reference shaft
    float peakTorque = 0;       // C_peak
    int pieces = 0;             // number of sub-periods
    std::string notice;         // empty when Main was found or no load
};

// Sizes the cycle of the first `periodCount` periods of
// SharedState.CurrentApplication on SharedState.CycleReferenceShaft.
LoadCycleOutcome SelectLoadCycle(int periodCount, int ratioIndex);

// A piece of one period in which torque and speed keep their direction:
// magnitudes only, varying linearly from (c1, n1) to (c2, n2).
struct SubPeriod {
    float t = 0;  // s
    float c1 = 0; // Nm
    float c2 = 0; // Nm
    float n1 = 0; // rpm
    float n2 = 0; // rpm
};

// Cuts periods 1..periodCount of `record` at every zero crossing of speed
// or torque: one to three pieces per period, in time order.
std::vector<SubPeriod> CutIntoSubPeriods(const ApplicationRecord& record, int periodCount);

// The load of a cycle reduced to one torque at one speed.
struct CycleEquivalence {
    float referenceTorque = 0;  // C_ref: largest torque while turning, Nm
    float equivalentSpeed = 0;  // N_ref: mean speed of C_ref's piece, rpm
    float peakTorque = 0;       // C_peak: largest torque, standstill included
    float totalTime = 0;        // T_tot, s
    float weightedTime = 0;     // W: torque-cubed, speed-weighted running time, s
    float weightedHours = 0;    // W_e = 26000 W / T_tot, h; 0 means no load
    float equivalentTorque = 0; // C_eq, Nm; left 0 when there is no load
};

CycleEquivalence ReduceCycle(const std::vector<SubPeriod>& pieces);

// Largest |Vi|, |Vf| of periods 1..periodCount, referred to the input shaft
// (times the nominal ratio value when the cycle is given on the output).
float CycleMotorSpeed(const ApplicationRecord& record, int periodCount, ReferenceShaft shaft,
                      int ratioIndex);

// Equivalent full-turn life round(H × 360 / S), hours. The product is taken
// in 64 bits, so every life that fits the record's field is sized.
std::int64_t EquivalentFullTurnLife(std::int32_t life, std::int32_t sector);

// The load and life of one size walk, on the reference shaft: what the test
// at each size needs. Both selections and the comparison build it through
// the two routines below.
struct SizeWalk {
    float torque = 0; // T or C_eq, not negative
    float speed = 0;  // n or N_ref, not negative
    ReferenceShaft shaft = OutputShaft;
    int ratioIndex = 0;
    std::int64_t life = 0; // L, equivalent full-turn life
    std::int32_t sector = 360;
    bool cycle = false;          // load cycle: peak test, C taken back from Ca
    float peakTorque = 0;        // C_peak, for the peak test
    float lifeFactor = 0;        // (26000 / (L + 1000))^(1/3)
    float reducedLifeFactor = 0; // G = ((0.9 L + 1000) / (L + 1000))^(1/3)
};

// A uniform load of `torque` Nm at `speed` rpm (sized by their magnitudes),
// life H and sector S.
SizeWalk UniformSizeWalk(float torque, float speed, ReferenceShaft shaft, int ratioIndex,
                         std::int32_t life, std::int32_t sector);
// The equivalent load of a cycle that has a load.
SizeWalk CycleSizeWalk(const CycleEquivalence& e, ReferenceShaft shaft, int ratioIndex,
                       std::int32_t life, std::int32_t sector);

// The figures and the tests of one size of a walk.
struct SizeStep {
    Rating rating;              // LookupRating at the walk's speed
    float admissibleTorque = 0; // Ca = C × lifeFactor, Nm
    float peakTorque = 0;       // cycle: Cp, the peak torque at the output, Nm
    bool peakExcluded = false;  // cycle: Cmax < Cp, the size is skipped
    float outputTorque = 0;     // To, Nm
    double shownLife = 0;       // U × S / 360, h; infinite when To is 0
    bool alternative = false;   // G × To <= Ca < To
    bool main = false;          // Ca >= To
};

// Size 0..10 of the walk. Leaves the lookup in SharedState.LastLookup.
SizeStep EvaluateSize(const SizeWalk& walk, int size);

// Sizes 0..9 in order, as both selections walk them: fills `alternative`
// from the last size that passes its test before the first size that
// passes the main test, which fills `main`. Neither is cleared first.
void WalkSizes(const SizeWalk& walk, SelectionResult& main, SelectionResult& alternative);

// The main proposal's life text for U × S / 360: the rounded whole number,
// or ">500000" above 500000 hours.
std::string MainLifeText(double shownLife);

// Input-shaft speed of a uniform load: |n|, or |n| × the nominal ratio
// value when n is given on the output shaft.
float UniformMotorSpeed(float speed, ReferenceShaft shaft, int ratioIndex);

} // namespace kalvent
