#include "platform/Pictures.h"

#include <QPainter>

namespace kalvent::platform {

QImage PrinterIcon(bool greyed)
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

QIcon PrinterToolIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(PrinterIcon(false)), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(PrinterIcon(true)), QIcon::Disabled);
    return icon;
}

} // namespace kalvent::platform
