#pragma once

#include "charts/UniformSheet.h"

#include <QString>
#include <array>
#include <vector>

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
// platform's current printer; a printer failure goes to the generic error
// report and the run stops.
void PrintCycleSheets(const CycleTable& table);

// The grid texts that the cycle window's printout (PrintCyclePage) prints:
// the load-cycle window hands them over whenever it opens the cycle window
// or prints, since the chart windows cannot see the grid.
void SetCurrentCycleTable(const CycleTable& table);
const CycleTable& CurrentCycleTable();

} // namespace kalvent::charts
