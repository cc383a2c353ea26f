#pragma once

#include "platform/RadioGroup.h"
#include "ui/Windows.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kalvent::ui {

using platform::RadioGroup;

// The start form: the maker and the product, the language choice, the main
// menu, the kind of load and the browser of saved applications.
class TVRQLBR1 : public QDialog {
    Q_OBJECT
public:
    // `windows` hands out the entry windows it opens.
    explicit TVRQLBR1(QWidget* parent = nullptr, Windows& windows = Windows::instance());
    ~TVRQLBR1() override;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label26;
    QLabel* Label3;
    QLabel* Label25;
    QLabel* Label9;
    QLabel* Label7;
    QLabel* Image4;
    QLabel* Image3;
    QLabel* Image2;
    QLabel* LblASL;
    QLabel* LblASR;
    QFrame* PnlTxtF;
    QFrame* PnlTxtG;
    RadioGroup* RGMENU1;
    RadioGroup* RGUNIVAR;
    QPushButton* BOK;
    QFrame* PnlLang;
    QLabel* Label16;
    QLabel* Label17;
    RadioGroup* RGLang;
    QFrame* Panel1;
    QTableWidget* SG;
    RadioGroup* RGClass;
    QPushButton* BOK0;
    QPushButton* BAnnul;
    // Quit key of the form (Ctrl+Q): ends the program as menu item 3 does.
    QAction* MQuitter;

    // Runs when the form becomes the active window again: on first show,
    // after an entry window it opened closes, after a message box shown over
    // it closes (the box hook of platform/MessageBoxes.h calls it when no
    // other window of the program is up).
    void VRQLBR1Activate();

    // The grid row that is current, 1..n (row 0 is the header); 0 if none.
    int SGRow() const;

public slots:
    void RGLangClick();
    void RGMENU1Click();
    void RGUNIVARClick();
    void BOKClick();
    void RGClassClick();
    void SGClick();
    void BOK0Click();
    void BAnnulClick();
    void MQuitterClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void VRQLBR1Create();
    void readSelected();
    void deleteSelected();
    void setLanguageTexts();
    // Accessible names of Image2..4 in the current language.
    void nameTheProductPictures();

    Windows& m_windows;
    bool m_filling = false; // the grid is being filled: selections are not clicks
};

// The one start form, or null before it is created.
TVRQLBR1* VRQLBR1();

// Makes the start form's welcome panel of SharedState.CurrentLanguage
// visible again (PnlTxtF in French, PnlTxtG in English); the entry windows
// call it when they close. Does nothing without a start form.
void ShowWelcomePanel();

} // namespace kalvent::ui
