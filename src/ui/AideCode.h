#pragma once

#include "ui/Windows.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace kalvent::ui {

class TDiagramme;

// The help on load cycles: how a cycle is described, when not to use it,
// how reversals are entered, and a nine-period example.
class TAideVar : public QDialog {
    Q_OBJECT
public:
    // `windows` hands out the example-diagram window that BDiag opens.
    explicit TAideVar(QWidget* parent = nullptr, Windows& windows = Windows::instance());

    // Activation: caption, texts and positions of the current language,
    // then the focus on BDiag.
    void AideVarActivate();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* Label29 = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* Label31 = nullptr;
    QLabel* Label32 = nullptr;
    QLabel* Label33 = nullptr;
    QLabel* Label34 = nullptr;
    QLabel* Label35 = nullptr;
    QLabel* Label36 = nullptr;
    QLabel* Label37 = nullptr;
    QLabel* Label38 = nullptr;
    QLabel* Label39 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* Label103 = nullptr;
    QLabel* Label104 = nullptr;
    QLabel* Label105 = nullptr;
    QLabel* Label106 = nullptr;
    QLabel* Label107 = nullptr;

    // The example table: 9 rows of period, duration, Ci, Cf, Vi, Vf and
    // comment.
    std::array<std::array<QLabel*, 7>, 9> ExampleTable{};

    QPushButton* BDiag = nullptr;
    QPushButton* BFermer = nullptr;

public slots:
    void BDiagClick();
    void BFermerClick();

private:
    Windows& m_windows;
};

// Runs the activation, then shows the help modally.
int ShowHelpWindow(TAideVar& window);

} // namespace kalvent::ui
