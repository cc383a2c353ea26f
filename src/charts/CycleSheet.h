#pragma once

#include "charts/UniformSheet.h"
#include "platform/Canvas.h"

#include <QString>
#include <array>
#include <vector>

namespace kalvent::platform {
class Printer;
}

namespace kalvent::charts {

// The texts of the load-cycle grid as the user typed them: rows[r] is
// period r + 1, rows[r][c] grid column c + 1 (duration, initial torque,
// final torque, initial speed, final speed). The number of rows is the
// period count. The printed table repeats these texts character for
// character; only the diagram below it formats the numbers of the cycle.
struct CycleTable {
    std::vector<std::array<QString, 5>> rows;
};

// The load-cycle print run: the cycle sheet "N° 1" (table and diagram of
// SharedState.CurrentApplication), then one proposal sheet per proposal
// found, "2" and "3", each a print document of its own. Prints on
// SheetPrinter(); a printer failure goes to the generic error report and
// the run stops.
void PrintCycleSheets(const CycleTable& table);
// The same on `printer`.
void PrintCycleSheets(platform::Printer& printer, const CycleTable& table);

// The cycle sheet on `canvas`: the header with "N° 1" and the picture of
// the main proposal's size (of the alternative's when it is the only one),
// the table of `table` with a 2-pixel pen, and the diagram below it.
void DrawCycleSheet(platform::Canvas& canvas, int pageWidth, const CycleTable& table, float sx,
                    float sy);

// The composition of the cycle below a header: the title, the reference
// shaft of SharedState.CycleReferenceShaft and the table of the periods,
// its lines `tablePenWidth` pixels wide. Returns the pixel row of the line
// that closes the table.
int DrawCycleComposition(platform::Canvas& canvas, const CycleTable& table, float sx, float sy,
                         int tablePenWidth);

// Paper draws the cycle of the load-cycle window: its period count, the
// number of rows of `table`, goes into SharedState.CurrentApplication's
// periodCount, which the diagram reads.
void UseTablePeriodCount(const CycleTable& table);

// The grid texts that the cycle window's printout (PrintCyclePage) prints:
// the load-cycle window hands them over whenever it opens the cycle window
// or prints, since the chart windows cannot see the grid. Until it has,
// the printout writes the periods of SharedState.CurrentApplication.
void SetCurrentCycleTable(const CycleTable& table);
const CycleTable& CurrentCycleTable();
// The periods of SharedState.CurrentApplication as texts, for a table that
// no window handed over.
CycleTable CycleTableOfRecord();

} // namespace kalvent::charts
