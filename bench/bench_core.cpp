// Sizing costs, each against one catalogue lookup measured in the same run.
#include "core/Catalogue.h"
#include "core/Selection.h"
#include "core/SharedState.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

using namespace kalvent;

namespace {

void BM_LookupRating(benchmark::State& state)
{
    float speed = 1000.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LookupRating(4, 2, InputShaft, speed));
        // The speed alternates between 1000 and 1001, so that the compiler cannot compute one
        // lookup and reuse its result for the whole loop.
        speed = speed == 1000.0f ? 1001.0f : 1000.0f;
    }
}
BENCHMARK(BM_LookupRating);

void BM_SelectUniformLoad(benchmark::State& state)
{
    // Life and sector are set once, before the timed loop, on state cleared of whatever another
    // benchmark left there.
    SharedState = SharedStateData{};
    SharedState.CurrentApplication.life = 25000;
    SharedState.CurrentApplication.sector = 360;
    for (auto _ : state)
        benchmark::DoNotOptimize(SelectUniformLoad(900.0f, 1500.0f, InputShaft, 2));
}
BENCHMARK(BM_SelectUniformLoad);

// 14 periods, each reversing torque and speed: the largest piece list.
void BM_SelectLoadCycle14Reversing(benchmark::State& state)
{
    SharedState = SharedStateData{};
    auto& app = SharedState.CurrentApplication;
    app.life = 25000;
    app.sector = 360;
    SharedState.CycleReferenceShaft = InputShaft;
    // For the last period, j = 13, the duration is 1.8, the torque runs from -33 to 36 and the
    // speed from -1650 to 1190. Filling the periods is not timed.
    for (int j = 0; j < 14; ++j) {
        const float sign = j % 2 ? -1.0f : 1.0f;
        app.duration[j] = 0.5f + 0.1f * j;
        app.torqueStart[j] = sign * (20.0f + j);
        app.torqueEnd[j] = -sign * (10.0f + 2 * j);
        app.speedStart[j] = sign * (1000.0f + 50 * j);
        app.speedEnd[j] = -sign * (800.0f + 30 * j);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(SelectLoadCycle(14, 3));
}
BENCHMARK(BM_SelectLoadCycle14Reversing);

} // namespace

int main(int argc, char** argv)
{
    // The names must match the registered ones exactly. None of the three sets a unit, so their
    // times can be divided directly.
    return kalvent::bench::runWithRatios(argc, argv,
                                         {{"BM_SelectUniformLoad", "BM_LookupRating"},
                                          {"BM_SelectLoadCycle14Reversing", "BM_LookupRating"}});
}
