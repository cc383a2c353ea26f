/*
 * Appends JSON numbers and strings to a buffer that the caller owns, keeping no state between
 * calls; commas and brackets are the caller's work. A number is either written as an integer or
 * taken apart into its shortest digits and an exponent, then put together in the shorter of two
 * layouts. A string is first checked as UTF-8, decoded by Qt if it fails, and then escaped byte by
 * byte.
 */
#include "cli/JsonText.h"

#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

namespace kalvent::cli {

namespace {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsUtf8(std::string_view text)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra = 0;
        std::uint32_t lowest = 0;
        std::uint32_t cp = 0;
        // Lead bytes outside the three ranges are refused: 80 to BF only continue a character, C0
        // and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            lowest = 0x80;
            cp = c & 0x1Fu;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            lowest = 0x800;
            cp = c & 0x0Fu;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            lowest = 0x10000;
            cp = c & 0x07u;
        } else {
            return false;
        }
        // end - p counts the lead byte too, so it must exceed `extra`. E2 with one byte after it
        // gives 2 <= 2 and is refused before p[2] is read.
        if (end - p <= extra)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[k] & 0x3Fu);
        }
        // Catches what the lead byte alone can't show: E0 80 80 decodes to 0, below 0x800, and ED
        // A0 80 decodes to the surrogate D800.
        if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

} // namespace

void AppendJsonInteger(std::string& out, std::int64_t value)
{
    // The longest 64-bit value has 20 characters with its sign, so to_chars can't run out of room.
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, value);
    out.append(text, r.ptr);
}

void AppendJsonNumber(std::string& out, double value)
{
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // QJsonValue keeps a whole double as an integer where that adds no
    // precision the double does not have.
    constexpr double kExactWhole = 9007199254740992.0; // 2^53
    // The bound also keeps the cast within the int64 range; casting a larger double could be
    // undefined.
    if (std::fabs(value) <= kExactWhole && value == std::trunc(value)) {
        AppendJsonInteger(out, static_cast<std::int64_t>(value));
        return;
    }
    // The shortest round-trip digits, "-d.ddde+XX".
    char sci[40];
    const auto r = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific);
    const char* p = sci;
    if (*p == '-') {
        out += '-';
        ++p;
    }
    const char* const end = r.ptr;
    const char* const e = std::find(p, end, 'e');
    char digits[24];
    int n = 0;
    for (const char* q = p; q < e; ++q) {
        if (*q != '.')
            digits[n++] = *q;
    }
    int exponent = 0;
    // from_chars accepts a minus sign but no plus, so a '+' is stepped over.
    std::from_chars(e + 1 + (e[1] == '+'), end, exponent);
    const int decpt = exponent + 1; // digits before the decimal point
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int exponentDigits = magnitude >= 100 ? 3 : 2;
    // Both lengths leave out the minus sign, which is already written. For 0.001 (n = 1, decpt =
    // -2) both are 5, and the tie gives "0.001"; for 0.0001 it is 6 against 5, giving "1e-04".
    const int exponentLength = n + (n > 1 ? 1 : 0) + 2 + exponentDigits;
    const int decimalLength = decpt <= 0 ? 2 - decpt + n : decpt < n ? n + 1 : decpt;
    if (decimalLength <= exponentLength) {
        // 0.00125 has the digits 125 and decpt -2, so two zeros follow "0.".
        if (decpt <= 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-decpt), '0');
            out.append(digits, static_cast<std::size_t>(n));
        } else if (decpt < n) {
            out.append(digits, static_cast<std::size_t>(decpt));
            out += '.';
            out.append(digits + decpt, static_cast<std::size_t>(n - decpt));
        } else {
            // Reached only with decpt >= n: 17 digits with decpt 20 get three zeros.
            out.append(digits, static_cast<std::size_t>(n));
            out.append(static_cast<std::size_t>(decpt - n), '0');
        }
        return;
    }
    out += digits[0];
    if (n > 1) {
        out += '.';
        out.append(digits + 1, static_cast<std::size_t>(n - 1));
    }
    out += exponent < 0 ? "e-" : "e+";
    if (magnitude < 10)
        out += '0';
    AppendJsonInteger(out, magnitude);
}

void AppendJsonString(std::string& out, std::string_view utf8)
{
    // The second check guards the recursion: it is entered only with text that passes, so it goes
    // one level deep.
    if (!IsUtf8(utf8)) {
        const std::string decoded =
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdString();
        if (IsUtf8(decoded)) {
            AppendJsonString(out, decoded);
            return;
        }
    }
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : utf8) {
        // Where char is signed, bytes from 0x80 up would be negative and be taken for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != '"' && c != '\\') {
            out += ch;
            continue;
        }
        out += '\\';
        switch (c) {
        case '"':
            out += '"';
            break;
        case '\\':
            out += '\\';
            break;
        case '\b':
            out += 'b';
            break;
        case '\f':
            out += 'f';
            break;
        case '\n':
            out += 'n';
            break;
        case '\r':
            out += 'r';
            break;
        case '\t':
            out += 't';
            break;
        default:
            out += "u00";
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    out += '"';
}

} // namespace kalvent::cli
