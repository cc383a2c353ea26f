#pragma once

// JSON text written directly, as Qt's compact QJsonDocument writes the same
// values: one result line costs no JSON objects.

#include <cstdint>
#include <string>
#include <string_view>

namespace kalvent::cli {

// A number as QJsonValue(double) writes it: a whole number up to 2^53 in
// magnitude as an integer (so -0 is "0"), "null" for infinities and NaN,
// otherwise the shortest text that reads back to the same double, in
// decimal or exponent form ("1e+16", "1e-05"), whichever is shorter,
// decimal on a tie; the decimal form of a large number ends in zeros after
// its shortest digits.
void AppendJsonNumber(std::string& out, double value);
void AppendJsonInteger(std::string& out, std::int64_t value);
// A string, quoted, from UTF-8 text: ", \ and the control characters
// escaped as Qt escapes them, the rest as it is. Text that is not UTF-8 is
// first decoded as QString::fromUtf8 decodes it.
void AppendJsonString(std::string& out, std::string_view utf8);

} // namespace kalvent::cli
