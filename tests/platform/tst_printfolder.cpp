// The PDF files that stand in for paper on a system without a printer, in
// a print folder that others may be able to write in.
#include "platform/Printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kalvent::platform;

namespace {

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                               QDir::NoDotAndDotDot);
}

void PrintOnePage(Printer& printer)
{
    printer.beginDoc();
    printer.canvas().textOut(100, 100, QStringLiteral("KALVENT"));
    printer.endDoc();
}

} // namespace

class TestPrintFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void plantedLinksAreReplaced();
    void pdfFileThroughALink();

private:
    std::optional<QTemporaryDir> m_dir;
};

void TestPrintFolder::init()
{
    m_dir.emplace();
    QVERIFY(m_dir->isValid());
}

void TestPrintFolder::plantedLinksAreReplaced()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("a printer is installed: documents go to it, not to the print folder");
    const QString folder = m_dir->filePath("Prints");
    QVERIFY(QDir().mkpath(folder));
    const QString elsewhere = m_dir->filePath("elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // Someone who can write in the folder puts links at the names of the
    // next few seconds, to files not yet made elsewhere.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 5; ++s) {
        const QString stem = now.addSecs(s).toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
        QVERIFY(QFile::link(elsewhere + "/" + stem, folder + "/" + stem + ".pdf"));
    }
    setPrintFolder(folder);
    QtPrinter printer;
    PrintOnePage(printer);
    setPrintFolder({});

    QCOMPARE(Entries(elsewhere), QStringList{});
    const QString file = printer.standInFile();
    QCOMPARE(QFileInfo(file).path(), folder);
    QVERIFY(!QFileInfo(file).isSymLink());
    const QByteArray pdf = Read(file);
    QVERIFY(pdf.startsWith("%PDF") && pdf.right(64).contains("%%EOF"));
    // Nothing else was left in the folder: the links that were not used
    // and the document.
    QCOMPARE(Entries(folder).size(), 5);
}

void TestPrintFolder::pdfFileThroughALink()
{
    // A PDF file named by the caller: a link at that name is replaced, the
    // file it pointed to is kept as it was.
    const QString victim = m_dir->filePath("thesis.txt");
    QFile f(victim);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("chapter 1\n");
    f.close();
    const QString name = m_dir->filePath("out.pdf");
    QVERIFY(QFile::link(victim, name));
    QtPrinter printer(name);
    PrintOnePage(printer);
    QCOMPARE(Read(victim), QByteArray("chapter 1\n"));
    QVERIFY(!QFileInfo(name).isSymLink());
    QVERIFY(Read(name).startsWith("%PDF"));
    QCOMPARE(Entries(m_dir->path()), (QStringList{"out.pdf", "thesis.txt"}));
}

QTEST_MAIN(TestPrintFolder)
#include "tst_printfolder.moc"
