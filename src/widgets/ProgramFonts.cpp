/*
 * Makes the screens' designed font families resolve to the DejaVu pair and supplies the font files
 * behind them. Mapping changes Qt's substitution table and the application font, while
 * registration fills the font database; they share no state of their own. A font that fails to
 * register is logged and the rest still follow.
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
struct FontFile {
    const char* name;
    bool mono;
};
const FontFile fontFiles[] = {{"DejaVuSans.ttf", false},         {"DejaVuSans-Bold.ttf", false},
                              {"DejaVuSans-Oblique.ttf", false}, {"DejaVuSans-BoldOblique.ttf", false},
                              {"DejaVuSansMono.ttf", true},      {"DejaVuSansMono-Bold.ttf", true}};
const char* const designedSansFamilies[] = {
    "Segoe UI", "Tahoma", "Arial", "Arial Black", "Arial Rounded MT Bold", "Arial Unicode MS"};
} // namespace

QString sansFamily() { return QStringLiteral("DejaVu Sans"); }

QString monoFamily() { return QStringLiteral("DejaVu Sans Mono"); }

void mapDesignedFamilies()
{
    for (const char* family : designedSansFamilies)
        QFont::insertSubstitution(QLatin1String(family), sansFamily());
    // The one typewriter family goes to the fixed-width font, since aligned columns would drift
    // apart in a proportional one.
    QFont::insertSubstitution(QStringLiteral("Lucida Sans Typewriter"), monoFamily());
    QFont font = QApplication::font();
    font.setFamilies({sansFamily()});
    QApplication::setFont(font);
}

void registerFonts()
{
    // The machine's font configuration normally lists these very files already; reading and
    // measuring them a second time would cost every start several milliseconds.
    const QStringList known = QFontDatabase::families();
    for (const FontFile& file : fontFiles) {
        // The family list was taken before the loop. Adding DejaVuSans.ttf therefore does not make
        // its bold and oblique files look known and be skipped.
        if (known.contains(file.mono ? monoFamily() : sansFamily()))
            continue;
        const QString path = QLatin1String(fontFolder) + QLatin1String(file.name);
        if (QFontDatabase::addApplicationFont(path) < 0)
            DebugOut(QStringLiteral("Font not registered: ") + path, 0);
    }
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
