#pragma once

#include "core/EfficiencyLaw.h"
#include "core/Types.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kalvent {

// Which proposal of the selection a size is.
enum class SizeRole { None, Main, Alternative };

// Why a size is shown apart: Request for size "200", which the selections
// never try (its figures are for a request to the maker); Peak for a size
// that a cycle's peak torque rules out.
enum class SizeNote { None, Request, Peak };

// The figures of one size for the compared application, as the selection of
// its kind computes them at that size. Torques are Nm at the output shaft.
struct SizeFigures {
    int size = 0;
    std::string sizeLabel;
    float ratedTorque = 0;      // C
    float admissibleTorque = 0; // Ca, C corrected for the required life
    float outputTorque = 0;     // To; a cycle's C_eq at N_ref referred to the output
    // 100 × To / Ca; none when Ca <= 0 (a rating extrapolated past the
    // speed-factor table).
    std::optional<double> utilisation;
    // The proposal's text on its own row; elsewhere the main proposal's
    // rounding of U × S / 360, ">500000" above 500000, "0" when U × S / 360
    // is negative or C <= 0.
    std::string lifeText;
    float efficiency = 0;      // η, fraction, of the rating lookup
    float startEfficiency = 0; // η0
    std::int32_t maxTorque = 0;
    float peakTorque = 0;       // cycle only: Cp, as the peak test refers it
    double peakUtilisation = 0; // cycle only: 100 × Cp / Tmax
    double lossPower = 0;       // uniform only: W lost in the mesh at To
    SelfLocking selfLocking = SelfLocking::No;
    SizeRole role = SizeRole::None;
    SizeNote note = SizeNote::None;
};

// The selection of the application with only the nominal ratio replaced.
struct RatioFigures {
    int ratioIndex = 0;
    float motorSpeed = 0; // rpm at the input shaft
    // The motor speed would exceed 6000 rpm: not sized, both proposals are
    // left empty (found false).
    bool beyondSpeed = false;
    SelectionResult main;
    SelectionResult alternative;
};

struct Comparison {
    bool cycle = false;
    // A cycle in which no piece has both torque and speed: nothing is sized
    // and the tables are left empty, as the selection sizes nothing.
    bool noLoad = false;
    std::int64_t equivalentLife = 0; // L = round(H × 360 / S), h
    // The load sized, on the reference shaft: |T| and |n| for a uniform
    // load, C_eq and N_ref for a cycle.
    float equivalentTorque = 0;
    float equivalentSpeed = 0;
    float motorSpeed = 0; // rpm at the input shaft, as the selection sets it
    std::array<SizeFigures, kSizeCount> sizes;
    std::array<RatioFigures, kRatioCount> ratios;
};

// The comparison of a uniform load, with the arguments of SelectUniformLoad
// and its reading of life, sector and language from SharedState. Leaves
// SharedState as it was.
Comparison CompareUniformLoad(float torque, float speed, ReferenceShaft shaft, int ratioIndex);

// The comparison of the cycle that SelectLoadCycle(periodCount, ratioIndex)
// sizes, read from SharedState in the same way. Leaves SharedState as it was.
Comparison CompareLoadCycle(int periodCount, int ratioIndex);

// The highest input-shaft speed that a ratio is sized for, rpm.
inline constexpr double kMaxMotorSpeed = 6000.0;

} // namespace kalvent
