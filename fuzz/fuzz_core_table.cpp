// Any text given as a cycle table is read whole or refused whole: a table
// read has 1 to 14 rows of five values whose texts the grid reads to the
// same values, and writing it out reads back to the same texts.
#include "core/CycleTable.h"
#include "core/NumberGrammar.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalvent;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NumberTable table = ReadCycleTable(text);
    if (!table.ok()) {
        if (table.rows() != 0 || TableRefusalText(table.refusal, French).empty() ||
            TableRefusalText(table.refusal, English).empty())
            std::abort();
        return 0;
    }
    if (table.rows() < 1 || table.rows() > kMaxPeriods || table.columns != kCycleTableColumns)
        std::abort();
    std::vector<CycleRowTexts> rows;
    for (int r = 0; r < table.rows(); ++r) {
        const auto& texts = table.texts[static_cast<std::size_t>(r)];
        if (texts.size() != kCycleTableColumns)
            std::abort();
        CycleRowTexts row;
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const DecimalNumberReading n = ReadDecimalNumber(texts[c]);
            if (!n.ok() || n.value != table.values[static_cast<std::size_t>(r)][c] ||
                texts[c].find_first_not_of("+-0123456789.") != std::string::npos)
                std::abort();
            row[c] = texts[c];
        }
        rows.push_back(row);
    }
    for (const Language language : {French, English}) {
        const NumberTable back = ReadCycleTable(WriteCycleTable(rows, language));
        if (!back.ok() || back.texts != table.texts)
            std::abort();
    }
    return 0;
}
