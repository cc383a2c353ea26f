#include "charts/RendementCode.h"

#include "charts/Printouts.h"
#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Modal.h"
#include "platform/Pictures.h"
#include "platform/Printer.h"

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include <array>
#include <cmath>

namespace kalvent::charts {

float ShownLeadAngle = 0;
QString ShownTypeText;
QString ShownExactRatioText;

Efficiency EfficiencyLaw(int speed, float leadAngle, float slidingFactor)
{
    const float v = static_cast<float>(static_cast<double>(speed) * slidingFactor);
    const float mu = static_cast<float>(0.136 / (1.0 + std::sqrt(v / 0.29)));
    const float phi = static_cast<float>(std::atan(static_cast<double>(mu)));
    const double tanGamma = Tangent(leadAngle);
    Efficiency e;
    e.direct = static_cast<float>(tanGamma / Tangent(leadAngle + phi));
    e.inverse = static_cast<float>(Tangent(leadAngle - phi) / tanGamma);
    return e;
}

int SpeedScaleMax(float motorSpeed)
{
    return motorSpeed >= 3500.0f ? 6000 : 3000;
}

namespace {

// A lead angle of 0 (no proposal shown yet) makes the law divide by zero;
// such a value is drawn on the 0 % line rather than at an infinite pixel.
double finite(float eta)
{
    return std::isfinite(eta) ? eta : 0.0;
}

constexpr int kLinearEnd = 200; // rpm where the axis turns logarithmic

struct Tick {
    double at;         // rpm on screen, mm from X0 on paper
    const char* label; // nullptr: unlabelled
};

// The chart of one proposal, traced through a mapping of samples to pixels.
// Each curve is first traced over 0..200 rpm, then over 200..N_max from the
// last point of its own linear part; the inverse curve lifts the pen where
// its efficiency is not positive.
template <typename Linear, typename Logarithmic>
void traceCurve(platform::Canvas& canvas, QPoint origin, bool inverse, int from, int to,
                bool logarithmic, float leadAngle, float slidingFactor, Linear linearPoint,
                Logarithmic logPoint)
{
    if (!logarithmic) {
        canvas.moveTo(origin.x(), origin.y());
    } else {
        const Efficiency e = EfficiencyLaw(kLinearEnd, leadAngle, slidingFactor);
        const QPoint start = linearPoint(kLinearEnd, inverse ? e.inverse : e.direct);
        canvas.moveTo(start.x(), start.y());
    }
    for (int n = from; n <= to; ++n) {
        const Efficiency e = EfficiencyLaw(n, leadAngle, slidingFactor);
        const float eta = inverse ? e.inverse : e.direct;
        const QPoint p = logarithmic ? logPoint(n, eta) : linearPoint(n, eta);
        if (!inverse || eta > 0)
            canvas.lineTo(p.x(), p.y());
        else
            canvas.moveTo(p.x(), p.y());
    }
}

// Both curves over one stretch of the speed axis: the linear one 0..200 rpm
// from the origin, or the logarithmic one 200..N_max; direct first.
template <typename Linear, typename Logarithmic>
void traceCurves(platform::Canvas& canvas, QPoint origin, bool logarithmic, int nMax,
                 float leadAngle, float slidingFactor, Linear linearPoint, Logarithmic logPoint)
{
    const int from = logarithmic ? kLinearEnd : 0;
    const int to = logarithmic ? nMax : kLinearEnd;
    for (bool inverse : {false, true})
        traceCurve(canvas, origin, inverse, from, to, logarithmic, leadAngle, slidingFactor,
                   linearPoint, logPoint);
}

} // namespace

void PaintEfficiencyCurves(platform::Canvas& canvas, bool erase, float leadAngle,
                           float slidingFactor, const QColor& background)
{
    const int nMax = SpeedScaleMax(SharedState.MotorSpeed);
    const std::uint8_t language = SharedState.CurrentLanguage;

    BeginScreenChart(canvas, background, erase ? background : QColor(Qt::black));

    // Axes, ticks, labels.
    DrawSegment(canvas, 20, 245, 20, 15);
    DrawSegment(canvas, 20, 245, 470, 245);
    for (int y : {188, 130, 73, 15})
        DrawSegment(canvas, 20, y, 26, y);
    for (int x : {59, 98, 137, 177})
        DrawSegment(canvas, x, 245, x, 239);
    canvas.textOut(0, 235, QStringLiteral("0"));
    canvas.textOut(0, 120, QStringLiteral("50"));
    canvas.textOut(0, 5, QStringLiteral("100"));
    if (language == French) {
        canvas.textOut(30, 5, QStringLiteral("Rendement %"));
        canvas.textOut(420, 270, QStringLiteral("Vitesse moteur (t/m)"));
    } else if (language == English) {
        canvas.textOut(30, 5, QStringLiteral("Efficiency %"));
        canvas.textOut(420, 270, QStringLiteral("Motor speed (rpm)"));
    }
    canvas.textOut(90, 250, QStringLiteral("100"));
    canvas.textOut(169, 250, QStringLiteral("200"));

    const double logScale = nMax == 6000 ? 86.29 : 108.37;
    auto linearPoint = [](int n, float eta) {
        return QPoint(RoundToInt(n / 200.0 * 156.52 + 20), RoundToInt(245 - finite(eta) * 230));
    };
    auto logPoint = [logScale](int n, float eta) {
        return QPoint(RoundToInt(std::log(n / 200.0) * logScale + 176.52),
                      RoundToInt(245 - finite(eta) * 230));
    };
    const QPoint origin(20, 245);

    traceCurves(canvas, origin, false, nMax, leadAngle, slidingFactor, linearPoint, logPoint);

    struct ScreenLabel {
        int x;
        const char* text;
    };
    static constexpr std::array<int, 8> ticks3000{220, 252, 276, 320, 351, 395, 426, 470};
    static constexpr std::array<int, 9> ticks6000{212, 236, 256, 291, 315, 350, 375, 410, 470};
    static constexpr std::array<ScreenLabel, 4> labels3000{
        {{268, "500"}, {341, "1000"}, {416, "2000"}, {460, "3000"}}};
    static constexpr std::array<ScreenLabel, 5> labels6000{
        {{250, "500"}, {305, "1000"}, {365, "2000"}, {400, "3000"}, {460, "6000"}}};
    if (nMax == 6000) {
        for (int x : ticks6000)
            DrawSegment(canvas, x, 245, x, 239);
        for (const ScreenLabel& l : labels6000)
            canvas.textOut(l.x, 250, QString::fromLatin1(l.text));
    } else {
        for (int x : ticks3000)
            DrawSegment(canvas, x, 245, x, 239);
        for (const ScreenLabel& l : labels3000)
            canvas.textOut(l.x, 250, QString::fromLatin1(l.text));
    }

    traceCurves(canvas, origin, true, nMax, leadAngle, slidingFactor, linearPoint, logPoint);
}

void DrawEfficiencyCurves(platform::Canvas& canvas, float X0, float Y0, float leadAngle, float sx,
                          float sy, float slidingFactor)
{
    const int nMax = SpeedScaleMax(SharedState.MotorSpeed);
    const bool french = SharedState.CurrentLanguage == French;

    canvas.setFontSize(8);
    canvas.setFontFace(QStringLiteral("Ms sans Serif"));
    const int h = canvas.font().height; // signed, negative

    auto px = [sx](double mm) { return RoundToInt(mm * sx); };
    auto py = [sy](double mm) { return RoundToInt(mm * sy); };
    const double x0 = X0;
    const double y0 = Y0;
    const int xAxis = px(x0 + 10);
    const int yAxis = py(y0 + 95);

    // Vertical axis, its ticks and labels.
    DrawSegment(canvas, xAxis, py(y0 + 8), xAxis, yAxis);
    const int labelX = px(x0 + 2);
    struct Level {
        double mm;
        const char* text;
    };
    static constexpr std::array<Level, 4> levels{
        {{65.25, "25"}, {43.5, "50"}, {21.75, "75"}, {0.0, "100"}}};
    for (const Level& level : levels) {
        const int y = py(y0 + 8 + level.mm);
        DrawSegment(canvas, xAxis, y, xAxis - py(2.5), y);
        canvas.textOut(labelX, RoundToInt(y + h / 2.0), QString::fromLatin1(level.text));
    }

    // Horizontal axis and its "0".
    DrawSegment(canvas, xAxis - px(2.5), yAxis, xAxis + px(171), yAxis);
    canvas.textOut(labelX, RoundToInt(yAxis + h / 2.0), QStringLiteral("0"));

    auto speedTick = [&](double mm, const char* label) {
        const int x = px(x0 + mm);
        DrawSegment(canvas, x, yAxis, x, yAxis + py(2.5));
        if (label != nullptr)
            canvas.textOut(x - px(2.5), yAxis + py(3), QString::fromLatin1(label));
    };
    static constexpr std::array<Tick, 4> linearTicks{
        {{25, nullptr}, {40, "100"}, {55, nullptr}, {70, "200"}}};
    for (const Tick& t : linearTicks)
        speedTick(t.at, t.label);

    // Titles: the efficiency title centred on the top of the axis, the
    // speed title ending 10 mm below the horizontal axis.
    canvas.textOut(px(x0 + 15), RoundToInt(h / 2.0) + py(y0 + 8),
                   french ? QStringLiteral("Rendement %") : QStringLiteral("Efficiency %"));
    canvas.textOut(px(x0 + 160), h + py(y0 + 105),
                   french ? QStringLiteral("Vitesse moteur t/m")
                          : QStringLiteral("Motor speed rpm"));

    auto linearPoint = [&](int n, float eta) {
        return QPoint(px(x0 + 10 + n / 200.0 * 60), py(y0 + 95 - finite(eta) * 87));
    };
    const int x200 = linearPoint(kLinearEnd, 0).x();
    const float logScale =
        static_cast<float>(nMax == 6000 ? 111.0 / std::log(30.0) : 111.0 / std::log(15.0));
    auto logPoint = [&](int n, float eta) {
        return QPoint(x200 + RoundToInt(std::log(n / 200.0) * logScale * sx),
                      py(y0 + 95 - finite(eta) * 87));
    };
    const QPoint origin(xAxis, yAxis);

    traceCurves(canvas, origin, false, nMax, leadAngle, slidingFactor, linearPoint, logPoint);

    static constexpr std::array<Tick, 8> ticks3000{{{86.62, nullptr},
                                                    {98.41, nullptr},
                                                    {107.56, "500"},
                                                    {124.18, nullptr},
                                                    {135.97, "1000"},
                                                    {152.59, nullptr},
                                                    {164.38, "2000"},
                                                    {181, "3000"}}};
    static constexpr std::array<Tick, 10> ticks6000{{{83.23, nullptr},
                                                     {92.62, nullptr},
                                                     {99.9, "500"},
                                                     {113.14, nullptr},
                                                     {122.52, "1000"},
                                                     {135.76, nullptr},
                                                     {145.15, "2000"},
                                                     {158.38, nullptr},
                                                     {167.77, "4000"},
                                                     {181, "6000"}}};
    if (nMax == 6000) {
        for (const Tick& t : ticks6000)
            speedTick(t.at, t.label);
    } else {
        for (const Tick& t : ticks3000)
            speedTick(t.at, t.label);
    }

    traceCurves(canvas, origin, true, nMax, leadAngle, slidingFactor, linearPoint, logPoint);
}

void DrawEfficiencyCurves(float X0, float Y0, float leadAngle, float sx, float sy,
                          float slidingFactor)
{
    DrawEfficiencyCurves(platform::currentPrinter().canvas(), X0, Y0, leadAngle, sx, sy,
                         slidingFactor);
}

namespace {

const TextPair kCaption{"RENDEMENT", "EFFICIENCY"};
const TextPair kLabel1{"COURBES DE RENDEMENT", "EFFICIENCY CURVES"};
const TextPair kLabel2{"Les courbes ci-dessous représentent les rendements en fonction de la "
                       "vitesse à l'arbre d'entrée.",
                       "Curves below represent the efficiency vs the input speed."};
const TextPair kLabel3{"La courbe la plus haute correspond au rendement direct (arbre rapide "
                       "moteur), la plus basse au",
                       "The higher curve corresponds to the direct efficiency (high speed shaft "
                       "driving), the lower one"};
const TextPair kLabel4{"rendement inverse (arbre lent moteur).",
                       "to the reverse efficiency (low speed shaft driving)."};
const TextPair kLabel5{
    "Ces rendements sont obtenus après une période de rodage de 24 heures à pleine charge.",
    "Values obtained after a running in period equivalent to 24 hours at full load."};
const TextPair kLabel6{"Solution", "Proposal"};
const TextPair kItemMainUniform{"&Principale", "&Normal"};
const TextPair kItemMainCycle{"&Principale", "&Main"};
const TextPair kItemAlternative{"&Alternative", "&Alternative"};
const TextPair kImprimer{"&Imprimer", "&Print"};
const TextPair kHint{"Imprimer", "Print"};

// Makes `proposal` the one the window shows and prints.
void showProposal(const SelectionResult& proposal)
{
    ShownTypeText = QString::fromStdString(proposal.sizeLabel);
    ShownExactRatioText = QString::fromStdString(proposal.exactRatioText);
    ShownLeadAngle = proposal.leadAngle;
    SharedState.ShownSlidingFactor = proposal.slidingFactor;
}

void printShownProposal()
{
    PrintEfficiencyPage(ShownTypeText, ShownExactRatioText, ShownLeadAngle,
                        SharedState.ShownSlidingFactor);
}

} // namespace

TRENDEM::TRENDEM(QWidget* parent)
    : ChartWindow(parent, "RENDEM", {"Fichier1", "Fermer", "Imprimer"}, QSize(538, 487))
{
    Fichier1 = fileMenu().menu;
    Fermer = fileMenu().close;
    Imprimer = fileMenu().print;

    ImageList1 = {platform::PrinterIcon(false), platform::PrinterIcon(true)};

    Label1 = new QLabel(Client);
    Label1->setFont(ChartWindowFont(13, true));
    Label2 = new QLabel(Client);
    Label3 = new QLabel(Client);
    Label4 = new QLabel(Client);
    Label5 = new QLabel(Client);
    Label6 = new QLabel(Client);

    RGSolution = new QGroupBox(Client);
    RGSolution->setObjectName(QStringLiteral("RGSolution"));
    RGSolution->setGeometry(64, 128, 89, 49);
    RGSolutionGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        RGSolutionItems[i] = new QRadioButton(RGSolution);
        RGSolutionItems[i]->setGeometry(8, 8 + 19 * i, 78, 17);
        RGSolutionGroup->addButton(RGSolutionItems[i], i);
    }

    makePaintBox(QRect(8, 184, 520, 289),
                 [this](platform::Canvas& canvas) { RENDEMPaint(canvas); });

    connect(RGSolutionGroup, &QButtonGroup::idClicked, this, [this](int) { RGSolutionClick(); });
    connect(Fermer, &QAction::triggered, this, &TRENDEM::FermerClick);
    connect(Imprimer, &QAction::triggered, this, &TRENDEM::ImprimerClick);
    connect(TBImprim, &QToolButton::clicked, this, &TRENDEM::TBImprimClick);

    SetTexts(EfficiencyOpener::UniformLoad);
    setImage(1);
}

void TRENDEM::placeLabel(QLabel* label, int left, int top)
{
    const QSize size = label->sizeHint();
    label->setGeometry(left, top, size.width(), size.height());
}

void TRENDEM::SetTexts(EfficiencyOpener opener)
{
    setWindowTitle(InLanguage(kCaption));
    Label1->setText(InLanguage(kLabel1));
    Label2->setText(InLanguage(kLabel2));
    Label3->setText(InLanguage(kLabel3));
    Label4->setText(InLanguage(kLabel4));
    Label5->setText(InLanguage(kLabel5));
    Label6->setText(InLanguage(kLabel6));
    placeLabel(Label1, 160, 32);
    placeLabel(Label2, 16, 56);
    placeLabel(Label3, 16, 72);
    placeLabel(Label4, 16, 88);
    placeLabel(Label5, 16, 112);
    placeLabel(Label6, 16, 152);
    RGSolutionItems[0]->setText(
        InLanguage(opener == EfficiencyOpener::UniformLoad ? kItemMainUniform : kItemMainCycle));
    RGSolutionItems[1]->setText(InLanguage(kItemAlternative));
    setFileMenuTexts(kImprimer);
}

void TRENDEM::setImage(int index)
{
    m_imageIndex = index;
    showPrintImage(index);
}

void TRENDEM::setPrinting(bool enabled)
{
    Imprimer->setEnabled(enabled);
    TBImprim->setEnabled(enabled);
    setImage(enabled ? 0 : 1);
}

int TRENDEM::RGSolutionItemIndex() const
{
    return RGSolutionGroup->checkedId();
}

void TRENDEM::SetRGSolutionItemIndex(int index)
{
    if (index < 0 || index > 1) {
        // Clearing the selection runs no handler.
        RGSolutionGroup->setExclusive(false);
        for (QRadioButton* item : RGSolutionItems)
            item->setChecked(false);
        RGSolutionGroup->setExclusive(true);
        return;
    }
    RGSolutionItems[index]->setChecked(true);
    RGSolutionClick();
}

bool TRENDEM::ChartShown() const
{
    return !SharedState.Alternative.found || m_picked;
}

void TRENDEM::RENDEMActivate()
{
    setPrinting(false);
    m_picked = false;
    if (SharedState.Alternative.found) {
        RGSolution->setEnabled(true);
        SetRGSolutionItemIndex(-1);
    } else {
        RGSolution->setEnabled(false);
        showProposal(SharedState.Main);
        setPrinting(true);
    }
    TBImprim->setToolTip(InLanguage(kHint));
    PB->update();
}

void TRENDEM::RENDEMPaint(platform::Canvas& canvas)
{
    // A pick stays drawn at every repaint; before a pick there is nothing.
    if (!ChartShown())
        return;
    charts::PaintEfficiencyCurves(canvas, false, ShownLeadAngle, SharedState.ShownSlidingFactor,
                                  PB->palette().color(QPalette::Window));
}

void TRENDEM::PaintEfficiencyCurves(bool erase)
{
    // The paint box is cleared to the window colour before every paint, so
    // erasing the old chart needs nothing beyond the repaint of the new one.
    if (!erase)
        PB->update();
}

void TRENDEM::RGSolutionClick()
{
    const int item = RGSolutionItemIndex();
    if (item < 0)
        return;
    const SelectionResult& erased = item == 0 ? SharedState.Alternative : SharedState.Main;
    const SelectionResult& shown = item == 0 ? SharedState.Main : SharedState.Alternative;
    ShownLeadAngle = erased.leadAngle;
    SharedState.ShownSlidingFactor = erased.slidingFactor;
    PaintEfficiencyCurves(true);
    showProposal(shown);
    m_picked = true;
    setPrinting(true);
    PaintEfficiencyCurves(false);
}

void TRENDEM::ImprimerClick()
{
    if (!Imprimer->isEnabled())
        return;
    platform::printThroughDialog(this, [this] { printShownProposal(); });
    PaintEfficiencyCurves(false);
}

void TRENDEM::TBImprimClick()
{
    if (!TBImprim->isEnabled())
        return;
    printShownProposal();
    PaintEfficiencyCurves(false);
}

void TRENDEM::FermerClick()
{
    close();
}

int OpenEfficiencyWindow(TRENDEM& window, EfficiencyOpener opener)
{
    window.SetTexts(opener);
    window.RENDEMActivate();
    return platform::showModal(window);
}

} // namespace kalvent::charts
