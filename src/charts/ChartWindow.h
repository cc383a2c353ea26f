#pragma once

#include "platform/Canvas.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QToolButton;

namespace kalvent::charts {

// A line from (x1, y1) to (x2, y2) in the canvas's pen as it is.
void DrawSegment(platform::Canvas& canvas, int x1, int y1, int x2, int y2);

// Readies the canvas for a chart drawn on screen: the window font
// ("MS Sans Serif", 11 pixels high, black) sized for the canvas's
// resolution, texts on `background`, a solid pen 1 pixel wide in `ink`.
void BeginScreenChart(platform::Canvas& canvas, const QColor& background, const QColor& ink);

// The chart windows' font: "MS Sans Serif", `pixels` high at 96 dpi.
QFont ChartWindowFont(int pixels, bool bold = false);

// A text in both languages of the program; UTF-8.
struct TextPair {
    const char* french;
    const char* english;
};

// The text of the pair for SharedState.CurrentLanguage.
QString InLanguage(const TextPair& text);

// Object names of a chart window's file menu and of its two commands.
struct FileMenuNames {
    const char* menu;
    const char* close;
    const char* print;
};

// What the two chart windows are built of: a menu bar with a file menu
// (close command, separator, print command); under it a client area of a
// fixed size whose top holds a tool bar with a print button; a paint box
// in the client area. The window's own handlers stay with the window.
class ChartWindow : public QDialog {
    Q_OBJECT
public:
    QWidget* Client = nullptr; // the client area under the menu bar
    QToolBar* ToolBar1 = nullptr;
    QList<QImage> ImageList1;
    QToolButton* TBImprim = nullptr;
    QWidget* PB = nullptr;
    QMenuBar* MainMenu1 = nullptr;

    // Index into ImageList1 of the image TBImprim shows.
    int TBImprimImageIndex() const { return m_printImage; }

protected:
    // The window takes the size of the client area plus the menu bar's
    // height, measured in the window font.
    ChartWindow(QWidget* parent, const char* objectName, const FileMenuNames& names,
                QSize clientSize);

    struct FileMenu {
        QMenu* menu = nullptr;
        QAction* close = nullptr;
        QAction* print = nullptr;
    };
    const FileMenu& fileMenu() const { return m_fileMenu; }

    // Titles the file menu and names its commands for the language: "&Fichier"
    // or "&File", "&Fermer" or "&Close", and the window's own print text.
    void setFileMenuTexts(const TextPair& print);

    // Shows ImageList1[image] on TBImprim.
    void setPrintImage(int image);

    // Creates PB at `geometry` of the client area; every paint event
    // clears it to the window colour and runs `paint` on it.
    void makePaintBox(const QRect& geometry, std::function<void(platform::Canvas&)> paint);

private:
    FileMenu m_fileMenu;
    int m_printImage = 1;
};

} // namespace kalvent::charts
