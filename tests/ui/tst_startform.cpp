/*
 * Drives the start form with simulated mouse clicks and checks what it shows, which boxes and
 * entry windows it opens, and what it does to the data file. One form instance serves the whole
 * run, so init() rebuilds the state around it before a test: shared state, an empty data file in a
 * temporary directory, cleared recordings and scripted answers for boxes and modal windows. A
 * typical test saves sample records, picks a language, then a menu item, then a sort order, and
 * reads back the widgets, the recorded boxes and the file. Qt Test runs the slots in declaration
 * order, and the one that ends the program has to stay last.
 */
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "storage/DataFile.h"
#include "storage/Windows1252.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace kalvent;
using platform::Box;
using ui::TVRQLBR1;

namespace {

// A sample record in short form. The strings are UTF-8 literals and Save() converts them; uniform
// selects between one period of constant values and two periods with rising torque.
struct Saved {
    const char* reference;
    const char* customer;
    bool uniform;
};

// Appends one application to the data file as an entry window saves it.
void Save(const Saved& s)
{
    ApplicationRecord r;
    // Text is stored as Windows-1252, so the UTF-8 literal has to be converted: the é of "Carré"
    // goes from two bytes, C3 A9, to the single byte E9.
    r.reference.assign(storage::ToWindows1252(QString::fromUtf8(s.reference)));
    r.customer.assign(storage::ToWindows1252(QString::fromUtf8(s.customer)));
    r.referenceShaft = 1;
    r.ratioIndex = 2;
    r.sector = 360;
    r.life = 25000;
    // The period data is what tells the two kinds apart: the reading test expects a uniform record
    // to open FichSAISIEUNI and the other kind to open FichSAISIEVAR.
    if (s.uniform) {
        r.periodCount = 1;
        r.duration[0] = 1;
        r.torqueStart[0] = r.torqueEnd[0] = 20;
        r.speedStart[0] = r.speedEnd[0] = 100;
    } else {
        r.periodCount = 2;
        // Two equal periods of duration 2, each with torque going from 10 to 30 at a steady speed
        // of 500, so only the torque varies.
        for (int i = 0; i < 2; ++i) {
            r.duration[i] = 2;
            r.torqueStart[i] = 10;
            r.torqueEnd[i] = 30;
            r.speedStart[i] = r.speedEnd[i] = 500;
        }
    }
    // SaveApplication() is given no record, only the mode, so the record travels through the
    // shared state. Calling Save() therefore overwrites CurrentApplication.
    SharedState.CurrentApplication = r;
    storage::SaveApplication(storage::SaveMode::Append);
}

// File order, with zero-based record numbers 0 to 4. It is sorted neither by reference nor by
// customer, so a listing in the right order must come from the form's own sorting. Changing an
// entry shifts the rows that listing, reading and deleting expect.
const Saved kFive[] = {
    {"R-300", "Dupont", true}, {"A-100", "Martin", false}, {"M-200", "Bernard", true},
    {"Z-900", "Carré", true},  {"B-150", "Arnaud", true},
};

// Clicks a push button after checking that a user could. A failed QVERIFY in a helper returns from
// the helper only: the failure is recorded, and the calling test goes on to its next line.
void Click(QAbstractButton* button)
{
    QVERIFY(button);
    // A hidden or disabled button would not react to the click, and the test would then fail later
    // with a less telling message; here the button's object name is reported.
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Clicks a radio item on its round indicator, where a person aims.
void Pick(ui::RadioGroup* group, int item)
{
    // Items are counted from 0, as in itemIndex(), where -1 means that nothing is selected.
    QRadioButton* button = group->item(item);
    QVERIFY(button);
    QVERIFY2(button->isVisible() && button->isEnabled(), qPrintable(button->objectName()));
    // Without a position, mouseClick() aims at the centre of the widget, which may fall to the
    // right of a short caption, where a radio button does not respond.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Selects a grid row by a click in its first column. Rows count from 1 here, like SGRow(), while
// the model counts from 0: row 3 is model index 2.
void ClickRow(QTableWidget* grid, int row)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
    // visualRect() gives viewport coordinates and the viewport is what receives mouse events, so
    // the click goes there and not to the table itself.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

// Reads one column from top to bottom, both indexes counted from 0. Each cell must hold an item,
// because item() returns null for an unset cell.
QStringList Column(QTableWidget* grid, int col)
{
    QStringList texts;
    for (int row = 0; row < grid->rowCount(); ++row)
        texts << grid->item(row, col)->text();
    return texts;
}

// Counts records from the file size alone, without going through the storage reader. The division
// drops an incomplete trailing record, and a missing file has size 0 and so counts as 0.
int RecordCount()
{
    return static_cast<int>(QFileInfo(storage::DataFilePath()).size() / kRecordSize);
}

} // namespace

// Fixture around the single start form. Handlers installed in init() capture this object and read
// its members when called, so a test can change the answer or the callback after init() has run
// and still affect the next box or window.
class TestStartForm : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Borrowed from ui::Windows: set in initTestCase(), valid until cleanupTestCase() destroys the
    // windows, and not to be deleted here.
    TVRQLBR1* f = nullptr;
    // Answer of the confirmation question; every other box answers OK.
    int m_questionAnswer = mrYes;
    // Run while an entry window is up.
    std::function<void(QDialog&)> m_whileUp;

    // Refers to the live recording, not to a snapshot, so it also shows boxes raised after the
    // call. init() empties it, which lets tests count from index 0.
    const std::vector<platform::BoxCall>& boxes() { return platform::recordedBoxes(); }

    // Works only while the language panel is showing, since Pick() insists on a visible button.
    void chooseLanguage(int language) { Pick(f->RGLang, language); }
    // Opens the record browser with menu item 1 (read) or 2 (delete). The language has to come
    // first because the menu stays hidden until one is picked. The grid is still hidden
    // afterwards; a pick in RGClass fills it.
    void openBrowser(int language, int menuItem)
    {
        chooseLanguage(language);
        Pick(f->RGMENU1, menuItem);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before any window is created, so that file access by the form lands in the temporary
        // directory and not in a user's data.
        storage::SetDataDirectory(m_dir.filePath(QStringLiteral("VRQL")));
        ui::Windows::instance().createAll();
        f = ui::Windows::instance().startForm();
        QVERIFY(f);
        f->show();
        // The activation step is called directly, not left to the window system; init() does the
        // same before each test.
        f->VRQLBR1Activate();
    }
    void cleanupTestCase() { ui::Windows::instance().destroyAll(); }

    void init()
    {
        // Qt Test calls init() before each test function and again before each data row, so rows
        // do not see each other's records, boxes or selections.
        SharedState = SharedStateData{};
        // Removing the file and then recreating it leaves one without records. emptyFile relies on
        // that, and the other tests rely on their own Save() calls being the only content.
        QFile::remove(storage::DataFilePath());
        storage::EnsureDataFile();
        platform::recordedBoxes().clear();
        platform::shownWindows().clear();
        m_questionAnswer = mrYes;
        // reading stores a lambda here that refers to its local variables. It has to be dropped
        // before another window can open, or it would write to variables that no longer exist.
        m_whileUp = {};
        // Only a box offering exactly Yes and No gets the test's answer. An error box with a lone
        // OK button receives mrOk, whatever m_questionAnswer holds.
        platform::setBoxScript([this](const platform::BoxCall& call) {
            return call.buttons == unsigned(mbYes | mbNo) ? m_questionAnswer : int(mrOk);
        });
        // Returns at once with result 0, so a click that opens an entry window comes back without
        // anyone closing it. The callback runs first, while the form is still waiting for the
        // window.
        platform::setModalHandler([this](QDialog& window) {
            if (m_whileUp)
                m_whileUp(window);
            return 0;
        });
        f->RGMENU1->clearSelection();
        f->RGClass->clearSelection();
        // Hidden by hand because the English welcome panel stays visible when the form returns to
        // the language choice, as newApplication checks. Otherwise an English test would break
        // startState or a French row after it.
        f->PnlTxtG->hide();
        // Comes after the selections are cleared and brings back the language panel, from which
        // nearly every path in these tests starts.
        f->VRQLBR1Activate();
    }
    void cleanup()
    {
        // Both handlers capture this object, so they are removed as soon as a test ends, also when
        // it failed.
        platform::setBoxScript({});
        platform::setModalHandler({});
    }

    // Start-up creates the start form alone; each other window comes at its
    // first use (tst_windows opens them in every order).
    void windowsCreatedInOrder()
    {
        // Has to run before the tests that open entry windows: those windows are created on first
        // use and would lengthen the list.
        QCOMPARE(ui::Windows::instance().creationOrder(), (QStringList{"VRQLBR1"}));
    }

    void createdForm()
    {
        QCOMPARE(f->windowTitle(), QStringLiteral("KALVENT2"));
        QVERIFY(QFile::exists(storage::DataFilePath()));
        QVERIFY(f->Label26->text().isEmpty());
        QCOMPARE(f->Label7->text(), QStringLiteral("03-10-2008"));
        QCOMPARE(f->Label1->text(), platform::MakerCompanyName());
        // The counterpart is in quit, which expects the same picture to be null once the program
        // has been ended from the menu.
        QVERIFY(!platform::SheetPicture().isNull());
        // Sized to its contents: the corner label is the last pixel.
        QCOMPARE(f->size(),
                 QSize(f->LblASR->geometry().right() + 1, f->LblASR->geometry().bottom() + 1));
        // QRect::right() is left + width - 1, hence the + 1 in the size above: a label at x = 742
        // and 60 wide has right() = 801 and needs a form 802 wide.
        QCOMPARE(f->LblASR->pos(), QPoint(742, 385));
    }

    // Object names with the expected x, y, width and height. geometry() is relative to the parent
    // widget, so for a control inside a panel these are positions in that panel, not in the form.
    void geometry_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::newRow("RGMENU1") << "RGMENU1" << QRect(208, 275, 249, 105);
        QTest::newRow("RGUNIVAR") << "RGUNIVAR" << QRect(488, 278, 217, 57);
        QTest::newRow("BOK") << "BOK" << QRect(552, 348, 75, 25);
        QTest::newRow("Panel1") << "Panel1" << QRect(208, 112, 521, 281);
        QTest::newRow("SG") << "SG" << QRect(32, 80, 465, 193);
        QTest::newRow("RGClass") << "RGClass" << QRect(16, 8, 161, 57);
        QTest::newRow("BOK0") << "BOK0" << QRect(248, 32, 75, 25);
        QTest::newRow("BAnnul") << "BAnnul" << QRect(400, 32, 75, 25);
        QTest::newRow("PnlLang") << "PnlLang" << QRect(360, 168, 137, 113);
        QTest::newRow("RGLang") << "RGLang" << QRect(16, 40, 105, 57);
        QTest::newRow("PnlTxtF") << "PnlTxtF" << QRect(208, 112, 513, 161);
        QTest::newRow("PnlTxtG") << "PnlTxtG" << QRect(208, 112, 513, 161);
        QTest::newRow("Image4") << "Image4" << QRect(40, 32, 105, 97);
        QTest::newRow("Image3") << "Image3" << QRect(40, 152, 105, 97);
        QTest::newRow("Image2") << "Image2" << QRect(40, 280, 105, 97);
    }
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        auto* w = f->findChild<QWidget*>(name);
        QVERIFY(w);
        QCOMPARE(w->geometry(), rect);
    }

    // Later components cover earlier ones: the browser above everything,
    // the language panel above the welcome panels and the menu.
    void stacking()
    {
        // Among sibling widgets Qt paints in the order of children(), so a higher index lies on
        // top. indexOf() gives -1 for anything else, so the widgets compared must be direct
        // children of the form.
        const QObjectList& children = f->children();
        const auto at = [&](QWidget* w) { return children.indexOf(w); };
        QVERIFY(at(f->PnlTxtG) < at(f->PnlTxtF));
        QVERIFY(at(f->PnlTxtF) < at(f->RGMENU1));
        QVERIFY(at(f->RGMENU1) < at(f->RGUNIVAR));
        QVERIFY(at(f->RGUNIVAR) < at(f->BOK));
        QVERIFY(at(f->BOK) < at(f->PnlLang));
        QVERIFY(at(f->PnlLang) < at(f->Panel1));
    }

    // The state init() leaves: only the language can be chosen. BOK is visible but disabled, and
    // the prompt appears in both languages because none has been picked yet.
    void startState()
    {
        QVERIFY(f->PnlLang->isVisible());
        QVERIFY(f->RGLang->item(0)->isEnabled());
        QVERIFY(!f->RGMENU1->isVisible());
        QVERIFY(!f->RGUNIVAR->isVisible());
        QVERIFY(!f->PnlTxtF->isVisible());
        QVERIFY(!f->PnlTxtG->isVisible());
        QVERIFY(!f->Panel1->isVisible());
        QVERIFY(f->BOK->isVisible());
        QVERIFY(!f->BOK->isEnabled());
        QCOMPARE(f->Label16->text(), QString::fromUtf8("Sélection de la langue"));
        QCOMPARE(f->Label17->text(), QStringLiteral("Selection of language"));
        // text() keeps the & that marks the keyboard shortcut, so the expected captions include
        // it.
        QCOMPARE(f->RGLang->item(0)->text(), QString::fromUtf8("&Français"));
        QCOMPARE(f->RGLang->item(1)->text(), QStringLiteral("&English"));
    }

    // Language 0 is French and 1 is English, the same numbers as the RGLang items and
    // SharedState.CurrentLanguage. The menu texts are in item order, which other tests use as 0
    // new, 1 read, 2 delete and 3 exit.
    void languageTexts_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("sortCaption");
        QTest::addColumn<QStringList>("sortItems");
        QTest::newRow("French")
            << 0
            << QStringList{"&nouvelle application",
                           QString::fromUtf8("&lire une application enregistrée sur disque"),
                           QString::fromUtf8("e&ffacer une application enregistrée sur disque"),
                           "&quitter KALVENT"}
            << QStringList{"&vitesse et couple constant",
                           "&cycle de couple et/ou vitesse variables"}
            << "&Annuler"
            << "Classement par"
            << QStringList{QString::fromUtf8("&Références alphabétiques"),
                           "&Clients alphabétiques"};
        QTest::newRow("English") << 1
                                 << QStringList{"&new application", "&read a recorded application",
                                                "&delete a recorded application", "&exit KALVENT"}
                                 << QStringList{"&uniform speed and torque",
                                                "&cycle of variable speed and/or torque"}
                                 << "&Cancel"
                                 << "Classification by"
                                 << QStringList{"alphabetic &references", "&alphabetic &customers"};
    }
    void languageTexts()
    {
        QFETCH(int, language);
        QFETCH(QStringList, menu);
        QFETCH(QStringList, kinds);
        QFETCH(QString, cancel);
        QFETCH(QString, sortCaption);
        QFETCH(QStringList, sortItems);
        chooseLanguage(language);
        QCOMPARE(int(SharedState.CurrentLanguage), language);
        QVERIFY(!f->PnlLang->isVisible());
        QCOMPARE(f->PnlTxtF->isVisible(), language == 0);
        QCOMPARE(f->PnlTxtG->isVisible(), language == 1);
        QVERIFY(f->RGMENU1->isVisible());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(f->RGMENU1->item(i)->text(), menu[i]);
        // RGUNIVAR and RGClass are still hidden at this point. Their captions must change with the
        // language pick already, not when the groups are first shown.
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(f->RGUNIVAR->item(i)->text(), kinds[i]);
            QCOMPARE(f->RGClass->item(i)->text(), sortItems[i]);
        }
        QCOMPARE(f->BAnnul->text(), cancel);
        QCOMPARE(f->RGClass->title(), sortCaption);
    }

    void welcomePanels_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("productLeft");
        QTest::newRow("French") << "PnlTxtF" << 9
                                << QString::fromUtf8("Bienvenue dans notre logiciel de sélection "
                                                     "pour servo-réducteurs")
                                << 320;
        QTest::newRow("English")
            << "PnlTxtG" << 6
            << "Welcome to our sizing software for our precision line of servo-gearboxes" << 352;
    }
    void welcomePanels()
    {
        QFETCH(QString, panel);
        QFETCH(int, lines);
        QFETCH(QString, first);
        QFETCH(int, productLeft);
        auto* p = f->findChild<QFrame*>(panel);
        QVERIFY(p);
        auto* line1 = p->findChild<QLabel*>(panel + "Line1");
        QVERIFY(line1);
        QCOMPARE(line1->text(), first);
        QCOMPARE(line1->pos(), QPoint(8, 8));
        // Lines are labels named after the panel with a running number. Finding the last and
        // missing the next fixes the count: PnlTxtFLine9 exists and PnlTxtFLine10 does not.
        QVERIFY(p->findChild<QLabel*>(panel + "Line" + QString::number(lines)));
        QVERIFY(!p->findChild<QLabel*>(panel + "Line" + QString::number(lines + 1)));
        // Searched from the panel, not from the form, because both welcome panels hold a label
        // with this name and the expected left edge differs: 320 in French, 352 in English.
        auto* product = p->findChild<QLabel*>("LblKALVENT");
        QCOMPARE(product->text(), QStringLiteral("KALVENT"));
        QCOMPARE(product->pos(), QPoint(productLeft, 6));
        QVERIFY(product->font().italic());
        QCOMPARE(product->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    // Crosses both languages with both kinds to show that the entry window depends on the kind
    // alone.
    void newApplication_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("window");
        QTest::newRow("French, uniform") << 0 << 0 << "FichSAISIEUNI";
        QTest::newRow("French, cycle") << 0 << 1 << "FichSAISIEVAR";
        QTest::newRow("English, uniform") << 1 << 0 << "FichSAISIEUNI";
        QTest::newRow("English, cycle") << 1 << 1 << "FichSAISIEVAR";
    }
    void newApplication()
    {
        QFETCH(int, language);
        QFETCH(int, kind);
        QFETCH(QString, window);
        chooseLanguage(language);
        Pick(f->RGMENU1, 0);
        // MenuMode is the item index plus one: item 0 gives 1 here, and browserOpens expects 2 and
        // 3 for items 1 and 2.
        QCOMPARE(int(SharedState.MenuMode), 1);
        QVERIFY(f->RGUNIVAR->isVisible());
        // No kind is preselected, and BOK stays disabled until one is picked, so an entry window
        // cannot open without a kind.
        QCOMPARE(f->RGUNIVAR->itemIndex(), -1);
        QVERIFY(!f->BOK->isEnabled());
        Pick(f->RGUNIVAR, kind);
        QVERIFY(f->BOK->isEnabled());
        Click(f->BOK);
        // Compares the whole list, so a second window opened by the same click would fail too.
        QCOMPARE(platform::shownWindows(), QStringList{window});
        // Back from the entry window: the language panel again, the menu
        // keeps its item; the English welcome panel stays under it.
        QVERIFY(f->PnlLang->isVisible());
        QVERIFY(!f->RGUNIVAR->isVisible());
        QVERIFY(!f->BOK->isEnabled());
        QVERIFY(!f->Panel1->isVisible());
        QCOMPARE(f->RGMENU1->itemIndex(), 0);
        QVERIFY(!f->PnlTxtF->isVisible());
        QCOMPARE(f->PnlTxtG->isVisible(), language == 1);
        // The language can be picked again.
        chooseLanguage(1 - language);
        // 1 - language turns 0 into 1 and 1 into 0, so the second pick is a real change and not a
        // repeat.
        QCOMPARE(int(SharedState.CurrentLanguage), 1 - language);
    }

    // The two browser modes differ in the menu: reading clears its selection to -1, while deleting
    // keeps item 2 selected as long as the browser is open.
    void browserOpens_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("menuSelection");
        QTest::newRow("read") << 1 << 2 << -1;
        QTest::newRow("delete") << 2 << 3 << 2;
    }
    void browserOpens()
    {
        QFETCH(int, item);
        QFETCH(int, mode);
        QFETCH(int, menuSelection);
        for (const Saved& s : kFive)
            Save(s);
        openBrowser(0, item);
        QCOMPARE(int(SharedState.MenuMode), mode);
        QVERIFY(f->Panel1->isVisible());
        // The grid and BOK0 wait for a sort order; listing checks that a pick in RGClass makes
        // them available.
        QVERIFY(!f->SG->isVisible());
        QVERIFY(!f->BOK0->isEnabled());
        QVERIFY(!f->BOK->isEnabled());
        QVERIFY(!f->PnlTxtF->isVisible());
        QVERIFY(!f->PnlTxtG->isVisible());
        QCOMPARE(f->RGMENU1->itemIndex(), menuSelection);
    }

    // Expected orders for the records of kFive. By customer the names run Arnaud, Bernard, Carré,
    // Dupont, Martin, which puts B-150 first and A-100 last.
    void listing_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("references");
        QTest::newRow("by reference, French")
            << 0 << 0 << QStringList{QString::fromUtf8("Référence"), "Client"}
            << QStringList{"A-100", "B-150", "M-200", "R-300", "Z-900"};
        QTest::newRow("by customer, English")
            << 1 << 1 << QStringList{"Reference", "Customer"}
            << QStringList{"B-150", "M-200", "Z-900", "R-300", "A-100"};
    }
    void listing()
    {
        QFETCH(int, language);
        QFETCH(int, order);
        QFETCH(QStringList, header);
        QFETCH(QStringList, references);
        for (const Saved& s : kFive)
            Save(s);
        openBrowser(language, 1);
        Pick(f->RGClass, order);
        QVERIFY(f->SG->isVisible());
        QVERIFY(f->BOK0->isEnabled());
        // The header is separate from the rows in a QTableWidget, so five records give exactly
        // five rows.
        QCOMPARE(f->SG->rowCount(), 5);
        QCOMPARE(f->SG->horizontalHeaderItem(0)->text(), header[0]);
        QCOMPARE(f->SG->horizontalHeaderItem(1)->text(), header[1]);
        QCOMPARE(Column(f->SG, 0), references);
        // The first record is current without a click, which is why BOK0 can be enabled at once.
        QCOMPARE(f->SGRow(), 1);
        QCOMPARE(f->SG->columnWidth(0), 215);
        QCOMPARE(f->SG->rowHeight(0), 16);
        QVERIFY(boxes().empty());
    }

    // Rows refer to the grid sorted by reference, not to the file. A-100 is grid row 1 but record
    // 1 counted from 0, and R-300 is grid row 4 but record 0, so a wrong mapping from row to
    // record would load another application.
    void reading_data()
    {
        QTest::addColumn<int>("row"); // 0: BOK0 at once
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("window");
        QTest::newRow("row 1 at once") << 0 << "A-100"
                                       << "FichSAISIEVAR";
        QTest::newRow("row 3 clicked") << 3 << "M-200"
                                       << "FichSAISIEUNI";
        QTest::newRow("row 4 clicked, accented customer") << 4 << "R-300"
                                                          << "FichSAISIEUNI";
    }
    void reading()
    {
        QFETCH(int, row);
        QFETCH(QString, reference);
        QFETCH(QString, window);
        for (const Saved& s : kFive)
            Save(s);
        openBrowser(0, 1);
        Pick(f->RGClass, 0);
        if (row > 0) {
            ClickRow(f->SG, row);
            QCOMPARE(f->SGRow(), row);
        }
        QString seenReference;
        bool panelHidden = false;
        // Looks at the state from inside the Click() below, while the entry window is up; after it
        // returns, the form has already gone back to the language choice. The captured locals
        // outlive that click.
        m_whileUp = [&](QDialog&) {
            seenReference = QString::fromStdString(SharedState.Reference);
            panelHidden = !f->Panel1->isVisible();
        };
        Click(f->BOK0);
        QCOMPARE(platform::shownWindows(), QStringList{window});
        QCOMPARE(seenReference, reference);
        QVERIFY(panelHidden);
        QCOMPARE(f->RGClass->itemIndex(), -1);
        QCOMPARE(f->RGMENU1->itemIndex(), -1);
        QVERIFY(f->PnlLang->isVisible());
        // Reading must leave the file alone: still five records.
        QCOMPARE(RecordCount(), 5);
    }

    void emptyFile_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("French") << 0 << "Aucun enregistrement disponible.";
        QTest::newRow("English") << 1 << "No record available.";
    }
    void emptyFile()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        openBrowser(language, 1);
        // The file is looked at when a sort order is picked, so the message comes here and not
        // when the browser opens. The browser then closes by itself.
        Pick(f->RGClass, 0);
        QCOMPARE(boxes().size(), 1u);
        QCOMPARE(boxes()[0].box, Box::Standard);
        QCOMPARE(boxes()[0].kind, int(mtError));
        QCOMPARE(boxes()[0].buttons, unsigned(mbOK));
        QCOMPARE(boxes()[0].text, message);
        QVERIFY(!f->SG->isVisible());
        QVERIFY(!f->Panel1->isVisible());
        QVERIFY(f->PnlLang->isVisible());
    }

    // Only Yes deletes; No and a box closed unanswered both keep the record. Rows that delete
    // nothing carry an empty notice, which the test does not compare.
    void deleting_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<int>("questionBox"); // Box
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("notice");
        const QString fr = QString::fromUtf8("Etes vous sur de vouloir effacer l'application :\n\n"
                                             "Référence : M-200\nClient : Bernard");
        const QString en = QStringLiteral("Are you sure you want to delete application\n\n"
                                          "Reference : M-200\nCustomer : Bernard");
        QTest::newRow("French, Yes") << 0 << int(mrYes) << true << int(Box::Standard) << fr
                                     << QString::fromUtf8("Application effacée");
        QTest::newRow("French, No")
            << 0 << int(mrNo) << false << int(Box::Standard) << fr << QString();
        QTest::newRow("English, Yes")
            << 1 << int(mrYes) << true << int(Box::English) << en << "Application deleted";
        QTest::newRow("English, No")
            << 1 << int(mrNo) << false << int(Box::English) << en << QString();
        QTest::newRow("English, closed unanswered")
            << 1 << int(mrCancel) << false << int(Box::English) << en << QString();
    }
    void deleting()
    {
        QFETCH(int, language);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        QFETCH(int, questionBox);
        QFETCH(QString, question);
        QFETCH(QString, notice);
        for (const Saved& s : kFive)
            Save(s);
        // Taken before the form touches the file, to compare whole records byte for byte
        // afterwards.
        const std::vector<RecordBytes> before = storage::ReadAllRecords();
        m_questionAnswer = answer;
        openBrowser(language, 2);
        Pick(f->RGClass, 0);
        ClickRow(f->SG, 3); // M-200, record 2
        Click(f->BOK0);

        // The question always comes first, as box 0; the notice follows as box 1 only when
        // something was deleted.
        QCOMPARE(boxes().size(), deleted ? 2u : 1u);
        QCOMPARE(int(boxes()[0].box), questionBox);
        QCOMPARE(boxes()[0].kind, int(mtWarning));
        QCOMPARE(boxes()[0].buttons, unsigned(mbYes | mbNo));
        QCOMPARE(boxes()[0].text, question);
        const std::vector<RecordBytes> after = storage::ReadAllRecords();
        if (deleted) {
            QCOMPARE(boxes()[1].box, Box::Plain);
            QCOMPARE(boxes()[1].text, notice);
            QCOMPARE(after.size(), 4u);
            // The records behind the deleted one move up by one and keep their order: with M-200
            // gone from index 2, Z-900 moves there from index 3.
            QCOMPARE(after[2], before[3]);
        } else {
            QVERIFY(after == before);
        }
        QVERIFY(!f->Panel1->isVisible());
        QVERIFY(f->PnlLang->isVisible());
        QCOMPARE(f->RGMENU1->itemIndex(), -1);
        // The temporary file must be gone whether the record was deleted or kept.
        QVERIFY(!QFile::exists(storage::TemporaryFilePath()));
    }

    // A deletion the system refuses leaves the file as it was and says so.
    void deletionRefused()
    {
        for (const Saved& s : kFive)
            Save(s);
        const std::vector<RecordBytes> before = storage::ReadAllRecords();
        // Fails the deletion just after the temporary file is created, before it can take the
        // place of the data file. init() has set the answer to Yes, so the question does not stop
        // it earlier.
        storage::SetFaultHook([](storage::FaultPoint point) {
            if (point == storage::FaultPoint::TemporaryCreated)
                throw storage::StorageError("Provis.Dat: No space left on device");
        });
        openBrowser(0, 2);
        Pick(f->RGClass, 0);
        Click(f->BOK0);
        // Removed before the first check, because a failed QCOMPARE leaves the function at once
        // and init() does not reset the hook; later tests would then run with the fault still in
        // place.
        storage::SetFaultHook({});
        QCOMPARE(boxes().size(), 2u);
        QCOMPARE(boxes()[1].box, Box::Plain);
        QVERIFY(boxes()[1].text.startsWith(QString::fromUtf8("Effacement non effectué")));
        QVERIFY(storage::ReadAllRecords() == before);
    }

    // A deletion whose directory sync fails after the rename is done: the
    // notice says so, and a warning with the reason follows it.
    void deletionDoneWithWarning_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("warningBox"); // Box
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("warning");
        QTest::newRow("French") << 0 << int(Box::Standard)
                                << QString::fromUtf8("Application effacée")
                                << QString::fromUtf8("La modification est faite, mais une étape "
                                                     "suivante a échoué :");
        QTest::newRow("English") << 1 << int(Box::English) << "Application deleted"
                                 << "The change was made, but a later step failed:";
    }
    void deletionDoneWithWarning()
    {
        QFETCH(int, language);
        QFETCH(int, warningBox);
        QFETCH(QString, notice);
        QFETCH(QString, warning);
        for (const Saved& s : kFive)
            Save(s);
        const std::vector<RecordBytes> before = storage::ReadAllRecords();
        // Throws after the rename, when the new file is already in place. The deletion can no
        // longer be undone, so the form has to report success and the failure, not a refusal.
        storage::SetFaultHook([](storage::FaultPoint point) {
            if (point == storage::FaultPoint::Renamed)
                throw storage::StorageError("VRQL: cannot sync: Input/output error");
        });
        openBrowser(language, 2);
        Pick(f->RGClass, 0);
        Click(f->BOK0);
        storage::SetFaultHook({});
        // Three boxes in order: the question, the notice that the record is deleted, then the
        // warning.
        QCOMPARE(boxes().size(), 3u);
        QCOMPARE(boxes()[1].box, Box::Plain);
        QCOMPARE(boxes()[1].text, notice);
        QCOMPARE(int(boxes()[2].box), warningBox);
        QCOMPARE(boxes()[2].kind, int(mtWarning));
        QCOMPARE(boxes()[2].buttons, unsigned(mbOK));
        // Only the two ends are compared: the translated sentence at the start and the reason from
        // the thrown error at the end. On failure the full text is printed.
        QVERIFY2(boxes()[2].text.startsWith(warning) &&
                     boxes()[2].text.endsWith("Input/output error"),
                 qPrintable(boxes()[2].text));
        // No row was clicked, so the first listed one, A-100, is deleted; here only the count is
        // checked.
        QCOMPARE(storage::ReadAllRecords().size(), before.size() - 1);
    }

    void cancelBrowser_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("item");
        QTest::newRow("French, delete") << 0 << 2;
        QTest::newRow("English, read") << 1 << 1;
    }
    void cancelBrowser()
    {
        QFETCH(int, language);
        QFETCH(int, item);
        for (const Saved& s : kFive)
            Save(s);
        openBrowser(language, item);
        Pick(f->RGClass, 1);
        // Cancel comes after a sort order has been picked, so there is a filled grid and a
        // selection to clear.
        Click(f->BAnnul);
        QVERIFY(!f->Panel1->isVisible());
        QCOMPARE(f->RGClass->itemIndex(), -1);
        QCOMPARE(f->RGMENU1->itemIndex(), -1);
        // Cancelling goes back to the welcome panel of the chosen language, unlike a finished
        // reading or deletion, which ends at the language panel.
        QCOMPARE(f->PnlTxtF->isVisible(), language == 0);
        QCOMPARE(f->PnlTxtG->isVisible(), language == 1);
        QVERIFY(boxes().empty());
        QCOMPARE(RecordCount(), 5);
    }

    // A missing data file is an input/output failure: the generic error
    // report shows it, and the form is usable again.
    void listingFailure()
    {
        // Undoes the EnsureDataFile() of init(). A missing file is reported differently from an
        // empty one, which gives the "no record" message in a standard box.
        QFile::remove(storage::DataFilePath());
        openBrowser(1, 1);
        Pick(f->RGClass, 0);
        QCOMPARE(boxes().size(), 1u);
        QCOMPARE(boxes()[0].box, Box::ErrorReport);
        QVERIFY(!boxes()[0].text.isEmpty());
        QVERIFY(f->PnlLang->isVisible());
        QVERIFY(!f->Panel1->isVisible());
        // Repairs the file and goes through the same steps again: a listing with one row shows
        // that the failure left nothing behind in the form.
        storage::EnsureDataFile();
        Save(kFive[0]);
        openBrowser(1, 1);
        Pick(f->RGClass, 0);
        QCOMPARE(f->SG->rowCount(), 1);
    }

    // With KALVENT_SCREENSHOTS=<dir>, the form in both languages with the
    // browser listing a few applications.
    void screenshots()
    {
        const QString dir = qEnvironmentVariable("KALVENT_SCREENSHOTS");
        if (dir.isEmpty())
            QSKIP("KALVENT_SCREENSHOTS not set");
        const Saved saved[] = {{"Convoyeur C12", "Société Lemaire", true},
                               {"Table tournante", "Usinage Girard", false},
                               {"Axe Z robot", "Robotique Alpine", true},
                               {"Enrouleur E4", "Papeteries Morel", false}};
        for (const Saved& s : saved)
            Save(s);
        QDir().mkpath(dir);
        for (int language = 0; language < 2; ++language) {
            // The first pass ends with the browser open. Clearing the menu and activating the form
            // again brings back the language panel, which chooseLanguage() needs.
            f->RGMENU1->clearSelection();
            f->VRQLBR1Activate();
            chooseLanguage(language);
            const QString suffix = language == 0 ? "fr" : "en";
            QVERIFY(f->grab().save(dir + "/start-form-welcome-" + suffix + ".png"));
            Pick(f->RGMENU1, 1);
            Pick(f->RGClass, 0);
            QVERIFY(f->grab().save(dir +
                                   (language == 0 ? "/start-form-fr.png" : "/start-form-en.png")));
        }
    }

    // Last: ends the program.
    void quit()
    {
        // The exit item belongs to the menu, which is hidden until a language is picked.
        chooseLanguage(0);
        Pick(f->RGMENU1, 3);
        // The form is hidden from here on, so a test placed after this one would find nothing to
        // click.
        QVERIFY(!f->isVisible());
        QVERIFY(platform::SheetPicture().isNull());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestStartForm)
#include "tst_startform.moc"
