/*
 * Runs the start window, where the user picks a language, then a menu entry: a new application,
 * reading or deleting a recorded one, or quitting. Each click reaches its handler through
 * platform::guarded(), and the handlers show and hide overlapping panels instead of opening new
 * windows for each step. The state between steps is in SharedState: MenuMode tells BOK0Click()
 * whether to read or delete, and RecordNumber names the application. VRQLBR1Activate() returns the
 * window to its language choice after an entry window has been shown or a message box has closed.
 */
#include "ui/VRQLBRCODE.h"

#include "core/SharedState.h"
#include "core/Types.h"
#include "platform/ErrorReport.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/Modal.h"
#include "platform/QtLanguage.h"
#include "platform/Settings.h"
#include "platform/Shortcuts.h"
#include "storage/DataFile.h"
#include "storage/Windows1252.h"
#include "ui/Messages.h"
#include "ui/SAISIEUNICode.h"
#include "ui/SAISIEVARCode.h"
#include "ui/Windows.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace kalvent::ui {
namespace {

// Set by the constructor and cleared by the destructor, without owning the form. It is null
// outside the form's lifetime, so its users test it first.
TVRQLBR1* g_startForm = nullptr;

// A text of the form in both languages.
struct Text {
    const char* french;
    const char* english;
    // The language is looked up at each call. A control keeps the text it was given, so after a
    // change of language its text must be set again, as setLanguageTexts() does.
    QString operator()() const
    {
        return QString::fromUtf8(SharedState.CurrentLanguage == French ? french : english);
    }
};

// The order is tied to the case numbers in RGMENU1Click(): the second entry, for example, is case
// 1 and sets MenuMode 2.
const Text kMenuItems[4] = {
    {"&nouvelle application", "&new application"},
    {"&lire une application enregistrée sur disque", "&read a recorded application"},
    {"e&ffacer une application enregistrée sur disque", "&delete a recorded application"},
    {"&quitter KALVENT", "&exit KALVENT"},
};
// The position is the kind that BOKClick() tests: 0 opens the uniform window, 1 the cycle window.
const Text kLoadKinds[2] = {
    {"&vitesse et couple constant", "&uniform speed and torque"},
    {"&cycle de couple et/ou vitesse variables", "&cycle of variable speed and/or torque"},
};
const Text kCancel{"&Annuler", "&Cancel"};
// The product pictures, for a screen reader: Image4, Image3, Image2.
const Text kPictureNames[3] = {
    {"Réducteur KALVENT vu de face", "KALVENT gearhead, front view"},
    {"Petit réducteur KALVENT vu de trois quarts", "Small KALVENT gearhead, three-quarter view"},
    {"Grand réducteur KALVENT vu de côté", "Large KALVENT gearhead, side view"},
};
const Text kSortCaption{"Classement par", "Classification by"};
// The position is passed to storage::ListApplications() as the sort order.
const Text kSortItems[2] = {
    {"&Références alphabétiques", "alphabetic &references"},
    {"&Clients alphabétiques", "&alphabetic &customers"},
};
const Text kGridHeader[2] = {{"Référence", "Reference"}, {"Client", "Customer"}};
const Text kNoRecord{"Aucun enregistrement disponible.", "No record available."};
const Text kDeleteQuestion{"Etes vous sur de vouloir effacer l'application :",
                           "Are you sure you want to delete application"};
const Text kReferenceLabel{"Référence : ", "Reference : "};
const Text kCustomerLabel{"Client : ", "Customer : "};
const Text kDeleted{"Application effacée", "Application deleted"};
const Text kNotDeleted{"Effacement non effectué", "Not deleted"};

// One label of a welcome panel, with `top` as its y inside the panel. Sentences are broken by
// hand, because each entry becomes one label that does not wrap. The panel is 161 pixels high, so
// the last French line, at 136, leaves 25 pixels.
struct WelcomeLine {
    int top;
    const char* text;
};

const WelcomeLine kWelcomeFrench[] = {
    {8, "Bienvenue dans notre logiciel de sélection pour servo-réducteurs"},
    {24, "Celui-ci permet une détermination rapide, facile et fiable de la taille du réducteur "
         "la plus appropriée"},
    {40, "à votre application."},
    {56, "Si vous ne connaissez pas précisément le diagramme du couple appliqué en sortie du "
         "réducteur, vous"},
    {72, "pouvez entrer les paramètres du servomoteur en utilisant l'arbre rapide comme "
         "référence."},
    {88, "Si les efforts appliqués en sortie sont connus, il est préférable d'utiliser l'arbre "
         "lent comme référence"},
    {104, "afin d'effectuer une sélection plus précise."},
    {120, "Le résultat obtenu est valable pour nos 3 gammes de précision ZENTAR, QUILON et "
          "PAVRON."},
    {136, "Pour tout problème spécifique nos ingénieurs sont à votre disposition."},
};

const WelcomeLine kWelcomeEnglish[] = {
    {8, "Welcome to our sizing software for our precision line of servo-gearboxes"},
    {24, "It provides a quick, easy and reliable way to select the most suitable size of "
         "gearbox for your application."},
    {48, "If output torque graph is unknown, you can enter the servomotor parameters using "
         "input shaft as reference."},
    {64, "Otherwise, preferably use output shaft as reference, in order to select the gearbox "
         "more accurately."},
    {88, "The selection is valid for our 3 precision class ZENTAR, QUILON and PAVRON."},
    {112, "For any specific problem, our engineers are at your disposal."},
};

// The face a component names, in pixels as the form gives them.
QFont FaceFont(const char* face, int pixels, bool bold = false, bool italic = false)
{
    QFont font(platform::MappedFamily(QString::fromLatin1(face)));
    font.setPixelSize(pixels);
    // The test uses the name as given, not the mapped family, and for a heavy face `bold` is not
    // looked at.
    if (platform::IsHeavyFace(QString::fromLatin1(face)))
        font.setWeight(QFont::Black);
    else if (bold)
        font.setBold(true);
    font.setItalic(italic);
    font.setStretch(platform::kWindowFontStretch);
    return font;
}

// Plain text keeps the label from reading markup into its text. The size fits the text and font of
// this moment, so callers that change either one afterwards call adjustSize() again.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    label->adjustSize();
    return label;
}

// Its picture is set once the form is built (SetPicture).
QLabel* MakePicture(QWidget* parent, const char* name, QPoint at)
{
    auto* picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(QRect(at, QSize(105, 97)));
    picture->setScaledContents(true); // stretched
    return picture;
}

void SetPicture(QLabel* picture, int which)
{
    // Pixmaps belong to the GUI thread, so the picture is handed over as an image and converted
    // here.
    picture->setPixmap(QPixmap::fromImage(platform::ProductPicture(which)));
}

QFrame* MakePanel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true); // opaque over what it covers
    panel->setGeometry(geometry);
    return panel;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QPoint at)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(QRect(at, QSize(75, 25)));
    return button;
}

// Builds one hidden panel from a table of lines; RGLangClick() shows the one for the chosen
// language. The label names are numbered from 1, as in "PnlTxtFLine1" for the first line.
QFrame* MakeWelcome(QWidget* parent, const char* name, const WelcomeLine* lines, int count,
                    int productLeft)
{
    QFrame* panel = MakePanel(parent, name, QRect(208, 112, 513, 161));
    for (int i = 0; i < count; ++i) {
        const QByteArray labelName = QByteArray(name) + "Line" + QByteArray::number(i + 1);
        MakeLabel(panel, labelName.constData(), QString::fromUtf8(lines[i].text),
                  QPoint(8, lines[i].top));
    }
    // The product name is a label of its own, since it has another face and colour than the line
    // it continues. `productLeft` is where the first line ends, which differs with the language:
    // 320 in French, 352 in English.
    QLabel* product = MakeLabel(panel, "LblKALVENT", QString(), QPoint(productLeft, 6));
    product->setFont(FaceFont("Arial Black", 11, false, true));
    QPalette palette = product->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    product->setPalette(palette);
    product->setText(QStringLiteral("KALVENT"));
    product->adjustSize();
    panel->hide();
    return panel;
}

} // namespace

TVRQLBR1::TVRQLBR1(QWidget* parent, Windows& windows) : QDialog(parent), m_windows(windows)
{
    // Drawn on another thread while the form is built.
    platform::PrepareProductPictures();
    setObjectName(QStringLiteral("VRQLBR1"));
    setWindowTitle(QStringLiteral("KALVENT2"));
    // No maximise button is asked for, as the form has a fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(platform::WindowFont());
    setAttribute(Qt::WA_QuitOnClose);

    Label1 = MakeLabel(this, "Label1", QString(), QPoint(240, 8));
    Label1->setFont(FaceFont("MS Sans Serif", 19, true));
    Label1->setText(platform::MakerCompanyName());
    Label1->adjustSize();
    struct Line {
        QLabel** label;
        const char* name;
        QString text;
        QPoint at;
    };
    // Each entry points at the member it is for, so the loop can assign the new label to it. The
    // lines stand 16 pixels apart, and Label9 shares the y of Label25.
    const Line lines[] = {
        {&Label2, "Label2", platform::MakerPostalAddress(), {240, 32}},
        {&Label26, "Label26", QStringLiteral("Label26"), {240, 48}},
        {&Label3, "Label3", platform::MakerPhoneFax(), {240, 64}},
        {&Label25, "Label25", platform::MakerWebSite(), {240, 80}},
        {&Label9, "Label9", platform::MakerEmail(), {480, 80}},
    };
    for (const Line& line : lines) {
        *line.label = MakeLabel(this, line.name, QString(), line.at);
        (*line.label)->setFont(FaceFont("MS Sans Serif", 13));
        (*line.label)->setText(line.text);
        (*line.label)->adjustSize();
    }
    Label7 = MakeLabel(this, "Label7", QStringLiteral("03-10-2008"), QPoint(677, 8));

    Image4 = MakePicture(this, "Image4", QPoint(40, 32));
    Image3 = MakePicture(this, "Image3", QPoint(40, 152));
    Image2 = MakePicture(this, "Image2", QPoint(40, 280));
    nameTheProductPictures();

    LblASL = MakeLabel(this, "LblASL", QStringLiteral("."), QPoint(0, 0));
    LblASR = MakeLabel(this, "LblASR", QStringLiteral("."), QPoint(742, 385));

    // Bottom to top where they overlap: creation order is stacking order.
    PnlTxtG = MakeWelcome(this, "PnlTxtG", kWelcomeEnglish, std::size(kWelcomeEnglish), 352);
    PnlTxtF = MakeWelcome(this, "PnlTxtF", kWelcomeFrench, std::size(kWelcomeFrench), 320);

    RGMENU1 = new RadioGroup(QStringLiteral("RGMENU1"), QRect(208, 275, 249, 105), 4, this);
    RGMENU1->hide();
    RGUNIVAR = new RadioGroup(QStringLiteral("RGUNIVAR"), QRect(488, 278, 217, 57), 2, this);
    RGUNIVAR->hide();
    BOK = MakeButton(this, "BOK", QStringLiteral("OK"), QPoint(552, 348));
    BOK->setDefault(true);
    BOK->hide();

    PnlLang = MakePanel(this, "PnlLang", QRect(360, 168, 137, 113));
    // Both languages are shown because none has been picked yet, and setLanguageTexts() leaves
    // this panel alone.
    Label16 =
        MakeLabel(PnlLang, "Label16", QString::fromUtf8("Sélection de la langue"), QPoint(8, 8));
    Label17 = MakeLabel(PnlLang, "Label17", QStringLiteral("Selection of language"), QPoint(8, 24));
    RGLang = new RadioGroup(QStringLiteral("RGLang"), QRect(16, 40, 105, 57), 2, PnlLang);
    RGLang->setItems({QString::fromUtf8("&Français"), QStringLiteral("&English")});

    // Created after the menu, the kinds of load, OK and the language panel, so it lies above them
    // all. It spans x 208 to 729 and y 112 to 393 and hides them while the list of applications is
    // in use.
    Panel1 = MakePanel(this, "Panel1", QRect(208, 112, 521, 281));
    RGClass = new RadioGroup(QStringLiteral("RGClass"), QRect(16, 8, 161, 57), 2, Panel1);
    BOK0 = MakeButton(Panel1, "BOK0", QStringLiteral("OK"), QPoint(248, 32));
    BAnnul = MakeButton(Panel1, "BAnnul", QString(), QPoint(400, 32));
    SG = new QTableWidget(0, 2, Panel1);
    SG->setObjectName(QStringLiteral("SG"));
    SG->setGeometry(32, 80, 465, 193);
    SG->verticalHeader()->hide();
    SG->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG->horizontalHeader()->setHighlightSections(false);
    SG->verticalHeader()->setMinimumSectionSize(16);
    SG->verticalHeader()->setDefaultSectionSize(16);
    // The two columns take 430 of the table's 465 pixels, which leaves 35 for the frame and a
    // vertical scroll bar.
    SG->setColumnWidth(0, 215);
    SG->setColumnWidth(1, 215);
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setShowGrid(true);
    SG->hide();
    Panel1->hide();

    // Tab order as designed: menu, kind of load, OK, browser, language.
    setTabOrder(RGMENU1, RGUNIVAR);
    setTabOrder(RGUNIVAR, BOK);
    setTabOrder(BOK, Panel1);
    setTabOrder(Panel1, PnlLang);

    connect(RGLang, &RadioGroup::clicked, this,
            [this] { platform::guarded([this] { RGLangClick(); }); });
    connect(RGMENU1, &RadioGroup::clicked, this,
            [this] { platform::guarded([this] { RGMENU1Click(); }); });
    connect(RGUNIVAR, &RadioGroup::clicked, this,
            [this] { platform::guarded([this] { RGUNIVARClick(); }); });
    connect(BOK, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BOKClick(); }); });
    connect(RGClass, &RadioGroup::clicked, this,
            [this] { platform::guarded([this] { RGClassClick(); }); });
    // currentCellChanged comes with the mouse and the arrow keys, but also from setCurrentCell().
    // m_filling keeps the rows and the selection that RGClassClick() sets up from counting as a
    // pick.
    connect(SG, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_filling)
            platform::guarded([this] { SGClick(); });
    });
    connect(BOK0, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BOK0Click(); }); });
    connect(BAnnul, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { BAnnulClick(); }); });

    MQuitter = new QAction(this);
    MQuitter->setObjectName(QStringLiteral("MQuitter"));
    platform::SetStandardShortcut(*MQuitter, QKeySequence::Quit);
    // A shortcut works only for an action that belongs to a widget, and this action is in no menu.
    addAction(MQuitter);
    connect(MQuitter, &QAction::triggered, this,
            [this] { platform::guarded([this] { MQuitterClick(); }); });

    // The form sizes itself to its contents: LblASR holds the far corner.
    setFixedSize(LblASR->geometry().right() + 1, LblASR->geometry().bottom() + 1);
    move(33, 113);

    g_startForm = this;
    // The hook captures nothing and goes through g_startForm, so it never holds a pointer to a
    // form that is gone. A depth above 0 means that a modal window is still up, and the form
    // behind it must not be reset yet.
    platform::setBoxClosedHook([] {
        if (g_startForm && platform::modalDepth() == 0)
            g_startForm->VRQLBR1Activate();
    });
    VRQLBR1Create();
    // Fetched at the end, so the drawing started at the top of the constructor has had the time of
    // the whole build. The numbers do not follow the order on the form: the middle picture,
    // Image3, is number 3.
    SetPicture(Image4, 1);
    SetPicture(Image3, 3);
    SetPicture(Image2, 2);
}

TVRQLBR1::~TVRQLBR1()
{
    // If another form has registered itself since, its pointer and the hook must stay.
    if (g_startForm == this) {
        g_startForm = nullptr;
        platform::setBoxClosedHook({});
    }
}

void TVRQLBR1::VRQLBR1Create()
{
    platform::guarded([] { storage::EnsureDataFile(); });
    platform::CreateSheetPicture();
    // Label26 was created with its own name as text, which must not show.
    Label26->clear();
}

// Puts the form back to the choice of language, with the browser and the kinds of load hidden. It
// runs after an entry window and from the box hook, so it must work from whatever state the form
// is in.
void TVRQLBR1::VRQLBR1Activate()
{
    PnlLang->show();
    PnlTxtF->hide();
    RGMENU1->setEnabled(true);
    RGUNIVAR->hide();
    BOK->show();
    BOK->setEnabled(false);
    // RGMENU1Click() gives the Enter key to the browser's BOK0; here it returns to BOK.
    BOK->setDefault(true);
    Panel1->hide();
    SG->hide();
}

// Gives the controls their texts in the current language, so SharedState.CurrentLanguage must be
// set before the call.
void TVRQLBR1::setLanguageTexts()
{
    QStringList menu;
    for (const Text& t : kMenuItems)
        menu << t();
    RGMENU1->setItems(menu);
    RGUNIVAR->setItems({kLoadKinds[0](), kLoadKinds[1]()});
    BAnnul->setText(kCancel());
    RGClass->setTitle(kSortCaption());
    RGClass->setItems({kSortItems[0](), kSortItems[1]()});
    nameTheProductPictures();
}

// Called while the form is built, with the language current then, and again once the user has
// picked one.
void TVRQLBR1::nameTheProductPictures()
{
    Image4->setAccessibleName(kPictureNames[0]());
    Image3->setAccessibleName(kPictureNames[1]());
    Image2->setAccessibleName(kPictureNames[2]());
}

void TVRQLBR1::RGLangClick()
{
    const int picked = RGLang->itemIndex();
    if (picked < 0)
        return;
    // This has to come before setLanguageTexts(), since each Text reads the language when it is
    // called. The menu appears last, with its texts already in place.
    SharedState.CurrentLanguage = picked == 0 ? French : English;
    platform::UseQtLanguage(picked == 0 ? French : English);
    PnlLang->hide();
    PnlTxtF->setVisible(picked == 0);
    PnlTxtG->setVisible(picked != 0);
    setLanguageTexts();
    RGMENU1->show();
}

// MenuMode is the entry's index plus one: 1 new, 2 read, 3 delete. Quitting stores none. For
// reading and deleting, the browser panel opens with no order chosen and its OK disabled, so an
// order has to be picked before anything can be confirmed.
void TVRQLBR1::RGMENU1Click()
{
    BOK0->setEnabled(false);
    switch (RGMENU1->itemIndex()) {
    case 0:
        SharedState.MenuMode = 1;
        RGUNIVAR->clearSelection();
        RGUNIVAR->show();
        SG->hide();
        break;
    case 1:
        SharedState.MenuMode = 2;
        RGUNIVAR->hide();
        RGMENU1->clearSelection();
        PnlTxtF->hide();
        PnlTxtG->hide();
        SG->hide();
        BOK->setEnabled(false);
        RGClass->clearSelection();
        Panel1->show();
        // Enter now confirms in the browser; BOK lies covered beneath the panel.
        BOK0->setDefault(true);
        break;
    case 2:
        SharedState.MenuMode = 3;
        RGUNIVAR->hide();
        PnlTxtF->hide();
        PnlTxtG->hide();
        SG->hide();
        RGClass->clearSelection();
        Panel1->show();
        BOK0->setEnabled(false);
        BOK->setEnabled(false);
        BOK0->setDefault(true);
        break;
    case 3:
        MQuitterClick();
        break;
    default:
        break;
    }
}

void TVRQLBR1::MQuitterClick()
{
    platform::ReleaseSheetPicture();
    close();
    // close() deals with this window alone; quit() asks the event loop to end even if other
    // windows are open.
    QCoreApplication::quit();
}

void TVRQLBR1::RGUNIVARClick()
{
    // An index below 0 means nothing is chosen, and OK stays as it was.
    if (RGUNIVAR->itemIndex() >= 0)
        BOK->setEnabled(true);
}

// Without a chosen kind (index -1), or when the window for it does not exist, nothing happens and
// the form keeps its state. Otherwise the form is reset after the entry window has been shown.
void TVRQLBR1::BOKClick()
{
    Windows& windows = m_windows;
    const int kind = RGUNIVAR->itemIndex();
    if (kind == 0 && windows.saisieUni())
        ShowUniformWindow(*windows.saisieUni());
    else if (kind == 1 && windows.saisieVar())
        ShowCycleWindow(*windows.saisieVar());
    else
        return;
    VRQLBR1Activate();
}

void TVRQLBR1::RGClassClick()
{
    const int order = RGClass->itemIndex();
    if (order < 0)
        return;
    BOK0->setEnabled(true);
    const int n = storage::ListApplications(order);
    if (n == 0) {
        // Closing the message reactivates the form (the box hook).
        StandardMessageBox(kNoRecord(), mtError, mbOK);
        return;
    }
    // Stays set until the first row is selected, because setCurrentCell() below fires the signal
    // that leads to SGClick().
    m_filling = true;
    SG->clearContents();
    SG->setRowCount(n);
    SG->setHorizontalHeaderLabels({kGridHeader[0](), kGridHeader[1]()});
    for (int row = 0; row < n; ++row) {
        // BrowserIndex counts from 0 like the table, so row 0 shows entry 0. The texts are held in
        // Windows-1252 and are converted for display.
        const BrowserEntry& entry = SharedState.BrowserIndex[static_cast<std::size_t>(row)];
        SG->setItem(row, 0, new QTableWidgetItem(storage::FromWindows1252(entry.reference)));
        SG->setItem(row, 1, new QTableWidgetItem(storage::FromWindows1252(entry.customer)));
    }
    SG->show();
    SG->setCurrentCell(0, 0);
    SG->selectRow(0);
    m_filling = false;
}

// Turns the table's row into a position counted from 1: the first row gives 1, and no current row
// (-1) gives 0, which SGClick() refuses.
int TVRQLBR1::SGRow() const
{
    return SG->currentRow() + 1;
}

void TVRQLBR1::SGClick()
{
    const int row = SGRow();
    if (row < 1)
        return;
    storage::PickListed(row);
    BOK0->setEnabled(true);
}

void TVRQLBR1::BOK0Click()
{
    RGClass->clearSelection();
    RGMENU1->clearSelection();
    // The selections have just been cleared, so MenuMode is what still tells reading from
    // deleting.
    if (SharedState.MenuMode == 2) {
        Panel1->hide();
        readSelected();
    } else if (SharedState.MenuMode == 3) {
        deleteSelected();
        Panel1->hide();
    }
}

void TVRQLBR1::readSelected()
{
    Windows& windows = m_windows;
    // The result tells which kind of application the record holds, and so which window is filled.
    // The fields are filled before the window is shown; if that window does not exist, the form is
    // left without a reset.
    const bool uniform = storage::ReadApplication(SharedState.RecordNumber);
    if (uniform) {
        if (!windows.saisieUni())
            return;
        FillUniformFromRecord(*windows.saisieUni());
        ShowUniformWindow(*windows.saisieUni());
    } else {
        if (!windows.saisieVar())
            return;
        FillCycleFromRecord(*windows.saisieVar());
        ShowCycleWindow(*windows.saisieVar());
    }
    VRQLBR1Activate();
}

void TVRQLBR1::deleteSelected()
{
    // The application of the picked row, whatever happens while the
    // question is up.
    const std::int32_t picked = SharedState.RecordNumber;
    storage::ReadForDeletion(picked);
    // A reference to the shared record, not a copy. The question takes its texts from it before
    // the box opens, and the deletion below goes by `picked` instead.
    const ApplicationRecord& record = SharedState.CurrentApplication;
    // In English this reads "Are you sure you want to delete application", an empty line, then
    // "Reference : " and "Customer : " on lines of their own.
    const QString question = kDeleteQuestion() + QStringLiteral("\n\n") + kReferenceLabel() +
                             storage::FromWindows1252(record.reference.view()) +
                             QStringLiteral("\n") + kCustomerLabel() +
                             storage::FromWindows1252(record.customer.view());
    // The two languages use different box functions, but both answers are compared with mrYes.
    const int answer = SharedState.CurrentLanguage == French
                           ? StandardMessageBox(question, mtWarning, mbYes | mbNo)
                           : EnglishMessageDlg(question, mtWarning, mbYes | mbNo);
    // Only a Yes deletes: a question closed without an answer keeps the
    // application.
    if (answer != mrYes)
        return;
    if (storage::DeleteApplication(picked)) {
        PlainMessage(kDeleted());
        ShowChangeWarning();
        return;
    }
    // The reason (file and system's answer) helps more than the bare notice.
    const QString reason = QString::fromStdString(storage::LastDeletionFailure());
    // With no reason recorded, the notice stands alone; otherwise the reason follows after an
    // empty line.
    PlainMessage(reason.isEmpty() ? kNotDeleted()
                                  : kNotDeleted() + QStringLiteral("\n\n") + reason);
}

void TVRQLBR1::BAnnulClick()
{
    Panel1->hide();
    RGClass->clearSelection();
    RGMENU1->clearSelection();
    // Opening the browser hid the welcome text, so it is brought back for the language picked in
    // RGLang. With none picked (-1), neither panel is shown.
    const int language = RGLang->itemIndex();
    if (language == 0)
        PnlTxtF->show();
    else if (language == 1)
        PnlTxtG->show();
}

void TVRQLBR1::keyPressEvent(QKeyEvent* event)
{
    // The main window does not close on Escape; only its menu and its close
    // box end the program.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would call reject() on Escape, which hides the window. Accepting the event also
        // stops it from going on to a parent.
        event->accept();
        return;
    }
    // Other keys still need the base class, which makes Enter press the default button.
    QDialog::keyPressEvent(event);
}

TVRQLBR1* VRQLBR1()
{
    return g_startForm;
}

// Goes by SharedState.CurrentLanguage rather than by the choice in RGLang, and does nothing when
// there is no start form.
void ShowWelcomePanel()
{
    if (!g_startForm)
        return;
    if (SharedState.CurrentLanguage == French)
        g_startForm->PnlTxtF->show();
    else
        g_startForm->PnlTxtG->show();
}

} // namespace kalvent::ui
