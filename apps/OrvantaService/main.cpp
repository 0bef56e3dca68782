#include "companion/CompanionPoll.h"
#include "companion/fms_main.h"
#include "platform/AppPaths.h"
#include "platform/FileModes.h"
#include "platform/LocalTimeZone.h"
#include "platform/MessageBus.h"
#include "platform/ProductFamily.h"
#include "platform/TerminationSignals.h"
#include "widgets/ProgramFonts.h"

#include <QApplication>
#include <QLockFile>

// The display companion: floats the "Manager" and "Switch Displays" buttons over the main
// program's window for as long as the main program answers. One companion per user: a second
// one started at the same time ends at once, so only one strip shows.
int main(int argc, char** argv)
{
    LocalTimeZone::readOnce();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    FileModes::keepSiteFilesPrivate();
    AppPaths::initialise(argc, argv);
    ProductFamily::InitUUtils();

    MessageBus bus;
    if (!bus.isListening())
        return 1;
    QLockFile onlyCompanion(Companion::lockFile());
    onlyCompanion.setStaleLockTime(0);
    if (!onlyCompanion.tryLock(0))
        return 0;
    ProgramFonts::install();

    TerminationSignals termination;
    QObject::connect(&termination, &TerminationSignals::received, &app, &QCoreApplication::quit);
    TfmsMain fmsMain(bus, AppPaths::programFolder() + Companion::settingsFileName(AppPaths::programName()));
    QObject::connect(&fmsMain, &TfmsMain::finished, &app, &QCoreApplication::quit);
    return app.exec();
}
