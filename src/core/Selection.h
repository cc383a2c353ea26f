#pragma once

#include "core/Types.h"

#include <string>

namespace kalvent {

// Sizes a uniform load of `torque` Nm at `speed` rpm on `shaft`. Reads life,
// sector and language from SharedState, writes Main, Alternative and
// MotorSpeed. Returns the out-of-range notice, empty when Main was found.
std::string SelectUniformLoad(float torque, float speed, ReferenceShaft shaft, int ratioIndex);

struct LoadCycleOutcome {
    bool noLoad = false;          // no piece has both torque and speed
    float equivalentSpeed = 0;    // N_ref, rpm at the reference shaft
    float equivalentTorque = 0;   // C_eq, Nm at the reference shaft
    float peakTorque = 0;         // C_peak
    int pieces = 0;               // number of sub-periods
    std::string notice;           // empty when Main was found or no load
};

// Sizes the cycle of the first `periodCount` periods of
// SharedState.CurrentApplication on SharedState.CycleReferenceShaft.
LoadCycleOutcome SelectLoadCycle(int periodCount, int ratioIndex);

} // namespace kalvent
