#include "shell/ProgramStart.h"

#include "common/AdvDialogs.h"
#include "common/uLog.h"
#include "data/PictureLoaders.h"
#include "data/dm_main.h"
#include "data/fm_DBUpdates.h"
#include "platform/AppPaths.h"
#include "platform/ProductFamily.h"
#include "shell/Fonts.h"
#include "shell/fm_main.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

int runOrvanta(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    AppPaths::initialise(argc, argv);
    ProductFamily::InitUUtils();
    CLog::create();
    installFontSubstitutes();
    const QString icon = AppPaths::programFolder() + QStringLiteral("Res/QN40.ico");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    AdvDialogService dialogs;
    setDialogService(&dialogs);

    Tdm data;
    data.setSchemaUpdateRunner(ApplyDBUpdates);
    for (const char* font : {"BAR128", "BAREAN"})
        if (!LoadResourceFont(QLatin1String(font)))
            DebugOut(QStringLiteral("Barcode font not registered: ") + QLatin1String(font), 0);
    TfmMain mainWindow;
    const bool ready = data.PerformDBChecks();
    int code = 0;
    if (ready) {
        mainWindow.move(0, 0);
        mainWindow.show();
        code = QApplication::exec();
    }
    setDialogService(nullptr);
    return code;
}
