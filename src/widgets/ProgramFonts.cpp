/*
 * Points the Windows font families named in the design at two DejaVu families and loads the font
 * files and barcode fonts. install() runs both halves; a program may also call
 * mapDesignedFamilies() and registerFonts() separately, since the first records names and the
 * second loads fonts. Neither reports a failure to its caller.
 */
#include "widgets/ProgramFonts.h"

#include "common/uLog.h"
#include "widgets/PictureLoaders.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace ProgramFonts {

namespace {
// Where Debian's fonts-dejavu-core puts its files.
const char* const fontFolder = "/usr/share/fonts/truetype/dejavu/";
const char* const fontFiles[] = {"DejaVuSans.ttf",         "DejaVuSans-Bold.ttf",
                                 "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf",
                                 "DejaVuSansMono.ttf",     "DejaVuSansMono-Bold.ttf"};
const char* const designedSansFamilies[] = {
    "Segoe UI", "Tahoma", "Arial", "Arial Black", "Arial Rounded MT Bold", "Arial Unicode MS"};
} // namespace

QString sansFamily() { return QStringLiteral("DejaVu Sans"); }

QString monoFamily() { return QStringLiteral("DejaVu Sans Mono"); }

void mapDesignedFamilies()
{
    for (const char* family : designedSansFamilies)
        QFont::insertSubstitution(QLatin1String(family), sansFamily());
    QFont::insertSubstitution(QStringLiteral("Lucida Sans Typewriter"), monoFamily());
    QFont font = QApplication::font();
    // Replaces the family list and keeps the size and weight the application font already had.
    font.setFamilies({sansFamily()});
    QApplication::setFont(font);
}

void registerFonts()
{
    // addApplicationFont answers -1 on failure; that is logged and the loop goes on, so one
    // missing file does not stop the others.
    for (const char* file : fontFiles)
        if (QFontDatabase::addApplicationFont(QLatin1String(fontFolder) + QLatin1String(file)) < 0)
            DebugOut(QStringLiteral("Font not registered: ") + QLatin1String(fontFolder) + QLatin1String(file), 0);
    for (const char* font : {"BAR128", "BAREAN"})
        if (!LoadResourceFont(QLatin1String(font)))
            DebugOut(QStringLiteral("Barcode font not registered: ") + QLatin1String(font), 0);
}

void install()
{
    mapDesignedFamilies();
    registerFonts();
}

} // namespace ProgramFonts
