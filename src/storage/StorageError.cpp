/*
 * Builds the wording of storage failures and throws it: each action text picks its language
 * through Text, Message joins it to the path and the system's reason, and Fail wraps the result in
 * a StorageError.
 */
#include "storage/StorageError.h"

#include "core/SharedState.h"

#include <QDir>

#include <cstring>

namespace kalvent::storage::failure {

bool English()
{
    // Any value other than English, even an unknown one, selects the French texts.
    return SharedState.CurrentLanguage == kalvent::English;
}

std::string Text(const char* french, const char* english)
{
    return English() ? english : french;
}

std::string Native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdString();
}

std::string Message(const QString& path, const std::string& action, int error)
{
    // French puts a space before the colon. The reason comes from strerror, so it does not follow
    // CurrentLanguage.
    return Native(path) + (English() ? ": " : " : ") + action + (English() ? ": " : " : ") +
           std::strerror(error);
}

void Fail(const QString& path, const std::string& action, int error)
{
    throw StorageError(Message(path, action, error));
}

std::string ActionOpen()
{
    return Text("ouverture impossible", "cannot open");
}
std::string ActionRead()
{
    return Text("lecture impossible", "cannot read");
}
std::string ActionCreate()
{
    return Text("création impossible", "cannot create");
}
std::string ActionWrite()
{
    return Text("écriture impossible", "cannot write");
}
std::string ActionSync()
{
    return Text("synchronisation impossible", "cannot sync");
}
std::string ActionClose()
{
    return Text("fermeture impossible", "cannot close");
}

} // namespace kalvent::storage::failure
