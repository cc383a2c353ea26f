#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>
#include <string>

namespace kalvent::cli {

// Writes `text` to standard output and flushes it: 0 when every byte left
// the process, otherwise the errno of the failure.
int WriteOut(const QByteArray& text);

// One line "kalvent-cli: <text>" on stderr.
void Complain(const std::string& text);

// The result of a sizing command as one JSON line. When it cannot be
// written the command failed (3), with the reason on stderr; an application
// that was saved is still named there with its record number, so that a
// script does not save it again. Returns the exit code.
int WriteSizingResult(const QJsonObject& result);

// After a sizing step that failed once the application was saved: says on
// stderr that it was saved, and as which record.
void NoteSaved(const QJsonObject& result);

// The first command-line argument that the system's encoding cannot carry
// through as given (bytes that are not UTF-8 in a UTF-8 locale): Qt would
// turn them into other characters, and a folder of that name into another
// folder. Returns the refusal naming the option, or nothing.
std::optional<std::string> UndecodableArgument(int argc, char** argv);

} // namespace kalvent::cli
