#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>

// Ends the process the moment the window named `windowName` has been drawn, that is when the
// last of its widgets is painted. Both start-up figures are taken this way so they compare
// like with like.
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
        if (widgets.isEmpty() || widget == widgets.last())
            std::_Exit(0);
        return false;
    }

private:
    QString m_windowName;
};
