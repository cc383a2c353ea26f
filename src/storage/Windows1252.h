#pragma once

#include "core/ApplicationRecord.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kalvent::storage {

// Every byte decodes; the five bytes that Windows-1252 leaves unassigned map
// to the C1 code points of the same value, so decode and encode round-trip.
QString FromWindows1252(std::string_view bytes);
// The character of one byte, as FromWindows1252 decodes it.
char16_t CodePointOf(std::uint8_t byte);
// Characters that cannot be stored are not expected here (the fields refuse
// them); they are written as '?'.
std::string ToWindows1252(const QString& text);
// Whether the character has a Windows-1252 byte.
bool IsStorable(QChar c);
// The first character of `text` that has no Windows-1252 byte; none when
// the whole text can be stored.
std::optional<QChar> FirstUnstorable(const QString& text);
// `text` without the characters that have no Windows-1252 byte, cut to the
// 30 characters of a record text.
QString StorableText(const QString& text);

// The reference and customer of `record` from the texts of the entry
// fields (UTF-8, storable, at most 30 characters), in the data file's
// encoding.
void SetIdentification(ApplicationRecord& record, const std::string& reference,
                       const std::string& customer);

} // namespace kalvent::storage
