#pragma once

#include <QString>

namespace kalvent::platform {
class Printer;
}

namespace kalvent::charts {

// The efficiency page of a proposal: the sheet header, the proposal's type
// and exact ratio, the explanation and the efficiency curves. Prints one
// document on platform::currentPrinter().
void PrintEfficiencyPage(const QString& typeText, const QString& exactRatioText, float leadAngle,
                         float slidingFactor);
// The same on `printer`.
void PrintEfficiencyPage(platform::Printer& printer, const QString& typeText,
                         const QString& exactRatioText, float leadAngle, float slidingFactor);

// The cycle page: the sheet header, the table of the load cycle and its
// diagram. Prints one document on platform::currentPrinter().
void PrintCyclePage();
// The same on `printer`.
void PrintCyclePage(platform::Printer& printer);

} // namespace kalvent::charts
