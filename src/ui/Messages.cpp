/*
 * Sends messages to one of three boxes: the system box with French titles and captions, the
 * English dialog, or a plain box. When a box script is present it supplies the answer and nothing
 * is displayed; on both paths platform::boxClosed() is called before the function returns. The
 * English dialog gets its parameters and returns its answer through SharedState.MessageDialog.
 */
#include "ui/Messages.h"

#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "storage/DataFile.h"
#include "ui/FichMDGBCode.h"

#include <iterator>

namespace kalvent::ui {
namespace {

// The titles of the boxes by message kind, French and English; one table
// so that the two languages always name the same kinds.
struct KindTitle {
    const char* french;
    const char* english;
};
constexpr KindTitle kKindTitles[] = {
    {"Avertissement", "Warning"},     // mtWarning
    {"Erreur", "Error"},              // mtError
    {"Information", "Information"},   // mtInformation
    {"Confirmation", "Confirmation"}, // mtConfirmation
};
// The table is indexed by the kind itself, so its rows must keep the order of these values.
static_assert(mtWarning == 0 && mtError == 1 && mtInformation == 2 && mtConfirmation == 3);

// The title of `kind` in one language; empty for a value that names no kind.
QString titleOf(int kind, const char* KindTitle::*language)
{
    // Keeps values such as -1 or 4 from reading outside the four rows.
    if (kind < 0 || kind >= static_cast<int>(std::size(kKindTitles)))
        return {};
    // The member pointer chooses the column: kind 1 with &KindTitle::french gives "Erreur".
    return QString::fromLatin1(kKindTitles[kind].*language);
}

QString FrenchTitle(int kind)
{
    return titleOf(kind, &KindTitle::french);
}

} // namespace

// Declared with the English dialog, which shows it; kept here beside the
// French titles of the same kinds.
QString EnglishTitle(int kind)
{
    return titleOf(kind, &KindTitle::english);
}

// Title and captions are French whatever the current language is; the captions stand in the order
// Yes, No, OK, Cancel.
int StandardMessageBox(const QString& text, int kind, unsigned buttons)
{
    int result = 0;
    if (platform::hasBoxScript()) {
        result = platform::scriptedAnswer({platform::Box::Standard, text, kind, buttons});
    } else {
        const QString captions[4] = {QStringLiteral("&Oui"), QStringLiteral("&Non"),
                                     QStringLiteral("OK"), QStringLiteral("Annuler")};
        result = platform::systemMessageBox(FrenchTitle(kind), kind, text, buttons, captions);
    }
    platform::boxClosed();
    return result;
}

int EnglishMessageDlg(const QString& text, int kind, unsigned buttons)
{
    MessageDialogState& state = SharedState.MessageDialog;
    state.text = text.toStdString();
    // The state outlives a message, and a caption left from the last one would bring its button
    // back.
    for (std::string& caption : state.captions)
        caption.clear();
    // Yes takes precedence over OK and brings No with it, whether or not the set names No. Yes
    // with Cancel fills all three captions; OK with Cancel fills the first two.
    if (buttons & mbYes) {
        state.captions[0] = "Yes";
        state.captions[1] = "No";
        if (buttons & mbCancel)
            state.captions[2] = "Cancel";
    } else if (buttons & mbOK) {
        state.captions[0] = "OK";
        if (buttons & mbCancel)
            state.captions[1] = "Cancel";
    }
    // Set before the dialog opens, so that closing it without pressing a button counts as Cancel.
    state.result = mrCancel;

    if (platform::hasBoxScript()) {
        const int answer = platform::scriptedAnswer({platform::Box::English, text, kind, buttons});
        state.result = static_cast<std::uint8_t>(answer);
    } else {
        TFichMDGB& dialog = FichMDGB();
        // The title must be set before the activation, which picks the picture by it.
        dialog.setWindowTitle(EnglishTitle(kind));
        dialog.FichMDGBActivate();
        platform::showModal(dialog);
    }
    platform::boxClosed();
    return state.result;
}

void PlainMessage(const QString& text)
{
    // The script is told kind -1, which names no message kind; its answer is ignored.
    if (platform::hasBoxScript())
        platform::scriptedAnswer({platform::Box::Plain, text, -1, mbOK});
    else
        platform::systemPlainBox(text);
    platform::boxClosed();
}

void ShowChangeWarning()
{
    const QString warning = QString::fromStdString(storage::LastWarning());
    // An empty warning means that there is nothing to report.
    if (warning.isEmpty())
        return;
    if (SharedState.CurrentLanguage == French)
        StandardMessageBox(QStringLiteral("La modification est faite, mais une étape suivante a "
                                          "échoué :\n\n") +
                               warning,
                           mtWarning, mbOK);
    else
        EnglishMessageDlg(QStringLiteral("The change was made, but a later step failed:\n\n") +
                              warning,
                          mtWarning, mbOK);
}

} // namespace kalvent::ui
