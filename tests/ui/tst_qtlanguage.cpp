// Qt's own dialogs speak the language picked on the start form: the print
// dialog and the file dialog are built (never run) after a person picks
// French or English, and their texts are read.

#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/QtLanguage.h"
#include "storage/DataFile.h"
#include "ui/VRQLBRCODE.h"
#include "ui/Windows.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kalvent;
using ui::TVRQLBR1;

namespace {

// Gathers the buttons at any depth below the dialog and sorts their texts, so the result does not
// depend on the order in which Qt creates them. Expected lists have to be sorted the same way
// before they are compared.
QStringList ButtonTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>())
        texts << button->text();
    texts.sort();
    return texts;
}

} // namespace

class TestQtLanguage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Borrowed from ui::Windows: set in initTestCase, and not to be used after destroyAll in
    // cleanupTestCase.
    TVRQLBR1* f = nullptr;

    // As a person does: the language panel shown again, an item clicked on
    // its round indicator.
    void pickLanguage(int item)
    {
        f->VRQLBR1Activate();
        QVERIFY(f->PnlLang->isVisible());
        QRadioButton* button = f->RGLang->item(item);
        QVERIFY(button && button->isVisible());
        // Six pixels from the left edge at half height falls on the round indicator, whatever the
        // length of the item's text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QCOMPARE(int(SharedState.CurrentLanguage), item == 0 ? int(French) : int(English));
    }

private slots:
    void initTestCase()
    {
        // Checked before anything is built: without Qt's French file the French rows would fail on
        // their texts, with no hint that a package is lacking.
        QVERIFY2(QFile::exists(platform::QtFrenchTranslationFile()),
                 qPrintable(platform::QtFrenchTranslationFile() +
                            " is missing (qt6-translations-l10n, see scripts/install-deps)"));
        QVERIFY(m_dir.isValid());
        // The data directory is moved into the temporary one before the windows are created, so
        // the test works on its own data.
        storage::SetDataDirectory(m_dir.filePath(QStringLiteral("VRQL")));
        ui::Windows::instance().createAll();
        f = ui::Windows::instance().startForm();
        QVERIFY(f);
        f->show();
        f->VRQLBR1Activate();
    }
    void cleanupTestCase() { ui::Windows::instance().destroyAll(); }

    void dialogs_data()
    {
        QTest::addColumn<QList<int>>("picks"); // language items, in order
        QTest::addColumn<QString>("printTitle");
        QTest::addColumn<QStringList>("printButtons");
        QTest::addColumn<QStringList>("fileButtons");
        QTest::addColumn<QStringList>("standardButtons"); // OK, Cancel, Yes, No
        // The ampersands mark access keys and belong to the compared text. The order written here
        // is free for the print and file buttons, which dialogs() sorts, but not for the standard
        // buttons.
        const QStringList frenchPrint{"&Options >>", "Annuler", "Im&primer", "P&ropriétés"};
        const QStringList englishPrint{"&Options >>", "&Print", "Cancel", "P&roperties"};
        const QStringList frenchStandard{"OK", "Annuler", "&Oui", "&Non"};
        const QStringList englishStandard{"OK", "Cancel", "&Yes", "&No"};
        QTest::newRow("French") << QList<int>{0} << "Imprimer" << frenchPrint
                                << QStringList{"&Ouvrir", "Annuler"} << frenchStandard;
        QTest::newRow("English") << QList<int>{1} << "Print" << englishPrint
                                 << QStringList{"&Open", "Cancel"} << englishStandard;
        QTest::newRow("French, then English") << QList<int>{0, 1} << "Print" << englishPrint
                                              << QStringList{"&Open", "Cancel"} << englishStandard;
        QTest::newRow("English, then French")
            << QList<int>{1, 0} << "Imprimer" << frenchPrint << QStringList{"&Ouvrir", "Annuler"}
            << frenchStandard;
        // Picking the language already in use must not leave French texts behind once English is
        // picked.
        QTest::newRow("French twice, then English")
            << QList<int>{0, 0, 1} << "Print" << englishPrint << QStringList{"&Open", "Cancel"}
            << englishStandard;
    }

    void dialogs()
    {
        QFETCH(QList<int>, picks);
        QFETCH(QString, printTitle);
        QFETCH(QStringList, printButtons);
        QFETCH(QStringList, fileButtons);
        QFETCH(QStringList, standardButtons);
        for (int item : picks)
            pickLanguage(item);

        // The dialogs are built after the last pick, so their texts come from the language then in
        // force and not from an earlier one.
        QPrinter printer;
        QPrintDialog print(&printer, f);
        QCOMPARE(print.windowTitle(), printTitle);
        printButtons.sort();
        QCOMPARE(ButtonTexts(print), printButtons);

        QFileDialog file(f);
        // Qt's own dialog is made of child widgets, which ButtonTexts can find; a native dialog
        // would offer no such buttons.
        file.setOption(QFileDialog::DontUseNativeDialog);
        file.setAcceptMode(QFileDialog::AcceptOpen);
        fileButtons.sort();
        QCOMPARE(ButtonTexts(file), fileButtons);

        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                             QDialogButtonBox::Yes | QDialogButtonBox::No);
        // A button box arranges its buttons by platform style, so each one is asked for by its
        // role, in the order of the standardButtons column.
        const QDialogButtonBox::StandardButton order[] = {
            QDialogButtonBox::Ok, QDialogButtonBox::Cancel, QDialogButtonBox::Yes,
            QDialogButtonBox::No};
        QStringList standard;
        for (QDialogButtonBox::StandardButton which : order)
            standard << box.button(which)->text();
        QCOMPARE(standard, standardButtons);
    }

    // The program's own texts do not come from Qt: the start form's menu
    // stays as the form sets it.
    void ownTextsUnchanged()
    {
        // English comes first and French second, so the last check follows a real change of
        // language whatever dialogs() left behind.
        pickLanguage(1);
        QCOMPARE(f->RGMENU1->item(3)->text(), QStringLiteral("&exit KALVENT"));
        pickLanguage(0);
        QCOMPARE(f->RGMENU1->item(3)->text(), QStringLiteral("&quitter KALVENT"));
    }
};

QTEST_MAIN(TestQtLanguage)
#include "tst_qtlanguage.moc"
