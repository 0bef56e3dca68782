#include "common/uLog.h"
#include "platform/AppPaths.h"
#include "platform/ProductFamily.h"

#include <QCoreApplication>

// The display companion. This build only records that it was started; its floating buttons
// and the display switching come with the companion's own screens.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    AppPaths::initialise(argc, argv);
    ProductFamily::InitUUtils();
    DebugOut(QStringLiteral("OrvantaService started; display companion screens are not part of this build"), 0);
    return 0;
}
