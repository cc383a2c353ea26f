#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kalvent {

enum Language : std::uint8_t { French = 0, English = 1 };

// 1 = input (high-speed, worm) shaft, 0 = output (low-speed, wheel) shaft.
// Item 0 of the entry windows' shaft group is the input shaft.
enum ReferenceShaft : std::uint8_t { OutputShaft = 0, InputShaft = 1 };

inline constexpr int kSizeCount = 11;  // gearhead size indexes 0..10
inline constexpr int kSizesTried = 10; // the selections try 0..9
inline constexpr int kRatioCount = 9;  // nominal ratio indexes 0..8
inline constexpr int kMaxPeriods = 14;

// Message box kinds and results, as every caller compares them.
enum MessageKind : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };
enum MessageButton : unsigned {
    mbYes = 1u << 0,
    mbNo = 1u << 1,
    mbOK = 1u << 2,
    mbCancel = 1u << 3
};
enum MessageResult : int { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Result of one catalogue lookup.
struct Rating {
    float ratedTorque = 0; // Nm at the wheel, 25000 h at the given speed
    std::int32_t maxTorque = 0;
    std::int32_t wormThreads = 0; // Z1
    std::int32_t wheelTeeth = 0;  // Z2
    float leadAngle = 0;          // radians
    float slidingFactor = 0;      // m/s of sliding speed per rpm of the worm
    float efficiency = 0;         // fraction, worm driving, running
    float startEfficiency = 0;    // fraction, worm driving, at start
};

// One proposal of a selection. Texts are plain ASCII.
struct SelectionResult {
    bool found = false;
    int size = 0;
    std::string sizeLabel;
    std::string exactRatioText;
    std::string lifeText;
    std::string efficiencyText;
    float leadAngle = 0;
    float slidingFactor = 0;
};

} // namespace kalvent
