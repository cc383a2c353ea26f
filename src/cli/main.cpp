// kalvent-cli: the sizing core and the data file from the command line.

#include "cli/CompareCommand.h"
#include "cli/DataCommands.h"
#include "cli/Output.h"
#include "cli/SheetCommands.h"
#include "cli/SizingCommands.h"
#include "storage/DataFile.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage:\n"
    "  kalvent-cli rating  --size I --ratio R --shaft input|output --speed N\n"
    "  kalvent-cli uniform --torque T --speed N --shaft input|output --ratio R\n"
    "                      [--life H] [--sector S] [--lang fr|en]\n"
    "  kalvent-cli cycle   --shaft input|output --ratio R [--life H] [--sector S]\n"
    "                      [--lang fr|en] --period D,Ci,Cf,Vi,Vf [--period ...]\n"
    "                      (or --periods-file FILE, - for standard input: a table\n"
    "                      of D Ci Cf Vi Vf rows, tab, ; or , separated)\n"
    "  kalvent-cli compare (the options of uniform, or of cycle with --period or --periods-file):\n"
    "                      every size and every nominal ratio for the application;\n"
    "                      --sheets DIR [--reference R --customer C]: the comparison sheet\n"
    "  kalvent-cli batch   (one JSON request per line on standard input)\n"
    "  kalvent-cli list | show | delete ...\n"
    "uniform and cycle also take --save --reference R --customer C [--data-dir DIR],\n"
    "and --sheets DIR [--reference R --customer C]: the printed sheets as\n"
    "DIR/sheet-1.pdf, DIR/sheet-2.pdf, ... in print order; --sheets-pdf FILE: all\n"
    "of them as the pages of one PDF file; --sheet-lang fr|en: the sheets' language\n"
    "(that of --lang unless given); compare takes --sheets-pdf and --sheet-lang too.\n"
    "I: size index 0..10, R: nominal-ratio index 0..8; life 25000 h, sector 360 and\n"
    "English unless given.\n";

void refuse(const kalvent::cli::RequestError& e)
{
    const QString name =
        e.argument == QLatin1String("periods") ? QStringLiteral("--period")
        : e.argument == QLatin1String("usage") || e.argument == QLatin1String("command")
            ? QString()
            : QStringLiteral("--") + e.argument;
    const QString line = name.isEmpty() ? e.reason : name + QStringLiteral(": ") + e.reason;
    std::fprintf(stderr, "kalvent-cli: %s\n", line.toUtf8().constData());
}

// rating, uniform, cycle: each step on its own, so that later steps (the
// printed sheets) can join after the save.
int runSizingCommand(const QStringList& given)
{
    using namespace kalvent::cli;
    try {
        QStringList arguments = given;
        SheetRequest sheets = TakeSheetArguments(arguments);
        const SizingRequest request = ParseSizingArguments(arguments);
        if (sheets.periods.rows.empty())
            sheets.periods.rows = request.periodTexts;
        QJsonObject result = RunSizing(request);
        if (request.save)
            SaveSizedApplication(request, result);
        if (const int code = WriteSheets(request.kind, sheets, result); code != 0) {
            NoteSaved(result);
            return code;
        }
        return WriteSizingResult(result);
    } catch (const RequestError& e) {
        refuse(e);
        return 2;
    } catch (const kalvent::storage::StorageError& e) {
        std::fprintf(stderr, "kalvent-cli: %s\n", e.what());
        return 3;
    }
}

// compare: one JSON object, or one refusal line; with --sheets, the
// comparison sheet as well.
int runCompareCommand(const QStringList& given)
{
    using namespace kalvent::cli;
    try {
        QStringList arguments = given;
        const SheetRequest sheets = TakeSheetArguments(arguments);
        const SizingRequest request = ParseCompareArguments(arguments);
        QJsonObject result = RunCompare(request);
        if (const int code = WriteComparisonSheets(request, sheets, result); code != 0)
            return code;
        const QByteArray json = CompactJson(result);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
        std::fputc('\n', stdout);
        return 0;
    } catch (const RequestError& e) {
        refuse(e);
        return 2;
    }
}

} // namespace

namespace {

// stderr carries one line per refusal or failure, for scripts to read; Qt's
// own notes (such as a missing XDG_RUNTIME_DIR on a headless run) would add
// lines of their own, so only its critical messages get through.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kalvent-cli: %s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    qInstallMessageHandler(QuietQtMessages);
#ifdef SIGXFSZ
    // A file-size limit must fail the write with its reason, not kill the
    // process halfway through a save.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Checked on the bytes as given, before Qt decodes them.
    if (const auto refusal = kalvent::cli::UndecodableArgument(argc, argv)) {
        kalvent::cli::Complain(*refusal);
        return 2;
    }
    const auto app = kalvent::cli::MakeApplication(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString command = arguments.front();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        if (const int err = kalvent::cli::WriteOut(kUsage)) {
            kalvent::cli::Complain(std::string("standard output: cannot write: ") +
                                   std::strerror(err));
            return 3;
        }
        return 0;
    }
    if (command == QLatin1String("list") || command == QLatin1String("show") ||
        command == QLatin1String("delete"))
        return kalvent::cli::runDataCommand(arguments);
    if (command == QLatin1String("batch")) {
        if (arguments.size() > 1) {
            std::fprintf(stderr, "kalvent-cli: batch takes no arguments\n");
            return 2;
        }
        std::ios::sync_with_stdio(false);
        return kalvent::cli::RunBatch(std::cin, std::cout);
    }
    if (kalvent::cli::IsSizingCommand(command))
        return runSizingCommand(arguments);
    if (kalvent::cli::IsCompareCommand(command))
        return runCompareCommand(arguments);
    // A refusal is one line on stderr; the usage is one --help away.
    std::fprintf(stderr,
                 "kalvent-cli: unknown command \"%s\"; use rating, uniform, cycle, compare, batch, "
                 "list, show or delete (kalvent-cli --help)\n",
                 command.toUtf8().constData());
    return 2;
}
