#include "platform/Printer.h"

#include "platform/Modal.h"
#include "platform/PainterCanvas.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kalvent::platform {

namespace {

std::unique_ptr<QPrinter> makeQPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
}

void makePdf(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

QString g_printFolder;

// A new file in the print folder, named from the date and time only, for a
// document that stands in for paper.
QString freshPdfName()
{
    if (g_printFolder.isEmpty())
        throw PrinterError("No printer is installed, and no folder is set for printed documents.");
    if (!QDir().mkpath(g_printFolder))
        throw PrinterError(QStringLiteral("No printer is installed, and the folder %1 cannot be "
                                          "created.")
                               .arg(QDir::toNativeSeparators(g_printFolder))
                               .toStdString());
    const QDir folder(g_printFolder);
    const QString stem =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString name = folder.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder.filePath(stem + QStringLiteral("_%1.pdf").arg(n));
    return name;
}

} // namespace

QtPrinter::QtPrinter() : m_printer(makeQPrinter())
{
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        m_target = Target::PdfFile;
        m_standIn = true;
        makePdf(*m_printer);
    } else {
        m_target = Target::System;
        m_printer->setFullPage(false);
    }
    m_sink.setRecording(false);
}

QtPrinter::QtPrinter(const QString& fileName) : m_target(Target::PdfFile), m_printer(makeQPrinter())
{
    makePdf(*m_printer);
    m_printer->setOutputFileName(fileName);
    m_sink.setRecording(false);
}

QtPrinter::~QtPrinter()
{
    m_canvas.reset();
    if (m_painter)
        m_painter->end();
}

void QtPrinter::beginDoc()
{
    if (m_painter)
        throw PrinterError("Printing is already in progress");
    if (m_standIn)
        m_printer->setOutputFileName(m_chosenFile.isEmpty() ? freshPdfName() : nextChosenFile());
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get())) {
        const QString where = m_target == Target::PdfFile
                                  ? QStringLiteral(" (%1)").arg(m_printer->outputFileName())
                                  : QString();
        throw PrinterError(
            QStringLiteral("The printer could not start the document%1.").arg(where).toStdString());
    }
    m_painter = std::move(painter);
    m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_printer->resolution());
}

void QtPrinter::newPage()
{
    if (m_painter)
        m_printer->newPage();
}

void QtPrinter::endDoc()
{
    if (!m_painter)
        return;
    m_canvas.reset();
    m_painter->end();
    m_painter.reset();
}

int QtPrinter::pageWidth() const
{
    return m_printer->width();
}
int QtPrinter::pageHeight() const
{
    return m_printer->height();
}
int QtPrinter::pixelsPerInch() const
{
    return m_printer->resolution();
}

Canvas& QtPrinter::canvas()
{
    if (m_canvas)
        return *m_canvas;
    return m_sink;
}

QString QtPrinter::outputFileName() const
{
    return m_printer->outputFileName();
}

QString QtPrinter::standInFile() const
{
    return m_standIn ? m_printer->outputFileName() : QString();
}

void QtPrinter::prepareDialog()
{
    if (!m_standIn || printing())
        return;
    try {
        m_proposedFile = freshPdfName();
    } catch (const PrinterError&) {
        // No folder for the documents: the print itself reports it.
        return;
    }
    m_printer->setOutputFileName(m_proposedFile);
}

void QtPrinter::useDialogChoice()
{
    m_chosenFile.clear();
    m_chosenDocuments = 0;
    if (!m_standIn || m_printer->outputFormat() != QPrinter::PdfFormat)
        return;
    const QString chosen = m_printer->outputFileName();
    // The proposal kept: the documents take new names in the print folder
    // as they do without the dialog.
    if (!chosen.isEmpty() && chosen != m_proposedFile)
        m_chosenFile = QFileInfo(chosen).absoluteFilePath();
}

void QtPrinter::endDialogPrint()
{
    m_chosenFile.clear();
    m_chosenDocuments = 0;
}

QString QtPrinter::nextChosenFile()
{
    if (++m_chosenDocuments == 1)
        return m_chosenFile;
    const QFileInfo chosen(m_chosenFile);
    const QString stem = chosen.dir().filePath(chosen.completeBaseName());
    QString name;
    for (int n = m_chosenDocuments;; ++n) {
        name = stem + QStringLiteral("_%1.pdf").arg(n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

void setPrintFolder(const QString& folder)
{
    g_printFolder = folder;
}

QString printFolder()
{
    return g_printFolder;
}

RecordingPrinter::RecordingPrinter(int pixelsPerInch, int width, int height)
    : m_ppi(pixelsPerInch), m_width(width), m_height(height), m_sink(pixelsPerInch)
{
    m_sink.setRecording(false);
}

void RecordingPrinter::beginDoc()
{
    if (!m_failure.isEmpty()) {
        const QString message = m_failure;
        m_failure.clear();
        throw PrinterError(message.toStdString());
    }
    if (m_printing)
        throw PrinterError("Printing is already in progress");
    m_printing = true;
    m_documents.emplace_back();
    m_documents.back().pages.emplace_back(m_ppi);
}

void RecordingPrinter::newPage()
{
    if (!m_printing)
        return;
    auto& pages = m_documents.back().pages;
    pages.emplace_back(m_ppi);
    pages.back().copyStateFrom(pages[pages.size() - 2]);
}

void RecordingPrinter::endDoc()
{
    if (!m_printing)
        return;
    m_printing = false;
    ++m_ended;
}

Canvas& RecordingPrinter::canvas()
{
    if (m_printing)
        return m_documents.back().pages.back();
    return m_sink;
}

std::vector<const RecordingCanvas*> RecordingPrinter::pages() const
{
    std::vector<const RecordingCanvas*> out;
    for (const Document& document : m_documents) {
        for (const RecordingCanvas& page : document.pages)
            out.push_back(&page);
    }
    return out;
}

void RecordingPrinter::reset()
{
    m_printing = false;
    m_ended = 0;
    m_failure.clear();
    m_documents.clear();
}

namespace {
Printer* g_installed = nullptr;
PrintDialogScript g_dialogScript;
} // namespace

Printer& currentPrinter()
{
    if (g_installed)
        return *g_installed;
    // Never destroyed: a QPrinter must not outlive the application object,
    // and a static one would be torn down after it at exit.
    static QtPrinter* systemPrinter = new QtPrinter;
    return *systemPrinter;
}

void setCurrentPrinter(Printer* printer)
{
    g_installed = printer;
}

void setPrintDialogScript(PrintDialogScript script)
{
    g_dialogScript = std::move(script);
}

int& printDialogRuns()
{
    static int runs = 0;
    return runs;
}

bool runPrintDialog(QWidget* parent)
{
    ++printDialogRuns();
    if (g_dialogScript)
        return g_dialogScript();
    QPrinter* printer = currentPrinter().qprinter();
    std::unique_ptr<QPrinter> spare;
    if (printer == nullptr) {
        spare = makeQPrinter();
        printer = spare.get();
    }
    Printer& target = currentPrinter();
    target.prepareDialog();
    QPrintDialog dialog(printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    showModal(dialog);
    if (dialog.result() != QDialog::Accepted)
        return false;
    target.useDialogChoice();
    return true;
}

bool printThroughDialog(QWidget* parent, const std::function<void()>& print)
{
    if (!runPrintDialog(parent))
        return false;
    // Back to the printer's own choice however the print ends.
    struct EndDialogPrint {
        ~EndDialogPrint() { currentPrinter().endDialogPrint(); }
    } end;
    print();
    return true;
}

} // namespace kalvent::platform
