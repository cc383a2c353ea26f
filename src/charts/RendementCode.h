#pragma once

#include "charts/ChartWindow.h"
#include "core/EfficiencyLaw.h"
#include "platform/Canvas.h"
#include "platform/RadioGroup.h"

#include <QString>

class QAction;
class QLabel;
class QMenu;
class QRadioButton;

namespace kalvent::charts {

// The friction law of the curves lives in core, beside the self-locking
// class that reads it.
using kalvent::Efficiency;
using kalvent::EfficiencyLaw;

// End of the speed axis in rpm: 6000 from a motor speed of 3500 rpm up,
// 3000 below.
int SpeedScaleMax(float motorSpeed);

// The efficiency chart in pixels of the efficiency window's paint box, for
// the given proposal; speed scale from SharedState.MotorSpeed, titles in
// SharedState.CurrentLanguage. Texts are drawn in the window font on
// `background`; the pen is black, or `background` when erasing.
void PaintEfficiencyCurves(platform::Canvas& canvas, bool erase, float leadAngle,
                           float slidingFactor, const QColor& background);

// The efficiency chart in millimetres from the reference point (X0, Y0) on
// a page of sx × sy pixels per millimetre: 181 mm wide, 100 % 18 mm below
// Y0 and 0 % 95 mm below it. Sets the font to 8 points "Ms sans Serif";
// leaves the pen as it is.
void DrawEfficiencyCurves(platform::Canvas& canvas, float X0, float Y0, float leadAngle, float sx,
                          float sy, float slidingFactor);
// The same on the current page of platform::currentPrinter().
void DrawEfficiencyCurves(float X0, float Y0, float leadAngle, float sx, float sy,
                          float slidingFactor);

// The proposal the efficiency window shows and prints; kept for the whole
// run. Its sliding factor is SharedState.ShownSlidingFactor.
extern float ShownLeadAngle;
extern QString ShownTypeText;
extern QString ShownExactRatioText;

// What the efficiency chart of the shown proposal says, in the current
// language, for a screen reader: its size and the direct efficiency of the
// drawn curve at the motor speed, the sample the curve passes through there,
// e.g. "Efficiency curves of size 63: 86 % at 1500 rpm".
QString EfficiencyChartDescription();

// Which entry window opens the efficiency window: the radio items differ.
enum class EfficiencyOpener { UniformLoad, LoadCycle };

// The efficiency window.
class TRENDEM : public ChartWindow {
    Q_OBJECT
public:
    explicit TRENDEM(QWidget* parent = nullptr);

    // Sets every text of the window for SharedState.CurrentLanguage.
    void SetTexts(EfficiencyOpener opener);

    // What the paint box draws at each repaint: the shown proposal's chart
    // when there is no alternative, or once the user has picked one;
    // nothing before a pick.
    void RENDEMPaint(platform::Canvas& canvas);
    // The chart of the shown proposal is (re)drawn in the paint event; with
    // erase the old chart goes because the paint box is cleared first.
    void PaintEfficiencyCurves(bool erase);

    // Selected item of RGSolution, -1 for none.
    int RGSolutionItemIndex() const;
    // Selects an item from code; like a click, runs RGSolutionClick.
    void SetRGSolutionItemIndex(int index);
    // Whether the paint box shows a chart at present.
    bool ChartShown() const;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    platform::RadioGroup* RGSolution = nullptr;
    QRadioButton* RGSolutionItems[2] = {nullptr, nullptr};
    QMenu* Fichier1 = nullptr;
    QAction* Fermer = nullptr;
    QAction* Imprimer = nullptr;

public slots:
    void RENDEMActivate();
    void RGSolutionClick();
    void ImprimerClick();
    void TBImprimClick();
    void FermerClick();

private:
    void setPrinting(bool enabled);
    // The accessible name of the print button and the chart's name and
    // description, for what the window shows now.
    void describeChart();
    void placeLabel(QLabel* label, int left, int top);

    bool m_picked = false;
};

// Sets the window's texts for the opener and the language, runs its
// activation and shows it modally; returns the modal result.
int OpenEfficiencyWindow(TRENDEM& window, EfficiencyOpener opener);

} // namespace kalvent::charts
