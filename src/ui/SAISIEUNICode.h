#pragma once

#include "core/Types.h"
#include "ui/Windows.h"

#include <QDialog>
#include <QPixmap>
#include <array>

class QAction;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace kalvent::charts {
class TRENDEM;
}

namespace kalvent::ui {

class ComparisonCommand;

// The uniform-load window: one torque and one speed on one shaft, sized by
// SelectUniformLoad. Created once at start, shown modally by the start form
// through ShowUniformWindow, hidden again on closing.
//
// Its working values (shaft, torque, speed) live here and its nominal ratio
// is the selected entry of LBRapport; life and sector live in
// SharedState.CurrentApplication, identification texts in
// SharedState.Reference / Customer.
class TFichSAISIEUNI : public QDialog {
    Q_OBJECT

public:
    // `windows` hands out the efficiency window this window opens.
    explicit TFichSAISIEUNI(QWidget* parent = nullptr, Windows& windows = Windows::instance());
    ~TFichSAISIEUNI() override;

    // Opening handling: runs each time the start form shows the window, not
    // when the focus comes back from a box or window opened from here.
    void FichSAISIEUNIActivate();
    // canClose false keeps the window open.
    void FichSAISIEUNICloseQuery(bool& canClose);

    // Selecting from code runs the component's click handler, as a click
    // would. -1 clears the selection without running anything.
    void SelectRGREFArbreItem(int item);
    void SelectLBRapportEntry(int entry);
    int RGREFArbreItemIndex() const;

    // 0 = print available, 1 = greyed.
    int TBImprimImageIndex() const { return m_tbImprimImage; }

    // Components, at their places in the client area below the menu bar.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Fermer1 = nullptr;
    QAction* Fermer2 = nullptr;
    QAction* N1 = nullptr;
    QAction* Imprimer1 = nullptr;
    QAction* Enregistre1 = nullptr;
    QAction* Rendement1 = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QToolButton* TBImprim = nullptr;
    std::array<QPixmap, 2> ImageList1;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* EditRefer = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* EditClient = nullptr;
    QGroupBox* RGREFArbre = nullptr;
    QLabel* Label19 = nullptr;
    QLineEdit* EditVie = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* LBRapport = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label22 = nullptr;
    QLineEdit* EditSecteur = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* EditCm = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* EditVx = nullptr;
    QPushButton* BOK = nullptr;

    // Main proposal.
    QLabel* Label7 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* LblType = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* LblRapEx = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LblVie = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* LblR = nullptr;

    // Alternative proposal.
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* LblTypeP = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* LblRapExP = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* LblVieP = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* LblRP = nullptr;

    QFrame* PnlVie = nullptr;
    QLabel* Label20 = nullptr;
    QFrame* PnlSect = nullptr;
    QLabel* Label23 = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;

    QLabel* LblASL = nullptr;
    QLabel* LblASR = nullptr;

    // PrintDialog1 is the platform's print dialog (platform::printThroughDialog),
    // asked on the program's current printer.

public slots:
    void RGREFArbreClick();
    void LBRapportClick();
    void EditCmChange();
    void EditVxChange();
    void EditVieChange();
    void EditVieEnter();
    void EditVieExit();
    void EditSecteurChange();
    void EditSecteurEnter();
    void EditSecteurExit();
    void EditReferChange();
    void EditClientChange();
    void BOKClick();
    void Fermer2Click();
    void Imprimer1Click();
    void TBImprimClick();
    void Rendement1Click();
    void Enregistre1Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildComponents();
    void setTexts();
    QString label11Text() const;
    void setLabel11();
    void disableFourCommands();
    void disablePrinting();
    void applyOkRule();
    // Change handling of the torque and speed fields.
    void readLoadField(QLineEdit* field, float& value);
    void setTBImprim(bool enabled, int image);
    void hideProposals();
    // Runs the selection with the working values, shows both proposals and
    // the notice; returns whether a main proposal was found.
    bool runSelectionAndShow();

    QWidget* m_client = nullptr;
    QButtonGroup* m_shaftGroup = nullptr;
    std::array<QRadioButton*, 2> m_shaftItems{};
    int m_tbImprimImage = 1;

    ReferenceShaft m_shaft = InputShaft;
    float m_torque = 0; // Nm
    float m_speed = 0;  // rpm
    Windows& m_windows;
    // The comparison command, the last menu of the bar.
    ComparisonCommand* m_comparison = nullptr;
};

// The uniform part of reading a saved application, once the record is in
// SharedState.CurrentApplication: selects the shaft item and the ratio entry
// (their handlers run), sets the cycle form's period count to 1, and writes
// the torque and speed of period 1 into EditCm and EditVx ("%-7.2f"), whose
// change handling runs as if typed.
void FillUniformFromRecord(TFichSAISIEUNI& window);

// Runs the opening handling, then shows the window modally; returns the
// dialog result. The start form and the tests open the window this way.
int ShowUniformWindow(TFichSAISIEUNI& window);

} // namespace kalvent::ui
