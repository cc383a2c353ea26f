#pragma once

#include "core/ApplicationRecord.h"
#include "core/Types.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kalvent::cli {

enum class SizingKind { Rating, Uniform, Cycle };

// One period of a cycle as typed: D (s), Ci, Cf (Nm), Vi, Vf (rpm).
using PeriodEntry = CyclePeriod;

// A checked sizing request, from the command line or from one batch line.
struct SizingRequest {
    SizingKind kind = SizingKind::Rating;
    int size = 0;       // rating only, 0..10
    int ratioIndex = 0; // 0..8
    ReferenceShaft shaft = OutputShaft;
    float speed = 0;  // rating and uniform, rpm
    float torque = 0; // uniform, Nm
    std::int32_t life = 25000;
    std::int32_t sector = 360;
    Language language = English;
    std::vector<PeriodEntry> periods; // cycle, 1..14
    // From --periods-file: each period's cells as the table gave them
    // ("." decimals), for the printed cycle table; empty otherwise.
    std::vector<std::array<QString, 5>> periodTexts;

    // Saving the application after sizing (uniform and cycle).
    bool save = false;
    QString reference;
    QString customer;
    QString dataDirectory; // empty: storage's own fixed directory
};

// A refused request: `argument` is the option or key at fault, without
// dashes ("torque", "period"); `reason` says what is wrong with it.
class RequestError : public std::runtime_error {
public:
    RequestError(const QString& argument, const QString& reason);
    QString argument;
    QString reason;
};

// A reference or customer name must be storable as the entry fields keep
// it: RequestError on `key` naming the first character that is not.
void CheckStorable(const QString& key, const QString& text);

// rating, uniform and cycle.
bool IsSizingCommand(const QString& command);

// arguments[0] is the command, the rest its options. Applies the checks of
// the entry windows' OK. Throws RequestError.
SizingRequest ParseSizingArguments(const QStringList& arguments);
// One batch request {"command": ..., options by name, "periods": [[...]]}.
// Throws RequestError.
SizingRequest ParseSizingRequest(const QJsonObject& request);

// One batch line, {"command": ..., options by name, "periods": [[...]]},
// read as QJsonDocument reads it and checked as ParseSizingRequest checks
// it. Throws RequestError.
SizingRequest ParseBatchLine(std::string_view line);

// Sizes the request from a fresh SharedState and returns its JSON result.
// SharedState is left as the sizing left it, for the steps that follow.
QJsonObject RunSizing(const SizingRequest& request);
// The same result appended to `out` as one line of compact JSON text (the
// text CompactJson writes for RunSizing), without the line's end.
void AppendSizingResult(std::string& out, const SizingRequest& request);

// After RunSizing: fills SharedState.CurrentApplication as the entry window
// saves it and appends it to the data file; adds "recordNumber" to result.
// Throws RequestError (nothing to save) or storage::StorageError.
void SaveSizedApplication(const SizingRequest& request, QJsonObject& result);

// kalvent-cli batch: one JSON request per input line, one JSON result (or
// {"error": ...}) per output line, in order. Returns the exit code.
int RunBatch(std::istream& in, std::ostream& out);

// One JSON object on one line.
QByteArray CompactJson(const QJsonObject& object);

// A 32-bit float as the JSON number that reads back to it, and a proposal
// as uniform and cycle print it; for the other commands' results.
QJsonValue FloatJson(float value);
QJsonObject ProposalJson(const SelectionResult& proposal);

} // namespace kalvent::cli
