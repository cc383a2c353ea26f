#pragma once

#include "ui/Windows.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QButtonGroup;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace kalvent::charts {
class TCycle;
class TRENDEM;
} // namespace kalvent::charts

namespace kalvent::ui {

class ComparisonCommand;
class TAideVar;

// The load-cycle entry window: a cycle of 1 to 14 periods is typed into the
// grid, sized with SelectLoadCycle, and the two proposals are shown.
class TFichSAISIEVAR : public QDialog {
    Q_OBJECT
public:
    // `windows` hands out the help, cycle and efficiency windows it opens.
    explicit TFichSAISIEVAR(QWidget* parent = nullptr, Windows& windows = Windows::instance());

    // Opening handling: run each time the start form shows the window, not
    // when the focus comes back from a window or box opened from here.
    void FichSAISIEVARActivate();
    // True when the window may close.
    bool FichSAISIEVARCloseQuery();

    // Radio group RGREFArbre: item 0 the input shaft, item 1 the output
    // shaft, -1 none. Selecting an item from code runs RGREFArbreClick;
    // -1 clears the selection and runs nothing.
    int RGREFArbreItemIndex() const;
    void SetRGREFArbreItemIndex(int item);

    // The grid's texts exactly as typed, rows 1..14 and columns 1..5 (row 0
    // and column 0 are the headers). Texts of rows beyond the period count
    // are kept.
    QString CycleCellText(int row, int col) const;

    // Which image of ImageList1 TBImprim shows: 0 print available, 1 greyed.
    int TBImprimImageIndex() const { return m_printImage; }

    // Components, at their places in the client area below the menu bar.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* Fichier1 = nullptr;
    QAction* Fermer1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Imprimer1 = nullptr;
    QAction* Enregistre1 = nullptr;
    QAction* Aide1 = nullptr;
    QAction* Rendement1 = nullptr;
    QAction* MCycle = nullptr;
    // Cycle tables, at the end of Fichier1 (CycleTableCommands.cpp).
    QAction* N2 = nullptr;
    QAction* MCollerPeriodes = nullptr;
    QAction* MImporterCycle = nullptr;
    QAction* MExporterCycle = nullptr;

    QWidget* ClientArea = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* TBImprim = nullptr;
    QToolButton* TBAide = nullptr;
    std::array<QPixmap, 3> ImageList1;

    QLabel* Label1 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* EditRef = nullptr;
    QLabel* Label20 = nullptr;
    QLineEdit* EditClient = nullptr;
    QGroupBox* RGREFArbre = nullptr;
    QLabel* Label9 = nullptr;
    QLineEdit* EditVie = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* LBNPeriod = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QListWidget* LBRapport = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* EditSecteur = nullptr;
    QTableWidget* SGSAISIEVAR = nullptr;
    QPushButton* BOK = nullptr;

    // Main proposal.
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* LblType = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* LblRapEx = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* LblVie = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* LblR = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* LblVx1 = nullptr;
    QLabel* Label22 = nullptr;

    // Alternative proposal.
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* LblTypeP = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* LblRapExp = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* LblViep = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* LblRp = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* LblVx2 = nullptr;
    QLabel* Label23 = nullptr;

    QFrame* PnlVie = nullptr;
    QLabel* Label21 = nullptr;
    QFrame* PnlSect = nullptr;
    QLabel* Label26 = nullptr;
    QLabel* Label27 = nullptr;
    QLabel* Label28 = nullptr;
    QLabel* LblASL = nullptr;
    QLabel* LblASR = nullptr;

public slots:
    void RGREFArbreClick();
    void LBRapportClick();
    void LBNPeriodClick();
    void SGSAISIEVARSetEdiText(int col, int row, const QString& value);
    void EditRefChange();
    void EditClientChange();
    void EditVieChange();
    void EditVieEnter();
    void EditVieExit();
    void EditSecteurChange();
    void EditSecteurEnter();
    void EditSecteurExit();
    void BOKClick();
    void MCycleClick();
    void Rendement1Click();
    void Aide1Click();
    void TBAideClick();
    void Imprimer1Click();
    void TBImprimClick();
    void Enregistre1Click();
    void Fermer1Click();
    // Cycle tables: paste (also Ctrl+V in the grid), import, export.
    void MCollerPeriodesClick();
    void MImporterCycleClick();
    void MExporterCycleClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Every close request other than the close box goes through the close
    // query as well.
    void reject() override;
    // The window has no cancel button: Escape does not close it.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createComponents();
    void setTexts();
    void refreshGrid();
    void disableFourCommands();
    void disablePrinting();
    void setPrintImage(int image);
    void updateOkState(bool allChosen);
    void setMainBlockVisible(bool visible);
    void setAlternativeBlockVisible(bool visible);
    // The grid check: false (message shown, current cell on the bad cell)
    // at the first empty, malformed or zero-duration cell of rows 1..n.
    bool checkGrid();
    // Gives the keyboard focus to the grid's current cell.
    void focusCurrentCell();
    // Stores rows 1..n into CurrentApplication and checks the input-shaft
    // speeds against 6000 rpm; false at the first row over the limit.
    bool storeCycle(bool forCycleCommand);
    // Runs SelectLoadCycle and shows both blocks; false on no load.
    bool runSelectionAndShow(bool reportNoLoad);
    void rewriteLabel13();
    void setCellText(int row, int col, const QString& text);
    void showHelp();
    // Cycle tables (CycleTableCommands.cpp).
    void createTableCommands();
    void setTableCommandTexts();
    void pastePeriods(const QString& text);
    void replaceCycle(const std::vector<std::vector<std::string>>& rows);

    QButtonGroup* m_shaftButtons = nullptr;
    std::array<QRadioButton*, 2> m_shaftItems{};
    // Texts of rows 0..14, columns 0..5, kept when rows are hidden.
    std::array<std::array<QString, 6>, 15> m_cells;
    int m_printImage = 1;
    bool m_fillingGrid = false;
    // Hands out the help window of Aide1 and TBAide, the cycle window of
    // MCycle and the efficiency window of Rendement1.
    Windows& m_windows;
    // The comparison command, the last menu of the bar.
    ComparisonCommand* m_comparison = nullptr;

    friend void FillCycleFromRecord(TFichSAISIEVAR& window);
};

// The window's working values (kept in this module, not in SharedState).
// The period count n: 1..14, 0 until chosen for a new application; the
// uniform window sets it to 1 when it reads a uniform record.
void SetCyclePeriodCount(int n);
int CyclePeriodCount();
// Value of the selected nominal ratio entry (5.2 .. 90).
float CycleNominalRatioValue();
// Equivalent full-turn life L = round(H × 360 / S), hours, of the last OK.
std::int32_t CycleEquivalentLife();

// Puts a load-cycle record of SharedState.CurrentApplication into the
// window before it opens: the shaft item (its handler runs), the period
// list entry and count, and the grid rows written with FormatNumber.
void FillCycleFromRecord(TFichSAISIEVAR& window);

// Runs the opening handling, then shows the window modally.
int ShowCycleWindow(TFichSAISIEVAR& window);

} // namespace kalvent::ui
