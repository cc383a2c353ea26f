#pragma once

#include "core/Comparison.h"
#include "core/Types.h"
#include "platform/Canvas.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace kalvent::platform {
class Printer;
}

namespace kalvent::charts {

// One application compared over every size and every nominal ratio: the
// figures of core and what the texts around them name.
struct ComparedApplication {
    ReferenceShaft shaft = OutputShaft;
    int ratioIndex = 0;
    std::int32_t life = 25000; // H, hours
    std::int32_t sector = 360; // S, degrees
    int periodCount = 0;       // load cycle: 1..14; uniform load: 0
    Comparison figures;
};

// The comparison of a uniform load, with life and sector from
// SharedState.CurrentApplication, as the uniform-load window sizes it.
ComparedApplication CompareUniformApplication(float torque, float speed, ReferenceShaft shaft,
                                              int ratioIndex);
// The comparison of the first `periodCount` periods of
// SharedState.CurrentApplication on SharedState.CycleReferenceShaft.
ComparedApplication CompareCycleApplication(int periodCount, int ratioIndex);

// How a row stands out: the two proposals of the selection, and in the
// table of ratios the application's own ratio.
enum class RowMark { None, Main, Alternative, Current };

// The background of a marked row, on screen and on paper; invalid for none.
QColor RowMarkColour(RowMark mark);
// The colour of a figure beyond its limit (a utilisation above 100 %, a
// motor speed above 6000 rpm).
QColor OverloadColour();

struct TableCell {
    QString text;
    bool overload = false; // shown in OverloadColour()
};

struct TableRow {
    std::vector<TableCell> cells;
    RowMark mark = RowMark::None;
};

// A table of texts: the headings of its columns (lines separated by "\n")
// and its rows, one cell per column.
struct TextTable {
    QStringList headings;
    std::vector<TableRow> rows;
};

// Every text of the comparison in SharedState.CurrentLanguage, the same on
// screen and on paper.
struct ComparisonTexts {
    QString title;    // "COMPARAISON DES TAILLES" / "SIZE COMPARISON"
    QStringList load; // the application: its load, then its life and motor speed
    QString sizesTitle;
    TextTable sizes;       // sizes 0..10
    QStringList sizeNotes; // under the table: utilisation, then self-locking
    QString ratiosTitle;
    TextTable ratios; // nominal ratios 0..8
    QStringList ratioNotes;
};

ComparisonTexts ComparisonTextsOf(const ComparedApplication& application);

// The comparison sheet on `canvas`, a page `pageWidth` pixels wide with
// scales sx, sy (pixels per millimetre): the sheet header titled
// "COMPARAISON DES TAILLES" / "SIZE COMPARISON", the application, the table
// of sizes with its notes and the table of ratios.
void DrawComparisonSheet(platform::Canvas& canvas, int pageWidth,
                         const ComparedApplication& application, float sx, float sy);

// One print document with the comparison sheet on `printer`; a printer that
// fails is reported by the generic error report (false).
bool PrintComparisonSheet(platform::Printer& printer, const ComparedApplication& application);
// The same on SheetPrinter().
bool PrintComparisonSheet(const ComparedApplication& application);

} // namespace kalvent::charts
