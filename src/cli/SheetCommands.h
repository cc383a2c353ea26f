#pragma once

#include "charts/CycleSheet.h"
#include "cli/SizingCommands.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace kalvent::charts {
struct ComparedApplication;
}

namespace kalvent::cli {

// What `--sheets DIR`, `--sheets-pdf FILE` (with --reference R --customer C
// and --sheet-lang fr|en) ask of uniform, cycle and compare.
struct SheetRequest {
    bool requested = false; // --sheets, --sheets-pdf or both
    QString directory;
    QString pdfFile;
    // The sheets' language; without --sheet-lang, the results' (--lang).
    bool languageGiven = false;
    Language language = English;
    QString reference;
    QString customer;
    // Every --period value split at its commas, each piece as typed (blanks
    // around a comma are not part of it): the cycle table prints these.
    charts::CycleTable periods;
};

// Takes --sheets DIR, --sheets-pdf FILE and --sheet-lang out of `arguments`
// (arguments[0] is the command), and with them --reference and --customer
// unless --save is given too (saving needs them itself; they then name the
// sheets as well). The --period values stay where they are and are copied
// as typed. Throws RequestError for --sheets or --sheets-pdf on another
// command, any of the three given twice or without its value, a language
// other than fr or en, or --sheet-lang without sheets.
SheetRequest TakeSheetArguments(QStringList& arguments);

// Whether the command line asks for sheets.
bool WantsSheets(int argc, char** argv);
// The program's application object: a QApplication on the offscreen
// platform (unless QT_QPA_PLATFORM says otherwise) when sheets are asked
// for, since drawing them needs fonts and painters; a QCoreApplication
// otherwise.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv);

// After RunSizing (and the save, if any): writes every print document that
// the entry window would print to DIR/sheet-1.pdf, DIR/sheet-2.pdf, ... in
// print order, with the windows' own drawing code, and adds their paths as
// "sheets" to `result`; with a FILE, the same documents as the pages of
// that one PDF file, its path as "sheetsPdf" (null when there is nothing to
// print) and its number of pages as "sheetsPdfPages". Returns 0, or 3 after
// a message on stderr when the folder or a file cannot be written; a file
// that fails leaves nothing at its name.
int WriteSheets(SizingKind kind, const SheetRequest& request, QJsonObject& result);

// The same steps on their own, for the current SharedState: the uniform
// print run, and the load-cycle print run with `table`. The paths written
// go to `files`. Return 0 or 3 like WriteSheets.
int writeUniformSheets(const QString& dir, QStringList* files = nullptr);
int writeCycleSheets(const QString& dir, const charts::CycleTable& table,
                     QStringList* files = nullptr);
// The same print runs in `language` as the pages of the one PDF file `file`;
// `pages` receives the number of pages written.
int writeUniformSheetsPdf(const QString& file, Language language, int* pages = nullptr);
int writeCycleSheetsPdf(const QString& file, const charts::CycleTable& table, Language language,
                        int* pages = nullptr);

// kalvent-cli compare --sheets: after RunCompare, writes the comparison
// sheet that the comparison window prints to DIR/sheet-1.pdf and adds its
// path as "sheets" to `result`. Returns 0, or 3 like WriteSheets.
int WriteComparisonSheets(const SizingRequest& sized, const SheetRequest& request,
                          QJsonObject& result);
// The comparison sheet of `application` on its own.
int writeComparisonSheet(const QString& dir, const charts::ComparedApplication& application,
                         QStringList* files = nullptr);

} // namespace kalvent::cli
