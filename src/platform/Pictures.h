#pragma once

#include <QIcon>
#include <QImage>

namespace kalvent::platform {

// The 16 × 16 printer icon of the chart windows' tool bars; the greyed one
// stands for a print command that is not available.
QImage PrinterIcon(bool greyed = false);
// An icon whose normal image is the printer and whose disabled image is the
// greyed printer.
QIcon PrinterToolIcon();

} // namespace kalvent::platform
