#include "storage/Windows1252.h"

#include <array>
#include <cstdint>

namespace kalvent::storage {
namespace {

// Code points of the bytes 0x80..0x9F. The five bytes that Windows-1252
// leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep the C1 code point of
// the same value, so that every byte survives a decode and an encode.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98..9F
};

// The byte of a character, or -1 when Windows-1252 has none.
int ByteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c)
            return static_cast<int>(0x80 + i);
    }
    return -1;
}

} // namespace

QString FromWindows1252(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char ch : bytes)
        text.append(QChar(CodePointOf(static_cast<std::uint8_t>(ch))));
    return text;
}

char16_t CodePointOf(std::uint8_t byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte};
}

std::string ToWindows1252(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character beyond the 16-bit plane is one '?', not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        const int b = ByteOf(c.unicode());
        bytes.push_back(b < 0 ? '?' : static_cast<char>(static_cast<std::uint8_t>(b)));
    }
    return bytes;
}

bool IsStorable(QChar c)
{
    return ByteOf(c.unicode()) >= 0;
}

std::optional<QChar> FirstUnstorable(const QString& text)
{
    for (const QChar c : text) {
        if (!IsStorable(c))
            return c;
    }
    return std::nullopt;
}

QString StorableText(const QString& text)
{
    QString kept;
    for (const QChar c : text) {
        if (IsStorable(c))
            kept.append(c);
    }
    kept.truncate(static_cast<qsizetype>(kTextCapacity));
    return kept;
}

void SetIdentification(ApplicationRecord& record, const std::string& reference,
                       const std::string& customer)
{
    record.reference.assign(ToWindows1252(QString::fromStdString(reference)));
    record.customer.assign(ToWindows1252(QString::fromStdString(customer)));
}

} // namespace kalvent::storage
