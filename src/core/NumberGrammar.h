#pragma once

#include "core/Types.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvent {

// The rules of typed numbers, shared by the entry fields, the cycle grid,
// cycle tables and kalvent-cli. Texts are UTF-8; any character outside
// ASCII makes a text no number. "." is the only decimal separator whatever
// the locale; "inf", "nan", hexadecimal and "," are not numbers.

// Why a text was not read as a number.
enum class NumberRefusal : std::uint8_t {
    None,        // read
    NotANumber,  // outside the grammar (a whole number: also outside 32 bits)
    BeyondRange, // a well-formed decimal whose magnitude no 32-bit float holds
};

struct WholeNumberReading {
    std::int32_t value = 0; // 0 unless read
    NumberRefusal refusal = NumberRefusal::None;
    bool ok() const { return refusal == NumberRefusal::None; }
};

struct DecimalNumberReading {
    float value = 0; // 0 unless read
    NumberRefusal refusal = NumberRefusal::None;
    bool ok() const { return refusal == NumberRefusal::None; }
};

// "" and "-", the texts of a number being started, read as 0.
//
// Whole numbers: optional leading blanks, an optional sign, decimal digits,
// within the signed 32-bit range.
WholeNumberReading ReadWholeNumber(std::string_view text);

// Decimals: optional blanks around, an optional sign, digits with at most
// one ".", an optional exponent (E or e, optional sign, digits). Read as a
// double, then rounded to a 32-bit float; a value too small for a double
// reads as 0.
DecimalNumberReading ReadDecimalNumber(std::string_view text);

// The reasons, in the program's own words (UTF-8, "\n" line feeds).
std::string WholeNumberRefusalText(Language language);
std::string DecimalNumberRefusalText(Language language);
// "<shown> dépasse la plage des nombres réels." / "... is beyond the range
// of real numbers."
std::string BeyondRangeText(std::string_view shown, Language language);

// The shortest plain decimal (digits, at most one ".", no exponent) that
// ReadDecimalNumber reads back as exactly f. f must be finite.
std::string PlainDecimalText(float f);

} // namespace kalvent
