#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The program's main window, set by the main window itself: dialogs stand over it whichever
// window is active (the customer display beside it, a screen opened from it).
void setMainWindow(QWidget* window);

// Where a dialog of `size` stands: centred over the main window (the one set, else the window
// the active screen was opened from, on whichever monitor it stands) below its header `pnHeader` when it fits there,
// and wholly on that window's monitor.
QPoint placeOverMainWindow(const QSize& size);

// The room dialogs have over the main window: its area below the header, as far as its monitor
// shows it (the whole monitor when there is no main window).
QRect mainWindowArea();

// The size of the primary monitor (invalid when there is none).
QSize primaryMonitorSize();
