/*
 * Converts the text of number fields to values and back, and shows the refusal when a text is no
 * number. The grammar itself lives in core; these functions add the box, the failed flag and the
 * language of the message.
 */
#include "ui/NumberFields.h"

#include "core/NumberGrammar.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "ui/Messages.h"

#include <cmath>

namespace kalvent::ui {
namespace {

// Any value other than French counts as English.
Language CurrentLanguage()
{
    return SharedState.CurrentLanguage == French ? French : English;
}

} // namespace

QString WholeNumberMessage()
{
    return QString::fromStdString(WholeNumberRefusalText(CurrentLanguage()));
}

QString DecimalNumberMessage()
{
    return QString::fromStdString(DecimalNumberRefusalText(CurrentLanguage()));
}

std::int32_t ParseWholeNumber(const QString& text, bool& failed)
{
    failed = false;
    const WholeNumberReading n = ReadWholeNumber(text.toStdString());
    if (!n.ok()) {
        StandardMessageBox(WholeNumberMessage(), mtError, mbOK);
        failed = true;
        return 0;
    }
    return n.value;
}

// There are three outcomes: a value, a box with failed set, or an exception. When it throws,
// failed is still false, so a caller must handle the exception as well as the flag.
float ParseDecimalNumber(const QString& text, bool& failed)
{
    failed = false;
    // Every number of the program is read and written with "." already, so
    // setting the separator has nothing left to do here.
    const DecimalNumberReading n = ReadDecimalNumber(text.toStdString());
    if (n.refusal == NumberRefusal::NotANumber) {
        StandardMessageBox(DecimalNumberMessage(), mtError, mbOK);
        failed = true;
        return 0;
    }
    if (n.refusal == NumberRefusal::BeyondRange)
        throw NumberRangeError(BeyondRangeText(text.trimmed().toStdString(), CurrentLanguage()));
    return n.value;
}

QString FormatNumber(float x)
{
    const double v = x;
    int decimals = 2;
    // The tolerance absorbs float error: 0.1f is slightly more than 0.1 as a double, yet gets one
    // decimal. 3 gets none, 2.5 one and 1.25 two.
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
