// kalvent-cli from outside, as scripts run it.
//  - BM_CliUniform: one `kalvent-cli uniform`, against BM_CoreOneLine, a
//    program on Qt Core alone that prints one line (bench/CoreOneLine.cpp):
//    process start and library loading included in both.
//  - BM_Batch: `kalvent-cli batch` on 100 000 seeded requests read from a
//    file, answers to /dev/null, against BM_SizingInProcess, the sizing of
//    the same requests in this process (the selections alone, no text).
// KALVENT_CLI names another kalvent-cli to measure (an older build).
#include "RatioReporter.h"
#include "cli/SizingCommands.h"
#include "core/ApplicationRecord.h"
#include "core/Catalogue.h"
#include "core/Selection.h"
#include "core/SharedState.h"

#include <benchmark/benchmark.h>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program; Run passes it on so that the child
// gets the same environment.
extern char** environ;

namespace {

using namespace kalvent;

constexpr int kRequests = 100000;

std::string g_cli;
std::string g_requests; // file of kRequests lines
// The lines of g_requests, parsed in main before the run, so that BM_SizingInProcess does not time
// the parsing.
std::vector<cli::SizingRequest> g_parsed;

// Runs `argv` with stdin from `input` (or /dev/null) and stdout to
// /dev/null; true when it exits 0.
bool Run(const std::vector<std::string>& arguments, const char* input = "/dev/null")
{
    // These pointers lead into the caller's strings, which live until Run returns. The list has to
    // end with a null pointer.
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child opens these as its descriptors 0 and 1 before the program starts. Descriptor 2 is
    // left alone, so its error messages still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // argv[0] is taken as a path and is not searched for in PATH. The result is an error number,
    // not -1 with errno.
    const int err = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return false;
    int status = 0;
    // Waiting puts the child's whole life into the measured time and leaves no zombie behind. A
    // child ended by a signal counts as failed, like one with a nonzero exit code.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Gives the shortest text that reads back as the same double. The floats made below arrive
// widened, so 0.1f comes out as 0.10000000149011612. to_chars writes no terminator, hence the
// string is built from the start and the returned end.
std::string Shortest(double d)
{
    char text[40];
    return std::string(text, std::to_chars(text, text + sizeof text, d).ptr);
}

// Seeded requests that are all sized: a quarter ratings, half uniform
// loads, a quarter cycles of 1 to 6 periods, speeds within the limits.
std::string MakeRequests(int count)
{
    // The seed is fixed so that repeated runs of one build size the same requests.
    std::mt19937 rng(2026);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto f = [&](float low, float high) { return Shortest(low + (high - low) * unit(rng)); };
    std::string text;
    for (int i = 0; i < count; ++i) {
        const int ratio = static_cast<int>(rng() % kRatioCount);
        const bool input = rng() % 2 == 0;
        // The limit is 6000 at the input shaft. For the output shaft it is divided by the nominal
        // ratio, so a ratio value of 10 would allow 600 there.
        const float vmax = input ? 6000.0f : 6000.0f / NominalRatioValue(ratio);
        const std::string common = std::string(",\"ratio\":") + std::to_string(ratio) +
                                   ",\"shaft\":\"" + (input ? "input" : "output") + "\"";
        // Remainder 0 gives a rating, 1 and 2 a uniform load and 3 a cycle, which makes 25000,
        // 50000 and 25000 of the 100000 requests. Each ends with a newline, which the splitting
        // loop in main relies on.
        switch (i % 4) {
        case 0:
            text += "{\"command\":\"rating\",\"size\":" + std::to_string(rng() % kSizeCount) +
                    common + ",\"speed\":" + f(1, vmax) + "}\n";
            break;
        case 1:
        case 2:
            // The life falls in 25000 to 124999 and the sector in 1 to 360.
            text += "{\"command\":\"uniform\",\"torque\":" + f(0.5f, 3000) +
                    ",\"speed\":" + f(1, vmax) + common +
                    ",\"life\":" + std::to_string(25000 + rng() % 100000) +
                    ",\"sector\":" + std::to_string(1 + rng() % 360) + ",\"lang\":\"fr\"}\n";
            break;
        default: {
            std::string periods;
            const int n = 1 + static_cast<int>(rng() % 6);
            // Each period is a list of five numbers. The first is positive, while the two pairs
            // after it can take either sign, so many periods reverse within themselves.
            for (int p = 0; p < n; ++p)
                periods += std::string(p ? "," : "") + "[" + f(0.1f, 20) + "," + f(-500, 500) +
                           "," + f(-500, 500) + "," + f(-vmax, vmax) + "," + f(-vmax, vmax) + "]";
            text += "{\"command\":\"cycle\",\"periods\":[" + periods + "]" + common + "}\n";
        }
        }
    }
    return text;
}

// The sizing of one request as the batch does it, without its text.
void Size(const cli::SizingRequest& r)
{
    // Starting from fresh state keeps the periods of an earlier cycle out of this request. The
    // state is global, so two calls must not overlap.
    SharedState = SharedStateData{};
    SharedState.CurrentLanguage = r.language;
    ApplicationRecord& app = SharedState.CurrentApplication;
    app.life = r.life;
    app.sector = r.sector;
    switch (r.kind) {
    case cli::SizingKind::Rating:
        // Only the rating drops the sign of the speed; the uniform load below gets it as it is.
        // DoNotOptimize keeps the compiler from removing a call whose result is not used.
        benchmark::DoNotOptimize(LookupRating(r.size, r.ratioIndex, r.shaft, std::fabs(r.speed)));
        return;
    case cli::SizingKind::Uniform:
        benchmark::DoNotOptimize(SelectUniformLoad(r.torque, r.speed, r.shaft, r.ratioIndex));
        return;
    case cli::SizingKind::Cycle: {
        const int n = static_cast<int>(r.periods.size());
        // The count is narrowed to one byte, which is enough for the 1 to 6 periods that
        // MakeRequests writes.
        app.periodCount = static_cast<std::uint8_t>(n);
        for (std::size_t k = 0; k < r.periods.size(); ++k)
            SetCyclePeriod(app, k, r.periods[k]);
        SharedState.CycleReferenceShaft = r.shaft == InputShaft ? 1 : 0;
        benchmark::DoNotOptimize(SelectLoadCycle(n, r.ratioIndex));
        return;
    }
    }
}

void BM_CoreOneLine(benchmark::State& state)
{
    for (auto _ : state) {
        if (!Run({KALVENT_BINARY_DIR "/bench/core-one-line"})) {
            state.SkipWithError("core-one-line failed");
            return;
        }
    }
}

void BM_CliUniform(benchmark::State& state)
{
    for (auto _ : state) {
        if (!Run({g_cli, "uniform", "--torque", "10", "--speed", "100", "--shaft", "output",
                  "--ratio", "2"})) {
            state.SkipWithError("kalvent-cli uniform failed");
            return;
        }
    }
}

void BM_Batch(benchmark::State& state)
{
    for (auto _ : state) {
        if (!Run({g_cli, "batch"}, g_requests.c_str())) {
            state.SkipWithError("kalvent-cli batch failed");
            return;
        }
    }
    // One run of the child answers the whole file, so an iteration counts as kRequests items and
    // the report shows requests per second, comparable with BM_SizingInProcess.
    state.SetItemsProcessed(state.iterations() * kRequests);
}

void BM_SizingInProcess(benchmark::State& state)
{
    for (auto _ : state) {
        for (const cli::SizingRequest& r : g_parsed)
            Size(r);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(g_parsed.size()));
}

// Most of the work happens in child processes, whose processor time is not counted in this one, so
// the clock on the wall decides. UseRealTime also adds "/real_time" to the names, and the pairs in
// main have to spell it out.
BENCHMARK(BM_CoreOneLine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CliUniform)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Batch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SizingInProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    const char* other = std::getenv("KALVENT_CLI");
    // An empty KALVENT_CLI counts as unset and selects the program of this build.
    g_cli = other != nullptr && *other != '\0' ? other : KALVENT_BINARY_DIR "/src/cli/kalvent-cli";
    // mkstemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/kalvent-bench-requests-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return 1;
    g_requests = name;
    const std::string text = MakeRequests(kRequests);
    // A short write ends the program too, since BM_Batch counts kRequests answers per run whatever
    // the file holds.
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        return 1;
    close(fd);
    std::size_t start = 0;
    // The newline is left out of each piece. With "ab\ncd\n" the pieces start at 0 and 3, and the
    // loop stops when start reaches 6, the size of the text. Every line ends in a newline, so find
    // always succeeds.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        g_parsed.push_back(cli::ParseBatchLine(std::string_view(text).substr(start, end - start)));
        start = end + 1;
    }
    const int code =
        kalvent::bench::runWithRatios(argc, argv,
                                      {{"BM_CliUniform/real_time", "BM_CoreOneLine/real_time"},
                                       {"BM_Batch/real_time", "BM_SizingInProcess/real_time"}});
    // The file can go only after the run, because each child of BM_Batch opens it by name.
    unlink(name);
    return code;
}
