// The start form's first paint, pixel for pixel, against the image that the
// form painted when every part of it was made and drawn while it was built
// (tests/ui/data/start-form-first-paint.png). Work moved off the way to the
// first paint must leave the pixels as they were.
// With KALVENT_STARTPAINT_REFERENCE=<file> the paint is written there instead,
// to make the reference again after a deliberate change of the form.

#include "platform/Settings.h"
#include "storage/DataFile.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kalvent;

namespace {

const char kReference[] = KALVENT_SOURCE_DIR "/tests/ui/data/start-form-first-paint.png";

// What the screen holds of the window: offscreen, its backing store as the
// first paint left it, not a new rendering of the widgets.
QImage OnScreen(QWidget& window)
{
    QScreen* screen = window.windowHandle()->screen();
    return screen->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// The first pixel where two images of one size differ, for the message.
QString FirstDifference(const QImage& a, const QImage& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(a.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(b.pixel(x, y), 8, 16, QLatin1Char('0'));
    return {};
}

} // namespace

class TestStartPaint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        storage::SetDataDirectory(m_dir.filePath(QStringLiteral("VRQL")));
    }
    void cleanupTestCase() { ui::Windows::instance().destroyAll(); }

    // Started as the program starts: created, shown, first activation, one
    // pass of the event loop.
    void firstPaint()
    {
        ui::Windows& windows = ui::Windows::instance();
        windows.createAll();
        ui::TVRQLBR1& form = *windows.startForm();
        form.show();
        form.VRQLBR1Activate();
        QCoreApplication::processEvents();

        const QImage painted = OnScreen(form);
        QCOMPARE(painted.size(), form.size());
        const QString write = qEnvironmentVariable("KALVENT_STARTPAINT_REFERENCE");
        if (!write.isEmpty()) {
            QVERIFY(painted.save(write));
            QSKIP("reference written");
        }
        const QImage reference =
            QImage(QString::fromLatin1(kReference)).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), kReference);
        QCOMPARE(painted.size(), reference.size());
        QVERIFY2(painted == reference, qPrintable(FirstDifference(painted, reference)));

        // A new rendering of the widgets agrees with what was painted first.
        QCOMPARE(form.grab().toImage().convertToFormat(QImage::Format_RGB32), painted);
    }

    // The pictures are the product pictures, whenever they were drawn.
    void pictures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("which");
        QTest::newRow("Image4") << "Image4" << 1;
        QTest::newRow("Image3") << "Image3" << 3;
        QTest::newRow("Image2") << "Image2" << 2;
    }
    void pictures()
    {
        QFETCH(QString, name);
        QFETCH(int, which);
        auto* label = ui::Windows::instance().startForm()->findChild<QLabel*>(name);
        QVERIFY(label);
        QCOMPARE(label->pixmap().toImage(),
                 QPixmap::fromImage(platform::ProductPicture(which)).toImage());
    }
};

QTEST_MAIN(TestStartPaint)
#include "tst_startpaint.moc"
