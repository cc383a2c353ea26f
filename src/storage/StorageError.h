#pragma once

#include <QString>
#include <stdexcept>
#include <string>

namespace kalvent::storage {

// An input/output failure on the data file. what() names the file and the
// system's reason; the windows show it through the generic error report.
// Texts are UTF-8, in SharedState.CurrentLanguage where they are our own.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file was readable but the operation cannot apply to it: the record
// number is outside the file, the record is damaged, or another instance of
// the program changed the record since it was listed or read. Nothing was
// written. kalvent-cli reports these as bad arguments rather than as
// input/output failures.
class RecordError : public StorageError {
public:
    using StorageError::StorageError;
};

// The texts of the failures, shared by the files of storage.
namespace failure {

bool English();
// The French or the English text, by SharedState.CurrentLanguage.
std::string Text(const char* french, const char* english);
// A path as the user reads it.
std::string Native(const QString& path);
// "<path> : <action> : <system's reason>" (English: "<path>: <action>: ...").
std::string Message(const QString& path, const std::string& action, int error);
[[noreturn]] void Fail(const QString& path, const std::string& action, int error);

std::string ActionOpen();
std::string ActionRead();
std::string ActionCreate();
std::string ActionWrite();
std::string ActionSync();
std::string ActionClose();

} // namespace failure

} // namespace kalvent::storage
