#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <vector>

class QLabel;

namespace kalvent::platform {
class Canvas;
}

namespace kalvent::ui {

// The example diagram of the help: the nine-period cycle of the help's
// table drawn as a fixed picture, speed above, torque below, against time.
class TDiagramme : public QDialog {
    Q_OBJECT
public:
    explicit TDiagramme(QWidget* parent = nullptr);

    // Paint handling of PaintBox1: draws the picture through `canvas`, in
    // the paint box's own pixels.
    void DiagrammePaint(platform::Canvas& canvas);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    // The symbols H1..H9, C1..C9, V1..V3, the same in both languages.
    std::vector<QLabel*> SymbolLabels;
    QWidget* PaintBox1 = nullptr;
};

// The picture of the example, in paint-box pixels: zero lines and axes
// dotted, the speed and torque profiles solid, the next cycle's start and
// the guides from the ticks dotted. The brush takes the window colour first
// so that the gaps of dotted lines show it.
void DrawExampleDiagram(platform::Canvas& canvas, const QColor& windowColour);

} // namespace kalvent::ui
