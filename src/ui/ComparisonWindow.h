#pragma once

#include "charts/ComparisonSheet.h"

#include <QDialog>
#include <QObject>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTableWidget;
class QToolBar;
class QToolButton;

namespace kalvent::ui {

class Windows;

// The comparison window: for the application of the entry window's last
// OK, every size at its nominal ratio and every nominal ratio, with the
// selection's two proposals marked; printed as the comparison sheet.
class TComparaison : public QDialog {
    Q_OBJECT
public:
    explicit TComparaison(QWidget* parent = nullptr);

    // The application shown and printed; every text is set anew in
    // SharedState.CurrentLanguage.
    void SetApplication(const charts::ComparedApplication& application);
    const charts::ComparedApplication& Application() const { return m_application; }

    QMenuBar* MainMenu1 = nullptr;
    QMenu* Fichier1 = nullptr;
    QAction* Fermer = nullptr;
    QAction* Imprimer = nullptr;
    QWidget* Client = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* TBImprim = nullptr;

    QLabel* Label1 = nullptr; // the title
    QLabel* LblCharge = nullptr;
    QLabel* LblVie = nullptr;
    QLabel* Label2 = nullptr; // above the sizes
    QTableWidget* SGTailles = nullptr;
    QLabel* LblNotesTailles = nullptr;
    QLabel* Label3 = nullptr; // above the ratios
    QTableWidget* SGRapports = nullptr;
    QLabel* LblNoteRapports = nullptr;

public slots:
    // Print dialog, then the comparison sheet.
    void ImprimerClick();
    // The comparison sheet without the dialog.
    void TBImprimClick();
    void FermerClick();

private:
    void fillTable(QTableWidget& grid, const charts::TextTable& table);

    charts::ComparedApplication m_application;
};

// Sets the application, then shows the window modally.
int OpenComparisonWindow(TComparaison& window, const charts::ComparedApplication& application);

// The comparison command of an entry window's menu bar, "Co&mparer" /
// "Co&mpare", the last of the bar. It keeps the comparison of the last OK
// that ran a size walk and opens the comparison window with it.
class ComparisonCommand : public QObject {
    Q_OBJECT
public:
    // `windows` hands out the comparison window to open.
    ComparisonCommand(QMenuBar& bar, Windows& windows);

    QAction* MComparer = nullptr;

    // The caption in SharedState.CurrentLanguage.
    void SetTexts();
    // After an OK that ran a size walk, whether or not a size fitted: keeps
    // its comparison and enables the command.
    void Sized(const charts::ComparedApplication& application);
    // The changes that take the efficiency command away take this one too.
    void Disable();

public slots:
    void MComparerClick();

private:
    Windows& m_windows;
    charts::ComparedApplication m_application;
};

// Adds the comparison command at the end of `bar` (disabled), opening the
// comparison window that `windows` hands out.
ComparisonCommand* AddComparisonMenu(QMenuBar& bar, Windows& windows);

} // namespace kalvent::ui
