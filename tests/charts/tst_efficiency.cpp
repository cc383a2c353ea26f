/*
 * Checks the efficiency chart at three levels: the efficiency law and speed scale as plain
 * numbers, the screen and paper charts as recorded drawing calls, and the window that shows and
 * prints them. The painters run against a RecordingCanvas, and the chart tests compare its calls
 * with pixel positions worked out from the chart's geometry. Where a test needs single curves, the
 * recording is first cut by call counts, so a change in what the painters draw, or in what order,
 * also changes the counts used here. The painters and the window read the global SharedState, so
 * tests fill it before they paint or activate a window, and init puts it back before each run.
 */
#include "charts/RendementCode.h"
#include "core/Catalogue.h"
#include "core/SharedState.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "platform/RecordingCanvas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace kalvent;
using namespace kalvent::charts;
using platform::CanvasCall;
using platform::RecordingCanvas;

namespace {

// The recorded chart cut along its order of drawing: frame, direct and
// inverse linear parts, logarithmic ticks and labels, direct and inverse
// logarithmic parts. Each part is a move to its start and one call per
// sample.
struct Chart {
    std::vector<CanvasCall> frame, directLinear, inverseLinear, logScale, directLog, inverseLog;
};

// Cuts by position alone: nothing in a call says which part it belongs to, so one extra or absent
// call in the frame shifts each later part. For the 3000 rpm screen chart the parts take 27 + 202
// + 202 + 20 + 2802 + 2802 = 6055 calls.
Chart cut(const std::vector<CanvasCall>& calls, int frameCalls, int logScaleCalls, int nMax)
{
    Chart c;
    // The cursor is taken by reference, so each part starts where the one before it ended. A
    // recording that is too short leaves the later parts short or empty instead of being read past
    // its end.
    auto take = [&](std::size_t& at, std::vector<CanvasCall>& out, int n) {
        for (int i = 0; i < n && at < calls.size(); ++i)
            out.push_back(calls[at++]);
    };
    std::size_t at = 0;
    take(at, c.frame, frameCalls);
    // One sample per rpm from 0 to 200, both ends included, makes 201, and the leading move makes
    // 202.
    take(at, c.directLinear, 1 + 201);
    take(at, c.inverseLinear, 1 + 201);
    take(at, c.logScale, logScaleCalls);
    // The logarithmic part samples 200 rpm again, so 200 to nMax inclusive gives nMax - 199
    // samples: 2801 for 3000 rpm and 5801 for 6000 rpm.
    take(at, c.directLog, 1 + (nMax - 199));
    take(at, c.inverseLog, 1 + (nMax - 199));
    // A surplus is reported as a warning and does not fail the test; the assertions on the parts
    // have to catch a wrong cut.
    if (at != calls.size())
        qWarning("%d calls left over", int(calls.size() - at));
    return c;
}

// Screen: 2 axes, 8 ticks (2 calls each), 7 texts; then 8 or 9 ticks and 4
// or 5 labels.
Chart cutScreen(const RecordingCanvas& canvas, int nMax)
{
    // The 27 frame calls are 2 axes and 8 ticks at a move and a line each, 4 + 16, plus 7 texts. A
    // text is one call, so the logarithmic scale adds 20 calls up to 3000 rpm and 23 up to 6000.
    return cut(canvas.calls(), 27, nMax == 6000 ? 9 * 2 + 5 : 8 * 2 + 4, nMax);
}

// Paper: vertical axis, 4 ticks and labels, horizontal axis and "0", 4
// linear ticks and 2 labels, 2 titles; then 8 or 10 ticks and 4 or 5
// labels.
Chart cutPaper(const RecordingCanvas& canvas, int nMax)
{
    // The frame sum is 29 calls: a tick with its label counts 3, and so does the horizontal axis
    // with its "0". Paper has one more tick on the 6000 rpm scale than the screen has, hence 10
    // here against 9 there.
    return cut(canvas.calls(), 2 + 4 * 3 + 3 + 8 + 2 + 2, nMax == 6000 ? 10 * 2 + 5 : 8 * 2 + 4,
               nMax);
}

// The call that traces sample n of a part starting at `first` rpm.
QPoint sample(const std::vector<CanvasCall>& part, int first, int n)
{
    // Index 0 holds the leading move, so sample `first` sits at index 1; sample 1000 of a part
    // that starts at 200 is at index 801. `at` throws for a speed outside the part instead of
    // reading beyond it.
    return part.at(static_cast<std::size_t>(1 + n - first)).to;
}

// The efficiency and life texts are the same for each proposal, so tests tell two proposals apart
// by size, ratio, lead angle and sliding factor. `found` is set because a result without it stands
// for no proposal.
SelectionResult proposal(const char* size, const char* ratio, float lead, float sliding)
{
    SelectionResult r;
    r.found = true;
    r.sizeLabel = size;
    r.exactRatioText = ratio;
    r.leadAngle = lead;
    r.slidingFactor = sliding;
    r.efficiencyText = "80";
    r.lifeText = "30000";
    return r;
}

// Stands in for the window colour in tests that paint without a window. Tests that own a window
// take the colour from its palette instead.
QColor background()
{
    return QColor(240, 240, 240);
}

// Dark pixels that a paint of the widget leaves, through its paint event.
int inkOf(QWidget* widget)
{
    const QImage image = widget->grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        // Each comparison adds 0 or 1. Lightness runs from 0 to 255, so black lines count while a
        // light window colour and the paler edge pixels of smoothed text do not; the result is a
        // measure of drawing, not an exact pixel total.
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixelColor(x, y).lightness() < 80;
    }
    return ink;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared; a
// slot ending in _data supplies the rows for the test of the same name. init and cleanup run
// around each row, not just around each test function.
class TestEfficiency : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void law_data();
    void law();
    void speedScale_data();
    void speedScale();
    void screenPoints_data();
    void screenPoints();
    void screenScaleTicks_data();
    void screenScaleTicks();
    void screenTitles_data();
    void screenTitles();
    void inverseStartsPenUp();
    void noPositiveInverseDrawsNoInverse();
    void eraseUsesBackground();
    void printGeometry_data();
    void printGeometry();
    void printCurvePoints_data();
    void printCurvePoints();
    void windowTexts_data();
    void windowTexts();
    void windowWithoutAlternative();
    void windowWithAlternative();
    void menuPrintAsksFirst_data();
    void menuPrintAsksFirst();
    void openShowsModally();
    void screenshots();

private:
    // Registered with the platform by address, so it has to live as long as any test can print. As
    // a member it lasts through all runs, which is why init has to reset it.
    platform::RecordingPrinter m_printer;
};

// The Shown... globals are separate from SharedState and need their own reset, otherwise a window
// test could pass on values left by the one before. The dialog script answers yes by default;
// tests about cancelling replace it.
void TestEfficiency::init()
{
    SharedState = SharedStateData{};
    ShownLeadAngle = 0;
    ShownTypeText.clear();
    ShownExactRatioText.clear();
    m_printer.reset();
    platform::setCurrentPrinter(&m_printer);
    platform::setPrintDialogScript([] { return true; });
}

// Runs after a failed test too. Dropping the modal handler matters because openShowsModally
// installs one that refers to its local variables, which are gone once that test returns.
void TestEfficiency::cleanup()
{
    platform::setCurrentPrinter(nullptr);
    platform::setPrintDialogScript({});
    platform::setModalHandler({});
}

void TestEfficiency::law_data()
{
    QTest::addColumn<float>("lead");
    QTest::addColumn<float>("sliding");
    QTest::addColumn<int>("speed");
    QTest::addColumn<double>("direct");
    QTest::addColumn<double>("inverse");
    // Both columns of a row fit a single friction angle φ. With γ = 0.2 rad and φ about 0.136 rad,
    // tan γ / tan(γ + φ) gives 0.58 and tan(γ - φ) / tan γ gives 0.32.
    QTest::newRow("0.2 rad at standstill") << 0.2f << 0.001f << 0 << 0.58 << 0.32;
    QTest::newRow("0.2 rad at 200") << 0.2f << 0.001f << 200 << 0.72 << 0.62;
    QTest::newRow("0.2 rad at 1000") << 0.2f << 0.001f << 1000 << 0.80 << 0.76;
    QTest::newRow("0.2 rad at 3000") << 0.2f << 0.001f << 3000 << 0.86 << 0.84;
    // Here the friction angle is larger than the lead angle, so the inverse efficiency is
    // negative. The law must return that value as it is and not clamp it to zero, since the chart
    // tests place points below the axis with it.
    QTest::newRow("0.1 rad at standstill") << 0.1f << 0.0005f << 0 << 0.42 << -0.35;
    QTest::newRow("0.1 rad at 200") << 0.1f << 0.0005f << 200 << 0.53 << 0.14;
}

void TestEfficiency::law()
{
    QFETCH(float, lead);
    QFETCH(float, sliding);
    QFETCH(int, speed);
    QFETCH(double, direct);
    QFETCH(double, inverse);
    const Efficiency e = EfficiencyLaw(speed, lead, sliding);
    // The tolerance matches the two decimals of the table. The computed value is passed as the
    // message because a bare failed condition would not show it.
    QVERIFY2(std::abs(e.direct - direct) < 0.01, qPrintable(QString::number(e.direct)));
    QVERIFY2(std::abs(e.inverse - inverse) < 0.01, qPrintable(QString::number(e.inverse)));
}

void TestEfficiency::speedScale_data()
{
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<int>("nMax");
    QTest::newRow("none") << 0.0f << 3000;
    // 3500 itself belongs to the 6000 rpm scale. The value just below it would land on the wrong
    // side if the speed were rounded to a whole number before the comparison.
    QTest::newRow("just below 3500") << 3499.99f << 3000;
    QTest::newRow("3500") << 3500.0f << 6000;
    QTest::newRow("6000") << 6000.0f << 6000;
}

void TestEfficiency::speedScale()
{
    QFETCH(float, motorSpeed);
    QFETCH(int, nMax);
    QCOMPARE(SpeedScaleMax(motorSpeed), nMax);
}

void TestEfficiency::screenPoints_data()
{
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<bool>("inverse");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QPoint>("point");
    // The efficiency axis has 0 % at y = 245 and 100 % at y = 15, so 230 pixels span the full
    // range. An efficiency of 0.80 gives 245 - 184 = 61.
    const auto at = [](double eta) { return int(std::nearbyint(245 - eta * 230)); };
    const Efficiency at1000 = EfficiencyLaw(1000, 0.2f, 0.001f);
    const Efficiency at3000 = EfficiencyLaw(3000, 0.2f, 0.001f);
    const Efficiency at0 = EfficiencyLaw(0, 0.2f, 0.001f);
    // The points at 0 and 200 rpm are fixed numbers, so they do not depend on EfficiencyLaw as the
    // others do: (245 - 111) / 230 is 0.58 and (245 - 79) / 230 is 0.72, the values in the law
    // table.
    QTest::newRow("direct at 0") << 0.0f << false << 0 << QPoint(20, 111);
    QTest::newRow("inverse at 0") << 0.0f << true << 0 << QPoint(20, at(at0.inverse));
    QTest::newRow("direct at 200") << 0.0f << false << 200 << QPoint(177, 79);
    // From 200 rpm at x = 177 to the end at x = 470 the scale is logarithmic. On the 3000 rpm
    // scale, 1000 rpm falls at 177 + 293 · ln 5 / ln 15, about 351; the longer scale divides by ln
    // 30 and moves it left to 315.
    QTest::newRow("direct at 1000") << 0.0f << false << 1000 << QPoint(351, at(at1000.direct));
    QTest::newRow("inverse at 1000") << 0.0f << true << 1000 << QPoint(351, at(at1000.inverse));
    QTest::newRow("direct at 3000") << 0.0f << false << 3000 << QPoint(470, at(at3000.direct));
    QTest::newRow("inverse at 3000") << 0.0f << true << 3000 << QPoint(470, at(at3000.inverse));
    // The 4000 is the motor speed, which just selects the 6000 rpm scale; the speed being looked
    // up on the curve is the 1000 after it.
    QTest::newRow("6000 scale at 1000")
        << 4000.0f << false << 1000 << QPoint(315, at(at1000.direct));
    QTest::newRow("6000 scale at 3000")
        << 4000.0f << false << 3000 << QPoint(410, at(at3000.direct));
    QTest::newRow("6000 scale at 6000")
        << 4000.0f << false << 6000 << QPoint(470, at(EfficiencyLaw(6000, 0.2f, 0.001f).direct));
}

void TestEfficiency::screenPoints()
{
    QFETCH(float, motorSpeed);
    QFETCH(bool, inverse);
    QFETCH(int, speed);
    QFETCH(QPoint, point);
    SharedState.MotorSpeed = motorSpeed;
    const int nMax = SpeedScaleMax(motorSpeed);
    RecordingCanvas canvas;
    PaintEfficiencyCurves(canvas, false, 0.2f, 0.001f, background());
    const Chart chart = cutScreen(canvas, nMax);
    QCOMPARE(chart.directLinear.front().kind, CanvasCall::MoveTo);
    // Both linear parts begin at the origin of the axes and not at the efficiency for 0 rpm, which
    // is the next call. The direct curve therefore has a vertical first segment, from y = 245 up
    // to 111 with these inputs.
    QCOMPARE(chart.directLinear.front().to, QPoint(20, 245));
    QCOMPARE(chart.inverseLinear.front().to, QPoint(20, 245));
    // 200 rpm satisfies both conditions, so that row is checked at the end of the linear part and
    // again at the start of the logarithmic one.
    if (speed <= 200)
        QCOMPARE(sample(inverse ? chart.inverseLinear : chart.directLinear, 0, speed), point);
    if (speed >= 200)
        QCOMPARE(sample(inverse ? chart.inverseLog : chart.directLog, 200, speed), point);
    // Each logarithmic part starts again from its own point at 200 rpm.
    QCOMPARE(chart.directLog.front().kind, CanvasCall::MoveTo);
    QCOMPARE(chart.directLog.front().to, chart.directLinear.back().to);
    QCOMPARE(chart.inverseLog.front().to, chart.inverseLinear.back().to);
    QCOMPARE(chart.directLog.size(), std::size_t(nMax - 199 + 1));
}

void TestEfficiency::screenScaleTicks_data()
{
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("labelX");
    // The ticks lie within a pixel of 300, 400, 500, 750, 1000, 1500, 2000 and 3000 rpm on the
    // logarithmic scale, and the longer scale adds 6000. Not each tick has a label, so the two
    // lists differ in length.
    QTest::newRow("3000 rpm scale, just below 3500")
        << 3499.99f << QList<int>{220, 252, 276, 320, 351, 395, 426, 470}
        << QStringList{"500", "1000", "2000", "3000"} << QList<int>{268, 341, 416, 460};
    QTest::newRow("6000 rpm scale from 3500")
        << 3500.0f << QList<int>{212, 236, 256, 291, 315, 350, 375, 410, 470}
        << QStringList{"500", "1000", "2000", "3000", "6000"}
        << QList<int>{250, 305, 365, 400, 460};
}

void TestEfficiency::screenScaleTicks()
{
    QFETCH(float, motorSpeed);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, labelX);
    SharedState.MotorSpeed = motorSpeed;
    RecordingCanvas canvas;
    PaintEfficiencyCurves(canvas, false, 0.2f, 0.001f, background());
    const Chart chart = cutScreen(canvas, SpeedScaleMax(motorSpeed));
    QList<int> drawnTicks;
    QStringList drawnLabels;
    QList<int> drawnLabelX;
    // Walks the cut-out scale and not the whole canvas, because the four ticks of the linear part
    // also run from y = 245 to 239 and would otherwise end up in the list.
    for (const CanvasCall& call : chart.logScale) {
        if (call.kind == CanvasCall::LineTo) {
            QCOMPARE(call.from.y(), 245);
            QCOMPARE(call.to, QPoint(call.from.x(), 239));
            drawnTicks << call.from.x();
        } else if (call.kind == CanvasCall::TextOut) {
            QCOMPARE(call.to.y(), 250);
            drawnLabels << call.text;
            drawnLabelX << call.to.x();
        }
    }
    QCOMPARE(drawnTicks, ticks);
    QCOMPARE(drawnLabels, labels);
    QCOMPARE(drawnLabelX, labelX);

    // The fixed part of the chart.
    QVERIFY(canvas.hasLine({20, 245}, {20, 15}));
    QVERIFY(canvas.hasLine({20, 245}, {470, 245}));
    for (int y : {188, 130, 73, 15})
        QVERIFY(canvas.hasLine({20, y}, {26, y}));
    for (int x : {59, 98, 137, 177})
        QVERIFY(canvas.hasLine({x, 245}, {x, 239}));
    // A label is placed by its top left corner, 10 pixels above its efficiency level (130 - 10 =
    // 120) or 8 pixels left of its speed tick (98 - 8 = 90). The two remaining texts of the frame
    // are the titles, which screenTitles checks.
    const QList<QPair<QString, QPoint>> texts{{"0", {0, 235}},
                                              {"50", {0, 120}},
                                              {"100", {0, 5}},
                                              {"100", {90, 250}},
                                              {"200", {169, 250}}};
    for (const auto& [text, at] : texts) {
        bool found = false;
        for (const CanvasCall& call : canvas.texts())
            found = found || (call.text == text && call.to == at);
        QVERIFY2(found, qPrintable(text));
    }
    const CanvasCall* zero = canvas.findText("0");
    // An 8-point font at 96 pixels per inch is 8 · 96 / 72, about 11 pixels; the negative sign
    // asks for character height, as in Windows font metrics.
    QCOMPARE(zero->font.height, -11);
    QCOMPARE(zero->brush, background());
}

void TestEfficiency::screenTitles_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("efficiency");
    QTest::addColumn<QString>("speed");
    QTest::newRow("French") << 0 << "Rendement %"
                            << "Vitesse moteur (t/m)";
    QTest::newRow("English") << 1 << "Efficiency %"
                             << "Motor speed (rpm)";
    // On screen a language value other than French or English yields empty titles. The printed
    // chart differs here: it falls back to English, as printGeometry_data expects.
    QTest::newRow("other value") << 2 << ""
                                 << "";
}

void TestEfficiency::screenTitles()
{
    QFETCH(int, language);
    QFETCH(QString, efficiency);
    QFETCH(QString, speed);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    RecordingCanvas canvas;
    PaintEfficiencyCurves(canvas, false, 0.2f, 0.001f, background());
    // Titles are looked up by position because their text is what is being tested. Both strings
    // start empty, so the empty row passes whether an empty text is drawn at that place or none at
    // all.
    QString atTop, atBottom;
    for (const CanvasCall& call : canvas.texts()) {
        if (call.to == QPoint(30, 5))
            atTop = call.text;
        if (call.to == QPoint(420, 270))
            atBottom = call.text;
    }
    QCOMPARE(atTop, efficiency);
    QCOMPARE(atBottom, speed);
}

void TestEfficiency::inverseStartsPenUp()
{
    RecordingCanvas canvas;
    PaintEfficiencyCurves(canvas, false, 0.1f, 0.0005f, background());
    // The fixed 3000 depends on the state set by init, whose motor speed has to select the shorter
    // scale; a different default would cut the recording in the wrong places.
    const Chart chart = cutScreen(canvas, 3000);
    // The pen stays up over the samples whose inverse efficiency is not
    // positive; the first segment starts at the last of them, below the
    // 0 % line or on it.
    int firstDrawn = -1;
    for (int n = 0; n <= 200 && firstDrawn < 0; ++n) {
        if (chart.inverseLinear[static_cast<std::size_t>(1 + n)].kind == CanvasCall::LineTo)
            firstDrawn = n;
    }
    // Zero would mean that the curve is drawn from standstill on, and -1 that no segment was
    // found. Ruling out both also keeps the firstDrawn - 1 below within range.
    QVERIFY(firstDrawn > 0);
    QVERIFY(EfficiencyLaw(firstDrawn - 1, 0.1f, 0.0005f).inverse <= 0);
    QVERIFY(EfficiencyLaw(firstDrawn, 0.1f, 0.0005f).inverse > 0);
    const CanvasCall& first = chart.inverseLinear[static_cast<std::size_t>(1 + firstDrawn)];
    QCOMPARE(first.from, sample(chart.inverseLinear, 0, firstDrawn - 1));
    QVERIFY(first.from.y() >= 245);
    // At standstill the point lies 0.35 × 230 px below the axis.
    QVERIFY(qAbs(sample(chart.inverseLinear, 0, 0).y() - (245 + 0.35 * 230)) < 3);
    for (int n = 0; n < firstDrawn; ++n)
        QCOMPARE(chart.inverseLinear[static_cast<std::size_t>(1 + n)].kind, CanvasCall::MoveTo);
    // At 200 rpm the inverse efficiency is about 14 %.
    QVERIFY(qAbs(sample(chart.inverseLinear, 0, 200).y() - (245 - 0.14 * 230)) < 3);
}

void TestEfficiency::noPositiveInverseDrawsNoInverse()
{
    // φ exceeds γ at every sampled speed: the wheel cannot drive.
    for (float motorSpeed : {0.0f, 5000.0f}) {
        SharedState.MotorSpeed = motorSpeed;
        const int nMax = SpeedScaleMax(motorSpeed);
        // The inverse efficiency rises with speed in the law table, so the top of the scale is the
        // case most likely to turn positive. 5000 rpm repeats the check on the 6000 rpm scale.
        QVERIFY(EfficiencyLaw(nMax, 0.05f, 0.0001f).inverse <= 0);
        RecordingCanvas canvas;
        PaintEfficiencyCurves(canvas, false, 0.05f, 0.0001f, background());
        const Chart chart = cutScreen(canvas, nMax);
        for (const auto* part : {&chart.inverseLinear, &chart.inverseLog}) {
            for (const CanvasCall& call : *part)
                QCOMPARE(call.kind, CanvasCall::MoveTo);
        }
        for (const auto* part : {&chart.directLinear, &chart.directLog}) {
            // Starts at 1 to pass over the move that opens a direct part. The inverse loop needs
            // no such exception, as each of its calls must be a move.
            for (std::size_t i = 1; i < part->size(); ++i)
                QCOMPARE((*part)[i].kind, CanvasCall::LineTo);
        }
    }
}

// Erasing means drawing the same chart again with the pen in the background colour, so the two
// recordings must agree call by call in place and text. The sizes are compared first because the
// loop indexes both recordings.
void TestEfficiency::eraseUsesBackground()
{
    RecordingCanvas drawn;
    RecordingCanvas erased;
    PaintEfficiencyCurves(drawn, false, 0.2f, 0.001f, background());
    PaintEfficiencyCurves(erased, true, 0.2f, 0.001f, background());
    QCOMPARE(erased.calls().size(), drawn.calls().size());
    for (std::size_t i = 0; i < drawn.calls().size(); ++i) {
        const CanvasCall& a = drawn.calls()[i];
        const CanvasCall& b = erased.calls()[i];
        QCOMPARE(b.to, a.to);
        QCOMPARE(b.text, a.text);
        if (a.kind == CanvasCall::LineTo) {
            QCOMPARE(a.pen.color, QColor(Qt::black));
            QCOMPARE(b.pen.color, background());
        }
        // Lines change colour between the two runs, but labels keep their font colour.
        if (a.kind == CanvasCall::TextOut)
            QCOMPARE(b.font.color, a.font.color);
    }
}

void TestEfficiency::printGeometry_data()
{
    // X0 = 15 mm, Y0 = 100 mm, 20 pixels per mm, 600 pixels per inch: the
    // 8-point font is 67 pixels high (h = -67).
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<int>("language");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("labelX");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QString>("efficiencyTitle");
    QTest::addColumn<QString>("speedTitle");
    // One efficiency axis at (15 + 10) · 20 = 500 pixels, then 60 mm for 0 to 200 rpm and 111 mm
    // for the rest. 1000 rpm falls at 1700 + 2220 · ln 5 / ln 15, about 3019, and its label 50
    // pixels before that, at 2969.
    QTest::newRow("3000 rpm, French")
        << 3000.0f << 0 << QStringList{"100", "200", "500", "1000", "2000", "3000"}
        << QList<int>{1050, 1650, 2401, 2969, 3538, 3870}
        << QList<int>{800, 1100, 1400, 1700, 2032, 2268, 2451, 2784, 3019, 3352, 3588, 3920}
        << "Rendement %"
        << "Vitesse moteur t/m";
    // The longer paper scale has ticks at 3000 and 4000 rpm but labels just the 4000, whereas the
    // screen chart labels 3000 and has no tick at 4000.
    QTest::newRow("6000 rpm, English, labels 4000")
        << 3500.0f << 1 << QStringList{"100", "200", "500", "1000", "2000", "4000", "6000"}
        << QList<int>{1050, 1650, 2248, 2700, 3153, 3605, 3870}
        << QList<int>{800,  1100, 1400, 1700, 1965, 2152, 2298,
                      2563, 2750, 3015, 3203, 3468, 3655, 3920}
        << "Efficiency %"
        << "Motor speed rpm";
    QTest::newRow("any other language is English")
        << 3000.0f << 7 << QStringList{"100", "200", "500", "1000", "2000", "3000"}
        << QList<int>{1050, 1650, 2401, 2969, 3538, 3870}
        << QList<int>{800, 1100, 1400, 1700, 2032, 2268, 2451, 2784, 3019, 3352, 3588, 3920}
        << "Efficiency %"
        << "Motor speed rpm";
}

void TestEfficiency::printGeometry()
{
    QFETCH(float, motorSpeed);
    QFETCH(int, language);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, labelX);
    QFETCH(QList<int>, ticks);
    QFETCH(QString, efficiencyTitle);
    QFETCH(QString, speedTitle);
    SharedState.MotorSpeed = motorSpeed;
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    RecordingCanvas canvas(600);
    // An unusual colour and width, so that a pen set by the chart itself would show up in the
    // comparison at the end.
    const platform::Pen callersPen{Qt::darkGreen, 3, platform::PenStyle::Solid};
    canvas.setPen(callersPen);
    // The arguments are the origin in millimetres, the lead angle, the two scales in pixels per
    // millimetre and, last, the sliding factor. All are plain numbers, so a swapped pair would
    // still compile.
    DrawEfficiencyCurves(canvas, 15, 100, 0.2f, 20, 20, 0.001f);

    // Vertical axis from 100 % down to 0 %, horizontal axis from 2.5 mm
    // left of it to 171 mm right of it.
    QVERIFY(canvas.hasLine({500, 2160}, {500, 3900}));
    QVERIFY(canvas.hasLine({450, 3900}, {3920, 3900}));
    // Efficiency ticks and their labels, centred on the tick (half of the
    // 67-pixel height is 33.5, rounded to even).
    const QList<QPair<int, QString>> levels{
        {3465, "25"}, {3030, "50"}, {2595, "75"}, {2160, "100"}, {3900, "0"}};
    for (const auto& [y, text] : levels) {
        if (text != "0")
            QVERIFY(canvas.hasLine({500, y}, {450, y}));
        // "100" is both an efficiency label and a speed label. The expected x of 340 belongs to
        // the efficiency axis, so this lookup relies on that axis being drawn first.
        const CanvasCall* label = canvas.findText(text);
        QVERIFY(label);
        QCOMPARE(label->to, QPoint(340, int(std::nearbyint(y - 33.5))));
    }
    // Speed ticks hang 50 pixels below the axis; labels start 50 pixels left
    // of their tick, 60 pixels below the axis.
    QList<int> drawnTicks;
    for (const CanvasCall& call : canvas.lines()) {
        if (call.from.y() == 3900 && call.to == QPoint(call.from.x(), 3950))
            drawnTicks << call.from.x();
    }
    QCOMPARE(drawnTicks, ticks);
    QStringList drawnLabels;
    QList<int> drawnLabelX;
    for (const CanvasCall& call : canvas.texts()) {
        if (call.to.y() == 3960) {
            drawnLabels << call.text;
            drawnLabelX << call.to.x();
        }
    }
    QCOMPARE(drawnLabels, labels);
    QCOMPARE(drawnLabelX, labelX);
    // Titles: centred on the top of the axis, and ending 10 mm below it.
    const CanvasCall* top = canvas.findText(efficiencyTitle);
    QVERIFY(top);
    QCOMPARE(top->to, QPoint(600, 2160 - 34));
    const CanvasCall* bottom = canvas.findText(speedTitle);
    QVERIFY(bottom);
    QCOMPARE(bottom->to, QPoint(3500, 4100 - 67));
    // The chart sets its own font; the pen is the caller's.
    QCOMPARE(top->font.size, 8);
    QCOMPARE(top->font.height, -67);
    QCOMPARE(top->font.face, QStringLiteral("Ms sans Serif"));
    for (const CanvasCall& call : canvas.lines()) {
        QCOMPARE(call.pen.color, callersPen.color);
        QCOMPARE(call.pen.width, callersPen.width);
    }
}

void TestEfficiency::printCurvePoints_data()
{
    QTest::addColumn<float>("motorSpeed");
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::newRow("3000 rpm at 20 px/mm") << 0.0f << 20.0f << 20.0f;
    QTest::newRow("6000 rpm at 20 px/mm") << 5000.0f << 20.0f << 20.0f;
    // The recording printer's A4 page at 600 pixels per inch.
    QTest::newRow("3000 rpm, A4 at 600") << 0.0f << float(4961 / 210.0) << float(7016 / 297.0);
}

void TestEfficiency::printCurvePoints()
{
    QFETCH(float, motorSpeed);
    QFETCH(float, sx);
    QFETCH(float, sy);
    SharedState.MotorSpeed = motorSpeed;
    const int nMax = SpeedScaleMax(motorSpeed);
    RecordingCanvas canvas(600);
    const float X0 = 15;
    const float Y0 = 123.5f;
    DrawEfficiencyCurves(canvas, X0, Y0, 0.2f, sx, sy, 0.001f);
    const Chart chart = cutPaper(canvas, nMax);
    // The same geometry as in printGeometry, kept in millimetres until the end: the scale is
    // applied before the single rounding, since rounding each distance first could move a point by
    // a pixel.
    auto y = [&](float eta) { return int(std::nearbyint((Y0 + 95 - eta * 87.0) * sy)); };
    const QPoint origin(int(std::nearbyint((X0 + 10) * sx)), int(std::nearbyint((Y0 + 95) * sy)));
    QCOMPARE(chart.directLinear.front().to, origin);
    QCOMPARE(chart.inverseLinear.front().to, origin);
    const Efficiency at0 = EfficiencyLaw(0, 0.2f, 0.001f);
    const Efficiency at100 = EfficiencyLaw(100, 0.2f, 0.001f);
    const Efficiency at200 = EfficiencyLaw(200, 0.2f, 0.001f);
    const Efficiency atMax = EfficiencyLaw(nMax, 0.2f, 0.001f);
    QCOMPARE(sample(chart.directLinear, 0, 0), QPoint(origin.x(), y(at0.direct)));
    QCOMPARE(sample(chart.inverseLinear, 0, 100),
             QPoint(int(std::nearbyint((X0 + 40) * sx)), y(at100.inverse)));
    const int x200 = int(std::nearbyint((X0 + 70) * sx));
    QCOMPARE(sample(chart.directLinear, 0, 200), QPoint(x200, y(at200.direct)));
    QCOMPARE(chart.directLog.front().to, QPoint(x200, y(at200.direct)));
    QCOMPARE(chart.inverseLog.front().to, QPoint(x200, y(at200.inverse)));
    // N_max lands on the end of the 111 mm logarithmic part.
    const int xEnd = x200 + int(std::nearbyint(111 * sx));
    // One pixel of slack is needed because xEnd is the sum of two rounded lengths, which can
    // differ from a position rounded once.
    QVERIFY(qAbs(sample(chart.directLog, 200, nMax).x() - xEnd) <= 1);
    QCOMPARE(sample(chart.directLog, 200, nMax).y(), y(atMax.direct));
    QCOMPARE(sample(chart.inverseLog, 200, nMax).y(), y(atMax.inverse));
}

void TestEfficiency::windowTexts_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("fromCycle");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("mainItem");
    QTest::addColumn<QString>("label6");
    QTest::addColumn<QString>("print");
    QTest::newRow("French, uniform") << 0 << false << "RENDEMENT"
                                     << "&Principale"
                                     << "Solution"
                                     << "&Imprimer";
    QTest::newRow("French, cycle") << 0 << true << "RENDEMENT"
                                   << "&Principale"
                                   << "Solution"
                                   << "&Imprimer";
    // In English the first choice is worded according to who opened the window, "&Normal" for a
    // uniform load and "&Main" for a load cycle. French uses one wording for both.
    QTest::newRow("English, uniform") << 1 << false << "EFFICIENCY"
                                      << "&Normal"
                                      << "Proposal"
                                      << "&Print";
    QTest::newRow("English, cycle") << 1 << true << "EFFICIENCY"
                                    << "&Main"
                                    << "Proposal"
                                    << "&Print";
}

void TestEfficiency::windowTexts()
{
    QFETCH(int, language);
    QFETCH(bool, fromCycle);
    QFETCH(QString, caption);
    QFETCH(QString, mainItem);
    QFETCH(QString, label6);
    QFETCH(QString, print);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    TRENDEM window;
    window.SetTexts(fromCycle ? EfficiencyOpener::LoadCycle : EfficiencyOpener::UniformLoad);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.RGSolutionItems[0]->text(), mainItem);
    QCOMPARE(window.RGSolutionItems[1]->text(), QStringLiteral("&Alternative"));
    QCOMPARE(window.Label6->text(), label6);
    QCOMPARE(window.Imprimer->text(), print);
    QCOMPARE(window.Label5->text(),
             language == 0 ? QStringLiteral("Ces rendements sont obtenus après une période de "
                                            "rodage de 24 heures à pleine charge.")
                           : QStringLiteral("Values obtained after a running in period "
                                            "equivalent to 24 hours at full load."));
    QCOMPARE(window.Label1->pos(), QPoint(160, 32));
    QCOMPARE(window.PB->geometry(), QRect(8, 184, 520, 289));
    QCOMPARE(window.RGSolution->geometry(), QRect(64, 128, 89, 49));
    QCOMPARE(window.Client->size(), QSize(538, 487));
}

// With just a main proposal there is nothing to choose, so activation shows it at once: the choice
// is disabled, printing is enabled, and the shown values are copied to the globals.
void TestEfficiency::windowWithoutAlternative()
{
    SharedState.CurrentLanguage = English;
    SharedState.Main = proposal("45", "1/10.25", 0.2f, 0.001f);
    TRENDEM window;
    window.SetTexts(EfficiencyOpener::UniformLoad);
    window.RENDEMActivate();
    QVERIFY(!window.RGSolution->isEnabled());
    QVERIFY(window.Imprimer->isEnabled());
    QVERIFY(window.TBImprim->isEnabled());
    QCOMPARE(window.TBImprimImageIndex(), 0);
    QCOMPARE(window.TBImprim->toolTip(), QStringLiteral("Print"));
    QCOMPARE(ShownTypeText, QStringLiteral("45"));
    QCOMPARE(ShownExactRatioText, QStringLiteral("1/10.25"));
    QCOMPARE(ShownLeadAngle, 0.2f);
    QCOMPARE(SharedState.ShownSlidingFactor, 0.001f);

    // Drawn at once and at every repaint, the same chart.
    RecordingCanvas expected;
    PaintEfficiencyCurves(expected, false, 0.2f, 0.001f, window.palette().color(QPalette::Window));
    for (int paint = 0; paint < 2; ++paint) {
        RecordingCanvas canvas;
        window.RENDEMPaint(canvas);
        QCOMPARE(canvas.calls().size(), expected.calls().size());
        // Compares just the call count and the end of the last line, enough to see that the right
        // chart is drawn; windowWithAlternative compares each call.
        QCOMPARE(canvas.lines().back().to, expected.lines().back().to);
    }

    QTest::mouseClick(window.TBImprim, Qt::LeftButton);
    QCOMPARE(m_printer.endedDocuments(), 1);
    QVERIFY(m_printer.pages().front()->findText(QStringLiteral("45")));
}

void TestEfficiency::windowWithAlternative()
{
    SharedState.CurrentLanguage = French;
    SharedState.Main = proposal("55", "1/15", 0.25f, 0.0012f);
    SharedState.Alternative = proposal("45", "1/14.5", 0.1f, 0.0005f);
    TRENDEM window;
    window.SetTexts(EfficiencyOpener::LoadCycle);
    window.RENDEMActivate();
    QVERIFY(window.RGSolution->isEnabled());
    // -1 means that neither item is picked. With two proposals the window must not choose for the
    // user, so printing stays off and its button shows image 1 instead of 0.
    QCOMPARE(window.RGSolutionItemIndex(), -1);
    QVERIFY(!window.Imprimer->isEnabled());
    QVERIFY(!window.TBImprim->isEnabled());
    QCOMPARE(window.TBImprimImageIndex(), 1);
    QCOMPARE(window.TBImprim->toolTip(), QStringLiteral("Imprimer"));

    // Nothing drawn and nothing printed before a pick.
    RecordingCanvas before;
    window.RENDEMPaint(before);
    QVERIFY(before.calls().empty());
    QCOMPARE(inkOf(window.PB), 0);
    // Both ways of printing are tried while disabled: Qt delivers no click to a disabled button,
    // and triggering a disabled action does nothing.
    QTest::mouseClick(window.TBImprim, Qt::LeftButton);
    window.Imprimer->trigger();
    QCOMPARE(m_printer.documents().size(), std::size_t(0));
    // An absolute count, unlike the before-and-after comparison in menuPrintAsksFirst, so no
    // earlier run may have left the count above zero.
    QCOMPARE(platform::printDialogRuns(), 0);

    const QColor back = window.palette().color(QPalette::Window);
    struct Pick {
        int item;
        const SelectionResult* shown;
    };
    // The alternative is picked first, so the second pass also covers switching from one proposal
    // to the other and not just a first pick.
    for (const Pick& pick : {Pick{1, &SharedState.Alternative}, Pick{0, &SharedState.Main}}) {
        QTest::mouseClick(window.RGSolutionItems[pick.item], Qt::LeftButton);
        QCOMPARE(window.RGSolutionItemIndex(), pick.item);
        QCOMPARE(ShownTypeText, QString::fromStdString(pick.shown->sizeLabel));
        QCOMPARE(ShownExactRatioText, QString::fromStdString(pick.shown->exactRatioText));
        QCOMPARE(ShownLeadAngle, pick.shown->leadAngle);
        QCOMPARE(SharedState.ShownSlidingFactor, pick.shown->slidingFactor);
        QVERIFY(window.Imprimer->isEnabled());
        QVERIFY(window.TBImprim->isEnabled());
        QCOMPARE(window.TBImprimImageIndex(), 0);

        // The picked proposal's chart, and only it, at every repaint.
        RecordingCanvas expected;
        PaintEfficiencyCurves(expected, false, pick.shown->leadAngle, pick.shown->slidingFactor,
                              back);
        for (int paint = 0; paint < 2; ++paint) {
            RecordingCanvas canvas;
            window.RENDEMPaint(canvas);
            QCOMPARE(canvas.calls().size(), expected.calls().size());
            for (std::size_t i = 0; i < canvas.calls().size(); ++i)
                QCOMPARE(canvas.calls()[i].to, expected.calls()[i].to);
        }

        QVERIFY(inkOf(window.PB) > 500);

        // Without this reset the second pass would count two documents, and the first page would
        // still be the one printed for the previous pick.
        m_printer.reset();
        QTest::mouseClick(window.TBImprim, Qt::LeftButton);
        QCOMPARE(m_printer.endedDocuments(), 1);
        QVERIFY(m_printer.pages().front()->findText(QString::fromStdString(pick.shown->sizeLabel)));
    }

    // Opening again starts over without a pick.
    window.RENDEMActivate();
    RecordingCanvas after;
    window.RENDEMPaint(after);
    QVERIFY(after.calls().empty());
    QVERIFY(!window.TBImprim->isEnabled());
}

void TestEfficiency::menuPrintAsksFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestEfficiency::menuPrintAsksFirst()
{
    QFETCH(bool, confirmed);
    SharedState.Main = proposal("35", "1/30", 0.1f, 0.0008f);
    platform::setPrintDialogScript([confirmed] { return confirmed; });
    // Read after the script is installed and compared as a difference, so the result does not
    // depend on how often the dialog ran before.
    const int runs = platform::printDialogRuns();
    TRENDEM window;
    window.RENDEMActivate();
    window.Imprimer->trigger();
    QCOMPARE(platform::printDialogRuns(), runs + 1);
    QCOMPARE(m_printer.endedDocuments(), confirmed ? 1 : 0);
}

void TestEfficiency::openShowsModally()
{
    SharedState.CurrentLanguage = English;
    SharedState.Main = proposal("25", "1/5.2", 0.3f, 0.0005f);
    TRENDEM window;
    bool sawPrinting = false;
    QString item;
    // Takes the place of the dialog's event loop. The values are stored and checked after the call
    // because QVERIFY and QCOMPARE leave the enclosing function on failure, which does not suit a
    // handler that returns a value.
    platform::setModalHandler([&](QDialog& shown) {
        auto& w = static_cast<TRENDEM&>(shown);
        sawPrinting = w.TBImprim->isEnabled();
        item = w.RGSolutionItems[0]->text();
        w.Fermer->trigger();
        return 0;
    });
    OpenEfficiencyWindow(window, EfficiencyOpener::LoadCycle);
    // Printing is already enabled when the dialog appears, so opening has activated the window
    // before showing it; the "&Main" text shows that the opener was passed on to the texts as
    // well.
    QVERIFY(sawPrinting);
    QCOMPARE(item, QStringLiteral("&Main"));
    QCOMPARE(platform::shownWindows().back(), QStringLiteral("RENDEM"));
}

void TestEfficiency::screenshots()
{
    const QString dir = qEnvironmentVariable("KALVENT_SCREENSHOTS");
    // Writes pictures to look at and compares them with nothing, so it runs only on request, when
    // the variable names a folder.
    if (dir.isEmpty())
        QSKIP("KALVENT_SCREENSHOTS names no folder");
    QDir().mkpath(dir);
    SharedState.CurrentLanguage = French;
    const Rating rating = LookupRating(2, 2, InputShaft, 1500);
    SharedState.Main = proposal("45", "1/10.25", rating.leadAngle, rating.slidingFactor);
    struct Shot {
        float motorSpeed;
        const char* file;
    };
    for (const Shot& shot :
         {Shot{1500, "efficiency-3000rpm.png"}, Shot{4000, "efficiency-6000rpm.png"}}) {
        SharedState.MotorSpeed = shot.motorSpeed;
        TRENDEM window;
        window.SetTexts(EfficiencyOpener::UniformLoad);
        window.RENDEMActivate();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(window.grab().save(QDir(dir).filePath(shot.file)));
        window.hide();
    }
}

// The class is declared in a .cpp file, so the moc output has to be included after it. QTEST_MAIN
// creates the application object that the widgets need before any test runs.
QTEST_MAIN(TestEfficiency)
#include "tst_efficiency.moc"
