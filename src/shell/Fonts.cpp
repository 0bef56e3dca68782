#include "shell/Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    const QStringList sans = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    for (const char* family : {"Arial Rounded MT Bold", "Segoe UI", "Tahoma", "Arial", "Arial Black", "Arial Unicode MS"})
        QFont::insertSubstitutions(QLatin1String(family), sans);
    QFont::insertSubstitutions(QStringLiteral("Lucida Sans Typewriter"),
                               {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")});
}
