#include "platform/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <future>
#include <vector>

namespace kalvent::platform {

namespace {

// Whole device pixels per window pixel on the screens, at least 1.
int ScreenScale()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return 1;
    return std::max(1, static_cast<int>(std::ceil(app->devicePixelRatio() - 0.01)));
}

// A picture drawn pixel by pixel, made k times larger for screens of k
// device pixels per window pixel: each pixel becomes a k × k square, so it
// stays as sharp as on a screen of ratio 1 and keeps its window size.
QImage ForScreen(QImage image)
{
    const int k = ScreenScale();
    if (k == 1)
        return image;
    QImage large = image.scaled(image.size() * k, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    large.setDevicePixelRatio(k);
    return large;
}

QImage DrawPrinterIcon(bool greyed)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QColor body = greyed ? QColor(160, 160, 160) : QColor(96, 96, 96);
    const QColor light = greyed ? QColor(220, 220, 220) : QColor(192, 192, 192);
    const QColor paper = greyed ? QColor(235, 235, 235) : Qt::white;
    const QColor outline = greyed ? QColor(128, 128, 128) : Qt::black;
    // Sheet entering at the back.
    p.setPen(outline);
    p.setBrush(paper);
    p.drawRect(4, 1, 7, 5);
    // Body of the printer.
    p.setBrush(light);
    p.drawRect(1, 6, 13, 6);
    p.fillRect(2, 10, 12, 2, body);
    // Printed sheet coming out at the front, with two lines of text.
    p.setBrush(paper);
    p.drawRect(4, 11, 7, 4);
    p.setPen(greyed ? QColor(190, 190, 190) : QColor(0, 0, 160));
    p.drawLine(5, 13, 9, 13);
    // Indicator light.
    p.fillRect(12, 7, 1, 1, greyed ? QColor(180, 180, 180) : QColor(0, 170, 0));
    return image;
}

} // namespace

QImage PrinterIcon(bool greyed)
{
    return ForScreen(DrawPrinterIcon(greyed));
}

QIcon PrinterToolIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(PrinterIcon(false)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(PrinterIcon(true)), QIcon::Disabled);
    return icon;
}

QString DesktopFileId()
{
    return QStringLiteral("com.vorquell.Kalvent");
}

namespace {

const QString kProgramIconFile = QStringLiteral(":/kalvent/com.vorquell.Kalvent.svg");
constexpr int kProgramIconSides[] = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};

// The program's icon at each of its sides; none when the drawing cannot be
// read.
std::vector<QImage> DrawProgramIcon()
{
    QSvgRenderer svg(kProgramIconFile);
    std::vector<QImage> images;
    if (!svg.isValid())
        return images;
    for (int side : kProgramIconSides) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        svg.render(&p, QRectF(0, 0, side, side));
        p.end();
        images.push_back(std::move(image));
    }
    return images;
}

// The icon made of those pixmaps, made once, when a window or the task bar
// first asks for one of its images. The drawing itself is started by the
// first ProgramIcon() on another thread (QSvgRenderer and QPainter on a
// QImage draw the same pixels on any thread); the pixmaps are made here, on
// the thread of the windows.
const std::shared_future<std::vector<QImage>>& ProgramIconDrawing()
{
    static const std::shared_future<std::vector<QImage>> drawn =
        std::async(std::launch::async, DrawProgramIcon).share();
    return drawn;
}

const QIcon& DrawnProgramIcon()
{
    static const QIcon* icon = nullptr;
    if (icon == nullptr) {
        auto* made = new QIcon; // kept to the end, as the application's icon is
        for (const QImage& image : ProgramIconDrawing().get())
            made->addPixmap(QPixmap::fromImage(image));
        icon = made;
    }
    return *icon;
}

// Hands every request on to the drawn icon, as the icon itself would answer
// it; only the sizes it has are told without drawing.
class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        DrawnProgramIcon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return DrawnProgramIcon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return DrawnProgramIcon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int side : kProgramIconSides)
                sizes.append(QSize(side, side));
        return sizes;
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("KalventProgramIcon"); }
    bool isNull() override { return false; }
};

} // namespace

QIcon ProgramIcon()
{
    if (!QFile::exists(kProgramIconFile))
        return QIcon();
    ProgramIconDrawing();
    return QIcon(new ProgramIconEngine);
}

} // namespace kalvent::platform
