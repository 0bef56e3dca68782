/*
 * Holds the program's start until the database server accepts a connection. The first try runs
 * directly; if it fails, a full-window message appears and a local event loop repeats the try in
 * the background. One timer collects the result of a try, refreshes the message and starts the
 * next try. The wait ends with true once attached, or with false when a termination signal
 * arrives.
 */
#include "shell/DatabaseServerWait.h"

#include "common/uLog.h"
#include "data/SiteSettings.h"
#include "platform/FirebirdAdmin.h"
#include "platform/TerminationSignals.h"
#include "widgets/WidgetLook.h"
#include "widgets/WindowPlacement.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <future>
#include <optional>

namespace {

constexpr int kTryEveryMs = 3000;

// 65000 ms prints "1:05". From one hour on the hours are needed, as the short format would drop
// them: 3600000 ms prints "1:00:00".
QString waited(qint64 ms) { return QTime(0, 0).addMSecs(int(ms)).toString(ms >= 3600000 ? "H:mm:ss" : "m:ss"); }

FirebirdAdmin::AttachProbe tryAttach(const SiteSettings& settings)
{
    return FirebirdAdmin::probeAttach(settings.mainDatabase(), {settings.databaseUser, settings.databasePassword});
}

} // namespace

// An empty result means the server did not refuse, which waitForDatabaseServer shows as plain
// waiting.
QString serverRefusal(const SiteSettings& settings, const FirebirdAdmin::AttachProbe& probe)
{
    const FirebirdAdmin::DatabaseLocation location = FirebirdAdmin::splitDatabaseName(settings.mainDatabase());
    switch (probe.outcome) {
    case FirebirdAdmin::AttachProbe::Attached:
    case FirebirdAdmin::AttachProbe::NoAnswer: return {};
    case FirebirdAdmin::AttachProbe::WrongLogin:
        return QStringLiteral("The database server at %1 refused the user %2: wrong password. Set the server's "
                              "password as [Database] Password in %3.")
            .arg(location.host, settings.databaseUser, siteSettingsFile());
    case FirebirdAdmin::AttachProbe::NoDatabase:
        return QStringLiteral("There is no database at %1 on %2. Check RemoteDataFolder in %3, or create the site's "
                              "databases there with orvanta-site --create.")
            .arg(location.path, location.host, siteSettingsFile());
    // Other refusals leave the switch for the general text, which carries the probe's own message.
    case FirebirdAdmin::AttachProbe::Refused: break;
    }
    return QStringLiteral("The database server at %1 refused the database %2: %3")
        .arg(location.host, location.path, probe.message);
}

bool waitForDatabaseServer(const SiteSettings& settings, TerminationSignals& termination)
{
    const QString host = FirebirdAdmin::splitDatabaseName(settings.mainDatabase()).host;
    // A database name without a host has no server to wait for, so no try is made.
    if (host.isEmpty())
        return true;
    // Tried before any window is built, so a server that is already up causes no waiting screen.
    FirebirdAdmin::AttachProbe probe = tryAttach(settings);
    if (probe.outcome == FirebirdAdmin::AttachProbe::Attached)
        return true;

    QWidget screen;
    screen.setObjectName(QStringLiteral("fmServerWait"));
    screen.setWindowFlags(Qt::FramelessWindowHint);
    screen.setAutoFillBackground(true);
    setColours(&screen, {{QPalette::Window, QColor(0x2D, 0x2F, 0x32)}, {QPalette::WindowText, Qt::white}});
    screen.setGeometry(QRect(QPoint(0, 0), settings.windowSize(primaryMonitorSize())));
    auto* layout = new QVBoxLayout(&screen);
    auto* text = new QLabel(&screen);
    text->setObjectName(QStringLiteral("lbWaiting"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    setFontPixelSize(text, 28);
    layout->addWidget(text);

    QElapsedTimer clock;
    clock.start();
    // The journal hears of each new state once: waiting, or each different refusal.
    std::optional<QString> told;
    // told starts unset, which differs even from an empty refusal, so the first call always
    // reports. Later calls report only when the refusal text changes, while the label is refreshed
    // each time to move the waiting time on.
    const auto show = [&] {
        const QString refusal = serverRefusal(settings, probe);
        if (told != refusal) {
            told = refusal;
            ReportOut(refusal.isEmpty()
                          ? QStringLiteral("Waiting for the database server at %1: %2").arg(host, probe.message)
                          : refusal);
        }
        text->setText(refusal.isEmpty()
                          ? QStringLiteral("Waiting for the database server at %1…\n\n%2").arg(host, waited(clock.elapsed()))
                          : refusal);
    };
    show();
    screen.show();

    QEventLoop loop;
    bool answered = false;
    // Valid only while a try is under way or its result is uncollected: get() empties it again, so
    // two tries never overlap.
    std::future<FirebirdAdmin::AttachProbe> attempt;
    QElapsedTimer sinceTry;
    sinceTry.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (attempt.valid()) {
            // A wait of zero seconds just asks whether the try is done, so the window is not held
            // up.
            if (attempt.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return show();
            probe = attempt.get();
            if (probe.outcome == FirebirdAdmin::AttachProbe::Attached) {
                answered = true;
                loop.quit();
                return;
            }
            // The pause counts from the moment the result is collected, not from the start of the
            // try, so a slow failure is still followed by the full three seconds.
            sinceTry.restart();
        }
        show();
        // The try may block for long, so it runs on its own thread while the loop goes on painting
        // and hearing signals. It reads settings by reference, so settings must outlive it.
        if (sinceTry.elapsed() >= kTryEveryMs)
            attempt = std::async(std::launch::async, [&settings] { return tryAttach(settings); });
    });
    // Leaves answered false, which tells the caller that the wait was broken off.
    QObject::connect(&termination, &TerminationSignals::received, &loop, [&](int signalNumber) {
        DebugOut(QStringLiteral("Asked to end (signal %1) while waiting for the database server").arg(signalNumber), 0);
        loop.quit();
    });
    // Four ticks a second keep the displayed seconds moving and notice a finished try within about
    // 250 ms.
    tick.start(250);
    loop.exec();
    if (attempt.valid())
        attempt.wait(); // a try still on its way finishes before the settings it reads go
    if (answered)
        DebugOut(QStringLiteral("The database server at %1 answered after %2").arg(host, waited(clock.elapsed())), 0);
    return answered;
}
