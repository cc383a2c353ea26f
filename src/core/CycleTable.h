#pragma once

#include "core/ApplicationRecord.h"
#include "core/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvent {

// Load cycles as tables of text, as spreadsheets copy and export them: one
// row per period, the grid's five columns in its order: duration (s),
// initial and final torque (Nm), initial and final speed (rpm).
//
// Reading:
// - Lines end with LF, CR LF or CR; a UTF-8 byte-order mark is skipped.
//   Lines made only of blanks and separators are skipped.
// - The first line that is not skipped is a header, and skipped too, when
//   none of its cells is a number.
// - Cells are separated by a tab, ";" or ",": the first of these that the
//   first data line holds serves for the whole text.
// - Each value is the decimal of the entry fields once its decimal
//   separator is ".": "." or, with tab or ";" between cells, ",". Blanks
//   around it are ignored; an exponent or a thousands separator is
//   refused.
// - A text with a fault is refused whole, on its first fault in reading
//   order.
inline constexpr int kCycleTableColumns = 5;

enum class TableFault : std::uint8_t {
    None,
    NoRows,             // no data line at all
    TooManyRows,        // line: the first data line past the limit
    TooFewColumns,      // line, column: the first missing cell
    TooManyColumns,     // line, column: the first cell too many
    EmptyCell,          // line, column
    NotANumber,         // line, column, cell
    ThousandsSeparator, // line, column, cell: "1.234,5", "1 234"
    Exponent,           // line, column, cell: "1e3"
    BeyondRange,        // line, column, cell: no 32-bit float holds it
};

struct TableRefusal {
    TableFault fault = TableFault::None;
    int line = 0;     // 1-based line of the text, as an editor shows it
    int column = 0;   // 1-based cell of that line, as a spreadsheet shows it
    std::string cell; // the cell as written, blanks around removed (UTF-8)
    int found = 0;    // cells on the line (column faults)
    int expected = 0; // cells a line must have (column faults); the row limit
};

// One message naming the line and the column, in the given language:
// "Ligne 3, colonne 2 : « 12a » n'est pas un nombre" /
// "Line 3, column 2: "12a" is not a number".
std::string TableRefusalText(const TableRefusal& refusal, Language language);

// A table read from text. Each cell is kept as the grid shows it (blanks
// around removed, "." as the decimal separator) and as its value.
struct NumberTable {
    int columns = 0;
    std::vector<std::vector<std::string>> texts;
    std::vector<std::vector<float>> values;
    std::vector<int> lines; // the text line of each row
    TableRefusal refusal;   // fault None when read
    bool ok() const { return refusal.fault == TableFault::None; }
    int rows() const { return static_cast<int>(texts.size()); }
};

// Any block of numbers: every row must have `columns` cells, or, with 0, as
// many as the first data row; 1 to maxRows rows. A refused text gives no
// rows.
NumberTable ReadNumberTable(std::string_view text, int columns, int maxRows);

// A load cycle: 5 columns, 1 to 14 rows.
NumberTable ReadCycleTable(std::string_view text);

// The cells of one period, plain decimals with "." (digits, an optional
// sign, at most one "."), as ReadCycleTable gives them.
using CycleRowTexts = std::array<std::string, kCycleTableColumns>;

// The export format: a header line in the language, then one line per
// row; ";" between cells and "," decimals in French, "," and "." in
// English. Lines end with LF. ReadCycleTable reads it back to the same
// texts.
std::string WriteCycleTable(const std::vector<CycleRowTexts>& rows, Language language);

// A typed grid cell as a table writes it: without the blanks around when
// it is a plain decimal already, else the shortest plain decimal of its
// value ("1e3" gives "1000"). Empty for a cell that is no number.
std::string TableCellText(std::string_view typed);

// The periods 1..periodCount of a record (at most 14), each value as the
// shortest plain decimal that reads back to it. Every value must be
// finite.
std::vector<CycleRowTexts> RecordCycleRows(const ApplicationRecord& record);

} // namespace kalvent
