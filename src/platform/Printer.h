#pragma once

#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

class QPainter;
class QPrinter;
class QTemporaryDir;
class QWidget;

namespace kalvent::storage {
class ReplacingFile;
}

namespace kalvent::platform {

class PainterCanvas;

// A printer that cannot start a document (none installed, a file that
// cannot be written). It escapes the print command's handler and is shown
// by the generic error report.
class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The printer object the printouts draw on: a document of pages, each page
// a canvas in device pixels. Width and height are those of the printable
// area; the printouts map their A4 millimetres onto it.
class Printer {
public:
    virtual ~Printer() = default;

    // Starts a document with its first page; throws PrinterError.
    virtual void beginDoc() = 0;
    virtual void newPage() = 0;
    // Ends the document: the pages go to the printer. Without a document
    // it does nothing.
    virtual void endDoc() = 0;
    // Ends a document whose drawing failed. By default it ends it like
    // endDoc; a printer that gathers documents may drop it instead.
    virtual void abandonDoc() { endDoc(); }
    virtual bool printing() const = 0;

    virtual int pageWidth() const = 0;  // printable area, device pixels
    virtual int pageHeight() const = 0; // printable area, device pixels
    virtual int pixelsPerInch() const = 0;

    // The canvas of the current page. Outside a document it is a sink that
    // keeps font and pen but draws nothing.
    virtual Canvas& canvas() = 0;

    // The Qt printer behind it, for the print dialog; nullptr when none.
    virtual QPrinter* qprinter() { return nullptr; }

    // The PDF file that the last document went to in place of paper, on a
    // system without any printer: a new file of the print folder, or the
    // file chosen in the print dialog. Empty when it went to a printer or
    // to a file that the caller named.
    virtual QString standInFile() const { return {}; }

    // Around the print dialog. Before it shows, a printer that writes files
    // in place of paper proposes a new file, so that the dialog offers no
    // file that exists already. Once the user has confirmed, the documents
    // of the print that follows go where the dialog says; after that print
    // the printer goes back to its own choice.
    virtual void prepareDialog() {}
    virtual void useDialogChoice() {}
    virtual void endDialogPrint() {}
};

// Where the program's printer puts its documents on a system without any
// printer: each document becomes <folder>/<date>_<time>.pdf, named from the
// date and time it began and never from typed text. The program sets it at
// start to the "Prints" folder beside its data file; while it is empty, such
// a printer cannot begin a document.
void setPrintFolder(const QString& folder);
QString printFolder();

// A printer on QPrinter at high resolution, A4 portrait.
class QtPrinter : public Printer {
public:
    enum class Target {
        System,  // the system's default printer; printable area of the page
        PdfFile, // a PDF file of the whole A4 page, no margins
    };

    // The system's default printer. When the system has no printer at all,
    // each document goes to a new PDF file in printFolder() instead.
    QtPrinter();
    // A PDF file at `fileName`, rewritten by each document.
    //
    // A PDF document is drawn in a private folder and written, when it
    // ends, to a new file made beside its name at beginDoc, which then
    // replaces the name (a link planted there is replaced, never followed).
    // A file that cannot be made fails beginDoc; one that cannot be written
    // or put in place fails endDoc; both throw PrinterError with the
    // system's reason and leave nothing behind.
    explicit QtPrinter(const QString& fileName);
    ~QtPrinter() override;

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    bool printing() const override { return m_painter != nullptr; }

    int pageWidth() const override;
    int pageHeight() const override;
    int pixelsPerInch() const override;

    Canvas& canvas() override;
    QPrinter* qprinter() override { return m_printer.get(); }

    Target target() const { return m_target; }
    // The PDF file of the last document begun (PDF targets only).
    QString outputFileName() const;
    QString standInFile() const override;

    void prepareDialog() override;
    void useDialogChoice() override;
    void endDialogPrint() override;

private:
    // The file of the next document of a print to the file chosen in the
    // dialog: that file, then <name>_2.pdf, <name>_3.pdf, ... (the first
    // free one) for the further documents of the same print.
    QString nextChosenFile();

    Target m_target = Target::System;
    bool m_standIn = false; // no system printer: dated files in printFolder()
    QString m_proposedFile; // offered by the dialog
    QString m_chosenFile;   // chosen in the dialog, for the print that follows
    int m_chosenDocuments = 0;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterCanvas> m_canvas;
    RecordingCanvas m_sink;
    QString m_fileName;                             // PDF targets: where the document goes
    std::unique_ptr<QTemporaryDir> m_draft;         // PDF targets: where it is drawn
    std::unique_ptr<storage::ReplacingFile> m_file; // PDF targets: what replaces the name
};

// A printer for the tests: nothing is printed; every page of every
// document is a recording canvas. By default an A4 page at 600 pixels per
// inch, printable over the whole sheet: round(210 / 25.4 × 600) = 4961 by
// round(297 / 25.4 × 600) = 7016 pixels.
class RecordingPrinter : public Printer {
public:
    struct Document {
        std::deque<RecordingCanvas> pages;
    };

    explicit RecordingPrinter(int pixelsPerInch = 600, int width = 4961, int height = 7016);

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    bool printing() const override { return m_printing; }

    int pageWidth() const override { return m_width; }
    int pageHeight() const override { return m_height; }
    int pixelsPerInch() const override { return m_ppi; }

    Canvas& canvas() override;

    // Every document begun, in order, with its pages.
    const std::deque<Document>& documents() const { return m_documents; }
    // The pages of every document, in order.
    std::vector<const RecordingCanvas*> pages() const;
    int endedDocuments() const { return m_ended; }
    // When set, beginDoc fails with PrinterError("message").
    void failNextBeginDoc(const QString& message) { m_failure = message; }
    void reset();

private:
    int m_ppi;
    int m_width;
    int m_height;
    bool m_printing = false;
    int m_ended = 0;
    QString m_failure;
    std::deque<Document> m_documents;
    RecordingCanvas m_sink;
};

// The program's printer, the one every printout draws on. By default a
// QtPrinter on the system printer, created on first use. A test or
// kalvent-cli installs its own (not owned; it must outlive its use);
// nullptr goes back to the default.
Printer& currentPrinter();
void setCurrentPrinter(Printer* printer);

// The print dialog asked before printing from a menu. Returns whether the
// user confirmed. In the program a QPrintDialog on the current printer's
// QPrinter, shown through showModal; a test installs a script that answers
// instead (and counts the runs). An empty script shows the dialog again.
using PrintDialogScript = std::function<bool()>;
void setPrintDialogScript(PrintDialogScript script);
bool runPrintDialog(QWidget* parent);
int& printDialogRuns();

// The print of a menu command: the dialog, then, when the user confirms,
// `print` on the printer and output file chosen there. Returns whether it
// printed.
bool printThroughDialog(QWidget* parent, const std::function<void()>& print);

} // namespace kalvent::platform
