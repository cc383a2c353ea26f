/*
 * Runs the registered benchmarks and then prints chosen ones as multiples of others. runWithRatios
 * hands its reporter to the run, the reporter notes each time under the benchmark's full name, and
 * printRatios looks those names up afterwards. A pair with a name that did not run, for instance
 * because of a filter, is left out.
 */
#pragma once

// A console reporter that also prints, after the run, each measurement as a
// ratio to its baseline measured in the same process.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kalvent::bench {

using RatioList = std::vector<std::pair<std::string, std::string>>; // {measured, baseline}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Times are per iteration in the benchmark's own unit, so both names of a pair need the
        // same Unit. Aggregate rows are skipped, and a later repetition overwrites an earlier one.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios(const RatioList& ratios) const
    {
        std::printf("\n%-52s %12s\n", "measurement / baseline", "ratio");
        for (const auto& [measured, baseline] : ratios) {
            const auto m = m_times.find(measured);
            const auto b = m_times.find(baseline);
            if (m == m_times.end() || b == m_times.end() || b->second <= 0)
                continue;
            std::printf("%-52s %12.4g\n", (measured + " / " + baseline).c_str(),
                        m->second / b->second);
        }
    }

private:
    std::map<std::string, double> m_times;
};

inline int runWithRatios(int argc, char** argv, const RatioList& ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

} // namespace kalvent::bench
