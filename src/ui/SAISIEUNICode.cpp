/*
 * Runs the entry window for a load of constant torque and speed, from typed fields to sized
 * proposals. Torque, speed and shaft are held in the window, life and sector go straight into
 * SharedState.CurrentApplication, and the ratio is read from its list when needed. OK checks the
 * entries, runs the selection and shows the main and alternative results that it leaves in
 * SharedState. A later change to an entry switches off commands that rely on that sizing. For a
 * reopened record FillUniformFromRecord must come before ShowUniformWindow, whose activation sizes
 * at once with the window's values.
 */
#include "ui/SAISIEUNICode.h"

#include "charts/PrintCommands.h"
#include "charts/RendementCode.h"
#include "charts/UniformSheet.h"
#include "core/Numbers.h"
#include "core/Selection.h"
#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "platform/Settings.h"
#include "storage/DataFile.h"
#include "ui/ComparisonWindow.h"
#include "ui/EntryFields.h"
#include "ui/Messages.h"
#include "ui/NumberFields.h"
#include "ui/SAISIEVARCode.h"
#include "ui/TextFields.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvent::ui {

namespace {

// The window's extent: the bottom-right corner mark (578, 371) and its own
// 3 × 13 pixels.
constexpr int kClientWidth = 581;
constexpr int kClientHeight = 384;

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    return label;
}

// The product word before a size number: red, italic, heavy.
void StyleProductWord(QLabel* label)
{
    QFont font(platform::MappedFamily(QStringLiteral("Arial Black")));
    font.setPointSize(8);
    font.setItalic(true);
    font.setWeight(QFont::Black);
    label->setFont(font);
    // Changing a copy of the label's own palette leaves its other colours as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->setText(QStringLiteral("KALVENT"));
    label->adjustSize();
}

// Sets the text of a field and runs its change handling even when the text
// does not change (a Qt field reports only real changes).
template <typename Handler>
void SetFieldText(QLineEdit* field, const QString& text, Handler&& handler)
{
    // The handler runs once on either path, provided it is also connected to the field's
    // textChanged. A field that already shows "360" sends no signal for "360", so the handler is
    // called directly.
    if (field->text() == text)
        handler();
    else
        field->setText(text);
}

} // namespace

TFichSAISIEUNI::TFichSAISIEUNI(QWidget* parent, Windows& windows)
    : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("FichSAISIEUNI"));
    setFont(platform::WindowFont());

    // Comes first because the layout takes the menu bar and the client area, and setTexts writes
    // into the labels.
    buildComponents();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(m_client);
    // Ties the window to the size of its layout, the fixed client area plus the menu bar, so the
    // user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTexts();
}

TFichSAISIEUNI::~TFichSAISIEUNI() = default;

// Creates the controls mostly without text, which setTexts supplies later, and connects them. The
// order matters in places: stacking, tab order and the late connection of the text fields depend
// on it.
void TFichSAISIEUNI::buildComponents()
{
    // Menu bar, above the client area.
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // On a platform with a global menu bar the menus would otherwise leave the window.
    MainMenu1->setNativeMenuBar(false);
    Fermer1 = MainMenu1->addMenu(QString());
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    Fermer2 = Fermer1->addAction(QString());
    Fermer2->setObjectName(QStringLiteral("Fermer2"));
    N1 = Fermer1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Imprimer1 = Fermer1->addAction(QString());
    Imprimer1->setObjectName(QStringLiteral("Imprimer1"));
    Enregistre1 = Fermer1->addAction(QString());
    Enregistre1->setObjectName(QStringLiteral("Enregistre1"));
    // An action placed directly on the menu bar: it runs at a click and opens no menu.
    Rendement1 = MainMenu1->addAction(QString());
    Rendement1->setObjectName(QStringLiteral("Rendement1"));
    connect(Fermer2, &QAction::triggered, this, &TFichSAISIEUNI::Fermer2Click);
    connect(Imprimer1, &QAction::triggered, this, &TFichSAISIEUNI::Imprimer1Click);
    charts::AddPreviewAndExport(Fermer1, Imprimer1, this, [](platform::Printer& printer) {
        charts::PrintUniformSheets(printer);
    });
    connect(Enregistre1, &QAction::triggered, this, &TFichSAISIEUNI::Enregistre1Click);
    connect(Rendement1, &QAction::triggered, this, &TFichSAISIEUNI::Rendement1Click);
    m_comparison = AddComparisonMenu(*MainMenu1, m_windows);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("ClientArea"));
    m_client->setFixedSize(kClientWidth, kClientHeight);
    QWidget* c = m_client;

    ImageList1 = PrintImages();
    ToolBar1 = new QToolBar(c);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setGeometry(0, 0, kClientWidth, 29);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    TBImprim = new QToolButton(ToolBar1);
    TBImprim->setObjectName(QStringLiteral("TBImprim"));
    TBImprim->setAutoRaise(true);
    ToolBar1->addWidget(TBImprim);
    connect(TBImprim, &QToolButton::clicked, this, &TFichSAISIEUNI::TBImprimClick);

    Label1 = MakeLabel(c, "Label1", 144, 32);
    QFont titleFont = font();
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    Label1->setFont(titleFont);

    Label2 = MakeLabel(c, "Label2", 8, 64);
    EditRefer = MakeEntryEdit(c, "EditRefer", 64, 64, 225);
    MakeStorableTextField(*EditRefer);
    Label16 = MakeLabel(c, "Label16", 304, 64);
    EditClient = MakeEntryEdit(c, "EditClient", 352, 64, 225);
    MakeStorableTextField(*EditClient);

    RGREFArbre = new QGroupBox(c);
    RGREFArbre->setObjectName(QStringLiteral("RGREFArbre"));
    RGREFArbre->setGeometry(16, 94, 105, 57);
    m_shaftGroup = new QButtonGroup(this);
    m_shaftGroup->setExclusive(true);
    for (int i = 0; i < 2; ++i) {
        auto* item = new QRadioButton(RGREFArbre);
        item->setObjectName(QStringLiteral("RGREFArbreItem%1").arg(i));
        item->setGeometry(8, 16 + 18 * i, 92, 17);
        // The id equals the item's index, which lets checkedId() serve as the item index, with -1
        // for no selection.
        m_shaftGroup->addButton(item, i);
        m_shaftItems[static_cast<std::size_t>(i)] = item;
    }
    // Only a change of the selected item counts as a click.
    connect(m_shaftGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // Moving from item 0 to item 1 sends two signals, one for the item released and one for
        // the item selected; the test lets the second through.
        if (checked)
            RGREFArbreClick();
    });

    Label19 = MakeLabel(c, "Label19", 136, 120);
    EditVie = MakeEntryEdit(c, "EditVie", 248, 112, 49);

    Label3 = MakeLabel(c, "Label3", 320, 110);
    Label4 = MakeLabel(c, "Label4", 320, 126);
    LBRapport = new QListWidget(c);
    LBRapport->setObjectName(QStringLiteral("LBRapport"));
    LBRapport->setGeometry(496, 102, 65, 41);
    LBRapport->setSelectionMode(QAbstractItemView::SingleSelection);
    ShowWholeRows(*LBRapport);
    // The rows are created empty and keep their number; setTexts fills them in place.
    for (int i = 0; i < kRatioCount; ++i)
        LBRapport->addItem(QString());
    connect(LBRapport, &QListWidget::itemSelectionChanged, this, [this] {
        if (LBRapport->selectedItems().isEmpty())
            applyOkRule(); // a ctrl-click took the entry away
        else
            LBRapportClick();
    });

    Label21 = MakeLabel(c, "Label21", 136, 152);
    Label22 = MakeLabel(c, "Label22", 136, 168);
    EditSecteur = MakeEntryEdit(c, "EditSecteur", 280, 160, 33);
    // Three characters still allow 999; the range is checked when OK is pressed.
    EditSecteur->setMaxLength(3);
    EditSecteur->setText(QStringLiteral("360"));

    Label5 = MakeLabel(c, "Label5", 16, 206);
    EditCm = MakeEntryEdit(c, "EditCm", 88, 198, 49);
    Label6 = MakeLabel(c, "Label6", 152, 206);
    EditVx = MakeEntryEdit(c, "EditVx", 232, 198, 49);

    BOK = new QPushButton(QStringLiteral("OK"), c);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setGeometry(368, 198, 75, 25);
    BOK->setDefault(true);
    // Stays off until applyOkRule finds a shaft, a ratio, a torque and a speed.
    BOK->setEnabled(false);
    connect(BOK, &QPushButton::clicked, this, &TFichSAISIEUNI::BOKClick);

    Label7 = MakeLabel(c, "Label7", 16, 238);
    Label17 = MakeLabel(c, "Label17", 88, 238);
    LblType = MakeLabel(c, "LblType", 160, 238);
    Label8 = MakeLabel(c, "Label8", 280, 238);
    LblRapEx = MakeLabel(c, "LblRapEx", 432, 238);
    Label9 = MakeLabel(c, "Label9", 16, 262);
    LblVie = MakeLabel(c, "LblVie", 152, 262);
    Label10 = MakeLabel(c, "Label10", 280, 262);
    LblR = MakeLabel(c, "LblR", 432, 262);

    Label11 = MakeLabel(c, "Label11", 16, 302);
    Label11->resize(457, 13);
    Label12 = MakeLabel(c, "Label12", 16, 326);
    Label18 = MakeLabel(c, "Label18", 88, 326);
    LblTypeP = MakeLabel(c, "LblTypeP", 160, 326);
    Label13 = MakeLabel(c, "Label13", 280, 326);
    LblRapExP = MakeLabel(c, "LblRapExP", 432, 325);
    Label14 = MakeLabel(c, "Label14", 16, 350);
    LblVieP = MakeLabel(c, "LblVieP", 152, 350);
    Label15 = MakeLabel(c, "Label15", 280, 350);
    LblRP = MakeLabel(c, "LblRP", 432, 350);
    StyleProductWord(Label17);
    StyleProductWord(Label18);

    PnlVie = MakeHelpPanel(c, "PnlVie", QRect(210, 64, 161, 33));
    Label20 = MakeLabel(PnlVie, "Label20", 8, 8);
    PnlSect = MakeHelpPanel(c, "PnlSect", QRect(176, 56, 233, 73));
    Label23 = MakeLabel(PnlSect, "Label23", 8, 8);
    Label24 = MakeLabel(PnlSect, "Label24", 8, 24);
    Label25 = MakeLabel(PnlSect, "Label25", 8, 40);
    // The help panels lie over the fields they explain.
    PnlVie->raise();
    PnlSect->raise();

    LblASL = MakeLabel(c, "LblASL", 0, 0);
    LblASR = MakeLabel(c, "LblASR", 578, 371);
    for (QLabel* corner : {LblASL, LblASR}) {
        corner->setText(QStringLiteral("."));
        corner->resize(3, 13);
    }
    // This label shares the top-left corner with the tool bar and must lie beneath it.
    LblASL->lower();

    // Possible only here, once the captions and value labels it touches exist.
    hideProposals();

    // Each call puts its second widget right after its first, so the calls must run along the
    // chain from the first field to OK.
    setTabOrder(EditRefer, EditClient);
    setTabOrder(EditClient, m_shaftItems[0]);
    setTabOrder(m_shaftItems[0], m_shaftItems[1]);
    setTabOrder(m_shaftItems[1], EditVie);
    setTabOrder(EditVie, LBRapport);
    setTabOrder(LBRapport, EditSecteur);
    setTabOrder(EditSecteur, EditCm);
    setTabOrder(EditCm, EditVx);
    setTabOrder(EditVx, BOK);

    // Connected after the "360" was put into EditSecteur, so that building the window neither
    // writes the shared sector nor marks anything as modified.
    connect(EditCm, &QLineEdit::textChanged, this, &TFichSAISIEUNI::EditCmChange);
    connect(EditVx, &QLineEdit::textChanged, this, &TFichSAISIEUNI::EditVxChange);
    connect(EditVie, &QLineEdit::textChanged, this, &TFichSAISIEUNI::EditVieChange);
    connect(EditSecteur, &QLineEdit::textChanged, this, &TFichSAISIEUNI::EditSecteurChange);
    connect(EditRefer, &QLineEdit::textChanged, this, &TFichSAISIEUNI::EditReferChange);
    connect(EditClient, &QLineEdit::textChanged, this, &TFichSAISIEUNI::EditClientChange);
    // The two fields with a help panel are watched for focus; eventFilter opens and closes the
    // panels.
    EditVie->installEventFilter(this);
    EditSecteur->installEventFilter(this);

    setTBImprim(false, 1);
    Rendement1->setEnabled(false);
    Imprimer1->setEnabled(false);
    Enregistre1->setEnabled(false);
}

// The life is read at the moment of the call. 25000 hours give 22500; 25005 give 22504.5, which
// rounds to the even 22504.
QString TFichSAISIEUNI::label11Text() const
{
    // Nearest whole number to 0.9 × H, halves to even; 9H / 10 is exact
    // wherever a half can occur.
    const std::int32_t h = SharedState.CurrentApplication.life;
    const QString hours = QString::number(RoundToInt(9.0 * static_cast<double>(h) / 10.0));
    return AlternativeCaption(hours);
}

// EditVieChange does not call this, so the hours on the line stay as they are while a new life is
// typed; BOKClick brings them up to date.
void TFichSAISIEUNI::setLabel11()
{
    Label11->setText(label11Text());
    // 457 pixels hold the line in the design font; a wider substitute face
    // gets the width it needs rather than losing the end of the line.
    Label11->resize(std::max(457, Label11->sizeHint().width()), Label11->sizeHint().height());
}

// Touches texts alone and creates nothing, so it can be repeated: the constructor runs it once and
// each activation again. The life must be set beforehand because the Label11 line is computed from
// it.
void TFichSAISIEUNI::setTexts()
{
    setWindowTitle(Pick("SAISIE PARAMETRES UNIFORMES", "UNIFORM SPEED AND LOAD PARAMETERS"));
    SetLabel(Label1, Pick("CHARGE ET VITESSE UNIFORMES", "UNIFORM SPEED AND LOAD"));
    SetLabel(Label2, Pick("Référence", "Reference"));
    SetLabel(Label16, Pick("CLient", "Customer"));
    SetRatioCaptions(Label3, Label4);
    SetLabel(Label5, Pick("Couple (Nm)", "Torque (Nm)"));
    SetLabel(Label6, Pick("Vitesse (t/m)", "Speed (rpm)"));
    SetProposalCaptions(Label7, Label8, Label9);
    SetProposalCaptions(Label12, Label13, Label14);
    for (QLabel* label : {Label10, Label15})
        SetLabel(label, Pick("Rendement approximatif %", "Approximate efficiency %"));
    setLabel11();
    SetLabel(Label19, Pick("Vie attendue (heures)", "Expected life (hours)"));
    SetLabel(Label21, Pick("Utilisation sur un seul secteur", "Operation on a single angular"));
    SetLabel(Label22, Pick("angulaire de roue (degrés)", "sector of wheel (degrees)"));
    SetSectorHelpTexts(Label23, Label24, Label25);
    SetLabel(Label20, MinimumLifeMessage());
    SetShaftTexts(*RGREFArbre, m_shaftItems);
    SetFileMenuTexts(*Fermer1, *Fermer2, *Imprimer1, *Enregistre1, *Rendement1);
    m_comparison->SetTexts();
    // Renaming the entries in place keeps the selected one.
    for (int i = 0; i < kRatioCount; ++i)
        LBRapport->item(i)->setText(RatioEntryText(i));
    TBImprim->setToolTip(Pick("Imprimer", "Print"));
}

// For a change of torque, speed, shaft or ratio, after which the last sizing no longer matches the
// entries. The tool bar button goes off with the print command. The proposals themselves stay on
// screen until the next sizing clears them.
void TFichSAISIEUNI::disableFourCommands()
{
    Rendement1->setEnabled(false);
    m_comparison->Disable();
    Imprimer1->setEnabled(false);
    Enregistre1->setEnabled(false);
    setTBImprim(false, 1);
}

// Narrower than disableFourCommands: efficiency, comparison and saving keep their state after a
// change of life or sector.
void TFichSAISIEUNI::disablePrinting()
{
    // The sheet states the life and the sector beside the proposals: it
    // prints again once an OK has sized for the new ones.
    Imprimer1->setEnabled(false);
    setTBImprim(false, 1);
}

// Callers pair image 0 with the enabled button and image 1 with the disabled one. The index is not
// checked against ImageList1.
void TFichSAISIEUNI::setTBImprim(bool enabled, int image)
{
    m_tbImprimImage = image;
    TBImprim->setIcon(QIcon(ImageList1[static_cast<std::size_t>(image)]));
    TBImprim->setEnabled(enabled);
}

int TFichSAISIEUNI::RGREFArbreItemIndex() const
{
    return m_shaftGroup->checkedId();
}

namespace {
int SelectedEntry(const QListWidget* list)
{
    // The selection is asked and not the current row, because a row can stay current after a
    // ctrl-click has deselected it.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}
} // namespace

// Zero stands for a missing or refused number, so it keeps OK off; negative values pass. Must run
// after each change to one of the four values it tests.
void TFichSAISIEUNI::applyOkRule()
{
    BOK->setEnabled(RGREFArbreItemIndex() >= 0 && SelectedEntry(LBRapport) >= 0 && m_torque != 0 &&
                    m_speed != 0);
}

// Selects an item from code with the same effect as a click; an index other than 0 or 1 clears the
// choice. Selecting an item that is already checked sends no signal, which is why the handler is
// then called directly.
void TFichSAISIEUNI::SelectRGREFArbreItem(int item)
{
    if (item < 0 || item > 1) {
        ClearShaftItems(*m_shaftGroup, m_shaftItems);
        return;
    }
    QRadioButton* button = m_shaftItems[static_cast<std::size_t>(item)];
    if (button->isChecked())
        RGREFArbreClick();
    else
        button->setChecked(true); // the toggle runs the click handler
}

void TFichSAISIEUNI::SelectLBRapportEntry(int entry)
{
    if (entry < 0 || entry >= LBRapport->count()) {
        // Without the blocker, emptying the list would run the selection handler in the middle of
        // the change.
        const QSignalBlocker blocker(LBRapport);
        LBRapport->clearSelection();
        LBRapport->setCurrentRow(-1);
        return;
    }
    // As with the shaft, selecting the entry that is already selected sends no signal, so the
    // handler is called by hand.
    if (SelectedEntry(LBRapport) == entry)
        LBRapportClick();
    else
        LBRapport->setCurrentRow(entry); // the selection change runs the click handler
}

void TFichSAISIEUNI::RGREFArbreClick()
{
    disableFourCommands();
    // Item 1 is the output shaft; any other index counts as the input shaft.
    m_shaft = RGREFArbreItemIndex() == 1 ? OutputShaft : InputShaft;
    applyOkRule();
    SharedState.Modified = true;
}

void TFichSAISIEUNI::LBRapportClick()
{
    // The entry is not copied into a member: whoever needs the ratio asks SelectedEntry.
    disableFourCommands();
    applyOkRule();
    SharedState.Modified = true;
}

void TFichSAISIEUNI::EditCmChange()
{
    readLoadField(EditCm, m_torque);
}

void TFichSAISIEUNI::EditVxChange()
{
    readLoadField(EditVx, m_speed);
}

// Runs at each change of the text, with value bound to m_torque or m_speed. An empty text or a
// lone "-" reads as 0 without a box, so typing "-12" passes through 0 and -1, and OK is off while
// the value is 0.
void TFichSAISIEUNI::readLoadField(QLineEdit* field, float& value)
{
    bool failed = false;
    // A number beyond the float range ends the handling through the generic
    // error report. The field then shows a number that the window does not
    // hold, so the value is taken as 0 like a malformed one: OK cannot size
    // a load other than the one on screen.
    const bool converted =
        platform::guarded([&] { value = ParseDecimalNumber(field->text(), failed); });
    if (!converted || failed) {
        value = 0;
        field->setFocus();
        // Switched off here because the return skips applyOkRule.
        BOK->setEnabled(false);
        return;
    }
    disableFourCommands();
    SharedState.Modified = true;
    applyOkRule();
}

void TFichSAISIEUNI::EditVieChange()
{
    // The parsed number goes directly into the current application. Printing is switched off below
    // whether or not the text was accepted.
    if (ReadWholeField(*EditVie, SharedState.CurrentApplication.life))
        SharedState.Modified = true;
    disablePrinting();
}

void TFichSAISIEUNI::EditVieEnter()
{
    PnlVie->show();
}

void TFichSAISIEUNI::EditVieExit()
{
    // The last argument lets the shared helper open the life panel again through this window's own
    // method.
    LeaveLifeField(*EditVie, *PnlVie, [this] { EditVieEnter(); });
}

void TFichSAISIEUNI::EditSecteurChange()
{
    if (ReadWholeField(*EditSecteur, SharedState.CurrentApplication.sector))
        SharedState.Modified = true;
    disablePrinting();
}

void TFichSAISIEUNI::EditSecteurEnter()
{
    PnlSect->show();
}

void TFichSAISIEUNI::EditSecteurExit()
{
    // The sector is not checked on leaving the field; BOKClick does that.
    PnlSect->hide();
}

void TFichSAISIEUNI::EditReferChange()
{
    // Updated at each change of the text. The shared copy is shortened while the field keeps what
    // was typed.
    SharedState.Reference = CutTo30(EditRefer->text().toStdString());
}

void TFichSAISIEUNI::EditClientChange()
{
    SharedState.Customer = CutTo30(EditClient->text().toStdString());
}

// Captions are hidden but keep their text, while values are emptied and stay visible. Showing a
// proposal therefore takes two steps: show its captions, then write its values.
void TFichSAISIEUNI::hideProposals()
{
    for (QLabel* caption : {Label7, Label8, Label9, Label10, Label11, Label12, Label13, Label14,
                            Label15, Label17, Label18})
        caption->hide();
    for (QLabel* value : {LblType, LblRapEx, LblVie, LblR, LblTypeP, LblRapExP, LblVieP, LblRP})
        value->clear();
}

// Clears the old proposals first, so that a sizing that finds nothing leaves none of them behind.
// The selection and the comparison get the same four inputs. Returns whether a main proposal was
// found, which decides if the efficiency command is available.
bool TFichSAISIEUNI::runSelectionAndShow()
{
    hideProposals();
    // A negative torque or speed is sized by its magnitude in the selection.
    const std::string notice =
        SelectUniformLoad(m_torque, m_speed, m_shaft, SelectedEntry(LBRapport));
    m_comparison->Sized(
        charts::CompareUniformApplication(m_torque, m_speed, m_shaft, SelectedEntry(LBRapport)));
    // SelectUniformLoad returns just a notice; its results are picked up from the shared state.
    const SelectionResult& main = SharedState.Main;
    const SelectionResult& alternative = SharedState.Alternative;
    if (main.found) {
        for (QLabel* caption : {Label7, Label17, Label8, Label9, Label10})
            caption->show();
        ShowProposal(main, LblType, LblRapEx, LblVie, LblR);
    }
    // Tested apart from the main result, so either proposal can appear without the other.
    if (alternative.found) {
        for (QLabel* caption : {Label11, Label12, Label18, Label13, Label14, Label15})
            caption->show();
        ShowProposal(alternative, LblTypeP, LblRapExP, LblVieP, LblRP);
    }
    // Comes last, so that the proposals are already filled in when the box opens.
    if (!notice.empty())
        ShowInLanguageBox(QString::fromStdString(notice), mtWarning, mbOK);
    return main.found;
}

// Checks the entries in a fixed order and stops at the first one refused, so the user sees one
// message at a time. Nothing is sized until all the checks have passed.
void TFichSAISIEUNI::BOKClick()
{
    PnlVie->hide();
    PnlSect->hide();

    const auto refuse = [this](const QString& text, bool languageBox, QLineEdit* field) {
        if (languageBox)
            ShowInLanguageBox(text, mtError, mbOK);
        else
            StandardMessageBox(text, mtError, mbOK);
        // If the field already has the focus, setFocus sends no focus event and the panel hidden
        // above would stay closed; hence the explicit Enter calls below.
        field->setFocus();
        if (field == EditVie)
            EditVieEnter();
        else if (field == EditSecteur)
            EditSecteurEnter();
    };
    const ApplicationRecord& app = SharedState.CurrentApplication;
    // Tested on the text because an empty field reads as 0 and would otherwise get the
    // minimum-life message.
    if (EditVie->text().isEmpty()) {
        refuse(Pick("La vie n'est pas spécifiée.", "Expected life not specified."), true, EditVie);
        return;
    }
    if (!SectorInRange(app.sector)) {
        refuse(SectorRangeMessage(), false, EditSecteur);
        return;
    }
    if (app.life < kMinimumLife) {
        refuse(MinimumLifeMessage(), true, EditVie);
        return;
    }
    if (EditCm->text().isEmpty()) {
        refuse(Pick("Le couple n'est pas spécifié.", "Torque not specified."), false, EditCm);
        return;
    }
    if (EditVx->text().isEmpty()) {
        refuse(Pick("La vitesse n'est pas spécifié.", "Speed not specified."), false, EditVx);
        return;
    }

    const bool found = runSelectionAndShow();
    Rendement1->setEnabled(found);
    if (found)
        Imprimer1->setEnabled(true);
    setTBImprim(true, 0);
    // Saving does not depend on a proposal having been found.
    Enregistre1->setEnabled(true);
    // Brings the line up to the life just sized, which may have changed since the line was last
    // written.
    setLabel11();
}

void TFichSAISIEUNI::Fermer2Click()
{
    close();
}

void TFichSAISIEUNI::Imprimer1Click()
{
    // The menu command goes through the print dialog, while the tool bar button prints directly.
    // In both, guarded() keeps an exception from passing through Qt's event handling.
    platform::guarded(
        [this] { platform::printThroughDialog(this, [] { charts::PrintUniformSheets(); }); });
}

void TFichSAISIEUNI::TBImprimClick()
{
    platform::guarded([] { charts::PrintUniformSheets(); });
}

void TFichSAISIEUNI::Rendement1Click()
{
    platform::guarded([this] {
        charts::OpenEfficiencyWindow(*m_windows.rendem(), charts::EfficiencyOpener::UniformLoad);
    });
}

void TFichSAISIEUNI::Enregistre1Click()
{
    // When this returns false, nothing is written to the record or the file.
    if (!StoreIdentification())
        return;
    // Life and sector are already in the record through their change handlers; this adds the rest.
    // With no ratio selected SelectedEntry gives -1, and 0 is stored.
    SetUniformLoad(SharedState.CurrentApplication, m_shaft, std::max(0, SelectedEntry(LBRapport)),
                   m_torque, m_speed);
    // The save clears Modified once the record is written; a failed write
    // leaves it set, so that closing still asks.
    if (platform::guarded([] { SaveEnteredApplication(); }))
        ShowChangeWarning();
}

// Prepares the window before each showing. MenuMode 2 means a reopened record, which is sized and
// displayed at once; any other mode starts with a life of 25000 hours, a full 360-degree sector
// and no proposals.
void TFichSAISIEUNI::FichSAISIEUNIActivate()
{
    PnlVie->hide();
    PnlSect->hide();
    ApplicationRecord& app = SharedState.CurrentApplication;
    const bool reopened = SharedState.MenuMode == 2;
    if (!reopened) {
        app.life = 25000;
        app.sector = 360;
        // The field may still show 25000 from an earlier showing, in which case setText alone
        // would not run the handler.
        SetFieldText(EditVie, QStringLiteral("25000"), [this] { EditVieChange(); });
        SetFieldText(EditSecteur, QStringLiteral("360"), [this] { EditSecteurChange(); });
    }
    setTexts();
    // Must precede the sizing, which reads the ratio from the list, and the enabling of commands,
    // since selecting an entry switches them off.
    SelectLBRapportEntry(app.ratioIndex);
    Rendement1->setEnabled(false);
    m_comparison->Disable();
    if (reopened) {
        const bool found = runSelectionAndShow();
        Rendement1->setEnabled(found);
        EditRefer->setText(RecordTextToQString(app.reference));
        EditClient->setText(RecordTextToQString(app.customer));
        // Filling the fields parses them back into life and sector, which
        // already hold these values.
        EditVie->setText(QString::number(app.life));
        EditSecteur->setText(QString::number(app.sector));
        // Must follow the filling of EditVie and EditSecteur, whose handlers switch printing off.
        Imprimer1->setEnabled(true);
        setTBImprim(true, 0);
    } else {
        Imprimer1->setEnabled(false);
        setTBImprim(false, 1);
        hideProposals();
        SetFieldText(EditRefer, QString(), [this] { EditReferChange(); });
        SetFieldText(EditClient, QString(), [this] { EditClientChange(); });
    }
    // There is nothing new to save until OK has sized the entries.
    Enregistre1->setEnabled(false);
    // Has to be last: selecting the ratio and filling the fields above set Modified, and closing
    // would then ask about changes the user never made.
    SharedState.Modified = false;
}

void TFichSAISIEUNI::FichSAISIEUNICloseQuery(bool& canClose)
{
    canClose = AskToClose();
}

void TFichSAISIEUNI::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FichSAISIEUNICloseQuery(canClose);
    // Ignoring the event keeps the window open. Fermer2Click also passes through here, because
    // close() sends this event.
    if (!canClose) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFichSAISIEUNI::keyPressEvent(QKeyEvent* event)
{
    // Escape would otherwise reach QDialog, which rejects the dialog on that key.
    if (!SwallowEscape(*event))
        QDialog::keyPressEvent(event);
}

bool TFichSAISIEUNI::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // Focus that comes and goes with the whole window, a menu or a box
        // is no entering or leaving of the field.
        if (IsFocusMoveWithinWindow(*event)) {
            const bool in = event->type() == QEvent::FocusIn;
            if (watched == EditVie)
                in ? EditVieEnter() : EditVieExit();
            else if (watched == EditSecteur)
                in ? EditSecteurEnter() : EditSecteurExit();
        }
    }
    // The base class gets the event in every case, so the field still handles its own focus
    // change.
    return QDialog::eventFilter(watched, event);
}

// Goes through the same handlers as typing, so that the window's shaft, torque and speed follow
// the record. Life, sector and the two identification texts are left to the activation.
void FillUniformFromRecord(TFichSAISIEUNI& window)
{
    const ApplicationRecord& app = SharedState.CurrentApplication;
    // Shaft 1 in the record is item 0, the input shaft; any other value selects item 1, the output
    // shaft.
    window.SelectRGREFArbreItem(app.referenceShaft == 1 ? 0 : 1);
    SharedState.CycleReferenceShaft = app.referenceShaft == 1 ? 1 : 0;
    SetCyclePeriodCount(1);
    window.SelectLBRapportEntry(app.ratioIndex);
    // A uniform load is kept in the first element of the start arrays. The window takes its value
    // from the formatted text, so a recorded 12.346 is shown, and sized, as 12.35.
    SetFieldText(window.EditCm, FormatFixed72(app.torqueStart[0]),
                 [&window] { window.EditCmChange(); });
    SetFieldText(window.EditVx, FormatFixed72(app.speedStart[0]),
                 [&window] { window.EditVxChange(); });
}

int ShowUniformWindow(TFichSAISIEUNI& window)
{
    // The activation must finish before the modal loop starts, because showModal returns only when
    // the window is closed.
    window.FichSAISIEUNIActivate();
    return platform::showModal(window);
}

} // namespace kalvent::ui
