#include "charts/ChartWindow.h"
#include "charts/RendementCode.h"
#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/PainterCanvas.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <array>
#include <cmath>

using namespace kalvent;
using namespace kalvent::charts;

namespace {

// The drawing as it was before the curves were computed once and drawn as
// polylines: one law evaluation and one lineTo (with its own pen) per rpm.
// Kept as the reference for the pixels.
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

// The chart of one proposal, traced through a mapping of samples to pixels.
// Each curve is first traced over 0..200 rpm, then over 200..N_max from the
// last point of its own linear part; the inverse curve lifts the pen where
// its efficiency is not positive.
template <typename Linear, typename Logarithmic>
void traceCurve(platform::Canvas& canvas, QPoint origin, bool inverse, int from, int to,
                bool logarithmic, float leadAngle, float slidingFactor, Linear linearPoint,
                Logarithmic logPoint)
{
    if (!logarithmic) {
        canvas.moveTo(origin.x(), origin.y());
    } else {
        const Efficiency e = EfficiencyLaw(kLinearEnd, leadAngle, slidingFactor);
        const QPoint start = linearPoint(kLinearEnd, inverse ? e.inverse : e.direct);
        canvas.moveTo(start.x(), start.y());
    }
    for (int n = from; n <= to; ++n) {
        const Efficiency e = EfficiencyLaw(n, leadAngle, slidingFactor);
        const float eta = inverse ? e.inverse : e.direct;
        const QPoint p = logarithmic ? logPoint(n, eta) : linearPoint(n, eta);
        if (!inverse || eta > 0)
            canvas.lineTo(p.x(), p.y());
        else
            canvas.moveTo(p.x(), p.y());
    }
}

// Both curves over one stretch of the speed axis: the linear one 0..200 rpm
// from the origin, or the logarithmic one 200..N_max; direct first.
template <typename Linear, typename Logarithmic>
void traceCurves(platform::Canvas& canvas, QPoint origin, bool logarithmic, int nMax,
                 float leadAngle, float slidingFactor, Linear linearPoint, Logarithmic logPoint)
{
    const int from = logarithmic ? kLinearEnd : 0;
    const int to = logarithmic ? nMax : kLinearEnd;
    for (bool inverse : {false, true})
        traceCurve(canvas, origin, inverse, from, to, logarithmic, leadAngle, slidingFactor,
                   linearPoint, logPoint);
}

void OldPaintEfficiencyCurves(platform::Canvas& canvas, bool erase, float leadAngle,
                              float slidingFactor, const QColor& background)
{
    const int nMax = SpeedScaleMax(SharedState.MotorSpeed);
    const std::uint8_t language = SharedState.CurrentLanguage;

    BeginScreenChart(canvas, background, erase ? background : QColor(Qt::black));

    // Axes, ticks, labels.
    DrawSegment(canvas, 20, 245, 20, 15);
    DrawSegment(canvas, 20, 245, 470, 245);
    for (int y : {188, 130, 73, 15})
        DrawSegment(canvas, 20, y, 26, y);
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

    const double logScale = nMax == 6000 ? 86.29 : 108.37;
    auto linearPoint = [](int n, float eta) {
        return QPoint(RoundToInt(n / 200.0 * 156.52 + 20), RoundToInt(245 - finite(eta) * 230));
    };
    auto logPoint = [logScale](int n, float eta) {
        return QPoint(RoundToInt(std::log(n / 200.0) * logScale + 176.52),
                      RoundToInt(245 - finite(eta) * 230));
    };
    const QPoint origin(20, 245);

    traceCurves(canvas, origin, false, nMax, leadAngle, slidingFactor, linearPoint, logPoint);

    struct ScreenLabel {
        int x;
        const char* text;
    };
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

    traceCurves(canvas, origin, true, nMax, leadAngle, slidingFactor, linearPoint, logPoint);
}

void OldDrawEfficiencyCurves(platform::Canvas& canvas, float X0, float Y0, float leadAngle,
                             float sx, float sy, float slidingFactor)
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
    static constexpr std::array<Level, 4> levels{
        {{65.25, "25"}, {43.5, "50"}, {21.75, "75"}, {0.0, "100"}}};
    for (const Level& level : levels) {
        const int y = py(y0 + 8 + level.mm);
        DrawSegment(canvas, xAxis, y, xAxis - py(2.5), y);
        canvas.textOut(labelX, RoundToInt(y + h / 2.0), QString::fromLatin1(level.text));
    }

    // Horizontal axis and its "0".
    DrawSegment(canvas, xAxis - px(2.5), yAxis, xAxis + px(171), yAxis);
    canvas.textOut(labelX, RoundToInt(yAxis + h / 2.0), QStringLiteral("0"));

    auto speedTick = [&](double mm, const char* label) {
        const int x = px(x0 + mm);
        DrawSegment(canvas, x, yAxis, x, yAxis + py(2.5));
        if (label != nullptr)
            canvas.textOut(x - px(2.5), yAxis + py(3), QString::fromLatin1(label));
    };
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
    const int x200 = linearPoint(kLinearEnd, 0).x();
    const float logScale =
        static_cast<float>(nMax == 6000 ? 111.0 / std::log(30.0) : 111.0 / std::log(15.0));
    auto logPoint = [&](int n, float eta) {
        return QPoint(x200 + RoundToInt(std::log(n / 200.0) * logScale * sx),
                      py(y0 + 95 - finite(eta) * 87));
    };
    const QPoint origin(xAxis, yAxis);

    traceCurves(canvas, origin, false, nMax, leadAngle, slidingFactor, linearPoint, logPoint);

    static constexpr std::array<Tick, 8> ticks3000{{{86.62, nullptr},
                                                    {98.41, nullptr},
                                                    {107.56, "500"},
                                                    {124.18, nullptr},
                                                    {135.97, "1000"},
                                                    {152.59, nullptr},
                                                    {164.38, "2000"},
                                                    {181, "3000"}}};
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

    traceCurves(canvas, origin, true, nMax, leadAngle, slidingFactor, linearPoint, logPoint);
}

} // namespace

class TestEfficiencyImage : public QObject {
    Q_OBJECT
private slots:
    void init() { SharedState = SharedStateData{}; }
    void samePixels_data();
    void samePixels();
};

void TestEfficiencyImage::samePixels_data()
{
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<float>("leadAngle");
    QTest::addColumn<float>("slidingFactor");
    QTest::addColumn<bool>("erase");
    struct Proposal {
        const char* name;
        float leadAngle;
        float slidingFactor;
    };
    // Radians of catalogue lead angles: 43.72, 12.17, 3.46 and 1.98 degrees
    // (where the inverse efficiency goes below zero and the pen lifts).
    const Proposal proposals[] = {
        {"steep", 0.763f, 0.0049f},      {"medium", 0.2124f, 0.0006f},
        {"shallow", 0.0604f, 0.0015f},   {"self-locking", 0.03456f, 0.0009f},
        {"no proposal yet", 0.0f, 0.0f}, {"bench", 0.4f, 0.0013f},
    };
    for (float speed : {1500.0f, 4000.0f}) {
        for (const Proposal& p : proposals) {
            for (bool erase : {false, true}) {
                QTest::addRow("%s, %s scale%s", p.name, speed < 3500 ? "3000" : "6000",
                              erase ? ", erasing" : "")
                    << speed << p.leadAngle << p.slidingFactor << erase;
            }
        }
    }
}

// The screen chart and the page chart, drawn the old way and the new way
// into images of the same size, are the same image.
void TestEfficiencyImage::samePixels()
{
    QFETCH(float, motorSpeed);
    QFETCH(float, leadAngle);
    QFETCH(float, slidingFactor);
    QFETCH(bool, erase);
    SharedState.MotorSpeed = motorSpeed;
    const QColor background(240, 240, 240);

    auto screen = [&](bool old) {
        QImage image(520, 289, QImage::Format_RGB32);
        image.fill(erase ? Qt::black : background);
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 96);
        // Twice, as a repaint does: the second time from the kept points.
        for (int i = 0; i < 2; ++i) {
            if (old)
                OldPaintEfficiencyCurves(canvas, erase, leadAngle, slidingFactor, background);
            else
                PaintEfficiencyCurves(canvas, erase, leadAngle, slidingFactor, background);
        }
        return image;
    };
    const QImage oldScreen = screen(true);
    QCOMPARE(screen(false), oldScreen);
    QVERIFY(oldScreen != [&] {
        QImage blank(oldScreen.size(), oldScreen.format());
        blank.fill(erase ? Qt::black : background);
        return blank;
    }());

    // A page at 300 dpi-like scales, unequal in x and y.
    auto page = [&](bool old) {
        QImage image(2400, 1400, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::PainterCanvas canvas(painter, 300);
        if (old)
            OldDrawEfficiencyCurves(canvas, 5, 3, leadAngle, 11.81f, 11.78f, slidingFactor);
        else
            DrawEfficiencyCurves(canvas, 5, 3, leadAngle, 11.81f, 11.78f, slidingFactor);
        return image;
    };
    QCOMPARE(page(false), page(true));
}

QTEST_MAIN(TestEfficiencyImage)
#include "tst_efficiencyimage.moc"
