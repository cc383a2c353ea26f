#pragma once

#include "core/Types.h"
#include "platform/PreviewAndExport.h"

#include <QDate>
#include <QString>
#include <cstdint>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace kalvent::charts {

// The sheets drawn in `language` for the length of a scope: the printed
// texts follow SharedState.CurrentLanguage, and the proposals' exact-ratio
// texts, which the sheets print as stored, are rewritten for it. All of it
// is put back when the scope ends; the windows never see the change.
class SheetLanguage {
public:
    explicit SheetLanguage(Language language);
    ~SheetLanguage();
    SheetLanguage(const SheetLanguage&) = delete;
    SheetLanguage& operator=(const SheetLanguage&) = delete;

private:
    std::uint8_t m_language;
    std::string m_mainRatio;
    std::string m_alternativeRatio;
};

// An exact-ratio text kept by a window, as the sheets being drawn write it
// (in SharedState.CurrentLanguage).
QString SheetRatioText(const QString& exactRatioText);

// The name an export proposes: the reference, or the customer when there
// is none, or "KALVENT", then "_" and the date as yyyy-MM-dd, then ".pdf".
// Blanks at either end are dropped; control characters and / \ : * ? " < >
// | become "_", and so does a leading dot.
QString ExportFileName(const QString& reference, const QString& customer, const QDate& date);

// The print preview of `run` over `parent`. Printing from it runs the print
// dialog and then the run on SheetPrinter() and the file chosen there, as
// the print command does (platform::printThroughDialog).
void PreviewPrintRun(QWidget* parent, const platform::PrintRun& run);

// The export to PDF: a save dialog whose file types are the sheets'
// language, French or English (preset to the program's), proposing
// ExportFileName of SharedState's reference and customer and today; then
// every document of `run`, drawn in that language, as the pages of the one
// file chosen. A failure is shown by the generic error report and leaves
// nothing at the name. Returns true when the file was written.
bool ExportPrintRun(QWidget* parent, const platform::PrintRun& run);

// The two items that sit just after a window's print command in its menu:
// "Aperçu avant impression" / "Print preview" and "Exporter en PDF…" /
// "Export PDF…", running PreviewPrintRun and ExportPrintRun of `run`. They
// are enabled exactly when `print` is, and take the language of the
// program whenever the print command's text is set.
struct PrintRunItems {
    QAction* preview = nullptr;   // object name "ApercuImpression"
    QAction* exportPdf = nullptr; // object name "ExporterPDF"
};
PrintRunItems AddPreviewAndExport(QMenu* menu, QAction* print, QWidget* window,
                                  platform::PrintRun run);

} // namespace kalvent::charts
