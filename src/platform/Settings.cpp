#include "platform/Settings.h"

#include "platform/Fonts.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <future>
#include <numbers>

namespace kalvent::platform {

QString ProgramName()
{
    return QStringLiteral("KALVENT2");
}

QString MakerCompanyName()
{
    return QStringLiteral("VORQUELL Transmissions S.A.S.");
}
QString MakerPostalAddress()
{
    return QStringLiteral("ZI des Forges, 12 rue Denis Papin - 25200 Montbéliard - France");
}
QString MakerPhoneFax()
{
    return QStringLiteral("Tél. : +33 (0)3 81 90 42 00 - Fax : +33 (0)3 81 90 42 01");
}
QString MakerWebSite()
{
    return QStringLiteral("Internet : www.vorquell.fr");
}
QString MakerEmail()
{
    return QStringLiteral("E-mail : contact@vorquell.fr");
}

QString MakerHeaderLine(int line)
{
    switch (line) {
    case 1:
        return MakerCompanyName() + QStringLiteral(" - ") + MakerPostalAddress();
    case 2:
        return MakerPhoneFax();
    case 3:
        return MakerWebSite() + QStringLiteral(" - ") + MakerEmail();
    default:
        return {};
    }
}

namespace {

constexpr int kPictureWidth = 210;
constexpr int kPictureHeight = 194;

const QColor kOutline(40, 44, 52);
const QColor kHousingLight(176, 186, 198);
const QColor kHousingDark(92, 102, 116);
const QColor kSteelLight(232, 234, 238);
const QColor kSteelDark(128, 132, 140);

QLinearGradient Metal(QPointF from, QPointF to, const QColor& light, const QColor& dark)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, dark);
    g.setColorAt(0.35, light);
    g.setColorAt(0.6, light.lighter(108));
    g.setColorAt(1.0, dark);
    return g;
}

QImage BlankPicture()
{
    QImage image(kPictureWidth, kPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

void BoltCircle(QPainter& p, QPointF centre, double radius, int count, double holeRadius,
                double startAngle)
{
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(60, 64, 72));
    for (int i = 0; i < count; ++i) {
        const double a = startAngle + 2 * std::numbers::pi * i / count;
        const QPointF c(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a));
        p.drawEllipse(c, holeRadius, holeRadius);
    }
}

// Output side: square housing around the wheel, the output flange with its
// bolt circle and keyed hollow shaft; the worm's motor adapter on the left.
QImage FrontView()
{
    QImage image = BlankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Motor adapter, seen end-on beside the housing: the worm runs across.
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(Metal({0, 70}, {0, 150}, kHousingLight, kHousingDark));
    p.drawRoundedRect(QRectF(10, 72, 44, 76), 4, 4);
    p.setBrush(Metal({0, 84}, {0, 136}, kSteelLight, kSteelDark));
    p.drawRect(QRectF(4, 92, 10, 36));

    // Housing.
    p.setBrush(Metal({50, 20}, {200, 180}, kHousingLight, kHousingDark));
    p.drawRoundedRect(QRectF(48, 22, 150, 150), 14, 14);
    BoltCircle(p, {123, 97}, 92, 4, 4.5, std::numbers::pi / 4);

    // Flange and shaft.
    const QPointF c(123, 97);
    QRadialGradient flange(c, 60, QPointF(105, 80));
    flange.setColorAt(0, kSteelLight);
    flange.setColorAt(1, kSteelDark);
    p.setBrush(flange);
    p.drawEllipse(c, 56, 56);
    BoltCircle(p, c, 44, 8, 3.5, 0);
    p.setBrush(QColor(200, 204, 210));
    p.drawEllipse(c, 28, 28);
    p.setBrush(QColor(70, 74, 80));
    p.drawEllipse(c, 16, 16);
    p.setBrush(QColor(70, 74, 80));
    p.drawRect(QRectF(c.x() - 4, c.y() - 21, 8, 8)); // keyway
    return image;
}

// Side view of a large size: the wheel housing on the right with the
// output shaft pointing at the viewer's left, the worm housing below it and
// the motor adapter flange at the worm's end.
QImage SideView()
{
    QImage image = BlankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 1.5));

    // Output shaft and its collar.
    p.setBrush(Metal({0, 70}, {0, 104}, kSteelLight, kSteelDark));
    p.drawRect(QRectF(8, 72, 44, 30));
    p.setBrush(QColor(70, 74, 80));
    p.drawRect(QRectF(14, 72, 28, 5)); // key
    p.setBrush(Metal({0, 40}, {0, 134}, kSteelLight, kSteelDark));
    p.drawRect(QRectF(50, 46, 12, 82));

    // Wheel housing, its cooling ribs and the worm housing below.
    p.setBrush(Metal({60, 0}, {190, 0}, kHousingLight, kHousingDark));
    QPainterPath housing;
    housing.addRoundedRect(QRectF(60, 20, 130, 132), 16, 16);
    p.drawPath(housing);
    p.setPen(QPen(kHousingDark.darker(120), 2));
    for (int x = 82; x <= 170; x += 14)
        p.drawLine(QPointF(x, 30), QPointF(x, 140));
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(Metal({0, 148}, {0, 184}, kHousingLight, kHousingDark));
    p.drawRoundedRect(QRectF(70, 146, 110, 36), 6, 6);

    // Motor adapter flange at the end of the worm.
    p.setBrush(Metal({0, 136}, {0, 192}, kSteelLight, kSteelDark));
    p.drawRect(QRectF(180, 138, 22, 52));
    BoltCircle(p, {191, 164}, 20, 2, 2.5, std::numbers::pi / 2);
    return image;
}

// A small size seen at three quarters: box housing drawn in oblique
// projection, output flange on the front face, motor adapter on the side.
QImage ThreeQuarterView()
{
    QImage image = BlankPicture();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kOutline, 1.5));

    const double s = 100;     // front face side
    const QPointF o(34, 70);  // front face top-left
    const QPointF d(44, -36); // depth offset

    // Top and side faces, then the front face.
    QPolygonF top{o, o + d, o + d + QPointF(s, 0), o + QPointF(s, 0)};
    p.setBrush(kHousingLight.lighter(112));
    p.drawPolygon(top);
    QPolygonF side{o + QPointF(s, 0), o + d + QPointF(s, 0), o + d + QPointF(s, s),
                   o + QPointF(s, s)};
    p.setBrush(kHousingDark);
    p.drawPolygon(side);
    p.setBrush(Metal(o, o + QPointF(s, s), kHousingLight, kHousingDark));
    p.drawRect(QRectF(o, QSizeF(s, s)));

    // Motor adapter on the side face.
    const QPointF sc = o + QPointF(s, s / 2) + d / 2;
    p.setBrush(Metal(sc + QPointF(0, -26), sc + QPointF(0, 26), kSteelLight, kSteelDark));
    QPolygonF adapter{sc + QPointF(0, -24), sc + QPointF(26, -34), sc + QPointF(26, 22),
                      sc + QPointF(0, 30)};
    p.drawPolygon(adapter);

    // Output flange and shaft on the front face.
    const QPointF c = o + QPointF(s / 2, s / 2);
    QRadialGradient flange(c, 40, c - QPointF(12, 12));
    flange.setColorAt(0, kSteelLight);
    flange.setColorAt(1, kSteelDark);
    p.setBrush(flange);
    p.drawEllipse(c, 36, 36);
    BoltCircle(p, c, 28, 6, 2.5, 0);
    p.setBrush(Metal(c + QPointF(-12, 0), c + QPointF(12, 0), kSteelLight, kSteelDark));
    p.drawEllipse(c, 13, 13);
    p.setBrush(QColor(70, 74, 80));
    p.drawRect(QRectF(c.x() - 3, c.y() - 13, 6, 6));
    return image;
}

QImage g_sheetPicture;

} // namespace

namespace {

struct ProductPictures {
    QImage front;
    QImage side;
    QImage quarter;
};

ProductPictures DrawProductPictures()
{
    return {FrontView(), SideView(), ThreeQuarterView()};
}

// The pictures, drawn once on a thread of their own: a QPainter on a QImage
// draws the same pixels on any thread.
const std::shared_future<ProductPictures>& DrawnPictures()
{
    static const std::shared_future<ProductPictures> drawn =
        std::async(std::launch::async, DrawProductPictures).share();
    return drawn;
}

// The image readers load their plugins on the first image read from a file
// or device; the window style reads its frame images that way when it first
// paints a group box. Done here, on another thread, the first paint finds
// them loaded. The readers are safe on any thread.
void LoadImageReaders()
{
    QBuffer nothing;
    QImageReader(&nothing, "png").canRead();
}

} // namespace

void PrepareProductPictures()
{
    DrawnPictures();
    // Waited for at exit, if ever still at work.
    static const std::future<void> readers = std::async(std::launch::async, LoadImageReaders);
}

const QImage& ProductPicture(int which)
{
    static const QImage none;
    switch (which) {
    case 1:
        return DrawnPictures().get().front;
    case 2:
        return DrawnPictures().get().side;
    case 3:
        return DrawnPictures().get().quarter;
    default:
        return none;
    }
}

QImage& SheetPicture()
{
    return g_sheetPicture;
}
void CreateSheetPicture()
{
    g_sheetPicture = QImage(1, 1, QImage::Format_RGB32);
}
void ReleaseSheetPicture()
{
    g_sheetPicture = QImage();
}

} // namespace kalvent::platform
