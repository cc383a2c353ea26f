// The load-cycle window's components: the menu bar, the tool bar, the
// fields, lists and grid at their places in the client area, and the
// connections of their events to the window's handlers. The handlers
// themselves are in SAISIEVARCode.cpp.

#include "ui/SAISIEVARCode.h"

#include "charts/PrintCommands.h"
#include "core/Catalogue.h"
#include "platform/Fonts.h"
#include "platform/RadioGroup.h"
#include "platform/Shortcuts.h"
#include "ui/ComparisonWindow.h"
#include "ui/EntryFields.h"
#include "ui/TextFields.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvent::ui {
namespace {

constexpr int kDefaultColumnWidth = 40;
// A cell takes at most this many characters: "12345.678", "-5999.99".
constexpr int kCellTextLength = 9;
// Left edge of a cell's text, as a string grid draws it, in pixels.
constexpr int kCellTextLeft = 2;

// The label is sized for the text it has at this moment. The client area has no layout that would
// size it again, so a label made empty must be resized when its text is set later.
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
    // A new QImage holds undefined pixels, so the transparent fill has to come before any drawing;
    // the corners outside the disc then stay clear.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    p.setBrush(QColor(40, 90, 210));
    // The pen is one pixel wide and centred on the outline, so a disc from 0.5 to 15.5 paints from
    // 0 to 16 and fills the image without being clipped.
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    QFont font = platform::WindowFont(8, platform::fsBold);
    // A pixel size replaces the point size given above, so the mark fits the 16-pixel image at
    // every screen resolution.
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    // The painter has to let go of the image before the image is converted.
    p.end();
    return QPixmap::fromImage(image);
}

// The cell editor puts every keystroke into the cell at once, so that the
// cells always hold exactly the text typed, also while the editor is open.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only a line edit gets the limit and the connection; an editor of another kind is
        // returned as the base class made it.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setFrame(false);
            line->setMaxLength(kCellTextLength);
            auto* self = const_cast<CellDelegate*>(this);
            // textEdited fires for the user's changes and not for setText(), so filling the editor
            // does not commit anything. Each keystroke goes from commitData() into the grid's
            // item, and from there through itemChanged into m_cells and the window's handler.
            // commitData() is a non-const signal while createEditor() is const, hence the cast
            // above.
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
        // The option is const, so a copy takes the item's font, colours and text from
        // initStyleOption().
        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QString text = cell.text;
        // With the text taken out, the style draws the background, the selection and the focus
        // frame, and the text is drawn once, below, at its own position.
        cell.text.clear();
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        // The text colour must follow the state the style has just painted: a selected cell needs
        // the highlighted text colour to be readable on the selection, and a disabled grid the
        // disabled group.
        const QPalette::ColorGroup group =
            (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        const QPalette::ColorRole role =
            (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
        // The view uses one painter for many cells, so the font and pen set here must not carry
        // over to the next one.
        painter->save();
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, role));
        // Only the left edge moves: in a cell that starts at x 40 the text starts at x 42.
        painter->drawText(cell.rect.adjusted(kCellTextLeft, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Rewriting the same text would move the cursor to the end.
        auto* line = qobject_cast<QLineEdit*>(editor);
        // After a keystroke is committed, the changed item comes back here while the editor is
        // open, with the text the editor already shows. When an editor opens on a cell holding
        // "12.5", the empty editor differs and the base class fills it.
        if (line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }
};

} // namespace

// Builds the window in one pass and must run once, since it assigns the member pointers. The order
// matters: widgets come before the tab order and the connections that use them, and starting
// values come before the connections, so that setting them calls no handler. The labels are mostly
// created empty, and setTexts() runs when they all exist.
void TFichSAISIEVAR::createComponents()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The window takes its size from its contents, here the menu bar and the fixed size of
    // ClientArea, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // A native menu bar would leave the window on macOS; this one stays inside it, above the
    // client area.
    MainMenu1->setNativeMenuBar(false);
    Fichier1 = MainMenu1->addMenu(QStringLiteral("&Fichier"));
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Fermer1 = Fichier1->addAction(QStringLiteral("&Fermer"));
    N1 = Fichier1->addSeparator();
    Imprimer1 = Fichier1->addAction(QStringLiteral("&Imprimer"));
    Enregistre1 = Fichier1->addAction(QStringLiteral("&Enregistrer"));
    // These three are actions placed directly on the bar, so a click triggers them at once without
    // opening a menu.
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
    // Entries 0 and 1 are the print images and entry 2 is the help image, which TBAide takes by
    // that index below.
    ImageList1 = {print[0], print[1], helpImage()};
    ToolBar1 = new QToolBar(c);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    TBImprim = new QToolButton(ToolBar1);
    TBImprim->setObjectName(QStringLiteral("TBImprim"));
    // Without a focus policy, a click on the button leaves the keyboard focus in the field or cell
    // being edited.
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
    Label1->setFont(platform::WindowFont(10, platform::fsBold));
    Label5 = makeLabel(c, "Label5", 16, 56);
    EditRef = MakeEntryEdit(c, "EditRef", 72, 56, 225);
    MakeStorableTextField(*EditRef);
    Label20 = makeLabel(c, "Label20", 320, 56);
    EditClient = MakeEntryEdit(c, "EditClient", 368, 56, 225);
    MakeStorableTextField(*EditClient);

    RGREFArbre =
        new platform::RadioGroup(QStringLiteral("RGREFArbre"), QRect(16, 92, 105, 57), 2, c);
    RGREFArbre->placeItems(18, 18, 92);

    Label9 = makeLabel(c, "Label9", 136, 120);
    EditVie = MakeEntryEdit(c, "EditVie", 248, 112, 49);
    Label2 = makeLabel(c, "Label2", 328, 92);
    LBNPeriod = new QListWidget(c);
    LBNPeriod->setObjectName(QStringLiteral("LBNPeriod"));
    LBNPeriod->setGeometry(512, 84, 41, 33);
    // Row 0 shows 1, so an entry's number is its row plus one. LBRapport, in contrast, gets no
    // entries here.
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
    // Set before EditSecteurChange is connected, so this starting value does not count as an entry
    // by the user. Its three characters just fit the maximum length.
    EditSecteur->setText(QStringLiteral("360"));

    SGSAISIEVAR = new QTableWidget(c);
    SGSAISIEVAR->setObjectName(QStringLiteral("SGSAISIEVAR"));
    SGSAISIEVAR->setGeometry(128, 212, 305, 105);
    SGSAISIEVAR->setColumnCount(6);
    SGSAISIEVAR->setRowCount(1);
    SGSAISIEVAR->horizontalHeader()->hide();
    SGSAISIEVAR->verticalHeader()->hide();
    SGSAISIEVAR->horizontalHeader()->setDefaultSectionSize(kDefaultColumnWidth);
    // A minimum of 1 keeps the style's own minimum from limiting how narrow a column or how low a
    // row can be.
    SGSAISIEVAR->horizontalHeader()->setMinimumSectionSize(1);
    SGSAISIEVAR->verticalHeader()->setMinimumSectionSize(1);
    SGSAISIEVAR->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // A view does not take ownership of its delegate; the grid is passed as parent so that it
    // deletes the delegate with itself.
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
    // Enter presses OK from the other fields, but has no effect while the button is disabled, as
    // it is at the start.
    BOK->setDefault(true);
    BOK->setEnabled(false);

    const QFont productFont =
        platform::WindowFont(8, platform::fsItalic, QStringLiteral("Arial Black"));
    // The font and the colour go in before the name, because makeLabel() has sized the label while
    // it was empty and in another face. The palette is a changed copy, so the other colour roles
    // stay as they were.
    auto productLabel = [&](const char* name, int x, int y) {
        QLabel* label = makeLabel(c, name, x, y);
        label->setFont(productFont);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(pal);
        SetLabel(label, QStringLiteral("KALVENT"));
        return label;
    };

    // Two result blocks follow, with the same columns. The second stands 88 pixels lower than the
    // first: the lines at y 328 and 352 reappear at 416 and 440, and Label13 at 392 stands above
    // them. A label moved in one block should be moved in the other as well.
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

    // The help panels are created after the fields because later siblings lie on top. PnlSect, for
    // example, spans y 80 to 153 and covers EditVie at y 112.
    PnlVie = MakeHelpPanel(c, "PnlVie", QRect(221, 72, 161, 33));
    Label21 = makeLabel(PnlVie, "Label21", 8, 8);
    PnlSect = MakeHelpPanel(c, "PnlSect", QRect(184, 80, 233, 73));
    Label26 = makeLabel(PnlSect, "Label26", 8, 8);
    Label27 = makeLabel(PnlSect, "Label27", 8, 24);
    Label28 = makeLabel(PnlSect, "Label28", 8, 40);

    // The two dots mark the corners of the client area. LblASL is lowered behind the tool bar, and
    // the far edges of LblASR give the size: with a dot 3 pixels wide and 13 high, the area is 603
    // by 466.
    LblASL = makeLabel(c, "LblASL", 0, 0, QStringLiteral("."));
    LblASR = makeLabel(c, "LblASR", 600, 453, QStringLiteral("."));
    LblASL->lower();
    ClientArea->setFixedSize(LblASR->x() + LblASR->width(), LblASR->y() + LblASR->height());

    // Each call puts its second widget right after its first, so the pairs form one chain and must
    // be given from front to back. A new field goes in by splitting a pair.
    setTabOrder(EditRef, EditClient);
    setTabOrder(EditClient, RGREFArbre->item(0));
    setTabOrder(RGREFArbre->item(0), RGREFArbre->item(1));
    setTabOrder(RGREFArbre->item(1), EditVie);
    setTabOrder(EditVie, LBNPeriod);
    setTabOrder(LBNPeriod, LBRapport);
    setTabOrder(LBRapport, EditSecteur);
    setTabOrder(EditSecteur, SGSAISIEVAR);
    setTabOrder(SGSAISIEVAR, BOK);

    // Row 0 and column 0 of the grid hold the headers from the start.
    for (auto& row : m_cells)
        row.fill(QString());

    connect(RGREFArbre, &platform::RadioGroup::clicked, this, [this](int) { RGREFArbreClick(); });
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
    // Changes made while m_fillingGrid is set, and those in the header row or column, are not
    // entries by the user. The text is stored in m_cells before the handler is called, so the
    // handler finds the new value there. Note the order of the arguments: m_cells takes the row
    // first, the handler the column.
    connect(SGSAISIEVAR, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_fillingGrid || item->row() < 1 || item->column() < 1)
            return;
        m_cells[item->row()][item->column()] = item->text();
        SGSAISIEVARSetEdiText(item->column(), item->row(), item->text());
    });
    // textChanged also fires when the program sets a text, unlike textEdited, so these handlers
    // run for filled-in values too.
    connect(EditRef, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditRefChange);
    connect(EditClient, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditClientChange);
    connect(EditVie, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditVieChange);
    connect(EditSecteur, &QLineEdit::textChanged, this, &TFichSAISIEVAR::EditSecteurChange);
    // The window's eventFilter() sees the events of these two fields before the fields do.
    EditVie->installEventFilter(this);
    EditSecteur->installEventFilter(this);
    connect(BOK, &QPushButton::clicked, this, &TFichSAISIEVAR::BOKClick);
    connect(Fermer1, &QAction::triggered, this, &TFichSAISIEVAR::Fermer1Click);
    connect(Imprimer1, &QAction::triggered, this, &TFichSAISIEVAR::Imprimer1Click);
    // The callback draws on whichever printer it is handed, so preview and export share the code
    // that makes the sheets.
    charts::AddPreviewAndExport(Fichier1, Imprimer1, this,
                                [this](platform::Printer& printer) { printCycleSheets(printer); });
    connect(Enregistre1, &QAction::triggered, this, &TFichSAISIEVAR::Enregistre1Click);
    connect(Aide1, &QAction::triggered, this, &TFichSAISIEVAR::Aide1Click);
    connect(Rendement1, &QAction::triggered, this, &TFichSAISIEVAR::Rendement1Click);
    connect(MCycle, &QAction::triggered, this, &TFichSAISIEVAR::MCycleClick);
    platform::SetStandardShortcut(*Fermer1, QKeySequence::Close);
    platform::SetStandardShortcut(*Imprimer1, QKeySequence::Print);
    platform::SetStandardShortcut(*Enregistre1, QKeySequence::Save);
    platform::SetStandardShortcut(*Aide1, QKeySequence::HelpContents);
    connect(TBImprim, &QToolButton::clicked, this, &TFichSAISIEVAR::TBImprimClick);
    connect(TBAide, &QToolButton::clicked, this, &TFichSAISIEVAR::TBAideClick);
    createTableCommands();

    setTexts();
}

} // namespace kalvent::ui
