// The data file at 100 000 records: listing in both orders and deleting one
// record, each against just reading the file.
#include "core/SharedState.h"
#include "storage/DataFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <random>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kalvent;

namespace {

constexpr int kRecords = 100000;

// References like "Ax-12345 rev b" in mixed case, many sharing prefixes;
// customers from a few hundred names, so that equal keys are common.
QByteArray MakeFile()
{
    // The fixed seed makes the same file on each run, so that timings of different runs stay
    // comparable.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> customer(0, 399);
    std::uniform_int_distribution<int> letter(0, 25);
    QByteArray file;
    // The final size is known, so the appends below never have to move the data.
    file.reserve(kRecords * static_cast<qsizetype>(kRecordSize));
    for (int i = 0; i < kRecords; ++i) {
        ApplicationRecord r;
        std::string reference;
        // The first letter is one of A to D for odd i and one of a to d for even i, which is what
        // makes many references share a beginning.
        reference += static_cast<char>((i % 2 ? 'A' : 'a') + letter(random) % 4);
        reference += static_cast<char>('a' + letter(random));
        reference += '-';
        for (int d = 0; d < 5; ++d)
            reference += static_cast<char>('0' + digit(random));
        // Every third reference gets a leading space and a revision, so record 0 looks like "
        // ab-12345 rev c".
        if (i % 3 == 0) {
            reference.insert(0, 1, ' ');
            reference.append(" rev ");
            reference.push_back(static_cast<char>('a' + letter(random) % 3));
        }
        r.reference.assign(reference);
        // With 400 names for 100000 records, a name comes back about 250 times.
        r.customer.assign("Customer " + std::to_string(customer(random)));
        r.referenceShaft = 1;
        r.periodCount = 1;
        r.ratioIndex = static_cast<std::uint8_t>(i % 9);
        r.duration[0] = 1.0f;
        r.torqueStart[0] = r.torqueEnd[0] = static_cast<float>(i % 500);
        r.speedStart[0] = r.speedEnd[0] = 1500.0f;
        r.sector = 360;
        r.life = 25000;
        const RecordBytes b = EncodeRecord(r);
        file.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
    }
    return file;
}

// Holds the temporary directory and a copy of the full file in memory, from which restore can
// write the file again at any time.
struct Fixture {
    QTemporaryDir dir;
    QByteArray bytes = MakeFile();

    Fixture()
    {
        // The directory must be set first, because restore asks storage for the path of the data
        // file.
        storage::SetDataDirectory(dir.path());
        restore();
    }
    // Replaces whatever is on disk with the full set of records. A failure aborts, since timings
    // on a partial file would mean nothing.
    void restore() const
    {
        QFile f(storage::DataFilePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
};

Fixture& Data()
{
    // Made at the first call, whichever benchmark that is, and kept to the end of the program,
    // when the temporary directory is removed. The benchmarks call Data before their loops so that
    // this work is not timed.
    static Fixture fixture;
    return fixture;
}

// What a listing does before it sorts: read the whole file into one buffer
// and pass every record through the working copy.
void BM_ReadFile(benchmark::State& state)
{
    Data();
    const QByteArray name = QFile::encodeName(storage::DataFilePath());
    for (auto _ : state) {
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        std::vector<std::uint8_t> file(static_cast<std::size_t>(st.st_size));
        // read may deliver less than it was asked for, so the loop goes on from where it stopped.
        // A result of 0 means the file ended before the size fstat gave; without the abort the
        // loop would never finish.
        for (std::size_t done = 0; done < file.size();) {
            const ssize_t n = ::read(fd, file.data() + done, file.size() - done);
            if (n <= 0)
                std::abort();
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        // The bound is tested on the end of the record, so a remainder shorter than kRecordSize
        // would not be decoded.
        for (std::size_t at = 0; at + kRecordSize <= file.size(); at += kRecordSize)
            SharedState.CurrentApplication =
                DecodeRecord(std::span<const std::uint8_t>(file).subspan(at, kRecordSize));
        benchmark::DoNotOptimize(SharedState.CurrentApplication);
    }
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

void BM_ListByReference(benchmark::State& state)
{
    Data();
    // The argument selects the order: 0 here for the reference, 1 below for the customer.
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::ListApplications(0));
}
BENCHMARK(BM_ListByReference)->Unit(benchmark::kMillisecond);

void BM_ListByCustomer(benchmark::State& state)
{
    Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::ListApplications(1));
}
BENCHMARK(BM_ListByCustomer)->Unit(benchmark::kMillisecond);

// Reopening one application from the middle of the file.
void BM_ReadApplication(benchmark::State& state)
{
    Data();
    for (auto _ : state) {
        benchmark::DoNotOptimize(storage::ReadApplication(kRecords / 2));
    }
}
BENCHMARK(BM_ReadApplication)->Unit(benchmark::kMillisecond);

// Rewrites the file without one record, synced, renamed over the old one.
void BM_DeleteOneRecord(benchmark::State& state)
{
    Fixture& data = Data();
    for (auto _ : state) {
        // Each deletion leaves the file one record shorter. Writing it back with the clock stopped
        // lets every iteration start from 100000 records, and only the deletion is measured.
        state.PauseTiming();
        data.restore();
        state.ResumeTiming();
        if (!storage::DeleteApplication(kRecords / 2))
            state.SkipWithError(storage::LastDeletionFailure().c_str());
    }
    // The last deletion is undone as well, because the other benchmarks share this file and the
    // library may call this function more than once.
    data.restore();
}
BENCHMARK(BM_DeleteOneRecord)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // All five benchmarks report milliseconds, so each ratio says how many plain readings of the
    // file an operation costs.
    return kalvent::bench::runWithRatios(argc, argv,
                                         {{"BM_ListByReference", "BM_ReadFile"},
                                          {"BM_ListByCustomer", "BM_ReadFile"},
                                          {"BM_ReadApplication", "BM_ReadFile"},
                                          {"BM_DeleteOneRecord", "BM_ReadFile"}});
}
