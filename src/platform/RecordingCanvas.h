#pragma once

#include "platform/Canvas.h"

#include <QSize>
#include <vector>

namespace kalvent::platform {

// One drawing call kept by the recording canvas, with the state it was
// drawn in.
struct CanvasCall {
    enum Kind { TextOut, MoveTo, LineTo, FillRect, StretchDraw };
    Kind kind = MoveTo;
    QPoint from;           // LineTo: the pen position before the call
    QPoint to;             // MoveTo, LineTo: the new pen position; TextOut: top-left
    QString text;          // TextOut
    QRect rect;            // FillRect, StretchDraw
    QSize pictureSize;     // StretchDraw: the size of the picture drawn
    qint64 pictureKey = 0; // StretchDraw: QImage::cacheKey() of the picture
    Pen pen;
    Font font;
    QColor brush;
};

// A canvas that draws nothing and keeps every call, for the tests: they
// assert exact pixels. Text metrics are a fixed model, so that a layout
// that measures text gives the same pixels on every machine: with e the
// magnitude of the font's pixel height, every character is round(e / 2)
// pixels wide (at least 1) and a text is round(1.2 × e) pixels high.
class RecordingCanvas : public Canvas {
public:
    explicit RecordingCanvas(int pixelsPerInch = 96);

    int pixelsPerInch() const override { return m_ppi; }

    Font font() const override { return m_font; }
    void setFont(const Font& font) override;
    void setFontSize(int points) override;
    void setFontHeight(int pixels) override;
    void setFontFace(const QString& face) override { m_font.face = face; }
    void setFontStyle(unsigned style) override { m_font.style = style; }
    void setFontColor(const QColor& color) override { m_font.color = color; }

    Pen pen() const override { return m_pen; }
    void setPen(const Pen& pen) override { m_pen = pen; }
    void setBrushColor(const QColor& color) override { m_brush = color; }

    void textOut(int x, int y, const QString& text) override;
    int textWidth(const QString& text) override;
    int textHeight(const QString& text) override;

    void moveTo(int x, int y) override;
    void lineTo(int x, int y) override;
    QPoint penPos() const override { return m_pos; }
    void fillRect(const QRect& rect) override;
    void stretchDraw(const QRect& rect, const QImage& picture) override;

    // When off, calls change the state but are not kept (a sink).
    void setRecording(bool on) { m_recording = on; }

    const std::vector<CanvasCall>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The calls of one kind, in drawing order.
    std::vector<CanvasCall> callsOf(CanvasCall::Kind kind) const;
    // The LineTo calls, i.e. every segment drawn.
    std::vector<CanvasCall> lines() const { return callsOf(CanvasCall::LineTo); }
    std::vector<CanvasCall> texts() const { return callsOf(CanvasCall::TextOut); }
    // The first TextOut of exactly `text`; nullptr when there is none.
    const CanvasCall* findText(const QString& text) const;
    // True when a segment from `a` to `b` was drawn (either direction).
    bool hasLine(QPoint a, QPoint b) const;

    // The state a new page starts with is carried over by the printer.
    void copyStateFrom(const RecordingCanvas& other);

private:
    void keep(CanvasCall call);

    int m_ppi = 96;
    Font m_font;
    Pen m_pen;
    QColor m_brush;
    QPoint m_pos;
    bool m_recording = true;
    std::vector<CanvasCall> m_calls;
};

} // namespace kalvent::platform
