#pragma once

#include <QStringList>

namespace kalvent::cli {

// kalvent-cli list | show | delete, with their options (arguments[0] is the
// command). Writes the JSON result to stdout, errors to stderr; returns the
// exit code: 0, 2 for bad arguments, 3 for an input/output failure.
int runDataCommand(const QStringList& arguments);

} // namespace kalvent::cli
