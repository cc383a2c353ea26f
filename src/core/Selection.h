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

} // namespace kalvent
