/*
 * Checks the help window on variable parameters and the diagram it opens: texts, positions and
 * fonts in both languages, keyboard and button handling, and the drawn picture. Each test sets the
 * language in the shared state and then activates or shows the help, which applies it. Where a
 * window would wait for a user, a scripted modal handler acts instead, and it is entered again
 * when the help opens the diagram. The picture is checked twice, as recorded canvas lines against
 * a list of segments and as pixels grabbed from the paint box.
 */
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/Modal.h"
#include "platform/RecordingCanvas.h"
#include "support/Screenshots.h"
#include "ui/AideCode.h"
#include "ui/DiagrammeCode.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace kalvent;
using platform::CanvasCall;
using platform::PenStyle;
using ui::TAideVar;
using ui::TDiagramme;

Q_DECLARE_METATYPE(platform::PenStyle)

namespace {

// One expected straight line, compared with the recorded canvas line at the same index, so
// position in the list matters as much as the coordinates.
struct Segment {
    QPoint from;
    QPoint to;
    PenStyle style;
};

// The example picture as a list of segments, in drawing order.
std::vector<Segment> ExpectedSegments()
{
    // The list comes to 51 segments: 4 axes, 9 solid and 2 dotted pieces of the speed curve, 9
    // torque lines, 9 ticks and 18 guide lines. A failure message gives an index from 0, so
    // "segment 24" is the first tick.
    std::vector<Segment> s;
    auto add = [&](int x1, int y1, int x2, int y2, PenStyle style) {
        s.push_back({QPoint(x1, y1), QPoint(x2, y2), style});
    };
    // Turns n points into n - 1 joined segments, each starting where the last one ended; the ten
    // points of the solid curve give nine. At least one point is needed, as the loop starts at the
    // second.
    auto poly = [&](std::initializer_list<QPoint> points, PenStyle style) {
        for (auto it = points.begin() + 1; it != points.end(); ++it)
            s.push_back({*(it - 1), *it, style});
    };
    const PenStyle dot = PenStyle::Dot;
    const PenStyle solid = PenStyle::Solid;
    add(19, 49, 467, 49, dot);
    add(19, 172, 467, 172, dot);
    add(19, 260, 467, 260, dot);
    add(72, 260, 72, 0, dot);
    poly({{72, 49},
          {95, 22},
          {136, 22},
          {163, 49},
          {201, 49},
          {227, 14},
          {284, 82},
          {311, 82},
          {341, 49},
          {405, 49}},
         solid);
    poly({{405, 49}, {436, 22}, {467, 22}}, dot);
    // Unlike the speed curve, the torque is drawn as separate lines, since it jumps between
    // periods: one ends at height 134 and the next starts at 150, both at x = 95.
    add(72, 134, 95, 134, solid);
    add(95, 150, 136, 150, solid);
    add(136, 139, 163, 139, solid);
    add(163, 158, 201, 158, solid);
    add(201, 117, 227, 117, solid);
    add(227, 136, 284, 200, solid);
    add(284, 200, 311, 172, solid);
    add(311, 147, 341, 137, solid);
    add(341, 172, 405, 172, solid);
    const int ticks[] = {95, 136, 163, 201, 227, 284, 311, 341, 405};
    // Heights where the torque guides stop. Since y grows downwards, the smaller value is the
    // higher point, and at a jump the guide goes to the higher end: at x = 136 the torque goes
    // from 150 to 139 and the guide stops at 139.
    const int torque[] = {134, 139, 139, 117, 117, 200, 147, 137, 167};
    // These repeat the heights of the speed curve's corners at the same x, such as 14 at x = 227,
    // so each speed guide ends on the curve.
    const int speed[] = {22, 22, 49, 49, 14, 82, 82, 49, 49};
    // All the ticks come before the first guide line. Merging this loop with the next would give
    // the same picture but a different order, and the comparison by index would fail.
    for (int x : ticks)
        add(x, 260, x, 254, solid);
    // Torque and speed guides alternate for each tick, the torque one starting from its axis at
    // 172 and the speed one from 93.
    for (int i = 0; i < 9; ++i) {
        add(ticks[i], 172, ticks[i], torque[i], dot);
        add(ticks[i], 93, ticks[i], speed[i], dot);
    }
    return s;
}

} // namespace

// The help window belongs to the test object, while the diagram comes from the shared window
// registry, except in the segment test, which builds its own.
class TestHelp : public QObject {
    Q_OBJECT

    std::unique_ptr<TAideVar> m_help;

private slots:
    void init()
    {
        SharedState = SharedStateData{};
        platform::shownWindows().clear();
        // The default handler closes a shown window at once with result 0. Tests that need to act
        // in a window replace it.
        platform::setModalHandler([](QDialog&) { return 0; });
        m_help = std::make_unique<TAideVar>();
    }

    void cleanup()
    {
        m_help.reset();
        // The registry outlives a single test, so its windows are destroyed here and the next test
        // gets a diagram without captions left from another language.
        ui::Windows::instance().destroyAll();
        // Some tests install handlers that capture their local variables by reference, so none may
        // stay installed once the test has ended.
        platform::setModalHandler({});
    }

    // The samples cover labels that move with the language (Label5 at 376 or 315), one whose
    // trailing blank must survive, a quotation that opens in one label and closes in the next, and
    // one that reads the same in both languages.
    void textsAndPositions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("text");

        QTest::newRow("Label5 French") << int(French) << "Label5" << QPoint(376, 80) << "Ci";
        QTest::newRow("Label5 English") << int(English) << "Label5" << QPoint(315, 80) << "Ci";
        QTest::newRow("Label18 French")
            << int(French) << "Label18" << QPoint(488, 96) << "se réfèrent";
        QTest::newRow("Label18 English") << int(English) << "Label18" << QPoint(430, 96) << "refer";
        QTest::newRow("Label15 keeps its blank")
            << int(English) << "Label15" << QPoint(330, 96) << "Ci, Cf, Vi ";
        QTest::newRow("Label31 English")
            << int(English) << "Label31" << QPoint(313, 232) << "is changed.";
        QTest::newRow("Label25 opens the quote, French")
            << int(French) << "Label25" << QPoint(96, 192)
            << "exactement un tour de l'arbre lent. Dans ce cas retenez l'option \"vitesse et "
               "couple";
        QTest::newRow("Label26 closes the quote, English")
            << int(English) << "Label26" << QPoint(96, 208)
            << "torque and speed\", enter the peak torque and the corresponding speed.";
        QTest::newRow("Label20 English")
            << int(English) << "Label20" << QPoint(8, 136)
            << "Resting periods are those where the torque and/or speed are equal to zero.. These "
               "periods should be";
        QTest::newRow("Label22 same in both")
            << int(English) << "Label22" << QPoint(112, 248) << "Ci";
        QTest::newRow("Label107 French")
            << int(French) << "Label107" << QPoint(56, 488) << "C7 négatif = inversion du couple.";
    }

    void textsAndPositions()
    {
        QFETCH(int, language);
        QFETCH(QString, label);
        QFETCH(QPoint, position);
        QFETCH(QString, text);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        // Applies the language directly, without showing the window, so texts and positions can be
        // read straight afterwards.
        m_help->AideVarActivate();
        auto* l = m_help->findChild<QLabel*>(label);
        // The label is found by object name; stopping here on an unknown name avoids using a null
        // pointer below.
        QVERIFY(l);
        QCOMPARE(l->pos(), position);
        QCOMPARE(l->text(), text);
    }

    void stylesAndCaptions()
    {
        SharedState.CurrentLanguage = English;
        m_help->AideVarActivate();
        QCOMPARE(m_help->windowTitle(), QStringLiteral("VARIABLE PARAMETERS"));
        QCOMPARE(m_help->Label1->font().pixelSize(), 13);
        QVERIFY(m_help->Label1->font().bold());
        QCOMPARE(m_help->Label3->font().pixelSize(), 11);
        QVERIFY(!m_help->Label3->font().bold());
        QVERIFY(m_help->Label17->font().bold());
        // The ampersand is part of the button text and marks the shortcut letter, so it has to be
        // in the expected string.
        QCOMPARE(m_help->BDiag->text(), QStringLiteral("&Diagram"));
        QCOMPARE(m_help->BFermer->text(), QStringLiteral("&Close"));
        QCOMPARE(m_help->BDiag->geometry(), QRect(312, 480, 75, 25));
        QCOMPARE(m_help->BFermer->geometry(), QRect(408, 480, 75, 25));
        QVERIFY(m_help->BDiag->isDefault());
        QCOMPARE(m_help->size(), QSize(556, 528));
    }

    void noTextRunsIntoTheNext_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("French") << int(French);
        QTest::newRow("English") << int(English);
    }

    // Labels that share a line keep their places; the face that stands in
    // for the original one must leave each text clear of the next.
    void noTextRunsIntoTheNext()
    {
        QFETCH(int, language);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        m_help->AideVarActivate();
        const auto labels = m_help->findChildren<QLabel*>();
        for (QLabel* a : labels) {
            if (a->text().isEmpty())
                continue;
            // QRect::right() is x + width - 1, the last column inside the label. A label at x = 8
            // that is 100 wide ends at 107, so its neighbour may start at 108. The label's box is
            // measured, not its letters.
            QVERIFY2(a->geometry().right() < m_help->width(), qPrintable(a->objectName()));
            for (QLabel* b : labels) {
                // Labels share a line when their y is equal. Looking just to the right of a tests
                // each pair once and skips a itself. An empty label on the right still counts as a
                // neighbour.
                if (b->y() == a->y() && b->x() > a->x())
                    QVERIFY2(a->geometry().right() < b->x(),
                             qPrintable(a->objectName() + " / " + b->objectName()));
            }
        }
    }

    // The language is applied at every activation; another value leaves the texts.
    void languageChangeBetweenOpenings()
    {
        SharedState.CurrentLanguage = English;
        ui::ShowHelpWindow(*m_help);
        QCOMPARE(m_help->Label5->x(), 315);
        SharedState.CurrentLanguage = French;
        ui::ShowHelpWindow(*m_help);
        QCOMPARE(m_help->Label5->x(), 376);
        QCOMPARE(m_help->Label10->x(), 112);
        QCOMPARE(m_help->windowTitle(), QStringLiteral("PARAMETRES VARIABLES"));
        QCOMPARE(m_help->Label8->text(), QStringLiteral("exprimés en Nm"));
        // Neither French nor English. The activation must then keep what the last valid one set,
        // here the French position and text.
        SharedState.CurrentLanguage = 7;
        m_help->AideVarActivate();
        QCOMPARE(m_help->Label5->x(), 376);
        QCOMPARE(m_help->Label8->text(), QStringLiteral("exprimés en Nm"));
    }

    void exampleTable_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("1 French") << int(French) << 1
                                  << QStringList{"1", "H1", "C1", "C1", "0", "V1", "accélération"};
        // A period without a comment still has its seventh label, with an empty text, so each row
        // lists seven cells.
        QTest::newRow("2 has no comment")
            << int(English) << 2 << QStringList{"2", "H2", "C2", "C2", "V1", "V1", ""};
        QTest::newRow("6 English")
            << int(English) << 6
            << QStringList{"6", "H6", "C6", "C7", "V2", "V3", "deceleration + acceleration"};
        QTest::newRow("7 French") << int(French) << 7
                                  << QStringList{"7", "H7", "C7", "0", "V3", "V3", "repos"};
        QTest::newRow("9 English")
            << int(English) << 9 << QStringList{"9", "H9", "0", "0", "0", "0", "rest"};
    }

    void exampleTable()
    {
        QFETCH(int, language);
        QFETCH(int, row);
        QFETCH(QStringList, cells);
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        m_help->AideVarActivate();
        const int lefts[] = {24, 104, 184, 248, 320, 384, 416};
        for (int col = 0; col < 7; ++col) {
            // Rows are numbered from 1 in the test data, as in the table's first column, but the
            // array starts at 0.
            QLabel* cell = m_help->ExampleTable[std::size_t(row - 1)][std::size_t(col)];
            QCOMPARE(cell->text(), cells[col]);
            // Rows are 16 pixels apart from y = 320, so row 1 is at 320 and row 9 at 320 + 16 * 8
            // = 448.
            QCOMPARE(cell->pos(), QPoint(lefts[col], 320 + 16 * (row - 1)));
        }
    }

    void enterOpensDiagramEscapeCloses()
    {
        SharedState.CurrentLanguage = English;
        // The diagram that the help's BDiag opens.
        TDiagramme& diagram = *ui::Windows::instance().diagramme();
        // Both flags start with the value that fails, so the test cannot pass if the handler never
        // reaches the help window.
        bool helpUpAfterDiagram = false;
        bool helpUpAfterEscape = true;
        platform::setModalHandler([&](QDialog& window) {
            if (&window == m_help.get()) {
                // Return on the button opens the diagram, whose own modal call enters this handler
                // again and finishes before keyClick returns. The next line therefore sees the
                // help after the diagram has closed.
                QTest::keyClick(m_help->BDiag, Qt::Key_Return);
                helpUpAfterDiagram = m_help->isVisible();
                QTest::keyClick(m_help.get(), Qt::Key_Escape);
                helpUpAfterEscape = m_help->isVisible();
            } else if (&window == &diagram) {
                testing::SaveScreenshot(diagram, QStringLiteral("diagram-en.png"));
            }
            return 0;
        });
        ui::ShowHelpWindow(*m_help);
        // The order of the names shows that the diagram was opened from within the help window.
        QCOMPARE(platform::shownWindows(), (QStringList{"AideVar", "Diagramme"}));
        QVERIFY(helpUpAfterDiagram);
        QVERIFY(!helpUpAfterEscape);
        // The diagram has closed by now, but the registry keeps the object, so its captions can
        // still be read.
        QCOMPARE(diagram.windowTitle(), QStringLiteral("DIAGRAM"));
        QCOMPARE(diagram.Label1->text(),
                 QStringLiteral("DIAGRAM EXAMPLE OF VARIABLE TORQUES AND SPEEDS"));
        QCOMPARE(diagram.Label5->text(), QStringLiteral("Next"));
        QCOMPARE(diagram.Label6->text(), QStringLiteral("cycle"));
        QCOMPARE(diagram.Label4->pos(), QPoint(16, 310));
    }

    void closeButtonClosesTheHelp()
    {
        platform::setModalHandler([&](QDialog& window) {
            QTest::mouseClick(m_help->BFermer, Qt::LeftButton);
            // The result is 1 if the window is still up after the click. ShowHelpWindow hands it
            // back, so the comparison with 0 below fails when the button did not close the help.
            return window.isVisible() ? 1 : 0;
        });
        QCOMPARE(ui::ShowHelpWindow(*m_help), 0);
    }

    void diagramSegments()
    {
        TDiagramme diagram;
        platform::RecordingCanvas canvas;
        // Painting on a recording canvas needs no visible window and gives exact coordinates, free
        // of any effect of rendering.
        diagram.DiagrammePaint(canvas);
        const std::vector<CanvasCall> lines = canvas.lines();
        const std::vector<Segment> expected = ExpectedSegments();
        // Must come before the loop, which indexes both lists up to the expected size.
        QCOMPARE(lines.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // QCOMPARE takes no message of its own, so the coordinates and style use QVERIFY2 to
            // name the segment that differs.
            const QString at = QStringLiteral("segment %1").arg(i);
            QVERIFY2(lines[i].from == expected[i].from, qPrintable(at));
            QVERIFY2(lines[i].to == expected[i].to, qPrintable(at));
            QVERIFY2(lines[i].pen.style == expected[i].style, qPrintable(at));
            QCOMPARE(lines[i].pen.width, 1);
            QCOMPARE(lines[i].pen.color, QColor(Qt::black));
            // The gaps of the dotted lines show the window colour.
            QCOMPARE(lines[i].brush, diagram.palette().color(QPalette::Window));
        }
    }

    void diagramOnScreen()
    {
        SharedState.CurrentLanguage = French;
        // The diagram that the help's BDiag opens.
        TDiagramme& diagram = *ui::Windows::instance().diagramme();
        platform::setModalHandler([&](QDialog& window) {
            if (&window == m_help.get()) {
                testing::SaveScreenshot(*m_help, QStringLiteral("help-fr.png"));
                // Calls the button's handler directly; the key route is covered by the Return
                // test. The diagram's turn comes through the else branch before this call returns.
                m_help->BDiagClick();
            } else {
                testing::SaveScreenshot(diagram, QStringLiteral("diagram-fr.png"));
            }
            return 0;
        });
        ui::ShowHelpWindow(*m_help);
        QCOMPARE(diagram.Label2->text(), QStringLiteral("Vitesses"));
        QCOMPARE(diagram.size(), QSize(533, 363));
        // The box is 505 by 273, which leaves room for the picture's furthest points at x = 467
        // and y = 260. Drawing coordinates count from the box's corner, so (115, 22) lies at (134,
        // 94) in the window.
        QCOMPARE(diagram.PaintBox1->geometry(), QRect(19, 72, 505, 273));
        auto* v2 = diagram.findChild<QLabel*>(QStringLiteral("V2"));
        QVERIFY(v2);
        QCOMPARE(v2->pos(), QPoint(242, 69));
        // The solid speed line at 22 between 95 and 136 is drawn on the paint box.
        const QImage image = diagram.PaintBox1->grab().toImage();
        // The two samples work together: black on the line, and the window colour eight pixels
        // below it, so a box filled entirely with black would fail. Image pixels match drawing
        // coordinates at a display scale of 1.
        QCOMPARE(QColor(image.pixel(115, 22)), QColor(Qt::black));
        QCOMPARE(QColor(image.pixel(115, 30)), diagram.palette().color(QPalette::Window));

        SharedState.CurrentLanguage = English;
        // The new handler just takes the picture and does not open the diagram. Showing the same
        // help object again applies English to it.
        platform::setModalHandler([&](QDialog&) {
            testing::SaveScreenshot(*m_help, QStringLiteral("help-en.png"));
            return 0;
        });
        ui::ShowHelpWindow(*m_help);
    }
};

// Provides main with the QApplication that the widgets need; the .moc include below brings in the
// meta-object code for the class declared in this source.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
