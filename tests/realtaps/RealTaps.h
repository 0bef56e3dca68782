#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class QSqlDatabase;
class QWidget;
class TfmDeliStaff;

// A control a finger can press (a button, a menu entry), by its accessible name, and where it
// is on the screen: found through the accessibility tree, as an assistive tool finds them.
struct Control {
    QString name;
    QPoint centre;
};

// The visible, enabled buttons (toggles included) and menu entries of `window` that have a name and that a finger
// can reach where they stand (not scrolled out of their area or covered), in the tree's order.
QList<Control> controlsOf(QWidget* window);

// Waits as long as a screen just shown needs before a finger can use it: it lays out its
// controls after it shows, and takes no touch at first.
void waitUntilSettled();

// The centre of the first control of `window` named `name`; a null point when there is none.
QPoint whereIs(QWidget* window, const QString& name);

// `taps` taps `apartMs` apart at `at` (screen coordinates), sent by the X server (xdotool); the
// taps arrive while the caller's event loop runs.
void tapThroughTheXServer(QPoint at, int taps, int apartMs = 100);

// One try of a sweep over a screen's buttons: `open` puts up the window named `window` (and runs
// the loops of the screens it opens until they are closed); once the window takes touches, its
// control named `control` is tapped `taps` times `apartMs` apart through the X server, `look` is
// called 0.9 s after the first tap, and then every open screen is closed as if cancelled.
// `prepare`, when given, acts on the window first (as a finger did before). A window or control
// that is not found fails the test.
void tapAndLook(const QString& window, const QString& control, int taps, int apartMs, const std::function<void()>& open,
                const std::function<void()>& look, const std::function<void(QWidget*)>& prepare = {});

// The visible windows, by name (the class name of one without), sorted.
QStringList visibleWindows();

// Product, option and status of each order line of the orders from `firstOrder` to `lastOrder`
// (keys), in the order they were written: what taps added to an order.
QStringList orderLines(const QSqlDatabase& db, int firstOrder, int lastOrder);

// The staff board the counter's screens open over, shown with eight orders in its rows from
// order `firstOrder` on: what a second tap lands on when the first one closed a screen.
std::unique_ptr<TfmDeliStaff> staffBoardBeneath(const QSqlDatabase& db, int firstOrder);
