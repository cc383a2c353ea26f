#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstddef>

namespace kalvent::platform {

enum FontStyle : unsigned { fsRegular = 0, fsBold = 1, fsItalic = 2, fsUnderline = 4 };

// A font as the drawing code names it. The face is the name the drawing
// asks for ("MS Sans Serif", "Times New Roman", "Arial Black"); the canvas
// maps it to an installed face of the same role. Size is in points; height
// is the signed pixel height (negative: character height without internal
// leading), height = -round(size × pixelsPerInch / 72). Setting one through
// the canvas sets the other.
struct Font {
    QString face = QStringLiteral("MS Sans Serif");
    int size = 8;
    int height = 0;
    unsigned style = fsRegular;
    QColor color = Qt::black;
};

enum class PenStyle { Solid, Dot };

struct Pen {
    QColor color = Qt::black;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

// The one drawing interface that charts, sheets and pictures are written
// against: a QPainter-backed implementation for the screen and the printer,
// and a recording one for the tests. Coordinates are integer device pixels;
// text is drawn with its top-left corner at the given point.
class Canvas {
public:
    virtual ~Canvas() = default;

    virtual int pixelsPerInch() const = 0;

    virtual Font font() const = 0;
    virtual void setFont(const Font& font) = 0;
    // Points; updates the height from the pixels per inch.
    virtual void setFontSize(int points) = 0;
    // Signed pixel height; updates the size in points.
    virtual void setFontHeight(int pixels) = 0;
    virtual void setFontFace(const QString& face) = 0;
    virtual void setFontStyle(unsigned style) = 0;
    virtual void setFontColor(const QColor& color) = 0;

    virtual Pen pen() const = 0;
    virtual void setPen(const Pen& pen) = 0;
    virtual void setBrushColor(const QColor& color) = 0;

    virtual void textOut(int x, int y, const QString& text) = 0;
    virtual int textWidth(const QString& text) = 0;
    virtual int textHeight(const QString& text) = 0;

    virtual void moveTo(int x, int y) = 0;
    virtual void lineTo(int x, int y) = 0;
    virtual QPoint penPos() const = 0;
    // A lineTo to each of the `count` points in turn. A canvas may draw
    // them as one stroke, pixel for pixel the same.
    virtual void polylineTo(const QPoint* points, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            lineTo(points[i].x(), points[i].y());
    }
    // Fills with the brush colour, no outline.
    virtual void fillRect(const QRect& rect) = 0;
    virtual void stretchDraw(const QRect& rect, const QImage& picture) = 0;
};

} // namespace kalvent::platform
