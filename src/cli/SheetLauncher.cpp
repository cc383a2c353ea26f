// kalvent-cli itself links no painting: Qt Core alone, so that sizing, batch
// and the data commands start without loading Qt Gui, Widgets and
// PrintSupport. In that program this file stands in for SheetCommands.cpp.
// A command line with a sheet option is handed over as it was given to
// kalvent-cli-sheets, the same program built with the sheets (main.cpp with
// SheetCommands.cpp), which then does the whole command itself. Without a
// sheet option the sheet steps have nothing to do.
//
// The sheet program is looked for at one fixed place relative to the
// running executable (KALVENT_SHEET_PROGRAM, the path from the programs'
// folder to the helpers' folder as installed; the build tree has the same
// layout), never through PATH, argv[0] or the environment.

#include "cli/Output.h"
#include "cli/SheetCommands.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#ifndef KALVENT_SHEET_PROGRAM
#error "KALVENT_SHEET_PROGRAM: the sheet program's path relative to kalvent-cli's folder"
#endif

namespace kalvent::cli {

namespace {

// "--name...", "-name..." where name begins with "sheet": --sheets and every
// later sheet option (--sheets-pdf, --sheet-lang), in every spelling the
// option parsers accept. It may take an option's value for one ("--reference
// --sheets"): the sheet program then reads the line exactly as before.
bool IsSheetOption(const char* argument)
{
    if (argument[0] != '-')
        return false;
    const char* name = argument + (argument[1] == '-' ? 2 : 1);
    return std::strncmp(name, "sheet", 5) == 0;
}

// The running executable's folder, from the kernel: not from argv[0].
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string folder(path, static_cast<std::size_t>(n));
    const std::size_t slash = folder.rfind('/');
    return slash == std::string::npos ? std::string() : folder.substr(0, slash);
}

// Replaces this process by the sheet program, with the same arguments,
// standard streams and environment. Returns only when that fails.
[[noreturn]] void RunSheetProgram(char** argv)
{
    const std::string folder = ProgramFolder();
    const std::string program = folder + "/" KALVENT_SHEET_PROGRAM;
    if (!folder.empty())
        execv(program.c_str(), argv);
    const int err = folder.empty() ? ENOENT : errno;
    Complain("the sheets cannot be written: cannot run " + program + ": " + std::strerror(err));
    std::exit(3);
}

} // namespace

bool WantsSheets(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsSheetOption(argv[i]))
            return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    if (WantsSheets(argc, argv))
        RunSheetProgram(argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

SheetRequest TakeSheetArguments(QStringList&)
{
    // Only reached without a sheet option (MakeApplication handed every
    // other command line over): there is nothing to take.
    return {};
}

int WriteSheets(SizingKind, const SheetRequest&, QJsonObject&)
{
    return 0;
}

int WriteComparisonSheets(const SizingRequest&, const SheetRequest&, QJsonObject&)
{
    return 0;
}

} // namespace kalvent::cli
