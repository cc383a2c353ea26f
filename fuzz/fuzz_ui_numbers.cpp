// Typed texts never crash the number fields; a text they accept gives a
// finite value.
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "ui/NumberFields.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool scripted = [] {
        kalvent::platform::setBoxScript(
            [](const kalvent::platform::BoxCall&) { return int(kalvent::mrOk); });
        return true;
    }();
    (void)scripted;
    kalvent::platform::recordedBoxes().clear();
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    bool failed = false;
    const std::int32_t whole = kalvent::ui::ParseWholeNumber(text, failed);
    if (failed && whole != 0)
        std::abort();
    try {
        const float value = kalvent::ui::ParseDecimalNumber(text, failed);
        if (!std::isfinite(value) || (failed && value != 0.0f))
            std::abort();
    } catch (const kalvent::ui::NumberRangeError&) {
        // beyond the float range: reported by the generic error report
    }
    (void)kalvent::ui::FormatNumber(static_cast<float>(size) / 7.0f);
    return 0;
}
