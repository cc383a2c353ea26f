// The printed sheets: header, uniform-load and load-cycle sheets, the chart
// printouts, and their PDF files. Pixel figures are worked out by hand for a
// 600 pixels-per-inch printer: either a printable area of 4200 × 5940
// pixels (exactly 20 pixels per millimetre both ways) or the whole A4 sheet
// of 4961 × 7016 pixels (sx = 23.62381, sy = 23.62290).

#include "charts/CycleSheet.h"
#include "charts/PrintRun.h"
#include "charts/Printouts.h"
#include "charts/SheetHeader.h"
#include "charts/UniformSheet.h"
#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/MessageBoxes.h"
#include "platform/Printer.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kalvent;
using kalvent::platform::CanvasCall;
using kalvent::platform::RecordingCanvas;
using kalvent::platform::RecordingPrinter;

namespace {

// Both proposals share the ratio, life and efficiency texts, so a test can tell main from
// alternative only by the size, the lead angle and the sliding factor passed in.
SelectionResult Proposal(const char* size, float leadAngle, float slidingFactor)
{
    SelectionResult p;
    p.found = true;
    p.sizeLabel = size;
    p.exactRatioText = "10.33";
    p.lifeText = "41250";
    p.efficiencyText = "78";
    p.leadAngle = leadAngle;
    p.slidingFactor = slidingFactor;
    return p;
}

// SharedState with the given proposals: "" for none.
void SetProposals(const char* mainSize, const char* alternativeSize)
{
    // An empty size assigns a default-constructed result, which also wipes a proposal set earlier.
    // The first character is read to decide, so both pointers must be non-null: pass "" and not
    // nullptr for a missing proposal.
    SharedState.Main = *mainSize ? Proposal(mainSize, 0.2f, 0.0011f) : SelectionResult{};
    SharedState.Alternative =
        *alternativeSize ? Proposal(alternativeSize, 0.15f, 0.0009f) : SelectionResult{};
}

// Returns the first match in drawing order, or nullptr. The pointer leads into the page's own list
// of recorded calls, so it must be used while the page lives and before anything more is drawn on
// it.
const CanvasCall* FindTextStartingWith(const RecordingCanvas& page, const QString& start)
{
    for (const CanvasCall& call : page.calls()) {
        if (call.kind == CanvasCall::TextOut && call.text.startsWith(start))
            return &call;
    }
    return nullptr;
}

// The sheet title of the header, after "FEUILLE D'APPLICATION " or
// "APPLICATION SIZING SHEET ".
QString HeaderNumber(const RecordingCanvas& page)
{
    // Tries both languages, so callers need not know which one was printed. What follows the
    // prefix is the number: "N° 1" on a first sheet, "2" on a later one. A title without a number
    // gives an empty string, which differs from the "<no title>" returned when the header is
    // missing altogether.
    for (const QString& start :
         {QStringLiteral("FEUILLE D'APPLICATION "), QStringLiteral("APPLICATION SIZING SHEET ")}) {
        if (const CanvasCall* call = FindTextStartingWith(page, start))
            return call->text.mid(start.size());
    }
    return QStringLiteral("<no title>");
}

// Looks for the French and English titles of both proposals and returns the one found. The "-"
// tells callers that the page carries no proposal, as expected for the load-cycle sheet that opens
// a cycle run.
QString ProposalTitle(const RecordingCanvas& page)
{
    for (const char* title : {"Selection normale", "Normal selection", "Selection alternative",
                              "Alternative selection"}) {
        if (page.findText(QString::fromUtf8(title)))
            return QString::fromUtf8(title);
    }
    return QStringLiteral("-");
}

// Identifies the picture by the cache key of the first stretched draw, or 0 when the page has
// none. Tests compare it with the key of ProductPicture(2) or ProductPicture(3), the large and the
// small variant.
qint64 PictureKey(const RecordingCanvas& page)
{
    const auto draws = page.callsOf(CanvasCall::StretchDraw);
    return draws.empty() ? 0 : draws.front().pictureKey;
}

// Each row holds duration, torque at start, torque at end, speed at start and speed at end, in the
// order SetCycle reads them. The cells stay text, because the sheets must print them as typed:
// "2.50" must not turn into "2.5".
charts::CycleTable Table(std::initializer_list<std::array<const char*, 5>> rows)
{
    charts::CycleTable table;
    for (const auto& row : rows) {
        std::array<QString, 5> texts;
        for (int c = 0; c < 5; ++c)
            texts[c] = QString::fromUtf8(row[c]);
        table.rows.push_back(texts);
    }
    return table;
}

// Puts the cycle of `table` (read as numbers) into CurrentApplication, as the
// load-cycle window does before its selection.
void SetCycle(const charts::CycleTable& table)
{
    // Only the periods present in the table are written. Values of later periods from an earlier
    // call stay in the record, hidden by the smaller count; diagramDrawsTheTablesPeriods relies on
    // this to leave a third period behind.
    ApplicationRecord& app = SharedState.CurrentApplication;
    app.periodCount = static_cast<std::uint8_t>(table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
        // toFloat accepts the odd spellings used by cycleCellsAsTyped, such as "1e1" for 10, and
        // gives 0 for text that is no number, without any error here.
        app.duration[i] = table.rows[i][0].toFloat();
        app.torqueStart[i] = table.rows[i][1].toFloat();
        app.torqueEnd[i] = table.rows[i][2].toFloat();
        app.speedStart[i] = table.rows[i][3].toFloat();
        app.speedEnd[i] = table.rows[i][4].toFloat();
    }
}

// Torques run from 10 to 23 at the start of a period and from 12 to 25 at its end, speeds from 500
// to 1800. Start and end speed are equal within a period, so the speed moves in steps from one
// period to the next.
charts::CycleTable FourteenPeriods()
{
    charts::CycleTable table;
    for (int r = 0; r < 14; ++r) {
        const QString speed = QString::number(500 + 100 * r);
        table.rows.push_back({QStringLiteral("1.5"), QString::number(10 + r),
                              QString::number(12 + r), speed, speed});
    }
    return table;
}

// The page (printable area) a pdfinfo run reports: pages and size.
struct PdfFacts {
    // The -1 stands for "not known". It stays when pdfinfo fails or prints no page count, so a
    // comparison with 1 then fails instead of passing by accident.
    int pages = -1;
    QString size;
};

PdfFacts PdfInfo(const QString& file)
{
    QProcess pdfinfo;
    // The file goes in as a separate argument and not through a shell, so blanks in a temporary
    // path do no harm.
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    PdfFacts facts;
    // waitForFinished is false both when the program could not be started and when it still runs
    // after 30 seconds. The untouched facts are returned then, and the caller's comparison reports
    // the failure.
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return facts;
    const QString out = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(out);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)")).match(out);
    if (pages.hasMatch())
        facts.pages = pages.captured(1).toInt();
    if (size.hasMatch())
        facts.size = size.captured(1).trimmed();
    return facts;
}

} // namespace

// Each test sets up SharedState, starts a print function and reads back what was drawn, either
// from a RecordingCanvas it passes in or from the pages kept by m_printer. The PDF tests look at
// real files instead. Shared state and printer are globals, so init and cleanup must restore them
// around each row.
class TestSheets : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Qt Test calls a slot ending in _data to fill the rows for the slot of the same name. It runs
    // before init, so the rows must not depend on the state that init prepares.
    void headerPositions_data();
    void headerPositions();
    void headerMakerLinesCentredRegularBlack();
    void headerPicture_data();
    void headerPicture();
    void headerEmptyTexts();

    void uniformDocuments_data();
    void uniformDocuments();
    void cycleDocuments_data();
    void cycleDocuments();
    void pictureVariant_data();
    void pictureVariant();

    void proposalSheetLayout_data();
    void proposalSheetLayout();
    void explanationLinesAndCurves_data();
    void explanationLinesAndCurves();
    void efficiencyPageLines_data();
    void efficiencyPageLines();

    void cycleTableRows_data();
    void cycleTableRows();
    void cycleCellsAsTyped();
    void tablePen_data();
    void tablePen();
    void cyclePageTableFromWindow();
    void diagramDrawsTheTablesPeriods_data();
    void diagramDrawsTheTablesPeriods();

    void failingPrinter_data();
    void failingPrinter();

    void fullDiskIsReported();
    void realPdf_data();
    void realPdf();
    void noPrinterGoesToPrintFolder_data();
    void noPrinterGoesToPrintFolder();
    void noPrinterWithoutFolderIsReported();

private:
    // The whole A4 sheet at 600 pixels per inch: 4961 / 210 = 23.62381 pixels per millimetre
    // across and 7016 / 297 = 23.62290 down. Tests that print through the current printer expect
    // these scales, those with a canvas of their own mostly 20.
    RecordingPrinter m_printer{600, 4961, 7016};
};

// Runs before each test and each data row. SharedState is replaced first, since a language, a
// proposal or a cycle left by the previous row would change the sheets; the customer, reference
// and application values follow because the reset would wipe them. A fresh state prints in French,
// which tests that set no language rely on.
void TestSheets::init()
{
    SharedState = SharedStateData{};
    SharedState.Customer = "Ateliers Durand";
    SharedState.Reference = "AX-12";
    SharedState.MotorSpeed = 1500;
    SharedState.CurrentApplication.sector = 360;
    SharedState.CurrentApplication.life = 25000;
    m_printer.reset();
    // Print functions called without a printer draw on the current one. From here on that is the
    // recorder, unless a test sets another printer or nullptr.
    platform::setCurrentPrinter(&m_printer);
    // Tests count the recorded boxes, so those of the previous row must go. The script then
    // answers each box with OK.
    platform::recordedBoxes().clear();
    platform::setBoxScript([](const platform::BoxCall&) { return int(mrOk); });
    charts::SetPrintFolder(QString());
}

void TestSheets::cleanup()
{
    // Runs after a failed test too. In realPdf the current printer is a local object of the test,
    // so the pointer must be dropped here before the next row can use it.
    platform::setCurrentPrinter(nullptr);
    platform::setBoxScript({});
}

void TestSheets::headerPositions_data()
{
    // The y values are the bottom of a line less the font's pixel height. The product name and the
    // subtitle differ in size but end at the same 33 mm: 660 - 167 = 493 and 660 - 133 = 527. The
    // reference line ends at 64 mm: 1280 - 117 = 1163. The x values are whole millimetres too:
    // 1060 is 53 mm and 1140 is 57 mm.
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // 20 px/mm; F(12) = -100, F(14) = -117, F(16) = -133, F(20) = -167.
    QTest::newRow("fr product name") << 0 << "KALVENT" << 1060 << 493;
    QTest::newRow("en product name") << 1 << "KALVENT" << 1140 << 493;
    QTest::newRow("fr subtitle") << 0 << "servo-réducteurs de précision" << 1980 << 527;
    QTest::newRow("en subtitle") << 1 << "precision servo gearheads" << 2060 << 527;
    QTest::newRow("fr title") << 0 << "FEUILLE D'APPLICATION N° 1" << 1660 << 703;
    QTest::newRow("en title") << 1 << "APPLICATION SIZING SHEET N° 1" << 1520 << 703;
    QTest::newRow("fr customer label") << 0 << "Client :" << 1060 << 963;
    QTest::newRow("fr customer") << 0 << "Ateliers Durand" << 1440 << 963;
    QTest::newRow("en customer label") << 1 << "Customer :" << 1140 << 963;
    QTest::newRow("en customer") << 1 << "Ateliers Durand" << 1680 << 963;
    QTest::newRow("fr reference label") << 0 << "Application référence :" << 1060 << 1163;
    QTest::newRow("fr reference") << 0 << "AX-12" << 2060 << 1163;
    QTest::newRow("en reference label") << 1 << "Application reference :" << 1140 << 1163;
    QTest::newRow("en reference") << 1 << "AX-12" << 2140 << 1163;
}

void TestSheets::headerPositions()
{
    QFETCH(int, language);
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    // The canvas gets the resolution, which fixes the font heights, while the millimetre scales
    // are passed to the header apart from it. So 20 pixels per millimetre can go with 600 pixels
    // per inch and keep the expected figures round.
    RecordingCanvas page(600);
    charts::PrintSheetHeader(page, 4200, QStringLiteral("N° 1"), false, 20, 20);
    const CanvasCall* call = page.findText(text);
    QVERIFY2(call, qPrintable(text));
    QCOMPARE(call->to, QPoint(x, y));
}

void TestSheets::headerMakerLinesCentredRegularBlack()
{
    RecordingCanvas page(600);
    // Whatever the page carried before, the maker's lines are regular black.
    page.setFontStyle(platform::fsBold | platform::fsItalic);
    page.setFontColor(Qt::blue);
    charts::PrintSheetHeader(page, 4200, QString(), false, 20, 20);
    for (int line = 1; line <= 3; ++line) {
        const QString text = platform::MakerHeaderLine(line);
        QVERIFY(!text.isEmpty());
        const CanvasCall* call = page.findText(text);
        QVERIFY(call);
        // 12 points at 600 ppi: 100 pixels high, 50 per character.
        const int width = 50 * static_cast<int>(text.size());
        // The text width is a multiple of 50, so half the remaining space is a whole number and
        // the rounding has no say here. A line of 20 characters is 1000 pixels wide and starts at
        // (4200 - 1000) / 2 = 1600.
        QCOMPARE(call->to.x(), RoundToInt((4200 - width) / 2.0));
        // The first line's top is at 100 pixels, and each further line is one font height lower:
        // 100, 200 and 300.
        QCOMPARE(call->to.y(), 100 * line);
        QCOMPARE(call->font.face, QStringLiteral("Times New Roman"));
        QCOMPARE(call->font.style, unsigned(platform::fsRegular));
        QCOMPARE(call->font.color, QColor(Qt::black));
    }
    // The header leaves Times New Roman, 14 points, italic, black.
    QCOMPARE(page.font().face, QStringLiteral("Times New Roman"));
    // The font left behind matters as much as the drawn texts, because whatever is drawn next on
    // the page starts out with it.
    QCOMPARE(page.font().size, 14);
    QCOMPARE(page.font().style, unsigned(platform::fsItalic));
    QCOMPARE(page.font().color, QColor(Qt::black));
}

void TestSheets::headerPicture_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("picture");
    // Left 7 mm, top 20 mm, 40 × 36.70 mm, all on the horizontal scale.
    QTest::newRow("20 px/mm, small") << false << 4200 << 5940 << QRect(140, 400, 800, 734) << 3;
    QTest::newRow("20 px/mm, large") << true << 4200 << 5940 << QRect(140, 400, 800, 734) << 2;
    // sy = 23.62 would give a top of 472: the height does not count.
    QTest::newRow("taller page") << false << 4200 << 7016 << QRect(140, 400, 800, 734) << 3;
    // On A4 the scale is 23.62381: 7 mm gives 165.4, 20 mm gives 472.5, 40 mm gives 945.0 and
    // 36.70 mm gives 867.0, rounded to 165, 472, 945 and 867.
    QTest::newRow("A4") << true << 4961 << 7016 << QRect(165, 472, 945, 867) << 2;
}

void TestSheets::headerPicture()
{
    QFETCH(bool, large);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, rect);
    QFETCH(int, picture);
    // The scales come from dividing the page by 210 × 297 mm. 4200 × 5940 gives 20 for both, while
    // 4200 × 7016 gives 20 across and 23.62 down, the row that shows which of the two the picture
    // follows.
    const charts::PageScales scales = charts::ScalesOfPage(width, height);
    RecordingCanvas page(600);
    charts::PrintSheetHeader(page, width, QString(), large, scales.sx, scales.sy);
    const auto draws = page.callsOf(CanvasCall::StretchDraw);
    QCOMPARE(draws.size(), std::size_t(1));
    QCOMPARE(draws.front().rect, rect);
    // Copies of one picture share their cache key, so equal keys mean that the same picture was
    // drawn. The comparison relies on ProductPicture handing out the same picture on each call.
    QCOMPARE(draws.front().pictureKey, platform::ProductPicture(picture).cacheKey());
}

void TestSheets::headerEmptyTexts()
{
    SharedState.Customer.clear();
    SharedState.Reference.clear();
    RecordingCanvas page(600);
    charts::PrintSheetHeader(page, 4200, QString(), false, 20, 20);
    QVERIFY(page.findText(QStringLiteral("FEUILLE D'APPLICATION ")));
    // Nothing on the customer and reference lines but their labels.
    int onLines = 0;
    // Each text on one of the two lines adds 1 to the count. An empty customer or reference that
    // was still written out would raise it above the two labels.
    for (const CanvasCall& call : page.texts())
        onLines += call.to.y() == 963 || call.to.y() == 1163;
    QCOMPARE(onLines, 2);
}

void TestSheets::uniformDocuments_data()
{
    QTest::addColumn<QString>("mainSize");
    QTest::addColumn<QString>("alternativeSize");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("titles");
    // Sheets are numbered by what is printed and not by the kind of proposal: an alternative on
    // its own gets "N° 1". With no proposal there is no document at all, not an empty one.
    QTest::newRow("main and alternative")
        << "45"
        << "35" << QStringList{"N° 1", "N° 2"}
        << QStringList{"Selection normale", "Selection alternative"};
    QTest::newRow("only main") << "45"
                               << "" << QStringList{"N° 1"} << QStringList{"Selection normale"};
    QTest::newRow("only alternative")
        << ""
        << "35" << QStringList{"N° 1"} << QStringList{"Selection alternative"};
    QTest::newRow("none") << ""
                          << "" << QStringList{} << QStringList{};
}

void TestSheets::uniformDocuments()
{
    QFETCH(QString, mainSize);
    QFETCH(QString, alternativeSize);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, titles);
    SetProposals(qPrintable(mainSize), qPrintable(alternativeSize));
    charts::PrintUniformSheets();
    // A failed QCOMPARE leaves the test function, so the count must be checked before the loop
    // indexes the documents.
    QCOMPARE(int(m_printer.documents().size()), int(numbers.size()));
    // Compares the documents ended with those begun, so that none is left open at the end of the
    // run.
    QCOMPARE(m_printer.endedDocuments(), int(numbers.size()));
    for (int i = 0; i < numbers.size(); ++i) {
        const auto& document = m_printer.documents()[i];
        QCOMPARE(int(document.pages.size()), 1);
        QCOMPARE(HeaderNumber(document.pages.front()), numbers[i]);
        QCOMPARE(ProposalTitle(document.pages.front()), titles[i]);
    }
}

void TestSheets::cycleDocuments_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("mainSize");
    QTest::addColumn<QString>("alternativeSize");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("titles");
    // A cycle run opens with the load-cycle sheet, which has no proposal title and so gives "-".
    // Only this first sheet bears "N° 1"; the proposals follow as plain "2" and "3", and a lone
    // alternative moves up to "2".
    QTest::newRow("main and alternative")
        << 0 << "45"
        << "35" << QStringList{"N° 1", "2", "3"}
        << QStringList{"-", "Selection normale", "Selection alternative"};
    QTest::newRow("main and alternative, English")
        << 1 << "45"
        << "35" << QStringList{"N° 1", "2", "3"}
        << QStringList{"-", "Normal selection", "Alternative selection"};
    QTest::newRow("only main") << 0 << "45"
                               << "" << QStringList{"N° 1", "2"}
                               << QStringList{"-", "Selection normale"};
    QTest::newRow("only alternative")
        << 0 << ""
        << "35" << QStringList{"N° 1", "2"} << QStringList{"-", "Selection alternative"};
}

void TestSheets::cycleDocuments()
{
    QFETCH(int, language);
    QFETCH(QString, mainSize);
    QFETCH(QString, alternativeSize);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, titles);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    SetProposals(qPrintable(mainSize), qPrintable(alternativeSize));
    const charts::CycleTable table = Table({{"2", "10", "20", "1500", "1500"}});
    // The record is filled as well as the table passed on. The window does the same, and the run
    // should meet the state it meets in the program.
    SetCycle(table);
    charts::PrintCycleSheets(table);
    QCOMPARE(int(m_printer.documents().size()), int(numbers.size()));
    for (int i = 0; i < numbers.size(); ++i) {
        const auto& page = m_printer.documents()[i].pages.front();
        QCOMPARE(HeaderNumber(page), numbers[i]);
        QCOMPARE(ProposalTitle(page), titles[i]);
    }
    const auto& cycleSheet = m_printer.documents()[0].pages.front();
    QVERIFY(cycleSheet.findText(language == 0 ? QStringLiteral("Composition du cycle")
                                              : QStringLiteral("Composition of load cycle")));
}

void TestSheets::pictureVariant_data()
{
    QTest::addColumn<bool>("cycle");
    QTest::addColumn<QString>("mainSize");
    QTest::addColumn<QString>("alternativeSize");
    QTest::addColumn<QList<int>>("pictures"); // per document
    // Size 110 still takes the small picture 3, and 125 already the large picture 2. In a uniform
    // run each sheet follows its own proposal, hence 2 and 3 for 160 with 110. In a cycle run the
    // first entry is the load-cycle sheet, which takes the main proposal's picture when there is
    // one.
    QTest::newRow("uniform 110") << false << "110"
                                 << "" << QList<int>{3};
    QTest::newRow("uniform 125") << false << "125"
                                 << "" << QList<int>{2};
    QTest::newRow("uniform 160, alternative 110") << false << "160"
                                                  << "110" << QList<int>{2, 3};
    QTest::newRow("cycle 110") << true << "110"
                               << "" << QList<int>{3, 3};
    QTest::newRow("cycle 125") << true << "125"
                               << "" << QList<int>{2, 2};
    QTest::newRow("cycle 125, alternative 110") << true << "125"
                                                << "110" << QList<int>{2, 2, 3};
    // The cycle sheet follows the alternative when it is the only one.
    QTest::newRow("cycle, only alternative 125") << true << ""
                                                 << "125" << QList<int>{2, 2};
}

void TestSheets::pictureVariant()
{
    QFETCH(bool, cycle);
    QFETCH(QString, mainSize);
    QFETCH(QString, alternativeSize);
    QFETCH(QList<int>, pictures);
    SetProposals(qPrintable(mainSize), qPrintable(alternativeSize));
    if (cycle) {
        const charts::CycleTable table = Table({{"2", "10", "20", "1500", "1500"}});
        SetCycle(table);
        charts::PrintCycleSheets(table);
    } else {
        charts::PrintUniformSheets();
    }
    QCOMPARE(int(m_printer.documents().size()), int(pictures.size()));
    for (int i = 0; i < pictures.size(); ++i) {
        QCOMPARE(PictureKey(m_printer.documents()[i].pages.front()),
                 platform::ProductPicture(pictures[i]).cacheKey());
    }
}

void TestSheets::proposalSheetLayout_data()
{
    // The distances between the lines below are multiples of s = 180: 1.5 s from y0 to y1, then s,
    // s, 0.75 s, s and again 1.5 s down to y6. The x values are whole millimetres, 400 pixels
    // being 20 mm.
    QTest::addColumn<int>("language");
    QTest::addColumn<bool>("main");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    // 20 px/mm: y0 = 1560 - 150 = 1410, s = 180, y1 = 1680, y2 = 1860,
    // y3 = 2040, y4 = 2175, y5 = 2355, y6 = 2625.
    QTest::newRow("fr title") << 0 << true << "Selection normale" << 1480 << 1410;
    QTest::newRow("en title") << 1 << true << "Normal selection" << 1650 << 1410;
    QTest::newRow("en alternative title") << 1 << false << "Alternative selection" << 1480 << 1410;
    QTest::newRow("size caption") << 0 << true << "Type proposé :" << 400 << 1680;
    QTest::newRow("product") << 0 << true << "KALVENT" << 1120 << 1660;
    QTest::newRow("size") << 0 << true << "45" << 1820 << 1680;
    QTest::newRow("ratio") << 1 << true << "Exact ratio : 10.33" << 400 << 1860;
    QTest::newRow("efficiency") << 0 << true << "Rendement approximatif (%) : 78" << 400 << 2040;
    QTest::newRow("see curve") << 1 << true << "(refer to curve below for more datailed values)"
                               << 400 << 2175;
    QTest::newRow("life") << 1 << true << "Expectable life (hours) : 41250" << 400 << 2355;
    QTest::newRow("sector") << 0 << true << "Secteur angulaire d'utilisation (degrés) : 90" << 2200
                            << 2355;
    QTest::newRow("curves title") << 1 << true << "Efficiency curves" << 400 << 2625;
}

void TestSheets::proposalSheetLayout()
{
    QFETCH(int, language);
    QFETCH(bool, main);
    QFETCH(QString, text);
    QFETCH(int, x);
    QFETCH(int, y);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    // Replaces the 360 degrees set by init, so that the "sector" row shows the value is read from
    // the current application.
    SharedState.CurrentApplication.sector = 90;
    SetProposals("45", "35");
    const auto kind = main ? charts::ProposalKind::Main : charts::ProposalKind::Alternative;
    RecordingCanvas page(600);
    // The four texts are size, ratio, efficiency and life, handed over ready to print. They are
    // the same for both kinds here, so in this call only the title has to differ between main and
    // alternative.
    charts::DrawProposalSheet(page, 4200, kind, QStringLiteral("N° 1"),
                              {"45", "10.33", "78", "41250"}, 20, 20);
    // Below the header, which ends at 64 mm.
    std::optional<CanvasCall> call;
    // The product name stands in the header as well, at y = 493. Only texts below 1280 pixels
    // count, and the first of them is kept, so the "product" row finds the one at 1660.
    for (const CanvasCall& c : page.texts()) {
        if (c.text == text && c.to.y() > 64 * 20 && !call)
            call = c;
    }
    QVERIFY2(call, qPrintable(text));
    QCOMPARE(call->to, QPoint(x, y));
}

void TestSheets::explanationLinesAndCurves_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lastLineY");
    // d = round(1.4 × 100) = 140 below y6 = 2625.
    QTest::newRow("French") << 0 << 5 << 2625 + 8 * 140;
    QTest::newRow("English") << 1 << 4 << 2625 + 7 * 140;
}

void TestSheets::explanationLinesAndCurves()
{
    QFETCH(int, language);
    QFETCH(int, lines);
    QFETCH(int, lastLineY);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    SetProposals("45", "");
    RecordingCanvas page(600);
    // Here the texts come through TextsOf, so this test also needs the proposal that SetProposals
    // stored.
    charts::DrawProposalSheet(page, 4200, charts::ProposalKind::Main, QStringLiteral("N° 1"),
                              charts::TextsOf(charts::ProposalKind::Main), 20, 20);
    std::vector<CanvasCall> explanation;
    for (const CanvasCall& call : page.texts()) {
        // The explanation is told from the rest of the sheet by its left edge, its 12-point font
        // and its place. The strict comparison leaves out the curves title, which stands at 2625
        // itself.
        if (call.to.x() == 400 && call.font.size == 12 && call.to.y() > 2625)
            explanation.push_back(call);
    }
    // The count comes first because back() must not be called on an empty list. The last line
    // recorded is also the lowest, as the lines are drawn from top to bottom.
    QCOMPARE(int(explanation.size()), lines);
    QCOMPARE(explanation.back().to.y(), lastLineY);
    // The curves' Y0 lies 10 mm below the top of the last line; their title
    // is centred on Y0 + 8 mm, with an 8-point font of -67 pixels.
    const QString title =
        language == 0 ? QStringLiteral("Rendement %") : QStringLiteral("Efficiency %");
    const CanvasCall* curvesTitle = page.findText(title);
    QVERIFY(curvesTitle);
    // For French, 3745 / 20 + 10 = 197.25 mm, and 8 mm more is 205.25 mm or 4105 pixels, from
    // which half the font height is taken. For English the same steps give 3965 pixels.
    const double Y0 = lastLineY / 20.0 + 10;
    // The two parts are rounded one by one and then added. Rounding their sum could differ by a
    // pixel, since half of 67 is not whole.
    QCOMPARE(curvesTitle->to.y(), RoundToInt(-67 / 2.0) + RoundToInt((Y0 + 8) * 20));
}

void TestSheets::efficiencyPageLines_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("lastLineY");
    QTest::addColumn<int>("picture");
    // A4, sy = 23.6229: the curves title ends at 102 mm: 2410 - 133 = 2277;
    // then steps of round(2.8 × 100) = 280 and round(1.4 × 100) = 140.
    QTest::newRow("French 110") << 0 << "110" << 5 << 2277 + 3 * 280 + 2 * 140 << 3;
    QTest::newRow("English 125") << 1 << "125" << 4 << 2277 + 3 * 280 + 140 << 2;
}

void TestSheets::efficiencyPageLines()
{
    QFETCH(int, language);
    QFETCH(QString, type);
    QFETCH(int, lines);
    QFETCH(int, lastLineY);
    QFETCH(int, picture);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
    charts::PrintEfficiencyPage(type, QStringLiteral("30.5"), 0.2f, 0.0011f);
    QCOMPARE(int(m_printer.documents().size()), 1);
    const RecordingCanvas& page = m_printer.documents().front().pages.front();
    // This page has a sheet title but no number after it. An empty string is expected, whereas a
    // missing header would give "<no title>".
    QCOMPARE(HeaderNumber(page), QString());
    QCOMPARE(PictureKey(page), platform::ProductPicture(picture).cacheKey());
    std::vector<CanvasCall> explanation;
    for (const CanvasCall& call : page.texts()) {
        // The factor is 4961 / 210 as a float holds it, written out in full so that the rounding
        // here goes the same way as on the page. 19 mm gives 448.9, so the lines start at x = 449.
        if (call.to.x() == RoundToInt(19 * 23.623809814453125) && call.font.size == 12)
            explanation.push_back(call);
    }
    QCOMPARE(int(explanation.size()), lines);
    QCOMPARE(explanation.back().to.y(), lastLineY);
    const CanvasCall* ratio = page.findText(language == 0 ? QStringLiteral("Rapport exact : 30.5")
                                                          : QStringLiteral("Exact ratio : 30.5"));
    QVERIFY(ratio);
    // Bottom at 86 mm: round(86 × 23.6229) - 117.
    QCOMPARE(ratio->to.y(), 2032 - 117);
}

void TestSheets::cycleTableRows_data()
{
    QTest::addColumn<bool>("cyclePage");
    QTest::newRow("cycle sheet") << false;
    QTest::newRow("cycle page") << true;
}

void TestSheets::cycleTableRows()
{
    QFETCH(bool, cyclePage);
    SetProposals("45", "");
    const charts::CycleTable table = FourteenPeriods();
    SetCycle(table);
    if (cyclePage) {
        // PrintCyclePage takes no table. It prints the one set here, so the call must come before
        // it.
        charts::SetCurrentCycleTable(table);
        charts::PrintCyclePage();
    } else {
        charts::PrintCycleSheets(table);
    }
    const RecordingCanvas& page = m_printer.documents().front().pages.front();
    // A4: q = round(4.7 × 23.6229) = 111; the first row's top is
    // round(103 × 23.6229) - 83 = 2350.
    const int q = 111;
    // The column is needed to tell a period number from equal texts elsewhere: "10" is the tenth
    // period and also the start torque of the first row. Period numbers stand at 35.5 mm, which is
    // x = 839.
    const int periodX = RoundToInt(35.5 * 23.623809814453125);
    for (int r = 1; r <= 14; ++r) {
        const CanvasCall* number = nullptr;
        for (const CanvasCall& call : page.calls()) {
            if (call.kind == CanvasCall::TextOut && call.text == QString::number(r) &&
                call.to.x() == periodX)
                number = &call;
        }
        QVERIFY2(number, qPrintable(QString::number(r)));
        QCOMPARE(number->to.y(), 2350 + (r - 1) * q);
        // Each row has its seven verticals, one row high.
        const int left = RoundToInt(23.5 * 23.623809814453125);
        // Looks up the leftmost vertical of each row, at x = 555. It must reach exactly to the top
        // of the next row, so the pieces join into one line down the table; tablePen counts the
        // verticals.
        QVERIFY(page.hasLine({left, number->to.y()}, {left, number->to.y() + q}));
    }
    // With 14 rows the closing line is at 2350 + 14 × 111 = 3904, so a longer table pushes the
    // diagram down the page.
    const int closing = 2350 + 14 * q;
    QVERIFY(page.hasLine({RoundToInt(23.5 * 23.623809814453125), closing},
                         {RoundToInt(188.5 * 23.623809814453125), closing}));
    // The diagram starts at the rounded millimetre of the closing line: its
    // "Vitesse" title ends at design height 6.5 (0.78 × 6.5 mm below).
    const int y0 = RoundToInt(closing / 23.622896194458008);
    const CanvasCall* speedTitle = page.findText(QStringLiteral("Vitesse"));
    QVERIFY(speedTitle);
    QCOMPARE(speedTitle->to.y(), RoundToInt((0.78 * 6.5 + y0) * 23.622896194458008) - 67);
}

void TestSheets::cycleCellsAsTyped()
{
    SharedState.CurrentLanguage = English;
    SetProposals("45", "");
    // Each spelling would change if a cell were read as a number and written again: "2.50",
    // "-20.0", "007", "1e1" and "12.". All ten texts differ, so a text found on the page belongs
    // to one cell only.
    const charts::CycleTable table =
        Table({{"2.50", "10", "-20.0", "1500", "0.75"}, {"3", "007", "1e1", "12.", "-1500"}});
    SetCycle(table);
    charts::PrintCycleSheets(table);
    const RecordingCanvas& page = m_printer.documents().front().pages.front();
    const double columnX[5] = {63.5, 90.5, 118.5, 144.5, 173.5};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c) {
            const CanvasCall* cell = page.findText(table.rows[r][c]);
            QVERIFY2(cell, qPrintable(table.rows[r][c]));
            // The first cell of the second row, for example, starts at 63.5 mm or x = 1500 and has
            // its top at 2350 + 111 = 2461.
            QCOMPARE(cell->to, QPoint(RoundToInt(columnX[c] * 23.623809814453125), 2350 + r * 111));
            QCOMPARE(cell->font.color, QColor(0, 0, 255));
        }
    }
    QVERIFY(page.findText(QStringLiteral("Period N°")));
    QVERIFY(page.findText(QStringLiteral("second")));
    // No reference shaft is set in this test, and the fresh state counts as the output shaft.
    // cyclePageTableFromWindow covers the input shaft.
    QVERIFY(page.findText(QStringLiteral("input")) == nullptr);
    QVERIFY(page.findText(QStringLiteral("output")));
}

void TestSheets::tablePen_data()
{
    QTest::addColumn<bool>("cyclePage");
    QTest::addColumn<int>("tableWidth");
    QTest::newRow("cycle sheet") << false << 2;
    QTest::newRow("cycle page") << true << 1;
}

void TestSheets::tablePen()
{
    QFETCH(bool, cyclePage);
    QFETCH(int, tableWidth);
    SetProposals("45", "");
    const charts::CycleTable table = Table({{"2", "10", "20", "1500", "1500"}});
    SetCycle(table);
    charts::SetCurrentCycleTable(table);
    if (cyclePage)
        charts::PrintCyclePage();
    else
        charts::PrintCycleSheets(table);
    // In both runs the table is on the first document: the cycle page is the only one, and a print
    // run starts with the load-cycle sheet.
    const RecordingCanvas& page = m_printer.documents().front().pages.front();
    const int top = RoundToInt(90 * 23.622896194458008);
    const int closing = 2350 + 111;
    int tableLines = 0;
    int diagramLines = 0;
    for (const CanvasCall& line : page.lines()) {
        // A line belongs to the table only if both its ends lie between 90 mm, which is y = 2126,
        // and the closing line at 2461. A line that reaches beyond either edge is counted with the
        // diagram and must be 1 pixel wide.
        if (std::max(line.from.y(), line.to.y()) <= closing &&
            std::min(line.from.y(), line.to.y()) >= top) {
            ++tableLines;
            QCOMPARE(line.pen.width, tableWidth);
        } else {
            ++diagramLines;
            QCOMPARE(line.pen.width, 1);
        }
    }
    // Two rules and seven verticals under the headings, seven in the row,
    // and the closing rule; the diagram below.
    QCOMPARE(tableLines, 1 + 1 + 7 + 7 + 1);
    QVERIFY(diagramLines > 0);
}

void TestSheets::cyclePageTableFromWindow()
{
    SharedState.CurrentLanguage = French;
    SharedState.CycleReferenceShaft = InputShaft;
    const charts::CycleTable table = Table({{"4.00", "12", "12", "900", "1800"}});
    SetCycle(table);
    charts::SetCurrentCycleTable(table);
    charts::PrintCyclePage();
    QCOMPARE(int(m_printer.documents().size()), 1);
    const RecordingCanvas& page = m_printer.documents().front().pages.front();
    QCOMPARE(HeaderNumber(page), QString());
    // No proposal is set in this test, so the small picture is the one expected.
    QCOMPARE(PictureKey(page), platform::ProductPicture(3).cacheKey());
    QVERIFY(page.findText(QStringLiteral("4.00")));
    const CanvasCall* shaft = page.findText(QStringLiteral("entrée"));
    QVERIFY(shaft);
    // The shaft's name starts at 63 mm, x = 1488, and has the same blue as the cells typed into
    // the table.
    QCOMPARE(shaft->to.x(), RoundToInt(63 * 23.623809814453125));
    QCOMPARE(shaft->font.color, QColor(0, 0, 255));
}

void TestSheets::diagramDrawsTheTablesPeriods_data()
{
    QTest::addColumn<bool>("cyclePage");    // the cycle window's page, or the print run
    QTest::addColumn<int>("recordPeriods"); // what the record held before
    QTest::newRow("print run, record of 0 periods") << false << 0;
    QTest::newRow("print run, record of 3 periods") << false << 3;
    QTest::newRow("cycle page, record of 0 periods") << true << 0;
    QTest::newRow("cycle page, record of 3 periods") << true << 3;
}

// Paper draws the periods of the window's table, whatever period count the
// record held: a table of 2 periods of 2 and 3 s labels its time axis 2.0
// and 5.0, and never the 9.0 of a third period left in the record.
void TestSheets::diagramDrawsTheTablesPeriods()
{
    QFETCH(bool, cyclePage);
    QFETCH(int, recordPeriods);
    SetProposals("45", "");
    const charts::CycleTable table =
        Table({{"2", "10", "10", "1000", "1000"}, {"3", "20", "-20", "500", "-500"}});
    // The record gets a third period of 4 s on purpose. A diagram that trusted an old count of 3
    // would label 2 + 3 + 4 = 9.0, and with a count of 0 it would have no periods to draw.
    SetCycle(Table({{"2", "10", "10", "1000", "1000"},
                    {"3", "20", "-20", "500", "-500"},
                    {"4", "30", "30", "800", "800"}}));
    // Must come after SetCycle, which sets the count to 3 itself. Only the count changes; the
    // third period's values stay in the record.
    SharedState.CurrentApplication.periodCount = static_cast<std::uint8_t>(recordPeriods);
    if (cyclePage) {
        charts::SetCurrentCycleTable(table);
        charts::PrintCyclePage();
    } else {
        charts::PrintCycleSheets(table);
    }
    QVERIFY(!m_printer.documents().empty());
    const RecordingCanvas& page = m_printer.documents().front().pages.front();
    // The run itself must bring the record's period count in line with the table, from 0 as well
    // as from 3.
    QCOMPARE(SharedState.CurrentApplication.periodCount, std::uint8_t(2));
    // The diagram's labels with decimals: here only the elapsed times.
    QStringList labels;
    // The labels are elapsed times, not durations: the second one is 2 + 3 = 5.0. The torques and
    // speeds here are whole numbers without a decimal point, which is how the filter keeps them
    // out.
    for (const CanvasCall& call : page.texts())
        if (call.font.size == 8 && call.text.contains(QLatin1Char('.')))
            labels << call.text.trimmed();
    // The extra parentheses keep the macro from splitting the list at its comma.
    QCOMPARE(labels, (QStringList{"2.0", "5.0"}));
}

void TestSheets::failingPrinter_data()
{
    QTest::addColumn<int>("which"); // 0 uniform run, 1 cycle run, 2 efficiency, 3 cycle page
    QTest::newRow("uniform run") << 0;
    QTest::newRow("cycle run") << 1;
    QTest::newRow("efficiency page") << 2;
    QTest::newRow("cycle page") << 3;
}

namespace {

// Print run `which`: 0 uniform sheets, 1 cycle sheets, 2 efficiency page,
// 3 cycle page.
void StartPrintRun(int which, const charts::CycleTable& table)
{
    // Only the cycle sheets use the table argument. For the cycle page the caller has to call
    // SetCurrentCycleTable first, since that page takes no table.
    switch (which) {
    case 0:
        charts::PrintUniformSheets();
        break;
    case 1:
        charts::PrintCycleSheets(table);
        break;
    case 2:
        charts::PrintEfficiencyPage(QStringLiteral("45"), QStringLiteral("10.33"), 0.2f, 0.001f);
        break;
    default:
        charts::PrintCyclePage();
        break;
    }
}

} // namespace

void TestSheets::failingPrinter()
{
    QFETCH(int, which);
    SetProposals("45", "35");
    const charts::CycleTable table = Table({{"2", "10", "20", "1500", "1500"}});
    SetCycle(table);
    // Only the next document fails to begin. Should a run go on after the failure, its next sheet
    // would be recorded and the count of 0 below would not hold; this is why both proposals are
    // set.
    m_printer.failNextBeginDoc(QStringLiteral("No room left on the printer"));
    StartPrintRun(which, table);
    // The run stops at the failure, which goes to the generic error report
    // and nowhere else.
    QCOMPARE(int(m_printer.documents().size()), 0);
    const auto& boxes = platform::recordedBoxes();
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes.front().box, platform::Box::ErrorReport);
    QCOMPARE(boxes.front().text, QStringLiteral("No room left on the printer"));
}

void TestSheets::fullDiskIsReported()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    // Every write to /dev/full fails for want of space.
    charts::PdfFilesPrinter printer([](int) { return QStringLiteral("/dev/full"); });
    SetProposals("45", "35");
    charts::PrintUniformSheets(printer);
    // The first document fails, is reported, and the run goes no further.
    QCOMPARE(int(printer.files().size()), 1);
    const auto& boxes = platform::recordedBoxes();
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes.front().box, platform::Box::ErrorReport);
    QVERIFY2(boxes.front().text.contains(QStringLiteral("/dev/full")),
             qPrintable(boxes.front().text));
}

void TestSheets::realPdf_data()
{
    QTest::addColumn<int>("which"); // 0 uniform, 1 cycle, 2 efficiency, 3 cycle page
    QTest::addColumn<int>("documents");
    // With both proposals set, a uniform run gives two documents and a cycle run three, the
    // load-cycle sheet coming first.
    QTest::newRow("uniform sheets") << 0 << 2;
    QTest::newRow("cycle sheets") << 1 << 3;
    QTest::newRow("efficiency page") << 2 << 1;
    QTest::newRow("cycle page") << 3 << 1;
}

void TestSheets::realPdf()
{
    QFETCH(int, which);
    QFETCH(int, documents);
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) is not installed");
    // The directory and its files vanish when this object goes out of scope, so pdfinfo has to run
    // within the test. It is declared before the printer, whose path function holds a reference to
    // it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    charts::PdfFilesPrinter printer(
        [&](int n) { return dir.filePath(QStringLiteral("sheet-%1.pdf").arg(n)); });
    // The efficiency page and the cycle page take no printer and go to the current one. The two
    // runs of sheets get the same printer as an argument, so all four write to this directory.
    platform::setCurrentPrinter(&printer);
    SetProposals("125", "90");
    // Fourteen rows make the diagram start low on the sheet, and the document must still have a
    // single page.
    const charts::CycleTable table = FourteenPeriods();
    SetCycle(table);
    charts::SetCurrentCycleTable(table);
    switch (which) {
    case 0:
        charts::PrintUniformSheets(printer);
        break;
    case 1:
        charts::PrintCycleSheets(printer, table);
        break;
    case 2:
        charts::PrintEfficiencyPage(QStringLiteral("125"), QStringLiteral("30.5"), 0.2f, 0.001f);
        break;
    default:
        charts::PrintCyclePage();
        break;
    }
    // The run reports a failure through a message box instead of passing it on, so an empty list
    // is the sign that no document failed.
    QCOMPARE(platform::recordedBoxes().size(), std::size_t(0));
    QCOMPARE(int(printer.files().size()), documents);
    for (const QString& file : printer.files()) {
        const PdfFacts facts = PdfInfo(file);
        QCOMPARE(facts.pages, 1);
        QVERIFY2(facts.size.contains(QStringLiteral("(A4)")), qPrintable(facts.size));
    }
}

namespace {

// Runs print run `which` (as StartPrintRun) on the program's own printer.
void RunOnProgramPrinter(int which)
{
    // The caller must set the current printer to nullptr first, or the run ends up on the recorder
    // from init. The table goes into the record and into the window's table, so that any value of
    // `which` finds its data.
    const charts::CycleTable table = Table({{"2", "10", "10", "1000", "1000"}});
    SetCycle(table);
    charts::SetCurrentCycleTable(table);
    StartPrintRun(which, table);
}

} // namespace

void TestSheets::noPrinterGoesToPrintFolder_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("documents");
    QTest::newRow("uniform sheets") << 0 << 2;
    QTest::newRow("cycle sheets") << 1 << 3;
    QTest::newRow("efficiency page") << 2 << 1;
    QTest::newRow("cycle page") << 3 << 1;
}

void TestSheets::noPrinterGoesToPrintFolder()
{
    QFETCH(int, which);
    QFETCH(int, documents);
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this system has a printer; the test would print on it");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // This folder does not exist yet, so the run has to create it before it can write its first
    // file.
    const QString folder = dir.filePath(QStringLiteral("Prints"));
    charts::SetPrintFolder(folder);
    // Takes away the recorder set by init. With no current printer and none on the system, the
    // documents go to the print folder as PDF files.
    platform::setCurrentPrinter(nullptr);
    // A reference with path parts in it. The file names are made from the date and time alone, so
    // this text must neither appear in them nor lead out of the folder.
    SharedState.Reference = "../../evil";
    SetProposals("45", "35");
    RunOnProgramPrinter(which);

    const QStringList files = QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    // Several documents can be written within one second and would then share a name. The optional
    // number at the end of the pattern keeps them apart; if one replaced another, this count would
    // fall short.
    QCOMPARE(files.size(), documents);
    // Named after the date and time only.
    const QRegularExpression dated(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d(_\\d+)?\\.pdf$"));
    for (const QString& file : files)
        QVERIFY2(dated.match(file).hasMatch(), qPrintable(file));
    // One plain message per document, naming its file.
    const auto& boxes = platform::recordedBoxes();
    QCOMPARE(int(boxes.size()), documents);
    for (const auto& box : boxes) {
        QCOMPARE(box.box, platform::Box::Plain);
        bool named = false;
        // The folder listing need not follow the order of printing, so a box is checked against
        // all the files and not against the one at its own position.
        for (const QString& file : files)
            named = named || box.text.contains(file);
        QVERIFY2(named, qPrintable(box.text));
    }
}

void TestSheets::noPrinterWithoutFolderIsReported()
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        QSKIP("this system has a printer; the test would print on it");
    // No folder for the documents: the run fails at its first document and
    // says so; nothing is announced as written.
    charts::SetPrintFolder(QString());
    platform::setCurrentPrinter(nullptr);
    // With two proposals a run that went on would report twice. The single error box shows that it
    // stopped at the first document.
    SetProposals("45", "35");
    charts::PrintUniformSheets();
    const auto& boxes = platform::recordedBoxes();
    QCOMPARE(int(boxes.size()), 1);
    QCOMPARE(boxes.front().box, platform::Box::ErrorReport);
}

// Supplies main with the application object that fonts and pictures need. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestSheets)
#include "tst_sheets.moc"
