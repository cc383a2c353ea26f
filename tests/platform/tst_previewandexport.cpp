// The printers beside the program's printer: a print run's documents as
// the pages of one document, and that document as one PDF file that
// replaces its name only once it is whole.
#include "platform/PreviewAndExport.h"
#include "support/Pdf.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kalvent;
using platform::Printer;
using testing::Tool;

namespace {

// A run of `documents` documents, each of `pages` pages; every page writes
// its number and then leaves the canvas in an odd state.
platform::PrintRun Run(int documents, int pages = 1)
{
    return [documents, pages](Printer& printer) {
        for (int d = 1; d <= documents; ++d) {
            printer.beginDoc();
            for (int p = 1; p <= pages; ++p) {
                if (p > 1)
                    printer.newPage();
                platform::Canvas& canvas = printer.canvas();
                canvas.textOut(100, 100, QStringLiteral("document %1 page %2").arg(d).arg(p));
                canvas.setFontSize(30);
                canvas.setFontStyle(platform::fsBold);
                canvas.setPen({Qt::red, 7, platform::PenStyle::Dot});
                canvas.setBrushColor(Qt::yellow);
            }
            printer.endDoc();
        }
    };
}

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestPreviewAndExport : public QObject {
    Q_OBJECT
private slots:
    void documentsBecomePages_data()
    {
        QTest::addColumn<int>("documents");
        QTest::addColumn<int>("pages"); // of each document
        QTest::newRow("one sheet") << 1 << 1;
        QTest::newRow("three sheets") << 3 << 1;
        QTest::newRow("two documents of two pages") << 2 << 2;
    }
    void documentsBecomePages()
    {
        QFETCH(int, documents);
        QFETCH(int, pages);
        platform::RecordingPrinter target;
        platform::OneDocumentPrinter one(target);
        Run(documents, pages)(one);
        QVERIFY(!one.printing());
        QVERIFY(target.printing()); // until finish()
        one.finish();
        QCOMPARE(target.endedDocuments(), 1);
        QCOMPARE(target.documents().size(), std::size_t(1));
        QCOMPARE(one.documents(), documents);
        QCOMPARE(one.pages(), documents * pages);
        const auto drawn = target.pages();
        QCOMPARE(static_cast<int>(drawn.size()), documents * pages);
        const platform::Font fresh = platform::RecordingCanvas(target.pixelsPerInch()).font();
        for (int d = 0; d < documents; ++d) {
            for (int p = 0; p < pages; ++p) {
                const platform::RecordingCanvas& page =
                    *drawn[static_cast<std::size_t>(d * pages + p)];
                QCOMPARE(page.texts().size(), std::size_t(1));
                const platform::CanvasCall text = page.texts().front();
                QCOMPARE(text.text, QStringLiteral("document %1 page %2").arg(d + 1).arg(p + 1));
                // A document starts as a document of its own would; its own
                // later pages carry its state on, as a printer's do.
                const bool first = p == 0;
                QCOMPARE(text.font.size == fresh.size, first);
                QCOMPARE(text.font.height == fresh.height, first);
                QCOMPARE(text.pen.width == 1, first);
                QCOMPARE(!text.brush.isValid(), first);
            }
        }
        // Outside the run's documents nothing is drawn.
        one.canvas().textOut(0, 0, QStringLiteral("stray"));
        QCOMPARE(target.pages().back()->texts().size(), std::size_t(1));
    }

    void failuresAreKept()
    {
        platform::RecordingPrinter target;
        target.failNextBeginDoc(QStringLiteral("no paper"));
        platform::OneDocumentPrinter one(target);
        QVERIFY_THROWS_EXCEPTION(platform::PrinterError, one.beginDoc());
        QVERIFY(one.failed());

        platform::OneDocumentPrinter abandoned(target);
        abandoned.beginDoc();
        abandoned.abandonDoc();
        QVERIFY(abandoned.failed());
        QVERIFY(!abandoned.printing());
    }

    // Every document a page of the one file; a run that fails, or draws
    // nothing, leaves the name as it was and nothing beside it.
    void oneFile_data()
    {
        QTest::addColumn<int>("documents");
        QTest::addColumn<bool>("abandon");
        QTest::addColumn<bool>("written");
        QTest::newRow("three documents") << 3 << false << true;
        QTest::newRow("a drawing that failed") << 2 << true << false;
        QTest::newRow("nothing to print") << 0 << false << false;
    }
    void oneFile()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils (pdfinfo) is not installed");
        QFETCH(int, documents);
        QFETCH(bool, abandon);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("offer.pdf"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the offer before");
        }
        int pages = -1;
        const bool ok = platform::printRunToPdf(
            file,
            [&](Printer& printer) {
                Run(documents)(printer);
                if (abandon) {
                    printer.beginDoc();
                    printer.abandonDoc();
                }
            },
            &pages);
        QCOMPARE(ok, !abandon);
        QCOMPARE(Entries(dir.path()), QStringList{"offer.pdf"});
        QFile result(file);
        QVERIFY(result.open(QIODevice::ReadOnly));
        const QByteArray bytes = result.readAll();
        if (!written) {
            QCOMPARE(bytes, QByteArray("the offer before"));
            QCOMPARE(pages, 0);
            return;
        }
        QCOMPARE(pages, documents);
        QVERIFY(bytes.startsWith("%PDF") && bytes.right(64).contains("%%EOF"));
        const QString info = Tool(QStringLiteral("pdfinfo"), {file});
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(documents))),
            qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("(A4)")));
    }

    void fileThatCannotBeMade()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        bool ran = false;
        QVERIFY_THROWS_EXCEPTION(
            platform::PrinterError,
            platform::printRunToPdf(dir.filePath(QStringLiteral("no/such.pdf")),
                                    [&](Printer&) { ran = true; }));
        // Nothing is drawn for a file that cannot be made.
        QVERIFY(!ran);
        QCOMPARE(Entries(dir.path()), QStringList());
    }
};

QTEST_MAIN(TestPreviewAndExport)
#include "tst_previewandexport.moc"
