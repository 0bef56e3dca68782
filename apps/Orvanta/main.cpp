#include "common/AdvDialogs.h"
#include "data/dm_main.h"
#include "data/fm_DBUpdates.h"
#include "platform/AppPaths.h"
#include "platform/ProductFamily.h"
#include "shell/Fonts.h"
#include "shell/OrvantaApplication.h"
#include "shell/fm_main.h"

int main(int argc, char** argv)
{
    OrvantaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    AppPaths::initialise(argc, argv);
    ProductFamily::InitUUtils();
    installFontSubstitutes();
    AdvDialogService dialogs;
    setDialogService(&dialogs);

    Tdm data;
    data.setSchemaUpdateRunner(ApplyDBUpdates);
    TfmMain mainWindow;
    if (!data.PerformDBChecks())
        return 0;
    mainWindow.move(0, 0);
    mainWindow.show();
    return app.exec();
}
