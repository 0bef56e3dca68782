#pragma once

#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

// A control a finger can press (a button, a menu entry), by its accessible name, and where it
// is on the screen: found through the accessibility tree, as an assistive tool finds them.
struct Control {
    QString name;
    QPoint centre;
};

// The visible, enabled buttons and menu entries of `window` that have a name, in the tree's order.
QList<Control> controlsOf(QWidget* window);

// The centre of the first control of `window` named `name`; a null point when there is none.
QPoint whereIs(QWidget* window, const QString& name);

// `taps` taps 100 ms apart at `at` (screen coordinates), sent by the X server (xdotool); the
// taps arrive while the caller's event loop runs.
void tapThroughTheXServer(QPoint at, int taps);

// The visible windows, by name (the class name of one without), sorted.
QStringList visibleWindows();
