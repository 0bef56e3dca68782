/*
 * Sets up fonts for the whole application, so widgets and printouts can name the same families
 * wherever they run.
 */
#include "shell/Fonts.h"

#include "common/uLog.h"
#include "widgets/PictureLoaders.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    // Qt tries substitutes in list order, and only when the named family is missing.
    const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    for (const char* family :
         {"Arial Rounded MT Bold", "Segoe UI", "Tahoma", "Arial", "Arial Black", "Arial Unicode MS"})
        QFont::insertSubstitutions(QLatin1String(family), sans);
    QFont::insertSubstitutions(QStringLiteral("Lucida Sans Typewriter"),
                               {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
}

void registerBarcodeFonts()
{
    // A failed font is logged and the loop goes on, so the other one still gets registered.
    for (const char* font : {"BAR128", "BAREAN"})
        if (!LoadResourceFont(QLatin1String(font)))
            DebugOut(QStringLiteral("Barcode font not registered: ") + QLatin1String(font), 0);
}
