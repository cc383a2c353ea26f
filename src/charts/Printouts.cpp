/*
 * Composes the efficiency page and the cycle page, each as one document through PrintDocument. The
 * overloads without a printer pass SheetPrinter() on to the others, which take the page scales and
 * draw from top to bottom. Text is placed in millimetres converted to pixels, while the charts
 * take their origin in millimetres, so the row reached by the text or table is converted back
 * before the chart is drawn.
 */
#include "charts/Printouts.h"

#include "charts/CycleCode.h"
#include "charts/CycleSheet.h"
#include "charts/PrintRun.h"
#include "charts/RendementCode.h"
#include "charts/SheetHeader.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Printer.h"

namespace kalvent::charts {

using platform::Canvas;
using platform::fsItalic;
using platform::fsRegular;
using platform::fsUnderline;

namespace {

void DrawEfficiencyPage(Canvas& canvas, int pageWidth, const QString& typeText,
                        const QString& exactRatioText, float leadAngle, float slidingFactor,
                        float sx, float sy)
{
    const bool french = SharedState.CurrentLanguage == French;
    const auto X = [sx](double mm) { return MmToPixels(mm, sx); };
    // Subtracts the height of the font set at the moment of the call, so the font size must be set
    // first: with a font 40 pixels high the row is 40 pixels above that of `mm`.
    const auto bottomAt = [&](double mm) { return MmToPixels(mm, sy) - FontPixelHeight(canvas); };

    PrintSheetHeader(canvas, pageWidth, QString(), IsLargeSize(typeText), sx, sy);

    // The header leaves "Times New Roman", italic, black.
    canvas.setFontSize(14);
    canvas.textOut(X(20), bottomAt(78),
                   french ? QStringLiteral("Type :") : QStringLiteral("Gearhead size :"));

    canvas.setFontColor(QColor(255, 0, 0));
    canvas.setFontStyle(fsItalic);
    canvas.setFontFace(QStringLiteral("Arial Black"));
    // The French and English positions differ by 18 mm, here (38, 56) and for the type text (69,
    // 87), because the label before them is longer in English.
    canvas.textOut(X(french ? 38 : 56), bottomAt(77), QStringLiteral("KALVENT"));

    canvas.setFontStyle(fsRegular);
    canvas.setFontColor(Qt::black);
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.textOut(X(french ? 69 : 87), bottomAt(78), typeText);
    canvas.textOut(
        X(20), bottomAt(86),
        (french ? QStringLiteral("Rapport exact : ") : QStringLiteral("Exact ratio : ")) +
            exactRatioText);

    canvas.setFontStyle(fsUnderline);
    canvas.setFontSize(16);
    canvas.setFontColor(Qt::black);
    int y = bottomAt(102);
    canvas.textOut(X(french ? 79 : 74), y,
                   french ? QStringLiteral("Courbes de rendement")
                          : QStringLiteral("Efficiency curves"));

    canvas.setFontSize(12);
    canvas.setFontStyle(fsRegular);
    // Measured after the change to size 12, so the steps below count heights of the body font:
    // with h = 50, a step of 2.8 moves down 140 pixels and 1.4 moves down 70.
    const int h = FontPixelHeight(canvas);
    struct Line {
        double step; // font heights below the line before
        const char* french;
        const char* english;
    };
    static const Line lines[] = {
        {2.8,
         "Les courbes ci-dessous correspondent au rendement (%) en fonction de la vitesse moteur.",
         "Curves below represent the efficiency (%) vs the input speed."},
        {2.8, "La courbe la plus haute correspond au rendement direct (arbre rapide menant),",
         "The higher curve corresponds to the direct efficiency (high speed shaft driving),"},
        {1.4, "la plus basse au rendement inverse (arbre lent menant).",
         "the lower one to the reverse efficiency (low speed shaft driving)."},
        {2.8, "Les valeurs obtenues s'entendent après une période de rodage équivalant à 24 heures",
         "Values are obtained after a running in period equivalent to 24 hours at full load."},
        {1.4, "à pleine charge.", nullptr},
    };
    for (const Line& line : lines) {
        const char* text = french ? line.french : line.english;
        // The English text is one line shorter; skipping before y advances lets the curves move up
        // instead of leaving a gap.
        if (text == nullptr)
            continue;
        y += RoundToInt(line.step * h);
        canvas.textOut(X(19), y, QString::fromUtf8(text));
    }

    // The row goes back to millimetres, plus 10 mm of space: y = 1500 at 10 pixels per mm puts the
    // chart at 160 mm.
    DrawEfficiencyCurves(canvas, 15, static_cast<float>(y / static_cast<double>(sy) + 10),
                         leadAngle, sx, sy, slidingFactor);
}

} // namespace

void PrintEfficiencyPage(const QString& typeText, const QString& exactRatioText, float leadAngle,
                         float slidingFactor)
{
    PrintEfficiencyPage(SheetPrinter(), typeText, exactRatioText, leadAngle, slidingFactor);
}

void PrintEfficiencyPage(platform::Printer& printer, const QString& typeText,
                         const QString& exactRatioText, float leadAngle, float slidingFactor)
{
    PrintDocument(printer, [&](Canvas& canvas, int pageWidth) {
        // Read inside the callback, when the document has begun, so a printer that opens a new
        // device for each document answers for the current one.
        const PageScales scales = ScalesOfPage(printer);
        DrawEfficiencyPage(canvas, pageWidth, typeText, exactRatioText, leadAngle, slidingFactor,
                           scales.sx, scales.sy);
    });
}

void PrintCyclePage()
{
    PrintCyclePage(SheetPrinter());
}

void PrintCyclePage(platform::Printer& printer)
{
    const CycleTable table = CurrentCycleTable();
    // Must come before the drawing, since the diagram takes its number of periods from SharedState
    // and not from the table.
    UseTablePeriodCount(table);
    PrintDocument(printer, [&](Canvas& canvas, int pageWidth) {
        const PageScales scales = ScalesOfPage(printer);
        PrintSheetHeader(canvas, pageWidth, QString(), false, scales.sx, scales.sy);
        const int y = DrawCycleComposition(canvas, table, scales.sx, scales.sy, 1);
        // The table's closing row becomes the top of the diagram in whole millimetres: row 1234 at
        // 10 pixels per mm gives 123.
        DrawCycleDiagram(canvas, 7, RoundToInt(y / static_cast<double>(scales.sy)), scales.sx,
                         scales.sy);
    });
}

} // namespace kalvent::charts
