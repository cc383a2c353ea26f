/*
 * Turns spreadsheet text into rows of decimal cells and back, and words the message for a text it
 * refuses. Reading cuts the text into lines, sets aside empty lines and a header, takes the
 * separator from the first data line, then checks each row cell by cell. The first fault ends the
 * reading with a table that holds only the refusal. Until a cell is read, lines and cells are
 * views into the caller's text; the resulting table owns its strings. Writing pairs separator and
 * decimal mark so that the reader can tell them apart.
 */
#include "core/CycleTable.h"

#include "core/NumberGrammar.h"

#include <algorithm>

namespace kalvent {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Compares with ASCII digits directly, so the locale plays no part and the bytes of a multi-byte
// UTF-8 character are simply no digits.
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The result is a view of the same bytes. A cell of blanks only becomes empty, which ReadCell
// reports as EmptyCell.
std::string_view Trimmed(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The lines of the text, each without its line end; LF, CR LF and CR each
// end one line.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n' && text[i] != '\r')
            continue;
        // Empty lines are kept, so that index + 1 stays the line number an editor shows.
        lines.push_back(text.substr(start, i - start));
        // CR LF is taken as one end; counted as two, it would add an empty line after each line
        // and shift the reported line numbers.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a line end still counts, while a final line end adds no empty line after
    // it.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// A line of blanks and separators only: an empty spreadsheet row.
bool IsEmptyLine(std::string_view line)
{
    return std::all_of(line.begin(), line.end(),
                       [](char c) { return IsBlank(c) || c == ';' || c == ','; });
}

// Tab first, then ";", then ","; 0 for a line of one cell.
char SeparatorOf(std::string_view line)
{
    // The order settles lines that hold several of these: in "1,5;2,5" the ";" wins, which leaves
    // the commas as decimal marks.
    for (const char c : {'\t', ';', ','}) {
        if (line.find(c) != std::string_view::npos)
            return c;
    }
    return 0;
}

std::vector<std::string_view> SplitCells(std::string_view line, char separator)
{
    std::vector<std::string_view> cells;
    if (separator == 0) {
        cells.push_back(Trimmed(line));
        return cells;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = line.find(separator, start);
        // On the last cell end is npos; the length is then larger than what is left and substr
        // stops at the end of the line. A trailing separator yields one more, empty cell: "1;2;"
        // has three.
        cells.push_back(Trimmed(line.substr(start, end - start)));
        if (end == std::string_view::npos)
            return cells;
        start = end + 1;
    }
}

// Digits grouped by thousands, as spreadsheets show them: 1 to 3 digits,
// then groups of exactly 3 after one and the same separator (".", ",", a
// blank, a no-break or a narrow no-break space), then perhaps a decimal
// part after the other mark. One "." or "," alone is a decimal point.
bool HasThousandsSeparator(std::string_view s)
{
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
        s.remove_prefix(1);
    const auto digitsAt = [&s](std::size_t i) {
        std::size_t j = i;
        while (j < s.size() && IsDigit(s[j]))
            ++j;
        return j - i;
    };
    // i must not exceed the length of s, or substr throws; the callers' loop keeps i below it. The
    // separator is returned whole because the no-break spaces take two and three bytes.
    const auto separatorAt = [&s](std::size_t i) -> std::string_view {
        for (const std::string_view sep : {".", ",", " ", "\xC2\xA0", "\xE2\x80\xAF"}) {
            if (s.substr(i, sep.size()) == sep)
                return sep;
        }
        return {};
    };
    std::size_t i = digitsAt(0);
    if (i == 0 || i > 3)
        return false;
    std::string_view thousands;
    int groups = 0;
    while (i < s.size()) {
        const std::string_view sep = separatorAt(i);
        if (sep.empty() || (!thousands.empty() && sep != thousands))
            break;
        // digitsAt counts the whole run, so a group of four digits ends the grouping just as one
        // of two does.
        if (digitsAt(i + sep.size()) != 3)
            break;
        thousands = sep;
        i += sep.size() + 3;
        ++groups;
    }
    if (groups == 0)
        return false;
    // Everything was groups: "1.234.567" and "1 234" are grouped, but "1.234" has a single group
    // after "." and stays a plain decimal.
    if (i == s.size())
        return groups > 1 || (thousands != "." && thousands != ",");
    // A decimal part after the other mark.
    if ((s[i] == '.' || s[i] == ',') && s.substr(i, 1) != thousands) {
        // For "1.234,5", i is 5 at the comma and one decimal follows: 5 + 1 + 1 is the full length
        // of 7, so the text is grouped.
        const std::size_t decimals = digitsAt(i + 1);
        return decimals > 0 && i + 1 + decimals == s.size();
    }
    return false;
}

// One value: its grid text and number, or why it is refused.
struct CellReading {
    TableFault fault = TableFault::None;
    std::string text;
    float value = 0;
};

// The text and value are filled only when the fault is None. With decimalComma each "," becomes
// "." before the number is read.
CellReading ReadCell(std::string_view cell, bool decimalComma)
{
    CellReading r;
    if (cell.empty()) {
        r.fault = TableFault::EmptyCell;
        return r;
    }
    std::string text(cell);
    if (decimalComma)
        std::replace(text.begin(), text.end(), ',', '.');
    const DecimalNumberReading n = ReadDecimalNumber(text);
    // The number reader takes exponents, which tables refuse, so a readable number with an "e"
    // goes on to the fault selection below.
    if (n.ok() && text.find_first_of("eE") == std::string::npos) {
        r.text = std::move(text);
        r.value = n.value;
        return r;
    }
    // Tests the cell as written, not the converted text: "1.234,5" would have become "1.234.5",
    // where the decimal mark no longer differs from the thousands mark. It comes first so that
    // grouped digits get their own message.
    if (HasThousandsSeparator(cell))
        r.fault = TableFault::ThousandsSeparator;
    else if (n.refusal == NumberRefusal::BeyondRange)
        // Only an exponent takes a value this far without 39 digits.
        r.fault = text.find_first_of("eE") == std::string::npos ? TableFault::BeyondRange
                                                                : TableFault::Exponent;
    else if (n.ok())
        r.fault = TableFault::Exponent;
    else
        r.fault = TableFault::NotANumber;
    return r;
}

// Numbers that ReadCell refuses for their form still count. A first line holding "1e3" is
// therefore data to be refused with a message, not a header to be skipped silently.
bool IsNumberCell(std::string_view cell, char separator)
{
    const CellReading r = ReadCell(cell, separator == '\t' || separator == ';');
    return r.fault == TableFault::None || r.fault == TableFault::Exponent ||
           r.fault == TableFault::BeyondRange || r.fault == TableFault::ThousandsSeparator;
}

NumberTable Refused(TableFault fault, int line, int column, std::string_view cell = {},
                    int found = 0, int expected = 0)
{
    NumberTable t;
    t.refusal = {fault, line, column, std::string(cell), found, expected};
    return t;
}

// The cell as a message quotes it: a runaway cell (a whole file without
// separators) is cut after 30 bytes, on a character boundary.
std::string Quoted(std::string cell, Language language)
{
    constexpr std::size_t kShown = 30;
    if (cell.size() > kShown) {
        std::size_t cut = kShown;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte character fills
        // bytes 29 and 30, the cut moves back from 30 to 29 and drops it whole.
        while (cut > 0 && (static_cast<unsigned char>(cell[cut]) & 0xC0) == 0x80)
            --cut;
        cell = cell.substr(0, cut) + "…";
    }
    return language == French ? "« " + cell + " »" : "\"" + cell + "\"";
}

} // namespace

std::string TableRefusalText(const TableRefusal& r, Language language)
{
    const bool fr = language == French;
    std::string place;
    if (r.line > 0) {
        place = (fr ? "Ligne " : "Line ") + std::to_string(r.line);
        if (r.column > 0)
            place += (fr ? ", colonne " : ", column ") + std::to_string(r.column);
        place += fr ? " : " : ": ";
    }
    const std::string cell = Quoted(r.cell, language);
    const std::string counts = " (" + std::to_string(r.found) +
                               (fr ? " au lieu de " : " instead of ") + std::to_string(r.expected) +
                               ")";
    switch (r.fault) {
    case TableFault::None:
        return {};
    case TableFault::NoRows:
        return fr ? "Aucune période dans le texte" : "No period in the text";
    case TableFault::TooManyRows:
        return place + (fr ? "plus de " : "more than ") + std::to_string(r.expected) +
               (fr ? " périodes" : " periods");
    case TableFault::TooFewColumns:
        return place + (fr ? "pas assez de colonnes" : "too few columns") + counts;
    case TableFault::TooManyColumns:
        return place + (fr ? "trop de colonnes" : "too many columns") + counts;
    case TableFault::EmptyCell:
        return place + (fr ? "cellule vide" : "empty cell");
    case TableFault::NotANumber:
        return place + cell + (fr ? " n'est pas un nombre" : " is not a number");
    case TableFault::ThousandsSeparator:
        return place + cell +
               (fr ? " n'est pas un nombre : séparateur de milliers non admis"
                   : " is not a number: thousands separators are not accepted");
    case TableFault::Exponent:
        return place + cell +
               (fr ? " n'est pas un nombre : exposant non admis"
                   : " is not a number: exponents are not accepted");
    case TableFault::BeyondRange:
        return place + cell +
               (fr ? " dépasse la plage des nombres réels"
                   : " is beyond the range of real numbers");
    }
    return {};
}

NumberTable ReadNumberTable(std::string_view text, int columns, int maxRows)
{
    // Left in place, the mark would stick to the first cell and spoil its number in a table
    // without a header.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        text.remove_prefix(kByteOrderMark.size());
    const std::vector<std::string_view> lines = SplitLines(text);

    NumberTable table;
    table.columns = columns;
    bool headerChecked = false;
    char separator = 0;
    bool separatorKnown = false;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        const int lineNumber = static_cast<int>(index) + 1;
        if (IsEmptyLine(line))
            continue;
        if (!headerChecked) {
            headerChecked = true;
            // The header is split by its own separator, which may differ from that of the data;
            // the one for the data is fixed only further down.
            const char own = SeparatorOf(line);
            const std::vector<std::string_view> cells = SplitCells(line, own);
            if (std::none_of(cells.begin(), cells.end(),
                             [own](std::string_view c) { return IsNumberCell(c, own); }))
                continue;
        }
        if (!separatorKnown) {
            separatorKnown = true;
            separator = SeparatorOf(line);
        }
        // Tested only when another data line turns up, so empty lines after a full table do no
        // harm.
        if (table.rows() == maxRows)
            return Refused(TableFault::TooManyRows, lineNumber, 0, {}, 0, maxRows);
        const std::vector<std::string_view> cells = SplitCells(line, separator);
        const int found = static_cast<int>(cells.size());
        if (table.columns == 0)
            table.columns = found;
        const bool decimalComma = separator == '\t' || separator == ';';
        std::vector<std::string> rowTexts;
        std::vector<float> rowValues;
        // The cells present are read before their count is judged, which keeps faults in reading
        // order: with 5 columns, "1;x" is refused for "x" in column 2, not for the missing column
        // 3.
        for (int c = 0; c < std::min(found, table.columns); ++c) {
            CellReading cell = ReadCell(cells[static_cast<std::size_t>(c)], decimalComma);
            if (cell.fault != TableFault::None)
                return Refused(cell.fault, lineNumber, c + 1, cells[static_cast<std::size_t>(c)]);
            rowTexts.push_back(std::move(cell.text));
            rowValues.push_back(cell.value);
        }
        // Three cells where five are due give column 4, the first one missing.
        if (found < table.columns)
            return Refused(TableFault::TooFewColumns, lineNumber, found + 1, {}, found,
                           table.columns);
        if (found > table.columns)
            return Refused(TableFault::TooManyColumns, lineNumber, table.columns + 1, {}, found,
                           table.columns);
        // The three lists grow together, so one index names the same row in each.
        table.texts.push_back(std::move(rowTexts));
        table.values.push_back(std::move(rowValues));
        table.lines.push_back(lineNumber);
    }
    if (table.texts.empty())
        return Refused(TableFault::NoRows, 0, 0);
    return table;
}

NumberTable ReadCycleTable(std::string_view text)
{
    return ReadNumberTable(text, kCycleTableColumns, kMaxPeriods);
}

std::string WriteCycleTable(const std::vector<CycleRowTexts>& rows, Language language)
{
    const bool fr = language == French;
    // French decimals use ",", so the cells need ";" between them. SeparatorOf looks for ";"
    // before ",", which lets the reader split such lines correctly.
    const char separator = fr ? ';' : ',';
    // No cell of either header reads as a number, which is what makes ReadNumberTable skip the
    // line.
    std::string out = fr ? "Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\n"
                         : "Duration (s),Ci (Nm),Cf (Nm),Vi (rpm),Vf (rpm)\n";
    for (const CycleRowTexts& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                out += separator;
            std::string cell = row[c];
            if (fr)
                std::replace(cell.begin(), cell.end(), '.', ',');
            out += cell;
        }
        out += '\n';
    }
    return out;
}

std::string TableCellText(std::string_view typed)
{
    const std::string_view cell = Trimmed(typed);
    const CellReading plain = ReadCell(cell, false);
    if (plain.fault == TableFault::None)
        return plain.text;
    // A cell that is readable here was turned down as a plain decimal, as one with an exponent is.
    // A blank cell gives an empty text whatever the number reader makes of it.
    const DecimalNumberReading n = ReadDecimalNumber(typed);
    if (!n.ok() || cell.empty())
        return {};
    return PlainDecimalText(n.value);
}

std::vector<CycleRowTexts> RecordCycleRows(const ApplicationRecord& record)
{
    // A larger count is cut to kMaxPeriods, the most rows that ReadCycleTable accepts.
    const std::size_t n = std::min<std::size_t>(record.periodCount, kMaxPeriods);
    std::vector<CycleRowTexts> rows;
    // The five values must keep the order of the header in WriteCycleTable, since cells are
    // matched to columns by position alone.
    for (std::size_t i = 0; i < n; ++i)
        rows.push_back(
            {PlainDecimalText(record.duration[i]), PlainDecimalText(record.torqueStart[i]),
             PlainDecimalText(record.torqueEnd[i]), PlainDecimalText(record.speedStart[i]),
             PlainDecimalText(record.speedEnd[i])});
    return rows;
}

} // namespace kalvent
