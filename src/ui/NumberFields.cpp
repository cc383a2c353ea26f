#include "ui/NumberFields.h"

// Stub until the number fields land.
namespace kalvent::ui {
std::int32_t ParseWholeNumber(const QString& text, bool& failed)
{
    failed = false;
    return text.toInt();
}
float ParseDecimalNumber(const QString& text, bool& failed)
{
    failed = false;
    return text.toFloat();
}
QString FormatNumber(float x) { return QString::number(x); }
QString FormatFixed72(float x) { return QString::number(x, 'f', 2); }
} // namespace kalvent::ui
