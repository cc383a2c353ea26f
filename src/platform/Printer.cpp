/*
 * Prints documents on the system's printer or into PDF files, and offers a recording printer that
 * keeps its pages in memory. For a file, QtPrinter draws into a temporary folder between beginDoc
 * and endDoc, and endDoc then puts the finished PDF at its final name. currentPrinter() decides
 * which printer the program draws on. Around a print started from the dialog, prepareDialog
 * proposes a file name, useDialogChoice takes over the accepted one, and endDialogPrint drops it
 * when the print is over.
 */
#include "platform/Printer.h"

#include "core/SharedState.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PainterCanvas.h"
#include "storage/DataFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTemporaryDir>

namespace kalvent::platform {

namespace {

std::unique_ptr<QPrinter> makeQPrinter()
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageOrientation(QPageLayout::Portrait);
    return printer;
}

// With the full page and no margins, width() and height() cover the whole sheet and the drawing's
// origin is the corner of the paper.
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
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(g_printFolder))
        throw PrinterError(QStringLiteral("No printer is installed, and the folder %1 cannot be "
                                          "created.")
                               .arg(QDir::toNativeSeparators(g_printFolder))
                               .toStdString());
    const QDir folder(g_printFolder);
    const QString stem =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    QString name = folder.filePath(stem + QStringLiteral(".pdf"));
    // The time in the name is exact to the second, so documents made within one second get
    // stem.pdf, stem_2.pdf, stem_3.pdf and so on.
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = folder.filePath(stem + QStringLiteral("_%1.pdf").arg(n));
    return name;
}

// Callers fill in %1 and %2 on whichever text is returned, so both languages must carry the same
// placeholders.
QString inLanguage(const char* french, const char* english)
{
    return QString::fromUtf8(SharedState.CurrentLanguage == French ? french : english);
}

// Writes the document drawn at `draft` to `file` and puts it in place at
// `target`. A step that failed once the file was in place is shown as a
// note after the fact.
void placeDocument(const QString& draft, storage::ReplacingFile& file, const QString& target)
{
    QFile drawn(draft);
    // Stays empty when the draft cannot be opened, which then fails the marker check below and is
    // reported the same way as a cut-off PDF.
    QByteArray bytes;
    if (drawn.open(QIODevice::ReadOnly))
        bytes = drawn.readAll();
    // A PDF that was cut short lacks its end-of-file marker.
    if (!bytes.right(64).contains("%%EOF"))
        throw PrinterError(
            inLanguage("Le document n'a pas pu être créé en entier ; rien n'est écrit dans %1.",
                       "The document could not be made in full; nothing was written to %1.")
                .arg(QDir::toNativeSeparators(target))
                .toStdString());
    std::string warning;
    // Storage errors leave here as PrinterError, the one type the callers of endDoc have to handle
    // for a failed file.
    try {
        file.write(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             static_cast<std::size_t>(bytes.size())));
        warning = file.commit();
    } catch (const storage::StorageError& e) {
        throw PrinterError(e.what());
    }
    if (warning.empty())
        return;
    const QString text =
        inLanguage("Le document est enregistré dans %1, mais : %2",
                   "The document was saved to %1, but: %2")
            .arg(QDir::toNativeSeparators(target), QString::fromStdString(warning));
    // A script's answer takes the place of the real box; boxClosed() follows in both cases.
    if (hasBoxScript())
        scriptedAnswer({Box::Plain, text, -1, mbOK});
    else
        systemPlainBox(text);
    boxClosed();
}

} // namespace

QtPrinter::QtPrinter() : m_printer(makeQPrinter())
{
    // Decided once, at construction, and kept for the life of the object: without an installed
    // printer, PDF files stand in for paper.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        m_target = Target::PdfFile;
        m_standIn = true;
        makePdf(*m_printer);
    } else {
        m_target = Target::System;
        // Not the full page, so that width() and height() give the printable area of the paper.
        m_printer->setFullPage(false);
    }
    m_sink.setRecording(false);
}

QtPrinter::QtPrinter(const QString& fileName) : m_target(Target::PdfFile), m_printer(makeQPrinter())
{
    makePdf(*m_printer);
    m_printer->setOutputFileName(fileName);
    // The final name is kept apart, because the printer's own output name points at the draft
    // while a document is being drawn.
    m_fileName = fileName;
    m_sink.setRecording(false);
}

QtPrinter::~QtPrinter()
{
    // The canvas refers to the painter and goes first. A document still open here is ended but not
    // put in place; only endDoc does that.
    m_canvas.reset();
    if (m_painter)
        m_painter->end();
}

void QtPrinter::beginDoc()
{
    if (m_painter)
        throw PrinterError("Printing is already in progress");
    // Nothing of a document that does not begin is left behind.
    struct Undo {
        QtPrinter& p;
        // Stays armed until the last line of beginDoc. A throw before that drops the new file and
        // the temporary folder and gives the printer its final name back.
        bool armed = true;
        ~Undo()
        {
            if (armed) {
                p.m_file.reset();
                p.m_draft.reset();
                if (!p.m_fileName.isEmpty())
                    p.m_printer->setOutputFileName(p.m_fileName);
            }
        }
    } undo{*this};
    if (m_standIn)
        m_fileName = m_chosenFile.isEmpty() ? freshPdfName() : nextChosenFile();
    if (m_target == Target::PdfFile && !m_fileName.isEmpty()) {
        // The new file first, so that a name that cannot be written fails
        // before anything is drawn; the drawing goes where nobody else can
        // reach, and endDoc puts it in place.
        try {
            m_file = std::make_unique<storage::ReplacingFile>(m_fileName);
        } catch (const storage::StorageError& e) {
            throw PrinterError(e.what());
        }
        m_draft = std::make_unique<QTemporaryDir>();
        if (!m_draft->isValid())
            throw PrinterError(
                inLanguage("Aucun dossier temporaire ne peut être créé pour le document (%1).",
                           "No temporary folder can be made for the document (%1).")
                    .arg(m_draft->errorString())
                    .toStdString());
        // Has to come before the painter begins, since that is when the printer opens its output.
        m_printer->setOutputFileName(m_draft->filePath(QStringLiteral("document.pdf")));
    }
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get())) {
        const QString where =
            m_target == Target::PdfFile ? QStringLiteral(" (%1)").arg(m_fileName) : QString();
        throw PrinterError(
            QStringLiteral("The printer could not start the document%1.").arg(where).toStdString());
    }
    // From here on printing() is true and the document has to be closed by endDoc.
    m_painter = std::move(painter);
    m_canvas = std::make_unique<PainterCanvas>(*m_painter, m_printer->resolution());
    undo.armed = false;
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
    // Ending the painter completes the PDF, so it must come before placeDocument reads the draft.
    m_painter->end();
    m_painter.reset();
    // Without a draft the pages went straight to the printer, and there is nothing to put in
    // place.
    if (!m_draft || !m_file)
        return;
    // Moved into locals, so that the draft and the new file are released even when placeDocument
    // throws, and the members are empty for the next beginDoc.
    const std::unique_ptr<QTemporaryDir> draft = std::move(m_draft);
    const std::unique_ptr<storage::ReplacingFile> file = std::move(m_file);
    // Read before the next line replaces the draft's path with the final name.
    const QString drawn = m_printer->outputFileName();
    m_printer->setOutputFileName(m_fileName);
    placeDocument(drawn, *file, m_fileName);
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
    // The dialog starts from this name; useDialogChoice compares against it to see whether the
    // user picked another.
    m_printer->setOutputFileName(m_proposedFile);
}

void QtPrinter::useDialogChoice()
{
    // Cleared before the early return, so that a choice from an earlier dialog cannot carry over.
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
    // With report.pdf chosen, the first document gets report.pdf and the second report_2.pdf, or
    // report_3.pdf if that one exists. The count starts again with each accepted dialog.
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
    // A set failure is used up by one beginDoc: it is copied and cleared before the throw, so the
    // next call can succeed.
    if (!m_failure.isEmpty()) {
        const QString message = m_failure;
        m_failure.clear();
        throw PrinterError(message.toStdString());
    }
    if (m_printing)
        throw PrinterError("Printing is already in progress");
    m_printing = true;
    m_documents.emplace_back();
    // A document has a first page from the start; canvas() and newPage() rely on there being one.
    m_documents.back().pages.emplace_back(m_ppi);
}

void RecordingPrinter::newPage()
{
    if (!m_printing)
        return;
    auto& pages = m_documents.back().pages;
    pages.emplace_back(m_ppi);
    // The new page is already the last, so size() - 2 is the one before it: with three pages,
    // index 1. Its state carries over, as it does with QtPrinter, where one canvas serves all
    // pages.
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
    // This is the current page only; after newPage() the canvas has to be asked for again to draw
    // on the new one.
    if (m_printing)
        return m_documents.back().pages.back();
    return m_sink;
}

std::vector<const RecordingCanvas*> RecordingPrinter::pages() const
{
    // The pointers refer to pages the printer owns and are no longer valid after reset().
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
// Not owned. Null means the system printer, so an installed printer must be taken out with
// setCurrentPrinter(nullptr) before it is destroyed.
Printer* g_installed = nullptr;
PrintDialogScript g_dialogScript;
} // namespace

Printer& currentPrinter()
{
    // While a printer is installed, the system one is not created; it is made on the first call
    // without one.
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
    // An empty script brings the real dialog back.
    g_dialogScript = std::move(script);
}

int& printDialogRuns()
{
    static int runs = 0;
    return runs;
}

bool runPrintDialog(QWidget* parent)
{
    // Counted before the script is asked, so scripted and cancelled dialogs count too.
    ++printDialogRuns();
    if (g_dialogScript)
        return g_dialogScript();
    QPrinter* printer = currentPrinter().qprinter();
    std::unique_ptr<QPrinter> spare;
    // A printer without a QPrinter still gets a dialog, on a spare whose settings are dropped on
    // return.
    if (printer == nullptr) {
        spare = makeQPrinter();
        printer = spare.get();
    }
    Printer& target = currentPrinter();
    // Before the dialog is built, so that it opens with the proposed file name.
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
    // A cancelled dialog returns before the guard below exists, so neither the print nor
    // endDialogPrint runs.
    if (!runPrintDialog(parent))
        return false;
    // Back to the printer's own choice however the print ends.
    struct EndDialogPrint {
        ~EndDialogPrint() { currentPrinter().endDialogPrint(); }
    } end;
    // May begin several documents; while the guard lives, they take their names from the chosen
    // file.
    print();
    return true;
}

} // namespace kalvent::platform
