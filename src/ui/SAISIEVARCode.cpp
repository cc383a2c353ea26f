#include "ui/SAISIEVARCode.h"

#include "charts/CycleCode.h"
#include "charts/CycleSheet.h"
#include "charts/PrintCommands.h"
#include "charts/RendementCode.h"
#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/Selection.h"
#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "platform/RadioGroup.h"
#include "storage/DataFile.h"
#include "ui/AideCode.h"
#include "ui/ComparisonWindow.h"
#include "ui/EntryFields.h"
#include "ui/Messages.h"
#include "ui/NumberFields.h"
#include "ui/TextFields.h"
#include "ui/VRQLBRCODE.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kalvent::ui {
namespace {

// Working values of the window, kept in this module rather than in SharedState.
int g_periodCount = 0;             // n, 0 until chosen
float g_ratioValue = 0;            // nominal ratio value of LBRapport's entry
std::int32_t g_equivalentLife = 0; // L, hours

constexpr double kInputSpeedLimit = 6000; // rpm on the input shaft

QString periodPrefix()
{
    return Pick("Période N° ", "Period N° ");
}

QString columnName(int col)
{
    static const char* const names[] = {"", "", "  Ci", "  Cf", "  Vi", "  Vf"};
    if (col == 1)
        return Pick("  Durée", "Duration");
    return QString::fromLatin1(names[col]);
}

} // namespace

void SetCyclePeriodCount(int n)
{
    g_periodCount = n;
}

int CyclePeriodCount()
{
    return g_periodCount;
}

float CycleNominalRatioValue()
{
    return g_ratioValue;
}

std::int32_t CycleEquivalentLife()
{
    return g_equivalentLife;
}

TFichSAISIEVAR::TFichSAISIEVAR(QWidget* parent, Windows& windows)
    : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("FichSAISIEVAR"));
    setFont(platform::WindowFont());
    createComponents();
}

void TFichSAISIEVAR::setTexts()
{
    setWindowTitle(Pick("SAISIE PARAMETRES VARIABLES", "VARIABLE SPEED AND LOAD PARAMETERS"));
    SetLabel(Label1, Pick("CHARGE ET VITESSE VARIABLES", "VARIABLE SPEED AND LOAD"));
    SetLabel(Label5, Pick("Référence", "Reference"));
    SetLabel(Label20, Pick("Client", "Customer"));
    SetLabel(Label2, Pick("Nombre de périodes dans le cycle", "Number of periods in the cycle"));
    SetRatioCaptions(Label3, Label4);
    SetLabel(Label9, Pick("Vie attendue (heures)", "Expected life (hours)"));
    SetProposalCaptions(Label6, Label10, Label11);
    SetProposalCaptions(Label14, Label15, Label16);
    SetLabel(Label12, Pick("Rendement approximatif %", "Approximate efficiency %"));
    SetLabel(Label17, Pick("rendement approximatif %", "Approximate efficiency %"));
    rewriteLabel13();
    SetLabel(Label18, Pick("à", "at"));
    SetLabel(Label19, Pick("à", "at"));
    SetLabel(Label22, Pick("t/m", "rpm"));
    SetLabel(Label23, Pick("t/m", "rpm"));
    SetLabel(Label24, Pick("Utilisation sur un seul secteur", "Operation on a single angular"));
    SetLabel(Label25, Pick("angulaire de roue (deg. déc.)", "sector of wheel (degrees)"));
    SetSectorHelpTexts(Label26, Label27, Label28);
    SetLabel(Label21, Pick("Vie minimum = 25000 heures.", "Minimum life = 25000 hours"));
    SetShaftTexts(*RGREFArbre);
    SetFileMenuTexts(*Fichier1, *Fermer1, *Imprimer1, *Enregistre1, *Rendement1);
    Aide1->setText(Pick("A&ide", "&Help"));
    setTableCommandTexts();
    m_comparison->SetTexts();

    {
        const QSignalBlocker block(LBRapport);
        LBRapport->clear();
        for (int i = 0; i < kRatioCount; ++i)
            LBRapport->addItem(RatioEntryText(i));
        LBRapport->setCurrentRow(-1);
    }
    TBImprim->setToolTip(Pick("Imprimer", "Print"));
    TBAide->setToolTip(Pick("Aide", "Help"));
    TBImprim->setAccessibleName(Pick("Imprimer", "Print"));
    TBAide->setAccessibleName(Pick("Aide", "Help"));
}

void TFichSAISIEVAR::rewriteLabel13()
{
    const QString hours =
        QString::number(RoundToInt(0.9 * static_cast<double>(SharedState.CurrentApplication.life)));
    SetLabel(Label13, AlternativeCaption(hours));
}

int TFichSAISIEVAR::RGREFArbreItemIndex() const
{
    return RGREFArbre->itemIndex();
}

void TFichSAISIEVAR::SetRGREFArbreItemIndex(int item)
{
    if (item < 0 || item > 1) {
        RGREFArbre->clearSelection();
        return;
    }
    RGREFArbre->item(item)->setChecked(true);
    RGREFArbreClick();
}

QString TFichSAISIEVAR::CycleCellText(int row, int col) const
{
    if (row < 0 || row > kMaxPeriods || col < 0 || col > 5)
        return {};
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TFichSAISIEVAR::setPrintImage(int image)
{
    m_printImage = image;
    TBImprim->setIcon(QIcon(ImageList1[static_cast<std::size_t>(image)]));
}

void TFichSAISIEVAR::disablePrinting()
{
    // The sheets state the life and the sector beside the proposals: they
    // print again once an OK has sized for the new ones.
    Imprimer1->setEnabled(false);
    TBImprim->setEnabled(false);
    setPrintImage(1);
}

void TFichSAISIEVAR::disableFourCommands()
{
    Enregistre1->setEnabled(false);
    Rendement1->setEnabled(false);
    m_comparison->Disable();
    Imprimer1->setEnabled(false);
    TBImprim->setEnabled(false);
    setPrintImage(1);
}

void TFichSAISIEVAR::updateOkState(bool allChosen)
{
    if (allChosen) {
        refreshGrid();
        BOK->setEnabled(true);
    } else {
        BOK->setEnabled(false);
    }
}

void TFichSAISIEVAR::setMainBlockVisible(bool visible)
{
    for (QLabel* label : {Label6, Label7, Label10, Label11, Label12, Label18, Label22, LblType,
                          LblRapEx, LblVie, LblR, LblVx1})
        label->setVisible(visible);
}

void TFichSAISIEVAR::setAlternativeBlockVisible(bool visible)
{
    for (QLabel* label : {Label13, Label14, Label8, Label15, Label16, Label17, Label19, Label23,
                          LblTypeP, LblRapExp, LblViep, LblRp, LblVx2})
        label->setVisible(visible);
}

void TFichSAISIEVAR::setCellText(int row, int col, const QString& text)
{
    m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    if (row >= SGSAISIEVAR->rowCount())
        return;
    const bool fixed = row == 0 || col == 0;
    QTableWidgetItem* item = SGSAISIEVAR->item(row, col);
    const bool wasFilling = m_fillingGrid;
    m_fillingGrid = true;
    if (!item) {
        item = new QTableWidgetItem;
        if (fixed) {
            // Not enabled, so that neither the mouse nor Tab makes it current.
            item->setFlags(Qt::NoItemFlags);
            item->setBackground(palette().brush(QPalette::Button));
            item->setForeground(palette().brush(QPalette::ButtonText));
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        }
        item->setText(text);
        SGSAISIEVAR->setItem(row, col, item);
    } else if (item->text() != text) {
        item->setText(text);
    }
    m_fillingGrid = wasFilling;
}

void TFichSAISIEVAR::refreshGrid()
{
    MCycle->setEnabled(true);
    SGSAISIEVAR->setVisible(true);

    QTableWidget* grid = SGSAISIEVAR;
    grid->setShowGrid(true);
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setTabKeyNavigation(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);

    const int n = g_periodCount;
    {
        const QSignalBlocker block(grid);
        grid->setRowCount(n + 1);
        grid->setColumnCount(6);
    }
    // The five number columns share what the fixed column and the vertical
    // scroll bar leave of the grid's width, so that the grid never needs to
    // scroll sideways.
    grid->setColumnWidth(0, kFixedColumnWidth);
    const int shared = grid->width() - 2 * grid->frameWidth() - kFixedColumnWidth -
                       grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    for (int col = 1; col <= 5; ++col)
        grid->setColumnWidth(col, shared / 5 + (col <= shared % 5 ? 1 : 0));
    for (int row = 0; row <= n; ++row)
        grid->setRowHeight(row, kRowHeight);

    setCellText(0, 0, Pick("N° Période", "Period N°"));
    setCellText(0, 1, Pick("  Durée", "Duration"));
    setCellText(0, 2, QStringLiteral("   Ci"));
    setCellText(0, 3, QStringLiteral("   Cf"));
    setCellText(0, 4, QStringLiteral("   Vi"));
    setCellText(0, 5, QStringLiteral("   Vf"));
    for (int row = 1; row <= n; ++row) {
        setCellText(row, 0, QStringLiteral("       ") + QString::number(row));
        for (int col = 1; col <= 5; ++col)
            setCellText(row, col,
                        m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
    }

    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    if (n > 0 && (row < 1 || row > n || col < 1)) {
        const QSignalBlocker block(grid);
        grid->setCurrentCell(1, 1);
    }
}

void TFichSAISIEVAR::RGREFArbreClick()
{
    disableFourCommands();
    SharedState.Modified = true;
    SharedState.CycleReferenceShaft = RGREFArbreItemIndex() == 0 ? 1 : 0;
    updateOkState(ChosenEntry(*LBRapport) >= 0 && g_periodCount > 0);
}

void TFichSAISIEVAR::LBRapportClick()
{
    disableFourCommands();
    SharedState.Modified = true;
    g_ratioValue = NominalRatioValue(ChosenEntry(*LBRapport));
    updateOkState(RGREFArbreItemIndex() >= 0 && g_periodCount > 0);
}

void TFichSAISIEVAR::LBNPeriodClick()
{
    disableFourCommands();
    SharedState.Modified = true;
    g_periodCount = ChosenEntry(*LBNPeriod) + 1;
    updateOkState(ChosenEntry(*LBRapport) >= 0 && RGREFArbreItemIndex() >= 0);
}

void TFichSAISIEVAR::SGSAISIEVARSetEdiText(int, int, const QString&)
{
    disableFourCommands();
    SharedState.Modified = true;
}

void TFichSAISIEVAR::EditRefChange()
{
    SharedState.Reference = CutTo30(StorableText(EditRef->text()).toStdString());
}

void TFichSAISIEVAR::EditClientChange()
{
    SharedState.Customer = CutTo30(StorableText(EditClient->text()).toStdString());
}

void TFichSAISIEVAR::EditVieChange()
{
    // A malformed life marks the application modified as well.
    ReadWholeField(*EditVie, SharedState.CurrentApplication.life);
    SharedState.Modified = true;
    disablePrinting();
}

void TFichSAISIEVAR::EditVieEnter()
{
    PnlVie->show();
    PnlVie->raise();
}

void TFichSAISIEVAR::EditVieExit()
{
    LeaveLifeField(*EditVie, *PnlVie, [this] { EditVieEnter(); });
}

void TFichSAISIEVAR::EditSecteurChange()
{
    if (ReadWholeField(*EditSecteur, SharedState.CurrentApplication.sector))
        SharedState.Modified = true;
    disablePrinting();
}

void TFichSAISIEVAR::EditSecteurEnter()
{
    PnlSect->show();
    PnlSect->raise();
}

void TFichSAISIEVAR::EditSecteurExit()
{
    PnlSect->hide();
}

bool TFichSAISIEVAR::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditVie || watched == EditSecteur) {
        if (event->type() == QEvent::FocusIn) {
            watched == EditVie ? EditVieEnter() : EditSecteurEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field for another control of this window; the
            // window losing the focus to a box or a menu is not leaving it.
            if (IsFocusMoveWithinWindow(*event)) {
                if (watched == EditVie)
                    platform::guarded([this] { EditVieExit(); });
                else
                    EditSecteurExit();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFichSAISIEVAR::focusCurrentCell()
{
    // After a message about a cell the keys go to that cell, whichever
    // control had the focus when the check began (OK after a click).
    SGSAISIEVAR->setFocus(Qt::OtherFocusReason);
}

bool TFichSAISIEVAR::checkGrid()
{
    for (int row = 1; row <= g_periodCount; ++row) {
        for (int col = 1; col <= 5; ++col) {
            const QString& text =
                m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            bool failedCheck = false;
            QString failure;
            if (text.isEmpty()) {
                failedCheck = true;
                failure = Pick("Donnée non spécifiée.", "Datum not specified.");
            } else {
                bool failed = false;
                const float value = ParseDecimalNumber(text, failed);
                if (failed) {
                    // The validation has shown its own message already.
                    failedCheck = true;
                } else if (col == 1 && value == 0) {
                    failedCheck = true;
                    failure =
                        Pick("La durée ne peut être égale à zéro.", "Duration cannot be zero.");
                }
            }
            if (failedCheck) {
                SGSAISIEVAR->setCurrentCell(row, col);
                StandardMessageBox(failure + QStringLiteral("\n\n") + periodPrefix() +
                                       QString::number(row) + columnName(col),
                                   mtError, mbOK);
                focusCurrentCell();
                return false;
            }
        }
    }
    return true;
}

bool TFichSAISIEVAR::storeCycle(bool forCycleCommand)
{
    ApplicationRecord& record = SharedState.CurrentApplication;
    // Speeds given on the output shaft turn the input shaft ratio times faster.
    const double factor =
        SharedState.CycleReferenceShaft == InputShaft ? 1.0 : static_cast<double>(g_ratioValue);
    for (int row = 1; row <= g_periodCount; ++row) {
        std::array<float, 6> v{};
        for (int col = 1; col <= 5; ++col) {
            bool failed = false;
            v[static_cast<std::size_t>(col)] = ParseDecimalNumber(
                m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], failed);
        }
        SetCyclePeriod(record, static_cast<std::size_t>(row - 1), {v[1], v[2], v[3], v[4], v[5]});

        int failedCol = 0;
        if (std::fabs(static_cast<double>(v[4])) * factor > kInputSpeedLimit)
            failedCol = 4;
        else if (std::fabs(static_cast<double>(v[5])) * factor > kInputSpeedLimit)
            failedCol = 5;
        if (failedCol != 0) {
            SGSAISIEVAR->setCurrentCell(row, failedCol);
            const QString limit = forCycleCommand
                                      ? Pick("Vitesse maximum arbre rapide 6000 t/m.\n\n",
                                             "Maximum input 6000 rpm.\n\n")
                                      : Pick("Vitesse maximum arbre rapide 6000 t/m.\n\n",
                                             "Maximum input speed 6000 rpm.\n\n");
            StandardMessageBox(
                limit + periodPrefix() + QString::number(row) +
                    (failedCol == 4 ? QStringLiteral("  Vi") : QStringLiteral("  Vf")),
                mtError, mbOK);
            focusCurrentCell();
            return false;
        }
    }
    return true;
}

bool TFichSAISIEVAR::runSelectionAndShow(bool reportNoLoad)
{
    const LoadCycleOutcome outcome = SelectLoadCycle(g_periodCount, ChosenEntry(*LBRapport));
    if (outcome.noLoad) {
        if (reportNoLoad)
            ShowInLanguageBox(Pick("Au moins une période doit posséder un couple\net une vitesse "
                                   "différents de zéro",
                                   "At least one period must include\na torque and a speed <> 0."),
                              mtError, mbOK);
        return false;
    }

    setMainBlockVisible(false);
    setAlternativeBlockVisible(false);
    for (QLabel* label :
         {LblType, LblRapEx, LblVie, LblR, LblVx1, LblTypeP, LblRapExp, LblViep, LblRp, LblVx2})
        SetLabel(label, QString());

    const QString speed = QString::number(RoundToInt(outcome.equivalentSpeed));
    const SelectionResult& alt = SharedState.Alternative;
    const SelectionResult& main = SharedState.Main;
    if (alt.found) {
        setAlternativeBlockVisible(true);
        ShowProposal(alt, LblTypeP, LblRapExp, LblViep, LblRp);
        SetLabel(LblVx2, speed);
    }
    if (main.found) {
        setMainBlockVisible(true);
        ShowProposal(main, LblType, LblRapEx, LblVie, LblR);
        SetLabel(LblVx1, speed);
    }
    if (!outcome.notice.empty())
        ShowInLanguageBox(QString::fromStdString(outcome.notice), mtWarning, mbOK);

    if (SharedState.Modified)
        Enregistre1->setEnabled(main.found);
    Rendement1->setEnabled(main.found);
    m_comparison->Sized(charts::CompareCycleApplication(g_periodCount, ChosenEntry(*LBRapport)));
    if (main.found || alt.found) {
        Imprimer1->setEnabled(true);
        TBImprim->setEnabled(true);
        setPrintImage(0);
    }
    return true;
}

void TFichSAISIEVAR::BOKClick()
{
    platform::guarded([this] {
        PnlVie->hide();
        PnlSect->hide();
        if (!checkGrid())
            return;
        const ApplicationRecord& record = SharedState.CurrentApplication;
        if (record.life < kMinimumLife) {
            ShowInLanguageBox(MinimumLifeMessage(), mtError, mbOK);
            EditVie->setFocus();
            return;
        }
        if (!SectorInRange(record.sector)) {
            StandardMessageBox(SectorRangeMessage(), mtError, mbOK);
            EditSecteur->setFocus();
            return;
        }
        if (!storeCycle(false))
            return;
        g_equivalentLife =
            static_cast<std::int32_t>(EquivalentFullTurnLife(record.life, record.sector));
        if (!runSelectionAndShow(true))
            return;
        rewriteLabel13();
    });
}

namespace {

charts::CycleTable gridTable(const TFichSAISIEVAR& window)
{
    charts::CycleTable table;
    for (int row = 1; row <= g_periodCount; ++row) {
        std::array<QString, 5> texts;
        for (int col = 1; col <= 5; ++col)
            texts[static_cast<std::size_t>(col - 1)] = window.CycleCellText(row, col);
        table.rows.push_back(texts);
    }
    return table;
}

} // namespace

void TFichSAISIEVAR::MCycleClick()
{
    platform::guarded([this] {
        charts::TCycle& cycle = *m_windows.cycle();
        cycle.setWindowTitle(charts::CycleWindowCaption());
        if (!checkGrid())
            return;
        SharedState.CurrentApplication.periodCount = static_cast<std::uint8_t>(g_periodCount);
        if (!storeCycle(true))
            return;
        charts::SetCurrentCycleTable(gridTable(*this));
        charts::OpenCycleWindow(cycle);
    });
}

void TFichSAISIEVAR::Rendement1Click()
{
    platform::guarded([this] {
        charts::OpenEfficiencyWindow(*m_windows.rendem(), charts::EfficiencyOpener::LoadCycle);
    });
}

void TFichSAISIEVAR::printCycleSheets(platform::Printer& printer)
{
    charts::PrintCycleSheets(printer, gridTable(*this));
}

void TFichSAISIEVAR::showHelp()
{
    ShowHelpWindow(*m_windows.aideVar());
}

void TFichSAISIEVAR::Aide1Click()
{
    platform::guarded([this] { showHelp(); });
}

void TFichSAISIEVAR::TBAideClick()
{
    platform::guarded([this] { showHelp(); });
}

void TFichSAISIEVAR::Imprimer1Click()
{
    platform::guarded([this] {
        platform::printThroughDialog(this, [this] { charts::PrintCycleSheets(gridTable(*this)); });
    });
}

void TFichSAISIEVAR::TBImprimClick()
{
    platform::guarded([this] { charts::PrintCycleSheets(gridTable(*this)); });
}

void TFichSAISIEVAR::Enregistre1Click()
{
    platform::guarded([this] {
        if (!StoreIdentification())
            return;
        SetLoadCycle(SharedState.CurrentApplication, SharedState.CycleReferenceShaft, g_periodCount,
                     ChosenEntry(*LBRapport));
        SaveEnteredApplication();
        Enregistre1->setEnabled(false);
        ShowChangeWarning();
    });
}

void TFichSAISIEVAR::Fermer1Click()
{
    close();
}

bool TFichSAISIEVAR::FichSAISIEVARCloseQuery()
{
    return AskToClose();
}

void TFichSAISIEVAR::closeEvent(QCloseEvent* event)
{
    bool canClose = false;
    platform::guarded([&] { canClose = FichSAISIEVARCloseQuery(); });
    if (canClose) {
        setResult(QDialog::Rejected);
        event->accept();
    } else {
        event->ignore();
    }
}

void TFichSAISIEVAR::reject()
{
    close();
}

void TFichSAISIEVAR::keyPressEvent(QKeyEvent* event)
{
    if (!SwallowEscape(*event))
        QDialog::keyPressEvent(event);
}

void TFichSAISIEVAR::FichSAISIEVARActivate()
{
    platform::guarded([this] {
        ApplicationRecord& record = SharedState.CurrentApplication;
        const bool reopened = SharedState.MenuMode == 2;
        PnlVie->hide();
        PnlSect->hide();
        if (!reopened) {
            EditVie->setText(QStringLiteral("25000"));
            record.life = kMinimumLife;
            g_equivalentLife = kMinimumLife;
            EditSecteur->setText(QStringLiteral("360"));
            record.sector = 360;
        }
        setTexts();
        {
            const QSignalBlocker block(LBRapport);
            LBRapport->setCurrentRow(record.ratioIndex < kRatioCount ? record.ratioIndex : -1);
        }
        g_ratioValue = NominalRatioValue(record.ratioIndex);
        Enregistre1->setEnabled(false);
        Imprimer1->setEnabled(false);
        Rendement1->setEnabled(false);
        m_comparison->Disable();
        TBImprim->setEnabled(false);
        setPrintImage(1);

        if (!reopened) {
            MCycle->setEnabled(false);
            SGSAISIEVAR->hide();
            setMainBlockVisible(false);
            setAlternativeBlockVisible(false);
            BOK->setEnabled(false);
            SetRGREFArbreItemIndex(-1);
            {
                const QSignalBlocker blockRatio(LBRapport);
                const QSignalBlocker blockPeriods(LBNPeriod);
                LBRapport->setCurrentRow(-1);
                LBRapport->clearSelection();
                LBNPeriod->setCurrentRow(-1);
                LBNPeriod->clearSelection();
            }
            for (int row = 1; row <= kMaxPeriods; ++row)
                for (int col = 1; col <= 5; ++col)
                    setCellText(row, col, QString());
            g_periodCount = 0;
            EditRef->clear();
            EditClient->clear();
            SharedState.Reference.clear();
            SharedState.Customer.clear();
        } else {
            g_equivalentLife =
                static_cast<std::int32_t>(EquivalentFullTurnLife(record.life, record.sector));
            const std::int32_t life = record.life;
            const std::int32_t sector = record.sector;
            EditVie->setText(QString::number(life));
            EditSecteur->setText(QString::number(sector));
            refreshGrid();
            setMainBlockVisible(true);
            setAlternativeBlockVisible(false);
            BOK->setEnabled(true);
            EditRef->setText(RecordTextToQString(record.reference));
            EditClient->setText(RecordTextToQString(record.customer));
            EditRefChange();
            EditClientChange();
            SharedState.Modified = false;
            if (!runSelectionAndShow(false)) {
                // A cycle without load has no proposal of its own: the
                // labels would show those of an earlier application.
                setMainBlockVisible(false);
            }
        }
        SharedState.Modified = false;
    });
}

void FillCycleFromRecord(TFichSAISIEVAR& window)
{
    const ApplicationRecord& record = SharedState.CurrentApplication;
    window.SetRGREFArbreItemIndex(record.referenceShaft == 1 ? 0 : 1);
    const int n = std::clamp<int>(record.periodCount, 1, kMaxPeriods);
    {
        const QSignalBlocker block(window.LBNPeriod);
        window.LBNPeriod->setCurrentRow(n - 1);
    }
    SetCyclePeriodCount(n);
    const bool wasFilling = window.m_fillingGrid;
    window.m_fillingGrid = true;
    for (int row = 1; row <= n; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        window.setCellText(row, 1, FormatNumber(record.duration[i]));
        window.setCellText(row, 2, FormatNumber(record.torqueStart[i]));
        window.setCellText(row, 3, FormatNumber(record.torqueEnd[i]));
        window.setCellText(row, 4, FormatNumber(record.speedStart[i]));
        window.setCellText(row, 5, FormatNumber(record.speedEnd[i]));
    }
    window.m_fillingGrid = wasFilling;
}

int ShowCycleWindow(TFichSAISIEVAR& window)
{
    window.FichSAISIEVARActivate();
    return platform::showModal(window);
}

} // namespace kalvent::ui
