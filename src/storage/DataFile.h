#pragma once

#include "core/ApplicationRecord.h"

#include <QString>
#include <stdexcept>

namespace kalvent::storage {

// An input/output failure on the data file. what() names the file and the
// system's reason; the windows show it through the generic error report.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed data directory: "c:\VRQL" on Windows, elsewhere "VRQL" in
// $XDG_DATA_HOME (or ~/.local/share). Tests point it at a temporary folder.
QString DataDirectory();
void SetDataDirectory(const QString& dir);
QString DataFilePath();       // <dir>/KALVENT.Dat
QString TemporaryFilePath();  // <dir>/Provis.Dat

// Creates the directory and an empty data file when they do not exist.
void EnsureDataFile();

// Writes SharedState.CurrentApplication: appended (and RecordNumber set to
// its position) when MenuMode is 1, in place of record RecordNumber
// otherwise. Clears SharedState.Modified.
void SaveApplication();

// Builds and sorts SharedState.BrowserIndex (order 0 by reference, 1 by
// customer), sets RecordNumber to the first entry, returns the number of
// entries. Returns 0 on an empty file; the caller shows the message.
int ListApplications(int order);

// row 1..n of the list: RecordNumber = position of entry row - 1.
void PickListed(int row);

// Loads record RecordNumber into CurrentApplication and copies reference,
// customer and shaft into SharedState (Reference, Customer,
// CycleReferenceShaft). Returns true for a uniform application, false for
// a load cycle. A damaged record is refused with a StorageError naming the
// record and the field.
bool ReadApplication();

// First step of a deletion: loads record RecordNumber into
// CurrentApplication, for the confirmation question.
void ReadForDeletion();

// Removes record RecordNumber by an atomic replace of the data file.
// Returns true when deleted; false (the file unchanged) when not.
bool DeleteApplication();

} // namespace kalvent::storage
