/*
 * Runs sheets as print documents and reports what goes wrong. PrintDocument takes a printer
 * through begin, draw and end, then inspects the resulting QPrinter and PDF file before it reports
 * success. PdfFilesPrinter is a printer that opens a new QtPrinter for each document and keeps the
 * last one after its end, which is what lets those checks still reach the finished file.
 */
#include "charts/PrintRun.h"

#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <algorithm>

namespace kalvent::charts {

using platform::Canvas;

// The unnamed printer in m_metrics answers questions about page size and canvas until the first
// document begins.
PdfFilesPrinter::PdfFilesPrinter(std::function<QString(int)> nameOfDocument)
    : m_nameOfDocument(std::move(nameOfDocument)),
      m_metrics(std::make_unique<platform::QtPrinter>(QString()))
{
}

PdfFilesPrinter::~PdfFilesPrinter() = default;

void PdfFilesPrinter::beginDoc()
{
    if (printing())
        throw platform::PrinterError("Printing is already in progress");
    // Numbers follow the count of files begun: with one name in the list the next document gets 2.
    // The name is listed before beginDoc runs, so a document that fails to begin still uses up its
    // number.
    const QString name = m_nameOfDocument(static_cast<int>(m_files.size()) + 1);
    m_document = std::make_unique<platform::QtPrinter>(name);
    m_files.append(name);
    m_document->beginDoc();
}

void PdfFilesPrinter::newPage()
{
    if (m_document)
        m_document->newPage();
}

void PdfFilesPrinter::endDoc()
{
    // m_document is kept after the end, so qprinter() still gives the file name; the next beginDoc
    // replaces it.
    if (m_document)
        m_document->endDoc();
}

bool PdfFilesPrinter::printing() const
{
    return m_document && m_document->printing();
}

int PdfFilesPrinter::pageWidth() const
{
    return (m_document ? *m_document : *m_metrics).pageWidth();
}

int PdfFilesPrinter::pageHeight() const
{
    return (m_document ? *m_document : *m_metrics).pageHeight();
}

int PdfFilesPrinter::pixelsPerInch() const
{
    return (m_document ? *m_document : *m_metrics).pixelsPerInch();
}

Canvas& PdfFilesPrinter::canvas()
{
    return (m_document ? *m_document : *m_metrics).canvas();
}

QPrinter* PdfFilesPrinter::qprinter()
{
    return (m_document ? *m_document : *m_metrics).qprinter();
}

// ---------------------------------------------------------------------------

namespace {

// A PDF that was cut short (a full disk) lacks its end-of-file marker.
bool PdfIsComplete(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    // A file shorter than 64 bytes is read whole: with 40 bytes the tail is 40 and the seek goes
    // to 0.
    const qint64 tail = std::min<qint64>(file.size(), 64);
    file.seek(file.size() - tail);
    return file.read(tail).contains("%%EOF");
}

void AnnounceFile(const QString& fileName)
{
    const QString text =
        SharedState.CurrentLanguage == French
            ? QStringLiteral("Aucune imprimante n'est installée : le document est enregistré "
                             "dans le fichier\n%1")
                  .arg(QDir::toNativeSeparators(fileName))
            : QStringLiteral("No printer is installed: the document was saved to the file\n%1")
                  .arg(QDir::toNativeSeparators(fileName));
    if (platform::hasBoxScript())
        platform::scriptedAnswer({platform::Box::Plain, text, -1, mbOK});
    else
        platform::systemPlainBox(text);
    platform::boxClosed();
}

} // namespace

void SetPrintFolder(const QString& folder)
{
    platform::setPrintFolder(folder);
}

QString PrintFolder()
{
    return platform::printFolder();
}

platform::Printer& SheetPrinter()
{
    return platform::currentPrinter();
}

// Each stage has its own handler because the cleanup differs: a document that never began needs
// none, a failed drawing is abandoned, and a failed end is only reported.
bool PrintDocument(platform::Printer& printer,
                   const std::function<void(Canvas&, int pageWidth)>& drawPage)
{
    try {
        printer.beginDoc();
    } catch (...) {
        platform::reportError(platform::currentFailureText());
        return false;
    }
    try {
        drawPage(printer.canvas(), printer.pageWidth());
    } catch (...) {
        // The text is taken before abandonDoc, and whatever that throws is dropped, so the user
        // sees the failure that came first.
        const QString failure = platform::currentFailureText();
        try {
            printer.abandonDoc();
        } catch (...) {
        }
        platform::reportError(failure);
        return false;
    }
    // A document that cannot be put in place (a full disk) fails here.
    try {
        printer.endDoc();
    } catch (...) {
        platform::reportError(platform::currentFailureText());
        return false;
    }

    QPrinter* qprinter = printer.qprinter();
    // Without a QPrinter there is no state or output file to inspect, so a document that ended
    // without an exception counts as printed.
    if (qprinter == nullptr)
        return true;
    if (qprinter->printerState() == QPrinter::Error) {
        platform::reportError(QStringLiteral("The printer failed; the document was not printed."));
        return false;
    }
    if (qprinter->outputFormat() == QPrinter::PdfFormat) {
        const QString file = qprinter->outputFileName();
        if (!PdfIsComplete(file)) {
            platform::reportError(
                QStringLiteral("The document could not be written completely to %1.")
                    .arg(QDir::toNativeSeparators(file)));
            return false;
        }
    }
    // Comes after the checks, so a document that failed them is not announced as saved.
    const QString standIn = printer.standInFile();
    if (!standIn.isEmpty())
        AnnounceFile(standIn);
    return true;
}

} // namespace kalvent::charts
