/*
 * Gathers the comparison figures of an application, turns them into texts and tables in the
 * current language, and draws these on a printed page. CompareUniformApplication or
 * CompareCycleApplication fills a ComparedApplication, partly from SharedState. ComparisonTextsOf
 * makes the words and cells from it without touching a canvas, and DrawComparisonSheet sets them
 * out from top to bottom, each helper returning the pixel row where the next part can start. Sizes
 * and ratios pass through the same TextTable form, so one routine draws both tables.
 */
#include "charts/ComparisonSheet.h"

#include "charts/ChartWindow.h"
#include "charts/PrintRun.h"
#include "charts/SheetHeader.h"
#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Printer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numeric>

namespace kalvent::charts {

using platform::Canvas;
using platform::fsBold;
using platform::fsRegular;
using platform::fsUnderline;

// Life and sector are not parameters: they are copied from SharedState.CurrentApplication, which
// must hold the application before the call. The copy keeps the sheet's text unchanged if the
// shared state changes later.
ComparedApplication CompareUniformApplication(float torque, float speed, ReferenceShaft shaft,
                                              int ratioIndex)
{
    ComparedApplication a;
    a.shaft = shaft;
    a.ratioIndex = ratioIndex;
    a.life = SharedState.CurrentApplication.life;
    a.sector = SharedState.CurrentApplication.sector;
    a.figures = CompareUniformLoad(torque, speed, shaft, ratioIndex);
    return a;
}

ComparedApplication CompareCycleApplication(int periodCount, int ratioIndex)
{
    ComparedApplication a;
    // Only the value 1 means the input shaft here; any other value is taken as the output shaft.
    a.shaft = SharedState.CycleReferenceShaft == 1 ? InputShaft : OutputShaft;
    a.ratioIndex = ratioIndex;
    a.life = SharedState.CurrentApplication.life;
    a.sector = SharedState.CurrentApplication.sector;
    a.periodCount = periodCount;
    a.figures = CompareLoadCycle(periodCount, ratioIndex);
    return a;
}

QColor RowMarkColour(RowMark mark)
{
    switch (mark) {
    case RowMark::Main:
        return QColor(214, 238, 214);
    case RowMark::Alternative:
        return QColor(250, 236, 200);
    case RowMark::Current:
        return QColor(226, 232, 246);
    case RowMark::None:
        break;
    }
    // An invalid colour stands for "no background": drawTable tests isValid() and leaves such a
    // row unfilled.
    return QColor();
}

QColor OverloadColour()
{
    return QColor(255, 0, 0);
}

namespace {

// A figure that has no finite value to show.
const QString kNoFigure = QString::fromUtf8("\u2013");

// NaN and infinity become a dash here, so callers can pass a computed figure without testing it
// first.
QString fixedText(double x, int decimals)
{
    if (!std::isfinite(x))
        return kNoFigure;
    return QString::fromStdString(FormatFixed(x, decimals));
}

// Whole number, halves to even, as the proposals round their figures.
QString wholeText(double x)
{
    if (!std::isfinite(x))
        return kNoFigure;
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    const double r = RoundHalfEven(x);
    // Converting a double that is out of range to long long is undefined, so larger values are
    // formatted as doubles. The limit lies just under 2^53, up to which a double holds each whole
    // number exactly.
    if (std::fabs(r) < 9.0e15)
        return QString::number(static_cast<long long>(r));
    return QString::fromStdString(FormatFixed(r, 0));
}

// At most two decimals, as few as the value needs.
QString shortText(double x)
{
    QString text = fixedText(x, 2);
    // Zeros are cut only after a decimal point, so "100" and the dash stay as they are. "12.50"
    // becomes "12.5", and "12.00" loses its zeros and then its point to become "12".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Takes a fraction, not a percentage: 0.873 gives "87". The result has no sign, as the unit stands
// in the column heading.
QString percentText(float fraction)
{
    return wholeText(100.0 * static_cast<double>(fraction));
}

// The two languages write the ratio the opposite way round: a value of 7.5 gives "1/7.5" in French
// and "7.5 :1" in English.
QString nominalRatioText(int ratioIndex)
{
    const QString value = shortText(NominalRatioValue(ratioIndex));
    return SharedState.CurrentLanguage == French ? QStringLiteral("1/") + value
                                                 : value + QStringLiteral(" :1");
}

QString shaftText(ReferenceShaft shaft)
{
    return shaft == InputShaft ? InLanguage({"rapide", "input"}) : InLanguage({"lent", "output"});
}

QString selfLockingText(SelfLocking s)
{
    switch (s) {
    case SelfLocking::Always:
        return InLanguage({"toujours", "always"});
    case SelfLocking::Standstill:
        return InLanguage({"à l'arrêt", "at rest"});
    case SelfLocking::No:
        break;
    }
    return InLanguage({"non", "no"});
}

// The role is looked at before the note, so a size that is proposed shows its role even if it
// carries a note. A size with neither gets an empty cell.
QString proposalText(const SizeFigures& f)
{
    switch (f.role) {
    case SizeRole::Main:
        return InLanguage({"normale", "normal"});
    case SizeRole::Alternative:
        return InLanguage({"alternative", "alternative"});
    case SizeRole::None:
        break;
    }
    switch (f.note) {
    case SizeNote::Request:
        return InLanguage({"sur demande", "on request"});
    case SizeNote::Peak:
        return InLanguage({"exclue (pointe)", "excluded (peak)"});
    case SizeNote::None:
        break;
    }
    return QString();
}

// Only the role counts: a size excluded for its peak torque, or given on request, gets no row
// colour unless it also has a role.
RowMark markOf(SizeRole role)
{
    switch (role) {
    case SizeRole::Main:
        return RowMark::Main;
    case SizeRole::Alternative:
        return RowMark::Alternative;
    case SizeRole::None:
        break;
    }
    return RowMark::None;
}

// The cells of a row must follow the headings in order and number, because drawTable finds a cell
// by the index of its heading. A cycle has 13 columns and a uniform load 12, so a column added
// above needs its cell added below under the same condition.
TextTable sizeTable(const Comparison& c)
{
    TextTable t;
    t.headings << InLanguage({"Taille", "Size"})
               << InLanguage({"Couple\nnominal\nNm", "Rated\ntorque\nNm"})
               << InLanguage({"Couple\nadmissible\nNm", "Admissible\ntorque\nNm"})
               << InLanguage({"Couple\nde sortie\nNm", "Output\ntorque\nNm"})
               << InLanguage({"Utilisation\n%", "Utilisation\n%"})
               << InLanguage({"Vie\nescomptable\nheures", "Expected\nlife\nhours"})
               << InLanguage({"Rendement\n%", "Efficiency\n%"})
               << InLanguage({"Rendement\nau démarrage\n%", "Starting\nefficiency\n%"})
               << InLanguage({"Couple\nmaximum\nNm", "Maximum\ntorque\nNm"});
    if (c.cycle)
        t.headings << InLanguage({"Couple\nde pointe\nNm", "Peak\ntorque\nNm"})
                   << InLanguage({"Pointe /\nmaximum\n%", "Peak /\nmaximum\n%"});
    else
        t.headings << InLanguage({"Puissance\nperdue\nW", "Power\nlost\nW"});
    t.headings << InLanguage({"Irréversible\n*", "Self-\nlocking *"})
               << InLanguage({"Proposition", "Proposal"});
    // Without a load there are no figures to show; the table keeps its headings and has no rows.
    if (c.noLoad)
        return t;

    for (const SizeFigures& f : c.sizes) {
        TableRow row;
        row.mark = markOf(f.role);
        row.cells.push_back({QString::fromStdString(f.sizeLabel)});
        row.cells.push_back({fixedText(f.ratedTorque, 1)});
        row.cells.push_back({fixedText(f.admissibleTorque, 1)});
        row.cells.push_back({fixedText(f.outputTorque, 1)});
        // The utilisation may be absent and must be tested before it is read. The red mark
        // compares the unrounded figure: exactly 100 stays black, while 100.04 is shown as 100.0
        // in red.
        if (f.utilisation)
            row.cells.push_back({fixedText(*f.utilisation, 1), *f.utilisation > 100.0});
        else
            row.cells.push_back({kNoFigure});
        row.cells.push_back({QString::fromStdString(f.lifeText)});
        row.cells.push_back({percentText(f.efficiency)});
        row.cells.push_back({percentText(f.startEfficiency)});
        row.cells.push_back({QString::number(f.maxTorque)});
        if (c.cycle) {
            row.cells.push_back({fixedText(f.peakTorque, 1)});
            row.cells.push_back({fixedText(f.peakUtilisation, 1), f.peakUtilisation > 100.0});
        } else {
            row.cells.push_back({fixedText(f.lossPower, 1)});
        }
        row.cells.push_back({selfLockingText(f.selfLocking)});
        row.cells.push_back({proposalText(f)});
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Adds four cells in both cases, the text `none` and three empty ones when nothing was found.
// ratioTable relies on this to keep its columns in line.
void addProposal(TableRow& row, const SelectionResult& p, const QString& none)
{
    if (!p.found) {
        row.cells.push_back({none});
        row.cells.insert(row.cells.end(), 3, TableCell{});
        return;
    }
    row.cells.push_back({QString::fromStdString(p.sizeLabel)});
    row.cells.push_back({QString::fromStdString(p.exactRatioText)});
    row.cells.push_back({QString::fromStdString(p.lifeText)});
    row.cells.push_back({QString::fromStdString(p.efficiencyText)});
}

TextTable ratioTable(const ComparedApplication& a)
{
    TextTable t;
    t.headings << InLanguage({"Rapport\nnominal", "Nominal\nratio"})
               << InLanguage({"Vitesse\nmoteur\nt/m", "Motor\nspeed\nrpm"})
               << InLanguage({"Type\nproposé", "Proposed\ntype"})
               << InLanguage({"Rapport\nexact", "Exact\nratio"})
               << InLanguage({"Vie\nescomptable\nheures", "Expected\nlife\nhours"})
               << InLanguage({"Rendement\napproximatif\n%", "Approximate\nefficiency\n%"})
               << InLanguage({"Type\nalternatif", "Alternative\ntype"})
               << InLanguage({"Rapport\nexact", "Exact\nratio"})
               << InLanguage({"Vie\nescomptable\nheures", "Expected\nlife\nhours"})
               << InLanguage({"Rendement\napproximatif\n%", "Approximate\nefficiency\n%"});
    if (a.figures.noLoad)
        return t;

    for (const RatioFigures& r : a.figures.ratios) {
        TableRow row;
        // Marks the row of the nominal ratio that the application itself uses, so that it stands
        // out among the others.
        row.mark = r.ratioIndex == a.ratioIndex ? RowMark::Current : RowMark::None;
        row.cells.push_back({nominalRatioText(r.ratioIndex)});
        row.cells.push_back({wholeText(r.motorSpeed), r.beyondSpeed});
        // A ratio beyond the speed limit has no proposals to read. One text and seven empty cells
        // take the place of the two groups of four, which keeps the row at 10 cells.
        if (r.beyondSpeed) {
            row.cells.push_back({InLanguage({"non dimensionné", "not sized"})});
            row.cells.insert(row.cells.end(), 7, TableCell{});
        } else {
            addProposal(row, r.main, InLanguage({"hors gamme", "out of range"}));
            addProposal(row, r.alternative, kNoFigure);
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// Gives two paragraphs, the load and then the life. They are not broken to the page width here;
// drawLines does that once the font is known.
QStringList loadLines(const ComparedApplication& a)
{
    const Comparison& c = a.figures;
    const QString shaft = shaftText(a.shaft);
    const QString ratio = nominalRatioText(a.ratioIndex);
    QString first;
    if (c.cycle) {
        // The singular has its own text without a placeholder, so the count is put in only for the
        // plural.
        const QString periods =
            a.periodCount == 1
                ? InLanguage({"Cycle de charge de 1 période", "Load cycle of 1 period"})
                : InLanguage({"Cycle de charge de %1 périodes", "Load cycle of %1 periods"})
                      .arg(a.periodCount);
        // The arg call applies to the second part only, as the count is already in `periods`.
        // Passing all four texts in one call replaces the markers in a single pass, so an inserted
        // text is not searched for markers again.
        first =
            periods +
            InLanguage({" : couple équivalent %1 Nm à %2 t/m sur l'arbre %3, rapport nominal %4",
                        ": equivalent torque %1 Nm at %2 rpm on the %3 shaft, nominal ratio %4"})
                .arg(shortText(c.equivalentTorque), wholeText(c.equivalentSpeed), shaft, ratio);
    } else {
        first = InLanguage({"Charge uniforme : couple %1 Nm, vitesse %2 t/m sur l'arbre %3, "
                            "rapport nominal %4",
                            "Uniform load: torque %1 Nm, speed %2 rpm on the %3 shaft, nominal "
                            "ratio %4"})
                    .arg(shortText(c.equivalentTorque), shortText(c.equivalentSpeed), shaft, ratio);
    }
    const QString second =
        InLanguage(
            {"Vie attendue %1 heures sur un secteur de %2 degrés, soit %3 heures sur un tour "
             "complet ; vitesse moteur %4 t/m",
             "Expected life %1 hours on a sector of %2 degrees, that is %3 hours over a "
             "full turn; motor speed %4 rpm"})
            .arg(QString::number(a.life), QString::number(a.sector),
                 QString::number(c.equivalentLife), wholeText(c.motorSpeed));
    return {first, second};
}

} // namespace

// The language is read during this call, so the result must be made anew after a language change.
// Figures that are already texts, such as the expected life, are taken as they stand.
ComparisonTexts ComparisonTextsOf(const ComparedApplication& a)
{
    ComparisonTexts t;
    t.title = InLanguage({"COMPARAISON DES TAILLES", "SIZE COMPARISON"});
    t.load = loadLines(a);
    t.sizesTitle =
        InLanguage({"Toutes les tailles au rapport nominal %1", "Every size at nominal ratio %1"})
            .arg(nominalRatioText(a.ratioIndex));
    t.sizes = sizeTable(a.figures);
    t.sizeNotes << InLanguage({"Utilisation : couple de sortie rapporté au couple admissible pour "
                               "la vie attendue ; au-delà de 100 % (en rouge), la taille "
                               "n'atteint pas la vie attendue.",
                               "Utilisation: output torque over the torque admissible for the "
                               "expected life; above 100 % (in red) the size does not reach the "
                               "expected life."});
    // The peak columns exist only in the table of a cycle, so their note appears only then.
    if (a.figures.cycle)
        t.sizeNotes << InLanguage({"Pointe / maximum : couple de pointe du cycle rapporté au "
                                   "couple maximum ; au-delà de 100 %, la taille est exclue.",
                                   "Peak / maximum: peak torque of the cycle over the maximum "
                                   "torque; above 100 % the size is excluded."});
    // The last of these notes starts with the asterisk that the self-locking heading refers to;
    // the two must be kept together.
    t.sizeNotes << InLanguage({"La taille 200 n'est jamais proposée : ses valeurs sont données "
                               "pour une demande à VORQUELL.",
                               "Size 200 is never proposed: its figures are given for a request "
                               "to VORQUELL Engineers."})
                << InLanguage({"Irréversible : « toujours » tient la charge à l'arrêt et en "
                               "marche, « à l'arrêt » seulement à l'arrêt, « non » ne la tient "
                               "pas.",
                               "Self-locking: \"always\" holds the load at rest and while "
                               "running, \"at rest\" only at rest, \"no\" does not hold it."})
                << InLanguage({"* Indication seulement, tirée de la loi de frottement du "
                               "catalogue ; les vibrations peuvent libérer un réducteur "
                               "irréversible : à confirmer par VORQUELL.",
                               "* Indicative only, taken from the catalogue's friction law; "
                               "vibration can release a self-locking gearhead: confirm with "
                               "VORQUELL Engineers."});
    t.ratiosTitle = InLanguage({"Tous les rapports nominaux", "Every nominal ratio"});
    t.ratios = ratioTable(a);
    t.ratioNotes << InLanguage({"Au-delà de 6000 t/m sur l'arbre rapide, le rapport n'est pas "
                                "dimensionné.",
                                "Beyond 6000 rpm on the input shaft the ratio is not sized."});
    return t;
}

namespace {

// The page's left edge and width for text and tables, mm.
constexpr double kLeft = 10.0;
constexpr double kWidth = 190.0;
// Table font sizes tried, from the largest down, until the columns fit.
constexpr int kTableSizes[] = {9, 8, 7, 6, 5};

// Draws `table` with its top at `top` pixels across kWidth millimetres;
// returns the pixel row of its bottom line.
int drawTable(Canvas& canvas, const TextTable& table, int top, float sx, float sy)
{
    const auto X = [sx](double mm) { return MmToPixels(mm, sx); };
    const int columns = static_cast<int>(table.headings.size());
    const int padding = X(2);
    // Taken as the difference of two rounded edges and not as a rounded width, so the table ends
    // on the same pixel as the paragraphs, which drawLines measures in the same way.
    const int available = X(kLeft + kWidth) - X(kLeft);

    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontColor(Qt::black);
    std::vector<int> widths(static_cast<std::size_t>(columns), 0);
    // Each pass sets a font size and measures all columns in it. The loop leaves the chosen size
    // set on the canvas, and the heights and the drawing below depend on that.
    for (const int size : kTableSizes) {
        canvas.setFontSize(size);
        int total = 0;
        for (int col = 0; col < columns; ++col) {
            int w = 0;
            canvas.setFontStyle(fsRegular);
            // A heading is as wide as its widest line, not as its whole text.
            for (const QString& line : table.headings[col].split(QLatin1Char('\n')))
                w = std::max(w, canvas.textWidth(line));
            for (const TableRow& row : table.rows) {
                // Marked rows are drawn in bold, which is wider, so they must be measured in bold
                // too or their texts could pass the column edges.
                canvas.setFontStyle(row.mark == RowMark::None ? fsRegular : fsBold);
                w = std::max(w, canvas.textWidth(row.cells[static_cast<std::size_t>(col)].text));
            }
            widths[static_cast<std::size_t>(col)] = w + padding;
            total += w + padding;
        }
        // Stops at the first size that fits. The smallest size ends the loop even when it is too
        // wide, and the step below then narrows the columns.
        if (total <= available || size == kTableSizes[std::size(kTableSizes) - 1])
            break;
    }
    // What is left of the width goes to the columns alike; columns that do
    // not fit even in the smallest font share the width as they need it.
    int total = std::accumulate(widths.begin(), widths.end(), 0);
    // Scales the columns in proportion: widths of 300 and 700 with 900 available become 270 and
    // 630. The product is formed in 64 bits so that it cannot overflow, and the pixels lost by
    // rounding down are shared out below as spare.
    if (total > available) {
        for (int& w : widths)
            w = static_cast<int>(static_cast<long long>(w) * available / total);
        total = std::accumulate(widths.begin(), widths.end(), 0);
    }
    // The division's remainder goes to the first columns, one pixel each: 100 spare pixels over 12
    // columns give 8 to each and one more to the first four. The last edge thus falls exactly on
    // the right edge of the page area.
    const int spare = std::max(0, available - total);
    std::vector<int> edges{X(kLeft)};
    for (int col = 0; col < columns; ++col)
        edges.push_back(edges.back() + widths[static_cast<std::size_t>(col)] + spare / columns +
                        (col < spare % columns ? 1 : 0));
    const int left = edges.front();
    const int right = edges.back();

    canvas.setFontStyle(fsRegular);
    // Must come after the font size is settled, as all the heights follow from the font now set.
    const int lineHeight = RoundToInt(1.2 * FontPixelHeight(canvas));
    const int rowPadding = MmToPixels(1.2, sy);
    int headingLines = 1;
    for (const QString& heading : table.headings)
        headingLines =
            std::max(headingLines, static_cast<int>(heading.count(QLatin1Char('\n'))) + 1);
    const int headingHeight = headingLines * lineHeight + rowPadding;
    const int rowHeight = lineHeight + rowPadding;
    // With three heading lines, a line height of 40 and a row padding of 14, the heading takes 134
    // pixels and a row 54, so nine rows end 620 pixels below the top.
    const int bottom = top + headingHeight + rowHeight * static_cast<int>(table.rows.size());

    // Backgrounds first, so that lines and texts lie over them.
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const QColor colour = RowMarkColour(table.rows[r].mark);
        if (!colour.isValid())
            continue;
        const int rowTop = top + headingHeight + rowHeight * static_cast<int>(r);
        canvas.setBrushColor(colour);
        canvas.fillRect(QRect(left, rowTop, right - left, rowHeight));
    }
    // The brush colour also lies behind texts, so the colour of the last marked row must not stay
    // set while the headings and cells are written.
    canvas.setBrushColor(QColor());

    // Measures in the font set at the moment, so set the style before calling. Between edges 100
    // and 200, a text 40 pixels wide starts at 130; one wider than its column stands out equally
    // on both sides.
    const auto centred = [&](int col, int y, const QString& text) {
        const int x0 = edges[static_cast<std::size_t>(col)];
        const int x1 = edges[static_cast<std::size_t>(col) + 1];
        canvas.textOut(RoundToInt((x0 + x1 - canvas.textWidth(text)) / 2.0), y, text);
    };
    for (int col = 0; col < columns; ++col) {
        // With three heading lines in the table, a heading of one line starts two line heights
        // lower than one of three.
        const QStringList lines = table.headings[col].split(QLatin1Char('\n'));
        // Headings sit on the rule below them.
        int y = top + rowPadding / 2 + (headingLines - static_cast<int>(lines.size())) * lineHeight;
        for (const QString& line : lines) {
            centred(col, y, line);
            y += lineHeight;
        }
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const TableRow& row = table.rows[r];
        canvas.setFontStyle(row.mark == RowMark::None ? fsRegular : fsBold);
        const int y = top + headingHeight + rowHeight * static_cast<int>(r) + rowPadding / 2;
        for (int col = 0; col < columns; ++col) {
            const TableCell& cell = row.cells[static_cast<std::size_t>(col)];
            canvas.setFontColor(cell.overload ? OverloadColour() : QColor(Qt::black));
            centred(col, y, cell.text);
        }
    }
    canvas.setFontColor(Qt::black);
    canvas.setFontStyle(fsRegular);

    // The rules change the pen, so the caller's pen is kept here and put back before returning.
    const platform::Pen kept = canvas.pen();
    const auto rule = [&](int x0, int y0, int x1, int y1, int width) {
        canvas.setPen(platform::Pen{Qt::black, width, platform::PenStyle::Solid});
        canvas.moveTo(x0, y0);
        canvas.lineTo(x1, y1);
    };
    rule(left, top, right, top, 2);
    rule(left, top + headingHeight, right, top + headingHeight, 2);
    // Starts at 1 because the top of the first row is the rule under the heading, already drawn.
    for (std::size_t r = 1; r < table.rows.size(); ++r) {
        const int y = top + headingHeight + rowHeight * static_cast<int>(r);
        rule(left, y, right, y, 1);
    }
    rule(left, bottom, right, bottom, 2);
    // There is one edge more than there are columns; the first and the last form the frame and are
    // drawn thicker.
    for (std::size_t col = 0; col < edges.size(); ++col) {
        const bool frame = col == 0 || col + 1 == edges.size();
        rule(edges[col], top, edges[col], bottom, frame ? 2 : 1);
    }
    canvas.setPen(kept);
    return bottom;
}

// The lines of a paragraph from `top` down, in the font as set, each
// broken between words where it would pass the right edge; returns the top
// of the line that would follow.
int drawLines(Canvas& canvas, const QStringList& lines, int top, float sx)
{
    const int step = RoundToInt(1.25 * FontPixelHeight(canvas));
    const int left = MmToPixels(kLeft, sx);
    const int width = MmToPixels(kLeft + kWidth, sx) - left;
    for (const QString& line : lines) {
        QString shown;
        // Words are gathered until the next one would pass the width; the gathered part is then
        // drawn and that word starts a new line. A single word wider than the page area is not
        // broken, and an empty line still takes up its height.
        for (const QString& word : line.split(QLatin1Char(' '))) {
            const QString longer = shown.isEmpty() ? word : shown + QLatin1Char(' ') + word;
            if (!shown.isEmpty() && canvas.textWidth(longer) > width) {
                canvas.textOut(left, top, shown);
                top += step;
                shown = word;
            } else {
                shown = longer;
            }
        }
        // The last part of a line is still waiting when the words run out, so it is drawn here.
        canvas.textOut(left, top, shown);
        top += step;
    }
    return top;
}

} // namespace

void DrawComparisonSheet(Canvas& canvas, int pageWidth, const ComparedApplication& a, float sx,
                         float sy)
{
    const ComparisonTexts texts = ComparisonTextsOf(a);
    const auto Y = [sy](double mm) { return MmToPixels(mm, sy); };

    // The picture of the main proposal's size, as on its application sheet.
    bool large = false;
    // Without a main proposal `large` stays false, and the header gets the picture for the smaller
    // sizes.
    for (const SizeFigures& f : a.figures.sizes) {
        if (f.role == SizeRole::Main)
            large = IsLargeSize(QString::fromStdString(f.sizeLabel));
    }
    PrintTitledSheetHeader(canvas, pageWidth, texts.title, 124, large, sx, sy);

    // Face, colour, style and size are all set again, so the text does not depend on the font the
    // header leaves behind.
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontColor(Qt::black);
    canvas.setFontStyle(fsRegular);
    canvas.setFontSize(11);
    int y = drawLines(canvas, texts.load, Y(70), sx);

    // Returns the row 1.5 font heights below `top`, where the table starts. The underline is taken
    // off again so that it does not run on into what follows.
    const auto subtitle = [&](const QString& text, int top) {
        canvas.setFontSize(12);
        canvas.setFontStyle(fsUnderline);
        canvas.setFontColor(Qt::black);
        canvas.textOut(MmToPixels(kLeft, sx), top, text);
        canvas.setFontStyle(fsRegular);
        return top + RoundToInt(1.5 * FontPixelHeight(canvas));
    };
    y = subtitle(texts.sizesTitle, y + Y(3));
    y = drawTable(canvas, texts.sizes, y, sx, sy);
    // drawTable leaves its own font size on the canvas, so the size for the notes must be set
    // after it, here and below the second table.
    canvas.setFontSize(8);
    y = drawLines(canvas, texts.sizeNotes, y + Y(1.5), sx);

    y = subtitle(texts.ratiosTitle, y + Y(4));
    y = drawTable(canvas, texts.ratios, y, sx, sy);
    canvas.setFontSize(8);
    drawLines(canvas, texts.ratioNotes, y + Y(1.5), sx);
}

bool PrintComparisonSheet(platform::Printer& printer, const ComparedApplication& application)
{
    // The scales are read inside the callback, from the same printer that gives the canvas, so
    // millimetres are converted for the page being drawn. The answer is the one PrintDocument
    // gives.
    return PrintDocument(printer, [&](Canvas& canvas, int pageWidth) {
        const PageScales scales = ScalesOfPage(printer);
        DrawComparisonSheet(canvas, pageWidth, application, scales.sx, scales.sy);
    });
}

// Prints on the printer that SheetPrinter() supplies; the overload above takes another one.
bool PrintComparisonSheet(const ComparedApplication& application)
{
    return PrintComparisonSheet(SheetPrinter(), application);
}

} // namespace kalvent::charts
