/*
 * Reads typed numbers as a float or a 32-bit integer, without regard to the locale. Empty text and
 * a lone "-" count as 0; text that is no number, or is too large, gives nullopt. For decimals a
 * scan by hand checks the syntax and notes the magnitude, from_chars converts, and the noted
 * magnitude then tells an underflow from an overflow. Whole numbers are added up digit by digit.
 */
#include "cli/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace kalvent::cli {

namespace {

// Unlike std::isdigit, this is defined for negative char values too.
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<float> ParseDecimalText(const QString& text, bool* beyondRange)
{
    // Cleared before any return, so after a nullopt the flag separates a number that is too large
    // from text that is no number. The pointer may be null.
    if (beyondRange)
        *beyondRange = false;
    if (text.isEmpty() || text == QLatin1String("-"))
        return 0.0f;
    // Any character outside ASCII cannot be part of a number.
    for (QChar c : text) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
    }
    const std::string s = text.toStdString();
    std::size_t i = 0;
    std::size_t end = s.size();
    // Only spaces are trimmed, not tabs. Text of nothing but spaces has no digits and is refused
    // further down, unlike empty text.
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
    // Position of the first significant digit relative to the decimal
    // point, to tell an underflow (a tiny value, read as 0) from an overflow.
    long long leadingExponent = 0;
    bool significant = false;
    long long intDigits = 0;
    long long fracZeros = 0;
    for (; i < end && (isDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            if (dot)
                return std::nullopt;
            dot = true;
            continue;
        }
        ++mantissaDigits;
        // In 0.0012 two zeros follow the point before the 1, so leadingExponent is -3, as in
        // 1.2e-3.
        if (!significant && s[i] != '0') {
            significant = true;
            leadingExponent = dot ? -(fracZeros + 1) : 0;
        }
        // Counts from the first significant digit on: 0012.5 has two.
        if (!dot && significant)
            ++intDigits;
        if (dot && !significant)
            ++fracZeros;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    long long exponent = 0;
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < end && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            ++i;
        }
        std::size_t expDigits = 0;
        for (; i < end && isDigit(s[i]); ++i) {
            ++expDigits;
            // The exponent stops growing once it has six digits, so a long one can't overflow; its
            // remaining digits are still consumed.
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
        }
        if (expDigits == 0)
            return std::nullopt;
        if (expNegative)
            exponent = -exponent;
    }
    if (i != end)
        return std::nullopt;

    double value = 0.0;
    const auto res =
        std::from_chars(s.data() + bodyStart, s.data() + end, value, std::chars_format::general);
    // from_chars moves ptr past the number even when it is out of range, so this test comes before
    // the look at the error code.
    if (res.ptr != s.data() + end)
        return std::nullopt;
    if (res.ec == std::errc::result_out_of_range) {
        // The power of ten of the first significant digit. "12e400" gives 1 + 400 = 401, an
        // overflow; "0.001e-400" gives -3 - 400 = -403, which reads as 0.
        const long long magnitude = (intDigits > 0 ? intDigits - 1 : leadingExponent) + exponent;
        if (!significant || magnitude < 0) {
            value = 0.0;
        } else {
            if (beyondRange)
                *beyondRange = true;
            return std::nullopt;
        }
    } else if (res.ec != std::errc()) {
        return std::nullopt;
    }
    const float f = static_cast<float>(negative ? -value : value);
    // A second range check, for float: 1e39 fits a double but turns into infinity here.
    if (std::isinf(f)) {
        if (beyondRange)
            *beyondRange = true;
        return std::nullopt;
    }
    return f;
}

std::optional<std::int32_t> ParseWholeText(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("-"))
        return 0;
    std::size_t i = 0;
    // Working on UTF-16 units lets the digit test below refuse non-ASCII characters directly.
    const std::u16string s = text.toStdU16String();
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // A lone "+" ends here, while a lone "-" has already returned 0.
    if (i == s.size())
        return std::nullopt;
    // Accumulated in 64 bits and stopped just past the 32-bit range, so
    // leading zeros are harmless and nothing overflows.
    long long value = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < u'0' || s[i] > u'9')
            return std::nullopt;
        value = value * 10 + (s[i] - u'0');
        // The limit is one above the largest int32, so that "-2147483648" gets through; the
        // positive 2147483648 is refused by the range check after the sign is applied.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace kalvent::cli
