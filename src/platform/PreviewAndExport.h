#pragma once

#include "platform/Printer.h"

#include <QPrintPreviewDialog>
#include <QString>
#include <functional>
#include <memory>

class QPainter;

namespace kalvent::platform {

// What a print command prints: its print documents, drawn on the printer
// it is given. The print command runs it on currentPrinter(); the preview
// and the PDF export run the same on printers of their own.
using PrintRun = std::function<void(Printer&)>;

// The documents of a print run as the pages of one document of `target`:
// the first document begins the target's document (unless begin() has),
// each later one begins a new page of it. Every document starts from the
// canvas state a new document has (default font, pen and no brush), so
// that a page looks as it does printed on its own. finish() ends the
// target's document.
class OneDocumentPrinter : public Printer {
public:
    explicit OneDocumentPrinter(Printer& target);

    // Begins the target's document now; throws PrinterError.
    void begin();
    // Ends the target's document; without one it does nothing.
    void finish();

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    void abandonDoc() override;
    bool printing() const override { return m_inDocument; }

    int pageWidth() const override { return m_target.pageWidth(); }
    int pageHeight() const override { return m_target.pageHeight(); }
    int pixelsPerInch() const override { return m_target.pixelsPerInch(); }

    Canvas& canvas() override;

    // The documents of the run begun so far, and its pages.
    int documents() const { return m_documents; }
    int pages() const { return m_pages; }
    // True once a document of the run failed (it could not begin, or its
    // drawing failed and it was abandoned).
    bool failed() const { return m_failed; }

private:
    Printer& m_target;
    bool m_begun = false;
    bool m_inDocument = false;
    bool m_failed = false;
    int m_documents = 0;
    int m_pages = 0;
    RecordingCanvas m_sink;
};

// A printer on a QPrinter that belongs to someone else: the preview's,
// which it hands over each time it wants its pages drawn.
class BorrowedQPrinter : public Printer {
public:
    explicit BorrowedQPrinter(QPrinter& printer);
    ~BorrowedQPrinter() override;

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    bool printing() const override { return m_painter != nullptr; }

    int pageWidth() const override;
    int pageHeight() const override;
    int pixelsPerInch() const override;

    Canvas& canvas() override;

private:
    QPrinter& m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
    RecordingCanvas m_sink;
};

// The print preview: every document of the run as a page of one
// QPrintPreviewDialog, drawn on the preview's printer by the run itself.
// Its print button closes it and asks for the run to be printed as the
// print command prints it (runPrintPreview returns true).
class PrintPreviewWindow : public QPrintPreviewDialog {
    Q_OBJECT
public:
    PrintPreviewWindow(QPrinter* printer, QWidget* parent, PrintRun run);

    // Draws the run's documents as the pages of one document on `onto`;
    // returns the number of pages drawn. The preview's own pages come from
    // here too.
    int drawPages(Printer& onto);
    // The number of pages the preview shows, brought up to date first.
    int pageCount();
    // What the print button does: closes the window with a print asked.
    void requestPrint();
    bool printRequested() const { return m_printRequested; }

private:
    PrintRun m_run;
    bool m_printRequested = false;
};

// Shows the preview of `run` over `parent` through showModal (a test's modal
// handler receives the PrintPreviewWindow). Returns true when the user
// asked to print from it. The preview takes the page of the program's
// printer (its printable area), or a whole A4 page when that printer has
// no QPrinter.
bool runPrintPreview(QWidget* parent, const PrintRun& run);

// Writes the documents of `run` as the pages of one PDF file at `fileName`,
// A4 without margins. The file is first made new beside the name and
// replaces it only once it is complete; a link planted at the name is
// replaced, never followed. Throws PrinterError with the system's reason
// when the file cannot be made, written or put in place; returns false
// when a document of the run failed (the run has reported it). In both
// cases nothing at `fileName` has changed. `pages`, when given, receives
// the number of pages written.
bool printRunToPdf(const QString& fileName, const PrintRun& run, int* pages = nullptr);

} // namespace kalvent::platform
