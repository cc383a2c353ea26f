/*
 * Checks the load-cycle diagram by painting it on a canvas that records its calls, then comparing
 * lines and texts with pixel positions worked out by hand. The screen drawing has fixed pixel
 * coordinates, while the printed one is scaled from millimetres at 600 pixels per inch. Further
 * tests open the window and use its print commands, with scripted answers in place of the dialogs.
 * The drawing reads its periods and language from SharedState, so a test fills that first and
 * paints afterwards.
 */
#include "charts/CycleCode.h"
#include "core/SharedState.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "platform/RecordingCanvas.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace kalvent;
using namespace kalvent::charts;
using platform::CanvasCall;
using platform::PenStyle;
using platform::RecordingCanvas;

namespace {

// One period of a cycle, in the order the braced test rows use: duration, torque at start and end,
// speed at start and end.
struct PeriodValues {
    float duration, ci, cf, vi, vf;
};

// Makes the given periods the current application, which is where the diagram finds them. The loop
// does no bounds check, so a list must fit the record's period arrays and its 8-bit count.
void setCycle(const QList<PeriodValues>& periods)
{
    ApplicationRecord& a = SharedState.CurrentApplication;
    // Clearing the whole record first keeps values of an earlier, longer cycle from staying behind
    // the new periods.
    a = ApplicationRecord{};
    a.periodCount = static_cast<std::uint8_t>(periods.size());
    for (int j = 0; j < periods.size(); ++j) {
        const auto i = static_cast<std::size_t>(j);
        a.duration[i] = periods[j].duration;
        a.torqueStart[i] = periods[j].ci;
        a.torqueEnd[i] = periods[j].cf;
        a.speedStart[i] = periods[j].vi;
        a.speedEnd[i] = periods[j].vf;
    }
}

// The colour handed to the screen painting; screenFrame() expects to find it again as the brush
// behind each text it looks up.
QColor background()
{
    return QColor(240, 240, 240);
}

// The segments drawn with a pen of the given style.
std::vector<CanvasCall> linesWith(const RecordingCanvas& canvas, PenStyle style)
{
    std::vector<CanvasCall> out;
    // The calls keep their drawing order, which dottedVerticals() relies on when it compares whole
    // sequences.
    for (const CanvasCall& call : canvas.lines()) {
        if (call.pen.style == style)
            out.push_back(call);
    }
    return out;
}

// Finds the first text drawn exactly at this point, or null if there is none. The result points at
// a recorded call, so it must not be used after the canvas is gone.
const CanvasCall* textAt(const RecordingCanvas& canvas, QPoint at)
{
    for (const CanvasCall& call : canvas.calls()) {
        if (call.kind == CanvasCall::TextOut && call.to == at)
            return &call;
    }
    return nullptr;
}

} // namespace

// Qt Test stores column values through the metatype system, so the list type is declared for
// addColumn() and QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<PeriodValues>)

class TestCycle : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs init() before and cleanup() after every test function, and again for each data
    // row. A slot ending in _data supplies the rows of the slot with the same name.
    void init();
    void cleanup();
    void formatAxisValue_data();
    void formatAxisValue();
    void screenFrame_data();
    void screenFrame();
    void screenTimeAxis_data();
    void screenTimeAxis();
    void screenLevels_data();
    void screenLevels();
    void dottedVerticals();
    void smallAfterLarge();
    void printGeometry();
    void printLeavesPenSolid();
    void windowCaptions_data();
    void windowCaptions();
    void printCommands_data();
    void printCommands();
    void openShowsModally();
    void screenshot();

private:
    // Set as the current printer for each test, so printing ends up in its records. It is a member
    // because the pointer given out in init() must stay good until cleanup() withdraws it.
    platform::RecordingPrinter m_printer;
};

// Starts each row from default shared data and an empty printer record, so document counts begin
// at zero.
void TestCycle::init()
{
    SharedState = SharedStateData{};
    m_printer.reset();
    platform::setCurrentPrinter(&m_printer);
}

// The printer, the print dialog script and the modal handler are set globally and would outlast
// the test. The handler in openShowsModally() refers to local variables, so it must be gone before
// another test opens a window.
void TestCycle::cleanup()
{
    platform::setCurrentPrinter(nullptr);
    platform::setPrintDialogScript({});
    platform::setModalHandler({});
}

// The number of decimals depends on the size: none above 10, one above 1, two otherwise. The text
// is then padded on the right to five characters, and a longer number such as 123456 is left
// uncut.
void TestCycle::formatAxisValue_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("10 is not above 10") << 10.0f << "10.0 ";
    QTest::newRow("1 is not above 1") << 1.0f << "1.00 ";
    // 10.5 is an exact tie and goes up to 11, where rounding to the even neighbour would give 10.
    QTest::newRow("above 10, whole") << 10.5f << "11   ";
    QTest::newRow("three digits") << 150.0f << "150  ";
    QTest::newRow("one decimal") << 3.0f << "3.0  ";
    // 0.125 is exact in binary, so this too is a real tie: rounding to even would give 0.12.
    QTest::newRow("halves away from zero") << 0.125f << "0.13 ";
    QTest::newRow("zero") << 0.0f << "0.00 ";
    QTest::newRow("wider than the field") << 123456.0f << "123456";
}

void TestCycle::formatAxisValue()
{
    QFETCH(float, value);
    QFETCH(QString, text);
    QCOMPARE(FormatAxisValue(value), text);
}

void TestCycle::screenFrame_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QList<PeriodValues>>("cycle");
    QTest::addColumn<QStringList>("endLabels"); // Cmax, -Cmax, Vmax, -Vmax
    QTest::addColumn<QStringList>("titles");    // speed, torque, time
    // The ends of a scale come from the largest magnitude, whatever its sign or place: -150 at the
    // start of the first period gives 150, and -3000 at the end of the second gives 3000.
    QTest::newRow("torques -150 to +100, French")
        << 0 << QList<PeriodValues>{{1, -150, 100, 500, 1500}, {2, 100, 100, 1500, -3000}}
        << QStringList{"150  ", "-150  ", "3000 ", "-3000 "}
        << QStringList{"Vitesse", "Couple", "Temps"};
    // The torque maximum is exactly 1, so its label keeps two decimals, while the speed maximum of
    // 5 gets one.
    QTest::newRow("small values, English") << 1 << QList<PeriodValues>{{1, 0.5f, 1, 2, 5}}
                                           << QStringList{"1.00 ", "-1.00 ", "5.0  ", "-5.0  "}
                                           << QStringList{"Speed", "Torque", "Time"};
    // A maximum of zero is labelled with a bare 0 at both ends, with neither the padding nor the
    // decimals that FormatAxisValue() gives for zero.
    QTest::newRow("no torque at all")
        << 1 << QList<PeriodValues>{{3, 0, 0, 100, 100}} << QStringList{"0", "0", "100  ", "-100  "}
        << QStringList{"Speed", "Torque", "Time"};
    // Only language 0 gives French titles here; 4 stands for a value that is neither of the two
    // languages.
    QTest::newRow("any other language is English")
        << 4 << QList<PeriodValues>{{3, 0, 10, 0, 0}} << QStringList{"10.0 ", "-10.0 ", "0", "0"}
        << QStringList{"Speed", "Torque", "Time"};
}

void TestCycle::screenFrame()
{
    QFETCH(int, language);
    QFETCH(QList<PeriodValues>, cycle);
    QFETCH(QStringList, endLabels);
    QFETCH(QStringList, titles);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    setCycle(cycle);
    RecordingCanvas canvas;
    PaintCycleDiagram(canvas, background());

    // Torque has its zero line at y = 287 and speed at y = 102, each in the middle of its own
    // vertical axis. The time axis lies below both at y = 396, and the last entry is its origin
    // tick.
    const QList<QPair<QPoint, QPoint>> frame{{{30, 370}, {30, 204}},  {{30, 185}, {30, 19}},
                                             {{30, 396}, {490, 396}}, {{30, 287}, {490, 287}},
                                             {{30, 102}, {490, 102}}, {{30, 396}, {30, 390}}};
    for (const auto& [a, b] : frame)
        QVERIFY(canvas.hasLine(a, b));
    // Four ticks on either side of each zero line, roughly 21 pixels apart: 266, 245, 225 and 204
    // above 287, for example. The spacing varies by a pixel because each position is rounded to
    // whole pixels.
    for (int y : {370, 349, 329, 308, 266, 245, 225, 204, 185, 165, 143, 123, 81, 60, 40, 19})
        QVERIFY2(canvas.hasLine({30, y}, {36, y}), qPrintable(QString::number(y)));

    const QList<QPair<QPoint, QString>> texts{{{30, 0}, titles[0]},     {{30, 190}, titles[1]},
                                              {{30, 377}, titles[2]},   {{10, 96}, "0"},
                                              {{10, 280}, "0"},         {{27, 399}, "0"},
                                              {{0, 197}, endLabels[0]}, {{0, 360}, endLabels[1]},
                                              {{0, 15}, endLabels[2]},  {{0, 175}, endLabels[3]}};
    // The position is looked up first and the text compared afterwards, so the several zeros on
    // the axes are told apart.
    for (const auto& [at, text] : texts) {
        const CanvasCall* call = textAt(canvas, at);
        QVERIFY2(call, qPrintable(text));
        QCOMPARE(call->text, text);
        QCOMPARE(call->font.height, -11);
        QCOMPARE(call->brush, background());
    }
    // Every point stays inside the paint box: no scale from a zero maximum
    // ever sends a coordinate away.
    for (const CanvasCall& call : canvas.calls()) {
        // 510 by 417 is the size of the paint box, as windowCaptions() confirms. The point tested
        // is the end of a line or the anchor of a text.
        QVERIFY(call.to.x() >= 0 && call.to.x() <= 510);
        QVERIFY(call.to.y() >= 0 && call.to.y() <= 417);
    }
}

void TestCycle::screenTimeAxis_data()
{
    QTest::addColumn<QList<PeriodValues>>("cycle");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QStringList>("labels");
    // The 460 pixels from x = 30 to 490 are shared out by duration. With 10 seconds in all, one
    // second is 46 pixels, so the ends fall at 30 + 46 = 76, 76 + 92 = 168 and 168 + 322 = 490.
    // The labels show the running total, not the single durations.
    QTest::newRow("durations 1, 2, 7")
        << QList<PeriodValues>{{1, 10, 10, 100, 100}, {2, 10, 10, 100, 100}, {7, 10, 10, 100, 100}}
        << QList<int>{76, 168, 490} << QStringList{"1.00 ", "3.0  ", "10.0 "};
    QTest::newRow("one period") << QList<PeriodValues>{{4.5f, 1, 2, 3, 4}} << QList<int>{490}
                                << QStringList{"4.5  "};
    // 460 / 3 = 153.33 px per second: the rounding of each period adds up.
    QTest::newRow("rounding accumulates")
        << QList<PeriodValues>{{1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}
        << QList<int>{183, 336, 489} << QStringList{"1.00 ", "2.0  ", "3.0  "};
    // The total is 1 + 3 = 4 seconds, or 115 pixels per second, which puts the first end at 145.
    // Adding the signed value would give a total of 2 and send the first tick left of the axis.
    QTest::newRow("a negative duration counts by its magnitude")
        << QList<PeriodValues>{{-1, 10, 10, 100, 100}, {3, 10, 10, 100, 100}}
        << QList<int>{145, 490} << QStringList{"1.00 ", "4.0  "};
}

void TestCycle::screenTimeAxis()
{
    QFETCH(QList<PeriodValues>, cycle);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, labels);
    setCycle(cycle);
    RecordingCanvas canvas;
    PaintCycleDiagram(canvas, background());
    QList<int> drawnTicks;
    for (const CanvasCall& call : canvas.lines()) {
        // Time ticks are recognised by their shape: vertical strokes from the axis at 396 up to
        // 390.
        if (call.from.y() == 396 && call.to.y() == 390 && call.from.x() == call.to.x())
            drawnTicks << call.from.x();
    }
    // The tick at the origin is drawn before the others and belongs to no period, so it is checked
    // and removed before the comparison.
    QCOMPARE(drawnTicks.front(), 30);
    drawnTicks.removeFirst();
    QCOMPARE(drawnTicks, ticks);
    QStringList drawnLabels;
    for (const CanvasCall& call : canvas.texts()) {
        // y = 399 is the row of time labels; the one at x = 27 is the zero of the origin and has
        // no entry in the expected lists.
        if (call.to.y() == 399 && call.to.x() != 27) {
            drawnLabels << call.text;
            // The label has just been appended, so size() - 1 is the index of its own tick. Each
            // label starts 5 pixels left of that tick.
            QCOMPARE(call.to.x(), ticks[drawnLabels.size() - 1] - 5);
        }
    }
    QCOMPARE(drawnLabels, labels);
}

void TestCycle::screenLevels_data()
{
    // Each row has a single period, which spans the whole time axis. Its torque and speed levels
    // are therefore one segment each, from x = 30 to x = 490.
    QTest::addColumn<QList<PeriodValues>>("cycle");
    QTest::addColumn<QPoint>("torqueFrom");
    QTest::addColumn<QPoint>("torqueTo");
    QTest::addColumn<QPoint>("speedFrom");
    QTest::addColumn<QPoint>("speedTo");
    // Cmax 150: +100 Nm at 287 - Round(100 × 90 / 150 × 0.93) = 231, and
    // -150 at the end of the scale, 287 + 84 = 371 (below the last tick).
    QTest::newRow("torques -150 to +100")
        << QList<PeriodValues>{{2, 100, -150, 1000, -500}} << QPoint(30, 231) << QPoint(490, 371)
        << QPoint(30, 18) << QPoint(490, 144);
    // A largest torque of zero must not be divided by; the level then runs along y = 287. The
    // speed still uses its full scale, with 50 at 102 - 84 = 18.
    QTest::newRow("zero torque lies on its zero line")
        << QList<PeriodValues>{{2, 0, 0, 0, 50}} << QPoint(30, 287) << QPoint(490, 287)
        << QPoint(30, 102) << QPoint(490, 18);
    // Half of the largest torque gives Round(5 × 90 / 10 × 0.93) = 42, so the line starts at 287 -
    // 42 = 245 and ends at 287 - 84 = 203.
    QTest::newRow("no speed at all") << QList<PeriodValues>{{2, 5, 10, 0, 0}} << QPoint(30, 245)
                                     << QPoint(490, 203) << QPoint(30, 102) << QPoint(490, 102);
}

void TestCycle::screenLevels()
{
    QFETCH(QList<PeriodValues>, cycle);
    QFETCH(QPoint, torqueFrom);
    QFETCH(QPoint, torqueTo);
    QFETCH(QPoint, speedFrom);
    QFETCH(QPoint, speedTo);
    setCycle(cycle);
    RecordingCanvas canvas;
    PaintCycleDiagram(canvas, background());
    QVERIFY(canvas.hasLine(torqueFrom, torqueTo));
    QVERIFY(canvas.hasLine(speedFrom, speedTo));
}

void TestCycle::dottedVerticals()
{
    // Two periods: the first has no dotted vertical at its start; each
    // period end and the second's start have one, from the zero line.
    setCycle({{1, 50, 100, 200, 100}, {1, 0, -100, 100, 0}});
    RecordingCanvas canvas;
    PaintCycleDiagram(canvas, background());
    // Collected as start and end points in drawing order. The comparison with the expected list is
    // strict about order, count and direction, and verticals of no length count as well.
    std::vector<QPair<QPoint, QPoint>> dotted;
    for (const CanvasCall& call : linesWith(canvas, PenStyle::Dot))
        dotted.push_back({call.from, call.to});
    // Torque 100 at 287 - 84 = 203, 50 at 245; speed 200 at 18, 100 at 60.
    const std::vector<QPair<QPoint, QPoint>> expected{
        {{260, 287}, {260, 203}}, // end of period 1, torque
        {{260, 102}, {260, 60}},  // end of period 1, speed
        {{260, 287}, {260, 287}}, // start of period 2, torque 0: no length
        {{490, 287}, {490, 371}}, // end of period 2, torque
        {{260, 102}, {260, 60}},  // start of period 2, speed
        {{490, 102}, {490, 102}}, // end of period 2, speed 0
    };
    QCOMPARE(dotted, expected);
    // The pen is solid again after each vertical.
    QCOMPARE(canvas.pen().style, PenStyle::Solid);
    const auto solid = linesWith(canvas, PenStyle::Solid);
    // The level line itself must be solid: torque 50 to 100 over the first period runs from y =
    // 245 to y = 203.
    QVERIFY(std::any_of(solid.begin(), solid.end(), [](const CanvasCall& c) {
        return c.from == QPoint(30, 245) && c.to == QPoint(260, 203);
    }));
}

// Paints a large cycle and then a small one to show that the scales are worked out afresh each
// time. With a maximum of 2000 kept from the first painting, 2 Nm would be less than a tenth of a
// pixel high and lie on the zero line.
void TestCycle::smallAfterLarge()
{
    setCycle({{5, 1000, 2000, 3000, 6000}});
    RecordingCanvas first;
    PaintCycleDiagram(first, background());
    setCycle({{5, 1, 2, 3, 6}});
    RecordingCanvas second;
    PaintCycleDiagram(second, background());
    QCOMPARE(textAt(second, {0, 197})->text, QStringLiteral("2.0  "));
    QVERIFY(second.hasLine({30, 245}, {490, 203})); // 2 Nm at the top
    QVERIFY(second.hasLine({30, 60}, {490, 18}));   // 6 rpm at the top
}

void TestCycle::printGeometry()
{
    // x0 = 7 mm, y0 = 100 mm, 20 pixels per mm, 600 pixels per inch: the
    // 8-point font is 67 pixels high. Design (X, Y) lands at
    // (Round((7 + X) × 20), Round((0.78 × Y + 100) × 20)).
    SharedState.CurrentLanguage = French;
    // The three durations add up to 10 seconds, and the largest magnitudes are 150 Nm and 1000
    // rpm, the latter at the very start. These set the scales used in the rest of the test.
    setCycle({{1, 100, -150, 1000, 500}, {2, -150, 0, 500, 0}, {7, 0, 50, 0, -200}});
    RecordingCanvas canvas(600);
    DrawCycleDiagram(canvas, 7, 100, 20, 20);

    // For the first entry, the axis stands at X = 14.1, so x = (7 + 14.1) × 20 = 422. Its upper
    // end at Y = 83.8 gives (0.78 × 83.8 + 100) × 20 = 3307.28, hence 3307.
    const QList<QPair<QPoint, QPoint>> frame{
        {{422, 3307}, {422, 4373}},  // torque axis, 83.8 to 152.1
        {{422, 3187}, {422, 2122}},  // speed axis, 76.1 to 7.8
        {{422, 4477}, {3922, 4477}}, // time axis, 158.8
        {{372, 3840}, {3922, 3840}}, // torque zero line, 117.95
        {{372, 2654}, {3922, 2654}}, // speed zero line, 41.9
        {{422, 4438}, {422, 4477}},  // time origin tick, 156.3 to 158.8
        {{422, 3973}, {372, 3973}},  // torque tick 126.49
        {{422, 4373}, {372, 4373}},  // torque tick 152.1
        {{422, 3707}, {372, 3707}},  // torque tick 109.41
        {{422, 3186}, {372, 3186}},  // speed tick 76.05
        {{422, 2121}, {372, 2121}},  // speed tick 7.75
    };
    for (const auto& [a, b] : frame)
        QVERIFY2(
            canvas.hasLine(a, b),
            qPrintable(
                QStringLiteral("(%1,%2)-(%3,%4)").arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y())));
    // Texts stand on their bottom edge: top = y - 67.
    const QList<QPair<QString, QPoint>> texts{
        {"Vitesse", {422, 2101 - 67}}, {"Couple", {422, 3295 - 67}}, {"Temps", {422, 4434 - 67}},
        {"150  ", {270, 3342 - 67}},   {"-150  ", {270, 4402 - 67}}, {"1000 ", {270, 2140 - 67}},
        {"-1000 ", {270, 3201 - 67}}};
    for (const auto& [text, at] : texts) {
        const CanvasCall* call = canvas.findText(text);
        QVERIFY2(call, qPrintable(text));
        QCOMPARE(call->to, at);
        QCOMPARE(call->font.size, 8);
    }
    // The three zeros: torque (6.5, 120), speed (6.5, 43), time (13, 162.9).
    QVERIFY(textAt(canvas, {270, 3872 - 67}));
    QVERIFY(textAt(canvas, {270, 2671 - 67}));
    QVERIFY(textAt(canvas, {400, 4541 - 67}));

    // Time: 175 / 10 × 20 = 350 px per second from x = 422.
    QList<int> ticks;
    for (const CanvasCall& call : canvas.lines()) {
        // Leaves out the tick at the origin, which has the same height as those at the period
        // ends.
        if (call.from.y() == 4438 && call.to.y() == 4477 && call.from.x() != 422)
            ticks << call.from.x();
    }
    QCOMPARE(ticks, (QList<int>{772, 1472, 3922}));
    // Time labels start 1.5 mm left of their tick, which is 30 pixels at this scale.
    QCOMPARE(textAt(canvas, {772 - 30, 4541 - 67})->text, QStringLiteral("1.00 "));
    QCOMPARE(textAt(canvas, {1472 - 30, 4541 - 67})->text, QStringLiteral("3.0  "));
    QCOMPARE(textAt(canvas, {3922 - 30, 4541 - 67})->text, QStringLiteral("10.0 "));

    // Levels: torque scale 34.15 / 150 × 20, speed 34.15 / 1000 × 20, both
    // compressed by 0.78 about their zero line.
    const auto torque = [](double c) {
        // The zero line and the height are added before the single rounding at the end. Rounding
        // the two parts separately could put the expected value one pixel off.
        return int(std::nearbyint((0.78 * 117.95 + 100) * 20 - 0.78 * c * (34.15 / 150 * 20)));
    };
    const auto speed = [](double v) {
        return int(std::nearbyint((0.78 * 41.9 + 100) * 20 - 0.78 * v * (34.15 / 1000 * 20)));
    };
    // Ties the helper to a value worked out by hand: the zero line at 3840.02 less 0.78 × 100 ×
    // 4.5533 = 355.16 leaves 3484.86.
    QCOMPARE(torque(100), 3485);
    QVERIFY(canvas.hasLine({422, torque(100)}, {772, torque(-150)}));
    QVERIFY(canvas.hasLine({772, torque(-150)}, {1472, torque(0)}));
    QVERIFY(canvas.hasLine({422, speed(1000)}, {772, speed(500)}));
    QVERIFY(canvas.hasLine({1472, speed(0)}, {3922, speed(-200)}));
    // Dotted verticals from the zero lines; none at the origin.
    const auto dotted = linesWith(canvas, PenStyle::Dot);
    // The first period has verticals only at its end, one for torque and one for speed. The second
    // and third have them at start and end, four each.
    QCOMPARE(dotted.size(), std::size_t(2 + 4 + 4));
    QCOMPARE(dotted.front().from, QPoint(772, 3840));
    QCOMPARE(dotted.front().to, QPoint(772, torque(-150)));
    QVERIFY(std::none_of(dotted.begin(), dotted.end(),
                         [](const CanvasCall& c) { return c.from.x() == 422; }));
}

void TestCycle::printLeavesPenSolid()
{
    setCycle({{1, 1, 2, 3, 4}});
    RecordingCanvas canvas(600);
    // The canvas is handed over with a thick dotted pen and an unusual font, so that anything the
    // drawing fails to set itself, or changes without need, shows up in the checks below.
    canvas.setPen(platform::Pen{Qt::black, 4, PenStyle::Dot});
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontStyle(platform::fsItalic);
    DrawCycleDiagram(canvas, 7, 50, 23.6f, 23.6f);
    QCOMPARE(canvas.pen().style, PenStyle::Solid);
    QCOMPARE(canvas.pen().width, 1);
    // The very first line already has width 1, so the pen is set before drawing begins and not
    // just put right at the end.
    QCOMPARE(canvas.lines().front().pen.width, 1);
    // Only the size of the caller's font changes.
    QCOMPARE(canvas.font().face, QStringLiteral("Times New Roman"));
    QCOMPARE(canvas.font().style, unsigned(platform::fsItalic));
    // 8 points at 600 pixels per inch are 8 × 600 / 72 = 66.7 pixels, rounded to 67.
    QCOMPARE(canvas.font().height, -67);
}

void TestCycle::windowCaptions_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("menu"); // MFichier, MFermer, MImprim
    QTest::addColumn<QString>("hint");
    QTest::newRow("French") << 0 << "Diagramme du cycle"
                            << QStringList{"&Fichier", "&Fermer", "Imprimer"} << "Imprimer";
    QTest::newRow("English") << 1 << "Cycle diagram" << QStringList{"&File", "&Close", "Print"}
                             << "Print";
}

void TestCycle::windowCaptions()
{
    QFETCH(int, language);
    QFETCH(QString, caption);
    QFETCH(QStringList, menu);
    QFETCH(QString, hint);
    // The window is built in the other language and the language is switched before opening. The
    // captions can then match only if opening the window sets them again.
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(1 - language);
    TCycle window;
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    setCycle({{1, 1, 1, 1, 1}});
    // Answers for the modal dialog and returns at once, so that the test can go on to read the
    // captions.
    platform::setModalHandler([](QDialog&) { return 0; });
    OpenCycleWindow(window);
    QCOMPARE(window.windowTitle(), caption);
    QCOMPARE(window.MFichier->title(), menu[0]);
    QCOMPARE(window.MFermer->text(), menu[1]);
    QCOMPARE(window.MImprim->text(), menu[2]);
    QCOMPARE(window.TBImprim->toolTip(), hint);
    QCOMPARE(window.PB->geometry(), QRect(16, 32, 510, 417));
    QCOMPARE(window.Client->size(), QSize(533, 453));
}

void TestCycle::printCommands_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<int>("documents");
    // The menu command asks through the print dialog first, and a refusal prints nothing. The tool
    // button prints straight away, so the scripted answer has no effect in the last row.
    QTest::newRow("menu, confirmed") << true << true << 1;
    QTest::newRow("menu, cancelled") << true << false << 0;
    QTest::newRow("tool button, no dialog") << false << false << 1;
}

void TestCycle::printCommands()
{
    QFETCH(bool, fromMenu);
    QFETCH(bool, confirmed);
    QFETCH(int, documents);
    setCycle({{1, 1, 2, 3, 4}});
    platform::setPrintDialogScript([confirmed] { return confirmed; });
    // The test looks at how much this counter grows, so dialogs run by earlier rows do not matter.
    const int runs = platform::printDialogRuns();
    TCycle window;
    if (fromMenu)
        window.MImprim->trigger();
    else
        QTest::mouseClick(window.TBImprim, Qt::LeftButton);
    QCOMPARE(platform::printDialogRuns(), runs + (fromMenu ? 1 : 0));
    QCOMPARE(m_printer.endedDocuments(), documents);
}

void TestCycle::openShowsModally()
{
    setCycle({{1, 1, 2, 3, 4}});
    TCycle window;
    bool closed = false;
    platform::setModalHandler([&](QDialog& shown) {
        // The cast holds because the only window opened in this test is a TCycle. Closing goes
        // through the menu command, as it would for a user.
        static_cast<TCycle&>(shown).MFermer->trigger();
        closed = !shown.isVisible();
        return 0;
    });
    OpenCycleWindow(window);
    QVERIFY(closed);
    QCOMPARE(platform::shownWindows().back(), QStringLiteral("Cycle"));
}

void TestCycle::screenshot()
{
    // The picture is made only on request: without the variable the test is skipped, and nothing
    // is written to disk.
    const QString dir = qEnvironmentVariable("KALVENT_SCREENSHOTS");
    if (dir.isEmpty())
        QSKIP("KALVENT_SCREENSHOTS names no folder");
    QDir().mkpath(dir);
    SharedState.CurrentLanguage = French;
    // Seven seconds of work: speeding up, steady running, braking, a pause, then the same in the
    // opposite direction. Both axes are thus used on either side of their zero line.
    setCycle({{0.5f, 0, 120, 0, 3000},
              {2, 120, 80, 3000, 3000},
              {0.5f, 80, -60, 3000, 0},
              {1, 0, 0, 0, 0},
              {0.5f, 0, -120, 0, -3000},
              {2, -120, -80, -3000, -3000},
              {0.5f, -80, 60, -3000, 0}});
    TCycle window;
    // This test does not go through OpenCycleWindow(), so it sets the title and calls the
    // activation step itself before showing the window.
    window.setWindowTitle(CycleWindowCaption());
    window.CycleActivate();
    window.show();
    // The window system shows a window some time after show(), so the test waits for it before
    // taking the picture.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.grab().save(QDir(dir).filePath(QStringLiteral("cycle-diagram.png"))));
}

// Supplies main() with the application object that the window tests need. The include after it
// brings in the moc output, since a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestCycle)
#include "tst_cycle.moc"
