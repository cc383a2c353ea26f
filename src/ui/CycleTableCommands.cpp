// The load-cycle window's commands on cycle tables: paste from a
// spreadsheet (Ctrl+V in the grid, or the File menu), import from and
// export to a file. The table rules live in core/CycleTable.
#include "core/CycleTable.h"
#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/FileDialogs.h"
#include "platform/Shortcuts.h"
#include "ui/EntryFields.h"
#include "ui/Messages.h"
#include "ui/SAISIEVARCode.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <functional>

namespace kalvent::ui {
namespace {

// A table of 14 periods is a few hundred bytes; a larger file is no table.
constexpr qint64 kMaxTableBytes = 1 << 20;

Language CurrentLanguage()
{
    return SharedState.CurrentLanguage == French ? French : English;
}

void ShowError(const QString& text)
{
    StandardMessageBox(text, mtError, mbOK);
}

QString RefusalText(const NumberTable& table)
{
    return QString::fromStdString(TableRefusalText(table.refusal, CurrentLanguage()));
}

QString TableFilter()
{
    return Pick("Tableaux (*.csv *.txt);;Tous les fichiers (*)",
                "Tables (*.csv *.txt);;All files (*)");
}

// Ctrl+V in the grid, whether a cell editor is open or not, pastes periods
// rather than text into one cell. Cell editors are created on the grid's
// viewport as cells are edited; each one is watched as it appears.
class GridPasteFilter : public QObject {
public:
    GridPasteFilter(QTableWidget& grid, std::function<void()> paste)
        : QObject(&grid), m_paste(std::move(paste))
    {
        grid.installEventFilter(this);
        grid.viewport()->installEventFilter(this);
        m_viewport = grid.viewport();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_viewport && event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            if (child->isWidgetType())
                child->installEventFilter(this);
            return false;
        }
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                event->accept();
                if (event->type() == QEvent::KeyPress)
                    m_paste();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> m_paste;
    QObject* m_viewport = nullptr;
};

} // namespace

void TFichSAISIEVAR::createTableCommands()
{
    N2 = Fichier1->addSeparator();
    MCollerPeriodes = Fichier1->addAction(QStringLiteral("Coller les périodes"));
    MImporterCycle = Fichier1->addAction(QStringLiteral("Importer un cycle…"));
    MExporterCycle = Fichier1->addAction(QStringLiteral("Exporter le cycle…"));
    MCollerPeriodes->setObjectName(QStringLiteral("MCollerPeriodes"));
    MImporterCycle->setObjectName(QStringLiteral("MImporterCycle"));
    MExporterCycle->setObjectName(QStringLiteral("MExporterCycle"));
    connect(MCollerPeriodes, &QAction::triggered, this, &TFichSAISIEVAR::MCollerPeriodesClick);
    connect(MImporterCycle, &QAction::triggered, this, &TFichSAISIEVAR::MImporterCycleClick);
    connect(MExporterCycle, &QAction::triggered, this, &TFichSAISIEVAR::MExporterCycleClick);
    // In the grid the filter takes Ctrl+V before the command's key does; in
    // a text field the field pastes text.
    platform::SetStandardShortcut(*MCollerPeriodes, QKeySequence::Paste);
    new GridPasteFilter(*SGSAISIEVAR, [this] { MCollerPeriodesClick(); });
}

void TFichSAISIEVAR::setTableCommandTexts()
{
    MCollerPeriodes->setText(Pick("Coller les périodes", "Paste periods"));
    MImporterCycle->setText(Pick("Importer un cycle…", "Import cycle…"));
    MExporterCycle->setText(Pick("Exporter le cycle…", "Export cycle…"));
}

void TFichSAISIEVAR::MCollerPeriodesClick()
{
    pastePeriods(QApplication::clipboard()->text());
}

// Five columns pasted at the first cell (or with no cell current) are a
// whole cycle; anything else fills the grid from the current cell, within
// the rows and columns shown. A text that does not fit, or that the table
// rules refuse, changes nothing.
void TFichSAISIEVAR::pastePeriods(const QString& text)
{
    const std::string bytes = text.toStdString();
    const NumberTable table = ReadNumberTable(bytes, 0, kMaxPeriods);
    if (!table.ok()) {
        ShowError(RefusalText(table));
        return;
    }
    int row = SGSAISIEVAR->currentRow();
    int col = SGSAISIEVAR->currentColumn();
    const bool noCurrentCell = row < 1 || col < 1;
    if (noCurrentCell || (row == 1 && col == 1)) {
        if (table.columns == kCycleTableColumns) {
            replaceCycle(table.texts);
            return;
        }
        row = 1;
        col = 1;
    }
    const int shownRows = SGSAISIEVAR->isHidden() ? 0 : CyclePeriodCount();
    if (row + table.rows() - 1 > shownRows || col + table.columns - 1 > kCycleTableColumns) {
        ShowError(
            Pick("Collage impossible : %1 ligne(s) de %2 valeur(s) ne tiennent pas dans la "
                 "grille à partir de la cellule courante.",
                 "Cannot paste: %1 row(s) of %2 value(s) do not fit in the grid from the current "
                 "cell.")
                .arg(table.rows())
                .arg(table.columns));
        return;
    }
    for (int r = 0; r < table.rows(); ++r)
        for (int c = 0; c < table.columns; ++c)
            setCellText(row + r, col + c,
                        QString::fromStdString(
                            table.texts[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    SGSAISIEVARSetEdiText(col, row, CycleCellText(row, col));
}

// The rows become the cycle: the period count is their number, chosen as
// in the list, and the cells hold their texts.
void TFichSAISIEVAR::replaceCycle(const std::vector<std::vector<std::string>>& rows)
{
    const int n = static_cast<int>(rows.size());
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < kCycleTableColumns; ++c)
            setCellText(r + 1, c + 1,
                        QString::fromStdString(
                            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    if (LBNPeriod->currentRow() == n - 1)
        LBNPeriodClick();
    else
        LBNPeriod->setCurrentRow(n - 1); // runs LBNPeriodClick
    SGSAISIEVARSetEdiText(1, 1, CycleCellText(1, 1));
}

void TFichSAISIEVAR::MImporterCycleClick()
{
    const QString path =
        platform::chooseFileToOpen(this, Pick("Importer un cycle", "Import cycle"), TableFilter());
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (const QString reason = platform::readSmallFile(path, kMaxTableBytes, bytes);
        !reason.isEmpty()) {
        ShowError(
            Pick("Le fichier %1 n'a pas pu être lu :\n\n%2", "The file %1 could not be read:\n\n%2")
                .arg(path, reason));
        return;
    }
    const NumberTable table =
        ReadCycleTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!table.ok()) {
        ShowError(RefusalText(table));
        return;
    }
    replaceCycle(table.texts);
}

void TFichSAISIEVAR::MExporterCycleClick()
{
    platform::guarded([this] {
        const int n = SGSAISIEVAR->isHidden() ? 0 : CyclePeriodCount();
        if (n == 0) {
            ShowError(Pick("Aucune période à exporter.", "No period to export."));
            return;
        }
        // What OK would refuse is not written either.
        if (!checkGrid())
            return;
        std::vector<CycleRowTexts> rows(static_cast<std::size_t>(n));
        for (int r = 1; r <= n; ++r)
            for (int c = 1; c <= kCycleTableColumns; ++c)
                rows[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] =
                    TableCellText(CycleCellText(r, c).toStdString());
        const QString path =
            platform::chooseFileToSave(this, Pick("Exporter le cycle", "Export cycle"),
                                       QStringLiteral("cycle.csv"), TableFilter());
        if (path.isEmpty())
            return;
        const std::string text = WriteCycleTable(rows, CurrentLanguage());
        const QString reason = platform::replaceFile(
            path, QByteArray(text.data(), static_cast<qsizetype>(text.size())));
        if (!reason.isEmpty())
            ShowError(
                Pick("Le cycle n'a pas été exporté :\n\n%1", "The cycle was not exported:\n\n%1")
                    .arg(reason));
    });
}

} // namespace kalvent::ui
