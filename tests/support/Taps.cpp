#include "Taps.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

// The entry Qt's own test library sends mouse input through (exported by Qt GUI).
Q_GUI_EXPORT void qt_handleMouseEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                      Qt::MouseButtons state, Qt::MouseButton button, QEvent::Type type,
                                      Qt::KeyboardModifiers mods, int timestamp);

void waitFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void tapRepeatedly(QWidget* target, QPoint pos, int count, int intervalMs)
{
    // Times well past those of clicks sent by other means, so no earlier click pairs with the
    // first tap into a double click.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    constexpr int kTimeBase = 1'000'000'000;
    QWindow* window = target->window()->windowHandle();
    const QPointF global = target->mapToGlobal(QPointF(pos));
    const QPointF local = window->mapFromGlobal(global);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            waitFor(intervalMs);
        const int now = kTimeBase + int(clock.elapsed());
        qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {}, now);
        qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {}, now);
        QCoreApplication::processEvents();
    }
}

void closeFromWindowSystem(QWidget* window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    // Delivered straight, since sendEvent() would mark it as the program's own request.
    QCoreApplication::instance()->notify(window, &close);
}
