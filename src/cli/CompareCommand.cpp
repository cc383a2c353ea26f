/*
 * Builds the JSON report of a comparison in three steps. ParseCompareArguments decides between
 * uniform and cycle and borrows the sizing parser; RunCompare sizes the request and has the
 * comparison computed; ComparisonJson writes the result, using the small helpers for each size.
 * The sizing has to run before a cycle is compared, because the comparison is handed only the
 * number of periods and not their values. Refusals travel as RequestError with the name of the
 * argument to blame.
 */
#include "cli/CompareCommand.h"

#include "core/SharedState.h"

#include <QJsonArray>
#include <cmath>

namespace kalvent::cli {

namespace {

// The option that an argument names, in every spelling that the option
// parser takes ("--period=1,2,2,5,5" and "-period" name "period"), or "".
QString optionName(const QString& argument)
{
    // A lone "--" ends the options and so names none. A negative number such as "-5" does come out
    // as the name "5", which matches nothing that the callers look for.
    if (!argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("--"))
        return QString();
    const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
    return argument.mid(dashes).section(QLatin1Char('='), 0, 0);
}

QString selfLockingText(SelfLocking s)
{
    switch (s) {
    case SelfLocking::Always:
        return QStringLiteral("always");
    case SelfLocking::Standstill:
        return QStringLiteral("standstill");
    // No leaves the switch instead of returning, so a value outside the enum also gets a text.
    case SelfLocking::No:
        break;
    }
    return QStringLiteral("no");
}

QString roleText(SizeRole role)
{
    switch (role) {
    case SizeRole::Main:
        return QStringLiteral("main");
    case SizeRole::Alternative:
        return QStringLiteral("alternative");
    case SizeRole::None:
        break;
    }
    // A null QString becomes an empty JSON string, not null: a size without a role still has its
    // "role" key.
    return QString();
}

QString noteText(SizeNote note)
{
    switch (note) {
    case SizeNote::Request:
        return QStringLiteral("request");
    case SizeNote::Peak:
        return QStringLiteral("peak");
    case SizeNote::None:
        break;
    }
    return QString();
}

// A figure that overflows has no number to write: the request is refused on
// the argument that drove it there, as uniform and cycle refuse theirs.
void checkFinite(const QString& key, double value, const QString& what)
{
    // Catches NaN as well as both infinities. A float argument widens to double with these intact.
    if (!std::isfinite(value))
        throw RequestError(key, what + QStringLiteral(" is beyond the 32-bit float range"));
}

// `key` is the argument named in a refusal. Each checkFinite stands before the figure it guards is
// stored, because Qt writes an infinity as null and the result would otherwise go out with a gap
// instead of an error.
QJsonObject sizeJson(const SizeFigures& f, bool cycle, const QString& key)
{
    checkFinite(key, f.outputTorque, QStringLiteral("the output torque"));
    QJsonObject o;
    o["size"] = f.size;
    o["sizeLabel"] = QString::fromStdString(f.sizeLabel);
    o["ratedTorque"] = FloatJson(f.ratedTorque);
    o["admissibleTorque"] = FloatJson(f.admissibleTorque);
    o["outputTorque"] = FloatJson(f.outputTorque);
    // An empty utilisation is written as an explicit null, so the key is present for every size
    // and a reader can tell "no figure" from 0.
    if (f.utilisation) {
        checkFinite(key, *f.utilisation, QStringLiteral("the utilisation"));
        o["utilisation"] = *f.utilisation;
    } else {
        o["utilisation"] = QJsonValue(QJsonValue::Null);
    }
    o["lifeText"] = QString::fromStdString(f.lifeText);
    o["efficiency"] = FloatJson(f.efficiency);
    o["startEfficiency"] = FloatJson(f.startEfficiency);
    o["maxTorque"] = f.maxTorque;
    // The two kinds differ in their keys: a cycle's size has peakTorque and peakUtilisation, a
    // uniform one has lossPower.
    if (cycle) {
        checkFinite(key, f.peakTorque, QStringLiteral("the peak torque at the output"));
        o["peakTorque"] = FloatJson(f.peakTorque);
        o["peakUtilisation"] = f.peakUtilisation;
    } else {
        checkFinite(key, f.lossPower, QStringLiteral("the power lost"));
        o["lossPower"] = f.lossPower;
    }
    o["selfLocking"] = selfLockingText(f.selfLocking);
    o["role"] = roleText(f.role);
    o["note"] = noteText(f.note);
    return o;
}

} // namespace

bool IsCompareCommand(const QString& command)
{
    return command == QLatin1String("compare");
}

SizingRequest ParseCompareArguments(const QStringList& arguments)
{
    // A --period makes the request a cycle's. A comparison is not saved.
    bool cycle = false;
    // Starts at 1 to pass over the command word. The whole list up to "--" is scanned, so --period
    // counts wherever it stands.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--"))
            break;
        const QString name = optionName(arguments.at(i));
        cycle = cycle || name == QLatin1String("period");
        for (const char* saving : {"save", "reference", "customer", "data-dir"}) {
            if (name == QLatin1String(saving))
                throw RequestError(name, QStringLiteral("not an option of compare"));
        }
    }
    QStringList sizing = arguments;
    // front() on an empty list is undefined, so an empty one first gets a slot to overwrite.
    if (sizing.isEmpty())
        sizing.append(QString());
    // ParseSizingArguments then sees an ordinary uniform or cycle command and applies that
    // command's own rules.
    sizing.front() = cycle ? QStringLiteral("cycle") : QStringLiteral("uniform");
    return ParseSizingArguments(sizing);
}

QJsonObject RunCompare(const SizingRequest& r)
{
    // The sizing itself, for its refusals and the state it leaves.
    const QJsonObject sized = RunSizing(r);
    const bool cycle = r.kind == SizingKind::Cycle;
    // Has to come before the comparison. If the sizing reports no outcome, toString gives an empty
    // text and the request goes on.
    if (cycle && sized.value("outcome").toString() == QLatin1String("noLoad"))
        throw RequestError(QStringLiteral("periods"),
                           QStringLiteral("no period has both a torque and a speed: there is "
                                          "no load to compare"));
    // A cycle passes only its period count and ratio; the period values must already be in place
    // from RunSizing above.
    const Comparison c = cycle ? CompareLoadCycle(static_cast<int>(r.periods.size()), r.ratioIndex)
                               : CompareUniformLoad(r.torque, r.speed, r.shaft, r.ratioIndex);
    return ComparisonJson(c);
}

QJsonObject ComparisonJson(const Comparison& c)
{
    // The arguments behind the torques and the speeds.
    const QString torqueKey = c.cycle ? QStringLiteral("periods") : QStringLiteral("torque");
    // For a uniform load, a torque overflow in a size blames "torque" and an input speed overflow
    // in a ratio blames "speed"; a cycle blames "periods" for both.
    const QString speedKey = c.cycle ? QStringLiteral("periods") : QStringLiteral("speed");

    QJsonObject out;
    out["kind"] = c.cycle ? QStringLiteral("cycle") : QStringLiteral("uniform");
    // The cast selects QJsonValue's qint64 constructor, which keeps a whole number whole.
    out["equivalentLife"] = static_cast<qint64>(c.equivalentLife);
    out["equivalentTorque"] = FloatJson(c.equivalentTorque);
    out["equivalentSpeed"] = FloatJson(c.equivalentSpeed);
    out["motorSpeed"] = FloatJson(c.motorSpeed);

    QJsonArray sizes;
    // Without load, "sizes" and "ratios" are still written, as empty arrays, and none of their
    // figures is checked.
    if (!c.noLoad) {
        for (const SizeFigures& f : c.sizes)
            sizes.append(sizeJson(f, c.cycle, torqueKey));
    }
    out["sizes"] = sizes;

    QJsonArray ratios;
    if (!c.noLoad) {
        for (const RatioFigures& f : c.ratios) {
            // The message names the ratio, since the same speed can pass at one ratio and overflow
            // at another.
            checkFinite(speedKey, f.motorSpeed,
                        QStringLiteral("the input-shaft speed at ratio %1").arg(f.ratioIndex));
            QJsonObject o;
            o["ratio"] = f.ratioIndex;
            o["motorSpeed"] = FloatJson(f.motorSpeed);
            o["beyondSpeed"] = f.beyondSpeed;
            o["main"] = ProposalJson(f.main);
            o["alternative"] = ProposalJson(f.alternative);
            ratios.append(o);
        }
    }
    out["ratios"] = ratios;
    return out;
}

} // namespace kalvent::cli
