#include "ui/NumberFields.h"

#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "ui/Messages.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace kalvent::ui {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text as ASCII bytes; false when it holds any other character (none of
// them can be part of a number).
bool AsciiBytes(const QString& text, std::string& out)
{
    out.clear();
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 0x7F)
            return false;
        out.push_back(static_cast<char>(c.unicode()));
    }
    return true;
}

bool ConvertWhole(const QString& text, std::int32_t& value)
{
    std::string s;
    if (!AsciiBytes(text, s))
        return false;
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t digitsStart = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    if (i == digitsStart || i != s.size())
        return false;
    const std::string number = (negative ? "-" : "") + s.substr(digitsStart);
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    return res.ec == std::errc() && res.ptr == number.data() + number.size();
}

enum class Decimal { Ok, Malformed, TooLarge };

Decimal ConvertDecimal(const QString& text, double& value)
{
    std::string s;
    if (!AsciiBytes(text, s))
        return Decimal::Malformed;
    std::size_t begin = 0;
    std::size_t end = s.size();
    while (begin < end && s[begin] == ' ')
        ++begin;
    while (end > begin && s[end - 1] == ' ')
        --end;
    std::size_t i = begin;
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    int digits = 0;
    int dots = 0;
    // Decimal exponent of the first significant digit, to tell an overflow
    // from an underflow when the conversion is out of range.
    long magnitude = 0;
    bool significant = false;
    for (; i < end && (IsDigit(s[i]) || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            if (++dots > 1)
                return Decimal::Malformed;
            continue;
        }
        ++digits;
        if (!significant && s[i] != '0') {
            significant = true;
            magnitude = 0;
        }
        if (significant && dots == 0)
            ++magnitude;
        else if (!significant && dots == 1)
            --magnitude;
    }
    if (digits == 0)
        return Decimal::Malformed;
    long exponent = 0;
    if (i < end && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < end && (s[i] == '+' || s[i] == '-')) {
            negExp = s[i] == '-';
            ++i;
        }
        const std::size_t expStart = i;
        while (i < end && IsDigit(s[i])) {
            if (exponent < 100000)
                exponent = exponent * 10 + (s[i] - '0');
            ++i;
        }
        if (i == expStart)
            return Decimal::Malformed;
        if (negExp)
            exponent = -exponent;
    }
    if (i != end)
        return Decimal::Malformed;

    // from_chars takes no '+' and no leading blanks: hand it the checked part.
    const std::string number = s.substr(mantissaStart, end - mantissaStart);
    double parsed = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), parsed,
                                     std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        if (significant && magnitude + exponent > 0)
            return Decimal::TooLarge;
        parsed = 0; // below the smallest double
    } else if (res.ec != std::errc() || res.ptr != number.data() + number.size()) {
        return Decimal::Malformed;
    }
    value = negative ? -parsed : parsed;
    return Decimal::Ok;
}

bool IsStartOfNumber(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("-");
}

} // namespace

QString WholeNumberMessage()
{
    return SharedState.CurrentLanguage == French
               ? QStringLiteral("Expression non valide\n\nSeuls les chiffres sont admis.")
               : QStringLiteral("Expression not valid\n\nDigits only accepted.");
}

QString DecimalNumberMessage()
{
    return SharedState.CurrentLanguage == French
               ? QStringLiteral("Expression non valide\n\nSeuls les chiffres et un point décimal "
                                "admis\n\nainsi que le signe - en tête")
               : QStringLiteral("Expression not valid\n\nOnly digits and one decimal separator "
                                "accepted\n\nwith sign -");
}

std::int32_t ParseWholeNumber(const QString& text, bool& failed)
{
    failed = false;
    if (IsStartOfNumber(text))
        return 0;
    std::int32_t value = 0;
    if (!ConvertWhole(text, value)) {
        StandardMessageBox(WholeNumberMessage(), mtError, mbOK);
        failed = true;
        return 0;
    }
    return value;
}

float ParseDecimalNumber(const QString& text, bool& failed)
{
    failed = false;
    if (IsStartOfNumber(text))
        return 0;
    // Every number of the program is read and written with "." already, so
    // setting the separator has nothing left to do here.
    double value = 0;
    const Decimal outcome = ConvertDecimal(text, value);
    if (outcome == Decimal::Malformed) {
        StandardMessageBox(DecimalNumberMessage(), mtError, mbOK);
        failed = true;
        return 0;
    }
    // Doubles from 2^128 - 2^103 up round to infinity as floats.
    const double floatLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    if (outcome == Decimal::TooLarge || std::fabs(value) >= floatLimit) {
        const QString shown = text.trimmed();
        throw NumberRangeError((SharedState.CurrentLanguage == French
                                    ? QStringLiteral("%1 dépasse la plage des nombres réels.")
                                    : QStringLiteral("%1 is beyond the range of real numbers."))
                                   .arg(shown)
                                   .toStdString());
    }
    return static_cast<float>(value);
}

QString FormatNumber(float x)
{
    const double v = x;
    int decimals = 2;
    if (std::fabs(v - RoundHalfEven(v)) < 0.001)
        decimals = 0;
    else if (std::fabs(10 * v - RoundHalfEven(10 * v)) < 0.001)
        decimals = 1;
    return QString::fromStdString(FormatFixed(v, decimals, 7, true));
}

QString FormatFixed72(float x)
{
    return QString::fromStdString(FormatFixed(x, 2, 7, true));
}

} // namespace kalvent::ui
