/*
 * Lays out and prints one application sheet for each proposal found: header, result lines,
 * explanatory text and efficiency curves. PrintProposalSheets picks the proposals from
 * SharedState, gathers their texts and prints each as its own document through DrawProposalSheet,
 * while PrintUniformSheet draws on the current printer's page with texts from its caller. The
 * layout runs downwards, each line's position derived from the one before, so a changed step moves
 * everything below it. Curve data and the angular sector are read from SharedState during drawing,
 * not from the texts passed in, so both must describe the same proposal.
 */
#include "charts/UniformSheet.h"

#include "charts/PrintRun.h"
#include "charts/RendementCode.h"
#include "charts/SheetHeader.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Printer.h"

#include <vector>

namespace kalvent::charts {

using platform::Canvas;
using platform::fsItalic;
using platform::fsRegular;
using platform::fsUnderline;

namespace {

// Returns a reference into SharedState, not a snapshot, so later changes there show through it.
const SelectionResult& ProposalOf(ProposalKind kind)
{
    return kind == ProposalKind::Main ? SharedState.Main : SharedState.Alternative;
}

} // namespace

ProposalTexts TextsOf(ProposalKind kind)
{
    const SelectionResult& p = ProposalOf(kind);
    // The order must follow the fields of ProposalTexts: all four are strings, so the compiler
    // would not notice a swap.
    return {QString::fromStdString(p.sizeLabel), QString::fromStdString(p.exactRatioText),
            QString::fromStdString(p.efficiencyText), QString::fromStdString(p.lifeText)};
}

void DrawProposalSheet(Canvas& canvas, int pageWidth, ProposalKind kind, const QString& numberText,
                       const ProposalTexts& texts, float sx, float sy)
{
    const bool french = SharedState.CurrentLanguage == French;
    const bool main = kind == ProposalKind::Main;
    const auto X = [sx](double mm) { return MmToPixels(mm, sx); };

    // The header comes first and leaves its own font behind, so face, size, style and colour are
    // all set again below. The picture follows the size text passed in, not SharedState.
    PrintSheetHeader(canvas, pageWidth, numberText, IsLargeSize(texts.size), sx, sy);

    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontSize(18);
    canvas.setFontStyle(fsUnderline);
    canvas.setFontColor(Qt::black);
    const QString title =
        main ? (french ? QStringLiteral("Selection normale") : QStringLiteral("Normal selection"))
             : (french ? QStringLiteral("Selection alternative")
                       : QStringLiteral("Alternative selection"));
    // && binds before ?:, so 82.5 applies to the English main title and the other three titles
    // start at 74.
    const double titleX = main && !french ? 82.5 : 74;
    // The height must be read after the 18-point size is set; subtracting it puts the bottom of
    // the title at the 78 mm mark.
    const int y0 = MmToPixels(78, sy) - FontPixelHeight(canvas);
    canvas.textOut(X(titleX), y0, title);

    // Basic line step, rounded once so that lines using it whole are evenly spaced. At 10 pixels
    // per millimetre s is 90: the first result line lies 135 below the title, the next ones 90
    // apart.
    const int s = MmToPixels(9, sy);

    canvas.setFontSize(14);
    canvas.setFontStyle(fsRegular);
    const int y1 = y0 + RoundToInt(1.5 * s);
    canvas.textOut(X(20), y1,
                   french ? QStringLiteral("Type proposé :") : QStringLiteral("Gearhead size :"));

    canvas.setFontColor(QColor(255, 0, 0));
    canvas.setFontStyle(fsItalic);
    canvas.setFontFace(QStringLiteral("Arial Black"));
    // sy is pixels per millimetre, so this lifts the name, set in another face, by one millimetre
    // against the rest of its line.
    canvas.textOut(X(56), y1 - RoundToInt(sy), QStringLiteral("KALVENT"));

    canvas.setFontColor(Qt::black);
    canvas.setFontStyle(fsRegular);
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.textOut(X(91), y1, texts.size);

    const int y2 = y1 + s;
    canvas.textOut(
        X(20), y2,
        (french ? QStringLiteral("Rapport exact : ") : QStringLiteral("Exact ratio : ")) +
            texts.exactRatio);
    const int y3 = y2 + s;
    canvas.textOut(X(20), y3,
                   (french ? QStringLiteral("Rendement approximatif (%) : ")
                           : QStringLiteral("Approximate efficiency (%) : ")) +
                       texts.efficiency);

    canvas.setFontSize(12);
    // Three quarters of a step keeps the smaller remark close to the efficiency line it belongs
    // to; y5 then goes on from here with a full step.
    const int y4 = RoundToInt(y3 + 0.75 * s);
    canvas.textOut(
        X(20), y4,
        french ? QStringLiteral("(voir la courbe ci-dessous pour des valeurs plus détaillées)")
               : QStringLiteral("(refer to curve below for more datailed values)"));

    canvas.setFontSize(14);
    const int y5 = y4 + s;
    canvas.textOut(X(20), y5,
                   (french ? QStringLiteral("Vie escomptable (heures) : ")
                           : QStringLiteral("Expectable life (hours) : ")) +
                       texts.life);
    canvas.textOut(X(110), y5,
                   (french ? QStringLiteral("Secteur angulaire d'utilisation (degrés) : ")
                           : QStringLiteral("Operating angular sector (degrees) : ")) +
                       QString::number(SharedState.CurrentApplication.sector));

    canvas.setFontSize(16);
    canvas.setFontStyle(fsUnderline);
    const int y6 = y5 + RoundToInt(1.5 * s);
    canvas.textOut(X(20), y6,
                   french ? QStringLiteral("Courbes de rendement")
                          : QStringLiteral("Efficiency curves"));

    canvas.setFontSize(12);
    canvas.setFontStyle(fsRegular);
    // Taken from the 12-point font just set, so the paragraph spacing follows the text size,
    // unlike s: a height of 50 pixels gives 70.
    const int d = RoundToInt(1.4 * FontPixelHeight(canvas));
    struct Line {
        int step; // paragraph steps d below the line before
        const char* french;
        const char* english;
    };
    // A step of 2 opens a new paragraph and 1 continues it. The last French sentence needs a
    // second line and the English one does not, hence the null pointer.
    static const Line lines[] = {
        {2,
         "Les courbes ci-dessous correspondent au rendement (%) en fonction de la vitesse "
         "moteur.",
         "Curves below represent the efficiency (%) vs the input speed."},
        {2, "La courbe la plus haute correspond au rendement direct (arbre rapide menant),",
         "The higher curve corresponds to the direct efficiency (high speed shaft driving),"},
        {1, "la plus basse au rendement inverse (arbre lent menant).",
         "the lower one to the reverse efficiency (low speed shaft driving)."},
        {2, "Les valeurs obtenues s'entendent après une période de rodage équivalant à 24 heures",
         "Values are obtained after a running in period equivalent to 24 hours at full load."},
        {1, "à pleine charge.", nullptr},
    };
    int y = y6;
    // A null line is skipped before y moves, so it leaves no gap. The French text ends 8 steps
    // below the heading and the English 7, and the curves follow.
    for (const Line& line : lines) {
        const char* text = french ? line.french : line.english;
        if (text == nullptr)
            continue;
        y += line.step * d;
        canvas.textOut(X(20), y, QString::fromUtf8(text));
    }

    // The curves' reference point lies 10 mm below the top of the last line.
    const SelectionResult& p = ProposalOf(kind);
    // Back from pixels to millimetres, the unit DrawEfficiencyCurves expects. With y at 1500 and
    // sy at 10, Y0 is 160, which puts the 100 % line at 178 mm and the 0 % line at 255 mm down the
    // page.
    const float Y0 = static_cast<float>(y / static_cast<double>(sy) + 10);
    // Drawn last because it switches the canvas to its own 8-point font.
    DrawEfficiencyCurves(canvas, 15, Y0, p.leadAngle, sx, sy, p.slidingFactor);
}

// Starts and ends no print job itself; it draws on whatever page is current. The four texts should
// belong to `kind`, since the curves are drawn from that proposal in SharedState.
void PrintUniformSheet(ProposalKind kind, const QString& numberText, const QString& sizeText,
                       const QString& exactRatioText, const QString& efficiencyText,
                       const QString& lifeText)
{
    platform::Printer& printer = platform::currentPrinter();
    const PageScales scales = ScalesOfPage(printer);
    DrawProposalSheet(printer.canvas(), printer.pageWidth(), kind, numberText,
                      {sizeText, exactRatioText, efficiencyText, lifeText}, scales.sx, scales.sy);
}

bool PrintProposalSheets(platform::Printer& printer, const QString& first, const QString& second)
{
    // Numbers go by position, not by kind: an alternative without a main proposal takes `first`,
    // and takes `second` when it follows one. With neither found the list stays empty and the
    // function returns true without printing.
    std::vector<std::pair<ProposalKind, QString>> sheets;
    if (SharedState.Main.found) {
        sheets.emplace_back(ProposalKind::Main, first);
        if (SharedState.Alternative.found)
            sheets.emplace_back(ProposalKind::Alternative, second);
    } else if (SharedState.Alternative.found) {
        sheets.emplace_back(ProposalKind::Alternative, first);
    }
    for (const auto& sheet : sheets) {
        // Named copies: lambdas may not capture structured bindings in every
        // compiler we build with.
        const ProposalKind kind = sheet.first;
        const QString& number = sheet.second;
        const ProposalTexts texts = TextsOf(kind);
        const bool printed = PrintDocument(printer, [&](Canvas& canvas, int pageWidth) {
            // Worked out inside the callback, so the scales match the page size the printer has
            // when the sheet is drawn.
            const PageScales scales = ScalesOfPage(printer);
            DrawProposalSheet(canvas, pageWidth, kind, number, texts, scales.sx, scales.sy);
        });
        // A failed document ends the run: if the first sheet fails the second is not tried, and if
        // the second fails the first is already out.
        if (!printed)
            return false;
    }
    return true;
}

// The success result is dropped here; callers that need it use PrintProposalSheets.
void PrintUniformSheets(platform::Printer& printer)
{
    PrintProposalSheets(printer, QStringLiteral("N° 1"), QStringLiteral("N° 2"));
}

void PrintUniformSheets()
{
    PrintUniformSheets(SheetPrinter());
}

} // namespace kalvent::charts
