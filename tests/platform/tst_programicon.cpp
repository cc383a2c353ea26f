// The program's icon, drawn when first asked for, answers every request as
// the icon made at once of its ten drawn sizes: same sizes, same pixels, at
// any size, scale and mode.

#include "platform/Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

using namespace kalvent;

namespace {

// The icon as it was made before: every size drawn at once.
QIcon DrawnAtOnce()
{
    // Both test icons are drawn from the same SVG resource. If it does not load, the null icon
    // returned here is caught by the isNull checks in sizes().
    QSvgRenderer svg(QStringLiteral(":/kalvent/com.vorquell.Kalvent.svg"));
    QIcon icon;
    if (!svg.isValid())
        return icon;
    for (int side : {16, 22, 24, 32, 48, 64, 96, 128, 256, 512}) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined bytes, so without the fill the transparent parts of the
        // drawing would show garbage.
        image.fill(Qt::transparent);
        QPainter p(&image);
        svg.render(&p, QRectF(0, 0, side, side));
        // The painter must let go of the image before its pixels are copied into a pixmap.
        p.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// QImage counts images of different formats as unequal, so both sides are brought to one format
// before their pixels are compared.
QImage Pixels(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestProgramIcon : public QObject {
    Q_OBJECT

private slots:
    void sizes()
    {
        const QIcon lazy = platform::ProgramIcon();
        const QIcon eager = DrawnAtOnce();
        QVERIFY(!lazy.isNull());
        QVERIFY(!eager.isNull());
        QCOMPARE(lazy.availableSizes(), eager.availableSizes());
        QCOMPARE(lazy.availableSizes(QIcon::Disabled), eager.availableSizes(QIcon::Disabled));
        // Takes sizes below the smallest drawn one (1, 8), drawn ones (16, 48, 512), ones in
        // between (20, 30, 100, 300) and one above the largest (700).
        for (int side : {1, 8, 16, 20, 30, 48, 100, 300, 512, 700})
            QCOMPARE(lazy.actualSize(QSize(side, side)), eager.actualSize(QSize(side, side)));
    }

    void pixels_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("mode");
        // Eight sides, four scales and three modes make 96 rows. Fractional products are among
        // them, such as 37 at 1.25, which is 46.25 device pixels, so rounding must agree too.
        for (int side : {16, 20, 22, 37, 64, 100, 512, 600})
            for (qreal scale : {1.0, 1.25, 1.5, 2.0})
                for (int mode : {int(QIcon::Normal), int(QIcon::Disabled), int(QIcon::Active)})
                    QTest::addRow("%d at %.2f, mode %d", side, scale, mode)
                        << side << scale << mode;
    }
    void pixels()
    {
        QFETCH(int, side);
        QFETCH(qreal, scale);
        QFETCH(int, mode);
        const QIcon lazy = platform::ProgramIcon();
        const QIcon eager = DrawnAtOnce();
        const auto m = static_cast<QIcon::Mode>(mode);
        const QPixmap a = lazy.pixmap(QSize(side, side), scale, m);
        const QPixmap b = eager.pixmap(QSize(side, side), scale, m);
        QCOMPARE(a.size(), b.size());
        // Pixmaps with equal pixels but another ratio would be shown at another size, which the
        // pixel comparison alone would not notice.
        QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
        QCOMPARE(Pixels(a), Pixels(b));
    }

    // Painted into a rectangle, as a window's title or a list would.
    void painted()
    {
        // The second rectangle is neither square nor at the origin, so the placing of a square
        // icon inside it is compared as well.
        for (const QRect& rect : {QRect(0, 0, 16, 16), QRect(3, 2, 40, 25), QRect(0, 0, 90, 90)}) {
            QImage a(100, 100, QImage::Format_ARGB32_Premultiplied);
            QImage b = a;
            a.fill(Qt::white);
            b.fill(Qt::white);
            QPainter pa(&a);
            platform::ProgramIcon().paint(&pa, rect);
            pa.end();
            QPainter pb(&b);
            DrawnAtOnce().paint(&pb, rect);
            pb.end();
            QCOMPARE(a, b);
        }
    }
};

QTEST_MAIN(TestProgramIcon)
#include "tst_programicon.moc"
