/*
 * Checks the drawing layer from font mapping up to a finished PDF. Recording canvases and printers
 * keep the calls made on them, so those tests read back arguments and pen or font state. The
 * painter canvas is judged by its effect: the painter's own pen and font, pixels in an image, or a
 * PDF that is rendered again and measured. Painting has to end before its result is read, so
 * painters sit in inner blocks and documents are closed first. The tests share no fixture; the
 * print dialog script and the current printer outlive a test, so the tests that set them put them
 * back.
 */
#include "platform/Fonts.h"
#include "platform/PainterCanvas.h"
#include "platform/Printer.h"
#include "platform/RecordingCanvas.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace kalvent;
using namespace kalvent::platform;

// Qt Test runs the private slots in declaration order. A slot whose name ends in _data fills a
// table, and the slot of the same name without that ending runs once per row, reading its columns
// with QFETCH. A failing QVERIFY or QCOMPARE returns from the slot at once, so the statements
// after it are skipped.
class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void faceMapping_data();
    void faceMapping();
    void fontHeight_data();
    void fontHeight();
    void recordingKeepsCallsWithState();
    void recordingTextModel();
    void painterDrawsLinesAndDots();
    void painterTextAtTopLeft();
    void painterFontHeightIsPixelSize();
    void paperPenWidth_data();
    void paperPenWidth();
    void screenPenUnchanged_data();
    void screenPenUnchanged();
    void paperLinesMeasured_data();
    void paperLinesMeasured();
    void recordingPrinterPages();
    void recordingPrinterFailure();
    void pdfPrinterWritesA4();
    void pdfPrinterUnwritable();
    void printDialogScript_data();
    void printDialogScript();
    void currentPrinterInstalled();
};

void TestCanvas::faceMapping_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("heavy");
    QTest::newRow("screen face") << "MS Sans Serif"
                                 << "Liberation Sans" << false;
    // Differs from the row above only in letter case and must reach the same family.
    QTest::newRow("paper spelling") << "Ms sans Serif"
                                    << "Liberation Sans" << false;
    QTest::newRow("serif") << "Times New Roman"
                           << "Liberation Serif" << false;
    // The substitute family has no "Black" in its name, so the heaviness has to travel in the font
    // weight instead; this is the only row that expects it.
    QTest::newRow("black") << "Arial Black"
                           << "DejaVu Sans" << true;
    // A face without a substitute passes through under its own name.
    QTest::newRow("unknown kept") << "DejaVu Serif"
                                  << "DejaVu Serif" << false;
}

void TestCanvas::faceMapping()
{
    QFETCH(QString, face);
    QFETCH(QString, family);
    QFETCH(bool, heavy);
    QCOMPARE(MappedFamily(face), family);
    Font font;
    font.face = face;
    // A negative height gives the character size in pixels, so -20 must come out as pixel size 20,
    // whatever the 96 ppi passed below.
    font.height = -20;
    const QFont qfont = ToQFont(font, 96);
    QCOMPARE(qfont.family(), family);
    // Compares two truth values, so the check works both ways: "Arial Black" must give
    // QFont::Black, and the other faces must not.
    QCOMPARE(qfont.weight() == QFont::Black, heavy);
    QCOMPARE(qfont.pixelSize(), 20);
}

// The expected height is -(points × ppi / 72), rounded to a whole pixel: 8 × 96 / 72 = 10.67 gives
// -11, and 20 × 600 / 72 = 166.67 gives -167.
void TestCanvas::fontHeight_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("height");
    QTest::newRow("8 pt on screen") << 8 << 96 << -11;
    QTest::newRow("8 pt at 600") << 8 << 600 << -67;
    QTest::newRow("12 pt at 600") << 12 << 600 << -100;
    QTest::newRow("20 pt at 600") << 20 << 600 << -167;
    // 9 × 1200 / 72 = 150 exactly; 3 × 300 / 72 = 12.5 rounds to even.
    QTest::newRow("exact") << 9 << 1200 << -150;
    // Rounding halves away from zero would give -13 here, so this row pins down the rounding rule.
    QTest::newRow("half to even") << 3 << 300 << -12;
}

void TestCanvas::fontHeight()
{
    QFETCH(int, points);
    QFETCH(int, ppi);
    QFETCH(int, height);
    RecordingCanvas canvas(ppi);
    canvas.setFontSize(points);
    QCOMPARE(canvas.font().height, height);
    QCOMPARE(canvas.font().size, points);
    // The way back: setting the height must recover the point size although the height was
    // rounded. For example, 12 px at 300 ppi is 12 × 72 / 300 = 2.88, which gives 3 points again.
    canvas.setFontHeight(height);
    QCOMPARE(canvas.font().size, points);
}

void TestCanvas::recordingKeepsCallsWithState()
{
    RecordingCanvas canvas(600);
    canvas.moveTo(10, 20);
    // The pen is changed between the move and the line, so the line's record must hold the state
    // at the time of drawing, not that of the earlier move.
    canvas.setPen(Pen{Qt::red, 2, PenStyle::Dot});
    canvas.lineTo(30, 40);
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontSize(14);
    canvas.setFontStyle(fsItalic | fsBold);
    canvas.setFontColor(Qt::blue);
    canvas.textOut(5, 6, QStringLiteral("Client :"));
    canvas.stretchDraw(QRect(1, 2, 30, 40), QImage(8, 4, QImage::Format_RGB32));

    const auto& calls = canvas.calls();
    // Only the move, the line, the text and the picture count as calls. The pen and font setters
    // add no entry; their effect shows in the state stored with the later calls.
    QCOMPARE(calls.size(), std::size_t(4));
    QCOMPARE(calls[0].kind, CanvasCall::MoveTo);
    QCOMPARE(calls[1].kind, CanvasCall::LineTo);
    // lineTo is given only its end point; the start comes from the pen position left by moveTo.
    QCOMPARE(calls[1].from, QPoint(10, 20));
    QCOMPARE(calls[1].to, QPoint(30, 40));
    QCOMPARE(calls[1].pen.color, QColor(Qt::red));
    QCOMPARE(calls[1].pen.width, 2);
    QCOMPARE(calls[1].pen.style, PenStyle::Dot);
    // The ends are passed in reverse on purpose: hasLine must find a line whichever way it was
    // drawn.
    QVERIFY(canvas.hasLine(QPoint(30, 40), QPoint(10, 20)));
    const CanvasCall* text = canvas.findText(QStringLiteral("Client :"));
    QVERIFY(text != nullptr);
    QCOMPARE(text->to, QPoint(5, 6));
    QCOMPARE(text->font.face, QStringLiteral("Times New Roman"));
    QCOMPARE(text->font.size, 14);
    // 14 × 600 / 72 = 116.67, rounded to 117 and stored as negative.
    QCOMPARE(text->font.height, -117);
    QCOMPARE(text->font.style, unsigned(fsItalic | fsBold));
    QCOMPARE(text->font.color, QColor(Qt::blue));
    QCOMPARE(calls[3].rect, QRect(1, 2, 30, 40));
    QCOMPARE(calls[3].pictureSize, QSize(8, 4));
}

// The recording canvas measures text by a fixed rule instead of real font metrics, so results
// don't depend on the installed fonts. At height -100 each character is 50 wide, half the height,
// and a line is 120 high, 1.2 times the height.
void TestCanvas::recordingTextModel()
{
    RecordingCanvas canvas(600);
    canvas.setFontSize(12); // height -100
    QCOMPARE(canvas.textWidth(QStringLiteral("KALVENT")), 7 * 50);
    QCOMPARE(canvas.textHeight(QStringLiteral("KALVENT")), 120);
    canvas.textOut(100, 200, QStringLiteral("abc"));
    // textOut moves the pen to the end of the text: 100 + 3 × 50 = 250. The y coordinate stays at
    // the top of the text.
    QCOMPARE(canvas.penPos(), QPoint(250, 200));
}

void TestCanvas::painterDrawsLinesAndDots()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter and canvas live in this block so that painting has ended before the pixels
        // are read below.
        QPainter painter(&image);
        PainterCanvas canvas(painter, 96);
        canvas.moveTo(2, 5);
        canvas.lineTo(30, 5);
        QCOMPARE(canvas.penPos(), QPoint(30, 5));
        canvas.setPen(Pen{Qt::black, 1, PenStyle::Dot});
        canvas.moveTo(2, 12);
        canvas.lineTo(30, 12);
        canvas.setBrushColor(Qt::red);
        canvas.fillRect(QRect(35, 0, 5, 5));
    }
    int solid = 0;
    int dotted = 0;
    for (int x = 2; x < 30; ++x) {
        solid += image.pixelColor(x, 5) == QColor(Qt::black);
        dotted += image.pixelColor(x, 12) == QColor(Qt::black);
    }
    // The end point is not drawn: from x 2 to 30 the line inks pixels 2 to 29, which is 28 pixels.
    QCOMPARE(solid, 28);
    // The bounds are loose because the exact dot pattern is Qt's. They only rule out a line that
    // is nearly empty or nearly solid.
    QVERIFY2(dotted > 5 && dotted < 24, qPrintable(QString::number(dotted)));
    QCOMPARE(image.pixelColor(37, 2), QColor(Qt::red));
}

void TestCanvas::painterTextAtTopLeft()
{
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    int width = 0;
    int height = 0;
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter, 96);
        Font font;
        font.height = -11;
        canvas.setFont(font);
        canvas.setBrushColor(Qt::yellow);
        canvas.textOut(20, 30, QStringLiteral("Rendement %"));
        width = canvas.textWidth(QStringLiteral("Rendement %"));
        height = canvas.textHeight(QStringLiteral("Rendement %"));
    }
    // The cell is filled with the brush from its top-left corner; ink stays
    // inside the cell.
    QCOMPARE(image.pixelColor(20, 30), QColor(Qt::yellow));
    // The pixels just left of and just above the corner stay white, so (20, 30) is the exact
    // top-left of the cell and not a baseline position.
    QCOMPARE(image.pixelColor(19, 30), QColor(Qt::white));
    QCOMPARE(image.pixelColor(20, 29), QColor(Qt::white));
    QVERIFY(width > 40);
    QVERIFY(height >= 11);
    // Ink is told from background by lightness. Yellow has lightness 127, so only dark glyph
    // pixels fall below 100.
    bool ink = false;
    for (int y = 30; y < 30 + height; ++y) {
        for (int x = 20; x < 20 + width; ++x)
            ink = ink || image.pixelColor(x, y).lightness() < 100;
    }
    QVERIFY(ink);
    // The rows directly above and below the cell are checked over the full image width. The limit
    // of 200 catches the yellow fill (127) as well as glyph ink, so the cell may not be taller
    // than textHeight reports.
    for (int x = 0; x < 200; ++x) {
        QVERIFY(image.pixelColor(x, 29).lightness() > 200);
        QVERIFY(image.pixelColor(x, 30 + height).lightness() > 200);
    }
}

void TestCanvas::painterFontHeightIsPixelSize()
{
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    // The resolution is passed explicitly and counts instead of the image's own: 12 points at 600
    // ppi make 100 pixels. The setters must reach the painter's font at once, as it is read below
    // without drawing anything.
    PainterCanvas canvas(painter, 600);
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontSize(12);
    QCOMPARE(canvas.font().height, -100);
    QCOMPARE(painter.font().pixelSize(), 100);
    QCOMPARE(painter.font().family(), QStringLiteral("Liberation Serif"));
    // The expected width is measured with the painter's font on the same image, so the test
    // doesn't depend on the metrics of one font version.
    QCOMPARE(canvas.textWidth(QStringLiteral("Customer :")),
             QFontMetrics(painter.font(), &image).horizontalAdvance(QStringLiteral("Customer :")));
}

// Lines in device pixels on a paper device are held to 0.2 mm, and the
// 2-pixel table rules to 0.35 mm; a width already above that is kept.
void TestCanvas::paperPenWidth_data()
{
    QTest::addColumn<bool>("printer"); // QPrinter, else QPdfWriter
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::addColumn<double>("pixels");
    // 0.2 mm = 2.362 px at 300 dpi, 9.449 px at 1200; 0.35 mm = 4.134 and
    // 16.535 px.
    QTest::newRow("pdf 300, 1 px") << false << 300 << 1 << 0.2 / 25.4 * 300;
    QTest::newRow("pdf 300, 2 px") << false << 300 << 2 << 0.35 / 25.4 * 300;
    QTest::newRow("pdf 1200, 1 px") << false << 1200 << 1 << 0.2 / 25.4 * 1200;
    QTest::newRow("pdf 1200, 2 px") << false << 1200 << 2 << 0.35 / 25.4 * 1200;
    // A zero width gets the same minimum as width 1, not that of the 2-pixel rules.
    QTest::newRow("pdf 1200, 0 px as 1") << false << 1200 << 0 << 0.2 / 25.4 * 1200;
    // 6 px at 300 dpi is 0.51 mm, already above both minimums.
    QTest::newRow("pdf 300, 6 px kept") << false << 300 << 6 << 6.0;
    QTest::newRow("printer 300, 1 px") << true << 300 << 1 << 0.2 / 25.4 * 300;
    QTest::newRow("printer 1200, 2 px") << true << 1200 << 2 << 0.35 / 25.4 * 1200;
}

void TestCanvas::paperPenWidth()
{
    QFETCH(bool, printer);
    QFETCH(int, dpi);
    QFETCH(int, width);
    QFETCH(double, pixels);
    // Declared before the device so that it is destroyed after it: the PDF is closed before its
    // directory is removed.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pen.pdf"));
    std::unique_ptr<QPaintDevice> device;
    if (printer) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        // The resolution has to be set before the painter opens the device, because a running
        // print job no longer takes a change.
        p->setResolution(dpi);
        device = std::move(p);
    } else {
        auto w = std::make_unique<QPdfWriter>(file);
        w->setResolution(dpi);
        device = std::move(w);
    }
    QPainter painter(device.get());
    QVERIFY(painter.isActive());
    // Without a resolution argument the canvas takes it from the device, which the next check
    // confirms.
    PainterCanvas canvas(painter);
    QCOMPARE(canvas.pixelsPerInch(), dpi);
    canvas.setPen(Pen{Qt::black, width, PenStyle::Solid});
    canvas.moveTo(100, 100);
    canvas.lineTo(1000, 100);
    QVERIFY2(qAbs(painter.pen().widthF() - pixels) < 1e-9,
             qPrintable(QString::number(painter.pen().widthF())));
    QCOMPARE(canvas.pen().width, width); // the drawing's own pen is kept
    // The dotted pen is held to the same width.
    canvas.setPen(Pen{Qt::black, width, PenStyle::Dot});
    // Continues from (1000, 100), where the previous line left the pen.
    canvas.lineTo(1000, 1000);
    QCOMPARE(painter.pen().style(), Qt::DotLine);
    QVERIFY(qAbs(painter.pen().widthF() - pixels) < 1e-9);
    painter.end();
}

// The screen (a widget's or an image's pixels) keeps the widths, whatever
// resolution the device claims.
void TestCanvas::screenPenUnchanged_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("width");
    QTest::newRow("96 dpi, 1 px") << 96 << 1;
    QTest::newRow("96 dpi, 2 px") << 96 << 2;
    QTest::newRow("image at 1200 dpi, 1 px") << 1200 << 1;
    QTest::newRow("image at 1200 dpi, 2 px") << 1200 << 2;
}

// An image that claims 1200 dpi would get a line of 9.4 pixels if it were treated as paper. The
// test looks at both the painter's pen and the pixels drawn.
void TestCanvas::screenPenUnchanged()
{
    QFETCH(int, dpi);
    QFETCH(int, width);
    QImage image(40, 20, QImage::Format_RGB32);
    // Qt keeps an image's resolution in dots per metre: 1200 dpi becomes 47244.
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterCanvas canvas(painter);
        canvas.setPen(Pen{Qt::black, width, PenStyle::Solid});
        canvas.moveTo(2, 10);
        canvas.lineTo(30, 10);
        QCOMPARE(painter.pen().widthF(), double(width));
        // A square cap would lengthen the line by half its width at each end and spoil the count
        // of 28 below.
        QCOMPARE(painter.pen().capStyle(), Qt::FlatCap);
    }
    // Exactly `width` rows of ink, from x 2 to 29: flat ends.
    int rows = 0;
    for (int y = 0; y < 20; ++y) {
        int ink = 0;
        for (int x = 0; x < 40; ++x)
            ink += image.pixelColor(x, y) == QColor(Qt::black);
        // A row is either untouched or inked over the full length, so ragged ends or a partly
        // covered row fail here.
        QVERIFY(ink == 0 || ink == 28);
        rows += ink > 0;
    }
    QCOMPARE(rows, width);
}

// The printer draws a 1-pixel and a 2-pixel line into a PDF at 300 and
// 1200 dpi; poppler renders the page at 1200 dpi and the lines' dark rows
// are measured.
void TestCanvas::paperLinesMeasured_data()
{
    QTest::addColumn<int>("dpi");
    QTest::newRow("300 dpi") << 300;
    QTest::newRow("1200 dpi") << 1200;
}

void TestCanvas::paperLinesMeasured()
{
    QFETCH(int, dpi);
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        QSKIP("poppler-utils (pdftoppm) is not installed");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lines.pdf"));
    QtPrinter printer(file);
    // Set before beginDoc, so that the document is opened at this resolution.
    printer.qprinter()->setResolution(dpi);
    printer.beginDoc();
    QCOMPARE(printer.pixelsPerInch(), dpi);
    // Lines across the page at 20 and 40 mm down, from 20 to 120 mm.
    auto mm = [dpi](double v) { return qRound(v / 25.4 * dpi); };
    Canvas& canvas = printer.canvas();
    canvas.setPen(Pen{Qt::black, 1, PenStyle::Solid});
    canvas.moveTo(mm(20), mm(20));
    canvas.lineTo(mm(120), mm(20));
    canvas.setPen(Pen{Qt::black, 2, PenStyle::Solid});
    canvas.moveTo(mm(20), mm(40));
    canvas.lineTo(mm(120), mm(40));
    // The file must be complete before pdftoppm opens it.
    printer.endDoc();

    // A strip at x = 70 mm, 10 to 50 mm down, at 1200 dpi.
    constexpr int render = 1200;
    // Converts millimetres to pixels of the rendered page, not of the printer: 10 mm becomes 472
    // and 40 mm becomes 1890, whatever dpi the PDF was made at.
    auto rx = [](double v) { return QString::number(qRound(v / 25.4 * render)); };
    QProcess tool;
    // Only a strip 4 pixels wide is rendered, since a full page at 1200 dpi would be large. With
    // -gray and -singlefile the output is named strip.pgm, without a page number.
    tool.start(pdftoppm,
               {QStringLiteral("-r"), QString::number(render), QStringLiteral("-gray"),
                QStringLiteral("-singlefile"), QStringLiteral("-x"), rx(70), QStringLiteral("-y"),
                rx(10), QStringLiteral("-W"), QStringLiteral("4"), QStringLiteral("-H"), rx(40),
                file, dir.filePath(QStringLiteral("strip"))});
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitCode(), 0);
    const QImage strip(dir.filePath(QStringLiteral("strip.pgm")));
    QVERIFY(!strip.isNull());
    // Dark rows (at least half ink) above and below 30 mm, in millimetres.
    double thickness[2] = {0, 0};
    // The strip starts at 10 mm and is 40 mm high, so its middle lies at 30 mm, between the lines
    // at 20 and 40 mm. Each dark row is added to the line on its side.
    const int middle = strip.height() / 2;
    for (int y = 0; y < strip.height(); ++y) {
        if (qGray(strip.pixel(1, y)) < 128)
            thickness[y < middle ? 0 : 1] += 25.4 / render;
    }
    const double pixel = 25.4 / render;
    // One render pixel is 0.021 mm. The tolerance allows for lines that don't fall on whole
    // pixels: 0.2 mm is 9.4 rows, and 9 to 11 pass; 0.35 mm is 16.5 rows, and 16 to 18 pass.
    QVERIFY2(thickness[0] >= 0.2 - pixel && thickness[0] <= 0.2 + 2 * pixel,
             qPrintable(QStringLiteral("1-pixel line %1 mm").arg(thickness[0])));
    QVERIFY2(thickness[1] >= 0.35 - pixel && thickness[1] <= 0.35 + 2 * pixel,
             qPrintable(QStringLiteral("2-pixel line %1 mm").arg(thickness[1])));
}

void TestCanvas::recordingPrinterPages()
{
    RecordingPrinter printer;
    // An A4 sheet at 600 ppi: 210 / 25.4 × 600 = 4960.6 and 297 / 25.4 × 600 = 7015.7, both
    // rounded.
    QCOMPARE(printer.pageWidth(), 4961);
    QCOMPARE(printer.pageHeight(), 7016);
    QCOMPARE(printer.pixelsPerInch(), 600);
    QVERIFY(!printer.printing());

    // Outside a document nothing is kept.
    printer.canvas().lineTo(1, 1);

    printer.beginDoc();
    QVERIFY(printer.printing());
    printer.canvas().setFontSize(14);
    printer.canvas().textOut(1, 2, QStringLiteral("page 1"));
    printer.newPage();
    QCOMPARE(printer.canvas().font().size, 14); // carried over
    printer.canvas().textOut(1, 2, QStringLiteral("page 2"));
    printer.endDoc();
    printer.canvas().textOut(1, 2, QStringLiteral("after"));
    // A document with nothing drawn still has one page, because beginDoc opens the first page
    // itself.
    printer.beginDoc();
    printer.endDoc();

    QCOMPARE(printer.documents().size(), std::size_t(2));
    QCOMPARE(printer.endedDocuments(), 2);
    const auto pages = printer.pages();
    // pages() runs across documents: two pages from the first and one from the second.
    QCOMPARE(pages.size(), std::size_t(3));
    // Just the text: the line drawn before beginDoc was dropped, and setting the font size is not
    // a call.
    QCOMPARE(pages[0]->calls().size(), std::size_t(1));
    QVERIFY(pages[0]->findText(QStringLiteral("page 1")));
    QVERIFY(pages[1]->findText(QStringLiteral("page 2")));
    QVERIFY(pages[2]->calls().empty());
}

void TestCanvas::recordingPrinterFailure()
{
    RecordingPrinter printer;
    // Arms a single failure. The failed beginDoc must leave the printer idle, so that a second
    // attempt can succeed.
    printer.failNextBeginDoc(QStringLiteral("no paper"));
    QVERIFY_THROWS_EXCEPTION(PrinterError, printer.beginDoc());
    QVERIFY(!printer.printing());
    printer.beginDoc(); // only the next one fails
    QVERIFY(printer.printing());
    // This one fails for another reason: a document is already open.
    QVERIFY_THROWS_EXCEPTION(PrinterError, printer.beginDoc());
}

void TestCanvas::pdfPrinterWritesA4()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("page.pdf"));
    QtPrinter printer(file);
    QCOMPARE(printer.target(), QtPrinter::Target::PdfFile);
    const int ppi = printer.pixelsPerInch();
    QVERIFY(ppi >= 600);
    // The whole A4 sheet (Qt's A4 is 595 × 842 points), so that millimetres
    // on the page are true to a quarter of a millimetre.
    QVERIFY(qAbs(printer.pageWidth() - 210.0 / 25.4 * ppi) <= ppi / 100.0);
    // The allowed ppi / 100 pixels are a hundredth of an inch, 0.254 mm. Qt's 842 points are
    // 297.04 mm, well inside it.
    QVERIFY(qAbs(printer.pageHeight() - 297.0 / 25.4 * ppi) <= ppi / 100.0);
    printer.beginDoc();
    Canvas& canvas = printer.canvas();
    QCOMPARE(canvas.pixelsPerInch(), ppi);
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontSize(12);
    canvas.textOut(100, 100, QStringLiteral("KALVENT"));
    canvas.moveTo(100, 300);
    canvas.lineTo(2000, 300);
    printer.newPage();
    // Uses the canvas reference taken before newPage, which must now draw on the second page.
    canvas.textOut(100, 100, QStringLiteral("2"));
    printer.endDoc();
    QVERIFY(!printer.printing());
    QFile pdf(file);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF"));
    // The page tree of a PDF states its number of pages, so this shows that newPage really made a
    // second one.
    QVERIFY(bytes.contains("/Count 2"));
}

void TestCanvas::pdfPrinterUnwritable()
{
    QtPrinter printer(QStringLiteral("/nonexistent-folder/none/page.pdf"));
    QVERIFY_THROWS_EXCEPTION(PrinterError, printer.beginDoc());
    QVERIFY(!printer.printing());
    printer.canvas().lineTo(5, 5); // a sink, no crash
    // Ending a document that never started must return quietly; an exception here would fail the
    // test.
    printer.endDoc();
}

void TestCanvas::printDialogScript_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestCanvas::printDialogScript()
{
    QFETCH(bool, answer);
    // The counter runs on across the rows of this test, so only its increase is checked.
    const int before = printDialogRuns();
    setPrintDialogScript([answer] { return answer; });
    QCOMPARE(runPrintDialog(nullptr), answer);
    QCOMPARE(printDialogRuns(), before + 1);
    // Removes the script, so that later tests don't get this row's answer.
    setPrintDialogScript({});
}

void TestCanvas::currentPrinterInstalled()
{
    RecordingPrinter printer;
    // The printer is a local object, so it has to be uninstalled before this function returns;
    // otherwise the installed pointer would dangle.
    setCurrentPrinter(&printer);
    QCOMPARE(&currentPrinter(), static_cast<Printer*>(&printer));
    setCurrentPrinter(nullptr);
    // With null installed, currentPrinter() still returns a reference, but to some other printer.
    QVERIFY(&currentPrinter() != static_cast<Printer*>(&printer));
}

// Supplies main() and creates the application object before the tests run, which QFont and
// QPainter text need. The moc output is included after it because the Q_OBJECT class is defined in
// a .cpp file.
QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
