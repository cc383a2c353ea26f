/*
 * Prints a load cycle as a sheet with a table of its periods and the cycle diagram below, followed
 * by the proposal sheets. The table's texts come from the caller, while the language, the
 * reference shaft, the selected size and the diagram's values are read from SharedState, so both
 * must describe the same cycle. PrintCycleSheets matches the period count to the table before it
 * draws; DrawCycleSheet on its own leaves the count as it is. A current table is also kept between
 * calls, either handed over by a caller or built from the record.
 */
#include "charts/CycleSheet.h"

#include "charts/CycleCode.h"
#include "charts/PrintRun.h"
#include "charts/SheetHeader.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Printer.h"

#include <algorithm>

namespace kalvent::charts {

using platform::Canvas;
using platform::fsItalic;
using platform::fsRegular;
using platform::fsUnderline;

namespace {

// Holds the table handed over or, until there is one, the last table built from the record;
// g_tableHandedOver tells which.
CycleTable g_currentTable;
bool g_tableHandedOver = false;

// The seven column borders of the table, mm.
constexpr double kBorders[7] = {23.5, 51.5, 78.5, 106.5, 133.5, 161.5, 188.5};

void Line(Canvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

} // namespace

// Returns the pixel row of the table's closing line, from which the caller places what follows.
// The pen width, font size and font style set here stay on the canvas.
int DrawCycleComposition(Canvas& canvas, const CycleTable& table, float sx, float sy,
                         int tablePenWidth)
{
    const bool french = SharedState.CurrentLanguage == French;
    const auto X = [sx](double mm) { return MmToPixels(mm, sx); };
    const auto Y = [sy](double mm) { return MmToPixels(mm, sy); };
    // Top of a text of the current font whose bottom lies at `mm`.
    const auto bottomAt = [&](double mm) { return Y(mm) - FontPixelHeight(canvas); };

    canvas.setFontSize(16);
    canvas.setFontStyle(fsUnderline);
    canvas.setFontColor(Qt::black);
    canvas.textOut(X(french ? 79 : 74), bottomAt(78),
                   french ? QStringLiteral("Composition du cycle")
                          : QStringLiteral("Composition of load cycle"));

    canvas.setFontSize(14);
    canvas.setFontStyle(fsRegular);
    // Measured once the 14-point size is set, because bottomAt uses the current font; the italic
    // word reuses it to stand level with the label.
    const int shaftY = bottomAt(86);
    canvas.textOut(X(19), shaftY,
                   french ? QStringLiteral("Arbre de référence :")
                          : QStringLiteral("Reference shaft :"));
    canvas.setFontStyle(fsItalic);
    canvas.setFontColor(QColor(0, 0, 255));
    const bool input = SharedState.CycleReferenceShaft == InputShaft;
    canvas.textOut(X(french ? 63 : 54), shaftY,
                   french ? (input ? QStringLiteral("entrée") : QStringLiteral("sortie"))
                          : (input ? QStringLiteral("input") : QStringLiteral("output")));

    platform::Pen pen = canvas.pen();
    pen.width = tablePenWidth;
    canvas.setPen(pen);
    Line(canvas, X(23.5), Y(90), X(188.5), Y(90));

    canvas.setFontSize(10);
    canvas.setFontStyle(fsRegular);
    canvas.setFontColor(Qt::black);
    struct Column {
        double headingX[2]; // French, English
        const char* heading[2];
        double unitX[2];
        const char* unit[2];
    };
    static const Column columns[] = {
        {{29.5, 29.5}, {"Période N°", "Period N°"}, {29.5, 29.5}, {nullptr, nullptr}},
        {{58.5, 58.5}, {"Durée", "Duration"}, {57.5, 59.5}, {"seconde", "second"}},
        {{82.5, 82.5}, {"Couple initial", "Initial torque"}, {89.5, 89.5}, {"Nm", "Nm"}},
        {{110.5, 110.5}, {"Couple final", "Final torque"}, {118.5, 118.5}, {"Nm", "Nm"}},
        {{135.5, 139.5}, {"Vitesse initiale", "Initial speed"}, {144.5, 144.5}, {"t/m", "rpm"}},
        {{164.5, 168.5}, {"Vitesse finale", "Final speed"}, {173.5, 173.5}, {"t/m", "rpm"}},
    };
    const int lang = french ? 0 : 1;
    const int headingY = bottomAt(94);
    const int unitY = bottomAt(98);
    for (const Column& column : columns) {
        canvas.textOut(X(column.headingX[lang]), headingY, QString::fromUtf8(column.heading[lang]));
        if (column.unit[lang] != nullptr)
            canvas.textOut(X(column.unitX[lang]), unitY, QString::fromUtf8(column.unit[lang]));
    }

    Line(canvas, X(23.5), Y(99), X(188.5), Y(99));
    for (double border : kBorders)
        Line(canvas, X(border), Y(90), X(border), Y(99));

    canvas.setFontColor(QColor(0, 0, 255));
    // The row height is a whole number of pixels, added row by row, so each row's borders start
    // exactly where the previous ones end.
    const int q = MmToPixels(4.7, sy);
    int y = bottomAt(103);
    static const double cellX[5] = {63.5, 90.5, 118.5, 144.5, 173.5};
    // Rows beyond kMaxPeriods are dropped, the same limit UseTablePeriodCount applies, so table
    // and diagram stop at the same period.
    const int rows = static_cast<int>(std::min<std::size_t>(table.rows.size(), kMaxPeriods));
    for (int r = 0; r < rows; ++r) {
        canvas.textOut(X(35.5), y, QString::number(r + 1));
        for (int c = 0; c < 5; ++c)
            canvas.textOut(X(cellX[c]), y, table.rows[r][c]);
        for (double border : kBorders)
            Line(canvas, X(border), y, X(border), y + q);
        y += q;
    }

    // The diagram drawn next sets a font size but no colour, so without this its labels would come
    // out blue like the cells.
    canvas.setFontColor(Qt::black);
    Line(canvas, X(23.5), y, X(188.5), y);
    return y;
}

void DrawCycleSheet(Canvas& canvas, int pageWidth, const CycleTable& table, float sx, float sy)
{
    // With only an alternative, its size chooses the picture, as on its own
    // proposal sheet.
    const SelectionResult& sized = !SharedState.Main.found && SharedState.Alternative.found
                                       ? SharedState.Alternative
                                       : SharedState.Main;
    // With no proposal found, the label is not consulted and the picture is the one for a size
    // that is not large.
    const bool large = sized.found && IsLargeSize(QString::fromStdString(sized.sizeLabel));
    PrintSheetHeader(canvas, pageWidth, QStringLiteral("N° 1"), large, sx, sy);
    const int y = DrawCycleComposition(canvas, table, sx, sy, 2);
    // The diagram takes its origin in whole millimetres, so the table's end is converted back: y =
    // 1204 at sy = 10 gives 120.4, hence 120.
    DrawCycleDiagram(canvas, 7, RoundToInt(y / static_cast<double>(sy)), sx, sy);
}

void UseTablePeriodCount(const CycleTable& table)
{
    // The limit is applied before the narrowing cast; 256 rows cast directly to 8 bits would
    // become 0. Only the count changes, not the record's period values.
    SharedState.CurrentApplication.periodCount =
        static_cast<std::uint8_t>(std::min<std::size_t>(table.rows.size(), kMaxPeriods));
}

void PrintCycleSheets(platform::Printer& printer, const CycleTable& table)
{
    // The diagram below the table draws the table's periods, whatever an
    // earlier application left in the record.
    UseTablePeriodCount(table);
    // The scales of the printer's page, taken before its first document.
    const PageScales scales = ScalesOfPage(printer);
    // When the cycle sheet's document fails, the proposal sheets are not started.
    if (!PrintDocument(printer, [&](Canvas& canvas, int pageWidth) {
            DrawCycleSheet(canvas, pageWidth, table, scales.sx, scales.sy);
        }))
        return;

    PrintProposalSheets(printer, QStringLiteral("2"), QStringLiteral("3"));
}

void PrintCycleSheets(const CycleTable& table)
{
    PrintCycleSheets(SheetPrinter(), table);
}

// Keeps a copy from now on: the flag is never cleared, so later changes to the record no longer
// show in CurrentCycleTable. An empty table counts as handed over too.
void SetCurrentCycleTable(const CycleTable& table)
{
    g_currentTable = table;
    g_tableHandedOver = true;
}

const CycleTable& CurrentCycleTable()
{
    // Until a table is handed over, each call rebuilds it from the record, which also changes what
    // references returned earlier refer to.
    if (!g_tableHandedOver)
        g_currentTable = CycleTableOfRecord();
    return g_currentTable;
}

CycleTable CycleTableOfRecord()
{
    const ApplicationRecord& record = SharedState.CurrentApplication;
    const int count = std::clamp<int>(record.periodCount, 0, kMaxPeriods);
    const auto text = [](float value) { return QString::fromStdString(FloatRoundTripText(value)); };
    CycleTable table;
    for (int i = 0; i < count; ++i) {
        // The order must match the columns of DrawCycleComposition, which places cells by index. A
        // negative duration keeps its sign here, though the diagram uses its magnitude.
        table.rows.push_back({text(record.duration[i]), text(record.torqueStart[i]),
                              text(record.torqueEnd[i]), text(record.speedStart[i]),
                              text(record.speedEnd[i])});
    }
    return table;
}

} // namespace kalvent::charts
