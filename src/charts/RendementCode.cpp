/*
 * Draws the direct and inverse efficiency against motor speed, on screen and on paper, and runs
 * the window that lets the user pick which proposal to see. Both drawings take their values from
 * Samples, turn them into pixel traces with MakeTraces and differ in the two point functions they
 * pass in. The speed axis is linear up to 200 rpm and logarithmic from there to 3000 or 6000.
 * Picking a proposal copies it into the Shown variables and SharedState.ShownSlidingFactor, which
 * painting, printing, preview and export all read.
 */
#include "charts/RendementCode.h"

#include "charts/PrintCommands.h"
#include "charts/Printouts.h"
#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Modal.h"
#include "platform/Pictures.h"
#include "platform/Printer.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace kalvent::charts {

// Together with SharedState.ShownSlidingFactor these describe the proposal on display.
// showProposal sets the four values as a group; changing one alone would mix two proposals on the
// chart or the page.
float ShownLeadAngle = 0;
QString ShownTypeText;
QString ShownExactRatioText;

int SpeedScaleMax(float motorSpeed)
{
    // The end of the speed axis: 3499 rpm gives 3000 and 3500 gives 6000. Drawing code tests for
    // exactly 6000 to choose its ticks and scale, so a third value would need ticks of its own.
    return motorSpeed >= 3500.0f ? 6000 : 3000;
}

namespace {

// A lead angle of 0 (no proposal shown yet) makes the law divide by zero;
// such a value is drawn on the 0 % line rather than at an infinite pixel.
double finite(float eta)
{
    return std::isfinite(eta) ? eta : 0.0;
}

constexpr int kLinearEnd = 200; // rpm where the axis turns logarithmic

struct Tick {
    double at;         // rpm on screen, mm from X0 on paper
    const char* label; // nullptr: unlabelled
};

// The law of one proposal at every whole rpm 0..N_max, computed once per
// proposal and scale: repaints and the page reuse it.
struct CurveSamples {
    float leadAngle = 0;
    float slidingFactor = 0;
    // -1 marks an entry not filled yet; it cannot match because the scale is 3000 or 6000.
    int nMax = -1;
    std::vector<Efficiency> law; // index: rpm
};

// Compared with ==, a NaN angle would not match even its own entry, and every repaint would
// compute the law again.
bool SameProposal(const CurveSamples& c, float leadAngle, float slidingFactor, int nMax)
{
    // Bit for bit, so that a NaN or a signed zero is never taken for another.
    return c.nMax == nMax && std::memcmp(&c.leadAngle, &leadAngle, sizeof leadAngle) == 0 &&
           std::memcmp(&c.slidingFactor, &slidingFactor, sizeof slidingFactor) == 0;
}

// The last few proposals drawn (the window shows a main and an alternative).
const CurveSamples& Samples(float leadAngle, float slidingFactor, int nMax)
{
    // Four entries, replaced in turn whatever their use. A returned reference keeps its contents
    // until enough new proposals have come round to its slot, so callers use it at once and do not
    // store it.
    static std::array<CurveSamples, 4> cache;
    static std::size_t next = 0;
    for (const CurveSamples& c : cache)
        if (SameProposal(c, leadAngle, slidingFactor, nMax))
            return c;
    CurveSamples& c = cache[next];
    next = (next + 1) % cache.size();
    c.leadAngle = leadAngle;
    c.slidingFactor = slidingFactor;
    c.nMax = nMax;
    // Both ends are included, so a scale of 3000 needs 3001 values and the index is the speed
    // itself.
    c.law.resize(static_cast<std::size_t>(nMax) + 1);
    for (int n = 0; n <= nMax; ++n)
        c.law[static_cast<std::size_t>(n)] = EfficiencyLaw(n, leadAngle, slidingFactor);
    return c;
}

// One stretch of one curve in pixels: where the pen goes first, then each
// sample's point and whether the pen is down on the way to it.
struct Trace {
    QPoint start;
    std::vector<QPoint> points;
    std::vector<bool> down;
};

// Each curve is traced over 0..200 rpm from the origin, then over
// 200..N_max from the last point of its own linear part; the inverse curve
// lifts the pen where its efficiency is not positive.
template <typename Linear, typename Logarithmic>
Trace MakeTrace(const CurveSamples& samples, QPoint origin, bool inverse, bool logarithmic,
                Linear linearPoint, Logarithmic logPoint)
{
    auto eta = [&](int n) {
        const Efficiency& e = samples.law[static_cast<std::size_t>(n)];
        return inverse ? e.inverse : e.direct;
    };
    Trace t;
    // The logarithmic stretch starts at the linear point for 200 rpm, so the two stretches join
    // without a gap. On screen both formulas give x = 176.52 there, since the logarithm of 200 /
    // 200 is 0.
    t.start = logarithmic ? linearPoint(kLinearEnd, eta(kLinearEnd)) : origin;
    const int from = logarithmic ? kLinearEnd : 0;
    const int to = logarithmic ? samples.nMax : kLinearEnd;
    // Both stretches contain the sample at 200 rpm: the linear one has 201 points, and the
    // logarithmic one has 2801 when the scale ends at 3000.
    t.points.reserve(static_cast<std::size_t>(to - from + 1));
    t.down.reserve(static_cast<std::size_t>(to - from + 1));
    for (int n = from; n <= to; ++n) {
        const float e = eta(n);
        t.points.push_back(logarithmic ? logPoint(n, e) : linearPoint(n, e));
        // The direct curve is drawn throughout. For the inverse curve a NaN also fails the
        // comparison and lifts the pen.
        t.down.push_back(!inverse || e > 0);
    }
    return t;
}

// The moves and lines of a trace, each run of lines as one polyline.
void DrawTrace(platform::Canvas& canvas, const Trace& t)
{
    canvas.moveTo(t.start.x(), t.start.y());
    const std::size_t count = t.points.size();
    // Flags of up, up, down, down, up give two moves, one polyline of two points and one move. A
    // polyline continues from the current pen position, so the first line of a run starts at the
    // last point moved to.
    for (std::size_t i = 0; i < count;) {
        if (!t.down[i]) {
            canvas.moveTo(t.points[i].x(), t.points[i].y());
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < count && t.down[end])
            ++end;
        // `end` is at least i + 1 here because sample i is down, so the loop always advances.
        canvas.polylineTo(t.points.data() + i, end - i);
        i = end;
    }
}

// The four traces of a chart: direct then inverse, linear stretch, then
// logarithmic stretch.
struct Traces {
    Trace linear[2];
    Trace logarithmic[2];
};

template <typename Linear, typename Logarithmic>
Traces MakeTraces(const CurveSamples& samples, QPoint origin, Linear linearPoint,
                  Logarithmic logPoint)
{
    Traces t;
    for (int inverse : {0, 1}) {
        // Index 0 holds the direct curve and 1 the inverse; DrawCurves relies on that order.
        t.linear[inverse] = MakeTrace(samples, origin, inverse != 0, false, linearPoint, logPoint);
        t.logarithmic[inverse] =
            MakeTrace(samples, origin, inverse != 0, true, linearPoint, logPoint);
    }
    return t;
}

// Both curves over one stretch of the speed axis, direct first.
void DrawCurves(platform::Canvas& canvas, const Trace (&stretch)[2])
{
    DrawTrace(canvas, stretch[0]);
    DrawTrace(canvas, stretch[1]);
}

} // namespace

// Paints the screen chart in fixed pixels: 0 % lies on row 245 and 100 % on row 15, so one percent
// is 2.3 pixels. The speed axis runs from x = 20 to x = 470. Ticks, curves and labels are tied to
// these numbers and have to be changed together.
void PaintEfficiencyCurves(platform::Canvas& canvas, bool erase, float leadAngle,
                           float slidingFactor, const QColor& background)
{
    const int nMax = SpeedScaleMax(SharedState.MotorSpeed);
    const std::uint8_t language = SharedState.CurrentLanguage;

    // Erasing is the same drawing done in the background colour.
    BeginScreenChart(canvas, background, erase ? background : QColor(Qt::black));

    // Axes, ticks, labels.
    DrawSegment(canvas, 20, 245, 20, 15);
    DrawSegment(canvas, 20, 245, 470, 245);
    // Ticks at 25, 50, 75 and 100 %: 25 % is 245 - 57.5 = 187.5, drawn at 188.
    for (int y : {188, 130, 73, 15})
        DrawSegment(canvas, 20, y, 26, y);
    // Ticks at 50, 100, 150 and 200 rpm, 39.13 pixels apart: 100 rpm is 20 + 78.26, drawn at 98.
    for (int x : {59, 98, 137, 177})
        DrawSegment(canvas, x, 245, x, 239);
    canvas.textOut(0, 235, QStringLiteral("0"));
    canvas.textOut(0, 120, QStringLiteral("50"));
    canvas.textOut(0, 5, QStringLiteral("100"));
    if (language == French) {
        canvas.textOut(30, 5, QStringLiteral("Rendement %"));
        canvas.textOut(420, 270, QStringLiteral("Vitesse moteur (t/m)"));
    } else if (language == English) {
        canvas.textOut(30, 5, QStringLiteral("Efficiency %"));
        canvas.textOut(420, 270, QStringLiteral("Motor speed (rpm)"));
    }
    canvas.textOut(90, 250, QStringLiteral("100"));
    canvas.textOut(169, 250, QStringLiteral("200"));

    // Chosen so that the last speed lands on x = 470: the 293.48 pixels right of 176.52 divided by
    // ln(6000 / 200) give 86.29, and divided by ln(3000 / 200) give 108.37.
    const double logScale = nMax == 6000 ? 86.29 : 108.37;
    auto linearPoint = [](int n, float eta) {
        // At 100 rpm and an efficiency of 0.5 this gives x = 98.26 and y = 245 - 115, the point
        // (98, 130).
        return QPoint(RoundToInt(n / 200.0 * 156.52 + 20), RoundToInt(245 - finite(eta) * 230));
    };
    auto logPoint = [logScale](int n, float eta) {
        return QPoint(RoundToInt(std::log(n / 200.0) * logScale + 176.52),
                      RoundToInt(245 - finite(eta) * 230));
    };
    const QPoint origin(20, 245);

    // The screen's pixels depend on the proposal and the scale alone.
    struct ScreenTraces {
        // Used for its three key values alone; its `law` stays empty because the samples come from
        // Samples.
        CurveSamples key;
        Traces traces;
    };
    static std::array<ScreenTraces, 4> screen;
    static std::size_t nextScreen = 0;
    const CurveSamples& samples = Samples(leadAngle, slidingFactor, nMax);
    const Traces* traces = nullptr;
    // At most one entry can match, since a new one is stored only after this search has failed.
    for (const ScreenTraces& st : screen)
        if (SameProposal(st.key, leadAngle, slidingFactor, nMax))
            traces = &st.traces;
    if (traces == nullptr) {
        ScreenTraces& st = screen[nextScreen];
        nextScreen = (nextScreen + 1) % screen.size();
        st.key.leadAngle = leadAngle;
        st.key.slidingFactor = slidingFactor;
        st.key.nMax = nMax;
        st.traces = MakeTraces(samples, origin, linearPoint, logPoint);
        traces = &st.traces;
    }

    DrawCurves(canvas, traces->linear);

    struct ScreenLabel {
        int x;
        const char* text;
    };
    // Speeds of 300, 400, 500, 750, 1000, 1500, 2000 and 3000 rpm, worked out with logPoint's
    // formula: 1000 rpm is ln(5) * 108.37 + 176.52 = 350.9, drawn at 351. The 6000 scale has the
    // same speeds and then 6000. A change of logScale makes both lists wrong.
    static constexpr std::array<int, 8> ticks3000{220, 252, 276, 320, 351, 395, 426, 470};
    static constexpr std::array<int, 9> ticks6000{212, 236, 256, 291, 315, 350, 375, 410, 470};
    static constexpr std::array<ScreenLabel, 4> labels3000{
        {{268, "500"}, {341, "1000"}, {416, "2000"}, {460, "3000"}}};
    static constexpr std::array<ScreenLabel, 5> labels6000{
        {{250, "500"}, {305, "1000"}, {365, "2000"}, {400, "3000"}, {460, "6000"}}};
    if (nMax == 6000) {
        for (int x : ticks6000)
            DrawSegment(canvas, x, 245, x, 239);
        for (const ScreenLabel& l : labels6000)
            canvas.textOut(l.x, 250, QString::fromLatin1(l.text));
    } else {
        for (int x : ticks3000)
            DrawSegment(canvas, x, 245, x, 239);
        for (const ScreenLabel& l : labels3000)
            canvas.textOut(l.x, 250, QString::fromLatin1(l.text));
    }

    DrawCurves(canvas, traces->logarithmic);
}

// Draws the paper chart in millimetres from its corner (X0, Y0), scaled by sx and sy. The vertical
// axis stands 10 mm to the right of X0. The 0 % line is 95 mm below Y0 and the 100 % level 8 mm
// below it, which leaves 87 mm for the full range.
void DrawEfficiencyCurves(platform::Canvas& canvas, float X0, float Y0, float leadAngle, float sx,
                          float sy, float slidingFactor)
{
    const int nMax = SpeedScaleMax(SharedState.MotorSpeed);
    const bool french = SharedState.CurrentLanguage == French;

    canvas.setFontSize(8);
    canvas.setFontFace(QStringLiteral("Ms sans Serif"));
    const int h = canvas.font().height; // signed, negative

    auto px = [sx](double mm) { return RoundToInt(mm * sx); };
    auto py = [sy](double mm) { return RoundToInt(mm * sy); };
    const double x0 = X0;
    const double y0 = Y0;
    const int xAxis = px(x0 + 10);
    const int yAxis = py(y0 + 95);

    // Vertical axis, its ticks and labels.
    DrawSegment(canvas, xAxis, py(y0 + 8), xAxis, yAxis);
    const int labelX = px(x0 + 2);
    struct Level {
        double mm;
        const char* text;
    };
    // Distances below the 100 % level in steps of 87 / 4 = 21.75 mm, so 25 % lies 65.25 mm down.
    static constexpr std::array<Level, 4> levels{
        {{65.25, "25"}, {43.5, "50"}, {21.75, "75"}, {0.0, "100"}}};
    for (const Level& level : levels) {
        const int y = py(y0 + 8 + level.mm);
        DrawSegment(canvas, xAxis, y, xAxis - py(2.5), y);
        // The font height is negative, so adding half of it moves the text up and centres it on
        // the tick: with h = -30 it starts 15 pixels above.
        canvas.textOut(labelX, RoundToInt(y + h / 2.0), QString::fromLatin1(level.text));
    }

    // Horizontal axis and its "0".
    DrawSegment(canvas, xAxis - px(2.5), yAxis, xAxis + px(171), yAxis);
    canvas.textOut(labelX, RoundToInt(yAxis + h / 2.0), QStringLiteral("0"));

    // `mm` counts from X0 and not from the vertical axis, so the axis itself would be at 10.
    auto speedTick = [&](double mm, const char* label) {
        const int x = px(x0 + mm);
        DrawSegment(canvas, x, yAxis, x, yAxis + py(2.5));
        if (label != nullptr)
            canvas.textOut(x - px(2.5), yAxis + py(3), QString::fromLatin1(label));
    };
    // 200 rpm take 60 mm, which puts 50, 100, 150 and 200 rpm at 25, 40, 55 and 70.
    static constexpr std::array<Tick, 4> linearTicks{
        {{25, nullptr}, {40, "100"}, {55, nullptr}, {70, "200"}}};
    for (const Tick& t : linearTicks)
        speedTick(t.at, t.label);

    // Titles: the efficiency title centred on the top of the axis, the
    // speed title ending 10 mm below the horizontal axis.
    canvas.textOut(px(x0 + 15), RoundToInt(h / 2.0) + py(y0 + 8),
                   french ? QStringLiteral("Rendement %") : QStringLiteral("Efficiency %"));
    canvas.textOut(px(x0 + 160), h + py(y0 + 105),
                   french ? QStringLiteral("Vitesse moteur t/m")
                          : QStringLiteral("Motor speed rpm"));

    auto linearPoint = [&](int n, float eta) {
        return QPoint(px(x0 + 10 + n / 200.0 * 60), py(y0 + 95 - finite(eta) * 87));
    };
    // The logarithmic part is added to this rounded pixel, so both stretches meet on the same
    // column whatever the scale of the page.
    const int x200 = linearPoint(kLinearEnd, 0).x();
    // The logarithmic stretch fills the 111 mm from 70 to 181, whichever speed the axis ends at.
    const float logScale =
        static_cast<float>(nMax == 6000 ? 111.0 / std::log(30.0) : 111.0 / std::log(15.0));
    auto logPoint = [&](int n, float eta) {
        return QPoint(x200 + RoundToInt(std::log(n / 200.0) * logScale * sx),
                      py(y0 + 95 - finite(eta) * 87));
    };
    const QPoint origin(xAxis, yAxis);
    // The pixels depend on the page's scales and position, so they are made anew for each drawing;
    // only the efficiency samples are reused.
    const Traces traces =
        MakeTraces(Samples(leadAngle, slidingFactor, nMax), origin, linearPoint, logPoint);

    DrawCurves(canvas, traces.linear);

    // The same speeds as on screen, from 300 to 3000 rpm: 1000 rpm is 70 + 111 * ln(5) / ln(15) =
    // 135.97.
    static constexpr std::array<Tick, 8> ticks3000{{{86.62, nullptr},
                                                    {98.41, nullptr},
                                                    {107.56, "500"},
                                                    {124.18, nullptr},
                                                    {135.97, "1000"},
                                                    {152.59, nullptr},
                                                    {164.38, "2000"},
                                                    {181, "3000"}}};
    // Unlike the screen, this scale also has a tick at 4000 rpm, 70 + 111 * ln(20) / ln(30) =
    // 167.77, and it carries a label while 3000 does not.
    static constexpr std::array<Tick, 10> ticks6000{{{83.23, nullptr},
                                                     {92.62, nullptr},
                                                     {99.9, "500"},
                                                     {113.14, nullptr},
                                                     {122.52, "1000"},
                                                     {135.76, nullptr},
                                                     {145.15, "2000"},
                                                     {158.38, nullptr},
                                                     {167.77, "4000"},
                                                     {181, "6000"}}};
    if (nMax == 6000) {
        for (const Tick& t : ticks6000)
            speedTick(t.at, t.label);
    } else {
        for (const Tick& t : ticks3000)
            speedTick(t.at, t.label);
    }

    DrawCurves(canvas, traces.logarithmic);
}

void DrawEfficiencyCurves(float X0, float Y0, float leadAngle, float sx, float sy,
                          float slidingFactor)
{
    // Begins no document of its own; it draws on whatever page the current printer's canvas stands
    // for.
    DrawEfficiencyCurves(platform::currentPrinter().canvas(), X0, Y0, leadAngle, sx, sy,
                         slidingFactor);
}

namespace {

// Pairs are French first, then English. An ampersand marks the shortcut letter in menu and button
// texts, so the tooltip kHint goes without one. kLabel3 and kLabel4 are one sentence split over
// two labels.
const TextPair kCaption{"RENDEMENT", "EFFICIENCY"};
const TextPair kLabel1{"COURBES DE RENDEMENT", "EFFICIENCY CURVES"};
const TextPair kLabel2{"Les courbes ci-dessous représentent les rendements en fonction de la "
                       "vitesse à l'arbre d'entrée.",
                       "Curves below represent the efficiency vs the input speed."};
const TextPair kLabel3{"La courbe la plus haute correspond au rendement direct (arbre rapide "
                       "moteur), la plus basse au",
                       "The higher curve corresponds to the direct efficiency (high speed shaft "
                       "driving), the lower one"};
const TextPair kLabel4{"rendement inverse (arbre lent moteur).",
                       "to the reverse efficiency (low speed shaft driving)."};
const TextPair kLabel5{
    "Ces rendements sont obtenus après une période de rodage de 24 heures à pleine charge.",
    "Values obtained after a running in period equivalent to 24 hours at full load."};
const TextPair kLabel6{"Solution", "Proposal"};
const TextPair kItemMainUniform{"&Principale", "&Normal"};
const TextPair kItemMainCycle{"&Principale", "&Main"};
const TextPair kItemAlternative{"&Alternative", "&Alternative"};
const TextPair kImprimer{"&Imprimer", "&Print"};
const TextPair kHint{"Imprimer", "Print"};

// Makes `proposal` the one the window shows and prints.
void showProposal(const SelectionResult& proposal)
{
    // The values are copied, so the window keeps showing them if SharedState.Main or Alternative
    // changes later. The ratio text stays in the language it had at that moment.
    ShownTypeText = QString::fromStdString(proposal.sizeLabel);
    ShownExactRatioText = QString::fromStdString(proposal.exactRatioText);
    ShownLeadAngle = proposal.leadAngle;
    SharedState.ShownSlidingFactor = proposal.slidingFactor;
}

void printShownProposal()
{
    PrintEfficiencyPage(ShownTypeText, ShownExactRatioText, ShownLeadAngle,
                        SharedState.ShownSlidingFactor);
}

} // namespace

TRENDEM::TRENDEM(QWidget* parent)
    : ChartWindow(parent, "RENDEM", {"Fichier1", "Fermer", "Imprimer"}, QSize(538, 487))
{
    Fichier1 = fileMenu().menu;
    Fermer = fileMenu().close;
    Imprimer = fileMenu().print;

    ImageList1 = {platform::PrinterIcon(false), platform::PrinterIcon(true)};

    Label1 = new QLabel(Client);
    Label1->setFont(ChartWindowFont(13, true));
    Label2 = new QLabel(Client);
    Label3 = new QLabel(Client);
    Label4 = new QLabel(Client);
    Label5 = new QLabel(Client);
    Label6 = new QLabel(Client);

    RGSolution = new QGroupBox(Client);
    RGSolution->setObjectName(QStringLiteral("RGSolution"));
    RGSolution->setGeometry(64, 128, 89, 49);
    RGSolutionGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        RGSolutionItems[i] = new QRadioButton(RGSolution);
        // Button ids equal the array index, 0 for the main proposal and 1 for the alternative;
        // RGSolutionClick depends on this.
        RGSolutionItems[i]->setGeometry(8, 8 + 19 * i, 78, 17);
        RGSolutionGroup->addButton(RGSolutionItems[i], i);
    }

    makePaintBox(QRect(8, 184, 520, 289),
                 [this](platform::Canvas& canvas) { RENDEMPaint(canvas); });

    // idClicked comes from user clicks and not from setChecked, which is why
    // SetRGSolutionItemIndex calls the handler itself.
    connect(RGSolutionGroup, &QButtonGroup::idClicked, this, [this](int) { RGSolutionClick(); });
    connect(Fermer, &QAction::triggered, this, &TRENDEM::FermerClick);
    connect(Imprimer, &QAction::triggered, this, &TRENDEM::ImprimerClick);
    connect(TBImprim, &QToolButton::clicked, this, &TRENDEM::TBImprimClick);
    AddPreviewAndExport(Fichier1, Imprimer, this, [](platform::Printer& printer) {
        // The Shown values are read when the run executes, so preview and export follow the latest
        // pick. SheetLanguage does not rewrite ShownExactRatioText, hence the conversion here.
        PrintEfficiencyPage(printer, ShownTypeText, SheetRatioText(ShownExactRatioText),
                            ShownLeadAngle, SharedState.ShownSlidingFactor);
    });

    SetTexts(EfficiencyOpener::UniformLoad);
    setImage(1);
}

void TRENDEM::placeLabel(QLabel* label, int left, int top)
{
    // The size hint depends on the text and font, so a label has to be placed again after every
    // change of its text.
    const QSize size = label->sizeHint();
    label->setGeometry(left, top, size.width(), size.height());
}

void TRENDEM::SetTexts(EfficiencyOpener opener)
{
    setWindowTitle(InLanguage(kCaption));
    Label1->setText(InLanguage(kLabel1));
    Label2->setText(InLanguage(kLabel2));
    Label3->setText(InLanguage(kLabel3));
    Label4->setText(InLanguage(kLabel4));
    Label5->setText(InLanguage(kLabel5));
    Label6->setText(InLanguage(kLabel6));
    placeLabel(Label1, 160, 32);
    placeLabel(Label2, 16, 56);
    placeLabel(Label3, 16, 72);
    placeLabel(Label4, 16, 88);
    placeLabel(Label5, 16, 112);
    placeLabel(Label6, 16, 152);
    RGSolutionItems[0]->setText(
        InLanguage(opener == EfficiencyOpener::UniformLoad ? kItemMainUniform : kItemMainCycle));
    RGSolutionItems[1]->setText(InLanguage(kItemAlternative));
    setFileMenuTexts(kImprimer);
}

void TRENDEM::setImage(int index)
{
    m_imageIndex = index;
    showPrintImage(index);
}

void TRENDEM::setPrinting(bool enabled)
{
    // The preview and export items need no line here: they follow Imprimer through its changed()
    // signal.
    Imprimer->setEnabled(enabled);
    TBImprim->setEnabled(enabled);
    setImage(enabled ? 0 : 1);
}

int TRENDEM::RGSolutionItemIndex() const
{
    // Gives -1 when no button is checked.
    return RGSolutionGroup->checkedId();
}

void TRENDEM::SetRGSolutionItemIndex(int index)
{
    if (index < 0 || index > 1) {
        // Clearing the selection runs no handler.
        RGSolutionGroup->setExclusive(false);
        for (QRadioButton* item : RGSolutionItems)
            item->setChecked(false);
        // Exclusiveness is lifted around the loop because an exclusive group does not let its
        // checked button be unchecked, and it is restored before the user can click again.
        RGSolutionGroup->setExclusive(true);
        return;
    }
    RGSolutionItems[index]->setChecked(true);
    // Runs the handler even when the button was already checked, so the chart is brought up to
    // date either way.
    RGSolutionClick();
}

bool TRENDEM::ChartShown() const
{
    // With an alternative found the chart waits for a pick; without one the main proposal is shown
    // at once.
    return !SharedState.Alternative.found || m_picked;
}

void TRENDEM::RENDEMActivate()
{
    // Printing goes off first and comes back when a proposal is on display: below if the main one
    // stands alone, otherwise in RGSolutionClick. That keeps the values of an earlier showing from
    // being printed.
    setPrinting(false);
    m_picked = false;
    if (SharedState.Alternative.found) {
        RGSolution->setEnabled(true);
        SetRGSolutionItemIndex(-1);
    } else {
        RGSolution->setEnabled(false);
        showProposal(SharedState.Main);
        setPrinting(true);
    }
    TBImprim->setToolTip(InLanguage(kHint));
    PB->update();
}

void TRENDEM::RENDEMPaint(platform::Canvas& canvas)
{
    // A pick stays drawn at every repaint; before a pick there is nothing.
    if (!ChartShown())
        return;
    charts::PaintEfficiencyCurves(canvas, false, ShownLeadAngle, SharedState.ShownSlidingFactor,
                                  PB->palette().color(QPalette::Window));
}

void TRENDEM::PaintEfficiencyCurves(bool erase)
{
    // The paint box is cleared to the window colour before every paint, so
    // erasing the old chart needs nothing beyond the repaint of the new one.
    if (!erase)
        PB->update();
}

void TRENDEM::RGSolutionClick()
{
    const int item = RGSolutionItemIndex();
    // No button is checked, so the displayed proposal and the print state stay as they are.
    if (item < 0)
        return;
    const SelectionResult& erased = item == 0 ? SharedState.Alternative : SharedState.Main;
    const SelectionResult& shown = item == 0 ? SharedState.Main : SharedState.Alternative;
    ShownLeadAngle = erased.leadAngle;
    SharedState.ShownSlidingFactor = erased.slidingFactor;
    PaintEfficiencyCurves(true);
    // Sets all four displayed values, replacing the angle and factor assigned above.
    showProposal(shown);
    m_picked = true;
    setPrinting(true);
    // update() only queues the repaint, which therefore runs after this handler and finds m_picked
    // and the new values in place.
    PaintEfficiencyCurves(false);
}

void TRENDEM::ImprimerClick()
{
    // A disabled action does not trigger, so this guards direct calls of the handler.
    if (!Imprimer->isEnabled())
        return;
    platform::printThroughDialog(this, [this] { printShownProposal(); });
    PaintEfficiencyCurves(false);
}

// Prints straight to the current printer, while the menu command goes through the print dialog
// first.
void TRENDEM::TBImprimClick()
{
    if (!TBImprim->isEnabled())
        return;
    printShownProposal();
    PaintEfficiencyCurves(false);
}

void TRENDEM::FermerClick()
{
    close();
}

int OpenEfficiencyWindow(TRENDEM& window, EfficiencyOpener opener)
{
    // Texts and activation come before the modal loop, so every opening starts with the current
    // language and no pick left from the last time.
    window.SetTexts(opener);
    window.RENDEMActivate();
    return platform::showModal(window);
}

} // namespace kalvent::charts
