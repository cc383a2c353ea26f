#include "charts/Printouts.h"

// Placeholders until the printed pages land: the chart windows call them.
namespace kalvent::charts {

void PrintEfficiencyPage(const QString& /*typeText*/, const QString& /*exactRatioText*/,
                         float /*leadAngle*/, float /*slidingFactor*/)
{
}

void PrintCyclePage() {}

} // namespace kalvent::charts
