#include "cli/SheetCommands.h"

#include "charts/PrintRun.h"
#include "charts/UniformSheet.h"
#include "core/SharedState.h"
#include "platform/MessageBoxes.h"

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

// Runs one print run on a printer that writes DIR/sheet-N.pdf; the generic
// error report of a failing document goes to stderr.
template <typename Run> int WriteRun(const QString& dir, QStringList* files, Run run)
{
    if (!QDir().mkpath(dir)) {
        Complain(QStringLiteral("cannot create the folder %1").arg(dir));
        return 3;
    }
    const QDir folder(QFileInfo(dir).absoluteFilePath());
    charts::PdfFilesPrinter printer(
        [&](int n) { return folder.filePath(QStringLiteral("sheet-%1.pdf").arg(n)); });

    // No box may wait for a click here: every box is recorded instead.
    const bool hadScript = platform::hasBoxScript();
    const std::size_t boxesBefore = platform::recordedBoxes().size();
    if (!hadScript)
        platform::setBoxScript([](const platform::BoxCall&) { return int(mrOk); });
    run(printer);
    if (!hadScript)
        platform::setBoxScript({});

    int code = 0;
    const auto& boxes = platform::recordedBoxes();
    for (std::size_t i = boxesBefore; i < boxes.size(); ++i) {
        if (boxes[i].box == platform::Box::ErrorReport) {
            Complain(boxes[i].text);
            code = 3;
        } else if (boxes[i].box == platform::Box::Plain) {
            // A sheet in place after a step that failed later.
            Complain(QStringLiteral("warning: ") + boxes[i].text);
        }
    }
    if (files) {
        for (const QString& file : printer.files()) {
            if (QFileInfo::exists(file))
                files->append(file);
        }
    }
    return code;
}

} // namespace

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
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        Token t = Parse(arguments[i]);
        if (!t.option)
            continue;
        const qsizetype first = i;
        if (!t.inlineValue && TakesValue(t.name) && i + 1 < arguments.size()) {
            t.value = arguments[++i];
            t.inlineValue = true;
        }
        saving = saving || t.name == QLatin1String("save");
        options.push_back({t, first, i});
    }

    std::vector<bool> drop(static_cast<std::size_t>(arguments.size()), false);
    for (const Option& o : options) {
        if (o.token.name != QLatin1String("sheets"))
            continue;
        if (request.requested)
            throw RequestError(QStringLiteral("sheets"), QStringLiteral("given more than once"));
        if (!o.token.inlineValue || o.token.value.isEmpty())
            throw RequestError(QStringLiteral("sheets"), QStringLiteral("not specified"));
        request.requested = true;
        request.directory = o.token.value;
        for (qsizetype k = o.first; k <= o.last; ++k)
            drop[static_cast<std::size_t>(k)] = true;
    }
    if (!request.requested)
        return request;

    const QString command = arguments.front();
    if (command != QLatin1String("uniform") && command != QLatin1String("cycle"))
        throw RequestError(QStringLiteral("sheets"), QStringLiteral("only for uniform and cycle"));

    for (const Option& o : options) {
        const QString& name = o.token.name;
        if (name == QLatin1String("reference") || name == QLatin1String("customer")) {
            // The sheets print only what the entry fields would accept.
            CheckStorable(name, o.token.value);
            (name == QLatin1String("reference") ? request.reference : request.customer) =
                o.token.value;
            // Without --save they only name the sheets.
            if (!saving) {
                for (qsizetype k = o.first; k <= o.last; ++k)
                    drop[static_cast<std::size_t>(k)] = true;
            }
        } else if (name == QLatin1String("period") && o.token.inlineValue) {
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

bool WantsSheets(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const Token t = Parse(QString::fromLocal8Bit(argv[i]));
        if (t.option && t.name == QLatin1String("sheets"))
            return true;
    }
    return false;
}

std::unique_ptr<QCoreApplication> MakeApplication(int& argc, char** argv)
{
    if (!WantsSheets(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

int writeUniformSheets(const QString& dir, QStringList* files)
{
    return WriteRun(dir, files,
                    [](platform::Printer& printer) { charts::PrintUniformSheets(printer); });
}

int writeCycleSheets(const QString& dir, const charts::CycleTable& table, QStringList* files)
{
    return WriteRun(dir, files, [&](platform::Printer& printer) {
        // The load-cycle window prints only once a proposal exists.
        if (SharedState.Main.found || SharedState.Alternative.found)
            charts::PrintCycleSheets(printer, table);
    });
}

int WriteSheets(SizingKind kind, const SheetRequest& request, QJsonObject& result)
{
    if (!request.requested)
        return 0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        Complain(QStringLiteral("the sheets need a graphical application object"));
        return 3;
    }
    SharedState.Reference = CutTo30(request.reference.toStdString());
    SharedState.Customer = CutTo30(request.customer.toStdString());
    QStringList files;
    int code = 0;
    if (kind == SizingKind::Uniform)
        code = writeUniformSheets(request.directory, &files);
    else if (kind == SizingKind::Cycle)
        code = writeCycleSheets(request.directory, request.periods, &files);
    result["sheets"] = QJsonArray::fromStringList(files);
    return code;
}

} // namespace kalvent::cli
