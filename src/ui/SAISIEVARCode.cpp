/*
 * Entry window for a load cycle: the user chooses the reference shaft, the nominal ratio and the
 * number of periods, types duration, torques and speeds for each period into a grid, and has a
 * main and an alternative proposal sized from them. The typed texts live in m_cells, the grid
 * widget being a view of them, while life, sector and results live in SharedState and the period
 * count, ratio value and equivalent life in module variables. Each choice passes through
 * updateOkState, which opens the grid and OK once the three choices are made. OK then checks the
 * texts, stores the numbers in the record and runs the selection, after which saving, printing and
 * efficiency may open. FichSAISIEVARActivate must run before each showing, and for a saved
 * application it relies on FillCycleFromRecord having filled the cells.
 */
#include "ui/SAISIEVARCode.h"

#include "charts/CycleCode.h"
#include "charts/CycleSheet.h"
#include "charts/PrintCommands.h"
#include "charts/RendementCode.h"
#include "core/Catalogue.h"
#include "core/Numbers.h"
#include "core/Selection.h"
#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Modal.h"
#include "platform/Printer.h"
#include "storage/DataFile.h"
#include "ui/AideCode.h"
#include "ui/ComparisonWindow.h"
#include "ui/EntryFields.h"
#include "ui/Messages.h"
#include "ui/NumberFields.h"
#include "ui/TextFields.h"
#include "ui/VRQLBRCODE.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace kalvent::ui {
namespace {

// The grid's texts, which the printed cycle table repeats.
charts::CycleTable gridTable(const TFichSAISIEVAR& window);

// Working values of the window, kept in this module rather than in SharedState.
int g_periodCount = 0;             // n, 0 until chosen
// Set on a ratio choice and on activation. storeCycle multiplies output shaft speeds by it, so it
// must match the selected entry when OK runs.
float g_ratioValue = 0;            // nominal ratio value of LBRapport's entry
// Recomputed from life and sector by BOKClick before the selection runs, and on activation. Typing
// a new life or sector does not touch it, so between two OKs it belongs to the last accepted
// values.
std::int32_t g_equivalentLife = 0; // L, hours

constexpr double kInputSpeedLimit = 6000; // rpm on the input shaft
constexpr int kFixedColumnWidth = 60;
// Holds just until refreshGrid gives each column its own width.
constexpr int kDefaultColumnWidth = 40;
constexpr int kRowHeight = 16;
// A cell takes at most this many characters: "12345.678", "-5999.99".
constexpr int kCellTextLength = 9;
// Left edge of a cell's text, as a string grid draws it, in pixels.
constexpr int kCellTextLeft = 2;

// The dialog font of the windows: "MS Sans Serif" 8 points at 96 pixels per
// inch, 11 pixels high, in the face that stands in for it at the width the
// platform maps it to, so that a caption ends before the control placed
// after it.
QFont windowFont(int points = 8, unsigned style = platform::fsRegular,
                 const QString& face = QStringLiteral("MS Sans Serif"))
{
    // The size is converted for a fixed 96 pixels per inch, not for the screen's own resolution,
    // because the controls are placed at fixed pixel positions and a larger text would run into
    // its neighbour.
    platform::Font font;
    font.face = face;
    font.size = points;
    font.style = style;
    return platform::ToQFont(font, 96);
}

// The labels stand in no layout, so each one is given its position and fitted to its text here.
// The object name lets a label be found by name from outside.
QLabel* makeLabel(QWidget* parent, const char* name, int x, int y, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The help image of the tool bar: a white question mark on a blue disc.
QPixmap helpImage()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(40, 90, 210));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = windowFont(8, platform::fsBold);
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    // The painter has to let go of the image before it is converted to a pixmap.
    p.end();
    return QPixmap::fromImage(image);
}

// The cell editor puts every keystroke into the cell at once, so that the
// cells always hold exactly the text typed, also while the editor is open.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The length limit and the commit per keystroke apply when the default editor is a line edit,
    // as it is for text cells. An editor of another type is passed through unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setFrame(false);
            line->setMaxLength(kCellTextLength);
            // createEditor is const but commitData is a signal, which is not. The cast is valid
            // because the delegate itself is created as a non-const object.
            auto* self = const_cast<CellDelegate*>(this);
            // textEdited reports typing and not setText, so loading a cell's text into the editor
            // does not commit it back. The commit writes the cell, which raises itemChanged, and
            // the handler connected there copies the text into m_cells.
            QObject::connect(line, &QLineEdit::textEdited, self,
                             [self, line](const QString&) { emit self->commitData(line); });
        }
        return editor;
    }

    // The text stands kCellTextLeft pixels from the cell's left edge, as a
    // string grid draws it, rather than at the style's wider margin.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The style draws the cell with its text emptied, giving background, selection and focus
        // mark, and the text is then drawn separately at the chosen margin. The text must be taken
        // out of the copied option before it is cleared.
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString text = cell.text;
        cell.text.clear();
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const QPalette::ColorGroup group =
            (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role =
            (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The view paints its cells with one painter, so the font and pen set here must not carry
        // over to the next cell.
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, role));
        painter->drawText(cell.rect.adjusted(kCellTextLeft, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Rewriting the same text would move the cursor to the end.
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Each committed keystroke changes the model, and the view answers by offering the new
        // value to the editor that is still open. Without this test, typing in the middle of a
        // number would throw the cursor to its end.
        if (line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

QString periodPrefix()
{
    return Pick("Période N° ", "Period N° ");
}

// Names a grid column in the cell messages, behind the row number: row 3, column 2 gives "Period
// N° 3  Ci" in English. The first two table entries are placeholders that keep the index equal to
// the column, since column 1 is answered through Pick. Valid for columns 0 to 5.
QString columnName(int col)
{
    static const char* const names[] = {"", "", "  Ci", "  Cf", "  Vi", "  Vf"};
    if (col == 1)
        return Pick("  Durée", "Duration");
    return QString::fromLatin1(names[col]);
}

// An exception escaping a handler ends it and is shown by the generic
// error report; the window stays usable.
template <typename F> void handler(F&& body)
{
    platform::guarded(std::forward<F>(body));
}

} // namespace

// Stores the count alone: neither the list nor the grid follows until refreshGrid runs. The value
// is not checked, and it is used as a row index into m_cells, so callers must stay between 0 and
// kMaxPeriods.
void SetCyclePeriodCount(int n)
{
    g_periodCount = n;
}

int CyclePeriodCount()
{
    return g_periodCount;
}

float CycleNominalRatioValue()
{
    return g_ratioValue;
}

std::int32_t CycleEquivalentLife()
{
    return g_equivalentLife;
}

TFichSAISIEVAR::TFichSAISIEVAR(QWidget* parent, Windows& windows)
    : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("FichSAISIEVAR"));
    // Set before the components are created, because makeLabel measures each label in the font
    // inherited at that moment and the grid derives its condensed face from it.
    setFont(windowFont());
    createComponents();
}

// Builds the whole window once. Order matters: images come before the tool button that shows one,
// starting texts before the signal connections, and setTexts last because it writes into nearly
// everything created before it.
void TFichSAISIEVAR::createComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The dialog keeps the size its contents ask for and cannot be resized. That size comes from
    // the fixed size given to ClientArea further down, plus the menu bar.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu bar inside the window on platforms that would otherwise move it to the top of
    // the screen.
    MainMenu1->setNativeMenuBar(false);
    Fichier1 = MainMenu1->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Fermer1 = Fichier1->addAction(QStringLiteral("&Fermer"));
    N1 = Fichier1->addSeparator();
    Imprimer1 = Fichier1->addAction(QStringLiteral("&Imprimer"));
    Enregistre1 = Fichier1->addAction(QStringLiteral("&Enregistrer"));
    Aide1 = MainMenu1->addAction(QStringLiteral("A&ide"));
    Rendement1 = MainMenu1->addAction(QStringLiteral("&Rendement"));
    MCycle = MainMenu1->addAction(QStringLiteral("&Cycle"));
    Fermer1->setObjectName(QStringLiteral("Fermer1"));
    N1->setObjectName(QStringLiteral("N1"));
    Imprimer1->setObjectName(QStringLiteral("Imprimer1"));
    Enregistre1->setObjectName(QStringLiteral("Enregistre1"));
    Aide1->setObjectName(QStringLiteral("Aide1"));
    Rendement1->setObjectName(QStringLiteral("Rendement1"));
    MCycle->setObjectName(QStringLiteral("MCycle"));
    m_comparison = AddComparisonMenu(*MainMenu1, m_windows);
    layout->setMenuBar(MainMenu1);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(ClientArea);
    QWidget* c = ClientArea;

    const std::array<QPixmap, 2> print = PrintImages();
    // Indexes 0 and 1 are the available and the greyed print image that setPrintImage chooses
    // between, and index 2 is the help image.
    ImageList1 = {print[0], print[1], helpImage()};
    ToolBar1 = new QToolBar(c);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    TBImprim = new QToolButton(ToolBar1);
    TBImprim->setObjectName(QStringLiteral("TBImprim"));
    // A tool button without focus leaves the cursor in the field being edited, so a click on it
    // does not count as leaving that field.
    TBImprim->setFocusPolicy(Qt::NoFocus);
    TBAide = new QToolButton(ToolBar1);
    TBAide->setObjectName(QStringLiteral("TBAide"));
    TBAide->setFocusPolicy(Qt::NoFocus);
    TBAide->setIcon(QIcon(ImageList1[2]));
    ToolBar1->addWidget(TBImprim);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(TBAide);
    ToolBar1->setGeometry(0, 0, 603, 29);
    setPrintImage(1);

    Label1 = makeLabel(c, "Label1", 168, 32);
    Label1->setFont(windowFont(10, platform::fsBold));
    Label5 = makeLabel(c, "Label5", 16, 56);
    EditRef = MakeEntryEdit(c, "EditRef", 72, 56, 225);
    MakeStorableTextField(*EditRef);
    Label20 = makeLabel(c, "Label20", 320, 56);
    EditClient = MakeEntryEdit(c, "EditClient", 368, 56, 225);
    MakeStorableTextField(*EditClient);

    RGREFArbre = new QGroupBox(c);
    RGREFArbre->setObjectName(QStringLiteral("RGREFArbre"));
    RGREFArbre->setGeometry(16, 92, 105, 57);
    // The ids 0 and 1 are the item numbers used throughout the window, and checkedId gives -1
    // while neither button is checked, which the OK rule reads as no choice.
    m_shaftButtons = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_shaftItems[i] = new QRadioButton(RGREFArbre);
        m_shaftItems[i]->setObjectName(QStringLiteral("RGREFArbreItem%1").arg(i));
        m_shaftItems[i]->setGeometry(8, 18 + 18 * i, 92, 17);
        m_shaftButtons->addButton(m_shaftItems[i], i);
    }

    Label9 = makeLabel(c, "Label9", 136, 120);
    EditVie = MakeEntryEdit(c, "EditVie", 248, 112, 49);
    Label2 = makeLabel(c, "Label2", 328, 92);
    LBNPeriod = new QListWidget(c);
    LBNPeriod->setObjectName(QStringLiteral("LBNPeriod"));
    LBNPeriod->setGeometry(512, 84, 41, 33);
    for (int i = 1; i <= kMaxPeriods; ++i)
        LBNPeriod->addItem(QString::number(i));
    Label3 = makeLabel(c, "Label3", 328, 124);
    Label4 = makeLabel(c, "Label4", 328, 140);
    LBRapport = new QListWidget(c);
    LBRapport->setObjectName(QStringLiteral("LBRapport"));
    LBRapport->setGeometry(512, 124, 65, 33);
    for (QListWidget* list : {LBNPeriod, LBRapport}) {
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        ShowWholeRows(*list);
    }
    Label24 = makeLabel(c, "Label24", 136, 160);
    Label25 = makeLabel(c, "Label25", 136, 176);
    EditSecteur = MakeEntryEdit(c, "EditSecteur", 280, 168, 33);
    EditSecteur->setMaxLength(3);
    // Set before the change handler is connected, so this starting text does not mark the
    // application modified.
    EditSecteur->setText(QStringLiteral("360"));

    SGSAISIEVAR = new QTableWidget(c);
    SGSAISIEVAR->setObjectName(QStringLiteral("SGSAISIEVAR"));
    SGSAISIEVAR->setGeometry(128, 212, 305, 105);
    SGSAISIEVAR->setColumnCount(6);
    SGSAISIEVAR->setRowCount(1);
    SGSAISIEVAR->horizontalHeader()->hide();
    SGSAISIEVAR->verticalHeader()->hide();
    SGSAISIEVAR->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    SGSAISIEVAR->horizontalHeader()->setMinimumSectionSize(1);
    // The minimum is lowered first because a header raises smaller sizes to the style's own
    // minimum, which could make the rows taller than kRowHeight.
    SGSAISIEVAR->verticalHeader()->setMinimumSectionSize(1);
    SGSAISIEVAR->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // deleted along with the grid.
    SGSAISIEVAR->setItemDelegate(new CellDelegate(SGSAISIEVAR));
    // The cells' face, condensed, holds a number of kCellTextLength
    // characters in a column's share of the grid's width.
    QFont cellFont = font();
    cellFont.setStretch(QFont::Condensed);
    SGSAISIEVAR->setFont(cellFont);
    SGSAISIEVAR->setTextElideMode(Qt::ElideNone);
    SGSAISIEVAR->setWordWrap(false);
    SGSAISIEVAR->hide();

    BOK = new QPushButton(QStringLiteral("OK"), c);
    BOK->setObjectName(QStringLiteral("BOK"));
    BOK->setGeometry(472, 244, 75, 25);
    BOK->setDefault(true);
    BOK->setEnabled(false);

    const QFont productFont = windowFont(8, platform::fsItalic, QStringLiteral("Arial Black"));
    auto productLabel = [&](const char* name, int x, int y) {
        QLabel* label = makeLabel(c, name, x, y);
        label->setFont(productFont);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(pal);
        SetLabel(label, QStringLiteral("KALVENT"));
        return label;
    };

    Label6 = makeLabel(c, "Label6", 24, 328);
    Label7 = productLabel("Label7", 96, 326);
    LblType = makeLabel(c, "LblType", 165, 328);
    Label10 = makeLabel(c, "Label10", 304, 328);
    LblRapEx = makeLabel(c, "LblRapEx", 448, 328);
    Label11 = makeLabel(c, "Label11", 24, 352);
    LblVie = makeLabel(c, "LblVie", 160, 352);
    Label12 = makeLabel(c, "Label12", 304, 352);
    LblR = makeLabel(c, "LblR", 448, 352);
    Label18 = makeLabel(c, "Label18", 472, 352);
    LblVx1 = makeLabel(c, "LblVx1", 496, 352);
    Label22 = makeLabel(c, "Label22", 520, 352);

    Label13 = makeLabel(c, "Label13", 24, 392);
    Label14 = makeLabel(c, "Label14", 24, 416);
    Label8 = productLabel("Label8", 96, 414);
    LblTypeP = makeLabel(c, "LblTypeP", 165, 416);
    Label15 = makeLabel(c, "Label15", 304, 416);
    LblRapExp = makeLabel(c, "LblRapExp", 448, 416);
    Label16 = makeLabel(c, "Label16", 24, 440);
    LblViep = makeLabel(c, "LblViep", 160, 440);
    Label17 = makeLabel(c, "Label17", 304, 440);
    LblRp = makeLabel(c, "LblRp", 448, 440);
    Label19 = makeLabel(c, "Label19", 472, 440);
    LblVx2 = makeLabel(c, "LblVx2", 496, 440);
    Label23 = makeLabel(c, "Label23", 520, 440);
    setMainBlockVisible(false);
    setAlternativeBlockVisible(false);

    PnlVie = MakeHelpPanel(c, "PnlVie", QRect(221, 72, 161, 33));
    Label21 = makeLabel(PnlVie, "Label21", 8, 8);
    PnlSect = MakeHelpPanel(c, "PnlSect", QRect(184, 80, 233, 73));
    Label26 = makeLabel(PnlSect, "Label26", 8, 8);
    Label27 = makeLabel(PnlSect, "Label27", 8, 24);
    Label28 = makeLabel(PnlSect, "Label28", 8, 40);

    LblASL = makeLabel(c, "LblASL", 0, 0, QStringLiteral("."));
    LblASR = makeLabel(c, "LblASR", 600, 453, QStringLiteral("."));
    // This label shares the top left corner with the tool bar, so it is put at the bottom of the
    // stacking order.
    LblASL->lower();
    // The client area ends at the lower right corner of LblASR, at 600 plus its width and 453 plus
    // its height. Moving that label therefore resizes the whole window.
    ClientArea->setFixedSize(LblASR->x() + LblASR->width(), LblASR->y() + LblASR->height());

    setTabOrder(EditRef, EditClient);
    setTabOrder(EditClient, m_shaftItems[0]);
    setTabOrder(m_shaftItems[0], m_shaftItems[1]);
    setTabOrder(m_shaftItems[1], EditVie);
    setTabOrder(EditVie, LBNPeriod);
    setTabOrder(LBNPeriod, LBRapport);
    setTabOrder(LBRapport, EditSecteur);
    setTabOrder(EditSecteur, SGSAISIEVAR);
    setTabOrder(SGSAISIEVAR, BOK);

    // Row 0 and column 0 of the grid hold the headers from the start.
    for (auto& row : m_cells)
        row.fill(QString());

    // idClicked comes from a real click and not from setChecked, which is why
    // SetRGREFArbreItemIndex calls the handler itself.
    connect(m_shaftButtons, &QButtonGroup::idClicked, this, [this](int) { RGREFArbreClick(); });
    // An entry counts as chosen once it is selected, by the mouse or the
    // keys; the focus alone makes an entry current without selecting it.
    // Losing the selection (a ctrl-click) takes OK back.
    connect(LBNPeriod, &QListWidget::itemSelectionChanged, this, [this] {
        if (ChosenEntry(*LBNPeriod) >= 0)
            LBNPeriodClick();
        else
            BOK->setEnabled(false);
    });
    connect(LBRapport, &QListWidget::itemSelectionChanged, this, [this] {
        if (ChosenEntry(*LBRapport) >= 0)
            LBRapportClick();
        else
            BOK->setEnabled(false);
    });
    // A click on the entry already selected counts as a choice too; running
    // a list's handler twice for one click changes nothing.
    connect(LBNPeriod, &QListWidget::itemClicked, this, [this] { LBNPeriodClick(); });
    connect(LBRapport, &QListWidget::itemClicked, this, [this] { LBRapportClick(); });
    // itemChanged is raised by the user's typing and by writes from code alike. m_fillingGrid
    // tells them apart, so filling the grid neither marks the application modified nor withdraws
    // the commands. Row 0 and column 0 hold headers and are skipped.
    connect(SGSAISIEVAR, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_fillingGrid || item->row() < 1 || item->column() < 1)
            return;
        m_cells[item->row()][item->column()] = item->text();
        SGSAISIEVARSetEdiText(item->column(), item->row(), item->text());
    });
    connect(EditRef, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditRefChange);
    connect(EditClient, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditClientChange);
    connect(EditVie, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditVieChange);
    connect(EditSecteur, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditSecteurChange);
    // Line edits have no signal for gaining the focus, so eventFilter watches both fields to show
    // and hide their help panels.
    EditVie->installEventFilter(this);
    EditSecteur->installEventFilter(this);
    connect(BOK, &QPushButton::clicked, this, &TFichSAISIEVAR::BOKClick);
    connect(Fermer1, &QAction::triggered, this, &TFichSAISIEVAR::Fermer1Click);
    connect(Imprimer1, &QAction::triggered, this, &TFichSAISIEVAR::Imprimer1Click);
    // The table is built when a preview or export is asked for, so it carries the cell texts of
    // that moment and not those present when the menu was created.
    charts::AddPreviewAndExport(Fichier1, Imprimer1, this, [this](platform::Printer& printer) {
        charts::PrintCycleSheets(printer, gridTable(*this));
    });
    connect(Enregistre1, &QAction::triggered, this, &TFichSAISIEVAR::Enregistre1Click);
    connect(Aide1, &QAction::triggered, this, &TFichSAISIEVAR::Aide1Click);
    connect(Rendement1, &QAction::triggered, this, &TFichSAISIEVAR::Rendement1Click);
    connect(MCycle, &QAction::triggered, this, &TFichSAISIEVAR::MCycleClick);
    connect(TBImprim, &QToolButton::clicked, this, &TFichSAISIEVAR::TBImprimClick);
    connect(TBAide, &QToolButton::clicked, this, &TFichSAISIEVAR::TBAideClick);
    createTableCommands();

    setTexts();
}

// Runs at construction and again on each activation, so the captions follow the language in force
// when the window opens. It refills the ratio list and leaves it without a selection, so whoever
// calls it must select the entry afterwards.
void TFichSAISIEVAR::setTexts()
{
    setWindowTitle(Pick("SAISIE PARAMETRES VARIABLES", "VARIABLE SPEED AND LOAD PARAMETERS"));
    SetLabel(Label1, Pick("CHARGE ET VITESSE VARIABLES", "VARIABLE SPEED AND LOAD"));
    SetLabel(Label5, Pick("Référence", "Reference"));
    SetLabel(Label20, Pick("Client", "Customer"));
    SetLabel(Label2, Pick("Nombre de périodes dans le cycle", "Number of periods in the cycle"));
    SetRatioCaptions(Label3, Label4);
    SetLabel(Label9, Pick("Vie attendue (heures)", "Expected life (hours)"));
    SetProposalCaptions(Label6, Label10, Label11);
    SetProposalCaptions(Label14, Label15, Label16);
    SetLabel(Label12, Pick("Rendement approximatif %", "Approximate efficiency %"));
    SetLabel(Label17, Pick("rendement approximatif %", "Approximate efficiency %"));
    rewriteLabel13();
    SetLabel(Label18, Pick("à", "at"));
    SetLabel(Label19, Pick("à", "at"));
    SetLabel(Label22, Pick("t/m", "rpm"));
    SetLabel(Label23, Pick("t/m", "rpm"));
    SetLabel(Label24, Pick("Utilisation sur un seul secteur", "Operation on a single angular"));
    SetLabel(Label25, Pick("angulaire de roue (deg. déc.)", "sector of wheel (degrees)"));
    SetSectorHelpTexts(Label26, Label27, Label28);
    SetLabel(Label21, Pick("Vie minimum = 25000 heures.", "Minimum life = 25000 hours"));
    SetShaftTexts(*RGREFArbre, m_shaftItems);
    SetFileMenuTexts(*Fichier1, *Fermer1, *Imprimer1, *Enregistre1, *Rendement1);
    Aide1->setText(Pick("A&ide", "&Help"));
    setTableCommandTexts();
    m_comparison->SetTexts();

    {
        // Emptying the list changes its selection. Unblocked, that would run the handlers, which
        // switch OK off or count as a new choice by the user.
        const QSignalBlocker block(LBRapport);
        LBRapport->clear();
        for (int i = 0; i < kRatioCount; ++i)
            LBRapport->addItem(RatioEntryText(i));
        LBRapport->setCurrentRow(-1);
    }
    TBImprim->setToolTip(Pick("Imprimer", "Print"));
    TBAide->setToolTip(Pick("Aide", "Help"));
}

// States the reduced life that goes with the alternative proposal, nine tenths of the required
// one: 25000 hours give 22500. It reads the record's life, so that must be up to date before the
// call.
void TFichSAISIEVAR::rewriteLabel13()
{
    const QString hours =
        QString::number(RoundToInt(0.9 * static_cast<double>(SharedState.CurrentApplication.life)));
    SetLabel(Label13, AlternativeCaption(hours));
}

int TFichSAISIEVAR::RGREFArbreItemIndex() const
{
    return m_shaftButtons->checkedId();
}

// Checking a button from code raises no idClicked, so the click handler is run here, with all its
// effects on Modified and the commands. An item outside 0 and 1 clears the choice and runs no
// handler.
void TFichSAISIEVAR::SetRGREFArbreItemIndex(int item)
{
    if (item < 0 || item > 1) {
        ClearShaftItems(*m_shaftButtons, m_shaftItems);
        return;
    }
    m_shaftItems[static_cast<std::size_t>(item)]->setChecked(true);
    RGREFArbreClick();
}

// Reads the stored texts and not the widget, so it also answers for rows the grid does not show at
// present. Positions outside the table give an empty text.
QString TFichSAISIEVAR::CycleCellText(int row, int col) const
{
    if (row < 0 || row > kMaxPeriods || col < 0 || col > 5)
        return {};
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TFichSAISIEVAR::setPrintImage(int image)
{
    m_printImage = image;
    TBImprim->setIcon(QIcon(ImageList1[static_cast<std::size_t>(image)]));
}

void TFichSAISIEVAR::disablePrinting()
{
    // The sheets state the life and the sector beside the proposals: they
    // print again once an OK has sized for the new ones.
    Imprimer1->setEnabled(false);
    TBImprim->setEnabled(false);
    setPrintImage(1);
}

// Called on each change to the shaft, the ratio, the period count or a cell, because the proposals
// on screen then no longer belong to the inputs. Besides printing it withdraws saving, efficiency
// and comparison, which come back through runSelectionAndShow after an accepted OK.
void TFichSAISIEVAR::disableFourCommands()
{
    Enregistre1->setEnabled(false);
    Rendement1->setEnabled(false);
    m_comparison->Disable();
    Imprimer1->setEnabled(false);
    TBImprim->setEnabled(false);
    setPrintImage(1);
}

// The caller passes whether the other two choices exist, its own having just been made. The grid
// thus appears with the third choice, in whatever order they are made. A missing choice blocks OK
// but leaves a visible grid as it is.
void TFichSAISIEVAR::updateOkState(bool allChosen)
{
    if (allChosen) {
        refreshGrid();
        BOK->setEnabled(true);
    } else {
        BOK->setEnabled(false);
    }
}

void TFichSAISIEVAR::setMainBlockVisible(bool visible)
{
    for (QLabel* label : {Label6, Label7, Label10, Label11, Label12, Label18, Label22, LblType,
                          LblRapEx, LblVie, LblR, LblVx1})
        label->setVisible(visible);
}

void TFichSAISIEVAR::setAlternativeBlockVisible(bool visible)
{
    for (QLabel* label : {Label13, Label14, Label8, Label15, Label16, Label17, Label19, Label23,
                          LblTypeP, LblRapExp, LblViep, LblRp, LblVx2})
        label->setVisible(visible);
}

// Writes the text to m_cells first and to the widget when that row exists there. A text for a row
// beyond the current count is thus kept until refreshGrid adds the row.
void TFichSAISIEVAR::setCellText(int row, int col, const QString& text)
{
    m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    if (row >= SGSAISIEVAR->rowCount())
        return;
    const bool fixed = row == 0 || col == 0;
    QTableWidgetItem* item = SGSAISIEVAR->item(row, col);
    // The previous value is restored at the end because FillCycleFromRecord raises the flag around
    // a series of these calls. Resetting it to false would end that protection after the first
    // cell.
    const bool wasFilling = m_fillingGrid;
    m_fillingGrid = true;
    if (!item) {
        item = new QTableWidgetItem;
        if (fixed) {
            // Not enabled, so that neither the mouse nor Tab makes it current.
            item->setFlags(Qt::NoItemFlags);
            item->setBackground(palette().brush(QPalette::Button));
            item->setForeground(palette().brush(QPalette::ButtonText));
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        }
        item->setText(text);
        // The grid takes ownership of the item, and deletes it when a smaller period count removes
        // the row.
        SGSAISIEVAR->setItem(row, col, item);
    } else if (item->text() != text) {
        item->setText(text);
    }
    m_fillingGrid = wasFilling;
}

// Brings the widget in line with g_periodCount and m_cells. Rows dropped by a smaller count lose
// their items but not their stored texts: going from 5 periods to 3 and back to 5 shows the
// earlier entries of rows 4 and 5 again.
void TFichSAISIEVAR::refreshGrid()
{
    MCycle->setEnabled(true);
    SGSAISIEVAR->setVisible(true);

    QTableWidget* grid = SGSAISIEVAR;
    grid->setShowGrid(true);
    // Moving to a cell or typing opens its editor at once, and Tab goes to the next cell instead
    // of leaving the grid.
    grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grid->setTabKeyNavigation(true);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);

    const int n = g_periodCount;
    {
        const QSignalBlocker block(grid);
        grid->setRowCount(n + 1);
        grid->setColumnCount(6);
    }
    // The five number columns share what the fixed column and the vertical
    // scroll bar leave of the grid's width, so that the grid never needs to
    // scroll sideways.
    grid->setColumnWidth(0, kFixedColumnWidth);
    const int shared = grid->width() - 2 * grid->frameWidth() - kFixedColumnWidth -
                       grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    // The pixels left over by the division go one each to the first columns, so the widths add up
    // exactly. With a grid of 305, a frame of 1 and a scroll bar of 17, 226 pixels remain: column
    // 1 gets 46 and the other four 45.
    for (int col = 1; col <= 5; ++col)
        grid->setColumnWidth(col, shared / 5 + (col <= shared % 5 ? 1 : 0));
    for (int row = 0; row <= n; ++row)
        grid->setRowHeight(row, kRowHeight);

    setCellText(0, 0, Pick("N° Période", "Period N°"));
    setCellText(0, 1, Pick("  Durée", "Duration"));
    setCellText(0, 2, QStringLiteral("   Ci"));
    setCellText(0, 3, QStringLiteral("   Cf"));
    setCellText(0, 4, QStringLiteral("   Vi"));
    setCellText(0, 5, QStringLiteral("   Vf"));
    for (int row = 1; row <= n; ++row) {
        setCellText(row, 0, QStringLiteral("       ") + QString::number(row));
        for (int col = 1; col <= 5; ++col)
            setCellText(row, col,
                        m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]);
    }

    const int row = grid->currentRow();
    const int col = grid->currentColumn();
    // A new grid has no current cell, and a smaller count may have removed the row it was in. The
    // first data cell then becomes current, so the cursor never rests on a header.
    if (n > 0 && (row < 1 || row > n || col < 1)) {
        const QSignalBlocker block(grid);
        grid->setCurrentCell(1, 1);
    }
}

void TFichSAISIEVAR::RGREFArbreClick()
{
    disableFourCommands();
    SharedState.Modified = true;
    // Item 0 is stored as 1 and item 1 as 0. FillCycleFromRecord applies the reverse mapping, so
    // the two must be changed together.
    SharedState.CycleReferenceShaft = RGREFArbreItemIndex() == 0 ? 1 : 0;
    updateOkState(ChosenEntry(*LBRapport) >= 0 && g_periodCount > 0);
}

void TFichSAISIEVAR::LBRapportClick()
{
    disableFourCommands();
    SharedState.Modified = true;
    g_ratioValue = NominalRatioValue(ChosenEntry(*LBRapport));
    updateOkState(RGREFArbreItemIndex() >= 0 && g_periodCount > 0);
}

void TFichSAISIEVAR::LBNPeriodClick()
{
    disableFourCommands();
    SharedState.Modified = true;
    // The list starts at one period, so entry 0 means 1 and the count is the entry plus one.
    g_periodCount = ChosenEntry(*LBNPeriod) + 1;
    updateOkState(ChosenEntry(*LBRapport) >= 0 && RGREFArbreItemIndex() >= 0);
}

// The text is already in m_cells when this runs, so the arguments are not needed. The old
// proposals stay visible, but saving and printing wait for the next OK.
void TFichSAISIEVAR::SGSAISIEVARSetEdiText(int, int, const QString&)
{
    disableFourCommands();
    SharedState.Modified = true;
}

void TFichSAISIEVAR::EditRefChange()
{
    SharedState.Reference = CutTo30(StorableText(EditRef->text()).toStdString());
}

void TFichSAISIEVAR::EditClientChange()
{
    SharedState.Customer = CutTo30(StorableText(EditClient->text()).toStdString());
}

void TFichSAISIEVAR::EditVieChange()
{
    // A malformed life marks the application modified as well.
    ReadWholeField(*EditVie, SharedState.CurrentApplication.life);
    SharedState.Modified = true;
    disablePrinting();
}

void TFichSAISIEVAR::EditVieEnter()
{
    PnlVie->show();
    PnlVie->raise();
}

void TFichSAISIEVAR::EditVieExit()
{
    LeaveLifeField(*EditVie, *PnlVie, [this] { EditVieEnter(); });
}

void TFichSAISIEVAR::EditSecteurChange()
{
    // Modified is set here only when the text could be read, whereas printing is withdrawn in
    // either case. The range is left to BOKClick, since a half-typed sector would often fail it.
    if (ReadWholeField(*EditSecteur, SharedState.CurrentApplication.sector))
        SharedState.Modified = true;
    disablePrinting();
}

void TFichSAISIEVAR::EditSecteurEnter()
{
    PnlSect->show();
    PnlSect->raise();
}

void TFichSAISIEVAR::EditSecteurExit()
{
    PnlSect->hide();
}

// Drives the help panels of the life and sector fields from their focus events. The event is
// passed on to the base class afterwards, so the fields still handle the focus themselves.
bool TFichSAISIEVAR::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditVie || watched == EditSecteur) {
        if (event->type() == QEvent::FocusIn) {
            watched == EditVie ? EditVieEnter() : EditSecteurEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving the field for another control of this window; the
            // window losing the focus to a box or a menu is not leaving it.
            if (IsFocusMoveWithinWindow(*event)) {
                if (watched == EditVie)
                    handler([this] { EditVieExit(); });
                else
                    EditSecteurExit();
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFichSAISIEVAR::focusCurrentCell()
{
    // After a message about a cell the keys go to that cell, whichever
    // control had the focus when the check began (OK after a click).
    SGSAISIEVAR->setFocus(Qt::OtherFocusReason);
}

// Checks the texts row by row and stops at the first cell that is empty, unreadable or, in the
// duration column, zero. It makes that cell current and names it in a message. Zero torques and
// speeds pass here; a cycle without load is detected later by the selection. Since each keystroke
// is already in m_cells, an open editor need not be closed first.
bool TFichSAISIEVAR::checkGrid()
{
    for (int row = 1; row <= g_periodCount; ++row) {
        for (int col = 1; col <= 5; ++col) {
            const QString& text =
                m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
            bool failedCheck = false;
            QString failure;
            if (text.isEmpty()) {
                failedCheck = true;
                failure = Pick("Donnée non spécifiée.", "Datum not specified.");
            } else {
                bool failed = false;
                const float value = ParseDecimalNumber(text, failed);
                if (failed) {
                    // The validation has shown its own message already.
                    failedCheck = true;
                } else if (col == 1 && value == 0) {
                    failedCheck = true;
                    failure =
                        Pick("La durée ne peut être égale à zéro.", "Duration cannot be zero.");
                }
            }
            if (failedCheck) {
                SGSAISIEVAR->setCurrentCell(row, col);
                // For an unreadable number the failure text is empty, so this second box gives
                // only the place, such as "Period N° 2  Vi".
                StandardMessageBox(failure + QStringLiteral("\n\n") + periodPrefix() +
                                       QString::number(row) + columnName(col),
                                   mtError, mbOK);
                focusCurrentCell();
                return false;
            }
        }
    }
    return true;
}

// Converts the texts to numbers and writes them into the record, testing speeds on the way.
// checkGrid must have succeeded before, which is why the parse result is ignored here. A period is
// written before its speeds are tested, so after a refusal the record already holds the rows up to
// and including the refused one.
bool TFichSAISIEVAR::storeCycle(bool forCycleCommand)
{
    ApplicationRecord& record = SharedState.CurrentApplication;
    // Speeds given on the output shaft turn the input shaft ratio times faster.
    const double factor =
        SharedState.CycleReferenceShaft == InputShaft ? 1.0 : static_cast<double>(g_ratioValue);
    for (int row = 1; row <= g_periodCount; ++row) {
        std::array<float, 6> v{};
        for (int col = 1; col <= 5; ++col) {
            bool failed = false;
            v[static_cast<std::size_t>(col)] = ParseDecimalNumber(
                m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)], failed);
        }
        // Grid rows count from 1 because of the header row, the record's periods from 0.
        SetCyclePeriod(record, static_cast<std::size_t>(row - 1), {v[1], v[2], v[3], v[4], v[5]});

        int failedCol = 0;
        // The absolute value makes the limit hold for both directions of rotation. On the output
        // shaft with a ratio value of 10, 600 rpm gives exactly 6000 and passes, while -610 gives
        // 6100 and is refused. When both speeds of a row are too high, Vi is reported.
        if (std::fabs(static_cast<double>(v[4])) * factor > kInputSpeedLimit)
            failedCol = 4;
        else if (std::fabs(static_cast<double>(v[5])) * factor > kInputSpeedLimit)
            failedCol = 5;
        if (failedCol != 0) {
            SGSAISIEVAR->setCurrentCell(row, failedCol);
            const QString limit = forCycleCommand
                                      ? Pick("Vitesse maximum arbre rapide 6000 t/m.\n\n",
                                             "Maximum input 6000 rpm.\n\n")
                                      : Pick("Vitesse maximum arbre rapide 6000 t/m.\n\n",
                                             "Maximum input speed 6000 rpm.\n\n");
            StandardMessageBox(
                limit + periodPrefix() + QString::number(row) +
                    (failedCol == 4 ? QStringLiteral("  Vi") : QStringLiteral("  Vf")),
                mtError, mbOK);
            focusCurrentCell();
            return false;
        }
    }
    return true;
}

// Runs the selection on the stored cycle and shows its results. False means that the cycle has no
// load, and then labels and commands stay as they were. True means that the selection ran, even if
// it found no proposal. With reportNoLoad false the caller deals with that case without a message.
bool TFichSAISIEVAR::runSelectionAndShow(bool reportNoLoad)
{
    const LoadCycleOutcome outcome = SelectLoadCycle(g_periodCount, ChosenEntry(*LBRapport));
    if (outcome.noLoad) {
        if (reportNoLoad)
            ShowInLanguageBox(Pick("Au moins une période doit posséder un couple\net une vitesse "
                                   "différents de zéro",
                                   "At least one period must include\na torque and a speed <> 0."),
                              mtError, mbOK);
        return false;
    }

    // Both blocks are emptied and hidden first, so a proposal that is not found this time leaves
    // nothing from the previous sizing on screen.
    setMainBlockVisible(false);
    setAlternativeBlockVisible(false);
    for (QLabel* label :
         {LblType, LblRapEx, LblVie, LblR, LblVx1, LblTypeP, LblRapExp, LblViep, LblRp, LblVx2})
        SetLabel(label, QString());

    const QString speed = QString::number(RoundToInt(outcome.equivalentSpeed));
    const SelectionResult& alt = SharedState.Alternative;
    const SelectionResult& main = SharedState.Main;
    if (alt.found) {
        setAlternativeBlockVisible(true);
        ShowProposal(alt, LblTypeP, LblRapExp, LblViep, LblRp);
        SetLabel(LblVx2, speed);
    }
    if (main.found) {
        setMainBlockVisible(true);
        ShowProposal(main, LblType, LblRapEx, LblVie, LblR);
        SetLabel(LblVx1, speed);
    }
    // Shown after the labels are filled, so the proposals can be read behind the box while it
    // waits for an answer.
    if (!outcome.notice.empty())
        ShowInLanguageBox(QString::fromStdString(outcome.notice), mtWarning, mbOK);

    // An application just reopened is not marked modified, so it leaves saving off. Saving and
    // efficiency need a main proposal, whereas printing below is satisfied by either one.
    if (SharedState.Modified)
        Enregistre1->setEnabled(main.found);
    Rendement1->setEnabled(main.found);
    m_comparison->Sized(charts::CompareCycleApplication(g_periodCount, ChosenEntry(*LBRapport)));
    if (main.found || alt.found) {
        Imprimer1->setEnabled(true);
        TBImprim->setEnabled(true);
        setPrintImage(0);
    }
    return true;
}

// Checks run from cheap to final: cell texts, life, sector, then input speeds while storing. The
// first failure shows its message, puts the focus where the correction belongs and ends the
// handler before the selection, so the commands are not opened by a refused OK.
void TFichSAISIEVAR::BOKClick()
{
    handler([this] {
        PnlVie->hide();
        PnlSect->hide();
        if (!checkGrid())
            return;
        const ApplicationRecord& record = SharedState.CurrentApplication;
        if (record.life < kMinimumLife) {
            ShowInLanguageBox(MinimumLifeMessage(), mtError, mbOK);
            EditVie->setFocus();
            return;
        }
        if (!SectorInRange(record.sector)) {
            StandardMessageBox(SectorRangeMessage(), mtError, mbOK);
            EditSecteur->setFocus();
            return;
        }
        if (!storeCycle(false))
            return;
        // Brought up to date before the selection runs, so that CycleEquivalentLife answers for
        // the life and sector just accepted.
        g_equivalentLife =
            static_cast<std::int32_t>(EquivalentFullTurnLife(record.life, record.sector));
        if (!runSelectionAndShow(true))
            return;
        // Rewritten only after a completed selection, so a refused OK leaves the caption with the
        // life of the sizing still on screen.
        rewriteLabel13();
    });
}

namespace {

// Collects the texts as typed, without reformatting numbers. Column 0 is left out, so grid columns
// 1 to 5 become entries 0 to 4 of each row.
charts::CycleTable gridTable(const TFichSAISIEVAR& window)
{
    charts::CycleTable table;
    for (int row = 1; row <= g_periodCount; ++row) {
        std::array<QString, 5> texts;
        for (int col = 1; col <= 5; ++col)
            texts[static_cast<std::size_t>(col - 1)] = window.CycleCellText(row, col);
        table.rows.push_back(texts);
    }
    return table;
}

} // namespace

// Draws the cycle without sizing it, so the cells and the speed limit are checked but life and
// sector are not. The period count goes into the record here because storeCycle writes the periods
// alone. The table must be handed over before the window opens.
void TFichSAISIEVAR::MCycleClick()
{
    handler([this] {
        charts::TCycle& cycle = *m_windows.cycle();
        cycle.setWindowTitle(charts::CycleWindowCaption());
        if (!checkGrid())
            return;
        SharedState.CurrentApplication.periodCount = static_cast<std::uint8_t>(g_periodCount);
        if (!storeCycle(true))
            return;
        charts::SetCurrentCycleTable(gridTable(*this));
        charts::OpenCycleWindow(cycle);
    });
}

void TFichSAISIEVAR::Rendement1Click()
{
    handler([this] {
        charts::OpenEfficiencyWindow(*m_windows.rendem(), charts::EfficiencyOpener::LoadCycle);
    });
}

void TFichSAISIEVAR::showHelp()
{
    ShowHelpWindow(*m_windows.aideVar());
}

void TFichSAISIEVAR::Aide1Click()
{
    handler([this] { showHelp(); });
}

void TFichSAISIEVAR::TBAideClick()
{
    handler([this] { showHelp(); });
}

void TFichSAISIEVAR::Imprimer1Click()
{
    handler([this] {
        platform::printThroughDialog(this, [this] { charts::PrintCycleSheets(gridTable(*this)); });
    });
}

// Prints at once, whereas the menu command goes through the print dialog first.
void TFichSAISIEVAR::TBImprimClick()
{
    handler([this] { charts::PrintCycleSheets(gridTable(*this)); });
}

// The record holds the periods since the last OK, and the shaft, count and ratio are added just
// before writing. If the identification cannot be stored, nothing is saved. The command then
// switches itself off, and a later sizing turns it on again.
void TFichSAISIEVAR::Enregistre1Click()
{
    handler([this] {
        if (!StoreIdentification())
            return;
        SetLoadCycle(SharedState.CurrentApplication, SharedState.CycleReferenceShaft, g_periodCount,
                     ChosenEntry(*LBRapport));
        SaveEnteredApplication();
        Enregistre1->setEnabled(false);
        ShowChangeWarning();
    });
}

void TFichSAISIEVAR::Fermer1Click()
{
    close();
}

bool TFichSAISIEVAR::FichSAISIEVARCloseQuery()
{
    return AskToClose();
}

void TFichSAISIEVAR::closeEvent(QCloseEvent* event)
{
    // Starts as false, so an exception in the question leaves the window open instead of closing
    // it unanswered.
    bool canClose = false;
    handler([&] { canClose = FichSAISIEVARCloseQuery(); });
    if (canClose) {
        // An accepted close event does not pass through the dialog's own reject, so the result is
        // set by hand for the modal caller.
        setResult(QDialog::Rejected);
        event->accept();
    } else {
        event->ignore();
    }
}

// The base version would hide the dialog without a close event and so skip the question in
// closeEvent. There is no endless loop, because closeEvent does not call the base class, which
// would call reject again.
void TFichSAISIEVAR::reject()
{
    close();
}

void TFichSAISIEVAR::keyPressEvent(QKeyEvent* event)
{
    if (!SwallowEscape(*event))
        QDialog::keyPressEvent(event);
}

// Prepares the window before it is shown. Menu mode 2 shows the application in the record, whose
// cells, period count and shaft must already be in place, and sizes it again at once. Other modes
// start an empty entry with a life of 25000 hours and a full 360 degree sector.
void TFichSAISIEVAR::FichSAISIEVARActivate()
{
    handler([this] {
        ApplicationRecord& record = SharedState.CurrentApplication;
        const bool reopened = SharedState.MenuMode == 2;
        PnlVie->hide();
        PnlSect->hide();
        if (!reopened) {
            EditVie->setText(QStringLiteral("25000"));
            // Written explicitly as well, because setText raises no change signal when the field
            // already shows the same text, and the record could then keep another life.
            record.life = kMinimumLife;
            g_equivalentLife = kMinimumLife;
            EditSecteur->setText(QStringLiteral("360"));
            record.sector = 360;
        }
        // Comes after the new entry's life is stored, because the alternative caption is built
        // from it, and before the ratio is selected, because it empties that list.
        setTexts();
        {
            const QSignalBlocker block(LBRapport);
            LBRapport->setCurrentRow(record.ratioIndex < kRatioCount ? record.ratioIndex : -1);
        }
        g_ratioValue = NominalRatioValue(record.ratioIndex);
        Enregistre1->setEnabled(false);
        Imprimer1->setEnabled(false);
        Rendement1->setEnabled(false);
        m_comparison->Disable();
        TBImprim->setEnabled(false);
        setPrintImage(1);

        if (!reopened) {
            MCycle->setEnabled(false);
            SGSAISIEVAR->hide();
            setMainBlockVisible(false);
            setAlternativeBlockVisible(false);
            BOK->setEnabled(false);
            SetRGREFArbreItemIndex(-1);
            {
                const QSignalBlocker blockRatio(LBRapport);
                const QSignalBlocker blockPeriods(LBNPeriod);
                LBRapport->setCurrentRow(-1);
                LBRapport->clearSelection();
                LBNPeriod->setCurrentRow(-1);
                LBNPeriod->clearSelection();
            }
            // Clears up to kMaxPeriods and not just the current count, since rows hidden by a
            // smaller count still hold texts that a later, larger count would bring back.
            for (int row = 1; row <= kMaxPeriods; ++row)
                for (int col = 1; col <= 5; ++col)
                    setCellText(row, col, QString());
            g_periodCount = 0;
            EditRef->clear();
            EditClient->clear();
            SharedState.Reference.clear();
            SharedState.Customer.clear();
        } else {
            g_equivalentLife =
                static_cast<std::int32_t>(EquivalentFullTurnLife(record.life, record.sector));
            // Copied before the fields are written, because setText runs the change handlers, and
            // these write into the same record.
            const std::int32_t life = record.life;
            const std::int32_t sector = record.sector;
            EditVie->setText(QString::number(life));
            EditSecteur->setText(QString::number(sector));
            refreshGrid();
            setMainBlockVisible(true);
            setAlternativeBlockVisible(false);
            BOK->setEnabled(true);
            EditRef->setText(RecordTextToQString(record.reference));
            EditClient->setText(RecordTextToQString(record.customer));
            // Called directly because setText is silent when the text stays the same, and
            // SharedState must still receive the record's texts.
            EditRefChange();
            EditClientChange();
            // The setText calls above have marked the application modified. Cleared before the
            // selection, this keeps saving off for an application that has not been changed since
            // it was read.
            SharedState.Modified = false;
            if (!runSelectionAndShow(false)) {
                // A cycle without load has no proposal of its own: the
                // labels would show those of an earlier application.
                setMainBlockVisible(false);
            }
        }
        // Done last, after the field changes that set it, so merely opening the window does not
        // count as a modification.
        SharedState.Modified = false;
    });
}

// Copies shaft, period count and cell values from the record into the window, ahead of activation,
// which selects the ratio itself. Selecting the shaft runs its click handler, so
// SharedState.CycleReferenceShaft follows.
void FillCycleFromRecord(TFichSAISIEVAR& window)
{
    const ApplicationRecord& record = SharedState.CurrentApplication;
    window.SetRGREFArbreItemIndex(record.referenceShaft == 1 ? 0 : 1);
    // The count is forced into the range the list and cells can hold: a record with 0 periods
    // opens with 1.
    const int n = std::clamp<int>(record.periodCount, 1, kMaxPeriods);
    {
        // Unblocked, the selection would run LBNPeriodClick and could refresh the grid before the
        // new cell values are in. The count is therefore set directly below.
        const QSignalBlocker block(window.LBNPeriod);
        window.LBNPeriod->setCurrentRow(n - 1);
    }
    SetCyclePeriodCount(n);
    const bool wasFilling = window.m_fillingGrid;
    window.m_fillingGrid = true;
    for (int row = 1; row <= n; ++row) {
        const auto i = static_cast<std::size_t>(row - 1);
        window.setCellText(row, 1, FormatNumber(record.duration[i]));
        window.setCellText(row, 2, FormatNumber(record.torqueStart[i]));
        window.setCellText(row, 3, FormatNumber(record.torqueEnd[i]));
        window.setCellText(row, 4, FormatNumber(record.speedStart[i]));
        window.setCellText(row, 5, FormatNumber(record.speedEnd[i]));
    }
    window.m_fillingGrid = wasFilling;
}

// Activation comes first, so the window is filled before it appears. Any notice from sizing a
// reopened application is thus shown ahead of the window.
int ShowCycleWindow(TFichSAISIEVAR& window)
{
    window.FichSAISIEVARActivate();
    return platform::showModal(window);
}

} // namespace kalvent::ui
