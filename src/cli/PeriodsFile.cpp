/*
 * Turns the text of a cycle table, from a named file or standard input, into one array of five
 * texts per period. ReadPeriodsFile opens the source, ReadAtMost collects its bytes up to a limit,
 * and ReadCycleTable judges the content. Every failure leaves as a RequestError on the same key,
 * so a caller gets either the whole table or none of it.
 */
#include "cli/PeriodsFile.h"

#include "cli/SizingCommands.h"
#include "core/CycleTable.h"

#include <QFile>
#include <cstdio>

namespace kalvent::cli {
namespace {

// A table of 14 periods is a few hundred bytes; past this it is no table
// (and /dev/zero does not keep the command reading).
constexpr qint64 kMaxTableBytes = 1 << 20;

QByteArray ReadAtMost(QFile& file, const QString& shown)
{
    const auto refuse = [&shown](const QString& reason) {
        return RequestError(QStringLiteral("periods-file"),
                            QStringLiteral("cannot read %1: %2").arg(shown, reason));
    };
    QByteArray bytes;
    char buf[8192];
    for (;;) {
        const qint64 n = file.read(buf, sizeof buf);
        if (n < 0)
            throw refuse(file.errorString());
        if (n == 0)
            return bytes;
        // The limit is tested after each block, so exactly 1 MiB passes and the buffer never grows
        // more than 8192 bytes beyond it. Asking for the size up front would not work for a pipe.
        bytes.append(buf, n);
        if (bytes.size() > kMaxTableBytes)
            throw refuse(QStringLiteral("larger than 1 MiB, no cycle table"));
    }
}

} // namespace

std::vector<PeriodTexts> ReadPeriodsFile(const QString& name)
{
    const QString key = QStringLiteral("periods-file");
    if (name.isEmpty())
        throw RequestError(key, QStringLiteral("not specified"));
    const bool standardInput = name == QLatin1String("-");
    const QString shown = standardInput ? QStringLiteral("standard input") : name;
    QFile file;
    bool opened = false;
    if (standardInput) {
        // Closing a QFile opened on an existing FILE handle leaves that handle open, so stdin
        // outlives this function.
        opened = file.open(stdin, QIODevice::ReadOnly);
    } else {
        file.setFileName(name);
        opened = file.open(QIODevice::ReadOnly);
    }
    if (!opened)
        throw RequestError(key,
                           QStringLiteral("cannot read %1: %2").arg(shown, file.errorString()));
    const QByteArray bytes = ReadAtMost(file, shown);

    const NumberTable table =
        ReadCycleTable(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!table.ok())
        throw RequestError(key,
                           shown + QStringLiteral(": ") +
                               QString::fromStdString(TableRefusalText(table.refusal, English)));
    std::vector<PeriodTexts> periods;
    for (const std::vector<std::string>& row : table.texts) {
        PeriodTexts texts;
        // The cells are indexed without a bounds check, so an accepted table must give at least
        // five in each row.
        for (std::size_t c = 0; c < texts.size(); ++c)
            texts[c] = QString::fromStdString(row[c]);
        periods.push_back(texts);
    }
    return periods;
}

} // namespace kalvent::cli
