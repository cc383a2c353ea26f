// Listing the data file at 1k to 1M records, by reference and by customer,
// against allocating and reading the whole file in the same process.
//
// Layouts (distinct keys, no key a prefix of another, unless said):
// - random: references and customers in random order;
// - adversarial: n a power of two, the smaller half of the keys at the odd
//   positions, which Shell's gaps n/2 .. 2 never mix before the last pass;
// - repeated: random references, customers drawn from 400 names, so that
//   the customer order has many equal keys;
// - prefixed: the random layout with the first reference cut short to a
//   proper prefix of another, which leaves the procedure itself to run.
//
// And `kalvent-cli list` as a user runs it, the whole process with its JSON
// going to /dev/null, against the listing in this process.
#include "core/SharedState.h"
#include "storage/DataFile.h"
#include "storage/ListingOrder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "RatioReporter.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalvent;

namespace {

enum Layout { Random = 0, Adversarial = 1, Repeated = 2, Prefixed = 3 };
const char* const kLayoutNames[] = {"random", "adversarial", "repeated", "prefixed"};

constexpr int kSizes[] = {1 << 10, 1 << 14, 1 << 17, 1 << 20};

// The data file of the current benchmark, rebuilt when size or layout
// changes.
struct DataSet {
    QTemporaryDir dir;
    int records = -1;
    int layout = -1;

    DataSet() { storage::SetDataDirectory(dir.path()); }

    void make(int n, int which)
    {
        if (n == records && which == layout)
            return;
        std::mt19937 random(1000003u * static_cast<unsigned>(n) + static_cast<unsigned>(which));
        // Rank k of the key at each position.
        std::vector<int> rank(static_cast<std::size_t>(n));
        std::iota(rank.begin(), rank.end(), 0);
        if (which == Adversarial) {
            for (int i = 0; i < n; ++i)
                rank[static_cast<std::size_t>(i)] = i % 2 ? i / 2 : n / 2 + i / 2;
        } else {
            std::shuffle(rank.begin(), rank.end(), random);
        }
        std::vector<int> customerRank = rank;
        if (which != Adversarial)
            std::shuffle(customerRank.begin(), customerRank.end(), random);

        const QByteArray name = QFile::encodeName(storage::DataFilePath());
        std::FILE* f = std::fopen(name.constData(), "wb");
        if (f == nullptr)
            std::abort();
        std::uniform_int_distribution<int> name400(0, 399);
        char text[32];
        for (int i = 0; i < n; ++i) {
            ApplicationRecord r;
            // Fixed width: no key is a proper prefix of another.
            std::snprintf(text, sizeof text, "Ref-%08d", rank[static_cast<std::size_t>(i)]);
            if (which == Prefixed && i == 0)
                text[9] = '\0';
            r.reference.assign(text);
            if (which == Repeated)
                std::snprintf(text, sizeof text, "Customer %03d", name400(random));
            else
                std::snprintf(text, sizeof text, "Client %08d",
                              customerRank[static_cast<std::size_t>(i)]);
            r.customer.assign(text);
            r.referenceShaft = 1;
            r.periodCount = 1;
            r.ratioIndex = static_cast<std::uint8_t>(i % 9);
            r.duration[0] = 1.0f;
            r.torqueStart[0] = r.torqueEnd[0] = static_cast<float>(i % 500);
            r.speedStart[0] = r.speedEnd[0] = 1500.0f;
            r.sector = 360;
            r.life = 25000;
            const RecordBytes b = EncodeRecord(r);
            if (std::fwrite(b.data(), 1, b.size(), f) != b.size())
                std::abort();
        }
        if (std::fclose(f) != 0)
            std::abort();
        records = n;
        layout = which;
    }
};

DataSet& Data()
{
    static DataSet data;
    return data;
}

// Allocating and reading the whole file, nothing else.
void BM_ReadWholeFile(benchmark::State& state, int records, int layout)
{
    Data().make(records, layout);
    const QByteArray name = QFile::encodeName(storage::DataFilePath());
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        std::unique_ptr<std::uint8_t[]> file(
            new std::uint8_t[static_cast<std::size_t>(st.st_size)]);
        for (std::size_t done = 0; done < static_cast<std::size_t>(st.st_size);) {
            const ssize_t n =
                ::read(fd, file.get() + done, static_cast<std::size_t>(st.st_size) - done);
            if (n <= 0)
                std::abort();
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(file.get());
    }
}

void BM_List(benchmark::State& state, int records, int layout, int order)
{
    Data().make(records, layout);
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::ListApplications(order));
    SharedState.BrowserIndex = {};
}

// The whole kalvent-cli process, started, listing and writing its JSON.
void BM_CliList(benchmark::State& state, int records, int layout, int order)
{
    Data().make(records, layout);
    const QString cli = QStringLiteral(KALVENT_BINARY_DIR "/src/cli/kalvent-cli");
    const QStringList arguments = {QStringLiteral("list"), QStringLiteral("--by"),
                                   order == 0 ? QStringLiteral("reference")
                                              : QStringLiteral("customer"),
                                   QStringLiteral("--data-dir"), Data().dir.path()};
    for (auto _ : state) {
        QProcess child;
        child.setStandardOutputFile(QProcess::nullDevice());
        child.start(cli, arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0) {
            state.SkipWithError("kalvent-cli list did not run cleanly");
            return;
        }
    }
}

// The order alone, from keys already made: what the listing spends beyond
// reading the file and filling the browser's index.
void BM_OrderOnly(benchmark::State& state, int records, int layout, int order)
{
    Data().make(records, layout);
    QFile f(storage::DataFilePath());
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = f.readAll();
    std::vector<storage::ListingKey> keys;
    for (int k = 0; k < records; ++k) {
        const char* r = bytes.constData() + static_cast<qsizetype>(k) * kRecordSize;
        const std::size_t at = order == 0 ? 0 : 31;
        const std::string_view text(
            r + at + 1, std::min<std::size_t>(static_cast<std::uint8_t>(r[at]), kTextCapacity));
        keys.push_back(order == 0 ? storage::ReferenceKey(text, k) : storage::CustomerKey(text, k));
    }
    for (auto _ : state) {
        auto copy = keys;
        benchmark::DoNotOptimize(order == 0 ? storage::ReferenceOrder(std::move(copy))
                                            : storage::CustomerOrder(std::move(copy)));
    }
}

// Grouped by data set, so that each file is written once.
void Register()
{
    for (int layout : {Random, Adversarial, Repeated, Prefixed}) {
        for (int n : kSizes) {
            if (layout == Repeated && n != kSizes[3])
                continue;
            const std::string suffix =
                std::string("/") + kLayoutNames[layout] + "/" + std::to_string(n);
            benchmark::RegisterBenchmark(("BM_ReadWholeFile" + suffix).c_str(), BM_ReadWholeFile, n,
                                         layout)
                ->Unit(benchmark::kMillisecond);
            for (int order : {0, 1}) {
                benchmark::RegisterBenchmark(
                    ((order == 0 ? "BM_ListByReference" : "BM_ListByCustomer") + suffix).c_str(),
                    BM_List, n, layout, order)
                    ->Unit(benchmark::kMillisecond);
                if (n == kSizes[3])
                    benchmark::RegisterBenchmark(
                        ((order == 0 ? "BM_OrderByReference" : "BM_OrderByCustomer") + suffix)
                            .c_str(),
                        BM_OrderOnly, n, layout, order)
                        ->Unit(benchmark::kMillisecond);
                if (layout == Random && n >= kSizes[2])
                    benchmark::RegisterBenchmark(
                        ((order == 0 ? "BM_CliListByReference" : "BM_CliListByCustomer") + suffix)
                            .c_str(),
                        BM_CliList, n, layout, order)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
            }
        }
    }
}

bench::RatioList Ratios()
{
    bench::RatioList ratios;
    for (int layout : {Random, Adversarial, Repeated, Prefixed}) {
        for (int n : kSizes) {
            if (layout == Repeated && n != kSizes[3])
                continue;
            const std::string suffix =
                std::string("/") + kLayoutNames[layout] + "/" + std::to_string(n);
            for (const char* list : {"BM_ListByReference", "BM_ListByCustomer",
                                     "BM_OrderByReference", "BM_OrderByCustomer"})
                ratios.push_back({list + suffix, "BM_ReadWholeFile" + suffix});
            // The process against the listing in process: aim 1.5.
            ratios.push_back(
                {"BM_CliListByReference" + suffix + "/real_time", "BM_ListByReference" + suffix});
            ratios.push_back(
                {"BM_CliListByCustomer" + suffix + "/real_time", "BM_ListByCustomer" + suffix});
        }
    }
    return ratios;
}

} // namespace

int main(int argc, char** argv)
{
    const QCoreApplication app(argc, argv);
    Register();
    return bench::runWithRatios(argc, argv, Ratios());
}
