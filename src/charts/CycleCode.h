#pragma once

#include "charts/ChartWindow.h"
#include "platform/Canvas.h"

#include <QString>

class QAction;
class QMenu;

namespace kalvent::charts {

// Label text of an axis value: "%-5.0f" above 10, "%-5.1f" above 1,
// "%-5.2f" otherwise (left-justified in 5 characters, "." as separator,
// halves away from zero).
QString FormatAxisValue(float x);

// The cycle diagram of SharedState.CurrentApplication (periodCount
// periods) in pixels of the cycle window's paint box; titles in
// SharedState.CurrentLanguage; texts in the window font on `background`.
// Durations count by their magnitude. A graph whose largest absolute
// value is 0 lies on its zero line with
// both end labels "0"; a cycle of no time draws every period at the origin.
void PaintCycleDiagram(platform::Canvas& canvas, const QColor& background);

// The same diagram in millimetres from (x0, y0) on a page of sx × sy pixels
// per millimetre: design point (X, Y) at (Round((x0 + X) × sx),
// Round((0.78 × Y + y0) × sy)). Sets the font size to 8 points and a solid
// pen of width 1, and leaves the pen solid.
void DrawCycleDiagram(platform::Canvas& canvas, int x0, int y0, float sx, float sy);
// The same on the current page of platform::currentPrinter().
void DrawCycleDiagram(int x0, int y0, float sx, float sy);

// The cycle-diagram window.
class TCycle : public ChartWindow {
    Q_OBJECT
public:
    explicit TCycle(QWidget* parent = nullptr);

    // What the paint box draws at every repaint: the whole diagram.
    void CyclePaint(platform::Canvas& canvas);
    // Asks for the diagram to be drawn again.
    void PaintCycleDiagram();

    QMenu* MFichier = nullptr;
    QAction* MFermer = nullptr;
    QAction* MImprim = nullptr;

public slots:
    void CycleActivate();
    void MImprimClick();
    void TBImprimClick();
    void MFermerClick();
};

// What the cycle diagram shows, in the current language, for a screen
// reader: the period count, the total time and the largest torque and speed,
// as the axes label them, e.g. "Cycle of 5 periods over 5 s: torque up to
// 130 Nm, speed up to 50 rpm".
QString CycleDiagramDescription();

// The caption the opener gives the window: "Diagramme du cycle" or
// "Cycle diagram".
QString CycleWindowCaption();

// Sets the caption for the language, runs the window's activation and
// shows it modally; returns the modal result. The cycle must already be in
// SharedState.CurrentApplication.
int OpenCycleWindow(TCycle& window);

} // namespace kalvent::charts
