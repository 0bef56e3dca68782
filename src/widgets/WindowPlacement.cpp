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

QPoint placeOverMainWindow(const QSize& size)
{
    QWidget* main = mainWindow();
    if (!main || !main->isVisible()) {
        main = QApplication::activeWindow();
        while (main && main->parentWidget())
            main = main->parentWidget()->window();
    }
    const QScreen* screen = main ? QGuiApplication::screenAt(main->frameGeometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect area = main ? main->frameGeometry() : screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // The main window's header holds the display companion's buttons (another program's window
    // on top): a dialog that fits below it stands below it, so its buttons are never covered.
    if (const QWidget* header = main ? main->findChild<QWidget*>(QStringLiteral("pnHeader")) : nullptr;
        header && header->isVisible() && size.height() <= area.height() - header->height())
        area.setTop(area.top() + header->height());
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
