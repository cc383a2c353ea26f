#include "charts/CycleSheet.h"

namespace kalvent::charts {

namespace {
CycleTable g_currentTable;
}

void PrintCycleSheets(const CycleTable&) {}

void SetCurrentCycleTable(const CycleTable& table)
{
    g_currentTable = table;
}

const CycleTable& CurrentCycleTable()
{
    return g_currentTable;
}

} // namespace kalvent::charts
