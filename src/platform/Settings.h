#pragma once

#include <QFont>
#include <QImage>
#include <QString>

namespace kalvent::platform {

// The program's name, the title of the plain box and of the error report.
QString ProgramName();

// The maker's identification, shown on the start form.
QString MakerCompanyName();
QString MakerPostalAddress();
QString MakerPhoneFax();
QString MakerWebSite();
QString MakerEmail();
// The three lines of the printed sheet header, line 1 to 3: company name
// and postal address; telephone and fax; web site and e-mail. Any other
// number gives an empty text.
QString MakerHeaderLine(int line);

// The three product pictures of the start form, drawn by the program: a
// worm gearhead seen from three sides. 1 = front view (the start form's
// Image4), 2 = large size seen from the side (Image2, the picture of the
// large sizes on the sheets), 3 = small size seen at three quarters
// (Image3, the picture of the small sizes). Any other number gives a null
// image. Drawn once, 210 × 194 pixels, twice the 105 × 97 of the form.
// The first call waits until they are drawn.
const QImage& ProductPicture(int which);
// Starts drawing the product pictures on another thread, if not done yet,
// and returns at once: the start form calls it first, takes the pictures
// last, and is built meanwhile.
void PrepareProductPictures();

// Holder of the product picture that the sheet header prints: created with
// the start form, released when the user quits.
QImage& SheetPicture();
void CreateSheetPicture();
void ReleaseSheetPicture();

// The windows' own font and the faces that stand in are in platform/Fonts.h.

} // namespace kalvent::platform
