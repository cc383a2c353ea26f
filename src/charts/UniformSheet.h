#pragma once

#include "platform/Canvas.h"

#include <QString>

namespace kalvent::platform {
class Printer;
}

namespace kalvent::charts {

enum class ProposalKind { Main, Alternative };

// The result texts of one proposal as the entry window shows them.
struct ProposalTexts {
    QString size;       // sizeLabel, "45"
    QString exactRatio; // exactRatioText
    QString efficiency; // efficiencyText
    QString life;       // lifeText, ">500000" beyond the cap
};

// The texts of SharedState.Main or SharedState.Alternative.
ProposalTexts TextsOf(ProposalKind kind);

// The uniform-load print run: one print document per proposal found in
// SharedState, the main proposal as "N° 1" and the alternative as "N° 2"
// (or as "N° 1" when it is the only one); nothing when neither exists.
// Prints on SheetPrinter(); a printer failure goes to the generic error
// report and the run stops.
void PrintUniformSheets();
// The same on `printer`.
void PrintUniformSheets(platform::Printer& printer);

// One uniform-load application sheet on the page of the document that the
// caller has begun on platform::currentPrinter(). The texts are the
// proposal's result texts as the window shows them; lead angle and sliding
// factor come from SharedState.Main or SharedState.Alternative according
// to `kind`.
void PrintUniformSheet(ProposalKind kind, const QString& numberText, const QString& sizeText,
                       const QString& exactRatioText, const QString& efficiencyText,
                       const QString& lifeText);

// One document per proposal that exists, on pages of the printer's own
// scales: the main proposal numbered `first`, then the alternative numbered
// `second`; an alternative alone takes `first`. False when a document
// failed (the failure has been reported).
bool PrintProposalSheets(platform::Printer& printer, const QString& first, const QString& second);

// The proposal sheet that both kinds of application print, on `canvas`, a
// page `pageWidth` pixels wide with scales sx, sy (pixels per millimetre):
// the header with `numberText` and the picture of the proposal's size, the
// proposal's texts, the explanation of the curves and the curves.
void DrawProposalSheet(platform::Canvas& canvas, int pageWidth, ProposalKind kind,
                       const QString& numberText, const ProposalTexts& texts, float sx, float sy);

} // namespace kalvent::charts
