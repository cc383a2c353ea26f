#include "cli/DataCommands.h"

#include "cli/Output.h"
#include "core/CycleTable.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "storage/DataFile.h"
#include "storage/Windows1252.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace kalvent::cli {
namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitInputOutput = 3;

const char* const kUsage =
    "usage: kalvent-cli list [--by reference|customer] [--data-dir DIR]\n"
    "       kalvent-cli show --record K [--format json|csv] [--data-dir DIR]\n"
    "       kalvent-cli delete --record K [--data-dir DIR]\n";

struct BadArguments {
    std::string text;
};

void PrintError(const std::string& text);

// Writes the result and makes sure it left the process: a listing that
// went nowhere (a full disk) is a failure, not a success.
// Returns 0 or the errno of the failure.
int Print(const std::string& text)
{
    return WriteOut(QByteArray::fromStdString(text));
}

// The result of list and show: when it cannot be written, the command failed.
int PrintResult(const std::string& text)
{
    if (const int err = Print(text)) {
        PrintError(std::string("standard output: cannot write: ") + std::strerror(err));
        return kExitInputOutput;
    }
    return 0;
}

void PrintError(const std::string& text)
{
    const std::string line = "kalvent-cli: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Writes at `out` the JSON string of a record text: Windows-1252 bytes
// decoded, written as UTF-8, control characters (C0, DEL and C1) escaped.
// Returns the end; a text of n bytes takes at most 6n + 2.
char* PutJsonText(char* out, std::string_view windows1252)
{
    static constexpr char kHex[] = "0123456789abcdef";
    *out++ = '"';
    for (const char ch : windows1252) {
        const auto b = static_cast<std::uint8_t>(ch);
        const char16_t u = b < 0x80 ? char16_t{b} : storage::CodePointOf(b);
        if (u == '"' || u == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(u);
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = '0';
            *out++ = '0';
            *out++ = kHex[u >> 4];
            *out++ = kHex[u & 0xF];
        } else if (u < 0x80) {
            *out++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *out++ = static_cast<char>(0xC0 | (u >> 6));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (u >> 12));
            *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    *out++ = '"';
    return out;
}

// Room for the JSON string of a record text.
constexpr std::size_t kJsonTextRoom = 6 * kTextCapacity + 2;

std::string JsonText(std::string_view windows1252)
{
    if (windows1252.size() > kTextCapacity)
        windows1252 = windows1252.substr(0, kTextCapacity);
    char text[kJsonTextRoom];
    return {text, PutJsonText(text, windows1252)};
}

// Writes `text` at `out`; returns the end.
char* PutText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// Standard output a piece at a time, for a result too long to hold whole.
// Keeps the errno of the first failure.
class PiecewiseOut {
public:
    std::string& text() { return m_text; }
    void pass()
    {
        if (m_text.size() >= kPiece)
            drain();
    }
    // Everything written and flushed: 0, or the errno of the first failure.
    int finish()
    {
        drain();
        errno = 0;
        if (m_error == 0 && std::fflush(stdout) != 0)
            m_error = errno != 0 ? errno : EIO;
        return m_error;
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    void drain()
    {
        errno = 0;
        if (m_error == 0 && !m_text.empty() &&
            std::fwrite(m_text.data(), 1, m_text.size(), stdout) != m_text.size())
            m_error = errno != 0 ? errno : EIO;
        m_text.clear();
    }

    std::string m_text;
    int m_error = 0;
};

// The shortest text that reads back as the stored float; JSON has no NaN
// or infinity, so a record holding one shows null there.
std::string JsonFloat(float f)
{
    if (!std::isfinite(f))
        return "null";
    return FloatRoundTripText(f);
}

std::string JsonFloats(const std::array<float, 14>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0)
            out += ", ";
        out += JsonFloat(values[i]);
    }
    return out + "]";
}

struct Options {
    std::optional<QString> dataDir;
    std::optional<int> record;
    int order = 0;
    bool csv = false; // show: the periods as a cycle table
};

int ParseRecord(const QString& text)
{
    const std::string s = text.toStdString();
    int value = -1;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || value < 0)
        throw BadArguments{"--record takes a record number 0, 1, 2, ...: " + s};
    return value;
}

Options Parse(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    Options options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        const auto value = [&]() {
            if (i + 1 >= arguments.size())
                throw BadArguments{a.toStdString() + " needs a value"};
            return arguments[++i];
        };
        if (a == QLatin1String("--data-dir")) {
            // An empty name would put the data file and its lock in "/".
            options.dataDir = value();
            if (options.dataDir->isEmpty())
                throw BadArguments{"--data-dir needs a directory"};
        } else if (a == QLatin1String("--by") && command == QLatin1String("list")) {
            const QString by = value();
            if (by == QLatin1String("reference"))
                options.order = 0;
            else if (by == QLatin1String("customer"))
                options.order = 1;
            else
                throw BadArguments{"--by takes reference or customer: " + by.toStdString()};
        } else if (a == QLatin1String("--format") && command == QLatin1String("show")) {
            const QString format = value();
            if (format != QLatin1String("json") && format != QLatin1String("csv"))
                throw BadArguments{"--format takes json or csv: " + format.toStdString()};
            options.csv = format == QLatin1String("csv");
        } else if (a == QLatin1String("--record") && command != QLatin1String("list")) {
            options.record = ParseRecord(value());
        } else {
            throw BadArguments{"unknown option for " + command.toStdString() + ": " +
                               a.toStdString()};
        }
    }
    if (command != QLatin1String("list") && !options.record)
        throw BadArguments{command.toStdString() + " needs --record K"};
    return options;
}

int List(const Options& options)
{
    const int n = storage::ListApplications(options.order);
    PiecewiseOut piecewise;
    std::string& out = piecewise.text();
    out += '[';
    // One entry's line, made in place: the fixed parts, two numbers of at
    // most 11 characters and two texts of at most 30 bytes.
    char line[128 + 2 * kJsonTextRoom];
    for (int i = 0; i < n; ++i) {
        const BrowserEntry& e = SharedState.BrowserIndex[static_cast<std::size_t>(i)];
        char* at = PutText(line, i == 0 ? "\n  {\"row\": " : ",\n  {\"row\": ");
        at = std::to_chars(at, at + 12, i + 1).ptr;
        at = PutText(at, ", \"reference\": ");
        at = PutJsonText(at, e.reference.view());
        at = PutText(at, ", \"customer\": ");
        at = PutJsonText(at, e.customer.view());
        at = PutText(at, ", \"position\": ");
        at = std::to_chars(at, at + 12, e.position).ptr;
        *at++ = '}';
        out.append(line, at);
        piecewise.pass();
    }
    out += n == 0 ? "]\n" : "\n]\n";
    if (const int err = piecewise.finish()) {
        PrintError(std::string("standard output: cannot write: ") + std::strerror(err));
        return kExitInputOutput;
    }
    return 0;
}

// The periods in the export format of the load-cycle window, English
// conventions. A value that is no finite number has no text there.
int ShowTable(const ApplicationRecord& r, int record)
{
    for (std::size_t i = 0; i < r.periodCount && i < r.duration.size(); ++i) {
        for (const float v :
             {r.duration[i], r.torqueStart[i], r.torqueEnd[i], r.speedStart[i], r.speedEnd[i]}) {
            if (!std::isfinite(v)) {
                PrintError("record " + std::to_string(record) + ", period " +
                           std::to_string(i + 1) + ": a value is not a finite number");
                return kExitBadArguments;
            }
        }
    }
    return PrintResult(WriteCycleTable(RecordCycleRows(r), English));
}

int Show(const Options& options)
{
    const bool uniform = storage::ReadApplication(*options.record);
    const ApplicationRecord& r = SharedState.CurrentApplication;
    if (options.csv)
        return ShowTable(r, *options.record);
    std::string out = "{\n";
    out += "  \"reference\": " + JsonText(r.reference.view()) + ",\n";
    out += "  \"customer\": " + JsonText(r.customer.view()) + ",\n";
    out += "  \"referenceShaft\": " + std::to_string(r.referenceShaft) + ",\n";
    out += "  \"periodCount\": " + std::to_string(r.periodCount) + ",\n";
    out += "  \"ratioIndex\": " + std::to_string(r.ratioIndex) + ",\n";
    out += "  \"sector\": " + std::to_string(r.sector) + ",\n";
    out += "  \"life\": " + std::to_string(r.life) + ",\n";
    out += "  \"duration\": " + JsonFloats(r.duration) + ",\n";
    out += "  \"torqueStart\": " + JsonFloats(r.torqueStart) + ",\n";
    out += "  \"torqueEnd\": " + JsonFloats(r.torqueEnd) + ",\n";
    out += "  \"speedStart\": " + JsonFloats(r.speedStart) + ",\n";
    out += "  \"speedEnd\": " + JsonFloats(r.speedEnd) + ",\n";
    out += std::string("  \"kind\": ") + (uniform ? "\"uniform\"" : "\"cycle\"") + "\n}\n";
    return PrintResult(out);
}

int Delete(const Options& options)
{
    // The flag is the confirmation: the record is read and removed under
    // one lock, so it is the record K of this moment that goes.
    if (!storage::DeleteApplication(*options.record)) {
        PrintError("Not deleted: " + storage::LastDeletionFailure());
        return kExitInputOutput;
    }
    // The record is gone whatever happens next: a failure from here on
    // must not make a script delete again, which would take the next one.
    if (const std::string warning = storage::LastWarning(); !warning.empty())
        PrintError("warning: record " + std::to_string(*options.record) + " deleted, but " +
                   warning);
    if (const int err = Print("{\"deleted\": " + std::to_string(*options.record) + "}\n"))
        PrintError("record " + std::to_string(*options.record) +
                   " deleted; standard output: cannot write: " + std::strerror(err));
    return 0;
}

} // namespace

int runDataCommand(const QStringList& arguments)
{
#if defined(SIGXFSZ)
    // Past a file size limit a write then fails with EFBIG, which is
    // reported, instead of ending the process in the middle of a write.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Our own messages in English; the system's reasons come as they are.
    SharedState.CurrentLanguage = English;
    const QString command = arguments.value(0);
    try {
        const Options options = Parse(arguments);
        if (options.dataDir)
            storage::SetDataDirectory(*options.dataDir);
        if (command == QLatin1String("list"))
            return List(options);
        if (command == QLatin1String("show"))
            return Show(options);
        if (command == QLatin1String("delete"))
            return Delete(options);
        throw BadArguments{"unknown command: " + command.toStdString()};
    } catch (const BadArguments& e) {
        PrintError(e.text);
        std::fputs(kUsage, stderr);
        return kExitBadArguments;
    } catch (const storage::RecordError& e) {
        PrintError(e.what());
        return kExitBadArguments;
    } catch (const storage::StorageError& e) {
        PrintError(e.what());
        return kExitInputOutput;
    }
}

} // namespace kalvent::cli
