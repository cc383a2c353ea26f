#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>

namespace kalvent {

// Label of a size index 0..10 ("25" .. "200"); any other index leaves text
// unchanged.
void SizeLabel(int size, std::string& text);
// The exact ratio of a gearing in SharedState.CurrentLanguage ("1/5.125",
// "5.125 :1"); a pair outside the catalogue leaves text unchanged.
void ExactRatioText(std::int32_t z1, std::int32_t z2, std::string& text);
// An exact-ratio text of the catalogue, in either language, as `language`
// writes it: "1/5.2" and "5.2 :1" name the same ratio. Any other text comes
// back as it is.
std::string ExactRatioTextIn(const std::string& text, Language language);

// Nominal ratio value of index 0..8: 5.2, 7.25, ... 90.
float NominalRatioValue(int ratioIndex);

// Rating of (size, ratio) at `speed` rpm on the reference shaft (>= 0).
// Leaves maxTorque, Z1 and Z2 in SharedState.LastLookup.
Rating LookupRating(int size, int ratioIndex, ReferenceShaft shaft, float speed);

// Speed factor at wheel speed Nw (rpm) and sliding speed vs (m/s), <= 1.
float SpeedFactor(float wheelSpeed, float slidingSpeed);

// e^(exponent × ln base) rounded to 32 bits; base > 0.
float Power(double base, float exponent);
// sin x / cos x rounded to 32 bits.
float Tangent(float x);

// The 32-bit float nearest to 1/3, the exponent of every cube root.
inline constexpr float kOneThird = 1.0f / 3.0f;

} // namespace kalvent
