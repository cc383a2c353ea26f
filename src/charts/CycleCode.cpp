#include "charts/CycleCode.h"

#include "charts/PrintCommands.h"
#include "charts/Printouts.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Modal.h"
#include "platform/Pictures.h"
#include "platform/Printer.h"

#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>

namespace kalvent::charts {

QString FormatAxisValue(float x)
{
    const int decimals = x > 10 ? 0 : (x > 1 ? 1 : 2);
    return QString::fromStdString(FormatFixed(x, decimals, 5, true));
}

namespace {

// What both drawings derive from the cycle.
// A negative duration is accepted at entry and counts by its magnitude, as
// in the sizing: time only runs forwards along the axis.
struct CycleExtent {
    int count = 0;
    float totalTime = 0; // s
    float maxTorque = 0; // Nm, largest |Ci|, |Cf|
    float maxSpeed = 0;  // rpm, largest |Vi|, |Vf|
};

CycleExtent measureCycle()
{
    const ApplicationRecord& cycle = SharedState.CurrentApplication;
    CycleExtent e;
    e.count = std::clamp<int>(cycle.periodCount, 0, kMaxPeriods);
    for (int j = 0; j < e.count; ++j) {
        e.totalTime += std::fabs(cycle.duration[j]);
        e.maxTorque =
            std::max({e.maxTorque, std::fabs(cycle.torqueStart[j]), std::fabs(cycle.torqueEnd[j])});
        e.maxSpeed =
            std::max({e.maxSpeed, std::fabs(cycle.speedStart[j]), std::fabs(cycle.speedEnd[j])});
    }
    return e;
}

// length / maximum × factor, rounded to 32 bits; 0 when the maximum leaves
// no scale (nothing to draw), so that every value lands on its zero line.
float scaleOf(double length, float maximum, double factor)
{
    if (!(maximum > 0) || !std::isfinite(maximum))
        return 0.0f;
    const float scale = static_cast<float>(length / maximum * factor);
    return std::isfinite(scale) ? scale : 0.0f;
}

// End labels of an axis: the text of its largest value on top, "-" and
// that text at the bottom; "0" at both ends when there is no value.
QString upperEnd(float maximum)
{
    return maximum > 0 ? FormatAxisValue(maximum) : QStringLiteral("0");
}
QString lowerEnd(float maximum)
{
    return maximum > 0 ? QStringLiteral("-") + FormatAxisValue(maximum) : QStringLiteral("0");
}

// One graph of a period: the segment from the initial to the final value,
// then the dotted verticals from the zero line (none at the time origin).
template <typename Level>
void periodGraph(platform::Canvas& canvas, int xStart, int xEnd, int xOrigin, int zeroY,
                 float initial, float final, Level level)
{
    DrawSegment(canvas, xStart, level(initial), xEnd, level(final));
    platform::Pen pen = canvas.pen();
    pen.style = platform::PenStyle::Dot;
    canvas.setPen(pen);
    if (xStart != xOrigin)
        DrawSegment(canvas, xStart, zeroY, xStart, level(initial));
    DrawSegment(canvas, xEnd, zeroY, xEnd, level(final));
    pen.style = platform::PenStyle::Solid;
    canvas.setPen(pen);
}

// Where the time axis marks each period's end: a tick from tickFrom to
// tickTo, and the elapsed time with its top at labelTop, labelShift to the
// left of the tick.
struct TimeMarks {
    int tickFrom = 0;
    int tickTo = 0;
    int labelTop = 0;
    int labelShift = 0;
};

// Every period of the cycle, one after the other from xOrigin: its end
// mark on the time axis, then its torque and its speed graph, each from
// its own zero line level(0).
template <typename TorqueLevel, typename SpeedLevel>
void periodGraphs(platform::Canvas& canvas, int count, int xOrigin, float timeScale,
                  const TimeMarks& marks, TorqueLevel torqueLevel, SpeedLevel speedLevel)
{
    const ApplicationRecord& cycle = SharedState.CurrentApplication;
    int xStart = xOrigin;
    float elapsed = 0;
    for (int j = 0; j < count; ++j) {
        const int xEnd =
            xStart + RoundToInt(std::fabs(static_cast<double>(cycle.duration[j])) * timeScale);
        DrawSegment(canvas, xEnd, marks.tickFrom, xEnd, marks.tickTo);
        elapsed += std::fabs(cycle.duration[j]);
        canvas.textOut(xEnd - marks.labelShift, marks.labelTop, FormatAxisValue(elapsed));
        periodGraph(canvas, xStart, xEnd, xOrigin, torqueLevel(0), cycle.torqueStart[j],
                    cycle.torqueEnd[j], torqueLevel);
        periodGraph(canvas, xStart, xEnd, xOrigin, speedLevel(0), cycle.speedStart[j],
                    cycle.speedEnd[j], speedLevel);
        xStart = xEnd;
    }
}

struct Titles {
    QString speed, torque, time;
};

Titles titles()
{
    if (SharedState.CurrentLanguage == French)
        return {QStringLiteral("Vitesse"), QStringLiteral("Couple"), QStringLiteral("Temps")};
    return {QStringLiteral("Speed"), QStringLiteral("Torque"), QStringLiteral("Time")};
}

} // namespace

void PaintCycleDiagram(platform::Canvas& canvas, const QColor& background)
{
    const CycleExtent e = measureCycle();

    BeginScreenChart(canvas, background, Qt::black);

    constexpr int xOrigin = 30;
    constexpr int torqueZero = 287;
    constexpr int speedZero = 102;

    // Frame.
    DrawSegment(canvas, 30, 370, 30, 204);
    DrawSegment(canvas, 30, 185, 30, 19);
    DrawSegment(canvas, 30, 396, 490, 396);
    DrawSegment(canvas, 30, torqueZero, 490, torqueZero);
    DrawSegment(canvas, 30, speedZero, 490, speedZero);
    for (int y : {370, 349, 329, 308, 266, 245, 225, 204, 185, 165, 143, 123, 81, 60, 40, 19})
        DrawSegment(canvas, 30, y, 36, y);
    DrawSegment(canvas, xOrigin, 396, xOrigin, 390);

    // Titles and labels.
    const Titles t = titles();
    canvas.textOut(30, 0, t.speed);
    canvas.textOut(30, 190, t.torque);
    canvas.textOut(30, 377, t.time);
    canvas.textOut(10, 96, QStringLiteral("0"));
    canvas.textOut(10, 280, QStringLiteral("0"));
    canvas.textOut(27, 399, QStringLiteral("0"));
    canvas.textOut(0, 197, upperEnd(e.maxTorque));
    canvas.textOut(0, 360, lowerEnd(e.maxTorque));
    canvas.textOut(0, 15, upperEnd(e.maxSpeed));
    canvas.textOut(0, 175, lowerEnd(e.maxSpeed));

    const float timeScale = scaleOf(460.0, e.totalTime, 1.0);
    const float torqueScale = scaleOf(90.0, e.maxTorque, 0.93);
    const float speedScale = scaleOf(90.0, e.maxSpeed, 0.93);
    auto torqueLevel = [&](float c) {
        return torqueZero - RoundToInt(static_cast<double>(c) * torqueScale);
    };
    auto speedLevel = [&](float v) {
        return speedZero - RoundToInt(static_cast<double>(v) * speedScale);
    };

    periodGraphs(canvas, e.count, xOrigin, timeScale, TimeMarks{396, 390, 399, 5}, torqueLevel,
                 speedLevel);
}

void DrawCycleDiagram(platform::Canvas& canvas, int x0, int y0, float sx, float sy)
{
    const CycleExtent e = measureCycle();

    canvas.setFontSize(8);
    platform::Pen pen = canvas.pen();
    pen.width = 1;
    pen.style = platform::PenStyle::Solid;
    canvas.setPen(pen);
    const int h = std::abs(canvas.font().height);

    auto X = [&](double design) { return RoundToInt((x0 + design) * sx); };
    auto Y = [&](double design) { return RoundToInt((0.78 * design + y0) * sy); };
    auto line = [&](double xa, double ya, double xb, double yb) {
        DrawSegment(canvas, X(xa), Y(ya), X(xb), Y(yb));
    };
    // Texts stand on their bottom edge.
    auto text = [&](double xd, double yd, const QString& s) {
        canvas.textOut(X(xd), Y(yd) - h, s);
    };

    // Frame.
    line(14.1, 83.8, 14.1, 152.1);
    line(14.1, 76.1, 14.1, 7.8);
    line(14.1, 158.8, 189.1, 158.8);
    line(11.6, 117.95, 189.1, 117.95);
    line(11.6, 41.9, 189.1, 41.9);
    line(14.1, 156.3, 14.1, 158.8);
    static constexpr std::array<double, 16> ticks{126.49, 135.02, 143.56, 152.1, 109.41, 100.88,
                                                  92.34,  83.8,   76.05,  67.51, 58.98,  50.44,
                                                  33.36,  24.83,  16.29,  7.75};
    for (double y : ticks)
        line(14.1, y, 11.6, y);

    // Titles and labels.
    const Titles t = titles();
    text(14.1, 6.5, t.speed);
    text(14.1, 83, t.torque);
    text(14.1, 156, t.time);
    text(6.5, 120, QStringLiteral("0"));
    text(6.5, 43, QStringLiteral("0"));
    text(13, 162.9, QStringLiteral("0"));
    text(6.5, 86, upperEnd(e.maxTorque));
    text(6.5, 154, lowerEnd(e.maxTorque));
    text(6.5, 9, upperEnd(e.maxSpeed));
    text(6.5, 77, lowerEnd(e.maxSpeed));

    const float timeScale = scaleOf(175.0, e.totalTime, static_cast<double>(sx));
    const float torqueScale = scaleOf(34.15, e.maxTorque, static_cast<double>(sy));
    const float speedScale = scaleOf(34.15, e.maxSpeed, static_cast<double>(sy));
    auto torqueLevel = [&](float c) {
        return RoundToInt((0.78 * 117.95 + y0) * sy - 0.78 * c * torqueScale);
    };
    auto speedLevel = [&](float v) {
        return RoundToInt((0.78 * 41.9 + y0) * sy - 0.78 * v * speedScale);
    };

    const TimeMarks marks{Y(156.3), Y(158.8), Y(162.9) - h, RoundToInt(1.5 * sx)};
    periodGraphs(canvas, e.count, X(14.1), timeScale, marks, torqueLevel, speedLevel);
}

void DrawCycleDiagram(int x0, int y0, float sx, float sy)
{
    DrawCycleDiagram(platform::currentPrinter().canvas(), x0, y0, sx, sy);
}

TCycle::TCycle(QWidget* parent)
    : ChartWindow(parent, "Cycle", {"MFichier", "MFermer", "MImprim"}, QSize(533, 453))
{
    MFichier = fileMenu().menu;
    MFermer = fileMenu().close;
    MImprim = fileMenu().print;

    ImageList1 = {platform::PrinterIcon(false)};
    showPrintImage(0);

    makePaintBox(QRect(16, 32, 510, 417), [this](platform::Canvas& canvas) { CyclePaint(canvas); });

    connect(MFermer, &QAction::triggered, this, &TCycle::MFermerClick);
    connect(MImprim, &QAction::triggered, this, &TCycle::MImprimClick);
    connect(TBImprim, &QToolButton::clicked, this, &TCycle::TBImprimClick);
    AddPreviewAndExport(MFichier, MImprim, this,
                        [](platform::Printer& printer) { PrintCyclePage(printer); });

    setWindowTitle(CycleWindowCaption());
    CycleActivate();
}

void TCycle::CyclePaint(platform::Canvas& canvas)
{
    charts::PaintCycleDiagram(canvas, PB->palette().color(QPalette::Window));
}

void TCycle::PaintCycleDiagram()
{
    PB->update();
}

void TCycle::CycleActivate()
{
    setFileMenuTexts({"Imprimer", "Print"});
    TBImprim->setToolTip(InLanguage({"Imprimer", "Print"}));
}

void TCycle::MImprimClick()
{
    platform::printThroughDialog(this, [] { PrintCyclePage(); });
    PaintCycleDiagram();
}

void TCycle::TBImprimClick()
{
    PrintCyclePage();
    PaintCycleDiagram();
}

void TCycle::MFermerClick()
{
    close();
}

QString CycleWindowCaption()
{
    return InLanguage({"Diagramme du cycle", "Cycle diagram"});
}

int OpenCycleWindow(TCycle& window)
{
    window.setWindowTitle(CycleWindowCaption());
    window.CycleActivate();
    window.PaintCycleDiagram();
    return platform::showModal(window);
}

} // namespace kalvent::charts
