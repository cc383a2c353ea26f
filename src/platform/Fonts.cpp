/*
 * Translates the font descriptions of the drawing code into Qt fonts. ToQFont() looks a
 * description up in its cache and, on a miss, has BuildQFont() combine the mapped family, weight,
 * stretch and pixel size. The two conversions between points and pixel height also serve callers
 * that must keep both values in step, and ListRowHeight() fits list rows to their box.
 */
#include "platform/Fonts.h"

#include "core/Numbers.h"
#include "platform/Settings.h"

#include <QFontMetrics>

#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

namespace kalvent::platform {

QString MappedFamily(const QString& face)
{
    const QString key = face.trimmed().toLower();
    if (key == QLatin1String("ms sans serif") || key == QLatin1String("arial") ||
        key == QLatin1String("ms shell dlg") || key == QLatin1String("ms shell dlg 2"))
        return QStringLiteral("Liberation Sans");
    if (key == QLatin1String("times new roman"))
        return QStringLiteral("Liberation Serif");
    if (key == QLatin1String("arial black"))
        return QStringLiteral("DejaVu Sans");
    if (key == QLatin1String("courier new"))
        return QStringLiteral("Liberation Mono");
    return face;
}

bool IsHeavyFace(const QString& face)
{
    return face.trimmed().compare(QLatin1String("arial black"), Qt::CaseInsensitive) == 0;
}

int MappedStretch(const QString& face)
{
    const QString key = face.trimmed().toLower();
    if (key == QLatin1String("ms sans serif") || key == QLatin1String("ms shell dlg") ||
        key == QLatin1String("ms shell dlg 2"))
        return kWindowFontStretch;
    return 100;
}

int ListRowHeight(const QFont& font, int clientHeight)
{
    const int natural = QFontMetrics(font).height() + 1;
    // Besides keeping rows at their natural height in a short list, this return guarantees that
    // the quotient below is at least 1, so nothing is divided by zero.
    if (clientHeight <= natural)
        return natural;
    // The inner division counts the whole rows that fit, the outer one shares the height among
    // them: 102 pixels at a natural 15 give 6 rows of 17.
    return clientHeight / (clientHeight / natural);
}

int FontHeightForSize(int points, int pixelsPerInch)
{
    // 8 points at 96 pixels per inch are 10.67 pixels, stored as -11; FontSizeForHeight() turns
    // -11 back into 8.25, rounded to 8.
    return -RoundToInt(static_cast<double>(points) * pixelsPerInch / 72.0);
}

int FontSizeForHeight(int height, int pixelsPerInch)
{
    if (pixelsPerInch <= 0)
        return 0;
    return RoundToInt(std::abs(static_cast<double>(height)) * 72.0 / pixelsPerInch);
}

static QFont BuildQFont(const Font& font, int pixelsPerInch)
{
    QFont qfont(MappedFamily(font.face));
    qfont.setStyleHint(font.face.contains(QLatin1String("Times"), Qt::CaseInsensitive)
                           ? QFont::Serif
                           : QFont::SansSerif);
    // A nonzero height wins over the size in points, and its sign is dropped.
    int pixels = std::abs(font.height);
    if (pixels == 0)
        pixels = std::abs(FontHeightForSize(font.size, pixelsPerInch));
    // Qt rejects a pixel size of zero or less, so 1 is the floor.
    qfont.setPixelSize(pixels > 0 ? pixels : 1);
    // A heavy face keeps its black weight whether or not bold is asked for.
    if (IsHeavyFace(font.face))
        qfont.setWeight(QFont::Black);
    else
        qfont.setWeight((font.style & fsBold) ? QFont::Bold : QFont::Normal);
    qfont.setItalic((font.style & fsItalic) != 0);
    qfont.setUnderline((font.style & fsUnderline) != 0);
    qfont.setStretch(MappedStretch(font.face));
    return qfont;
}

QFont ToQFont(const Font& font, int pixelsPerInch)
{
    // Each font is built once. The key holds every field the builder reads
    // (the colour is not one of them). The cache lives to the end of the
    // process: a font must not be destroyed after the application object.
    using Key = std::tuple<QString, int, int, unsigned, int>;
    // No lock guards the map, so calls must stay on one thread.
    static auto* const cache = new std::map<Key, QFont>;
    Key key{font.face, font.size, font.height, font.style, pixelsPerInch};
    auto found = cache->find(key);
    if (found == cache->end())
        found = cache->emplace(std::move(key), BuildQFont(font, pixelsPerInch)).first;
    return found->second;
}

} // namespace kalvent::platform
