#include "storage/Windows1252.h"

// Stub (Latin-1 only) until the text module lands.
namespace kalvent::storage {
QString FromWindows1252(std::string_view bytes)
{
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string ToWindows1252(const QString& text) { return text.toLatin1().toStdString(); }
bool IsStorable(QChar c) { return c.unicode() < 256; }
} // namespace kalvent::storage
