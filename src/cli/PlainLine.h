#pragma once

#include "cli/RequestFields.h"

#include <string_view>

namespace kalvent::cli {

// Reads a batch line of plain keys, numbers, plain strings and lists of
// these into `fields`, whose texts are then views of the line. Returns false
// for anything else, which the caller reads through QJsonDocument instead.
bool ReadPlainLine(std::string_view line, Fields& fields);

} // namespace kalvent::cli
