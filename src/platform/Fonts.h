#pragma once

#include "platform/Canvas.h"

#include <QFont>
#include <QString>

namespace kalvent::platform {

// The installed face that stands in for a face the drawings name:
// "MS Sans Serif" (any case) and "Arial" -> "Liberation Sans",
// "Times New Roman" -> "Liberation Serif", "Arial Black" -> "DejaVu Sans"
// drawn with the heaviest weight, "Courier New" -> "Liberation Mono".
// Any other name is kept as it is.
QString MappedFamily(const QString& face);
// True for faces that stand for a heavy (black) weight of their family.
bool IsHeavyFace(const QString& face);
// Horizontal stretch (percent) at which the stand-in face is drawn: the
// bitmap face "MS Sans Serif" that the windows were laid out for is about a
// tenth narrower than "Liberation Sans" at the same height, so that face is
// narrowed (kWindowFontStretch) and a text keeps clear of the control placed
// after it. The other faces stand in at their own width (100).
int MappedStretch(const QString& face);

// Height of the rows of a list box whose client area is `clientHeight`
// pixels high, in `font`: the line height of the font plus one pixel (a list
// row of the design platform), grown so that whole rows fill the list and no
// part of a row beyond them shows.
int ListRowHeight(const QFont& font, int clientHeight);

// Signed pixel height of a font of `points` points on a device of
// `pixelsPerInch`: -round(points × pixelsPerInch / 72), halves to even.
int FontHeightForSize(int points, int pixelsPerInch);
// Points of a signed pixel height: round(|height| × 72 / pixelsPerInch).
int FontSizeForHeight(int height, int pixelsPerInch);

// The Qt font that draws `font` on a device of `pixelsPerInch`. A negative
// height is the character height without internal leading, which is what
// QFont's pixel size means; a positive height (the whole cell) is used as
// the pixel size as well, a slightly larger font. A zero height falls back
// to the size in points. The face is stretched as MappedStretch says.
QFont ToQFont(const Font& font, int pixelsPerInch);

} // namespace kalvent::platform
