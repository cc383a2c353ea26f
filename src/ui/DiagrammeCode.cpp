/*
 * Shows the example load cycle as a fixed picture in a dialog of fixed size. The constructor makes
 * a paint box and lays the text labels over it; each paint event of the box calls back into the
 * dialog, which passes the canvas and its own window colour to the drawing function. The picture
 * uses paint-box pixels while the labels use dialog pixels, so moving the box means moving the
 * labels with it.
 */
#include "ui/DiagrammeCode.h"

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/PainterCanvas.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>

#include <functional>
#include <initializer_list>

namespace kalvent::ui {
namespace {

// A paint box: its paint event draws through a canvas on the box itself.
class PaintBox : public QWidget {
public:
    PaintBox(QWidget* parent, std::function<void(platform::Canvas&)> paint)
        : QWidget(parent), m_paint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        platform::PainterCanvas canvas(painter, 96);
        m_paint(canvas);
    }

private:
    std::function<void(platform::Canvas&)> m_paint;
};

// Positions are in the dialog, not in the paint box, whose corner is at (19, 72). H1 at (98, 310)
// is thus at (79, 238) in the picture, between the vertical axis at 72 and the first tick at 95.
struct Symbol {
    const char* text;
    int left;
    int top;
};

// The order here is the order of SymbolLabels: H1 is entry 0, C1 entry 9, V1 entry 18.
const Symbol kSymbols[] = {
    {"H1", 98, 310},  {"H2", 127, 310}, {"H3", 162, 310}, {"H4", 193, 310}, {"H5", 225, 310},
    {"H6", 267, 310}, {"H7", 309, 310}, {"H8", 337, 310}, {"H9", 384, 310}, {"C1", 95, 189},
    {"C2", 127, 205}, {"C3", 162, 194}, {"C4", 193, 213}, {"C5", 227, 172}, {"C6", 251, 183},
    {"C7", 311, 266}, {"C8", 323, 195}, {"C9", 355, 189}, {"V1", 127, 76},  {"V2", 242, 69},
    {"V3", 309, 134},
};

void line(platform::Canvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

// Needs at least one point, because the first is read before the loop tests for the end.
void polyline(platform::Canvas& canvas, std::initializer_list<QPoint> points)
{
    auto it = points.begin();
    canvas.moveTo(it->x(), it->y());
    for (++it; it != points.end(); ++it)
        canvas.lineTo(it->x(), it->y());
}

void usePen(platform::Canvas& canvas, platform::PenStyle style)
{
    platform::Pen pen;
    pen.color = Qt::black;
    pen.width = 1;
    pen.style = style;
    canvas.setPen(pen);
}

// Time ticks of the example (paint-box x) with the torque and speed levels
// (paint-box y) that the dotted guides reach at each of them.
struct Tick {
    int x;
    int torque;
    int speed;
};

// Where the torque jumps, the guide goes to the level farther from zero: at 95 it takes 134, not
// 150. The last one stops at 167, a stub of 5 pixels above the zero line.
constexpr Tick kTicks[] = {{95, 134, 22},  {136, 139, 22}, {163, 139, 49},
                           {201, 117, 49}, {227, 117, 14}, {284, 200, 82},
                           {311, 147, 82}, {341, 137, 49}, {405, 167, 49}};

// The profiles below repeat these levels as plain numbers (49, 172), so a change here has to be
// made there too.
constexpr int kSpeedZero = 49;   // y of the speed zero line
constexpr int kTorqueZero = 172; // y of the torque zero line
constexpr int kTimeAxis = 260;   // y of the time axis
constexpr int kGuideTop = 93;    // y where the speed guides start

} // namespace

void DrawExampleDiagram(platform::Canvas& canvas, const QColor& windowColour)
{
    using platform::PenStyle;
    canvas.setBrushColor(windowColour);

    usePen(canvas, PenStyle::Dot);
    line(canvas, 19, kSpeedZero, 467, kSpeedZero);
    line(canvas, 19, kTorqueZero, 467, kTorqueZero);
    line(canvas, 19, kTimeAxis, 467, kTimeAxis);
    line(canvas, 72, kTimeAxis, 72, 0);

    usePen(canvas, PenStyle::Solid);
    // One segment for each period, its ends at the tick positions. Y grows downwards: 22 is 27
    // pixels above the speed zero line, 82 is 33 below it, a negative speed.
    polyline(canvas, {{72, 49},
                      {95, 22},
                      {136, 22},
                      {163, 49},
                      {201, 49},
                      {227, 14},
                      {284, 82},
                      {311, 82},
                      {341, 49},
                      {405, 49}});

    usePen(canvas, PenStyle::Dot);
    polyline(canvas, {{405, 49}, {436, 22}, {467, 22}});

    usePen(canvas, PenStyle::Solid);
    // Separate lines rather than one polyline, since the torque jumps between periods: at 95 it
    // goes from 134 to 150.
    line(canvas, 72, 134, 95, 134);
    line(canvas, 95, 150, 136, 150);
    line(canvas, 136, 139, 163, 139);
    line(canvas, 163, 158, 201, 158);
    line(canvas, 201, 117, 227, 117);
    line(canvas, 227, 136, 284, 200);
    line(canvas, 284, 200, 311, 172);
    line(canvas, 311, 147, 341, 137);
    line(canvas, 341, 172, 405, 172);

    for (const Tick& tick : kTicks)
        line(canvas, tick.x, kTimeAxis, tick.x, kTimeAxis - 6);

    usePen(canvas, PenStyle::Dot);
    for (const Tick& tick : kTicks) {
        line(canvas, tick.x, kTorqueZero, tick.x, tick.torque);
        line(canvas, tick.x, kGuideTop, tick.x, tick.speed);
    }
}

TDiagramme::TDiagramme(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Diagramme"));
    // Set before the labels exist, so that they inherit this font and adjustSize measures with it.
    platform::Font windowFont;
    windowFont.height = -11;
    setFont(platform::ToQFont(windowFont, 96));

    // Created before the labels, which therefore stack above it and are not painted over.
    PaintBox1 = new PaintBox(this, [this](platform::Canvas& canvas) { DiagrammePaint(canvas); });
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(19, 72, 505, 273);
    // Named for the language when the help opens the window.
    PaintBox1->setAccessibleName(QStringLiteral("Diagramme exemple"));

    auto makeLabel = [this](const char* name, int x, int y, const char* text) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setObjectName(QString::fromLatin1(name));
        label->move(x, y);
        label->adjustSize();
        return label;
    };
    Label1 = makeLabel("Label1", 64, 8, "DIAGRAMME EXEMPLE DE CHARGES ET VITESSES VARIABLES");
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    // Bold text is wider than what makeLabel measured, so the size is taken again.
    Label1->adjustSize();
    Label2 = makeLabel("Label2", 16, 96, "Vitesses");
    Label3 = makeLabel("Label3", 16, 216, "Couples");
    Label4 = makeLabel("Label4", 16, 310, "Temps");
    Label5 = makeLabel("Label5", 448, 144, "Cycle");
    Label6 = makeLabel("Label6", 448, 160, "suivant");
    for (const Symbol& symbol : kSymbols)
        SymbolLabels.push_back(makeLabel(symbol.text, symbol.left, symbol.top, symbol.text));
    setFixedSize(533, 363);
}

void TDiagramme::DiagrammePaint(platform::Canvas& canvas)
{
    DrawExampleDiagram(canvas, palette().color(QPalette::Window));
}

} // namespace kalvent::ui
