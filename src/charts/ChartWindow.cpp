/*
 * Builds the frame that the chart windows share and gives them a few drawing and language helpers.
 * The constructor lays out the menu bar, the client area and the tool bar, but leaves the commands
 * without texts and the button without an image. A derived window then calls setFileMenuTexts,
 * setPrintImage and makePaintBox to complete it. Painting runs through the callback handed to
 * makePaintBox, which the paint box keeps and calls on each paint event.
 */
#include "charts/ChartWindow.h"

#include "core/SharedState.h"
#include "platform/Fonts.h"
#include "platform/PainterCanvas.h"
#include "platform/Shortcuts.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <utility>

namespace kalvent::charts {

void DrawSegment(platform::Canvas& canvas, int x1, int y1, int x2, int y2)
{
    canvas.moveTo(x1, y1);
    canvas.lineTo(x2, y2);
}

void BeginScreenChart(platform::Canvas& canvas, const QColor& background, const QColor& ink)
{
    platform::Font font;
    font.face = QStringLiteral("MS Sans Serif");
    font.height = -11;
    // The size is worked out from the height and the canvas's own resolution, so the height must
    // be set first.
    font.size = platform::FontSizeForHeight(font.height, canvas.pixelsPerInch());
    font.color = Qt::black;
    canvas.setFont(font);
    canvas.setBrushColor(background);
    canvas.setPen(platform::Pen{ink, 1, platform::PenStyle::Solid});
}

// The resolution is fixed at 96 and not taken from the screen, so the same `pixels` gives the same
// font on any display.
QFont ChartWindowFont(int pixels, bool bold)
{
    platform::Font font;
    font.face = QStringLiteral("MS Sans Serif");
    font.height = -pixels;
    font.style = bold ? platform::fsBold : platform::fsRegular;
    return platform::ToQFont(font, 96);
}

QString InLanguage(const TextPair& text)
{
    // Any language value other than French gives the English text.
    return QString::fromUtf8(SharedState.CurrentLanguage == French ? text.french : text.english);
}

namespace {

// The paint box: every paint event draws the whole picture over the
// window colour, so a repaint never leaves an older picture behind.
class ChartPaintBox : public QWidget {
public:
    // The callback lives as long as the box, so whatever it captures by reference must live that
    // long too.
    ChartPaintBox(std::function<void(platform::Canvas&)> paint, QWidget* parent)
        : QWidget(parent), m_paint(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        platform::PainterCanvas canvas(painter);
        m_paint(canvas);
    }

private:
    std::function<void(platform::Canvas&)> m_paint;
};

} // namespace

ChartWindow::ChartWindow(QWidget* parent, const char* objectName, const FileMenuNames& names,
                         QSize clientSize)
    : QDialog(parent)
{
    setObjectName(QString::fromLatin1(objectName));
    setFont(ChartWindowFont(11));

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    m_fileMenu.menu = MainMenu1->addMenu(QString());
    m_fileMenu.menu->setObjectName(QString::fromLatin1(names.menu));
    m_fileMenu.close = m_fileMenu.menu->addAction(QString());
    m_fileMenu.close->setObjectName(QString::fromLatin1(names.close));
    m_fileMenu.menu->addSeparator();
    m_fileMenu.print = m_fileMenu.menu->addAction(QString());
    m_fileMenu.print->setObjectName(QString::fromLatin1(names.print));
    platform::SetStandardShortcut(*m_fileMenu.close, QKeySequence::Close);
    platform::SetStandardShortcut(*m_fileMenu.print, QKeySequence::Print);
    // Measured with a caption in place: an empty bar has no height.
    m_fileMenu.menu->setTitle(QStringLiteral("&Fichier"));
    // The height is used twice: with a bar 22 pixels high and a client area of 600 x 400, the
    // client area starts at y = 22 and the window is 600 x 422.
    const int menuHeight = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, clientSize.width(), menuHeight);

    Client = new QWidget(this);
    Client->setGeometry(0, menuHeight, clientSize.width(), clientSize.height());
    setFixedSize(clientSize.width(), clientSize.height() + menuHeight);

    ToolBar1 = new QToolBar(Client);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, clientSize.width(), 29);
    ToolBar1->setIconSize(QSize(16, 16));
    TBImprim = new QToolButton(ToolBar1);
    TBImprim->setObjectName(QStringLiteral("TBImprim"));
    ToolBar1->addWidget(TBImprim);
}

// The language is read at the time of the call, so call this again after the language changes.
void ChartWindow::setFileMenuTexts(const TextPair& print)
{
    m_fileMenu.menu->setTitle(InLanguage({"&Fichier", "&File"}));
    m_fileMenu.close->setText(InLanguage({"&Fermer", "&Close"}));
    m_fileMenu.print->setText(InLanguage(print));
}

void ChartWindow::setPrintImage(int image)
{
    m_printImage = image;
    // ImageList1 must already hold this index, as QList::at does not accept one out of range.
    TBImprim->setIcon(QIcon(QPixmap::fromImage(ImageList1.at(image))));
}

void ChartWindow::makePaintBox(const QRect& geometry, std::function<void(platform::Canvas&)> paint)
{
    // Client owns the box. Qt does not show a child added to a visible parent by itself, so make
    // the box before the window is shown.
    PB = new ChartPaintBox(std::move(paint), Client);
    PB->setObjectName(QStringLiteral("PB"));
    PB->setGeometry(geometry);
}

} // namespace kalvent::charts
