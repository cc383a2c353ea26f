#pragma once

#include <QString>
#include <array>
#include <vector>

namespace kalvent::cli {

// The cells of one period as the cycle table gives them: plain decimals
// with "." (D, Ci, Cf, Vi, Vf).
using PeriodTexts = std::array<QString, 5>;

// The periods of `--periods-file NAME` ("-": standard input), read with the
// rules of cycle tables (as the load-cycle window pastes and imports them).
// Throws RequestError on "periods-file": the file cannot be read, or the
// table is refused (the message names its line and column).
std::vector<PeriodTexts> ReadPeriodsFile(const QString& name);

} // namespace kalvent::cli
