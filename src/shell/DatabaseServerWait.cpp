#include "shell/DatabaseServerWait.h"

#include "common/uLog.h"
#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "platform/FirebirdAdmin.h"
#include "platform/TerminationSignals.h"
#include "widgets/WidgetLook.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <future>

namespace {

constexpr int kTryEveryMs = 3000;

QString waited(qint64 ms) { return QTime(0, 0).addMSecs(int(ms)).toString(ms >= 3600000 ? "H:mm:ss" : "m:ss"); }

} // namespace

bool waitForDatabaseServer(const SiteSettings& settings, TerminationSignals& termination)
{
    const QString host = FirebirdAdmin::splitDatabaseName(settings.mainDatabase()).host;
    if (host.isEmpty())
        return true;
    QString error = SiteDatabases::tryAttach(settings);
    if (error.isEmpty())
        return true;
    DebugOut(QStringLiteral("Waiting for the database server at %1: %2").arg(host, error), 0);

    QWidget screen;
    screen.setObjectName(QStringLiteral("fmServerWait"));
    screen.setWindowFlags(Qt::FramelessWindowHint);
    screen.setAutoFillBackground(true);
    setColours(&screen, {{QPalette::Window, QColor(0x2D, 0x2F, 0x32)}, {QPalette::WindowText, Qt::white}});
    screen.setGeometry(0, 0, settings.screenWidth, settings.screenHeight);
    auto* layout = new QVBoxLayout(&screen);
    auto* text = new QLabel(&screen);
    text->setObjectName(QStringLiteral("lbWaiting"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    setFontPixelSize(text, 28);
    layout->addWidget(text);

    QElapsedTimer clock;
    clock.start();
    const auto show = [&] {
        text->setText(
            QStringLiteral("Waiting for the database server at %1…\n\n%2").arg(host, waited(clock.elapsed())));
    };
    show();
    screen.show();

    QEventLoop loop;
    bool answered = false;
    std::future<QString> attempt;
    QElapsedTimer sinceTry;
    sinceTry.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        show();
        if (attempt.valid()) {
            if (attempt.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return;
            error = attempt.get();
            if (error.isEmpty()) {
                answered = true;
                loop.quit();
                return;
            }
            sinceTry.restart();
        }
        if (sinceTry.elapsed() >= kTryEveryMs)
            attempt = std::async(std::launch::async, [&settings] { return SiteDatabases::tryAttach(settings); });
    });
    QObject::connect(&termination, &TerminationSignals::received, &loop, [&](int signalNumber) {
        DebugOut(QStringLiteral("Asked to end (signal %1) while waiting for the database server").arg(signalNumber), 0);
        loop.quit();
    });
    tick.start(250);
    loop.exec();
    if (attempt.valid())
        attempt.wait(); // a try still on its way finishes before the settings it reads go
    if (answered)
        DebugOut(QStringLiteral("The database server at %1 answered after %2").arg(host, waited(clock.elapsed())), 0);
    return answered;
}
