/*
 * Stores drawing calls as data instead of painting them. Each drawing method fills in a CanvasCall
 * and hands it to keep, which adds the current pen, font and brush, so later state changes do not
 * alter earlier entries. Text and line calls then move the pen position, even while recording is
 * off. The query methods search the stored list in drawing order.
 */
#include "platform/RecordingCanvas.h"

#include "core/Numbers.h"
#include "platform/Fonts.h"

#include <algorithm>
#include <cstdlib>

namespace kalvent::platform {

RecordingCanvas::RecordingCanvas(int pixelsPerInch) : m_ppi(pixelsPerInch > 0 ? pixelsPerInch : 96)
{
    m_font.height = FontHeightForSize(m_font.size, m_ppi);
}

void RecordingCanvas::setFont(const Font& font)
{
    m_font = font;
    // A height of 0 means the size decides; any other height is taken as it is, without adjusting
    // the size to match.
    if (m_font.height == 0)
        m_font.height = FontHeightForSize(m_font.size, m_ppi);
}

void RecordingCanvas::setFontSize(int points)
{
    m_font.size = points;
    m_font.height = FontHeightForSize(points, m_ppi);
}

void RecordingCanvas::setFontHeight(int pixels)
{
    m_font.height = pixels;
    m_font.size = FontSizeForHeight(pixels, m_ppi);
}

void RecordingCanvas::keep(CanvasCall call)
{
    if (!m_recording)
        return;
    call.pen = m_pen;
    call.font = m_font;
    call.brush = m_brush;
    m_calls.push_back(std::move(call));
}

void RecordingCanvas::textOut(int x, int y, const QString& text)
{
    CanvasCall call;
    call.kind = CanvasCall::TextOut;
    call.from = m_pos;
    call.to = QPoint(x, y);
    call.text = text;
    keep(std::move(call));
    // The pen ends at the right of the text: with a font height of -20, three characters written
    // at (100, 50) are 10 pixels wide each and leave it at (130, 50).
    m_pos = QPoint(x + textWidth(text), y);
}

int RecordingCanvas::textWidth(const QString& text)
{
    const int em = std::abs(m_font.height);
    const int charWidth = std::max(1, RoundToInt(em / 2.0));
    return charWidth * static_cast<int>(text.size());
}

int RecordingCanvas::textHeight(const QString& /*text*/)
{
    return RoundToInt(1.2 * std::abs(m_font.height));
}

void RecordingCanvas::moveTo(int x, int y)
{
    CanvasCall call;
    call.kind = CanvasCall::MoveTo;
    call.from = m_pos;
    call.to = QPoint(x, y);
    keep(std::move(call));
    m_pos = QPoint(x, y);
}

void RecordingCanvas::lineTo(int x, int y)
{
    CanvasCall call;
    call.kind = CanvasCall::LineTo;
    call.from = m_pos;
    call.to = QPoint(x, y);
    keep(std::move(call));
    m_pos = QPoint(x, y);
}

void RecordingCanvas::fillRect(const QRect& rect)
{
    CanvasCall call;
    call.kind = CanvasCall::FillRect;
    call.rect = rect;
    keep(std::move(call));
}

void RecordingCanvas::stretchDraw(const QRect& rect, const QImage& picture)
{
    CanvasCall call;
    call.kind = CanvasCall::StretchDraw;
    call.rect = rect;
    call.pictureSize = picture.size();
    // The pixels are not kept; the key tells whether two calls drew the same unmodified image,
    // since copies of a QImage share it.
    call.pictureKey = picture.cacheKey();
    keep(std::move(call));
}

std::vector<CanvasCall> RecordingCanvas::callsOf(CanvasCall::Kind kind) const
{
    std::vector<CanvasCall> out;
    for (const CanvasCall& call : m_calls) {
        if (call.kind == kind)
            out.push_back(call);
    }
    return out;
}

// The pointer leads into the stored list, so it is valid only until another call is kept or the
// list is cleared.
const CanvasCall* RecordingCanvas::findText(const QString& text) const
{
    for (const CanvasCall& call : m_calls) {
        if (call.kind == CanvasCall::TextOut && call.text == text)
            return &call;
    }
    return nullptr;
}

// Matches one whole LineTo; a segment drawn in two pieces is not found by its outer ends.
bool RecordingCanvas::hasLine(QPoint a, QPoint b) const
{
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const CanvasCall& call) {
        return call.kind == CanvasCall::LineTo &&
               ((call.from == a && call.to == b) || (call.from == b && call.to == a));
    });
}

// The pen position and the kept calls stay this canvas's own. The font's pixel height is copied
// without rescaling to this canvas's resolution.
void RecordingCanvas::copyStateFrom(const RecordingCanvas& other)
{
    m_font = other.m_font;
    m_pen = other.m_pen;
    m_brush = other.m_brush;
}

} // namespace kalvent::platform
