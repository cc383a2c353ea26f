/*
 * Shows the size and ratio comparison of one application in two tables and prints the same data.
 * SetApplication is the way in for the data: it keeps a copy, derives the texts from it and
 * refills the labels and grids. Printing, preview and export work from that copy, not from the
 * widgets. ComparisonCommand is the menu side: it holds the last application given to Sized, is
 * disabled until then, and passes it to OpenComparisonWindow on a click.
 */
#include "ui/ComparisonWindow.h"

#include "charts/ComparisonSheet.h"
#include "charts/PrintCommands.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/Modal.h"
#include "platform/Pictures.h"
#include "platform/Printer.h"
#include "platform/Settings.h"
#include "ui/EntryFields.h"
#include "ui/Windows.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvent::ui {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Makes a table that can be neither edited, selected nor focused. Both scroll bars are off, so the
// grid must be given its full size, as fillTable does; cells beyond the edge could not be reached.
QTableWidget* MakeGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->hide();
    // Stops the user from dragging columns, while fillTable can still set their widths from code.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    return grid;
}

} // namespace

TComparaison::TComparaison(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Comparaison"));
    const QFont font = platform::WindowFont();
    setFont(font);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the bar inside the dialog on platforms that would otherwise move it to a system-wide
    // menu bar.
    MainMenu1->setNativeMenuBar(false);
    // Menu titles and items are created empty. SetApplication, called at the end of this
    // constructor, gives them their words.
    Fichier1 = MainMenu1->addMenu(QString());
    Fichier1->setObjectName(QStringLiteral("Fichier1"));
    Fermer = Fichier1->addAction(QString());
    Fermer->setObjectName(QStringLiteral("Fermer"));
    Fichier1->addSeparator();
    Imprimer = Fichier1->addAction(QString());
    Imprimer->setObjectName(QStringLiteral("Imprimer"));
    connect(Fermer, &QAction::triggered, this, &TComparaison::FermerClick);
    connect(Imprimer, &QAction::triggered, this, &TComparaison::ImprimerClick);
    // The lambda reads m_application when it runs, not when it is registered, so it prints the
    // application set last.
    charts::AddPreviewAndExport(Fichier1, Imprimer, this, [this](platform::Printer& printer) {
        charts::PrintComparisonSheet(printer, m_application);
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    // Ties the dialog to its layout's size hint: when fillTable gives the grids new fixed sizes
    // the window follows, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Client = new QWidget(this);
    Client->setObjectName(QStringLiteral("ClientArea"));
    layout->addWidget(Client);
    auto* column = new QVBoxLayout(Client);
    column->setContentsMargins(0, 0, 12, 12);
    column->setSpacing(4);

    ToolBar1 = new QToolBar(Client);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    TBImprim = new QToolButton(ToolBar1);
    TBImprim->setObjectName(QStringLiteral("TBImprim"));
    TBImprim->setAutoRaise(true);
    TBImprim->setIcon(QIcon(QPixmap::fromImage(platform::PrinterIcon(false))));
    ToolBar1->addWidget(TBImprim);
    connect(TBImprim, &QToolButton::clicked, this, &TComparaison::TBImprimClick);
    column->addWidget(ToolBar1);

    // Everything under the tool bar is indented as the entry windows' texts.
    auto* body = new QVBoxLayout();
    body->setContentsMargins(12, 4, 0, 0);
    body->setSpacing(4);
    column->addLayout(body);

    QFont titleFont = font;
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    QFont subtitleFont = font;
    subtitleFont.setBold(true);

    Label1 = MakeLabel(Client, "Label1");
    Label1->setFont(titleFont);
    Label1->setAlignment(Qt::AlignHCenter);
    LblCharge = MakeLabel(Client, "LblCharge");
    LblVie = MakeLabel(Client, "LblVie");
    Label2 = MakeLabel(Client, "Label2");
    Label2->setFont(subtitleFont);
    SGTailles = MakeGrid(Client, "SGTailles");
    LblNotesTailles = MakeLabel(Client, "LblNotesTailles");
    Label3 = MakeLabel(Client, "Label3");
    Label3->setFont(subtitleFont);
    SGRapports = MakeGrid(Client, "SGRapports");
    LblNoteRapports = MakeLabel(Client, "LblNoteRapports");

    body->addWidget(Label1);
    body->addSpacing(6);
    body->addWidget(LblCharge);
    body->addWidget(LblVie);
    body->addSpacing(8);
    body->addWidget(Label2);
    body->addWidget(SGTailles);
    body->addWidget(LblNotesTailles);
    body->addSpacing(8);
    body->addWidget(Label3);
    body->addWidget(SGRapports);
    body->addWidget(LblNoteRapports);

    // Nothing compared yet: empty tables.
    m_application.figures.noLoad = true;
    // Takes the same path as real data, so the captions left empty above are filled as well.
    SetApplication(m_application);
}

// Rebuilds a grid from a table and fixes its size to fit. The columns are counted from the
// headings, so each row must have at least as many cells as there are headings.
void TComparaison::fillTable(QTableWidget& grid, const charts::TextTable& table)
{
    // Deletes the old items and headers but keeps the old dimensions, hence the two counts set
    // next.
    grid.clear();
    grid.setColumnCount(static_cast<int>(table.headings.size()));
    grid.setRowCount(static_cast<int>(table.rows.size()));
    grid.setHorizontalHeaderLabels(table.headings);
    QFont bold = grid.font();
    bold.setBold(true);
    for (int r = 0; r < grid.rowCount(); ++r) {
        const charts::TableRow& row = table.rows[static_cast<std::size_t>(r)];
        // An invalid colour means the mark has no background, and the cell then keeps the grid's
        // own.
        const QColor background = charts::RowMarkColour(row.mark);
        for (int c = 0; c < grid.columnCount(); ++c) {
            const charts::TableCell& cell = row.cells[static_cast<std::size_t>(c)];
            auto* item = new QTableWidgetItem(cell.text);
            item->setTextAlignment(Qt::AlignCenter);
            if (row.mark != charts::RowMark::None)
                item->setFont(bold);
            if (background.isValid())
                item->setBackground(background);
            if (cell.overload)
                item->setForeground(charts::OverloadColour());
            // The grid takes ownership of the item and deletes it at the next clear().
            grid.setItem(r, c, item);
        }
    }
    // Runs after all the items are in place, because the widths depend on their texts and fonts,
    // bold included.
    grid.resizeColumnsToContents();
    // Widens each column by 8 pixels: one measured at 52 becomes 60.
    for (int c = 0; c < grid.columnCount(); ++c)
        grid.setColumnWidth(c, grid.columnWidth(c) + 8);
    // Must precede the height sum below, which adds up the final row heights.
    grid.resizeRowsToContents();

    // The whole table, without scrolling.
    QHeaderView* header = grid.horizontalHeader();
    // The size hint is available even before the window is first shown, when the header has not
    // been laid out yet.
    int height = header->sizeHint().height();
    for (int r = 0; r < grid.rowCount(); ++r)
        height += grid.rowHeight(r);
    // The frame takes space on both sides. With a frame width of 1 and columns of 60, 60 and 80,
    // the grid is 200 + 2 = 202 wide.
    const int frame = 2 * grid.frameWidth();
    grid.setFixedSize(header->length() + frame, height + frame);
}

// Rewrites the captions as well as the figures, so a window that is reused also takes the current
// language.
void TComparaison::SetApplication(const charts::ComparedApplication& application)
{
    m_application = application;
    const charts::ComparisonTexts texts = charts::ComparisonTextsOf(application);
    setWindowTitle(Pick("COMPARAISON DES TAILLES ET DES RAPPORTS", "SIZE AND RATIO COMPARISON"));
    Fichier1->setTitle(Pick("&Fichier", "&File"));
    Fermer->setText(Pick("&Fermer", "&Close"));
    Imprimer->setText(Pick("&Imprimer", "&Print"));
    TBImprim->setToolTip(Pick("Imprimer", "Print"));

    Label1->setText(texts.title);
    // value() gives an empty text when the line is missing, so a shorter list leaves the label
    // blank.
    LblCharge->setText(texts.load.value(0));
    LblVie->setText(texts.load.value(1));
    Label2->setText(texts.sizesTitle);
    fillTable(*SGTailles, texts.sizes);
    LblNotesTailles->setText(texts.sizeNotes.join(QLatin1Char('\n')));
    Label3->setText(texts.ratiosTitle);
    fillTable(*SGRapports, texts.ratios);
    LblNoteRapports->setText(texts.ratioNotes.join(QLatin1Char('\n')));
}

void TComparaison::ImprimerClick()
{
    platform::guarded([this] {
        platform::printThroughDialog(this, [this] { charts::PrintComparisonSheet(m_application); });
    });
}

// Unlike the menu's ImprimerClick, which goes through printThroughDialog, the tool bar button
// starts printing directly.
void TComparaison::TBImprimClick()
{
    platform::guarded([this] { charts::PrintComparisonSheet(m_application); });
}

void TComparaison::FermerClick()
{
    close();
}

int OpenComparisonWindow(TComparaison& window, const charts::ComparedApplication& application)
{
    // Has to come before showModal, which returns only after the window has closed.
    window.SetApplication(application);
    return platform::showModal(window);
}

ComparisonCommand::ComparisonCommand(QMenuBar& bar, Windows& windows)
    : QObject(&bar), m_windows(windows)
{
    MComparer = bar.addAction(QString());
    MComparer->setObjectName(QStringLiteral("MComparer"));
    // There is nothing to compare until Sized delivers an application.
    MComparer->setEnabled(false);
    connect(MComparer, &QAction::triggered, this, &ComparisonCommand::MComparerClick);
    SetTexts();
}

void ComparisonCommand::SetTexts()
{
    // Alt+M: no other title or item of either entry window's bar takes it,
    // in either language.
    MComparer->setText(Pick("Co&mparer", "Co&mpare"));
}

// Keeps a copy, so later changes to the caller's object do not reach the comparison until the next
// call.
void ComparisonCommand::Sized(const charts::ComparedApplication& application)
{
    m_application = application;
    MComparer->setEnabled(true);
}

// Leaves m_application as it was; the next Sized replaces it before enabling the item again.
void ComparisonCommand::Disable()
{
    MComparer->setEnabled(false);
}

void ComparisonCommand::MComparerClick()
{
    platform::guarded([this] { OpenComparisonWindow(*m_windows.comparaison(), m_application); });
}

// The constructor makes the bar the parent, so the command is destroyed with it and the caller
// must not delete the result.
ComparisonCommand* AddComparisonMenu(QMenuBar& bar, Windows& windows)
{
    return new ComparisonCommand(bar, windows);
}

} // namespace kalvent::ui
