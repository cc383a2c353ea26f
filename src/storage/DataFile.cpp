#include "storage/DataFile.h"

// Stub until the data-file module lands.
namespace kalvent::storage {
namespace {
QString g_dir;
[[noreturn]] void notYet() { throw StorageError("data file: not available yet"); }
} // namespace
QString DataDirectory() { return g_dir; }
void SetDataDirectory(const QString& dir) { g_dir = dir; }
QString DataFilePath() { return g_dir + QStringLiteral("/KALVENT.Dat"); }
QString TemporaryFilePath() { return g_dir + QStringLiteral("/Provis.Dat"); }
void EnsureDataFile() {}
void SaveApplication() { notYet(); }
int ListApplications(int) { notYet(); }
void PickListed(int) {}
bool ReadApplication() { notYet(); }
void ReadForDeletion() { notYet(); }
bool DeleteApplication() { notYet(); }
} // namespace kalvent::storage
