/*
 * Turns a sizing request, given as command-line options or as one JSON object per batch line, into
 * a checked SizingRequest, runs it and writes the result as JSON text. Both forms of input become
 * the same Fields table and pass through buildRequest, so keys, number grammar and limits are
 * judged in one place, and a refusal is thrown as a RequestError. Sizing resets the global
 * SharedState and then leaves its results there. Saving reads that same state, so it must follow
 * the sizing of the same request with no other sizing in between.
 */
#include "cli/SizingCommands.h"

#include "cli/JsonText.h"
#include "cli/Output.h"
#include "cli/PeriodsFile.h"
#include "cli/PlainLine.h"
#include "cli/RequestFields.h"
#include "core/Catalogue.h"
#include "core/NumberGrammar.h"
#include "core/Selection.h"
#include "core/SharedState.h"
#include "storage/DataFile.h"
#include "storage/Windows1252.h"

#include <QCommandLineParser>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <istream>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace kalvent::cli {

// what() carries both parts joined as "argument: reason", the text a batch answer reports. The
// parts are also kept separately so that a caller can refuse again under another argument name, as
// ParseSizingArguments does for periods read from a file.
RequestError::RequestError(const QString& argumentName, const QString& refusal)
    : std::runtime_error((argumentName + QStringLiteral(": ") + refusal).toStdString()),
      argument(argumentName), reason(refusal)
{
}

namespace {

// The lowest life the entry windows accept, hours.
constexpr std::int32_t kMinimumLife = 25000;
// The highest input-shaft speed a load cycle may reach, rpm.
constexpr double kMaxInputSpeed = 6000.0;

// In the order of a period's five values. cellPrefix indexes this with the cell number that
// periodsValue counts, so the two orders must stay the same.
const char* const kPeriodColumns[5] = {"D", "Ci", "Cf", "Vi", "Vf"};

// The keys of one kind of request, each list ending with nullptr.
struct Keys {
    // A request without one of these is refused as "missing".
    const char* const* required;
    // When one of these is absent, the request keeps the value SizingRequest starts with.
    const char* const* optional;
};

// The arrays are static because the returned Keys only points at them. The same lists serve as the
// option names of the command line, where ParseSizingArguments turns "periods" into "period".
Keys keysOf(SizingKind kind)
{
    static const char* const ratingRequired[] = {"size", "ratio", "shaft", "speed", nullptr};
    static const char* const ratingOptional[] = {"lang", nullptr};
    static const char* const uniformRequired[] = {"torque", "speed", "shaft", "ratio", nullptr};
    static const char* const cycleRequired[] = {"shaft", "ratio", "periods", nullptr};
    static const char* const sizingOptional[] = {"life", "sector", "lang", nullptr};
    switch (kind) {
    case SizingKind::Rating:
        return {ratingRequired, ratingOptional};
    case SizingKind::Uniform:
        return {uniformRequired, sizingOptional};
    case SizingKind::Cycle:
        return {cycleRequired, sizingOptional};
    }
    // Reached only by a value that is no enumerator; it gives every path a return value.
    return {ratingRequired, ratingOptional};
}

bool listed(const char* const* names, std::string_view key)
{
    for (; *names != nullptr; ++names) {
        if (key == *names)
            return true;
    }
    return false;
}

QStringList namesOf(const char* const* names)
{
    QStringList list;
    for (; *names != nullptr; ++names)
        list << QLatin1String(*names);
    return list;
}

// Flattens a JSON value into a Field, with the elements of lists stored in fields.items and found
// by first and count. Inner lists store theirs before the outer one: for two periods of five cells
// in an empty table, the cells take items 0 to 4 and 5 to 9, and the outer list is first = 10,
// count = 2. A boolean, null or object leaves the Field as it was constructed.
Field fieldOf(Fields& fields, const QJsonValue& v)
{
    Field f;
    if (v.isDouble()) {
        f.type = Field::Number;
        f.number = v.toDouble();
    } else if (v.isString()) {
        f.type = Field::Text;
        // The std::string is a temporary that ends with this statement, so the text has to come
        // from what keep returns.
        f.text = fields.keep(v.toString().toStdString());
    } else if (v.isArray()) {
        f.type = Field::List;
        std::vector<Field> items;
        for (const QJsonValue& item : v.toArray())
            items.push_back(fieldOf(fields, item));
        // Taken only after the loop, because each nested list has appended its own elements by
        // then. Collecting into a local vector first keeps this list's elements next to each
        // other.
        f.first = static_cast<std::uint32_t>(fields.items.size());
        f.count = static_cast<std::uint32_t>(items.size());
        fields.items.insert(fields.items.end(), items.begin(), items.end());
    }
    return f;
}

Fields fieldsOf(const QJsonObject& object)
{
    Fields fields;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string_view key = fields.keep(it.key().toStdString());
        fields.entries.emplace_back(key, fieldOf(fields, it.value()));
    }
    return fields;
}

// The match is exact and case-sensitive. IsSizingCommand lists the same three names, so a new
// command has to be added to both.
SizingKind kindOf(const QString& command)
{
    if (command == QLatin1String("rating"))
        return SizingKind::Rating;
    if (command == QLatin1String("uniform"))
        return SizingKind::Uniform;
    if (command == QLatin1String("cycle"))
        return SizingKind::Cycle;
    throw RequestError(
        QStringLiteral("command"),
        QStringLiteral("unknown command \"%1\"; use rating, uniform or cycle").arg(command));
}

// Anything but text gives an empty view, which matches none of the accepted words, so a number
// given for the shaft gets the same refusal as a misspelt word.
std::string_view textOf(const Field& v)
{
    return v.type == Field::Text ? v.text : std::string_view();
}

// The size is passed because a string_view need not end with a null character.
QString qtText(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "period 3, Ci: " for a cell of the periods, or nothing; made only for a
// refusal.
QString cellPrefix(int row, int column)
{
    // A negative row, the default in decimalValue, marks a value that is not a cell of a period.
    if (row < 0)
        return QString();
    return QStringLiteral("period %1, ").arg(row + 1) + QLatin1String(kPeriodColumns[column]) +
           QStringLiteral(": ");
}

// A decimal number by the rules of the entry fields, or a JSON number.
float decimalValue(const QString& key, const Field& v, int row = -1, int column = 0)
{
    // A JSON number may be finite as a double yet too large for a float: 1e39 becomes infinity
    // here and is refused. One too small, such as 1e-50, becomes 0 and is left to the zero checks
    // of checkRequest.
    if (v.type == Field::Number) {
        const double d = v.number;
        const float f = static_cast<float>(d);
        if (!std::isfinite(d) || std::isinf(f))
            throw RequestError(key, cellPrefix(row, column) +
                                        QStringLiteral("beyond the 32-bit float range"));
        return f;
    }
    if (v.type != Field::Text)
        throw RequestError(key, cellPrefix(row, column) + QStringLiteral("must be a number"));
    // Separate from the grammar check so that a gap is reported as a gap: "--period
    // 10,,5,1000,1000" gives "period 1, Ci: not specified".
    if (v.text.empty())
        throw RequestError(key, cellPrefix(row, column) + QStringLiteral("not specified"));
    const DecimalNumberReading f = ReadDecimalNumber(std::string(v.text));
    if (!f.ok())
        throw RequestError(key, cellPrefix(row, column) +
                                    (f.refusal == NumberRefusal::BeyondRange
                                         ? QStringLiteral("\"%1\" is beyond the 32-bit "
                                                          "float range")
                                         : QStringLiteral("\"%1\" is not a number: only "
                                                          "digits, one decimal point "
                                                          "\".\", a leading sign and an "
                                                          "exponent are accepted"))
                                        .arg(qtText(v.text)));
    return f.value;
}

std::int32_t wholeValue(const QString& key, const Field& v)
{
    if (v.type == Field::Number) {
        const double d = v.number;
        // Written as a negated equality so that NaN, which equals nothing, is refused too. The
        // range is tested before the cast because converting an out-of-range double to an integer
        // is undefined. 25000.0 passes and 25000.5 does not.
        if (!(d == std::floor(d)) || d < std::numeric_limits<std::int32_t>::min() ||
            d > std::numeric_limits<std::int32_t>::max())
            throw RequestError(key, QStringLiteral("must be a whole number"));
        return static_cast<std::int32_t>(d);
    }
    if (v.type != Field::Text)
        throw RequestError(key, QStringLiteral("must be a whole number"));
    if (v.text.empty())
        throw RequestError(key, QStringLiteral("not specified"));
    const WholeNumberReading n = ReadWholeNumber(std::string(v.text));
    if (!n.ok())
        throw RequestError(
            key, QStringLiteral("\"%1\" is not a whole number: digits only").arg(qtText(v.text)));
    return n.value;
}

// Reads a zero-based index into a table of `count` entries: with a count of 5, 4 passes and 5 is
// refused with "from 0 to 4".
int indexValue(const QString& key, const Field& v, int count)
{
    if (v.type == Field::Text) {
        // Blank text and a lone "-" count as no choice made, so they get "not specified" rather
        // than the whole-number refusal. The trimmed copy serves only this test; wholeValue reads
        // the text as given.
        const QString text = qtText(v.text).trimmed();
        if (text.isEmpty() || text == QLatin1String("-"))
            throw RequestError(key, QStringLiteral("not specified"));
    }
    const std::int32_t n = wholeValue(key, v);
    if (n < 0 || n >= count)
        throw RequestError(key, QStringLiteral("must be an index from 0 to %1").arg(count - 1));
    return n;
}

ReferenceShaft shaftValue(const Field& v)
{
    const std::string_view s = textOf(v);
    if (s == "input")
        return InputShaft;
    if (s == "output")
        return OutputShaft;
    throw RequestError(QStringLiteral("shaft"), QStringLiteral("must be input or output"));
}

Language languageValue(const Field& v)
{
    const std::string_view s = textOf(v);
    if (s == "fr")
        return French;
    if (s == "en")
        return English;
    throw RequestError(QStringLiteral("lang"), QStringLiteral("must be fr or en"));
}

// Checks the shape of the list before its numbers, and stops at the first fault. Rows count from 0
// here and from 1 in the messages.
std::vector<PeriodEntry> periodsValue(const Fields& fields, const Field& v)
{
    const QString key = QStringLiteral("periods");
    if (v.type != Field::List)
        throw RequestError(key, QStringLiteral("must be a list of periods [D, Ci, Cf, Vi, Vf]"));
    if (v.count == 0)
        throw RequestError(key, QStringLiteral("at least one period is needed"));
    if (v.count > static_cast<std::size_t>(kMaxPeriods))
        throw RequestError(key, QStringLiteral("at most %1 periods").arg(kMaxPeriods));
    std::vector<PeriodEntry> periods;
    periods.reserve(v.count);
    for (std::size_t row = 0; row < v.count; ++row) {
        const Field& cells = fields.item(v, row);
        // A row with a value too few or too many is refused whole, since there is no telling which
        // column is missing: "10,20,20,1000" gives "period 1: needs five values".
        if (cells.type != Field::List || cells.count != 5)
            throw RequestError(key, QStringLiteral("period %1").arg(row + 1) +
                                        QStringLiteral(": needs five values D,Ci,Cf,Vi,Vf"));
        float values[5];
        // The row and column go along only so that a refusal can name the cell.
        for (int c = 0; c < 5; ++c)
            values[c] = decimalValue(key, fields.item(cells, static_cast<std::size_t>(c)),
                                     static_cast<int>(row), c);
        // Filled by position, so the members of PeriodEntry must stay in the order D, Ci, Cf, Vi,
        // Vf.
        periods.push_back({values[0], values[1], values[2], values[3], values[4]});
    }
    return periods;
}

// The checks of the entry windows' OK, in the windows' order.
void checkRequest(const SizingRequest& r)
{
    // Lambdas, so that each kind can place the two checks in its own order: uniform tests the
    // sector before the life, cycle the life before the sector. That order decides which refusal
    // appears when both are wrong.
    const auto checkLife = [&r] {
        if (r.life < kMinimumLife)
            throw RequestError(QStringLiteral("life"),
                               QStringLiteral("the minimum life is 25000 hours"));
    };
    const auto checkSector = [&r] {
        if (r.sector <= 0 || r.sector > 360)
            throw RequestError(QStringLiteral("sector"),
                               QStringLiteral("the sector must be > 0 and <= 360 degrees"));
    };
    switch (r.kind) {
    // Nothing beyond the parsing applies to a rating: a speed of 0 is accepted, and life and
    // sector are not among its keys.
    case SizingKind::Rating:
        return;
    case SizingKind::Uniform:
        // Only zero is refused; a negative torque or speed passes with its sign.
        if (r.torque == 0.0f)
            throw RequestError(QStringLiteral("torque"), QStringLiteral("must not be zero"));
        if (r.speed == 0.0f)
            throw RequestError(QStringLiteral("speed"), QStringLiteral("must not be zero"));
        checkSector();
        checkLife();
        return;
    case SizingKind::Cycle: {
        const QString key = QStringLiteral("periods");
        for (std::size_t i = 0; i < r.periods.size(); ++i) {
            if (r.periods[i].duration == 0.0f)
                throw RequestError(
                    key, QStringLiteral("period %1, D: the duration cannot be zero").arg(i + 1));
        }
        checkLife();
        checkSector();
        // Speeds referred to the input shaft: on the output shaft they are
        // multiplied by the nominal ratio value.
        const double toInput =
            r.shaft == InputShaft ? 1.0 : static_cast<double>(NominalRatioValue(r.ratioIndex));
        // The speed limit has a loop of its own, so a zero duration, a short life or a bad sector
        // in the request is reported before a speed that is too high. The magnitude is compared,
        // whatever the direction. With a nominal ratio of 10, an output speed of 600 rpm counts as
        // exactly 6000 and passes, while 700 counts as 7000 and is refused. When both ends of a
        // period are too fast, Vi is the one named.
        for (std::size_t i = 0; i < r.periods.size(); ++i) {
            const PeriodEntry& p = r.periods[i];
            const char* column = nullptr;
            if (std::fabs(static_cast<double>(p.speedStart)) * toInput > kMaxInputSpeed)
                column = "Vi";
            else if (std::fabs(static_cast<double>(p.speedEnd)) * toInput > kMaxInputSpeed)
                column = "Vf";
            if (column)
                throw RequestError(key, QStringLiteral("period %1, %2: the maximum input-shaft "
                                                       "speed is 6000 rpm")
                                            .arg(i + 1)
                                            .arg(QLatin1String(column)));
        }
        return;
    }
    }
}

// Builds a request from its values by key (texts from the command line,
// texts or numbers from a batch line).
SizingRequest buildRequest(SizingKind kind, const Fields& fields)
{
    // The order here sets which fault is reported first: an unknown key, then a missing one, then
    // a value that cannot be read, then the limits. The "command" key is in none of the lists, so
    // callers must remove it before the call.
    const Keys keys = keysOf(kind);
    for (const auto& entry : fields.entries) {
        if (!listed(keys.required, entry.first) && !listed(keys.optional, entry.first))
            throw RequestError(qtText(entry.first),
                               QStringLiteral("not an option of this command"));
    }
    for (const char* const* k = keys.required; *k != nullptr; ++k) {
        if (!fields.contains(*k))
            throw RequestError(QLatin1String(*k), QStringLiteral("missing"));
    }

    SizingRequest r;
    r.kind = kind;
    // The ratio and shaft are read for every kind because all three required lists contain them.
    r.ratioIndex = indexValue(QStringLiteral("ratio"), fields.value("ratio"), kRatioCount);
    r.shaft = shaftValue(fields.value("shaft"));
    if (fields.contains("lang"))
        r.language = languageValue(fields.value("lang"));
    if (fields.contains("life"))
        r.life = wholeValue(QStringLiteral("life"), fields.value("life"));
    if (fields.contains("sector"))
        r.sector = wholeValue(QStringLiteral("sector"), fields.value("sector"));
    switch (kind) {
    case SizingKind::Rating:
        r.size = indexValue(QStringLiteral("size"), fields.value("size"), kSizeCount);
        r.speed = decimalValue(QStringLiteral("speed"), fields.value("speed"));
        break;
    case SizingKind::Uniform:
        r.torque = decimalValue(QStringLiteral("torque"), fields.value("torque"));
        r.speed = decimalValue(QStringLiteral("speed"), fields.value("speed"));
        break;
    case SizingKind::Cycle:
        r.periods = periodsValue(fields, fields.value("periods"));
        break;
    }
    // Last, because the limits work on converted values: the speed limit of a cycle needs the
    // shaft and a ratio index already known to be in range.
    checkRequest(r);
    return r;
}

QJsonValue floatValue(float f)
{
    // The double equal to the float: read back and rounded to 32 bits it is
    // the stored value, bit for bit.
    return QJsonValue(static_cast<double>(f));
}

// Holds the same eight members as appendProposal, which writes them as text. A member added to one
// has to be added to the other.
QJsonObject proposalJson(const SelectionResult& p)
{
    QJsonObject o;
    o["found"] = p.found;
    o["size"] = p.size;
    o["sizeLabel"] = QString::fromStdString(p.sizeLabel);
    o["exactRatioText"] = QString::fromStdString(p.exactRatioText);
    o["lifeText"] = QString::fromStdString(p.lifeText);
    o["efficiencyText"] = QString::fromStdString(p.efficiencyText);
    o["leadAngle"] = floatValue(p.leadAngle);
    o["slidingFactor"] = floatValue(p.slidingFactor);
    return o;
}

// A result that overflows 32 bits has no number to write: the request is
// refused on the argument that drove it there, as the entry windows end
// their handler on a float overflow.
void checkFinite(const QString& key, float value, const QString& what)
{
    // Catches NaN as well as both infinities.
    if (!std::isfinite(value))
        throw RequestError(key, what + QStringLiteral(" is beyond the 32-bit float range"));
}

// Never returns, although its type doesn't say so; callers rely on this and carry on without a
// return of their own. The argument name "usage" stands for faults that belong to no single
// option.
void usageError(const QString& text)
{
    throw RequestError(QStringLiteral("usage"), text);
}

// A batch line's request: {"command": ..., the values of that command}.
SizingRequest batchRequest(Fields& fields)
{
    // The command is taken out of the entries because buildRequest would otherwise refuse it as an
    // unknown key.
    const auto command = std::find_if(fields.entries.begin(), fields.entries.end(),
                                      [](const auto& entry) { return entry.first == "command"; });
    if (command == fields.entries.end() || command->second.type != Field::Text)
        throw RequestError(QStringLiteral("command"), QStringLiteral("missing"));
    // Copied before the erase, which invalidates the iterator.
    const QString name = qtText(command->second.text);
    fields.entries.erase(command);
    return buildRequest(kindOf(name), fields);
}

// `fields`: room for the line's values, kept from line to line.
SizingRequest readBatchLine(std::string_view line, Fields& fields)
{
    // The table is reused from line to line, so it must be emptied or values of the previous
    // request would join this one.
    fields.clear();
    // ReadPlainLine gets the first try, and a line it turns down goes through Qt's JSON parser.
    // Whatever it left in `fields` by then is not used, since ParseSizingRequest builds a table of
    // its own.
    if (ReadPlainLine(line, fields))
        return batchRequest(fields);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(
        QByteArray(line.data(), static_cast<qsizetype>(line.size())), &error);
    // Two faults share this test: an empty line is "not JSON", while "[1]" parses but "must be a
    // JSON object".
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw RequestError(QStringLiteral("request"),
                           error.error != QJsonParseError::NoError
                               ? QStringLiteral("not JSON: ") + error.errorString()
                               : QStringLiteral("must be a JSON object"));
    return ParseSizingRequest(doc.object());
}

// The JSON text of results, keys in QJsonObject's (sorted) order.
void appendKey(std::string& out, const char* key)
{
    // The key is written without escaping, so it must hold no quote, backslash or control
    // character. The callers pass plain literals.
    out += '"';
    out += key;
    out += "\":";
}

void appendFloat(std::string& out, const char* key, float value)
{
    appendKey(out, key);
    // The double equal to the float: read back and rounded to 32 bits it is
    // the stored value, bit for bit.
    AppendJsonNumber(out, static_cast<double>(value));
    // Each member leaves a comma behind it, whether or not another follows; close() turns the last
    // one into the closing brace.
    out += ',';
}

void appendWhole(std::string& out, const char* key, std::int64_t value)
{
    appendKey(out, key);
    AppendJsonInteger(out, value);
    out += ',';
}

void appendText(std::string& out, const char* key, std::string_view text)
{
    appendKey(out, key);
    AppendJsonString(out, text);
    out += ',';
}

// Replaces the ',' after the last member by the closing brace.
void close(std::string& out)
{
    // Needs non-empty text, which the opening brace written earlier provides. {"size":3, becomes
    // {"size":3} and a lone { becomes {}.
    if (out.back() == ',')
        out.back() = '}';
    else
        out += '}';
}

// The members are written by hand in sorted order, so a new one belongs at its alphabetical place.
// The comma at the end lets the proposal stand as a member of the surrounding object.
void appendProposal(std::string& out, const char* key, const SelectionResult& p)
{
    appendKey(out, key);
    out += '{';
    appendText(out, "efficiencyText", p.efficiencyText);
    appendText(out, "exactRatioText", p.exactRatioText);
    appendKey(out, "found");
    out += p.found ? "true," : "false,";
    appendFloat(out, "leadAngle", p.leadAngle);
    appendText(out, "lifeText", p.lifeText);
    appendWhole(out, "size", p.size);
    appendText(out, "sizeLabel", p.sizeLabel);
    appendFloat(out, "slidingFactor", p.slidingFactor);
    close(out);
    out += ',';
}

} // namespace

// Names only the first character that cannot be stored. ParseSizingArguments calls this for a
// save, so the refusal comes before anything is sized or written.
void CheckStorable(const QString& key, const QString& text)
{
    if (const std::optional<QChar> c = storage::FirstUnstorable(text))
        throw RequestError(key, QStringLiteral("the character \"%1\" cannot be stored").arg(*c));
}

bool IsSizingCommand(const QString& command)
{
    return command == QLatin1String("rating") || command == QLatin1String("uniform") ||
           command == QLatin1String("cycle");
}

// Expects the command in arguments[0]. Options are gathered into a JSON object of texts, the form
// a batch request has, so that buildRequest applies the same rules to both.
SizingRequest ParseSizingArguments(const QStringList& arguments)
{
    if (arguments.isEmpty())
        usageError(QStringLiteral("no command"));
    const SizingKind kind = kindOf(arguments.front());
    const Keys keys = keysOf(kind);
    // A rating doesn't declare the saving options at all, so --save with it fails in the parser as
    // an unknown option.
    const bool saving = kind != SizingKind::Rating;

    QCommandLineParser parser;
    // Makes "-speed" mean "--speed"; by default Qt would read it as a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    QStringList valueOptions = namesOf(keys.required) + namesOf(keys.optional);
    // On the command line each --period gives one row, hence the singular. The replacement works
    // on substrings, so it must come before "periods-file" is added, which it would turn into
    // "period-file". The test that follows looks for the new name.
    valueOptions.replaceInStrings(QStringLiteral("periods"), QStringLiteral("period"));
    // Every command that takes periods takes them from a table file too.
    if (valueOptions.contains(QStringLiteral("period")))
        valueOptions << QStringLiteral("periods-file");
    if (saving)
        valueOptions << QStringLiteral("reference") << QStringLiteral("customer")
                     << QStringLiteral("data-dir");
    for (const QString& name : valueOptions)
        parser.addOption(QCommandLineOption(name, name, QStringLiteral("value")));
    if (saving)
        parser.addOption(QCommandLineOption(QStringLiteral("save")));

    QStringList argv = arguments;
    // The parser skips the first element as the program's name. The command sits there, so it is
    // not taken for a positional argument.
    argv.front() = QStringLiteral("kalvent-cli");
    // parse() reports failure by returning false, where process() would print a message and end
    // the program.
    if (!parser.parse(argv))
        usageError(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        usageError(
            QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front()));

    QJsonObject fields;
    std::vector<PeriodTexts> fileTexts;
    for (const QString& name : valueOptions) {
        const QStringList values = parser.values(name);
        // Options that were not given stay out of `fields`, so buildRequest can tell a missing key
        // from an empty value: --speed "" arrives as an empty text and is refused as "not
        // specified".
        if (values.isEmpty())
            continue;
        if (name == QLatin1String("periods-file")) {
            if (values.size() > 1)
                throw RequestError(name, QStringLiteral("given more than once"));
            if (parser.isSet(QStringLiteral("period")))
                throw RequestError(name, QStringLiteral("in place of --period, not with it"));
            fileTexts = ReadPeriodsFile(values.front());
            QJsonArray rows;
            // Rows from the file become arrays of texts just like --period values, so the same
            // number grammar and limits apply to both.
            for (const PeriodTexts& row : fileTexts)
                rows.append(QJsonArray::fromStringList(QStringList(row.begin(), row.end())));
            fields["periods"] = rows;
            continue;
        }
        if (name == QLatin1String("period")) {
            QJsonArray rows;
            // "10,20,20,1000,1000" becomes one row of five texts. The number of cells is not
            // checked here but in periodsValue.
            for (const QString& v : values)
                rows.append(QJsonArray::fromStringList(v.split(QLatin1Char(','))));
            fields["periods"] = rows;
            continue;
        }
        if (values.size() > 1)
            throw RequestError(name, QStringLiteral("given more than once"));
        // These belong to saving, not to sizing: buildRequest would refuse them as unknown keys,
        // so they are read straight from the parser further down.
        if (name == QLatin1String("reference") || name == QLatin1String("customer") ||
            name == QLatin1String("data-dir"))
            continue;
        fields[name] = values.front();
    }
    SizingRequest r;
    try {
        r = buildRequest(kind, fieldsOf(fields));
    } catch (const RequestError& e) {
        // The checks of the periods name the option they came from.
        if (fileTexts.empty() || e.argument != QLatin1String("periods"))
            throw;
        throw RequestError(QStringLiteral("periods-file"), e.reason);
    }
    // Stays empty unless --periods-file was given.
    r.periodTexts = fileTexts;

    if (saving) {
        r.save = parser.isSet(QStringLiteral("save"));
        for (const char* name : {"reference", "customer", "data-dir"}) {
            const QString option = QLatin1String(name);
            // isSet tells an option given with an empty value from one not given, so even
            // --customer "" is refused without --save.
            if (parser.isSet(option) && !r.save)
                throw RequestError(option, QStringLiteral("only with --save"));
        }
        r.reference = parser.value(QStringLiteral("reference"));
        r.customer = parser.value(QStringLiteral("customer"));
        r.dataDirectory = parser.value(QStringLiteral("data-dir"));
        if (r.save) {
            CheckStorable(QStringLiteral("reference"), r.reference);
            CheckStorable(QStringLiteral("customer"), r.customer);
            if (r.reference.isEmpty() && r.customer.isEmpty())
                throw RequestError(QStringLiteral("reference"),
                                   QStringLiteral("a reference or a customer name is needed to "
                                                  "save, for later identification"));
            // An empty directory has to be refused here, because SaveSizedApplication takes an
            // empty dataDirectory to mean that none was given.
            if (parser.isSet(QStringLiteral("data-dir")) && r.dataDirectory.isEmpty())
                throw RequestError(QStringLiteral("data-dir"), QStringLiteral("not specified"));
        }
    }
    return r;
}

// Works on a copy, so the caller's object keeps its "command". Saving options are not among the
// keys, so a request in this form cannot ask for a save.
SizingRequest ParseSizingRequest(const QJsonObject& request)
{
    const QJsonValue command = request.value("command");
    if (!command.isString())
        throw RequestError(QStringLiteral("command"), QStringLiteral("missing"));
    QJsonObject fields = request;
    fields.remove(QStringLiteral("command"));
    return buildRequest(kindOf(command.toString()), fieldsOf(fields));
}

void AppendSizingResult(std::string& out, const SizingRequest& r)
{
    // Starts every request from a fresh state, so nothing of the previous one can reach this
    // result. The language, life and sector come after the reset, which would wipe them, and
    // before the selection that works on this state.
    SharedState = SharedStateData{};
    SharedState.CurrentLanguage = r.language;
    ApplicationRecord& app = SharedState.CurrentApplication;
    app.life = r.life;
    app.sector = r.sector;

    switch (r.kind) {
    case SizingKind::Rating: {
        // The rating depends on the speed's magnitude, not its direction.
        const Rating rating = LookupRating(r.size, r.ratioIndex, r.shaft, std::fabs(r.speed));
        out += '{';
        appendFloat(out, "efficiency", rating.efficiency);
        appendFloat(out, "leadAngle", rating.leadAngle);
        appendWhole(out, "maxTorque", rating.maxTorque);
        appendFloat(out, "ratedTorque", rating.ratedTorque);
        appendFloat(out, "slidingFactor", rating.slidingFactor);
        appendFloat(out, "startEfficiency", rating.startEfficiency);
        appendWhole(out, "wheelTeeth", rating.wheelTeeth);
        appendWhole(out, "wormThreads", rating.wormThreads);
        close(out);
        return;
    }
    case SizingKind::Uniform: {
        // The call returns only the notice; the proposals and the motor speed are read from
        // SharedState afterwards.
        const std::string notice = SelectUniformLoad(r.torque, r.speed, r.shaft, r.ratioIndex);
        // Checked before the opening brace is written, so a refusal adds nothing to `out`. The
        // cycle case keeps the same order.
        checkFinite(QStringLiteral("speed"), SharedState.MotorSpeed,
                    QStringLiteral("the input-shaft speed"));
        out += '{';
        appendProposal(out, "alternative", SharedState.Alternative);
        appendProposal(out, "main", SharedState.Main);
        appendFloat(out, "motorSpeed", SharedState.MotorSpeed);
        appendText(out, "notice", notice);
        close(out);
        return;
    }
    case SizingKind::Cycle: {
        const int n = static_cast<int>(r.periods.size());
        // The record holds the count in 8 bits. periodsValue has refused more than kMaxPeriods
        // rows, so the value survives as long as that limit is at most 255.
        app.periodCount = static_cast<std::uint8_t>(n);
        for (std::size_t k = 0; k < r.periods.size(); ++k)
            SetCyclePeriod(app, k, r.periods[k]);
        // 1 stands for the input shaft and 0 for the output shaft. SaveSizedApplication passes
        // this same value on to SetLoadCycle.
        SharedState.CycleReferenceShaft = r.shaft == InputShaft ? 1 : 0;
        // Receives only the count and the ratio, so the periods and the reference shaft must
        // already be in SharedState.
        const LoadCycleOutcome outcome = SelectLoadCycle(n, r.ratioIndex);
        const QString periods = QStringLiteral("periods");
        checkFinite(periods, SharedState.MotorSpeed, QStringLiteral("the input-shaft speed"));
        checkFinite(periods, outcome.equivalentSpeed, QStringLiteral("the equivalent speed"));
        checkFinite(periods, outcome.equivalentTorque, QStringLiteral("the equivalent torque"));
        checkFinite(periods, outcome.peakTorque, QStringLiteral("the peak torque"));
        out += '{';
        // Without a load there are no proposals to write, so a reader should look at "outcome"
        // before expecting "main" or "alternative". The test is repeated below because the sorted
        // keys put other members between the two.
        if (!outcome.noLoad)
            appendProposal(out, "alternative", SharedState.Alternative);
        appendFloat(out, "equivalentSpeed", outcome.equivalentSpeed);
        appendFloat(out, "equivalentTorque", outcome.equivalentTorque);
        if (!outcome.noLoad)
            appendProposal(out, "main", SharedState.Main);
        appendFloat(out, "motorSpeed", SharedState.MotorSpeed);
        appendText(out, "notice", outcome.notice);
        appendText(out, "outcome", outcome.noLoad ? "noLoad" : "sized");
        appendFloat(out, "peakTorque", outcome.peakTorque);
        appendWhole(out, "pieces", outcome.pieces);
        close(out);
        return;
    }
    }
}

// The table may end with this call because buildRequest copies numbers and enumerators out of it
// and keeps no view of its texts.
SizingRequest ParseBatchLine(std::string_view line)
{
    Fields fields;
    return readBatchLine(line, fields);
}

QJsonObject RunSizing(const SizingRequest& r)
{
    // The batch's own text, read back: one definition of a result.
    std::string text;
    // Besides the text, this leaves SharedState filled for the steps that follow, such as
    // SaveSizedApplication.
    AppendSizingResult(text, r);
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

// Call it after RunSizing with the same request: the check for a main proposal and the record
// itself both rely on what the sizing left in SharedState.
void SaveSizedApplication(const SizingRequest& r, QJsonObject& result)
{
    if (r.kind == SizingKind::Rating)
        throw RequestError(QStringLiteral("save"), QStringLiteral("a rating is not saved"));
    // The load-cycle window saves only after an OK that found a main
    // proposal.
    if (r.kind == SizingKind::Cycle && !SharedState.Main.found)
        throw RequestError(QStringLiteral("save"),
                           QStringLiteral("only a cycle with a main proposal is saved"));

    // The record as the entry windows build it, from the same state: the
    // texts of the fields, the working values, life and sector as sized.
    SharedState.Reference = CutTo30(r.reference.toStdString());
    SharedState.Customer = CutTo30(r.customer.toStdString());
    ApplicationRecord& app = SharedState.CurrentApplication;
    storage::SetIdentification(app, SharedState.Reference, SharedState.Customer);
    // The else branch is always a cycle, since a rating was refused above. Its periods are not
    // passed, as the sizing already put them in this record.
    if (r.kind == SizingKind::Uniform)
        SetUniformLoad(app, r.shaft, r.ratioIndex, r.torque, r.speed);
    else
        SetLoadCycle(app, SharedState.CycleReferenceShaft, static_cast<int>(r.periods.size()),
                     r.ratioIndex);
    // Must come before EnsureDataFile and SaveApplication so that both work in the chosen
    // directory. Without --data-dir the current one is kept.
    if (!r.dataDirectory.isEmpty())
        storage::SetDataDirectory(r.dataDirectory);
    storage::EnsureDataFile();
    // A new application each time, as the windows save one.
    const std::int32_t saved = storage::SaveApplication(storage::SaveMode::Append);
    // Set before the warning is looked at, so the result carries the record number even when a
    // later step failed.
    result["recordNumber"] = saved;
    // Saved: a step that failed afterwards is a warning, not a failure that
    // a script would answer by saving again.
    if (const std::string warning = storage::LastWarning(); !warning.empty())
        Complain("warning: application saved as record " + std::to_string(saved) + ", but " +
                 warning);
}

// The compact form has no line breaks, so an object stays on one line.
QByteArray CompactJson(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonValue FloatJson(float value)
{
    return floatValue(value);
}

QJsonObject ProposalJson(const SelectionResult& proposal)
{
    return proposalJson(proposal);
}

// Gives one answer line per input line, in the same order, including for blank lines. A refused
// request becomes an {"error": ...} answer and the batch goes on, so the return value is 0 even if
// every request was refused; 3 means only that the output could not be written.
int RunBatch(std::istream& in, std::ostream& out)
{
    // Answers are collected and written when no further request is waiting
    // to be read (a script that waits for each answer gets it at once), or
    // when enough of them are due.
    constexpr std::size_t kWriteAt = 1 << 16;
    std::string answers;
    // The extra 4096 bytes leave room for the answer that crosses the threshold, so the buffer
    // seldom has to grow.
    answers.reserve(kWriteAt + 4096);
    const auto writeAnswers = [&] {
        out.write(answers.data(), static_cast<std::streamsize>(answers.size()));
        out.flush();
        answers.clear();
        return static_cast<bool>(out);
    };
    std::string line;
    Fields fields;
    while (std::getline(in, line)) {
        // getline removes only the line feed, so lines ending in CR LF still carry the carriage
        // return.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Marks where this line's answer begins, so that a failure can cut off partial text
        // without touching earlier answers still waiting to be written.
        const std::size_t start = answers.size();
        try {
            AppendSizingResult(answers, readBatchLine(line, fields));
        } catch (const std::exception& e) {
            answers.resize(start);
            answers += "{\"error\":";
            // The message as a C string, as QString::fromUtf8 takes it.
            AppendJsonString(answers, std::string_view(e.what()));
            answers += '}';
        }
        answers += '\n';
        // in_avail() gives the characters that can be read without waiting, and -1 when the end is
        // known, so zero or less means that holding answers back could keep a script waiting.
        if (answers.size() >= kWriteAt || in.rdbuf()->in_avail() <= 0) {
            if (!writeAnswers()) {
                Complain("standard output: cannot write");
                return 3;
            }
        }
    }
    // Writes the answers still held when the input ends.
    if (!answers.empty() && !writeAnswers()) {
        Complain("standard output: cannot write");
        return 3;
    }
    return 0;
}

} // namespace kalvent::cli
