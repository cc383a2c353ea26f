#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace kalvent::ui {

// A typed decimal that converts but lies beyond the 32-bit float range. It
// escapes the handler and reaches the generic error report; a handler that
// stores the value only after the parse so keeps the field's previous value.
class NumberRangeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The number fields: the rules of core/NumberGrammar, with the message
// boxes. "" and "-" give 0 silently. Anything else that does not convert
// shows the message in the standard box, sets failed and gives 0.
std::int32_t ParseWholeNumber(const QString& text, bool& failed);
// A decimal beyond the float range throws NumberRangeError instead.
float ParseDecimalNumber(const QString& text, bool& failed);

// As few decimals as the value needs: "%-7.0f", "%-7.1f" or "%-7.2f".
QString FormatNumber(float x);
// "%-7.2f", the pattern of torque and speed fields filled from a record.
QString FormatFixed72(float x);

// The two messages, in the language of SharedState.CurrentLanguage.
QString WholeNumberMessage();
QString DecimalNumberMessage();

} // namespace kalvent::ui
