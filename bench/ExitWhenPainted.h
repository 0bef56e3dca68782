#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

// The machine's monotonic clock in nanoseconds, the same in every process.
inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Ends the process the moment the window named `windowName` has been drawn, that is when the
// last of its widgets is painted, and prints that moment (monotonicNs) on its output. Both
// start-up figures are taken this way so they compare like with like; the moment is printed
// because ending a process that has loaded the database engine takes longer than ending a bare
// one, and that is no part of starting.
class ExitWhenPainted : public QObject {
public:
    explicit ExitWhenPainted(QString windowName) : m_windowName(std::move(windowName))
    {
        QApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = widget->window();
        if (window->objectName() != m_windowName)
            return false;
        // A window paints itself first and then its widgets in order: the last one drawn
        // completes the picture.
        const QList<QWidget*> widgets = window->findChildren<QWidget*>();
        if (widgets.isEmpty() || widget == widgets.last()) {
            std::printf("%lld\n", monotonicNs());
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }

private:
    QString m_windowName;
};
