#pragma once

#include <QPoint>
#include <QSize>

// Where a dialog of `size` stands: centred over the main window (the window every screen is
// opened from, on whichever monitor it stands) below its header `pnHeader` when it fits there,
// and wholly on that window's monitor.
QPoint placeOverMainWindow(const QSize& size);
