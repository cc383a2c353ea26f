#pragma once

// Running kalvent-cli from outside, as a script does, and reading back its
// JSON answers and the files it writes.
#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTest>

namespace kalvent::testing {

inline const QString kCliProgram = QStringLiteral(KALVENT_BINARY_DIR "/src/cli/kalvent-cli");

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// How one run is started and awaited.
struct RunOptions {
    // Written to the standard input, which is then closed.
    QByteArray input;
    int timeoutMs = 60000;
    // A run still going at the time-out is killed; a run that did not end
    // normally (killed, crashed) reports exit code -1.
    bool killOnTimeout = false;
    QString program = kCliProgram;
    // Empty: the test's own environment.
    QProcessEnvironment environment;
};

// A run that cannot start reports exit code -1 and no output.
inline Run RunCli(const QStringList& arguments, const RunOptions& options = {})
{
    QProcess p;
    if (!options.environment.isEmpty())
        p.setProcessEnvironment(options.environment);
    p.start(options.program, arguments);
    if (!p.waitForStarted())
        return {};
    p.write(options.input);
    p.closeWriteChannel();
    if (!options.killOnTimeout) {
        p.waitForFinished(options.timeoutMs);
        return {p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    }
    if (!p.waitForFinished(options.timeoutMs))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The same, with `input` on the standard input.
inline Run RunCli(const QStringList& arguments, const QByteArray& input)
{
    RunOptions options;
    options.input = input;
    return RunCli(arguments, options);
}

// Runs that write sheets are given two minutes.
inline Run RunSheetCli(const QStringList& arguments)
{
    RunOptions options;
    options.timeoutMs = 120000;
    return RunCli(arguments, options);
}

inline QJsonObject ParseObject(const QByteArray& line)
{
    return QJsonDocument::fromJson(line).object();
}

// A JSON number read back as a double and rounded to 32 bits.
inline float AsFloat(const QJsonValue& v)
{
    return static_cast<float>(v.toDouble());
}

inline QStringList SortedKeys(const QJsonObject& o)
{
    QStringList keys = o.keys();
    keys.sort();
    return keys;
}

// Replaces the file's contents with `bytes`; a failure fails the test.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

inline QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace kalvent::testing
