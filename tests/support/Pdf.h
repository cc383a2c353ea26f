#pragma once

// PDF files read back with poppler's pdfinfo and pdftotext.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kalvent::testing {

// The standard output of a helper program, or "<program failed>".
inline QString Tool(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text in its layout, lines and columns joined by one blank.
inline QString PdfText(const QString& file)
{
    return Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
        .simplified();
}

inline QString PdfInfo(const QString& file)
{
    return Tool(QStringLiteral("pdfinfo"), {file});
}

inline int PdfPages(const QString& file)
{
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(PdfInfo(file));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

} // namespace kalvent::testing
