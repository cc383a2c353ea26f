#pragma once

#include <QDialog>
#include <QImage>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace kalvent::ui {

// The English message dialog. Its parameters (text, the three captions) and
// its answer live in SharedState.MessageDialog; EnglishMessageDlg (Messages.h)
// sets them, the title and shows the dialog.
class TFichMDGB : public QDialog {
    Q_OBJECT
public:
    explicit TFichMDGB(QWidget* parent = nullptr);
    ~TFichMDGB() override;

    QLabel* Image1; // confirmation
    QLabel* Image2; // warning
    QLabel* Image3; // error
    QLabel* Image4; // information
    QLabel* Lbl1;
    QLabel* Label1;
    QLabel* LblASL;
    QLabel* LblASR;
    QPushButton* Bout1;
    QPushButton* Bout2;
    QPushButton* Bout3;

    // Runs each time the dialog is shown: picture of the title's kind,
    // buttons and their captions, the layout sized to the message.
    void FichMDGBActivate();

public slots:
    void Bout1Click();
    void Bout2Click();
    void Bout3Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The program's one dialog (Windows::fichMDGB), created on first use.
TFichMDGB& FichMDGB();

// The dialog's title of a message kind ("Warning", "Error", "Information",
// "Confirmation"); empty for any other kind.
QString EnglishTitle(int kind);

// The dialog's pictures, 40 × 40: kind 0 a black exclamation mark on a
// yellow triangle, 1 a red disc crossed by a white bar, 2 a blue letter i on
// a white disc, 3 a green question mark on a white disc.
QImage MessagePicture(int kind);

} // namespace kalvent::ui
