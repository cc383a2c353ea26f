#include "core/NumberGrammar.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace kalvent {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsStartOfNumber(std::string_view text)
{
    return text.empty() || text == "-";
}

} // namespace

WholeNumberReading ReadWholeNumber(std::string_view s)
{
    if (IsStartOfNumber(s))
        return {};
    const WholeNumberReading refused{0, NumberRefusal::NotANumber};
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size())
        return refused;
    // Accumulated in 64 bits and stopped just past the 32-bit range, so
    // leading zeros are harmless and nothing overflows.
    long long value = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i]))
            return refused;
        value = value * 10 + (s[i] - '0');
        if (value > 2147483648LL)
            return refused;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return refused;
    return {static_cast<std::int32_t>(value), NumberRefusal::None};
}

DecimalNumberReading ReadDecimalNumber(std::string_view s)
{
    if (IsStartOfNumber(s))
        return {};
    const DecimalNumberReading refused{0.0f, NumberRefusal::NotANumber};
    const DecimalNumberReading beyond{0.0f, NumberRefusal::BeyondRange};
    std::size_t i = 0;
    std::size_t end = s.size();
    while (i < end && s[i] == ' ')
        ++i;
    while (end > i && s[end - 1] == ' ')
        --end;

    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // What from_chars reads: no sign, no blanks.
    const std::size_t bodyStart = i;
    std::size_t mantissaDigits = 0;
    bool dot = false;
    // Where the first significant digit stands (10^k), to tell a value too
    // small for a double (read as 0) from one too large.
    long long leadingExponent = 0;
    bool significant = false;
    long long intDigits = 0;
    long long fracZeros = 0;
    for (; i < end && (IsDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            if (dot)
                return refused;
            dot = true;
            continue;
        }
        ++mantissaDigits;
        if (!significant && s[i] != '0') {
            significant = true;
            leadingExponent = dot ? -(fracZeros + 1) : 0;
        }
        if (!dot && significant)
            ++intDigits;
        if (dot && !significant)
            ++fracZeros;
    }
    if (mantissaDigits == 0)
        return refused;
    long long exponent = 0;
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        for (; i < end && IsDigit(s[i]); ++i) {
            ++expDigits;
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        }
        if (expDigits == 0)
            return refused;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != end)
        return refused;

    double value = 0.0;
    const auto res =
        std::from_chars(s.data() + bodyStart, s.data() + end, value, std::chars_format::general);
    if (res.ptr != s.data() + end)
        return refused;
    if (res.ec == std::errc::result_out_of_range) {
        const long long magnitude = (intDigits > 0 ? intDigits - 1 : leadingExponent) + exponent;
        if (significant && magnitude >= 0)
            return beyond;
        value = 0.0;
    } else if (res.ec != std::errc()) {
        return refused;
    }
    // Doubles from 2^128 - 2^103 up round to infinity as floats.
    const float f = static_cast<float>(negative ? -value : value);
    if (std::isinf(f))
        return beyond;
    return {f, NumberRefusal::None};
}

std::string WholeNumberRefusalText(Language language)
{
    return language == French ? "Expression non valide\n\nSeuls les chiffres sont admis."
                              : "Expression not valid\n\nDigits only accepted.";
}

std::string DecimalNumberRefusalText(Language language)
{
    return language == French ? "Expression non valide\n\nSeuls les chiffres et un point décimal "
                                "admis\n\nainsi que le signe - en tête"
                              : "Expression not valid\n\nOnly digits and one decimal separator "
                                "accepted\n\nwith sign -";
}

std::string BeyondRangeText(std::string_view shown, Language language)
{
    return std::string(shown) + (language == French ? " dépasse la plage des nombres réels."
                                                    : " is beyond the range of real numbers.");
}

std::string PlainDecimalText(float f)
{
    // The shortest fixed text of the float is the pleasant one; read as a
    // double and rounded to 32 bits it may, rarely, land on the neighbour
    // (double rounding). The shortest text of the double equal to f never
    // does: it reads back as that double exactly.
    char buf[128];
    auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    const DecimalNumberReading back = ReadDecimalNumber(text);
    if (back.ok() && back.value == f && std::signbit(back.value) == std::signbit(f))
        return text;
    res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f), std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

} // namespace kalvent
