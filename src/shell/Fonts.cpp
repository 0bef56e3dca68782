#include "shell/Fonts.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes()
{
    const QStringList available = {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
    for (const char* family : {"Arial Rounded MT Bold", "Segoe UI", "Tahoma", "Arial"})
        QFont::insertSubstitutions(QLatin1String(family), available);
}
