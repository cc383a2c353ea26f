#include "core/Numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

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
        // glibc prints the exact decimal expansion of a double; 1100
        // fractional digits hold every one exactly. Rounding is then done
        // here on the digits, half away from zero.
        std::vector<char> buf(1500);
        const int n = std::snprintf(buf.data(), buf.size(), "%.1100f", std::fabs(x));
        std::string digits(buf.data(), static_cast<std::size_t>(n));
        const std::size_t dot = digits.find('.');
        std::string intPart = digits.substr(0, dot);
        std::string frac = digits.substr(dot + 1);
        std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(decimals));
        if (frac[static_cast<std::size_t>(decimals)] >= '5') {
            int i = static_cast<int>(kept.size()) - 1;
            while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
                kept[static_cast<std::size_t>(i)] = '0';
                --i;
            }
            if (i < 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[static_cast<std::size_t>(i)];
        }
        const std::size_t intLen = kept.size() - static_cast<std::size_t>(decimals);
        body = kept.substr(0, intLen);
        if (decimals > 0)
            body += "." + kept.substr(intLen);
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
