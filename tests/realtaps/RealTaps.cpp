#include "RealTaps.h"

#include <QAccessible>
#include <QApplication>
#include <QProcess>
#include <QWidget>

namespace {

void collect(QAccessibleInterface* node, QList<Control>& found)
{
    if (!node)
        return;
    const QAccessible::State state = node->state();
    const QAccessible::Role role = node->role();
    if ((role == QAccessible::Button || role == QAccessible::MenuItem) && !state.invisible && !state.disabled &&
        !node->text(QAccessible::Name).isEmpty())
        found << Control{node->text(QAccessible::Name), node->rect().center()};
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), found);
}

} // namespace

QList<Control> controlsOf(QWidget* window)
{
    QList<Control> found;
    collect(QAccessible::queryAccessibleInterface(window), found);
    return found;
}

QPoint whereIs(QWidget* window, const QString& name)
{
    for (const Control& control : controlsOf(window))
        if (control.name == name)
            return control.centre;
    return {};
}

void tapThroughTheXServer(QPoint at, int taps)
{
    auto* xdotool = new QProcess(qApp);
    QObject::connect(xdotool, &QProcess::finished, xdotool, &QObject::deleteLater);
    xdotool->start(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                    QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(taps),
                    QStringLiteral("--delay"), QStringLiteral("100"), QStringLiteral("1")});
}

QStringList visibleWindows()
{
    QStringList windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                       : window->objectName());
    windows.sort();
    return windows;
}
