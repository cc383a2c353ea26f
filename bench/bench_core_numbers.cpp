// The fixed-notation helper against printf's own "%-7.2f" (which rounds
// halves to even) into a string, over the same values.
#include "core/Numbers.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace kalvent;

namespace {

// Axis values and field contents as the program prints them.
const std::vector<double>& Values()
{
    // Built on the first call and then shared. Each benchmark calls Values before its loop, so the
    // building is never timed, and the fixed seed gives all of them the same numbers.
    static const std::vector<double> values = [] {
        std::mt19937 random(7);
        std::uniform_real_distribution<double> wide(-20000.0, 20000.0);
        std::vector<double> v;
        // One value in four is rounded to float and lies within 20000 of zero; the others keep
        // full double precision and lie within 200.
        for (int i = 0; i < 1024; ++i)
            v.push_back(i % 4 == 0 ? static_cast<float>(wide(random)) : wide(random) / 100.0);
        return v;
    }();
    return values;
}

void BM_Snprintf72(benchmark::State& state)
{
    const std::vector<double>& values = Values();
    std::size_t i = 0;
    for (auto _ : state) {
        char buf[64];
        // The mask wraps the index from 1023 back to 0 and works only because there are 1024
        // values, a power of two. The longest text has 9 characters, as in -19999.99, so n is the
        // true length.
        const int n = std::snprintf(buf, sizeof buf, "%-7.2f", values[i++ & 1023]);
        std::string text(buf, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Snprintf72);

void BM_FormatFixed72(benchmark::State& state)
{
    const std::vector<double>& values = Values();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatFixed(values[i++ & 1023], 2, 7, true));
}
BENCHMARK(BM_FormatFixed72);

void BM_FormatFixed0(benchmark::State& state)
{
    const std::vector<double>& values = Values();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(FormatFixed(values[i++ & 1023], 0));
}
BENCHMARK(BM_FormatFixed0);

} // namespace

int main(int argc, char** argv)
{
    // The version without decimals is also held against the two-decimal printf, so its ratio
    // compares different amounts of text.
    return bench::runWithRatios(
        argc, argv, {{"BM_FormatFixed72", "BM_Snprintf72"}, {"BM_FormatFixed0", "BM_Snprintf72"}});
}
