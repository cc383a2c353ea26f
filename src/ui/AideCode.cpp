/*
 * Fills the help window on load cycles from two static tables, one of labels and one of example
 * rows. The constructor creates the widgets once, with their names and fonts, then calls
 * AideVarActivate, which writes whatever depends on the language. That activation runs again in
 * ShowHelpWindow and after the diagram closes, so a language change is picked up without
 * rebuilding the window. BDiagClick also writes the diagram window's texts before showing it.
 */
#include "ui/AideCode.h"

#include "core/SharedState.h"
#include "platform/Fonts.h"
#include "platform/Modal.h"
#include "ui/DiagrammeCode.h"

#include <QLabel>
#include <QPushButton>

namespace kalvent::ui {
namespace {

// Regular keeps the window's own 11-pixel font, Bold is the same height in bold, and Title is bold
// at 13 pixels.
enum Style { Regular, Bold, Title };

// One label of the help: top, left in French and in English, style, texts.
struct HelpLabel {
    // Names the TAideVar field that holds the label. The constructor stores the new label through
    // it and AideVarActivate finds the label again the same way, so neither needs a list of 45
    // assignments.
    QLabel* TAideVar::*member;
    const char* name;
    int top;
    // The left edge depends on the language because a sentence is cut into several labels wherever
    // its weight changes, and each piece must start after the one before it. On the line at top
    // 80, the bold "Ci" starts at 376 after the French text but at 315 after the shorter English
    // one.
    int leftFr;
    int leftEn;
    Style style;
    const char* fr;
    const char* en;
};

// Each label field of the class has one row here. A field without a row would stay null, since the
// constructor creates labels only from this table. Sentences run across several rows, so changing
// the length of a text can mean moving the labels that follow it on the same line, in that
// language's column. The texts are read as UTF-8.
const HelpLabel kLabels[] = {
    {&TAideVar::Label1, "Label1", 8, 72, 72, Title, "SAISIE DES COUPLES ET/OU VITESSES VARIABLES",
     "ENTERING VARIABLE TORQUES AND/OR SPEEDS"},
    {&TAideVar::Label2, "Label2", 32, 8, 8, Bold, "DESCRIPTION D'UN CYCLE",
     "DESCRIPTION OF A CYCLE"},
    {&TAideVar::Label3, "Label3", 56, 8, 8, Regular,
     "Un cycle est formé par une ou plusieurs périodes dans lesquelles la vitesse et/ou le couple "
     "varient uniformément.",
     "A cycle comprises one or more periods in which the speed and/or torque vary uniformly."},
    {&TAideVar::Label4, "Label4", 80, 8, 8, Regular,
     "Chaque période a sa propre durée exprimée en secondes, ses couples initial",
     "Each period has its own duration expressed in seconds, its initial"},
    {&TAideVar::Label5, "Label5", 80, 376, 315, Bold, "Ci", "Ci"},
    {&TAideVar::Label6, "Label6", 80, 392, 331, Regular, "et final", "and final"},
    {&TAideVar::Label7, "Label7", 80, 432, 376, Bold, "Cf", "Cf"},
    {&TAideVar::Label8, "Label8", 80, 448, 393, Regular, "exprimés en Nm",
     "torques expressed in Nm"},
    {&TAideVar::Label9, "Label9", 96, 8, 8, Regular, "et ses vitesses initiale", "and its initial"},
    {&TAideVar::Label10, "Label10", 96, 112, 70, Bold, "Vi", "Vi"},
    {&TAideVar::Label11, "Label11", 96, 128, 86, Regular, "et finale", "and final"},
    {&TAideVar::Label12, "Label12", 96, 168, 130, Bold, "Vf", "Vf"},
    {&TAideVar::Label13, "Label13", 96, 184, 145, Regular, "exprimées en tours/minute.",
     "speeds expressed in rpm."},
    {&TAideVar::Label14, "Label14", 96, 320, 270, Regular, "Les paramètres", "Parameters"},
    {&TAideVar::Label15, "Label15", 96, 400, 330, Bold, "Ci, Cf, Vi ", "Ci, Cf, Vi "},
    {&TAideVar::Label16, "Label16", 96, 456, 385, Regular, "et", "and"},
    {&TAideVar::Label17, "Label17", 96, 472, 410, Bold, "Vf", "Vf"},
    {&TAideVar::Label18, "Label18", 96, 488, 430, Regular, "se réfèrent", "refer"},
    {&TAideVar::Label19, "Label19", 112, 8, 8, Regular,
     "soit à l'arbre d'entrée, soit à l'arbre de sortie.",
     "either to the input shaft, or to the output shaft."},
    {&TAideVar::Label20, "Label20", 136, 8, 8, Regular,
     "Les périodes de repos sont celles où le couple et/ou la vitesse sont égaux à zéro. Ces "
     "périodes doivent être",
     "Resting periods are those where the torque and/or speed are equal to zero.. These periods "
     "should be"},
    {&TAideVar::Label21, "Label21", 152, 8, 8, Regular, "entrées dans le cycle.",
     "entered in the cycle."},
    {&TAideVar::Label23, "Label23", 176, 8, 8, Bold, "IMPORTANT", "IMPORTANT"},
    {&TAideVar::Label24, "Label24", 176, 88, 88, Regular,
     "La présente option n'est pas utilisable lorsqu'un nombre entier de cycles s'effectue dans",
     "This option should not be used when a whole number of cycles is completed in"},
    {&TAideVar::Label25, "Label25", 192, 96, 96, Regular,
     "exactement un tour de l'arbre lent. Dans ce cas retenez l'option \"vitesse et couple",
     "exactly one revolution of the output shaft. In this case select the option \"uniform"},
    {&TAideVar::Label26, "Label26", 208, 96, 96, Regular,
     "constants\" et entrez la valeur du couple de pointe et la vitesse correspondante.",
     "torque and speed\", enter the peak torque and the corresponding speed."},
    {&TAideVar::Label27, "Label27", 232, 8, 8, Regular,
     "Lorsque le sens de rotation s'inverse, le signe de",
     "When the direction of rotation is reversed, the sign of"},
    {&TAideVar::Label28, "Label28", 232, 240, 265, Bold, "Vi", "Vi"},
    {&TAideVar::Label29, "Label29", 232, 256, 281, Regular, "ou", "or"},
    {&TAideVar::Label30, "Label30", 232, 272, 297, Bold, "Vf", "Vf"},
    {&TAideVar::Label31, "Label31", 232, 288, 313, Regular, "change.", "is changed."},
    {&TAideVar::Label32, "Label32", 232, 344, 369, Regular,
     "De même lorsque la direction du couple", "Similarly when the torque direction"},
    {&TAideVar::Label33, "Label33", 248, 8, 8, Regular, "s'inverse, le signe de",
     "changes, the sign of"},
    {&TAideVar::Label22, "Label22", 248, 112, 112, Bold, "Ci", "Ci"},
    {&TAideVar::Label104, "Label104", 248, 128, 128, Regular, "ou", "or"},
    {&TAideVar::Label105, "Label105", 248, 144, 144, Bold, "Cf", "Cf"},
    {&TAideVar::Label106, "Label106", 248, 160, 160, Regular, "change.", "changes."},
    {&TAideVar::Label34, "Label34", 272, 8, 8, Regular,
     "Le diagramme comprenant 9 périodes avec les paramètres ci-dessous illustre un exemple "
     "typique.",
     "The following diagram comprising 9 periods shows a typical example."},
    {&TAideVar::Label35, "Label35", 296, 8, 8, Regular, "Période N°", "Period N°"},
    {&TAideVar::Label36, "Label36", 296, 96, 96, Regular, "Durée", "Duration"},
    {&TAideVar::Label37, "Label37", 296, 184, 184, Bold, "Ci", "Ci"},
    {&TAideVar::Label38, "Label38", 296, 248, 248, Bold, "Cf", "Cf"},
    {&TAideVar::Label39, "Label39", 296, 320, 320, Bold, "Vi", "Vi"},
    {&TAideVar::Label40, "Label40", 296, 384, 384, Bold, "Vf", "Vf"},
    {&TAideVar::Label103, "Label103", 472, 24, 24, Regular,
     "Nota : V3 négatif = inversion du sens de rotation.",
     "Note : V3 negative = reversed direction of rotation."},
    {&TAideVar::Label107, "Label107", 488, 56, 56, Regular, "C7 négatif = inversion du couple.",
     "C7 negative = reversed torque."},
};

// The example cycle: period, duration, Ci, Cf, Vi, Vf, comment (French,
// English). The symbols are the same in both languages.
struct ExampleRow {
    // Plain ASCII symbols, written once by the constructor. The two comments below hold accented
    // UTF-8 text and are chosen at each activation instead.
    const char* cells[6];
    const char* commentFr;
    const char* commentEn;
};

const ExampleRow kExample[9] = {
    {{"1", "H1", "C1", "C1", "0", "V1"}, "accélération", "acceleration"},
    {{"2", "H2", "C2", "C2", "V1", "V1"}, "", ""},
    {{"3", "H3", "C3", "C3", "V1", "0"}, "décélération", "deceleration"},
    {{"4", "H4", "C4", "C4", "0", "0"}, "repos", "rest"},
    {{"5", "H5", "C5", "C5", "0", "V2"}, "accélération", "acceleration"},
    {{"6", "H6", "C6", "C7", "V2", "V3"},
     "décélération + accélération",
     "deceleration + acceleration"},
    {{"7", "H7", "C7", "0", "V3", "V3"}, "repos", "rest"},
    {{"8", "H8", "C8", "C9", "V3", "0"}, "décélération", "deceleration"},
    {{"9", "H9", "0", "0", "0", "0"}, "repos", "rest"},
};

// Row r, counted from 0, starts at 320 + 16 * r. The ninth starts at 448 and its 16 pixels end at
// 464, just above the note Label103 at 472.
constexpr int kExampleTop = 320;
constexpr int kExampleRowHeight = 16;
// Columns 2 to 5 share their left edges with the headings Label37 to Label40 in kLabels, so the
// two must be moved together. The seventh column, the comments, has no heading.
constexpr int kExampleLefts[7] = {24, 104, 184, 248, 320, 384, 416};

// "MS Sans Serif" at the given pixel height, in the face that stands in for
// it at the width the platform maps it to: the labels that follow one
// another on a line keep their places and do not overlap.
QFont helpFont(int pixels, bool bold)
{
    platform::Font font;
    font.height = -pixels;
    font.style = bold ? platform::fsBold : platform::fsRegular;
    return platform::ToQFont(font, 96);
}

} // namespace

TAideVar::TAideVar(QWidget* parent, Windows& windows) : QDialog(parent), m_windows(windows)
{
    setObjectName(QStringLiteral("AideVar"));
    // Child widgets inherit this font, which is why the loop below sets one only on Bold and Title
    // labels. The example cells and the buttons rely on it too.
    setFont(helpFont(11, false));
    for (const HelpLabel& entry : kLabels) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(entry.name));
        if (entry.style != Regular)
            label->setFont(helpFont(entry.style == Title ? 13 : 11, true));
        this->*entry.member = label;
    }
    for (int row = 0; row < 9; ++row) {
        for (int col = 0; col < 7; ++col) {
            auto* label = new QLabel(this);
            // Rows are numbered from 1 in the object name but columns from 0: the duration of
            // period 3 is "Example3_1".
            label->setObjectName(QStringLiteral("Example%1_%2").arg(row + 1).arg(col));
            label->move(kExampleLefts[col], kExampleTop + kExampleRowHeight * row);
            // Column 6 holds the comment, which depends on the language. It stays empty here until
            // AideVarActivate fills it.
            if (col < 6) {
                label->setText(QString::fromLatin1(kExample[row].cells[col]));
                label->adjustSize();
            }
            ExampleTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = label;
        }
    }
    BDiag = new QPushButton(this);
    BDiag->setObjectName(QStringLiteral("BDiag"));
    BDiag->setGeometry(312, 480, 75, 25);
    // Enter opens the diagram from anywhere in the dialog that does not handle the key itself.
    BDiag->setDefault(true);
    BFermer = new QPushButton(this);
    BFermer->setObjectName(QStringLiteral("BFermer"));
    BFermer->setGeometry(408, 480, 75, 25);
    // A push button in a dialog is auto-default, so BFermer would take over Enter whenever it had
    // the focus. With this off, BDiag remains the default button.
    BFermer->setAutoDefault(false);
    // Every position is absolute and no layout would follow a resize. The buttons end at 480 + 25
    // = 505, within the height of 528.
    setFixedSize(556, 528);
    connect(BDiag, &QPushButton::clicked, this, &TAideVar::BDiagClick);
    connect(BFermer, &QPushButton::clicked, this, &TAideVar::BFermerClick);
    // Must come last: it writes to the labels, the comment cells and both buttons, which all have
    // to exist by then.
    AideVarActivate();
}

void TAideVar::AideVarActivate()
{
    const std::uint8_t language = SharedState.CurrentLanguage;
    // With any other language value the texts and positions already in place are left alone, and
    // only the focus is set.
    if (language == French || language == English) {
        const bool fr = language == French;
        setWindowTitle(fr ? QStringLiteral("PARAMETRES VARIABLES")
                          : QStringLiteral("VARIABLE PARAMETERS"));
        for (const HelpLabel& entry : kLabels) {
            QLabel* label = this->*entry.member;
            label->setText(QString::fromUtf8(fr ? entry.fr : entry.en));
            label->move(fr ? entry.leftFr : entry.leftEn, entry.top);
            // These labels are in no layout, so they do not follow their text. Without this a
            // longer text would be cut at the size of the previous one.
            label->adjustSize();
        }
        // Only the comments change with the language. The cells in columns 0 to 5 keep the text
        // and size given by the constructor.
        for (int row = 0; row < 9; ++row) {
            QLabel* comment = ExampleTable[static_cast<std::size_t>(row)][6];
            comment->setText(
                QString::fromUtf8(fr ? kExample[row].commentFr : kExample[row].commentEn));
            comment->adjustSize();
        }
        BDiag->setText(fr ? QStringLiteral("&Diagramme") : QStringLiteral("&Diagram"));
        BFermer->setText(fr ? QStringLiteral("&Fermer") : QStringLiteral("&Close"));
    }
    // Done at each activation, so the focus returns to BDiag after the diagram closes, even if it
    // was on BFermer before.
    BDiag->setFocus();
}

void TAideVar::BDiagClick()
{
    // The pointer must not be null, as it is dereferenced at once. The window comes from m_windows
    // at each click and is not kept here.
    TDiagramme& diagram = *m_windows.diagramme();
    const std::uint8_t language = SharedState.CurrentLanguage;
    if (language == French || language == English) {
        const bool fr = language == French;
        // Changes the text and size of a diagram label but not its position, unlike the labels of
        // the help. Label5 and Label6 form one phrase, "Cycle suivant" or "Next cycle", so the
        // word for cycle is in a different label in each language.
        auto set = [](QLabel* label, const char* text) {
            label->setText(QString::fromUtf8(text));
            label->adjustSize();
        };
        diagram.setWindowTitle(fr ? QStringLiteral("DIAGRAMME") : QStringLiteral("DIAGRAM"));
        set(diagram.Label1, fr ? "DIAGRAMME EXEMPLE DE CHARGES ET VITESSES VARIABLES"
                               : "DIAGRAM EXAMPLE OF VARIABLE TORQUES AND SPEEDS");
        set(diagram.Label2, fr ? "Vitesses" : "Speed");
        set(diagram.Label3, fr ? "Couples" : "Torque");
        set(diagram.Label4, fr ? "Temps" : "Time");
        set(diagram.Label5, fr ? "Cycle" : "Next");
        set(diagram.Label6, fr ? "suivant" : "cycle");
        // This is the help's own button, not one of the diagram. The rest of the help's texts
        // follow when AideVarActivate runs after the diagram closes.
        BFermer->setText(fr ? QStringLiteral("&Fermer") : QStringLiteral("&Close"));
    }
    platform::showModal(diagram);
    // The help becomes the active window again once the diagram closes.
    AideVarActivate();
}

void TAideVar::BFermerClick()
{
    // This class does not set WA_DeleteOnClose, so close() hides the window without destroying it,
    // and ShowHelpWindow can show the same object again.
    close();
}

int ShowHelpWindow(TAideVar& window)
{
    // Needed even just after construction if the language may have changed since, because the
    // window does not watch CurrentLanguage.
    window.AideVarActivate();
    return platform::showModal(window);
}

} // namespace kalvent::ui
