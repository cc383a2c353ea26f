/*
 * Shows a message with up to three buttons and hands back which one was pressed. The text and
 * captions come in, and the answer goes out, through SharedState.MessageDialog, so the dialog
 * object keeps no state of its own about the message. FichMDGBActivate turns that state and the
 * window title into a layout; the title, text and captions must be in place before it runs. The
 * click handlers then translate the caption on the button into a result and close the dialog. The
 * pictures are painted in code by MessagePicture when the dialog is constructed.
 */
#include "ui/FichMDGBCode.h"

#include "core/Numbers.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/Settings.h"
#include "ui/Windows.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <algorithm>

namespace kalvent::ui {
namespace {

constexpr int kButtonPitch = 96; // 75-pixel buttons, 21 pixels apart

// The four pictures share the same corner and start hidden; FichMDGBActivate shows the one that
// matches.
QLabel* PictureLabel(QWidget* parent, const char* name, int kind)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(0, 0, 40, 40);
    label->setPixmap(QPixmap::fromImage(MessagePicture(kind)));
    label->hide();
    return label;
}

QPushButton* DialogButton(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    // The width of 75 is built into kButtonPitch (75 + 21) and into the centring in
    // FichMDGBActivate, so the three change together.
    button->resize(75, 25);
    return button;
}

QString CaptionOf(int i)
{
    return QString::fromStdString(SharedState.MessageDialog.captions[i]);
}

// The result is stored before done() because EnglishMessageDlg returns the stored value and not
// the one that done() carries.
void Answer(TFichMDGB& dialog, int result)
{
    SharedState.MessageDialog.result = static_cast<std::uint8_t>(result);
    dialog.done(result);
}

// A button's answer by the caption it shows; a caption of neither kind
// closes the dialog with the answer as it stands.
struct CaptionAnswer {
    const char* caption;
    int result;
};

// The comparison is exact and case-sensitive, so the strings given here must stay equal to the
// captions that EnglishMessageDlg writes.
void AnswerByCaption(TFichMDGB& dialog, const QString& caption, CaptionAnswer first,
                     CaptionAnswer second)
{
    for (const CaptionAnswer& answer : {first, second}) {
        if (caption == QLatin1String(answer.caption)) {
            Answer(dialog, answer.result);
            return;
        }
    }
    dialog.done(SharedState.MessageDialog.result);
}

} // namespace

TFichMDGB::TFichMDGB(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FichMDGB"));
    // With CustomizeWindowHint the frame gets no default decorations, just the title and the close
    // box named here.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFont(platform::WindowFont());

    Image1 = PictureLabel(this, "Image1", mtConfirmation);
    Image2 = PictureLabel(this, "Image2", mtWarning);
    Image3 = PictureLabel(this, "Image3", mtError);
    Image4 = PictureLabel(this, "Image4", mtInformation);

    Lbl1 = new QLabel(this);
    Lbl1->setObjectName(QStringLiteral("Lbl1"));
    // Plain text keeps a message that contains "<" or "&" from being interpreted as markup.
    Lbl1->setTextFormat(Qt::PlainText);
    Lbl1->move(48, 8);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(0, 96);
    // Stays hidden: its font serves to measure the message in FichMDGBActivate.
    Label1->hide();

    LblASL = new QLabel(QStringLiteral("."), this);
    LblASL->setObjectName(QStringLiteral("LblASL"));
    LblASL->setGeometry(0, 0, 3, 13);
    LblASR = new QLabel(QStringLiteral("."), this);
    LblASR->setObjectName(QStringLiteral("LblASR"));
    // Its position is set at each activation, and the dialog takes its size from it.
    LblASR->resize(3, 13);

    Bout1 = DialogButton(this, "Bout1");
    Bout1->setDefault(true);
    Bout2 = DialogButton(this, "Bout2");
    Bout3 = DialogButton(this, "Bout3");
    connect(Bout1, &QPushButton::clicked, this, &TFichMDGB::Bout1Click);
    connect(Bout2, &QPushButton::clicked, this, &TFichMDGB::Bout2Click);
    connect(Bout3, &QPushButton::clicked, this, &TFichMDGB::Bout3Click);
}

TFichMDGB::~TFichMDGB() = default;

void TFichMDGB::FichMDGBActivate()
{
    // 1. The picture of the kind the title names.
    const QString title = windowTitle();
    // No kind is passed to the dialog; it is recovered by comparing the title with the four
    // English titles. A title that matches none of them hides all four pictures.
    QLabel* const pictures[4] = {Image2, Image3, Image4, Image1}; // by kind
    for (int kind = 0; kind < 4; ++kind)
        pictures[kind]->setVisible(title == EnglishTitle(kind));

    // 2. Buttons; an empty caption hides the second and the third.
    Bout1->setText(CaptionOf(0));
    Bout1->show();
    // Counts the buttons in the row; the first one counts even with an empty caption.
    int n = 1;
    QPushButton* const others[2] = {Bout2, Bout3};
    for (int i = 0; i < 2; ++i) {
        const QString caption = CaptionOf(i + 1);
        others[i]->setText(caption);
        others[i]->setVisible(!caption.isEmpty());
        if (!caption.isEmpty())
            ++n;
    }

    // 3. Widest line of the message, in the dialog's font.
    const QString message = QString::fromStdString(SharedState.MessageDialog.text);
    const QFontMetrics metrics(Label1->font());
    int widest = 0;
    // Each line is measured alone because horizontalAdvance takes no account of line breaks.
    for (const QString& line : message.split(QLatin1Char('\n'))) {
        if (!line.isEmpty())
            widest = std::max(widest, metrics.horizontalAdvance(line));
    }

    // 4.-6. Right corner, centred row of buttons, tops below the text.
    const int right = std::max(widest + 96, kButtonPitch * n + 59);
    const int first = RoundToInt((right - (kButtonPitch * n - 21)) / 2.0);
    const auto lineFeeds = static_cast<int>(message.count(QLatin1Char('\n')));
    // Each line feed counts for 13 pixels. With Lbl1 at 8 and two line feeds the buttons start at
    // 8 + 26 + 30 = 64, and the corner label below goes to 104, which makes the dialog 117 high.
    const int buttonTop = Lbl1->y() + 13 * lineFeeds + 30;
    Bout1->move(first, buttonTop);
    Bout2->move(first + kButtonPitch, buttonTop);
    Bout3->move(first + 2 * kButtonPitch, buttonTop);
    LblASR->move(right, Lbl1->y() + 13 * lineFeeds + 70);

    // 7. The message.
    Lbl1->setText(message);
    Lbl1->adjustSize();

    // The dialog grows to its bottom-right corner label.
    setFixedSize(LblASR->x() + LblASR->width(), LblASR->y() + LblASR->height());
    // The dialog object is reused, so the focus could still be on the button pressed last time.
    Bout1->setFocus();
}

void TFichMDGB::Bout1Click()
{
    AnswerByCaption(*this, Bout1->text(), {"Yes", mrYes}, {"OK", mrOk});
}

// This button reads "No" beside Yes and "Cancel" beside OK, hence the two pairs.
void TFichMDGB::Bout2Click()
{
    AnswerByCaption(*this, Bout2->text(), {"No", mrNo}, {"Cancel", mrCancel});
}

// No caption test is needed: "Cancel" is the one text that EnglishMessageDlg puts on the third
// button.
void TFichMDGB::Bout3Click()
{
    Answer(*this, mrCancel);
}

void TFichMDGB::keyPressEvent(QKeyEvent* event)
{
    // Escape presses the cancel button (Bout2); without one it closes the
    // dialog like its close box, the answer staying Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (Bout2->isVisible())
            Bout2->click();
        else
            reject();
        // Without this return QDialog's own handling of Escape would follow the click.
        return;
    }
    QDialog::keyPressEvent(event);
}

TFichMDGB& FichMDGB()
{
    return *Windows::instance().fichMDGB();
}

QImage MessagePicture(int kind)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is painted on it.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont glyph(QStringLiteral("DejaVu Sans"));
    glyph.setBold(true);
    switch (kind) {
    case mtWarning: {
        QPainterPath triangle;
        triangle.moveTo(20, 2);
        triangle.lineTo(38, 36);
        triangle.lineTo(2, 36);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(120, 90, 0), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 214, 0));
        p.drawPath(triangle);
        // The outline pen is dropped so that the exclamation mark gets no brown edge.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        QPainterPath bar;
        bar.moveTo(17.5, 12);
        bar.lineTo(22.5, 12);
        bar.lineTo(21.2, 26);
        bar.lineTo(18.8, 26);
        bar.closeSubpath();
        p.drawPath(bar);
        p.drawEllipse(QPointF(20, 31), 2.4, 2.4);
        break;
    }
    case mtError:
        p.setPen(QPen(QColor(120, 0, 0), 1.5));
        p.setBrush(QColor(220, 0, 0));
        // The 2-pixel margin leaves room for the half of the pen that falls outside the circle.
        p.drawEllipse(QRectF(2, 2, 36, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(9, 17, 22, 6));
        break;
    case mtInformation:
    case mtConfirmation: {
        const bool info = kind == mtInformation;
        const QColor ink = info ? QColor(0, 70, 210) : QColor(0, 150, 40);
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2, 2, 36, 36));
        glyph.setPixelSize(info ? 24 : 26);
        if (info)
            glyph.setFamily(QStringLiteral("Liberation Serif"));
        // The painter takes a copy of the font, so size and family must be set before this call.
        p.setFont(glyph);
        p.setPen(ink);
        p.drawText(QRectF(2, 2, 36, 36), Qt::AlignCenter,
                   info ? QStringLiteral("i") : QStringLiteral("?"));
        break;
    }
    // An unknown kind gives a fully transparent picture.
    default:
        break;
    }
    return image;
}

} // namespace kalvent::ui
