#include "platform/PainterCanvas.h"

#include "platform/Fonts.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>

#include <algorithm>

namespace kalvent::platform {

PainterCanvas::PainterCanvas(QPainter& painter, int pixelsPerInch) : m_painter(painter)
{
    m_ppi = pixelsPerInch;
    if (m_ppi <= 0 && painter.device() != nullptr)
        m_ppi = painter.device()->logicalDpiY();
    if (m_ppi <= 0)
        m_ppi = 96;
    // Printers (their preview too) and PDF writers are paged devices.
    if (dynamic_cast<const QPagedPaintDevice*>(painter.device()) != nullptr)
        m_paperDpi = painter.device()->logicalDpiY();
    m_font.height = FontHeightForSize(m_font.size, m_ppi);
    applyFont();
}

void PainterCanvas::setFont(const Font& font)
{
    m_font = font;
    if (m_font.height == 0)
        m_font.height = FontHeightForSize(m_font.size, m_ppi);
    applyFont();
}

void PainterCanvas::setFontSize(int points)
{
    m_font.size = points;
    m_font.height = FontHeightForSize(points, m_ppi);
    applyFont();
}

void PainterCanvas::setFontHeight(int pixels)
{
    m_font.height = pixels;
    m_font.size = FontSizeForHeight(pixels, m_ppi);
    applyFont();
}

void PainterCanvas::setFontFace(const QString& face)
{
    m_font.face = face;
    applyFont();
}

void PainterCanvas::setFontStyle(unsigned style)
{
    m_font.style = style;
    applyFont();
}

void PainterCanvas::setFontColor(const QColor& color)
{
    m_font.color = color;
}

void PainterCanvas::applyFont()
{
    m_painter.setFont(ToQFont(m_font, m_ppi));
}

void PainterCanvas::textOut(int x, int y, const QString& text)
{
    const QFontMetrics metrics = m_painter.fontMetrics();
    if (m_brush.isValid() && m_brush.alpha() > 0)
        m_painter.fillRect(QRect(x, y, metrics.horizontalAdvance(text), metrics.height()), m_brush);
    m_painter.setPen(QPen(m_font.color));
    m_painter.drawText(QPoint(x, y + metrics.ascent()), text);
    m_pos = QPoint(x + metrics.horizontalAdvance(text), y);
}

int PainterCanvas::textWidth(const QString& text)
{
    return m_painter.fontMetrics().horizontalAdvance(text);
}

int PainterCanvas::textHeight(const QString& /*text*/)
{
    return m_painter.fontMetrics().height();
}

QPen PainterCanvas::painterPen() const
{
    QPen pen(m_pen.color);
    const int width = m_pen.width < 1 ? 1 : m_pen.width;
    if (m_paperDpi > 0) {
        const double mm = width >= 2 ? kPaperWideLineMm : kPaperLineMm;
        pen.setWidthF(std::max<double>(width, mm * m_paperDpi / 25.4));
        // Round ends close the joints of a curve's segments and the
        // corners of a table, which flat ends of that width would notch.
        pen.setCapStyle(Qt::RoundCap);
    } else {
        pen.setWidth(width);
        pen.setCapStyle(Qt::FlatCap);
    }
    pen.setStyle(m_pen.style == PenStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    return pen;
}

void PainterCanvas::lineTo(int x, int y)
{
    m_painter.setPen(painterPen());
    m_painter.drawLine(m_pos, QPoint(x, y));
    m_pos = QPoint(x, y);
}

void PainterCanvas::polylineTo(const QPoint* points, std::size_t count)
{
    if (count == 0)
        return;
    // A dot pattern restarts at each segment; a translucent pen would show
    // where segments overlap. Both keep the separate segments.
    if (m_pen.style != PenStyle::Solid || m_pen.color.alpha() != 255) {
        Canvas::polylineTo(points, count);
        return;
    }
    // Each segment keeps its own caps, as lineTo draws it (one polyline
    // would join them and differ by a pixel at some corners). A segment
    // that repeats the one before, as samples landing on one pixel give,
    // would only cover the same pixels again with the same opaque pen.
    m_segments.clear();
    QPoint from = m_pos;
    for (std::size_t i = 0; i < count; ++i) {
        const QLine segment(from, points[i]);
        if (m_segments.empty() || segment != m_segments.back())
            m_segments.push_back(segment);
        from = points[i];
    }
    m_pos = from;
    m_painter.setPen(painterPen());
    m_painter.drawLines(m_segments.data(), static_cast<int>(m_segments.size()));
}

void PainterCanvas::fillRect(const QRect& rect)
{
    if (m_brush.isValid())
        m_painter.fillRect(rect, m_brush);
}

void PainterCanvas::stretchDraw(const QRect& rect, const QImage& picture)
{
    if (!picture.isNull())
        m_painter.drawImage(rect, picture);
}

} // namespace kalvent::platform
