#pragma once

#include "platform/Canvas.h"
#include "platform/Printer.h"

#include <QString>

namespace kalvent::charts {

// Pixels per millimetre of a printable area taken as a page of 210 × 297 mm:
// width / 210 across and height / 297 down, each kept as a 32-bit float.
struct PageScales {
    float sx = 0;
    float sy = 0;
};
PageScales ScalesOfPage(int widthPixels, int heightPixels);
PageScales ScalesOfPage(const platform::Printer& printer);

// A position of `mm` millimetres in pixels: round(mm × scale), halves to
// even, computed in double from the 32-bit scale.
int MmToPixels(double mm, float scale);

// Magnitude of the pixel height of the canvas's font as currently set: the
// H by which a text whose bottom lies at a mark is raised to its top.
int FontPixelHeight(const platform::Canvas& canvas);

// True when a size text names a size printed with the large product
// picture: its integer value is 125 or more ("110" small, "125" large).
bool IsLargeSize(const QString& sizeText);

// The header every printed page begins with: the maker's three lines
// centred on a page `pageWidth` pixels wide, the product name with its
// subtitle, the sheet title followed by `titleSuffix`, the customer and the
// reference of SharedState, and the product picture (the large sizes' one
// when `largePicture`) stretched into the top-left corner. Leaves the font
// "Times New Roman" 14 points, italic, black.
void PrintSheetHeader(platform::Canvas& canvas, int pageWidth, const QString& titleSuffix,
                      bool largePicture, float scaleX, float scaleY);
// The same on the current page of platform::currentPrinter().
void PrintSheetHeader(const QString& titleSuffix, bool largePicture, float scaleX, float scaleY);
// The same header for a sheet of another kind: `title` in place of the
// application sheet's title, centred on `titleCentre` millimetres across.
void PrintTitledSheetHeader(platform::Canvas& canvas, int pageWidth, const QString& title,
                            double titleCentre, bool largePicture, float scaleX, float scaleY);

} // namespace kalvent::charts
