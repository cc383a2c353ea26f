/*
 * Runs a print command's documents into one continuous document, for a preview window or a PDF
 * file. The run draws on a OneDocumentPrinter, which turns each of its documents into pages of a
 * single target document. In the preview that target wraps the QPrinter the dialog hands over; in
 * the export it is a QtPrinter with a file name. The target's document stays open from one
 * document of the run to the next, so finish() has to follow the run to complete it.
 */
#include "platform/PreviewAndExport.h"

#include "platform/ErrorReport.h"
#include "platform/Modal.h"
#include "platform/PainterCanvas.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace kalvent::platform {

// ---------------------------------------------------------------------------

OneDocumentPrinter::OneDocumentPrinter(Printer& target) : m_target(target)
{
    m_sink.setRecording(false);
}

void OneDocumentPrinter::begin()
{
    if (m_begun)
        return;
    m_target.beginDoc();
    m_begun = true;
}

void OneDocumentPrinter::finish()
{
    if (!m_begun)
        return;
    // Cleared before the target's endDoc, which can throw: a second finish() then does nothing.
    m_begun = false;
    m_inDocument = false;
    m_target.endDoc();
}

void OneDocumentPrinter::beginDoc()
{
    if (m_inDocument)
        throw PrinterError("Printing is already in progress");
    try {
        // After begin() the target already has its blank first page while m_pages is still 0, so
        // neither branch runs and the first document uses that page. A run of a two-page and a
        // one-page document ends with m_documents 2 and m_pages 3.
        if (!m_begun) {
            m_target.beginDoc();
            m_begun = true;
        } else if (m_pages > 0) {
            m_target.newPage();
        }
    } catch (...) {
        // Remembered as well as thrown, because a run may report the exception itself and return
        // normally; printRunToPdf then still learns of it from failed().
        m_failed = true;
        throw;
    }
    ++m_documents;
    ++m_pages;
    m_inDocument = true;
    // Each document of the run begins as a document of its own would.
    Canvas& page = m_target.canvas();
    page.setFont(Font{});
    page.setPen(Pen{});
    page.setBrushColor(QColor());
}

void OneDocumentPrinter::newPage()
{
    if (!m_inDocument)
        return;
    m_target.newPage();
    ++m_pages;
}

void OneDocumentPrinter::endDoc()
{
    // The target's document stays open here; until the next beginDoc, canvas() gives the sink.
    m_inDocument = false;
}

void OneDocumentPrinter::abandonDoc()
{
    // Pages already drawn stay in the target and in m_pages; the flag is what makes printRunToPdf
    // give up the file.
    m_inDocument = false;
    m_failed = true;
}

Canvas& OneDocumentPrinter::canvas()
{
    if (m_inDocument)
        return m_target.canvas();
    return m_sink;
}

// ---------------------------------------------------------------------------

BorrowedQPrinter::BorrowedQPrinter(QPrinter& printer) : m_printer(printer)
{
    m_sink.setRecording(false);
}

BorrowedQPrinter::~BorrowedQPrinter()
{
    endDoc();
}

void BorrowedQPrinter::beginDoc()
{
    if (m_painter)
        throw PrinterError("Printing is already in progress");
    // Held locally until begin() succeeds, so that a failed start leaves printing() false and a
    // later beginDoc can try again.
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(&m_printer))
        throw PrinterError("The printer could not start the document.");
    m_painter = std::move(painter);
    m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_printer.resolution());
}

void BorrowedQPrinter::newPage()
{
    if (m_painter)
        m_printer.newPage();
}

void BorrowedQPrinter::endDoc()
{
    if (!m_painter)
        return;
    // The canvas holds a reference to the painter, so it goes first.
    m_canvas.reset();
    m_painter->end();
    m_painter.reset();
}

int BorrowedQPrinter::pageWidth() const
{
    return m_printer.width();
}

int BorrowedQPrinter::pageHeight() const
{
    return m_printer.height();
}

int BorrowedQPrinter::pixelsPerInch() const
{
    return m_printer.resolution();
}

Canvas& BorrowedQPrinter::canvas()
{
    if (m_canvas)
        return *m_canvas;
    return m_sink;
}

// ---------------------------------------------------------------------------

PrintPreviewWindow::PrintPreviewWindow(QPrinter* printer, QWidget* parent, PrintRun run)
    : QPrintPreviewDialog(printer, parent), m_run(std::move(run))
{
    setObjectName(QStringLiteral("PrintPreview"));
    connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* target) {
        BorrowedQPrinter pages(*target);
        drawPages(pages);
    });
    // The print button prints the run as its print command does (the same
    // documents on the program's printer, its failures reported the same
    // way), rather than the preview's pages on the preview's printer. The
    // button is found by the text Qt gives it, in Qt's own translation.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : findChildren<QAction*>()) {
        if (action->text() != printText)
            continue;
        // Cuts all connections from this signal to the dialog, so that Qt's own print handling
        // does not run beside requestPrint.
        disconnect(action, &QAction::triggered, this, nullptr);
        connect(action, &QAction::triggered, this, &PrintPreviewWindow::requestPrint);
    }
}

int PrintPreviewWindow::drawPages(Printer& onto)
{
    OneDocumentPrinter pages(onto);
    if (m_run)
        m_run(pages);
    // A failure to end the document is reported here, and the count of pages drawn is still
    // returned.
    try {
        pages.finish();
    } catch (...) {
        reportError(currentFailureText());
    }
    return pages.pages();
}

int PrintPreviewWindow::pageCount()
{
    auto* preview = findChild<QPrintPreviewWidget*>();
    if (preview == nullptr)
        return 0;
    // This makes the preview ask for its pages again, so each call runs the whole print run once
    // more.
    preview->updatePreview();
    return preview->pageCount();
}

void PrintPreviewWindow::requestPrint()
{
    m_printRequested = true;
    accept();
}

namespace {

// A whole A4 page without margins, as the PDF files have.
std::unique_ptr<QPrinter> wholeA4Printer()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setFullPage(true);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return printer;
}

} // namespace

bool runPrintPreview(QWidget* parent, const PrintRun& run)
{
    QPrinter* printer = currentPrinter().qprinter();
    // Declared before the window, so that it outlives the dialog that draws on it.
    std::unique_ptr<QPrinter> spare;
    if (printer == nullptr) {
        spare = wholeA4Printer();
        printer = spare.get();
    }
    PrintPreviewWindow window(printer, parent, run);
    showModal(window);
    return window.printRequested();
}

bool printRunToPdf(const QString& fileName, const PrintRun& run, int* pages)
{
    // Set at once, so that the count is 0 after a throw or a failed run. A run that draws no page
    // also leaves it 0, but returns true and puts no file in place.
    if (pages != nullptr)
        *pages = 0;
    QtPrinter pdf(fileName);
    OneDocumentPrinter document(pdf);
    // The new file first: a name that cannot be written fails before
    // anything is drawn.
    document.begin();
    run(document);
    // Without a finish the drawn pages and the new file beside the name are
    // thrown away when `pdf` goes.
    if (document.failed() || document.pages() == 0)
        return !document.failed();
    document.finish();
    // Only after finish(), which throws when the file cannot be put in place.
    if (pages != nullptr)
        *pages = document.pages();
    return true;
}

} // namespace kalvent::platform
