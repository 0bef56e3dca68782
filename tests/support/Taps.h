#pragma once

#include <QPoint>

class QWidget;

// Taps sent the way the window system sends them: press and release go through the window
// with their real times, so Qt's own double-click detection sees quick taps as it does on a
// till. Taps `count` times at `pos` of `target`, `intervalMs` apart (waited for real).
void tapRepeatedly(QWidget* target, QPoint pos, int count, int intervalMs);

// Asks the window to close the way the window system does for Alt+F4.
void closeFromWindowSystem(QWidget* window);

// Processes events for `ms` milliseconds.
void waitFor(int ms);
