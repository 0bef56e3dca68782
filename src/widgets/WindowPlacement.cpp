#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

QPointer<QWidget>& mainWindow()
{
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void setMainWindow(QWidget* window) { mainWindow() = window; }

namespace {

// The main window as set, else the window the active screen was opened from.
QWidget* currentMainWindow()
{
    QWidget* main = mainWindow();
    if (main && main->isVisible())
        return main;
    main = QApplication::activeWindow();
    while (main && main->parentWidget())
        main = main->parentWidget()->window();
    return main;
}

// The main window's header, which holds the display companion's buttons (another program's
// window on top); none when it is not shown.
const QWidget* headerOf(const QWidget* main)
{
    const QWidget* header = main ? main->findChild<QWidget*>(QStringLiteral("pnHeader")) : nullptr;
    return header && header->isVisible() ? header : nullptr;
}

// The monitor the main window stands on: the one under its middle, else under its top-left
// corner, else the primary one.
const QScreen* monitorOf(const QWidget* main)
{
    const QScreen* screen = main ? QGuiApplication::screenAt(main->frameGeometry().center()) : nullptr;
    if (!screen && main)
        screen = QGuiApplication::screenAt(main->frameGeometry().topLeft());
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QSize primaryMonitorSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

QRect mainWindowArea()
{
    const QWidget* main = currentMainWindow();
    if (!main) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    }
    QRect area = main->frameGeometry();
    if (const QWidget* header = headerOf(main))
        area.setTop(area.top() + header->height());
    // Only what the main window's monitor shows of it is room.
    if (const QScreen* screen = monitorOf(main))
        area &= screen->geometry();
    return area;
}

QPoint placeOverMainWindow(const QSize& size)
{
    const QWidget* main = currentMainWindow();
    const QScreen* screen = monitorOf(main);
    // Below the header when the dialog fits there, so the companion never covers its buttons.
    QRect area = mainWindowArea();
    if (main && size.height() > area.height())
        area = main->frameGeometry();
    QRect box(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
    if (screen) {
        const QRect monitor = screen->geometry();
        box.moveLeft(
            std::clamp(box.left(), monitor.left(), std::max(monitor.left(), monitor.right() - size.width() + 1)));
        box.moveTop(
            std::clamp(box.top(), monitor.top(), std::max(monitor.top(), monitor.bottom() - size.height() + 1)));
    }
    return box.topLeft();
}
