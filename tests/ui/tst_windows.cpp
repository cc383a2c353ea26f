// The program's windows are created on their first use. Whatever the order
// of first use, each window is the one start-up used to create: same parent,
// same object name, and when it is opened the same components, texts,
// places, fonts and pixels as a window created before anything happened.
#include "charts/CycleCode.h"
#include "charts/RendementCode.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/Modal.h"
#include "storage/DataFile.h"
#include "ui/AideCode.h"
#include "ui/DiagrammeCode.h"
#include "ui/FichMDGBCode.h"
#include "ui/Messages.h"
#include "ui/SAISIEUNICode.h"
#include "ui/SAISIEVARCode.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace kalvent;

namespace {

// The windows other than the start form, in the order start-up used to
// create them.
const QStringList kStartOrder{"FichSAISIEUNI", "FichSAISIEVAR", "AideVar", "Diagramme",
                              "RENDEM",        "Cycle",         "FichMDGB"};

// What a window shows while it is up: its own properties, then each
// component and each command, with texts, places, fonts, visibility and
// whether it is enabled.
QString Describe(QWidget& window)
{
    QStringList lines;
    const QWidget* parent = window.parentWidget();
    lines << QStringLiteral("%1 parent=%2 title=%3 size=%4x%5 flags=%6 font=%7")
                 .arg(window.objectName(), parent ? parent->objectName() : QStringLiteral("-"),
                      window.windowTitle())
                 .arg(window.width())
                 .arg(window.height())
                 .arg(int(window.windowFlags()))
                 .arg(window.font().key());
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow())
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text() + (button->isChecked() ? QStringLiteral(" [x]") : QString());
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            text = edit->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            text = box->title();
        else if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i)
                text += list->item(i)->text() + QStringLiteral("|");
        const QRect g = w->geometry();
        lines << QStringLiteral("  %1 %2 (%3,%4 %5x%6) %7%8 font=%9 \"%10\"")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(w->isVisibleTo(&window) ? QStringLiteral("shown")
                                                  : QStringLiteral("hidden"))
                     .arg(w->isEnabled() ? QString() : QStringLiteral(" disabled"))
                     .arg(w->font().key(), text);
    }
    for (QAction* action : window.findChildren<QAction*>())
        lines << QStringLiteral("  action %1 \"%2\"%3%4")
                     .arg(action->objectName(), action->text(),
                          action->isEnabled() ? QString() : QStringLiteral(" disabled"),
                          action->isVisible() ? QString() : QStringLiteral(" hidden"));
    return lines.join(QLatin1Char('\n'));
}

struct Shown {
    QString name;
    QString description;
    QImage image;
};

// One run: the start form is created, then (when `allAtStart`) every other
// window in the order start-up used; then the windows are opened in
// `openings` order, the language alternating from one opening to the next
// (English first). Opening the diagram goes through the help's button.
// Returns what each window showed, in the order the windows came up.
QList<Shown> Run(const QStringList& openings, bool allAtStart, QStringList* created)
{
    SharedState = SharedStateData{};
    // A two-period cycle, so that the cycle diagram has something to draw.
    ApplicationRecord& cycle = SharedState.CurrentApplication;
    cycle.periodCount = 2;
    cycle.duration[0] = 1.5f;
    cycle.duration[1] = 0.5f;
    cycle.torqueStart[0] = 20;
    cycle.torqueEnd[0] = 35;
    cycle.torqueStart[1] = -10;
    cycle.torqueEnd[1] = 0;
    cycle.speedStart[0] = 0;
    cycle.speedEnd[0] = 1500;
    cycle.speedStart[1] = 1500;
    cycle.speedEnd[1] = 0;

    ui::Windows& windows = ui::Windows::instance();
    windows.createAll();
    if (allAtStart) {
        windows.saisieUni();
        windows.saisieVar();
        windows.aideVar();
        windows.diagramme();
        windows.rendem();
        windows.cycle();
        windows.fichMDGB();
    }
    windows.startForm()->show();
    windows.startForm()->VRQLBR1Activate();

    QList<Shown> shown;
    QString opening;
    platform::setModalHandler([&](QDialog& window) {
        QApplication::processEvents();
        shown.append({window.objectName(), Describe(window), window.grab().toImage()});
        if (opening == QLatin1String("Diagramme") && &window == windows.aideVar())
            QTest::mouseClick(windows.aideVar()->BDiag, Qt::LeftButton);
        return 0;
    });
    bool english = true;
    for (const QString& name : openings) {
        opening = name;
        SharedState.CurrentLanguage = english ? English : French;
        english = !english;
        if (name == QLatin1String("FichSAISIEUNI"))
            ui::ShowUniformWindow(*windows.saisieUni());
        else if (name == QLatin1String("FichSAISIEVAR"))
            ui::ShowCycleWindow(*windows.saisieVar());
        else if (name == QLatin1String("AideVar") || name == QLatin1String("Diagramme"))
            ui::ShowHelpWindow(*windows.aideVar());
        else if (name == QLatin1String("RENDEM"))
            charts::OpenEfficiencyWindow(*windows.rendem(), charts::EfficiencyOpener::LoadCycle);
        else if (name == QLatin1String("Cycle"))
            charts::OpenCycleWindow(*windows.cycle());
        else if (name == QLatin1String("FichMDGB"))
            ui::EnglishMessageDlg(QStringLiteral("Do you wish to save it ?"), mtConfirmation,
                                  mbYes | mbNo);
    }
    platform::setModalHandler({});
    *created = windows.creationOrder();
    windows.destroyAll();
    return shown;
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        storage::SetDataDirectory(m_dir.path());
    }

    void cleanup()
    {
        platform::setModalHandler({});
        ui::Windows::instance().destroyAll();
    }

    // Start-up creates the start form alone; each accessor creates its
    // window once, with the start form as parent, and hands out that one.
    void eachWindowOnceOnFirstUse()
    {
        ui::Windows& windows = ui::Windows::instance();
        windows.createAll();
        ui::TVRQLBR1* start = windows.startForm();
        QVERIFY(start);
        QCOMPARE(windows.creationOrder(), (QStringList{"VRQLBR1"}));
        QWidget* const firstUse[] = {windows.fichMDGB(),  windows.cycle(),  windows.diagramme(),
                                     windows.saisieVar(), windows.rendem(), windows.saisieUni(),
                                     windows.aideVar()};
        const QStringList expected{"VRQLBR1",       "FichMDGB", "Cycle",         "Diagramme",
                                   "FichSAISIEVAR", "RENDEM",   "FichSAISIEUNI", "AideVar"};
        QCOMPARE(windows.creationOrder(), expected);
        for (QWidget* window : firstUse) {
            QVERIFY(window);
            QCOMPARE(window->parentWidget(), start);
            QVERIFY(!window->isVisible());
        }
        // A second use hands out the same windows and creates nothing.
        QCOMPARE(windows.fichMDGB(), firstUse[0]);
        QCOMPARE(windows.saisieUni(), firstUse[5]);
        QCOMPARE(&ui::FichMDGB(), firstUse[0]);
        windows.createAll();
        QCOMPARE(windows.startForm(), start);
        QCOMPARE(windows.creationOrder(), expected);
    }

    // The windows reach one another through the registry: the load-cycle
    // window opened from the start form opens the registry's help, diagram,
    // cycle and efficiency windows, created at that moment.
    void openedFromOneAnother()
    {
        ui::Windows& windows = ui::Windows::instance();
        windows.createAll();
        ui::TVRQLBR1& start = *windows.startForm();
        start.show();
        start.VRQLBR1Activate();
        QList<QDialog*> up;
        platform::setModalHandler([&](QDialog& window) {
            up << &window;
            if (&window == windows.saisieVar()) {
                ui::TFichSAISIEVAR& w = *windows.saisieVar();
                w.Aide1->trigger();
                w.Rendement1Click(); // the menu command is enabled once sized
            } else if (&window == windows.aideVar()) {
                windows.aideVar()->BDiagClick();
            }
            return 0;
        });
        start.RGLang->item(1)->click();
        start.RGMENU1->item(0)->click();
        start.RGUNIVAR->item(1)->click();
        QTest::mouseClick(start.BOK, Qt::LeftButton);
        QCOMPARE(windows.creationOrder(),
                 (QStringList{"VRQLBR1", "FichSAISIEVAR", "AideVar", "Diagramme", "RENDEM"}));
        QCOMPARE(up, (QList<QDialog*>{windows.saisieVar(), windows.aideVar(), windows.diagramme(),
                                      windows.rendem()}));
        for (QDialog* window : up)
            QCOMPARE(window->parentWidget(), &start);
    }

    // Rows: every rotation of the start-up order and of its reverse, so that
    // each window is opened first, last and at every place between, and
    // every two windows are opened in both orders.
    void sameStateInEveryOrder_data()
    {
        QTest::addColumn<QStringList>("openings");
        for (int reversed = 0; reversed < 2; ++reversed) {
            QStringList order = kStartOrder;
            if (reversed)
                std::reverse(order.begin(), order.end());
            for (int k = 0; k < order.size(); ++k) {
                QStringList rotated = order.mid(k) + order.mid(0, k);
                const QString row = rotated.join(QLatin1Char(' '));
                QTest::newRow(qPrintable(row)) << rotated;
            }
        }
    }
    void sameStateInEveryOrder()
    {
        QFETCH(QStringList, openings);
        QStringList createdAtStart;
        const QList<Shown> atStart = Run(openings, true, &createdAtStart);
        QCOMPARE(createdAtStart, QStringList{"VRQLBR1"} + kStartOrder);
        QStringList createdOnUse;
        const QList<Shown> onUse = Run(openings, false, &createdOnUse);

        // Created in the order of first use; the diagram comes through the
        // help, which is created first when it is not there yet.
        QStringList expected{"VRQLBR1"};
        for (const QString& name : openings) {
            if (name == QLatin1String("Diagramme") && !expected.contains(QStringLiteral("AideVar")))
                expected << QStringLiteral("AideVar");
            if (!expected.contains(name))
                expected << name;
        }
        QCOMPARE(createdOnUse, expected);

        QCOMPARE(onUse.size(), atStart.size());
        QVERIFY(atStart.size() > openings.size()); // the help comes up with the diagram
        for (qsizetype i = 0; i < atStart.size(); ++i) {
            QCOMPARE(onUse[i].name, atStart[i].name);
            QCOMPARE(onUse[i].description, atStart[i].description);
            QVERIFY2(onUse[i].image == atStart[i].image, qPrintable(atStart[i].name));
        }
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
