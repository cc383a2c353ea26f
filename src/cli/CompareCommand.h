#pragma once

#include "cli/SizingCommands.h"
#include "core/Comparison.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace kalvent::cli {

// kalvent-cli compare: every size and every nominal ratio for one
// application, given by the options of uniform, or of cycle when a --period
// is among them.
bool IsCompareCommand(const QString& command);

// arguments[0] is "compare". The request of uniform or cycle, with the
// refusals of those commands; --save is not an option here. Throws
// RequestError.
SizingRequest ParseCompareArguments(const QStringList& arguments);

// Sizes the request as uniform or cycle would (the same refusals, the same
// SharedState afterwards) and returns the comparison as JSON. A cycle
// without load has nothing to compare and is refused. Throws RequestError.
QJsonObject RunCompare(const SizingRequest& request);

// The JSON of a comparison: kind, equivalentLife, equivalentTorque,
// equivalentSpeed, motorSpeed, the 11 sizes and the 9 ratios. Throws
// RequestError on a figure beyond the 32-bit range, on the argument that
// drove it there (torque, speed or periods).
QJsonObject ComparisonJson(const Comparison& comparison);

} // namespace kalvent::cli
