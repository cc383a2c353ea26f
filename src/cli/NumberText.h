#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace kalvent::cli {

// Numbers typed on the command line follow the rules of the entry fields:
// "." is the only decimal separator and no notation beyond sign, digits and
// exponent is taken ("12,5", "inf", "nan", "0x10" are refused).

// Optional leading and trailing blanks, an optional sign, digits with at
// most one ".", an optional exponent (E or e, optional sign, digits). The
// value is read as a double and rounded to 32 bits. "" and "-" give 0, as
// in the fields. Returns no value for malformed text; `beyondRange` tells
// when the text is well formed but lies beyond the 32-bit float range.
std::optional<float> ParseDecimalText(const QString& text, bool* beyondRange = nullptr);

// Optional leading blanks, an optional sign, decimal digits only, within the
// signed 32-bit range. "" and "-" give 0.
std::optional<std::int32_t> ParseWholeText(const QString& text);

} // namespace kalvent::cli
