#pragma once

#include <cstdint>
#include <string>

namespace kalvent {

// Nearest integer, halves to even (the default rounding mode).
double RoundHalfEven(double x);
// The same, as a 32-bit integer (saturating at the range ends).
std::int32_t RoundToInt(double x);

// The printf pattern "%<-><width>.<decimals>f": the exact decimal value of x
// with its digits rounded half away from zero (0.125 gives "0.13"), padded
// with blanks to `width` characters, on the right when leftAlign. "." is the
// decimal separator whatever the locale. Longer results are not cut.
std::string FormatFixed(double x, int decimals, int width = 0, bool leftAlign = false);

// Shortest text that reads back as a double rounded to 32 bits to exactly f.
std::string FloatRoundTripText(float f);

} // namespace kalvent
