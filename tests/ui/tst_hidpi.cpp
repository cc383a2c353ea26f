// The windows at a device pixel ratio of 2 (QT_SCALE_FACTOR=2): the product
// pictures and the tool icons are shown at the screen's full resolution, not
// enlarged from window pixels; the program's icon is drawn at every size.
// With KALVENT_SCREENSHOTS=<dir> the windows are saved there as *-2x.png.

#include "charts/RendementCode.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/Modal.h"
#include "platform/Pictures.h"
#include "platform/Settings.h"
#include "storage/DataFile.h"
#include "support/Screenshots.h"
#include "ui/SAISIEUNICode.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <set>

using namespace kalvent;
using ui::TVRQLBR1;

namespace {

// Converting to RGB32 gives each pixel an alpha of 255, so Find can compare whole QRgb values with
// the opaque pixels of an icon. At a ratio of 2 the image has twice the widget's width and height.
QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where the opaque pixels of `part` lie in `whole`, pixel for pixel;
// (-1, -1) when nowhere.
QPoint Find(const QImage& whole, const QImage& part)
{
    // The alpha is kept here because it decides which pixels count.
    const QImage ink = part.convertToFormat(QImage::Format_ARGB32);
    // The bounds keep the part wholly inside: a 32-pixel part in a 46-pixel image is tried at
    // offsets 0 to 14. A part larger than the image is never tried and gives (-1, -1).
    for (int y = 0; y + ink.height() <= whole.height(); ++y) {
        for (int x = 0; x + ink.width() <= whole.width(); ++x) {
            bool same = true;
            for (int j = 0; same && j < ink.height(); ++j) {
                for (int i = 0; same && i < ink.width(); ++i) {
                    const QRgb c = ink.pixel(i, j);
                    // A pixel that is even slightly transparent matches anything, since its shown
                    // colour depends on the background. A part with no opaque pixel would
                    // therefore be found at (0, 0).
                    same = qAlpha(c) < 255 || whole.pixel(x + i, y + j) == c;
                }
            }
            if (same)
                return {x, y};
        }
    }
    return {-1, -1};
}

// Returns a null string when the file can't be opened, so a caller notices it through its first
// check on the contents. The path is relative to KALVENT_SOURCE_DIR, which must be a string
// literal to be joined with the "/".
QString SourceFile(const QString& path)
{
    QFile file(QStringLiteral(KALVENT_SOURCE_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and they share one start form and
// the global SharedState. What toolButtons stores in SharedState is still there when the later
// tests run.
class TestHiDpi : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set in initTestCase and used without a null check afterwards: when a check there fails, Qt
    // Test does not run the test functions.
    TVRQLBR1* f = nullptr;

    // A failed check in this helper ends the helper but not the test that called it.
    void pickLanguage(int item)
    {
        f->VRQLBR1Activate();
        QRadioButton* button = f->RGLang->item(item);
        QVERIFY(button && button->isVisible());
        // The click lands 6 pixels from the left edge, where the round indicator is. The middle of
        // a wide radio button can lie beyond its text, where a click has no effect.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }

    // The tool button shows the icon's 2× image unscaled: found pixel for
    // pixel in the button's grab.
    void iconShownSharp(QToolButton& button, const QImage& icon)
    {
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        QCOMPARE(icon.size(), QSize(32, 32));
        const QImage grab = Grab(button);
        // The grab is in screen pixels, the same unit as the icon's 32 × 32, so Find needs no
        // scaling. An icon enlarged from 16 × 16 with smoothing would have blended colours and not
        // be found.
        QCOMPARE(grab.size(), button.size() * 2);
        QVERIFY2(Find(grab, icon) != QPoint(-1, -1), qPrintable(button.objectName()));
    }

private slots:
    void initTestCase()
    {
        // The sizes expected below rest on this ratio, so the run stops here if the scale factor
        // did not take effect.
        QCOMPARE(qApp->devicePixelRatio(), 2.0);
        QVERIFY(m_dir.isValid());
        // The data directory is moved into the temporary one before the windows are created.
        storage::SetDataDirectory(m_dir.filePath(QStringLiteral("VRQL")));
        ui::Windows::instance().createAll();
        f = ui::Windows::instance().startForm();
        QVERIFY(f);
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->VRQLBR1Activate();
    }
    void cleanupTestCase() { ui::Windows::instance().destroyAll(); }

    // The pictures are drawn at twice their window size, so at a ratio of
    // 2 the label shows every pixel of the drawing as it is.
    void productPictures_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("picture");
        // The numbers in the label names don't follow the picture numbers: Image4 shows picture 1.
        QTest::newRow("front view") << "Image4" << 1;
        QTest::newRow("large size") << "Image2" << 2;
        QTest::newRow("small size") << "Image3" << 3;
    }
    void productPictures()
    {
        QFETCH(QString, label);
        QFETCH(int, picture);
        auto* shown = f->findChild<QLabel*>(label);
        QVERIFY(shown);
        QCOMPARE(shown->size(), QSize(105, 97));
        const QImage drawn =
            platform::ProductPicture(picture).convertToFormat(QImage::Format_RGB32);
        const QImage grab = Grab(*shown);
        // A label of 105 × 97 must give 210 × 194 pixels, the size of the drawing. This check also
        // keeps the loops below inside both images.
        QCOMPARE(grab.size(), drawn.size());
        int differing = 0;
        for (int y = 0; y < grab.height(); ++y) {
            for (int x = 0; x < grab.width(); ++x) {
                const QColor a = grab.pixelColor(x, y);
                const QColor b = drawn.pixelColor(x, y);
                // The sum is compared with 6 before the addition to the count, so each pixel adds
                // 0 or 1. A difference of 2 in all three channels totals 6 and passes; a total of
                // 7 counts as differing.
                differing += qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                                 qAbs(a.blue() - b.blue()) >
                             6;
            }
        }
        QCOMPARE(differing, 0);
    }

    // The printer icon doubled pixel for pixel: only the colours of its
    // 16 × 16 drawing, in 2 × 2 squares.
    void printerIcon_data()
    {
        QTest::addColumn<bool>("greyed");
        QTest::newRow("available") << false;
        QTest::newRow("greyed") << true;
    }
    void printerIcon()
    {
        QFETCH(bool, greyed);
        const QImage icon = platform::PrinterIcon(greyed);
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(icon.devicePixelRatio(), 2.0);
        QCOMPARE(icon.deviceIndependentSize(), QSizeF(16, 16));
        std::set<QRgb> colours;
        // Each step takes the top left pixel of a 2 × 2 square and compares the other three with
        // it. The last square starts at 30 and reads up to 31, the edge of the image.
        for (int y = 0; y < 32; y += 2) {
            for (int x = 0; x < 32; x += 2) {
                const QRgb c = icon.pixel(x, y);
                QCOMPARE(icon.pixel(x + 1, y), c);
                QCOMPARE(icon.pixel(x, y + 1), c);
                QCOMPARE(icon.pixel(x + 1, y + 1), c);
                colours.insert(c);
            }
        }
        // An image of a single colour would pass the square checks, so the drawing must also have
        // at least four different pixel values.
        QVERIFY(colours.size() >= 4);
    }

    void toolButtons()
    {
        charts::TRENDEM* efficiency = ui::Windows::instance().rendem();
        QVERIFY(efficiency);
        // The language and the selection are stored before SetTexts is called, so the window is
        // filled with a found result.
        SharedState.CurrentLanguage = French;
        SelectionResult main;
        main.found = true;
        main.sizeLabel = "45";
        main.exactRatioText = "1/10.25";
        main.leadAngle = 0.2f;
        main.slidingFactor = 0.001f;
        main.efficiencyText = "80";
        main.lifeText = "30000";
        SharedState.Main = main;
        SharedState.MotorSpeed = 1500;
        efficiency->SetTexts(charts::EfficiencyOpener::UniformLoad);
        efficiency->RENDEMActivate();
        efficiency->show();
        QVERIFY(QTest::qWaitForWindowExposed(efficiency));
        // The image looked for next is the one that isn't greyed, so the button has to be enabled
        // first.
        QVERIFY(efficiency->TBImprim->isEnabled());
        iconShownSharp(*efficiency->TBImprim, platform::PrinterIcon(false));
        QVERIFY(testing::SaveScreenshot(*efficiency, QStringLiteral("efficiency-2x.png")));
        efficiency->hide();
    }

    // Drawn from the SVG at the size asked for, never enlarged.
    void programIcon_data()
    {
        QTest::addColumn<int>("side"); // window pixels
        QTest::newRow("16") << 16;
        QTest::newRow("24") << 24;
        QTest::newRow("32") << 32;
        QTest::newRow("48") << 48;
        QTest::newRow("128") << 128;
        QTest::newRow("256") << 256;
    }
    void programIcon()
    {
        QFETCH(int, side);
        const QIcon icon = platform::ProgramIcon();
        QVERIFY(!icon.isNull());
        // The size is in window pixels and the ratio multiplies it: 16 gives an image of 32 × 32,
        // 256 one of 512 × 512.
        const QPixmap pixmap = icon.pixmap(QSize(side, side), 2.0);
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), QSize(2 * side, 2 * side));
        QSvgRenderer svg(QStringLiteral(KALVENT_SOURCE_DIR "/packaging/com.vorquell.Kalvent.svg"));
        QVERIFY(svg.isValid());
        QImage expected(2 * side, 2 * side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined contents, and the SVG need not cover all of it.
        expected.fill(Qt::transparent);
        QPainter p(&expected);
        svg.render(&p, QRectF(0, 0, 2 * side, 2 * side));
        // Painting must be finished before the image is changed and compared.
        p.end();
        // The ratio is set after the drawing. Set before, it would make the painter scale by 2 as
        // well, and the rectangle of 2 × side would run past the image.
        expected.setDevicePixelRatio(2.0);
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }

    // The windows name the menu entry that is installed, and the metadata
    // launches it.
    void desktopFileId()
    {
        const QString id = platform::DesktopFileId();
        const QString entry = SourceFile(QStringLiteral("packaging/") + id + ".desktop");
        // This also fails when there is no such file, because SourceFile then returns an empty
        // text.
        QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
        // The line feeds on both sides make the whole line match, so a longer value that merely
        // begins with the id is refused.
        QVERIFY(entry.contains(QStringLiteral("\nIcon=") + id + "\n"));
        QVERIFY(
            entry.contains(QStringLiteral("\nStartupWMClass=") + platform::ProgramName() + "\n"));
        const QString metainfo = SourceFile(QStringLiteral("packaging/") + id + ".metainfo.xml");
        QVERIFY(metainfo.contains(QStringLiteral("<id>") + id + "</id>"));
        QVERIFY(metainfo.contains(QStringLiteral("<launchable type=\"desktop-id\">") + id +
                                  ".desktop</launchable>"));
        // Every screenshot it names is one of the documentation's, of the
        // size it gives.
        const QRegularExpression shot(QStringLiteral(
            "<image type=\"source\" width=\"(\\d+)\" height=\"(\\d+)\">[^<]*/screenshots/"
            "([^<]+\\.png)</image>"));
        int shots = 0;
        // The count goes up after each match whose checks passed, so it ends as the number of
        // images matched.
        for (auto it = shot.globalMatch(metainfo); it.hasNext(); ++shots) {
            const QRegularExpressionMatch m = it.next();
            const QImage image(QStringLiteral(KALVENT_SOURCE_DIR "/docs/screenshots/") +
                               m.captured(3));
            QVERIFY2(!image.isNull(), qPrintable(m.captured(3)));
            QCOMPARE(image.size(), QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        }
        // An image element written in another form is counted in the text but not matched by the
        // expression, so the two numbers differ and it can't go unchecked.
        QCOMPARE(shots, int(metainfo.count(QStringLiteral("<image"))));
        QVERIFY(shots >= 3);
    }

    void screenshots_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("French") << 0 << "start-form-fr-2x.png";
        QTest::newRow("English") << 1 << "start-form-en-2x.png";
    }
    void screenshots()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        // The row's number is the item in the language group: 0 for French, 1 for English.
        pickLanguage(language);
        QVERIFY(f->RGMENU1->isVisible());
        QVERIFY(testing::SaveScreenshot(*f, file));
    }
};

// Written out in place of QTEST_MAIN because Qt reads the scale factor while the application
// object is being built, so the variable must be set before that.
int main(int argc, char** argv)
{
    // Every window at twice the pixels, as on a high-density screen.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    // Font sizes in points are converted at 96 dots per inch, whatever the screen reports.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestHiDpi test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
