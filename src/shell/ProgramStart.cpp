#include "shell/ProgramStart.h"

#include "widgets/TouchInput.h"

#include "common/IniFile.h"
#include "common/uDialogs.h"
#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "data/dm_main.h"
#include "maintenance/SchemaUpdateRun.h"
#include "platform/AppPaths.h"
#include "platform/FileModes.h"
#include "platform/FirebirdAdmin.h"
#include "platform/ProductFamily.h"
#include "platform/SiteLock.h"
#include "platform/SystemdNotify.h"
#include "platform/TerminationSignals.h"
#include "shell/DatabaseServerWait.h"
#include "shell/fm_main.h"
#include "widgets/AdvDialogs.h"
#include "widgets/ProgramFonts.h"
#include "widgets/TouchInput.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>

#include <future>
#include <memory>

namespace {

// The databases of an embedded site are opened by one program at a time; none for a site whose
// databases are on a server.
std::unique_ptr<SiteLock> lockEmbeddedSite()
{
    const SiteSettings settings = SiteSettings::read(IniFile(siteSettingsFile()), AppPaths::programFolder());
    if (!FirebirdAdmin::splitDatabaseName(settings.mainDatabase()).host.isEmpty())
        return nullptr;
    return std::make_unique<SiteLock>(QFileInfo(settings.mainDatabase()).absolutePath() +
                                      QStringLiteral("/Orvanta.lock"));
}

} // namespace

int runOrvanta(int argc, char** argv)
{
    QApplication::setApplicationName(QStringLiteral("Orvanta"));
    FileModes::keepSiteFilesPrivate();
    AppPaths::initialise(argc, argv);
    ProductFamily::InitUUtils();
    CLog::create();
    ProgramFonts::mapDesignedFamilies();
    const QString icon = AppPaths::programFolder() + QStringLiteral("Res/QN40.ico");
    if (QFileInfo::exists(icon))
        QApplication::setWindowIcon(QIcon(icon));
    AdvDialogService dialogs;
    setDialogService(&dialogs);
    const std::unique_ptr<SiteLock> siteLock = lockEmbeddedSite();
    if (siteLock && !siteLock->held()) {
        const QString message = QStringLiteral("Orvanta is already open on this site on this machine (%1). Use the "
                                               "program that is open, or end it before starting another.")
                                    .arg(AppPaths::programFolder());
        DebugOut(message, 0);
        DlgError(message);
        setDialogService(nullptr);
        return 1;
    }

    // Registering the fonts loads the font database the first screen needs as well; it runs
    // beside the database connection instead of after it.
    std::future<void> fonts = std::async(std::launch::async, ProgramFonts::registerFonts);
    SystemdNotify::ready();
    SystemdNotify::feedWatchdog(qApp);
    TerminationSignals terminationSignals;
    const SiteSettings settings = SiteSettings::read(IniFile(siteSettingsFile()), AppPaths::programFolder());
    CLog::prune(settings.keepLogWeeks);
    if (!waitForDatabaseServer(settings, terminationSignals)) {
        fonts.wait();
        setDialogService(nullptr);
        return 0;
    }
    // The database engine loads (on the admin database's check) while the window is drawn.
    Tdm data{Tdm::ConnectLater{}};
    data.setSchemaUpdateRunner(SchemaUpdateRun::atStart);
    TouchInput::setTapGuardMs(data.settings().tapGuardMs);
    TfmMain mainWindow;
    QObject::connect(&terminationSignals, &TerminationSignals::received, &mainWindow, [&](int signalNumber) {
        DebugOut(QStringLiteral("Asked to end (signal %1)").arg(signalNumber), 0);
        mainWindow.endSession();
    });
    // The program ends with its logon loop, whatever other windows are still about.
    QObject::connect(&mainWindow, &TfmMain::ended, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    fonts.wait();
    mainWindow.move(0, 0);
    mainWindow.showConnecting();
    data.connectDatabases();
    int code = 0;
    if (data.PerformDBChecks()) {
        mainWindow.startLogonLoop();
        code = QApplication::exec();
        if (code == 0 && mainWindow.closedByStaff())
            code = kClosedByStaff;
    } else if (data.databaseTooNew()) {
        code = kDatabaseTooNew;
    }
    SystemdNotify::stopping();
    setDialogService(nullptr);
    return code;
}
