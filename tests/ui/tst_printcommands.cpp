// The print preview and the PDF export beside every print command, driven
// as a person does: the uniform-load window, the efficiency window it opens,
// the load-cycle window and the cycle window it opens, and the comparison
// window that both entry windows open. The preview's pages
// are read from the preview itself and drawn again on a recording printer;
// the exported files are read back with poppler's pdfinfo and pdftotext.
#include "charts/CycleCode.h"
#include "charts/PrintCommands.h"
#include "charts/RendementCode.h"
#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/PreviewAndExport.h"
#include "platform/Printer.h"
#include "storage/DataFile.h"
#include "support/Pdf.h"
#include "ui/ComparisonWindow.h"
#include "ui/SAISIEUNICode.h"
#include "ui/SAISIEVARCode.h"
#include "ui/Windows.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

#include <sys/resource.h>

using namespace kalvent;
using platform::CanvasCall;
using testing::PdfPages;
using testing::PdfText;

namespace {

// Two drawings are the same when every call is, with the state it was
// drawn in.
bool SameCall(const CanvasCall& a, const CanvasCall& b)
{
    // Coordinates, sizes and colours are compared exactly, with no tolerance, so both drawings
    // must come from the same layout at the same scale.
    return a.kind == b.kind && a.from == b.from && a.to == b.to && a.text == b.text &&
           a.rect == b.rect && a.pictureSize == b.pictureSize && a.pen.width == b.pen.width &&
           a.pen.color == b.pen.color && a.pen.style == b.pen.style && a.font.face == b.font.face &&
           a.font.size == b.font.size && a.font.height == b.font.height &&
           a.font.style == b.font.style && a.font.color == b.font.color && a.brush == b.brush;
}

bool SamePage(const platform::RecordingCanvas& a, const platform::RecordingCanvas& b)
{
    // Equal lengths come first; the loop indexes both lists with one counter and would run past
    // the shorter one.
    if (a.calls().size() != b.calls().size())
        return false;
    for (std::size_t i = 0; i < a.calls().size(); ++i) {
        if (!SameCall(a.calls()[i], b.calls()[i]))
            return false;
    }
    return true;
}

// Clicks the radio button whose object name ends in `item`. The button must exist, since the
// result of findChild is used unchecked.
void ClickRadio(QWidget* group, int item)
{
    auto* button = group->findChild<QRadioButton*>(QStringLiteral("RGREFArbreItem%1").arg(item));
    // The click lands near the left edge, on the indicator, because a radio button ignores clicks
    // in the empty space beside its label and the centre of a wide one may be such space.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// Selects an entry with a real mouse click, so that the list's own signals fire. Scrolling comes
// first: the rectangle of an entry out of view lies outside the viewport, and a click there would
// miss it.
void ClickEntry(QListWidget* list, int entry)
{
    QListWidgetItem* item = list->item(entry);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Replaces the field's content through key events, so that its filters and change signals run as
// they do for a person. QTest::keyClicks limits `text` to Latin-1 characters.
void TypeInto(QLineEdit* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (!field->text().isEmpty())
        QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

// The preview's print button, found as a person sees it.
QAction* PreviewPrintButton(QDialog& preview)
{
    // Looking the label up in Qt's own translation context finds the button under an installed
    // translation too.
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : preview.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

// Windows run through a modal handler, which passes each one to the scenario stored under its
// object name. A scenario works the window and may register further scenarios before it triggers
// the command that opens the next window, so the calls nest. checkPrintRun holds the checks shared
// by the windows; the tests supply the input and the expected words.
class TestPrintCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Stands as the current printer during each test. checkPrintRun resets it before each measured
    // run, so its documents come from that run alone.
    platform::RecordingPrinter m_printer;
    // What to do with each window as it comes up, by object name.
    QHash<QString, std::function<void(QDialog&)>> m_scenarios;
    // Called by the modal handler for the print preview; when empty, the preview just closes.
    std::function<void(platform::PrintPreviewWindow&)> m_preview;
    // Answers the file dialog with a path; when empty, the dialog counts as cancelled.
    std::function<QString(platform::FileDialogCall&)> m_fileDialog;
    // Needed because a failing QVERIFY or QCOMPARE leaves only the function or lambda it stands
    // in, and because a scenario whose window never opens fails silently. Comparing this list at
    // the end of a test shows that each run was reached and finished.
    QStringList m_checked; // the windows whose print run was checked

    QStringList BoxTexts()
    {
        QStringList texts;
        for (const platform::BoxCall& call : platform::recordedBoxes())
            texts << call.text;
        return texts;
    }

    // Everything a print command's two neighbours promise, on one window
    // that is up with its print command enabled. `french` and `english` are
    // texts of the window's sheets in each language; the titles head every
    // page.
    void checkPrintRun(QDialog& window, QMenu* menu, QAction* print, const QStringList& french,
                       const QStringList& english,
                       const QString& frenchTitle = QStringLiteral("FEUILLE D'APPLICATION"),
                       const QString& englishTitle = QStringLiteral("APPLICATION SIZING SHEET"))
    {
        // The preview is tested in the program's language and the export in the other one, so a
        // single run covers both.
        const Language program = static_cast<Language>(SharedState.CurrentLanguage);
        const Language other = program == French ? English : French;
        auto* preview = window.findChild<QAction*>(QStringLiteral("ApercuImpression"));
        auto* exportPdf = window.findChild<QAction*>(QStringLiteral("ExporterPDF"));
        QVERIFY(preview && exportPdf);

        // Just after the print command, in the program's language.
        const QList<QAction*> items = menu->actions();
        const qsizetype at = items.indexOf(print);
        QVERIFY(at >= 0);
        // value() gives a null pointer past the end of the menu, so a missing entry fails the
        // comparison instead of reading out of range.
        QCOMPARE(items.value(at + 1), preview);
        QCOMPARE(items.value(at + 2), exportPdf);
        QCOMPARE(preview->text(), program == French ? QStringLiteral("Aperçu avant impression")
                                                    : QStringLiteral("Print preview"));
        QCOMPARE(exportPdf->text(), program == French ? QStringLiteral("Exporter en PDF…")
                                                      : QStringLiteral("Export PDF…"));
        QVERIFY(print->isEnabled() && preview->isEnabled() && exportPdf->isEnabled());

        // The print command's own documents.
        platform::setPrintDialogScript([] { return true; });
        m_printer.reset();
        print->trigger();
        // A copy, because the printer is reset below while these pages remain the reference for
        // the preview and for its print button.
        const std::deque<platform::RecordingPrinter::Document> printed = m_printer.documents();
        QVERIFY(!printed.empty());
        const int documents = static_cast<int>(printed.size());
        // One page per document is what lets `documents` serve below as the page count of the
        // preview and of the PDF.
        for (const auto& document : printed)
            QCOMPARE(document.pages.size(), std::size_t(1));

        // The preview: the same documents as the pages of one, drawn by the
        // same code; its print button prints them as the print command does.
        m_printer.reset();
        // Taken as a difference because the print command above has already run the dialog.
        const int dialogsBefore = platform::printDialogRuns();
        // These starting values fail the checks below if the preview never opens.
        int shownPages = -1;
        bool samePages = false;
        std::size_t recordedDocuments = 0;
        // Runs inside preview->trigger(), while the preview is up. A failed check here leaves only
        // the lambda, so the findings go into the variables outside and are checked after the
        // trigger.
        m_preview = [&](platform::PrintPreviewWindow& dialog) {
            shownPages = dialog.pageCount();
            platform::RecordingPrinter pages;
            QCOMPARE(dialog.drawPages(pages), documents);
            recordedDocuments = pages.documents().size();
            const auto drawn = pages.pages();
            samePages = static_cast<int>(drawn.size()) == documents;
            // The loop ends at the first page that differs, and does not start when the counts
            // differ, so neither list is read past its end.
            for (int i = 0; samePages && i < documents; ++i)
                samePages = SamePage(*drawn[static_cast<std::size_t>(i)],
                                     printed[static_cast<std::size_t>(i)].pages.front());
            QAction* button = PreviewPrintButton(dialog);
            QVERIFY(button != nullptr);
            // The preview's own button prints to m_printer, not to the local `pages` recorder.
            button->trigger();
        };
        preview->trigger();
        // The lambda holds references to locals of this function, so it must not outlive the call.
        m_preview = nullptr;
        QCOMPARE(shownPages, documents);
        // Shown as one document of many pages, but printed as separate documents: with two sheets,
        // the recorder holds one document of two pages and m_printer two documents of one page.
        QCOMPARE(recordedDocuments, std::size_t(1));
        QVERIFY(samePages);
        QCOMPARE(platform::printDialogRuns(), dialogsBefore + 1);
        QCOMPARE(static_cast<int>(m_printer.documents().size()), documents);
        for (int i = 0; i < documents; ++i)
            QVERIFY(SamePage(m_printer.documents()[static_cast<std::size_t>(i)].pages.front(),
                             printed[static_cast<std::size_t>(i)].pages.front()));

        // The export, in the other language: one file of every document.
        const QString windowTitle = window.windowTitle();
        const QString printText = print->text();
        // This text and the two titles above are taken before the export, which draws in the other
        // language, so that a text left in that language shows afterwards.
        const std::string mainRatio = SharedState.Main.exactRatioText;
        // The name has no extension; the file is looked for below with .pdf added.
        const QString file = m_dir->filePath(window.objectName() + QStringLiteral("-export"));
        platform::FileDialogCall shown;
        // Keeps the call as it arrived, then changes the selected filter, so the preselection can
        // still be checked afterwards.
        m_fileDialog = [&](platform::FileDialogCall& call) {
            shown = call;
            const QStringList filters = call.filter.split(QStringLiteral(";;"));
            // The filter chooses the language of the sheets: the first is French, the second
            // English. In a French program this picks index 1.
            call.selectedFilter = filters.value(other == French ? 0 : 1);
            return file;
        };
        exportPdf->trigger();
        m_fileDialog = nullptr;
        QCOMPARE(BoxTexts(), QStringList());
        QVERIFY(shown.save);
        QCOMPARE(shown.caption, program == French ? QStringLiteral("Exporter en PDF")
                                                  : QStringLiteral("Export PDF"));
        // fileName() keeps just the part after the last slash, so the comparison also fails if a
        // slash from the reference or the customer stays in the suggested name.
        QCOMPARE(QFileInfo(shown.suggestedName).fileName(),
                 charts::ExportFileName(QString::fromStdString(SharedState.Reference),
                                        QString::fromStdString(SharedState.Customer),
                                        QDate::currentDate()));
        const QStringList filters = shown.filter.split(QStringLiteral(";;"));
        QCOMPARE(filters.size(), 2);
        // The dialog opens on the program's own language.
        QCOMPARE(shown.selectedFilter, filters[program == French ? 0 : 1]);
        const QString written = file + QStringLiteral(".pdf");
        QVERIFY(QFileInfo(written).isFile());
        QCOMPARE(PdfPages(written), documents);
        const QString text = PdfText(written);
        // The title heads each page, so counting it shows that every page was drawn in the chosen
        // language; the next check rules out a page in the other one.
        QCOMPARE(text.count(other == French ? frenchTitle : englishTitle), documents);
        QVERIFY2(!text.contains(program == French ? frenchTitle : englishTitle), qPrintable(text));
        for (const QString& word : other == French ? french : english)
            QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" in ") + text));
        // Nothing else is left beside it.
        QCOMPARE(QDir(m_dir->path())
                     .entryList({QStringLiteral(".*export*")}, QDir::Files | QDir::Hidden),
                 QStringList());
        // The program stays in its language.
        QCOMPARE(SharedState.CurrentLanguage, std::uint8_t(program));
        QCOMPARE(SharedState.Main.exactRatioText, mainRatio);
        QCOMPARE(window.windowTitle(), windowTitle);
        QCOMPARE(print->text(), printText);
        QCOMPARE(preview->text(), program == French ? QStringLiteral("Aperçu avant impression")
                                                    : QStringLiteral("Print preview"));

        // A cancelled dialog writes nothing.
        m_fileDialog = [](platform::FileDialogCall&) { return QString(); };
        // The earlier file has to go first, or its presence would hide whether the cancelled
        // export wrote one.
        QFile::remove(written);
        exportPdf->trigger();
        m_fileDialog = nullptr;
        QVERIFY(!QFileInfo::exists(written));
        // Reached only when all the checks above have passed.
        m_checked << window.objectName();
    }

    // The comparison sheet of the application sized in `entry`.
    void checkComparison(QDialog& entry)
    {
        // Registered before the command is triggered, because the modal handler looks the scenario
        // up at the moment the window opens.
        m_scenarios[QStringLiteral("Comparaison")] = [&](QDialog& shown) {
            auto& comparison = dynamic_cast<ui::TComparaison&>(shown);
            checkPrintRun(
                comparison, comparison.Fichier1, comparison.Imprimer,
                {"Client :", "Application référence :"}, {"Customer :", "Application reference :"},
                QStringLiteral("COMPARAISON DES TAILLES"), QStringLiteral("SIZE COMPARISON"));
        };
        QAction* compare = entry.findChild<QAction*>(QStringLiteral("MComparer"));
        QVERIFY(compare && compare->isEnabled());
        compare->trigger();
    }

private slots:
    // A skip in initTestCase skips all the tests of the class, since they read the exported files
    // with these tools.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils (pdftotext, pdfinfo) is not installed");
    }

    void init()
    {
        SharedState = SharedStateData{};
        SharedState.MenuMode = 1;
        m_checked.clear();
        m_scenarios.clear();
        platform::recordedBoxes().clear();
        // Boxes are answered with No, so an unexpected question cannot hold up the run; its text
        // stays in the record.
        platform::setBoxScript([](const platform::BoxCall&) { return int(mrNo); });
        platform::setCurrentPrinter(&m_printer);
        // Takes the place of the modal loop: the scenario runs to its end and the window then
        // closes with result 0. The preview is told apart by its type, the other windows by object
        // name.
        platform::setModalHandler([this](QDialog& window) {
            if (auto* preview = dynamic_cast<platform::PrintPreviewWindow*>(&window)) {
                if (m_preview)
                    m_preview(*preview);
                return 0;
            }
            // take() removes the entry before it runs. A scenario therefore serves one opening,
            // and it can add others to the hash without disturbing the one being executed.
            const auto scenario = m_scenarios.take(window.objectName());
            if (scenario)
                scenario(window);
            return 0;
        });
        platform::setFileDialogScript([this](platform::FileDialogCall& call) {
            return m_fileDialog ? m_fileDialog(call) : QString();
        });
        m_dir = std::make_unique<QTemporaryDir>();
        // Data files go to the temporary folder, so each row starts without files from another.
        storage::SetDataDirectory(m_dir->path());
    }

    // The windows go first, while the handlers, the printer and the folder they may use still
    // stand; the folder goes last.
    void cleanup()
    {
        ui::Windows::instance().destroyAll();
        platform::setModalHandler({});
        platform::setBoxScript({});
        platform::setFileDialogScript({});
        platform::setPrintDialogScript({});
        platform::setCurrentPrinter(nullptr);
        m_dir.reset();
    }

    // Shared rows for the two tests below, which call it from their own _data functions. QTest
    // does not run a slot ending in _data as a test.
    void language_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("French program, English sheets") << int(French);
        QTest::newRow("English program, French sheets") << int(English);
    }

    // The uniform-load window's two sheets, then the efficiency page of the
    // efficiency window and the comparison sheet of the comparison window
    // that it opens.
    void uniformEfficiencyAndComparison_data() { language_data(); }
    // The whole test happens inside ShowUniformWindow: the scenario stored first fills the window
    // in, calculates, prints and opens the two further windows. The language is set before the
    // window is shown.
    void uniformEfficiencyAndComparison()
    {
        QFETCH(int, language);
        ui::TFichSAISIEUNI window;
        m_scenarios[QStringLiteral("FichSAISIEUNI")] = [&](QDialog&) {
            ui::TFichSAISIEUNI& w = window;
            auto* preview = w.findChild<QAction*>(QStringLiteral("ApercuImpression"));
            auto* exportPdf = w.findChild<QAction*>(QStringLiteral("ExporterPDF"));
            // Nothing is calculated yet, so all three commands must start disabled.
            QVERIFY(!w.Imprimer1->isEnabled());
            QVERIFY(!preview->isEnabled() && !exportPdf->isEnabled());
            ClickRadio(w.RGREFArbre, 1);
            ClickEntry(w.LBRapport, 3);
            TypeInto(w.EditRefer, QStringLiteral("Pompe 3/B:7"));
            TypeInto(w.EditClient, QStringLiteral("Durand"));
            TypeInto(w.EditCm, QStringLiteral("108"));
            TypeInto(w.EditVx, QStringLiteral("100"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // Both selections must exist, because the expected words include the headings of the
            // normal and the alternative sheet.
            QVERIFY(SharedState.Main.found && SharedState.Alternative.found);
            checkPrintRun(w, w.Fermer1, w.Imprimer1,
                          {"Selection normale", "Selection alternative", "Rapport exact : 1/"},
                          {"Normal selection", "Alternative selection", "Exact ratio : ", " :1"});
            // A change of entry disables printing, and both neighbours with it.
            TypeInto(w.EditCm, QStringLiteral("109"));
            // Compares the two commands with the print command's own state, so what is tested is
            // that they follow it.
            QCOMPARE(preview->isEnabled(), w.Imprimer1->isEnabled());
            QCOMPARE(exportPdf->isEnabled(), w.Imprimer1->isEnabled());
            // Calculates again with the changed entry, so that the efficiency and comparison
            // windows open on a current result.
            QTest::mouseClick(w.BOK, Qt::LeftButton);

            m_scenarios[QStringLiteral("RENDEM")] = [&](QDialog& shown) {
                auto& rendem = dynamic_cast<charts::TRENDEM&>(shown);
                auto* rendemPreview =
                    rendem.findChild<QAction*>(QStringLiteral("ApercuImpression"));
                // Printing waits for a pick of the proposal.
                QVERIFY(!rendem.Imprimer->isEnabled() && !rendemPreview->isEnabled());
                rendem.SetRGSolutionItemIndex(1);
                QVERIFY(rendemPreview->isEnabled());
                checkPrintRun(rendem, rendem.Fichier1, rendem.Imprimer,
                              {"Courbes de rendement", "Rapport exact : 1/"},
                              {"Efficiency curves", "Exact ratio : ", " :1"});
            };
            w.Rendement1->trigger();
            checkComparison(w);
        };
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        ui::ShowUniformWindow(window);
        // The order matters as well: a window that was skipped, opened out of turn or failed
        // midway changes the list.
        QCOMPARE(m_checked, (QStringList{"FichSAISIEUNI", "RENDEM", "Comparaison"}));
    }

    // The load-cycle window's three sheets, then the cycle page of the cycle
    // window and the comparison sheet of the comparison window that it opens.
    void loadCycleCycleAndComparison_data() { language_data(); }
    // Works like the uniform test, inside ShowCycleWindow, but fills the load table by a paste
    // from the clipboard.
    void loadCycleCycleAndComparison()
    {
        QFETCH(int, language);
        ui::TFichSAISIEVAR window;
        m_scenarios[QStringLiteral("FichSAISIEVAR")] = [&](QDialog&) {
            ui::TFichSAISIEVAR& w = window;
            ClickRadio(w.RGREFArbre, 1);
            ClickEntry(w.LBRapport, 3);
            ClickEntry(w.LBNPeriod, 0);
            // As a French spreadsheet copies it: tabs, decimal commas, CR LF.
            QApplication::clipboard()->setText(QStringLiteral("0,5\t130\t130\t0\t50\r\n"
                                                              "2\t120\t120\t50\t50\r\n"
                                                              "0,5\t110\t-60\t50\t-30\r\n"
                                                              "1\t-60\t-60\t-30\t-30\r\n"
                                                              "1\t0\t0\t0\t0\r\n"));
            QTableWidgetItem* cell = w.SGSAISIEVAR->item(1, 1);
            QTest::mouseClick(w.SGSAISIEVAR->viewport(), Qt::LeftButton, {},
                              w.SGSAISIEVAR->visualItemRect(cell).center());
            // The click may have opened a cell editor, a child of the grid that now has the focus.
            // The paste goes there, as a person's would, and to the grid itself when the focus is
            // elsewhere.
            QWidget* target = QApplication::focusWidget();
            if (!target || !w.SGSAISIEVAR->isAncestorOf(target))
                target = w.SGSAISIEVAR;
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            TypeInto(w.EditRef, QStringLiteral("Axe <7>"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            // The texts of the boxes shown so far are added to the failure message, since a
            // refused entry explains itself there.
            QVERIFY2(SharedState.Main.found && SharedState.Alternative.found,
                     qPrintable(BoxTexts().join('\n')));
            checkPrintRun(
                w, w.Fichier1, w.Imprimer1,
                {"Composition du cycle", "Selection normale", "Selection alternative"},
                {"Composition of load cycle", "Normal selection", "Alternative selection"});

            m_scenarios[QStringLiteral("Cycle")] = [&](QDialog& shown) {
                auto& cycle = dynamic_cast<charts::TCycle&>(shown);
                checkPrintRun(cycle, cycle.MFichier, cycle.MImprim,
                              {"Composition du cycle", "Arbre de référence"},
                              {"Composition of load cycle", "Reference shaft"});
            };
            w.MCycle->trigger();
            checkComparison(w);
        };
        SharedState.CurrentLanguage = static_cast<std::uint8_t>(language);
        ui::ShowCycleWindow(window);
        QCOMPARE(m_checked, (QStringList{"FichSAISIEVAR", "Cycle", "Comparaison"}));
    }

    // An export that fails shows the reason and leaves nothing: a folder
    // that does not exist, a folder standing at the name, and a file-size
    // limit that the finished document is above (that failure comes after
    // every page is drawn).
    void failedExportLeavesNothing_data()
    {
        QTest::addColumn<QString>("name");
        // Being long, the column needs the L suffix in its rows; QTest expects each value to have
        // exactly the column's type.
        QTest::addColumn<long>("sizeLimit"); // bytes; 0 for none
        QTest::addColumn<QString>("reason"); // a pattern
        QTest::newRow("no such folder") << "missing/offer.pdf" << 0L << "No such file or directory";
        QTest::newRow("a folder at the name")
            << "taken.pdf" << 0L << "not a regular file but a directory";
        // The pattern allows either of two messages, from the failed write itself or from the
        // check of the finished file.
        QTest::newRow("above the file-size limit")
            << "offer.pdf" << 20000L << "File too large|could not be made in full";
    }
    void failedExportLeavesNothing()
    {
        QFETCH(QString, name);
        QFETCH(long, sizeLimit);
        QFETCH(QString, reason);
        SharedState.CurrentLanguage = English;
        const QString folder = m_dir->filePath(QStringLiteral("exports"));
        // Creates the target folder and, in it, a folder named taken.pdf that is not empty.
        // "missing" is never created. Both are compared again at the end.
        QVERIFY(QDir(folder).mkpath(QStringLiteral("taken.pdf/inside")));
        ui::TFichSAISIEUNI window;
        m_scenarios[QStringLiteral("FichSAISIEUNI")] = [&](QDialog&) {
            ui::TFichSAISIEUNI& w = window;
            ClickRadio(w.RGREFArbre, 1);
            ClickEntry(w.LBRapport, 3);
            TypeInto(w.EditCm, QStringLiteral("108"));
            TypeInto(w.EditVx, QStringLiteral("100"));
            QTest::mouseClick(w.BOK, Qt::LeftButton);
            m_fileDialog = [&](platform::FileDialogCall&) { return QDir(folder).filePath(name); };
            // A write above the limit fails with EFBIG once SIGXFSZ is ignored.
            rlimit saved{};
            // The limit and the signal setting belong to the whole process, test log included, so
            // they change only around the one export.
            getrlimit(RLIMIT_FSIZE, &saved);
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            if (sizeLimit > 0) {
                rlimit limited = saved;
                // Only the soft limit is lowered. The hard limit stays, so an unprivileged process
                // may raise the soft one again.
                limited.rlim_cur = static_cast<rlim_t>(sizeLimit);
                setrlimit(RLIMIT_FSIZE, &limited);
            }
            w.findChild<QAction*>(QStringLiteral("ExporterPDF"))->trigger();
            // The limit is lifted before the signal setting returns; in the reverse order, a write
            // in between could end the process, which is what SIGXFSZ does by default.
            setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, previous);
            m_fileDialog = nullptr;
        };
        ui::ShowUniformWindow(window);
        const auto& boxes = platform::recordedBoxes();
        // Exactly one box: the failure is reported once, and the calculation before it raised
        // none.
        QCOMPARE(boxes.size(), std::size_t(1));
        QCOMPARE(boxes[0].box, platform::Box::ErrorReport);
        QVERIFY2(boxes[0].text.contains(QRegularExpression(reason)), qPrintable(boxes[0].text));
        // Hidden files are listed too, so a partial file under a temporary dotted name would be
        // found. What remains is the folder made at the start.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"taken.pdf"});
        // The folder that stood at the chosen name must also keep its content.
        QCOMPARE(QDir(QDir(folder).filePath(QStringLiteral("taken.pdf")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"inside"});
    }
};

QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
