/*
 * Reports start, liveness and stop to the service manager through sd_notify.
 */
#include "platform/SystemdNotify.h"

#include <QTimer>

#include <systemd/sd-daemon.h>

void SystemdNotify::ready() { sd_notify(0, "READY=1"); }

void SystemdNotify::feedWatchdog(QObject* owner)
{
    uint64_t usec = 0;
    if (sd_watchdog_enabled(1, &usec) <= 0 || usec == 0) // 1: the companion inherits no watchdog
        return;
    auto* timer = new QTimer(owner);
    QObject::connect(timer, &QTimer::timeout, [] { sd_notify(0, "WATCHDOG=1"); });
    // Half the time, turned from microseconds into milliseconds: 30000000 gives 15000, with 100 as
    // the floor.
    timer->start(int(std::max<uint64_t>(usec / 2000, 100)));
    // The timer first fires only after a full interval.
    sd_notify(0, "WATCHDOG=1");
}

void SystemdNotify::stopping() { sd_notify(0, "STOPPING=1"); }
