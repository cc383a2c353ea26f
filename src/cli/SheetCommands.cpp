/*
 * Adds printed sheets to the sizing commands. TakeSheetArguments removes the sheet options from
 * the command line before the sizing reads it, and MakeApplication chooses an application object
 * that can draw. Once the sizing has left its outcome in SharedState, WriteSheets or
 * WriteComparisonSheets puts the header names there too, wraps the drawing in a print run and
 * passes it to WriteRun (a folder) or WritePdf (one file). Both run it through BoxesToStderr,
 * which turns message boxes into stderr lines and an exit code.
 */
#include "cli/SheetCommands.h"

#include "charts/ComparisonSheet.h"
#include "charts/PrintCommands.h"
#include "charts/PrintRun.h"
#include "charts/UniformSheet.h"
#include "core/SharedState.h"
#include "platform/ErrorReport.h"
#include "platform/MessageBoxes.h"
#include "platform/PreviewAndExport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>
#include <vector>

namespace kalvent::cli {

namespace {

// "--name=value", "-name=value", "--name", "-name" -> name (and value).
struct Token {
    bool option = false;
    QString name;
    bool inlineValue = false;
    QString value;
};

// Splits at the first "=" only: "--reference=a=b" gives the name "reference" and the value "a=b".
// A lone "-" or "--" and text without a leading dash are no options. A negative number such as
// "-5" would look like one, so callers that walk the arguments must step over values first.
Token Parse(const QString& text)
{
    Token t;
    if (!text.startsWith(QLatin1Char('-')) || text == QLatin1String("-") ||
        text == QLatin1String("--"))
        return t;
    QString body = text.mid(text.startsWith(QLatin1String("--")) ? 2 : 1);
    t.option = true;
    const qsizetype eq = body.indexOf(QLatin1Char('='));
    if (eq >= 0) {
        t.inlineValue = true;
        t.value = body.mid(eq + 1);
        body.truncate(eq);
    }
    t.name = body;
    return t;
}

// Every option of the sizing commands takes a value except --save.
bool TakesValue(const QString& name)
{
    return name != QLatin1String("save");
}

void Complain(const QString& text)
{
    std::fprintf(stderr, "kalvent-cli: %s\n", text.toUtf8().constData());
}

// Runs `body` with every box recorded rather than shown; the generic error
// reports go to stderr (and make the result 3), the notes as warnings.
template <typename Body> int BoxesToStderr(Body body)
{
    // No box may wait for a click here: every box is recorded instead.
    const bool hadScript = platform::hasBoxScript();
    // The record of boxes is not emptied here, so only entries from this index on belong to this
    // run.
    const std::size_t boxesBefore = platform::recordedBoxes().size();
    // A script that is already installed stays in charge and is not removed afterwards; only the
    // one set here is taken away again.
    if (!hadScript)
        platform::setBoxScript([](const platform::BoxCall&) { return int(mrOk); });
    body();
    if (!hadScript)
        platform::setBoxScript({});

    int code = 0;
    const auto& boxes = platform::recordedBoxes();
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
        if (boxes[i].box == platform::Box::ErrorReport) {
            Complain(boxes[i].text);
            // A later warning does not lower the code again, so one error report anywhere in the
            // run is enough for 3.
            code = 3;
        } else if (boxes[i].box == platform::Box::Plain) {
            // A sheet in place after a step that failed later.
            Complain(QStringLiteral("warning: ") + boxes[i].text);
        }
    }
    return code;
}

// Runs one print run on a printer that writes DIR/sheet-N.pdf; the generic
// error report of a failing document goes to stderr.
int WriteRun(const QString& dir, QStringList* files, const platform::PrintRun& run)
{
    if (!QDir().mkpath(dir)) {
        Complain(QStringLiteral("cannot create the folder %1").arg(dir));
        return 3;
    }
    // Made absolute so that the reported file names do not depend on the working directory.
    const QDir folder(QFileInfo(dir).absoluteFilePath());
    charts::PdfFilesPrinter printer(
        [&](int n) { return folder.filePath(QStringLiteral("sheet-%1.pdf").arg(n)); });
    const int code = BoxesToStderr([&] { run(printer); });
    if (files) {
        // Only files found on disk are listed, also after a failed run, so the caller learns which
        // sheets exist even when the code is 3.
        for (const QString& file : printer.files()) {
            if (QFileInfo::exists(file))
                files->append(file);
        }
    }
    return code;
}

// Runs one print run as the pages of the one PDF file FILE.
int WritePdf(const QString& file, const platform::PrintRun& run, int* pages)
{
    return BoxesToStderr([&] {
        // An exception is turned into an error report inside the body. Left to escape, it would
        // skip the lines of BoxesToStderr that remove the box script and collect the messages.
        try {
            platform::printRunToPdf(QFileInfo(file).absoluteFilePath(), run, pages);
        } catch (...) {
            platform::reportError(platform::currentFailureText());
        }
    });
}

// The print runs of the two entry windows, drawn in `language`.
platform::PrintRun UniformRun(Language language)
{
    return [language](platform::Printer& printer) {
        // Not used by name: the object is held so that its lifetime spans the printing call.
        const charts::SheetLanguage sheets(language);
        charts::PrintUniformSheets(printer);
    };
}

platform::PrintRun CycleRun(const charts::CycleTable& table, Language language)
{
    // The table is captured by value, so the run can be called after the caller's table is gone,
    // and more than once.
    return [table, language](platform::Printer& printer) {
        // The load-cycle window prints only once a proposal exists.
        if (!SharedState.Main.found && !SharedState.Alternative.found)
            return;
        const charts::SheetLanguage sheets(language);
        charts::PrintCycleSheets(printer, table);
    };
}

platform::PrintRun ComparisonRun(const charts::ComparedApplication& application, Language language)
{
    return [application, language](platform::Printer& printer) {
        const charts::SheetLanguage sheets(language);
        charts::PrintComparisonSheet(printer, application);
    };
}

Language ProgramLanguage()
{
    return static_cast<Language>(SharedState.CurrentLanguage);
}

} // namespace

// Works in passes over the same tokens: group them into options, take the sheet options, then read
// the names and periods that the sheets print. For example "uniform --torque 12 --sheets=out"
// gives the options [1, 2] and [3, 3]; token 3 is dropped and "uniform --torque 12" remains for
// the sizing. The caller's list is replaced only at the end, so a refusal leaves it untouched.
SheetRequest TakeSheetArguments(QStringList& arguments)
{
    SheetRequest request;
    if (arguments.isEmpty())
        return request;

    // The options one by one: [first, last] are the tokens of each.
    struct Option {
        Token token;
        qsizetype first;
        qsizetype last;
    };
    std::vector<Option> options;
    bool saving = false;
    // Token 0 is the command itself.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        Token t = Parse(arguments[i]);
        if (!t.option)
            continue;
        const qsizetype first = i;
        if (!t.inlineValue && TakesValue(t.name) && i + 1 < arguments.size()) {
            // The next token is the value whatever it looks like, so negative numbers pass, and
            // "--reference --save" makes "--save" the reference instead of switching saving on.
            t.value = arguments[++i];
            t.inlineValue = true;
        }
        // Collected in this first pass because --save may stand after the --reference or
        // --customer whose handling depends on it.
        saving = saving || t.name == QLatin1String("save");
        options.push_back({t, first, i});
    }

    // Tokens are only marked here and removed at the end, so that the first and last indices of
    // the options stay valid.
    std::vector<bool> drop(static_cast<std::size_t>(arguments.size()), false);
    bool folderGiven = false;
    bool fileGiven = false;
    for (const Option& o : options) {
        const QString& name = o.token.name;
        const bool folder = name == QLatin1String("sheets");
        if (!folder && name != QLatin1String("sheets-pdf") && name != QLatin1String("sheet-lang"))
            continue;
        // Refers to the flag of the option at hand, so that the test for a repeat and the marking
        // below serve all three options.
        bool& given = folder                                ? folderGiven
                      : name == QLatin1String("sheets-pdf") ? fileGiven
                                                            : request.languageGiven;
        if (given)
            throw RequestError(name, QStringLiteral("given more than once"));
        // Catches both "--sheets" as the last token, which found no value, and "--sheets=" with an
        // empty one.
        if (!o.token.inlineValue || o.token.value.isEmpty())
            throw RequestError(name, QStringLiteral("not specified"));
        given = true;
        if (folder) {
            request.directory = o.token.value;
        } else if (name == QLatin1String("sheets-pdf")) {
            request.pdfFile = o.token.value;
        } else if (o.token.value == QLatin1String("fr") || o.token.value == QLatin1String("en")) {
            request.language = o.token.value == QLatin1String("fr") ? French : English;
        } else {
            throw RequestError(name, QStringLiteral("must be fr or en"));
        }
        for (qsizetype k = o.first; k <= o.last; ++k)
            drop[static_cast<std::size_t>(k)] = true;
    }
    request.requested = folderGiven || fileGiven;
    // Without sheets nothing has been marked for removal, so the arguments go on unchanged, and
    // the reference, customer and periods are left for the sizing to read.
    if (!request.requested) {
        if (request.languageGiven)
            throw RequestError(QStringLiteral("sheet-lang"),
                               QStringLiteral("only with --sheets or --sheets-pdf"));
        return request;
    }

    const QString command = arguments.front();
    if (command != QLatin1String("uniform") && command != QLatin1String("cycle") &&
        command != QLatin1String("compare"))
        throw RequestError(folderGiven ? QStringLiteral("sheets") : QStringLiteral("sheets-pdf"),
                           QStringLiteral("only for uniform, cycle and compare"));

    for (const Option& o : options) {
        const QString& name = o.token.name;
        if (name == QLatin1String("reference") || name == QLatin1String("customer")) {
            // The sheets print only what the entry fields would accept.
            CheckStorable(name, o.token.value);
            (name == QLatin1String("reference") ? request.reference : request.customer) =
                o.token.value;
            // Without --save they only name the sheets.
            if (!saving) {
                // The sizing then does not see the names at all. With --save the tokens stay, as
                // the saved application needs them too.
                for (qsizetype k = o.first; k <= o.last; ++k)
                    drop[static_cast<std::size_t>(k)] = true;
            }
        } else if (name == QLatin1String("period") && o.token.inlineValue) {
            // Copied for the printed table only; the tokens stay in place for the sizing. "30,
            // 12.5" fills the first two cells with "30" and "12.5" and leaves three empty, and
            // pieces after the fifth are ignored.
            std::array<QString, 5> row;
            const QStringList pieces = o.token.value.split(QLatin1Char(','));
            for (int c = 0; c < 5 && c < pieces.size(); ++c)
                row[static_cast<std::size_t>(c)] = pieces[c].trimmed();
            request.periods.rows.push_back(row);
        }
    }

    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (!drop[static_cast<std::size_t>(i)])
            kept << arguments[i];
    }
    arguments = kept;
    return request;
}

// Looks at the raw arguments because no application object exists yet. It does not step over
// values, so a value that reads "--sheets" also counts; the only effect is a graphical application
// object.
bool WantsSheets(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const Token t = Parse(QString::fromLocal8Bit(argv[i]));
        if (t.option &&
            (t.name == QLatin1String("sheets") || t.name == QLatin1String("sheets-pdf")))
            return true;
    }
    return false;
}

// Qt keeps the reference to argc and the argv pointer, so both must outlive the returned object.
std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    if (!WantsSheets(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first. A
    // platform already set in the environment is respected; otherwise no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

// The folder variants draw in the program's current language, read at the time of the call, while
// the variants for one PDF file are told the language.
int writeUniformSheets(const QString& dir, QStringList* files)
{
    return WriteRun(dir, files, UniformRun(ProgramLanguage()));
}

int writeCycleSheets(const QString& dir, const charts::CycleTable& table, QStringList* files)
{
    return WriteRun(dir, files, CycleRun(table, ProgramLanguage()));
}

int writeUniformSheetsPdf(const QString& file, Language language, int* pages)
{
    return WritePdf(file, UniformRun(language), pages);
}

int writeCycleSheetsPdf(const QString& file, const charts::CycleTable& table, Language language,
                        int* pages)
{
    return WritePdf(file, CycleRun(table, language), pages);
}

int writeComparisonSheet(const QString& dir, const charts::ComparedApplication& application,
                         QStringList* files)
{
    return WriteRun(dir, files, ComparisonRun(application, ProgramLanguage()));
}

namespace {

// The folder of sheets, the one file, or both, that `request` asks for,
// of the print run `run`.
int WriteRequestedFiles(const SheetRequest& request, const platform::PrintRun& run,
                        QJsonObject& result)
{
    // The folder comes first, and the one file is tried only if the folder succeeded. With both
    // requested the run is called twice, so a print run must be repeatable.
    int code = 0;
    if (!request.directory.isEmpty()) {
        QStringList files;
        code = WriteRun(request.directory, &files, run);
        // Set even when the run failed, so that the result names the sheets that were written.
        result["sheets"] = QJsonArray::fromStringList(files);
    }
    if (code == 0 && !request.pdfFile.isEmpty()) {
        int pages = 0;
        code = WritePdf(request.pdfFile, run, &pages);
        // With no page printed the path is null, so a reader of the result is not pointed to a
        // file without sheets.
        result["sheetsPdf"] =
            pages > 0 ? QJsonValue(QFileInfo(request.pdfFile).absoluteFilePath()) : QJsonValue();
        result["sheetsPdfPages"] = pages;
    }
    return code;
}

// Before any sheet: a graphical application object, and the identification
// that the header prints. False after a message on stderr.
bool readyForSheets(const SheetRequest& request)
{
    // The cast gives null for a plain QCoreApplication and also when there is no application
    // object.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        Complain(QStringLiteral("the sheets need a graphical application object"));
        return false;
    }
    // Both are set even when the options were absent, so that names left from before do not appear
    // in the header.
    SharedState.Reference = CutTo30(request.reference.toStdString());
    SharedState.Customer = CutTo30(request.customer.toStdString());
    return true;
}

} // namespace

int WriteComparisonSheets(const SizingRequest& sized, const SheetRequest& request,
                          QJsonObject& result)
{
    if (!request.requested)
        return 0;
    if (!readyForSheets(request))
        return 3;
    // The comparison as the entry windows make it, from the state that the
    // sizing of the request left.
    const charts::ComparedApplication application =
        sized.kind == SizingKind::Cycle
            ? charts::CompareCycleApplication(static_cast<int>(sized.periods.size()),
                                              sized.ratioIndex)
            : charts::CompareUniformApplication(sized.torque, sized.speed, sized.shaft,
                                                sized.ratioIndex);
    // A --sheet-lang on the command line goes before the program's own language.
    const Language language = request.languageGiven ? request.language : ProgramLanguage();
    return WriteRequestedFiles(request, ComparisonRun(application, language), result);
}

int WriteSheets(SizingKind kind, const SheetRequest& request, QJsonObject& result)
{
    if (!request.requested)
        return 0;
    if (!readyForSheets(request))
        return 3;
    const Language language = request.languageGiven ? request.language : ProgramLanguage();
    const bool uniform = kind == SizingKind::Uniform;
    // Other kinds of sizing have no sheet here; they add nothing to the result and count as
    // success.
    if (!uniform && kind != SizingKind::Cycle)
        return 0;
    // The cycle table prints the period texts as they were typed, apart from trimmed blanks, not
    // numbers formatted again.
    return WriteRequestedFiles(
        request, uniform ? UniformRun(language) : CycleRun(request.periods, language), result);
}

} // namespace kalvent::cli
