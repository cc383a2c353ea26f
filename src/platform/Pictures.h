#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace kalvent::platform {

// The 16 × 16 printer icon of the chart windows' tool bars; the greyed one
// stands for a print command that is not available. On screens of 2 (or k)
// device pixels per window pixel it is 32 × 32 (k × 16) device pixels with
// that device pixel ratio, each pixel a sharp square.
QImage PrinterIcon(bool greyed = false);
// An icon whose normal image is the printer and whose disabled image is the
// greyed printer.
QIcon PrinterToolIcon();

// The program's icon, drawn from the installed SVG at each size a window
// or the task bar asks for, so that it stays sharp at any scale.
QIcon ProgramIcon();
// The desktop file id of the menu entry, without ".desktop"; the windows
// carry it so that the desktop links them to the entry and its icon.
QString DesktopFileId();

} // namespace kalvent::platform
