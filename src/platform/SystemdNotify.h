#pragma once

class QObject;

// Tells the service manager how the program is doing when it runs as a systemd service
// (Type=notify); does nothing otherwise.
namespace SystemdNotify {

// The program is up: its first screen is on its way.
void ready();
// Feeds the unit's watchdog from the thread of `owner` (the user-interface thread) for as long
// as `owner` lives, at half the watchdog's time: a screen that freezes stops the feeding and
// the service manager restarts the program.
void feedWatchdog(QObject* owner);
// The program is ending on purpose.
void stopping();

} // namespace SystemdNotify
