/*
 * Draws the top block of a printed sheet and holds the millimetre-to-pixel arithmetic that sheet
 * layout rests on. The public header functions differ in how they place the title: each wraps that
 * in a callback and hands it to DrawSheetHeader, which sets the fonts and draws everything else
 * around it. Language, customer and reference are read from SharedState at drawing time. Scales
 * normally come from ScalesOfPage for the same page whose width is passed, since centring uses the
 * width and marks use the scales.
 */
#include "charts/SheetHeader.h"

#include "core/Numbers.h"
#include "core/SharedState.h"
#include "platform/Fonts.h"
#include "platform/Settings.h"

#include <cstdlib>

namespace kalvent::charts {

using platform::Canvas;
using platform::fsBold;
using platform::fsItalic;
using platform::fsRegular;

// The double divisors keep the fraction: 4960 pixels across give about 23.619 pixels per
// millimetre, not 23.
PageScales ScalesOfPage(int widthPixels, int heightPixels)
{
    return {static_cast<float>(widthPixels / 210.0), static_cast<float>(heightPixels / 297.0)};
}

PageScales ScalesOfPage(const platform::Printer& printer)
{
    return ScalesOfPage(printer.pageWidth(), printer.pageHeight());
}

// Each mark is rounded on its own, so a sum of converted lengths can differ by a pixel from the
// converted sum: at 23.619, 7 mm and 20 mm give 165 + 472 = 637, but 27 mm gives 638.
int MmToPixels(double mm, float scale)
{
    return RoundToInt(mm * static_cast<double>(scale));
}

int FontPixelHeight(const Canvas& canvas)
{
    return std::abs(canvas.font().height);
}

// Text that is not wholly an integer, the empty text included, converts to 0 and so counts as
// small.
bool IsLargeSize(const QString& sizeText)
{
    return sizeText.trimmed().toInt() >= 125;
}

namespace {

// The header with its title drawn by `drawTitle(canvas, F(14))`, in "Arial
// Black" 14 points, black, at Y(41).
void DrawSheetHeader(Canvas& canvas, int pageWidth,
                     const std::function<void(Canvas&, int titleTop)>& drawTitle, bool largePicture,
                     float scaleX, float scaleY)
{
    const bool french = SharedState.CurrentLanguage == French;
    const int ppi = canvas.pixelsPerInch();
    const auto X = [scaleX](double mm) { return MmToPixels(mm, scaleX); };
    const auto Y = [scaleY](double mm) { return MmToPixels(mm, scaleY); };
    const auto F = [ppi](int points) { return platform::FontHeightForSize(points, ppi); };

    // The maker's lines, regular and black whatever the page carried before.
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    canvas.setFontSize(12);
    canvas.setFontStyle(fsRegular);
    canvas.setFontColor(Qt::black);
    const double lineMarks[3] = {10, 15, 20};
    for (int line = 1; line <= 3; ++line) {
        const QString text = platform::MakerHeaderLine(line);
        // textWidth measures in the font set above, so the font must be complete before this loop.
        // A 1000-pixel line on a 4960-pixel page starts at 1980.
        const int x = RoundToInt((pageWidth - canvas.textWidth(text)) / 2.0);
        canvas.textOut(x, Y(lineMarks[line - 1]) + F(12), text);
    }

    canvas.setFontFace(QStringLiteral("Arial Black"));
    canvas.setFontSize(20);
    canvas.setFontStyle(fsBold | fsItalic);
    canvas.setFontColor(QColor(255, 0, 0));
    canvas.textOut(X(french ? 53 : 57), Y(33) + F(20), QStringLiteral("KALVENT"));

    canvas.setFontSize(16);
    canvas.setFontStyle(fsRegular);
    canvas.setFontColor(Qt::black);
    canvas.textOut(X(french ? 99 : 103), Y(33) + F(16),
                   french ? QStringLiteral("servo-réducteurs de précision")
                          : QStringLiteral("precision servo gearheads"));

    // The callback sets no font itself: it draws, and may measure, in what stands here. The
    // 14-point size also carries on into the customer and reference lines, where just the face
    // changes.
    canvas.setFontSize(14);
    drawTitle(canvas, Y(41) + F(14));

    // Each call ends in blue italic, so the next one must first go back to regular black for its
    // label. An empty value still gets its label, leaving a blank to fill in.
    const auto labelAndValue = [&](double mark, const QString& label, double valueX,
                                   const std::string& value) {
        canvas.setFontStyle(fsRegular);
        canvas.setFontColor(Qt::black);
        canvas.textOut(X(french ? 53 : 57), Y(mark) + F(14), label);
        canvas.setFontStyle(fsItalic);
        canvas.setFontColor(QColor(0, 0, 255));
        if (!value.empty())
            canvas.textOut(X(valueX), Y(mark) + F(14), QString::fromStdString(value));
    };
    canvas.setFontFace(QStringLiteral("Times New Roman"));
    labelAndValue(54, french ? QStringLiteral("Client :") : QStringLiteral("Customer :"),
                  french ? 72 : 84, SharedState.Customer);
    labelAndValue(64,
                  french ? QStringLiteral("Application référence :")
                         : QStringLiteral("Application reference :"),
                  french ? 103 : 107, SharedState.Reference);
    canvas.setFontColor(Qt::black);

    // Image2 holds the large sizes' picture, Image3 the small sizes'.
    QImage& picture = platform::SheetPicture();
    // The reference makes this assignment replace the image that platform::SheetPicture() hands
    // out, not a local copy.
    picture = platform::ProductPicture(largePicture ? 2 : 3);
    // The picture's box is measured on the horizontal scale in both
    // directions: 40 mm wide and 3560 / 97 mm high.
    const int left = X(7);
    // Using scaleX for heights too keeps the picture's proportions when the two scales differ.
    const int top = MmToPixels(20, scaleX);
    const int right = left + X(40);
    const int bottom = top + MmToPixels(36.701030927835, scaleX);
    // A QRect built from two points includes both, hence the - 1. At 10 pixels per millimetre the
    // box runs from 70 to 469 across and 200 to 566 down, 400 by 367 pixels.
    canvas.stretchDraw(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), picture);
}

} // namespace

void PrintSheetHeader(Canvas& canvas, int pageWidth, const QString& titleSuffix, bool largePicture,
                      float scaleX, float scaleY)
{
    const bool french = SharedState.CurrentLanguage == French;
    // Left-aligned at a fixed mark for each language; the fixed words end in a space, so the
    // suffix needs none. Capturing by reference holds because DrawSheetHeader calls this before it
    // returns.
    const auto title = [&](Canvas& c, int top) {
        c.textOut(MmToPixels(french ? 83 : 76, scaleX), top,
                  (french ? QStringLiteral("FEUILLE D'APPLICATION ")
                          : QStringLiteral("APPLICATION SIZING SHEET ")) +
                      titleSuffix);
    };
    DrawSheetHeader(canvas, pageWidth, title, largePicture, scaleX, scaleY);
}

void PrintTitledSheetHeader(Canvas& canvas, int pageWidth, const QString& title, double titleCentre,
                            bool largePicture, float scaleX, float scaleY)
{
    const auto centred = [&](Canvas& c, int top) {
        // The half width stays fractional until the final rounding. With the centre at pixel 1050
        // and a title 301 wide, left is 899.5 before RoundToInt.
        const double left = MmToPixels(titleCentre, scaleX) - c.textWidth(title) / 2.0;
        c.textOut(RoundToInt(left), top, title);
    };
    DrawSheetHeader(canvas, pageWidth, centred, largePicture, scaleX, scaleY);
}

void PrintSheetHeader(const QString& titleSuffix, bool largePicture, float scaleX, float scaleY)
{
    platform::Printer& printer = platform::currentPrinter();
    PrintSheetHeader(printer.canvas(), printer.pageWidth(), titleSuffix, largePicture, scaleX,
                     scaleY);
}

} // namespace kalvent::charts
