#include "cli/DataCommands.h"

#include <cstdio>

// Stub until the data commands land.
namespace kalvent::cli {
int runDataCommand(const QStringList&)
{
    std::fputs("kalvent-cli: data commands are not available yet\n", stderr);
    return 2;
}
} // namespace kalvent::cli
