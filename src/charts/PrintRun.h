#pragma once

#include "platform/Canvas.h"
#include "platform/Printer.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace kalvent::charts {

// A printer that writes each document to a PDF file of its own, A4 without
// margins, named by `nameOfDocument` (called with 1 for the first document,
// 2 for the second, ...) when the document begins.
class PdfFilesPrinter : public platform::Printer {
public:
    explicit PdfFilesPrinter(std::function<QString(int)> nameOfDocument);
    ~PdfFilesPrinter() override;

    void beginDoc() override;
    void newPage() override;
    void endDoc() override;
    bool printing() const override;

    int pageWidth() const override;
    int pageHeight() const override;
    int pixelsPerInch() const override;

    platform::Canvas& canvas() override;
    // The printer of the document in progress or of the last one ended.
    QPrinter* qprinter() override;

    // The files of the documents begun, in order.
    const QStringList& files() const { return m_files; }

private:
    std::function<QString(int)> m_nameOfDocument;
    std::unique_ptr<platform::QtPrinter> m_metrics;
    std::unique_ptr<platform::QtPrinter> m_document;
    QStringList m_files;
};

// Where the printed documents go on a system without any printer: each
// becomes a PDF file in this folder, named from the date and time it was
// printed (platform::setPrintFolder). The program sets it at start to the
// "Prints" folder beside its data file.
void SetPrintFolder(const QString& folder);
QString PrintFolder();

// The printer the sheets and printouts go to: platform::currentPrinter().
platform::Printer& SheetPrinter();

// One print document of one page on `printer`: begins it, draws the page
// with `drawPage(canvas, pageWidth)`, ends it. A printer that fails (the
// document cannot begin, the file cannot be written completely) or a
// failure while drawing is shown by the generic error report, and false is
// returned; a document whose drawing failed is ended by abandonDoc. When
// the document went to a file in place of paper (a system without
// printer), a plain message names the file.
bool PrintDocument(platform::Printer& printer,
                   const std::function<void(platform::Canvas&, int pageWidth)>& drawPage);

} // namespace kalvent::charts
