/*
 * Lets a window's print run be previewed on screen or written to a single PDF. AddPreviewAndExport
 * creates the two menu actions, keeps them in step with the print action and stores the run where
 * both can reach it; they end in PreviewPrintRun and ExportPrintRun. An export first asks for a
 * file, reads the sheet language from the file type picked, and then draws inside a SheetLanguage
 * scope. That scope changes the language and the two exact-ratio texts in SharedState, so code
 * that draws must read them at drawing time.
 */
#include "charts/PrintCommands.h"

#include "charts/PrintRun.h"
#include "core/Catalogue.h"
#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/FileDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>

namespace kalvent::charts {

// The initializers save the three values before the body overwrites them, and both ratio texts are
// converted from the saved copies.
SheetLanguage::SheetLanguage(Language language)
    : m_language(SharedState.CurrentLanguage), m_mainRatio(SharedState.Main.exactRatioText),
      m_alternativeRatio(SharedState.Alternative.exactRatioText)
{
    SharedState.CurrentLanguage = language;
    SharedState.Main.exactRatioText = ExactRatioTextIn(m_mainRatio, language);
    SharedState.Alternative.exactRatioText = ExactRatioTextIn(m_alternativeRatio, language);
}

// Runs also while an exception from the run unwinds, so a failed export leaves the language and
// ratio texts as they were.
SheetLanguage::~SheetLanguage()
{
    SharedState.CurrentLanguage = m_language;
    SharedState.Main.exactRatioText = m_mainRatio;
    SharedState.Alternative.exactRatioText = m_alternativeRatio;
}

QString SheetRatioText(const QString& exactRatioText)
{
    return QString::fromStdString(ExactRatioTextIn(
        exactRatioText.toStdString(), static_cast<Language>(SharedState.CurrentLanguage)));
}

QString ExportFileName(const QString& reference, const QString& customer, const QDate& date)
{
    QString stem = reference.trimmed();
    if (stem.isEmpty())
        stem = customer.trimmed();
    if (stem.isEmpty())
        stem = QStringLiteral("KALVENT");
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    // Characters are replaced one for one, so the length stays fixed during the loop: "A/12"
    // becomes "A_12", and "..a" becomes "_.a" because only the first dot counts.
    for (qsizetype i = 0; i < stem.size(); ++i) {
        const QChar c = stem[i];
        if (c.category() == QChar::Other_Control || unsafe.contains(c) ||
            (i == 0 && c == QLatin1Char('.')))
            stem[i] = QLatin1Char('_');
    }
    return stem + QLatin1Char('_') + date.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(".pdf");
}

void PreviewPrintRun(QWidget* parent, const platform::PrintRun& run)
{
    // SheetPrinter() is called inside the lambda, so the printer is looked up when the run starts,
    // not before the dialog.
    if (platform::runPrintPreview(parent, run))
        platform::printThroughDialog(parent, [&run] { run(SheetPrinter()); });
}

namespace {

QString Pick(const char* french, const char* english)
{
    return QString::fromUtf8(SharedState.CurrentLanguage == French ? french : english);
}

// Where the next export is proposed: the folder of the last one, at first
// the user's documents folder.
QString& ExportFolder()
{
    // Returned by reference so that ExportPrintRun can store the folder of the file just chosen;
    // all windows share it until the program ends.
    static QString folder;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    return folder;
}

} // namespace

bool ExportPrintRun(QWidget* parent, const platform::PrintRun& run)
{
    // The two filter texts also serve as keys: the dialog hands the picked one back in `selected`,
    // which is compared with them below to find the language.
    const QString frenchSheets =
        Pick("PDF, feuilles en français (*.pdf)", "PDF, sheets in French (*.pdf)");
    const QString englishSheets =
        Pick("PDF, feuilles en anglais (*.pdf)", "PDF, sheets in English (*.pdf)");
    QString selected = SharedState.CurrentLanguage == French ? frenchSheets : englishSheets;
    const QString proposed =
        QDir(ExportFolder())
            .filePath(ExportFileName(QString::fromStdString(SharedState.Reference),
                                     QString::fromStdString(SharedState.Customer),
                                     QDate::currentDate()));
    QString file =
        platform::chooseFileToSave(parent, Pick("Exporter en PDF", "Export PDF"), proposed,
                                   frenchSheets + QStringLiteral(";;") + englishSheets, selected);
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    ExportFolder() = QFileInfo(file).absolutePath();
    // If `selected` matches neither filter, the sheets keep the program's language.
    const Language language = selected == englishSheets ? English
                              : selected == frenchSheets
                                  ? French
                                  : static_cast<Language>(SharedState.CurrentLanguage);
    bool written = false;
    platform::guarded([&] {
        written = platform::printRunToPdf(file, [&](platform::Printer& printer) {
            // The scope covers the drawing alone; the dialog texts above were already picked in
            // the program's language.
            const SheetLanguage sheets(language);
            run(printer);
        });
    });
    return written;
}

PrintRunItems AddPreviewAndExport(QMenu* menu, QAction* print, QWidget* window,
                                  platform::PrintRun run)
{
    PrintRunItems items;
    items.preview = new QAction(window);
    items.preview->setObjectName(QStringLiteral("ApercuImpression"));
    items.exportPdf = new QAction(window);
    items.exportPdf->setObjectName(QStringLiteral("ExporterPDF"));

    // Just after the print command.
    const QList<QAction*> actions = menu->actions();
    // When `print` is the last action or not in the menu, `before` is null and insertAction
    // appends at the end. Inserting both items before the same action keeps the preview first.
    const qsizetype at = actions.indexOf(print);
    QAction* before = at >= 0 && at + 1 < actions.size() ? actions[at + 1] : nullptr;
    menu->insertAction(before, items.preview);
    menu->insertAction(before, items.exportPdf);

    const auto follow = [items, print] {
        items.preview->setText(Pick("Aperçu avant impression", "Print preview"));
        items.exportPdf->setText(Pick("Exporter en PDF…", "Export PDF…"));
        items.preview->setEnabled(print->isEnabled());
        items.exportPdf->setEnabled(print->isEnabled());
    };
    // Called once by hand because changed() reports later changes only.
    follow();
    // changed() comes with every new text and every change of state.
    QObject::connect(print, &QAction::changed, items.preview, follow);

    // Both handlers outlive this call and share one copy of the run through the pointer they
    // capture.
    const auto shared = std::make_shared<platform::PrintRun>(std::move(run));
    QObject::connect(items.preview, &QAction::triggered, window, [window, shared] {
        platform::guarded([&] { PreviewPrintRun(window, *shared); });
    });
    QObject::connect(items.exportPdf, &QAction::triggered, window,
                     [window, shared] { ExportPrintRun(window, *shared); });
    return items;
}

} // namespace kalvent::charts
