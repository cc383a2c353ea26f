#pragma once

#include "platform/Canvas.h"

#include <QPainter>

#include <vector>

namespace kalvent::platform {

// The canvas on a QPainter: a paint box in its paint event, or a printer
// page. The painter must be active for the canvas's lifetime. The canvas
// keeps its own font, pen, brush and pen position and applies them to the
// painter as it draws; it starts with the default Font and Pen, and no
// brush (texts are drawn without a background until a brush colour is set).
//
// On paper (a paged device: a printer, its preview, a PDF writer) a device pixel is a hairline,
// 0.02 mm at 1200 dpi, that prints grey and broken. There every line is drawn at least kPaperLineMm
// wide, and lines of two pixels or more at least kPaperWideLineMm, with round ends; the screen and
// images draw the widths as given, with flat ends.
class PainterCanvas : public Canvas {
public:
    // pixelsPerInch 0: the vertical logical resolution of the painter's
    // device.
    explicit PainterCanvas(QPainter& painter, int pixelsPerInch = 0);

    static constexpr double kPaperLineMm = 0.2;
    static constexpr double kPaperWideLineMm = 0.35;

    int pixelsPerInch() const override { return m_ppi; }

    Font font() const override { return m_font; }
    void setFont(const Font& font) override;
    void setFontSize(int points) override;
    void setFontHeight(int pixels) override;
    void setFontFace(const QString& face) override;
    void setFontStyle(unsigned style) override;
    void setFontColor(const QColor& color) override;

    Pen pen() const override { return m_pen; }
    void setPen(const Pen& pen) override { m_pen = pen; }
    void setBrushColor(const QColor& color) override { m_brush = color; }

    // With a brush colour set, the text cell is filled with it first.
    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;

    void moveTo(int x, int y) override { m_pos = QPoint(x, y); }
    void lineTo(int x, int y) override;
    QPoint penPos() const override { return m_pos; }
    // With the pen set once, one call for the segments between the points
    // that land on distinct pixels; a dotted or translucent pen draws them
    // one by one, as lineTo does.
    void polylineTo(const QPoint* points, std::size_t count) override;
    void fillRect(const QRect& rect) override;
    void stretchDraw(const QRect& rect, const QImage& picture) override;

private:
    void applyFont();
    QPen painterPen() const;

    QPainter& m_painter;
    int m_ppi = 96;
    int m_paperDpi = 0; // the paper device's resolution; 0 on the screen
    Font m_font;
    Pen m_pen;
    QColor m_brush; // invalid: no brush
    QPoint m_pos;
    std::vector<QLine> m_segments; // reused by polylineTo
};

} // namespace kalvent::platform
