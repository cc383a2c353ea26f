/*
 * Gives the load entry windows their common parts: building and captioning controls, checking what
 * was typed, and the steps around saving and closing. Texts are picked by the language held in
 * SharedState at the moment of the call, so a window must set them again after a language change.
 * The checks and the save steps also work on SharedState, which the caller has to fill from its
 * fields first. A save runs StoreIdentification and goes on to SaveEnteredApplication only if that
 * returned true.
 */
#include "ui/EntryFields.h"

#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/Fonts.h"
#include "platform/Pictures.h"
#include "storage/DataFile.h"
#include "storage/Windows1252.h"
#include "ui/Messages.h"
#include "ui/NumberFields.h"
#include "ui/VRQLBRCODE.h"

#include <QAction>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace kalvent::ui {

bool IsFrench()
{
    return SharedState.CurrentLanguage == French;
}

// Returns a new string each time, so callers may fill placeholders with arg(). Both literals are
// read as UTF-8.
QString Pick(const char* french, const char* english)
{
    return QString::fromUtf8(IsFrench() ? french : english);
}

// Only the box follows the language; the text must already be in it. The return value is the
// button answer of whichever box was shown.
int ShowInLanguageBox(const QString& text, int kind, unsigned buttons)
{
    return IsFrench() ? StandardMessageBox(text, kind, buttons)
                      : EnglishMessageDlg(text, kind, buttons);
}

QLineEdit* MakeEntryEdit(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(x, y, width, 21);
    return edit;
}

QFrame* MakeHelpPanel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setGeometry(geometry);
    panel->setFrameShape(QFrame::Box);
    panel->setLineWidth(1);
    // Without this a child frame does not paint its background, and the white set below would not
    // appear.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    // The panel only explains: a click on it goes to the control under it,
    // which takes the focus, so that the field left hides its panel.
    panel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An explicit hide keeps the panel from appearing together with its parent.
    panel->hide();
    return panel;
}

void SetLabel(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

// If several entries are selected, only the first one of the selection is reported.
int ChosenEntry(const QListWidget& list)
{
    const QList<QListWidgetItem*> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

namespace {

// Rows as high as ListRowHeight says for the list's font and client height.
class WholeRowsDelegate : public QStyledItemDelegate {
public:
    // The list is also the delegate's parent, so the delegate is deleted with it and the reference
    // stays valid.
    explicit WholeRowsDelegate(QListWidget& list) : QStyledItemDelegate(&list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The frame is taken off at top and bottom: a list 100 pixels high with a frame of 1
        // leaves 98 for its rows. Only the height is replaced; the width stays that of the
        // standard delegate.
        size.setHeight(
            platform::ListRowHeight(m_list.font(), m_list.height() - 2 * m_list.frameWidth()));
        return size;
    }

private:
    QListWidget& m_list;
};

} // namespace

void ShowWholeRows(QListWidget& list)
{
    list.setItemDelegate(new WholeRowsDelegate(list));
    // Holds because the row height depends on the list alone, not on the item.
    list.setUniformItemSizes(true);
}

std::array<QPixmap, 2> PrintImages()
{
    return {QPixmap::fromImage(platform::PrinterIcon(false)),
            QPixmap::fromImage(platform::PrinterIcon(true))};
}

QString RecordTextToQString(const RecordText& text)
{
    return storage::FromWindows1252(text.view());
}

void ClearShaftItems(QButtonGroup& group, const std::array<QRadioButton*, 2>& items)
{
    // An exclusive group keeps one item checked; unchecking the last one
    // needs the group open for a moment.
    group.setExclusive(false);
    for (QRadioButton* button : items) {
        // The group is blocked, not the button: handlers connected to the group stay silent, while
        // the button's own toggled signal still goes out.
        const QSignalBlocker blocker(group);
        button->setChecked(false);
    }
    group.setExclusive(true);
}

void SetShaftTexts(QGroupBox& group, const std::array<QRadioButton*, 2>& items)
{
    group.setTitle(Pick("Arbre de référence", "Reference shaft"));
    items[0]->setText(Pick("&rapide", "&input"));
    items[1]->setText(Pick("&lent", "&output"));
}

void SetFileMenuTexts(QMenu& file, QAction& close, QAction& print, QAction& save,
                      QAction& efficiency)
{
    file.setTitle(Pick("&Fichier", "&File"));
    close.setText(Pick("&Fermer", "&Close"));
    print.setText(Pick("&Imprimer", "&Print"));
    save.setText(Pick("&Enregistrer", "&Save"));
    efficiency.setText(Pick("&Rendement", "&Efficiency"));
}

void SetSectorHelpTexts(QLabel* first, QLabel* second, QLabel* third)
{
    SetLabel(first, Pick("Lorsque la charge est toujours appliquée sur",
                         "When the load is always applied on the same"));
    SetLabel(second, Pick("le même secteur angulaire de la roue, entrez",
                          "angular sector of the wheel, enter the angle"));
    SetLabel(third, Pick("l'angle en degrés de ce secteur.", "in degrees of this sector."));
}

void SetRatioCaptions(QLabel* first, QLabel* second)
{
    SetLabel(first, Pick("Rapport nominal (le rapport exact", "Nominal ratio (exact ratio"));
    SetLabel(second, Pick("sera précisé ultérieurement)", "will be displayed later)"));
}

void SetProposalCaptions(QLabel* type, QLabel* exactRatio, QLabel* life)
{
    SetLabel(type, Pick("Type proposé", "Proposed type"));
    SetLabel(exactRatio, Pick("Rapport exact", "Exact ratio"));
    SetLabel(life, Pick("Vie escomptable (heures)", "Expected life (hours)"));
}

// The entry is not checked and must be within the tables, whose order has to match in both
// languages. Entry 2 gives "1/10.25" or "10.25 :1".
QString RatioEntryText(int entry)
{
    static const char* const kFrench[kRatioCount] = {"1/5.2", "1/7.25", "1/10.25", "1/15", "1/20",
                                                     "1/30",  "1/45",   "1/60",    "1/90"};
    static const char* const kEnglish[kRatioCount] = {
        "5.2 :1", "7.25 :1", "10.25 :1", "15 :1", "20 :1", "30 :1", "45 :1", "60 :1", "90:1"};
    return Pick(kFrench[entry], kEnglish[entry]);
}

QString AlternativeCaption(const QString& hours)
{
    return Pick("Solution alternative avec vie escomptable réduite mais cependant plus grande que ",
                "Alternative proposal with reduced expected life however longer than ") +
           hours + Pick(" heures", " hours");
}

QString MinimumLifeMessage()
{
    return Pick("Vie minimum = 25000 heures.", "Minimum life = 25000 hours.");
}

QString SectorRangeMessage()
{
    return Pick("Le secteur angulaire doit être >0 et <=360.",
                "Operating sector must be >0 and <= 360.");
}

// Zero is refused, 1 and 360 are accepted. A field that did not convert leaves 0 and so fails here
// as well.
bool SectorInRange(std::int32_t sector)
{
    return sector > 0 && sector <= 360;
}

// The value is written even when the conversion fails, so a caller that passes a stored field
// loses its former content.
bool ReadWholeField(QLineEdit& field, std::int32_t& value)
{
    bool failed = false;
    value = ParseWholeNumber(field.text(), failed);
    if (failed)
        field.setFocus();
    return !failed;
}

// Tests the stored life, not the field's text, so the field must have been read into
// CurrentApplication before this call. 24999 is refused, 25000 passes.
void LeaveLifeField(QLineEdit& field, QFrame& panel, const std::function<void()>& enter)
{
    if (SharedState.CurrentApplication.life < kMinimumLife) {
        ShowInLanguageBox(MinimumLifeMessage(), mtError, mbOK);
        // Comes after the box, which takes the focus while it is open.
        field.setFocus();
        enter();
        return;
    }
    panel.hide();
}

// The event must be a focus event, since the cast is not checked. Opening a message box changes
// the active window and so does not count as leaving a field.
bool IsFocusMoveWithinWindow(const QEvent& event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool SwallowEscape(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    // An accepted key does not travel on to the parent. The caller must also skip its base class
    // handling when this returns true, because QDialog closes on Escape.
    event.accept();
    return true;
}

void ShowProposal(const SelectionResult& result, QLabel* type, QLabel* exactRatio, QLabel* life,
                  QLabel* efficiency)
{
    SetLabel(type, QString::fromStdString(result.sizeLabel));
    SetLabel(exactRatio, QString::fromStdString(result.exactRatioText));
    SetLabel(life, QString::fromStdString(result.lifeText));
    SetLabel(efficiency, QString::fromStdString(result.efficiencyText));
}

// One of the two texts is enough: a reference with an empty customer passes. On refusal
// CurrentApplication is left as it was.
bool StoreIdentification()
{
    if (SharedState.Reference.empty() && SharedState.Customer.empty()) {
        StandardMessageBox(Pick("Pas de référence et de nom de client .\n\nAu moins un de ces "
                                "indicateurs doit figurer\npour permettre une recherche "
                                "ultérieure.",
                                "No reference and customer name.\n\nAt least one of them should "
                                "be recorded\nto allow later identification."),
                           mtError, mbOK);
        return false;
    }
    storage::SetIdentification(SharedState.CurrentApplication, SharedState.Reference,
                               SharedState.Customer);
    return true;
}

// Any MenuMode other than 1 overwrites. The identification is not checked here, and Modified is
// not reset.
std::int32_t SaveEnteredApplication()
{
    return storage::SaveApplication(SharedState.MenuMode == 1 ? storage::SaveMode::Append
                                                              : storage::SaveMode::Overwrite,
                                    SharedState.RecordNumber);
}

// With nothing modified no question is asked and the window may close at once.
bool AskToClose()
{
    bool canClose = true;
    if (SharedState.Modified) {
        const int answer = ShowInLanguageBox(
            Pick("Une application a été créée ou modifiée.\n\nVoulez-vous l'enregistrer ?",
                 "An application has been created or modified.\n\nDo you wish to save it ?"),
            mtWarning, mbYes | mbNo);
        if (answer == mrNo) {
            // With Modified reset, a further close asks nothing. CurrentApplication itself is not
            // restored here.
            SharedState.Reference.clear();
            SharedState.Customer.clear();
            SharedState.Modified = false;
        } else {
            // Only an explicit No gives the changes up; a box closed without
            // an answer keeps the window open as Yes does.
            if (answer == mrYes)
                PlainMessage(Pick("Enregistrez maintenant par le menu Fichier",
                                  "Save now through menu File"));
            canClose = false;
        }
    }
    ShowWelcomePanel();
    return canClose;
}

} // namespace kalvent::ui
