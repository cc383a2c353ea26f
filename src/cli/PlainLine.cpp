#include "cli/PlainLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace kalvent::cli {

namespace {

// A batch line read without Qt's JSON objects, for the lines that need no
// more than this: one object of plain keys, whose values are numbers, plain
// strings (printable ASCII without escapes) and lists of these. Everything
// else (escapes, other characters, true, false, null, objects, a repeated
// key, a number the grammar below does not take) returns false, and the
// line goes through QJsonDocument as before, which gives it its own value
// or its own refusal.
class PlainLine {
public:
    PlainLine(std::string_view line, Fields& fields)
        : m_p(line.data()), m_end(line.data() + line.size()), m_fields(fields)
    {
    }

    // The values' texts are views of the line.
    bool read()
    {
        Fields& fields = m_fields;
        skipBlanks();
        if (!take('{'))
            return false;
        skipBlanks();
        if (!take('}')) {
            for (;;) {
                std::string_view key;
                if (!readText(key))
                    return false;
                skipBlanks();
                if (!take(':'))
                    return false;
                skipBlanks();
                Field value;
                if (!readValue(value, 0))
                    return false;
                fields.entries.emplace_back(key, value);
                skipBlanks();
                if (take('}'))
                    break;
                if (!take(','))
                    return false;
                skipBlanks();
            }
        }
        skipBlanks();
        if (m_p != m_end)
            return false;
        // QJsonObject's order; a repeated key is left to QJsonDocument.
        std::sort(fields.entries.begin(), fields.entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < fields.entries.size(); ++i) {
            if (fields.entries[i - 1].first == fields.entries[i].first)
                return false;
        }
        return true;
    }

private:
    // JSON's blanks.
    void skipBlanks()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }
    bool take(char c)
    {
        if (m_p == m_end || *m_p != c)
            return false;
        ++m_p;
        return true;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    bool readText(std::string_view& text)
    {
        if (!take('"'))
            return false;
        const char* const first = m_p;
        while (m_p != m_end && *m_p != '"') {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c < 0x20 || c > 0x7E || c == '\\')
                return false;
            ++m_p;
        }
        if (m_p == m_end)
            return false;
        text = std::string_view(first, static_cast<std::size_t>(m_p - first));
        ++m_p;
        return true;
    }

    bool readValue(Field& value, int depth)
    {
        if (m_p == m_end)
            return false;
        if (*m_p == '"') {
            value.type = Field::Text;
            return readText(value.text);
        }
        if (*m_p == '[') {
            // A list of periods holds lists of five; deeper is left to Qt.
            if (depth >= 2)
                return false;
            ++m_p;
            value.type = Field::List;
            // The items of a list side by side: those of its lists first.
            std::vector<Field>& items = m_lists[static_cast<std::size_t>(depth)];
            items.clear();
            skipBlanks();
            if (!take(']')) {
                for (;;) {
                    Field item;
                    if (!readValue(item, depth + 1))
                        return false;
                    items.push_back(item);
                    skipBlanks();
                    if (take(']'))
                        break;
                    if (!take(','))
                        return false;
                    skipBlanks();
                }
            }
            value.first = static_cast<std::uint32_t>(m_fields.items.size());
            value.count = static_cast<std::uint32_t>(items.size());
            m_fields.items.insert(m_fields.items.end(), items.begin(), items.end());
            return true;
        }
        value.type = Field::Number;
        return readNumber(value.number);
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, valued as QJsonDocument
    // values it: without a fraction or exponent, a whole number that fits 64
    // bits is that integer (so "-0" is 0); otherwise the nearest double. A
    // number that overflows or underflows is left to Qt.
    bool readNumber(double& number)
    {
        const char* const first = m_p;
        take('-');
        if (take('0')) {
        } else if (m_p != m_end && isDigit(*m_p)) {
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        } else {
            return false;
        }
        bool whole = true;
        bool nonZero = false;
        for (const char* q = first; q != m_p; ++q)
            nonZero = nonZero || (*q >= '1' && *q <= '9');
        if (take('.')) {
            whole = false;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p != m_end && isDigit(*m_p)) {
                nonZero = nonZero || *m_p != '0';
                ++m_p;
            }
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            whole = false;
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (m_p == m_end || !isDigit(*m_p))
                return false;
            while (m_p != m_end && isDigit(*m_p))
                ++m_p;
        }
        if (m_p != m_end && *m_p != ',' && *m_p != '}' && *m_p != ']' && *m_p != ' ' &&
            *m_p != '\t' && *m_p != '\n' && *m_p != '\r')
            return false;
        if (whole) {
            std::int64_t n = 0;
            const auto r = std::from_chars(first, m_p, n);
            if (r.ec == std::errc() && r.ptr == m_p) {
                number = static_cast<double>(n);
                return true;
            }
        }
        const auto r = std::from_chars(first, m_p, number);
        if (r.ec != std::errc() || r.ptr != m_p || !std::isfinite(number))
            return false;
        // Underflow to zero or into the subnormals: left to Qt.
        return !(nonZero && std::fabs(number) < std::numeric_limits<double>::min());
    }

    const char* m_p;
    const char* m_end;
    Fields& m_fields;
    std::vector<Field> m_lists[2];
};

} // namespace

bool ReadPlainLine(std::string_view line, Fields& fields)
{
    return PlainLine(line, fields).read();
}

} // namespace kalvent::cli
