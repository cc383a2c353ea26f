#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <string>
#include <string_view>

namespace kalvent::storage {

// Every byte decodes; the five bytes that Windows-1252 leaves unassigned map
// to the C1 code points of the same value, so decode and encode round-trip.
QString FromWindows1252(std::string_view bytes);
// Characters that cannot be stored are not expected here (the fields refuse
// them); they are written as '?'.
std::string ToWindows1252(const QString& text);
// Whether the character has a Windows-1252 byte.
bool IsStorable(QChar c);

} // namespace kalvent::storage
