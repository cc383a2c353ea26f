#pragma once

#include "ui/Windows.h"

#include <QDialog>
#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace kalvent::ui {

// A radio group: a framed box of radio items laid out top to bottom, at
// most one selected. clicked(item) is emitted only when a person picks an
// item (or a test clicks one); selecting or clearing from code is silent.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& name, const QRect& geometry, int count, QWidget* parent);

    QRadioButton* item(int index) const;
    int count() const { return static_cast<int>(m_items.size()); }
    // -1 when no item is selected.
    int itemIndex() const;
    void clearSelection();
    void setItems(const QStringList& texts);

signals:
    void clicked(int index);

private:
    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_items;
};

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

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void VRQLBR1Create();
    void readSelected();
    void deleteSelected();
    void setLanguageTexts();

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
