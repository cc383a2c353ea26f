// Any file, whole records or not, damaged or not, lists without crashing:
// one entry per whole record, texts at most 30 bytes.
#include "core/SharedState.h"
#include "storage/DataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One directory serves all runs of the process; each run truncates the same data file and
    // writes it anew.
    static QTemporaryDir dir;
    kalvent::storage::SetDataDirectory(dir.path());
    {
        // The block ends the life of the file object, which flushes and closes it before the
        // listing opens the same path.
        QFile f(kalvent::storage::DataFilePath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    for (int order = 0; order < 2; ++order) {
        // A StorageError is an accepted answer to a damaged file. Without one, the count must be
        // the size divided by the record size, rounded down, so a partial record at the end is not
        // counted.
        try {
            const int n = kalvent::storage::ListApplications(order);
            if (n != static_cast<int>(size / kalvent::kRecordSize))
                std::abort();
            for (const auto& e : kalvent::SharedState.BrowserIndex)
                if (e.reference.size() > 30 || e.customer.size() > 30 || e.position < 0 ||
                    e.position >= n)
                    std::abort();
        } catch (const kalvent::storage::StorageError&) {
        }
    }
    return 0;
}
