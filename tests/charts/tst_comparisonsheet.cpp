// The comparison sheet: its header, its two tables inside the page, the
// rows of the proposals, and the way it goes to paper or to the print
// folder. Pages of a 600 pixels-per-inch printer.

#include "charts/ComparisonSheet.h"
#include "charts/PrintRun.h"
#include "charts/SheetHeader.h"
#include "core/Selection.h"
#include "core/SharedState.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"

#include <QDir>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

using namespace kalvent;
using kalvent::platform::CanvasCall;
using kalvent::platform::RecordingCanvas;
using kalvent::platform::RecordingPrinter;

namespace {

struct Application {
    bool cycle = false;
    float torque = 0;
    float speed = 0;
    ReferenceShaft shaft = OutputShaft;
    int ratio = 3;
    std::vector<std::array<float, 5>> periods;
};
} // namespace
Q_DECLARE_METATYPE(Application)

namespace {

Application Uniform(float torque, float speed, ReferenceShaft shaft, int ratio)
{
    return {false, torque, speed, shaft, ratio, {}};
}

Application Cycle(std::vector<std::array<float, 5>> periods, ReferenceShaft shaft, int ratio)
{
    return {true, 0, 0, shaft, ratio, std::move(periods)};
}

// The comparison as the entry window makes it after its OK, and the
// selection's own run, which leaves the proposals in SharedState.
charts::ComparedApplication Compare(const Application& a)
{
    ApplicationRecord& record = SharedState.CurrentApplication;
    if (!a.cycle) {
        SelectUniformLoad(a.torque, a.speed, a.shaft, a.ratio);
        return charts::CompareUniformApplication(a.torque, a.speed, a.shaft, a.ratio);
    }
    SharedState.CycleReferenceShaft = a.shaft == InputShaft ? 1 : 0;
    const int n = static_cast<int>(a.periods.size());
    for (int i = 0; i < n; ++i) {
        const auto& p = a.periods[static_cast<std::size_t>(i)];
        record.duration[i] = p[0];
        record.torqueStart[i] = p[1];
        record.torqueEnd[i] = p[2];
        record.speedStart[i] = p[3];
        record.speedEnd[i] = p[4];
    }
    SelectLoadCycle(n, a.ratio);
    return charts::CompareCycleApplication(n, a.ratio);
}

// Width of a text in the font it was drawn with, by the recording model.
int WidthOf(const CanvasCall& call)
{
    RecordingCanvas measure(600);
    measure.setFont(call.font);
    return measure.textWidth(call.text);
}

int HeightOf(const CanvasCall& call)
{
    RecordingCanvas measure(600);
    measure.setFont(call.font);
    return measure.textHeight(call.text);
}

// The TextOut calls of `text` whose top lies at y.
const CanvasCall* TextAt(const RecordingCanvas& page, const QString& text, int y)
{
    for (const CanvasCall& call : page.calls()) {
        if (call.kind == CanvasCall::TextOut && call.text == text && call.to.y() == y)
            return &call;
    }
    return nullptr;
}

// The y of the first cell of a row drawn with `text` below `after`.
int RowTop(const RecordingCanvas& page, const QString& text, int after)
{
    int best = -1;
    for (const CanvasCall& call : page.calls()) {
        if (call.kind == CanvasCall::TextOut && call.text == text && call.to.y() > after &&
            (best < 0 || call.to.y() < best))
            best = call.to.y();
    }
    return best;
}

// Checks that every row of `table` is drawn, one line of texts each, in
// order below `after`, marked rows bold and overloads red; returns the y of
// the last row.
int CheckTable(const RecordingCanvas& page, const charts::TextTable& table, int after)
{
    int y = after;
    for (const charts::TableRow& row : table.rows) {
        const int top = RowTop(page, row.cells.front().text, y);
        if (top < 0) {
            qWarning() << "row" << row.cells.front().text << "not below" << y;
            return -1;
        }
        for (const charts::TableCell& cell : row.cells) {
            if (cell.text.isEmpty())
                continue;
            const CanvasCall* call = TextAt(page, cell.text, top);
            if (call == nullptr) {
                qWarning() << "cell" << cell.text << "not on the row at" << top;
                return -1;
            }
            const bool bold = (call->font.style & platform::fsBold) != 0;
            if (bold != (row.mark != charts::RowMark::None) ||
                (call->font.color == charts::OverloadColour()) != cell.overload) {
                qWarning() << "cell" << cell.text << "drawn in the wrong style";
                return -1;
            }
        }
        y = top;
    }
    return y;
}

} // namespace

class TestComparisonSheet : public QObject {
    Q_OBJECT

    RecordingPrinter m_printer{600, 4961, 7016};

private slots:
    void init()
    {
        SharedState = SharedStateData{};
        SharedState.Customer = "Ateliers Durand";
        SharedState.Reference = "AX-12";
        SharedState.CurrentApplication.life = 25000;
        SharedState.CurrentApplication.sector = 360;
        m_printer.reset();
        platform::recordedBoxes().clear();
        platform::setBoxScript([](const platform::BoxCall&) { return int(mrOk); });
        charts::SetPrintFolder(QString());
    }

    void cleanup()
    {
        platform::setCurrentPrinter(nullptr);
        platform::setBoxScript({});
    }

    void sheet_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Application>("application");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("title");
        QTest::newRow("uniform, main and alternative, French")
            << int(French) << Uniform(108, 100, OutputShaft, 3) << 4961 << 7016
            << "COMPARAISON DES TAILLES";
        QTest::newRow("uniform, main and alternative, English")
            << int(English) << Uniform(108, 100, OutputShaft, 3) << 4961 << 7016
            << "SIZE COMPARISON";
        QTest::newRow("uniform, nothing fits, ratios beyond 6000 rpm")
            << int(English) << Uniform(5000, 200, OutputShaft, 0) << 4961 << 7016
            << "SIZE COMPARISON";
        QTest::newRow("cycle, sizes ruled out by the peak, French")
            << int(French) << Cycle({{10, 30, 30, 100, 100}, {1, 600, 600, 0, 0}}, OutputShaft, 3)
            << 4961 << 7016 << "COMPARAISON DES TAILLES";
        QTest::newRow("cycle, printable area with margins")
            << int(English)
            << Cycle({{5, 20, 10, 1500, 3000}, {2, -15, -15, -1000, -1000}}, InputShaft, 2) << 4800
            << 6800 << "SIZE COMPARISON";
    }

    // The header of the other sheets with the comparison's title; every
    // text and line inside the page; both tables whole, one under the
    // other, with the proposals' rows marked as the selection made them.
    void sheet()
    {
        QFETCH(int, language);
        QFETCH(Application, application);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, title);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        RecordingPrinter printer(600, width, height);
        const charts::ComparedApplication compared = Compare(application);
        QVERIFY(charts::PrintComparisonSheet(printer, compared));
        QCOMPARE(printer.documents().size(), 1u);
        QCOMPARE(printer.endedDocuments(), 1);
        QCOMPARE(printer.documents().front().pages.size(), 1u);
        const RecordingCanvas& page = printer.documents().front().pages.front();
        const charts::PageScales s = charts::ScalesOfPage(width, height);

        // The header: maker, product, customer, reference, picture, and the
        // title in the place of the application sheet's.
        const CanvasCall* heading = page.findText(title);
        QVERIFY(heading);
        QCOMPARE(heading->font.face, QStringLiteral("Arial Black"));
        QCOMPARE(heading->font.size, 14);
        QCOMPARE(heading->to.y(), charts::MmToPixels(41, s.sy) - std::abs(heading->font.height));
        QVERIFY(std::abs(heading->to.x() + WidthOf(*heading) / 2 - charts::MmToPixels(124, s.sx)) <=
                1);
        QVERIFY(page.findText(QStringLiteral("KALVENT")));
        QVERIFY(page.findText(QStringLiteral("Ateliers Durand")));
        QVERIFY(page.findText(QStringLiteral("AX-12")));
        QCOMPARE(page.callsOf(CanvasCall::StretchDraw).size(), 1u);
        for (const char* other : {"FEUILLE D'APPLICATION ", "APPLICATION SIZING SHEET "})
            QVERIFY(!page.findText(QString::fromUtf8(other)));

        // Nothing leaves the page; the tables keep to 10..200 mm across.
        for (const CanvasCall& call : page.texts()) {
            QVERIFY2(call.to.x() >= 0 && call.to.x() + WidthOf(call) <= width,
                     qPrintable(call.text));
            QVERIFY2(call.to.y() >= 0 && call.to.y() + HeightOf(call) <= height,
                     qPrintable(call.text));
        }
        const int left = charts::MmToPixels(10, s.sx);
        const int right = charts::MmToPixels(200, s.sx);
        const auto lines = page.lines();
        QVERIFY(!lines.empty());
        for (const CanvasCall& line : lines) {
            for (const QPoint& p : {line.from, line.to}) {
                QVERIFY2(
                    p.x() >= left && p.x() <= right,
                    qPrintable(QStringLiteral("%1 not in %2..%3").arg(p.x()).arg(left).arg(right)));
                QVERIFY(p.y() > charts::MmToPixels(64, s.sy) && p.y() < height);
            }
        }

        // Both tables, row by row, the ratios under the sizes.
        const charts::ComparisonTexts texts = charts::ComparisonTextsOf(compared);
        QCOMPARE(texts.sizes.rows.size(), std::size_t(kSizeCount));
        QCOMPARE(texts.ratios.rows.size(), std::size_t(kRatioCount));
        // Lines too long for the page are broken between words.
        QStringList drawn;
        for (const CanvasCall& call : page.texts())
            drawn << call.text;
        const QString all = drawn.join(QLatin1Char(' '));
        for (const QString& line : texts.load + texts.sizeNotes + texts.ratioNotes)
            QVERIFY2(all.contains(line), qPrintable(line));
        const CanvasCall* sizesTitle = page.findText(texts.sizesTitle);
        const CanvasCall* ratiosTitle = page.findText(texts.ratiosTitle);
        QVERIFY(sizesTitle && ratiosTitle);
        const int lastSize = CheckTable(page, texts.sizes, sizesTitle->to.y());
        QVERIFY(lastSize > 0);
        QVERIFY(ratiosTitle->to.y() > lastSize);
        QVERIFY(CheckTable(page, texts.ratios, ratiosTitle->to.y()) > 0);

        // The marked rows are the selection's proposals, with its texts.
        const SelectionResult* proposals[] = {&SharedState.Main, &SharedState.Alternative};
        const charts::RowMark marks[] = {charts::RowMark::Main, charts::RowMark::Alternative};
        for (int k = 0; k < 2; ++k) {
            const auto marked =
                std::count_if(texts.sizes.rows.begin(), texts.sizes.rows.end(),
                              [&](const charts::TableRow& row) { return row.mark == marks[k]; });
            QCOMPARE(marked, proposals[k]->found ? 1 : 0);
            for (const charts::TableRow& row : texts.sizes.rows) {
                if (row.mark != marks[k])
                    continue;
                QCOMPARE(row.cells.front().text, QString::fromStdString(proposals[k]->sizeLabel));
                QCOMPARE(row.cells[5].text, QString::fromStdString(proposals[k]->lifeText));
                QCOMPARE(row.cells[6].text, QString::fromStdString(proposals[k]->efficiencyText));
            }
        }
        // A utilisation above 100 % is red, and only such a one.
        for (const charts::TableRow& row : texts.sizes.rows) {
            const QString u = row.cells[4].text;
            QCOMPARE(row.cells[4].overload, u.toDouble() > 100.0);
        }
    }

    // Without any printer the sheet becomes a dated PDF in the print folder,
    // and a plain message says where.
    void noPrinterGoesToPrintFolder()
    {
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("this system has a printer; the test would print on it");
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("Prints"));
        charts::SetPrintFolder(folder);
        platform::setCurrentPrinter(nullptr);
        QVERIFY(charts::PrintComparisonSheet(Compare(Uniform(108, 100, OutputShaft, 3))));
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes.front().box, platform::Box::Plain);
        QVERIFY(boxes.front().text.contains(files.front()));
    }

    // A printer that cannot begin is reported, and nothing is announced.
    void failingPrinter()
    {
        m_printer.failNextBeginDoc(QStringLiteral("Printer out of paper"));
        QVERIFY(
            !charts::PrintComparisonSheet(m_printer, Compare(Uniform(108, 100, OutputShaft, 3))));
        const auto& boxes = platform::recordedBoxes();
        QCOMPARE(boxes.size(), 1u);
        QCOMPARE(boxes.front().box, platform::Box::ErrorReport);
        QVERIFY(boxes.front().text.contains(QStringLiteral("Printer out of paper")));
    }
};

QTEST_MAIN(TestComparisonSheet)
#include "tst_comparisonsheet.moc"
