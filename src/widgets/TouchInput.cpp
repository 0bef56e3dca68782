#include "widgets/TouchInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class TapCounter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (!view || view->viewport() != watched)
            return false;
        const auto* doubleClick = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view->indexAt(doubleClick->position().toPoint());
        if (index.isValid() && doubleClick->button() == Qt::LeftButton)
            emit view->doubleClicked(index);
        QMouseEvent press(QEvent::MouseButtonPress, doubleClick->position(), doubleClick->scenePosition(),
                          doubleClick->globalPosition(), doubleClick->button(), doubleClick->buttons(),
                          doubleClick->modifiers(), doubleClick->pointingDevice());
        press.setTimestamp(doubleClick->timestamp());
        QCoreApplication::sendEvent(watched, &press);
        return true;
    }
};

class ButtonsOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

void TouchInput::countEveryTap(QApplication& application)
{
    application.installEventFilter(new TapCounter(&application));
}

void TouchInput::closeOnlyThroughButtons(QDialog& dialog) { dialog.installEventFilter(new ButtonsOnly(&dialog)); }
