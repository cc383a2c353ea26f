/*
 * Carries what a command says to the outside: the JSON result to standard output, refusals and
 * notes to stderr. WriteSizingResult hands its line to WriteOut, and when that fails it reports
 * through Complain and NoteSaved, so the two streams never mix. UndecodableArgument only compares
 * the raw arguments with their decoded form and prints nothing itself.
 */
#include "cli/Output.h"

#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace kalvent::cli {

int WriteOut(const QByteArray& text)
{
    // Cleared first so that an older error number is not returned as the reason for this failure.
    errno = 0;
    const auto size = static_cast<std::size_t>(text.size());
    const bool written = std::fwrite(text.constData(), 1, size, stdout) == size;
    if (written && std::fflush(stdout) == 0)
        return 0;
    // The C library may fail without setting errno; EIO keeps the failure from being returned as
    // 0, which means success.
    return errno != 0 ? errno : EIO;
}

void Complain(const std::string& text)
{
    const std::string line = "kalvent-cli: " + text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void NoteSaved(const QJsonObject& result)
{
    if (result.contains(QStringLiteral("recordNumber")))
        Complain("the application was saved as record " +
                 std::to_string(result.value(QStringLiteral("recordNumber")).toInt()));
}

int WriteSizingResult(const QJsonObject& result)
{
    QByteArray json = QJsonDocument(result).toJson(QJsonDocument::Compact);
    json += '\n';
    if (const int err = WriteOut(json)) {
        Complain(std::string("standard output: cannot write: ") + std::strerror(err));
        NoteSaved(result);
        return 3;
    }
    return 0;
}

std::optional<std::string> UndecodableArgument(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray given(argv[i]);
        // Bytes that decoding had to replace do not come back the same when encoded again.
        if (QFile::encodeName(QFile::decodeName(given)) == given)
            continue;
        // "--data-dir DIR" or "--data-dir=DIR": the refusal names the option.
        std::string option;
        if (given.startsWith('-') && given.contains('='))
            option = given.left(given.indexOf('=')).toStdString() + ": ";
        else if (i > 1 && argv[i - 1][0] == '-')
            option = std::string(argv[i - 1]) + ": ";
        return option + "the argument is not valid text in the system's encoding (UTF-8) and "
                        "cannot be used as given; nothing was done";
    }
    return std::nullopt;
}

} // namespace kalvent::cli
