#include "core/Numbers.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace kalvent {

double RoundHalfEven(double x)
{
    return std::nearbyint(x);
}

std::int32_t RoundToInt(double x)
{
    const double r = std::nearbyint(x);
    if (std::isnan(r))
        return 0;
    if (r >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

std::string FormatFixed(double x, int decimals, int width, bool leftAlign)
{
    std::string body;
    if (!std::isfinite(x)) {
        body = std::isnan(x) ? "nan" : (x < 0 ? "-inf" : "inf");
    } else {
        // std::to_chars in fixed notation rounds the exact value of x to
        // nearest, halves to even. Away from a half the two rules agree. A
        // finite double with f fractional bits has exactly f fractional
        // decimal digits, the last one a 5, so x lies halfway between two
        // results exactly when f = decimals + 1; then the exact expansion
        // is printed and its final 5 rounded away from zero here.
        const double a = std::fabs(x);
        int mantissaExponent = 0;
        const double mantissa = std::frexp(a, &mantissaExponent); // a = m 2^e, 0.5 <= m < 1
        int fractionBits = 0;
        if (a != 0.0) {
            // The 53-bit integer significand, then its trailing zero bits.
            const auto significand = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
            fractionBits = 53 - mantissaExponent - std::countr_zero(significand);
        }
        const bool tie = fractionBits == decimals + 1;
        // 309 integer digits at most, a point and the decimals.
        const std::size_t capacity = 312 + static_cast<std::size_t>(decimals);
        body.resize(capacity);
        char* const first = body.data();
        const auto res = std::to_chars(first, first + capacity, a, std::chars_format::fixed,
                                       tie ? decimals + 1 : decimals);
        body.resize(static_cast<std::size_t>(res.ptr - first));
        if (tie) {
            body.pop_back(); // the final 5
            if (decimals == 0)
                body.pop_back(); // the point
            std::size_t i = body.size();
            while (i > 0) {
                char& c = body[i - 1];
                if (c == '.') {
                    --i;
                    continue;
                }
                if (c != '9') {
                    ++c;
                    break;
                }
                c = '0';
                --i;
            }
            if (i == 0)
                body.insert(body.begin(), '1');
        }
        if (std::signbit(x))
            body.insert(body.begin(), '-');
    }
    if (static_cast<int>(body.size()) < width) {
        const std::string pad(static_cast<std::size_t>(width) - body.size(), ' ');
        body = leftAlign ? body + pad : pad + body;
    }
    return body;
}

std::string FloatRoundTripText(float f)
{
    char buf[64];
    // The shortest text of the double equal to f: read as a double it gives
    // exactly that value, so rounding it to 32 bits gives f (no double
    // rounding, unlike the shortest float text).
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(f));
    return std::string(buf, res.ptr);
}

} // namespace kalvent
