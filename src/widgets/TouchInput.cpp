/*
 * Bends Qt's mouse handling to touch use, mostly through event filters that see an event before
 * its target does. One filter sits on the application and turns double clicks on item views into
 * ordinary presses; the other two sit on a single window, to limit how it closes or to drop
 * touches just after it appears. Each filter is a child of the object it watches, so it lives
 * exactly as long. SingleTap needs no filter: its caller asks it before acting.
 */
#include "widgets/TouchInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace {

class TapCounter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        // The event goes to a view's viewport, whose parent is the view; the second test rules out
        // other children of the view.
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (!view || view->viewport() != watched)
            return false;
        const auto* doubleClick = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view->indexAt(doubleClick->position().toPoint());
        // Emitted here because the original event is swallowed below and the view would never
        // report it.
        if (index.isValid() && doubleClick->button() == Qt::LeftButton)
            emit view->doubleClicked(index);
        QMouseEvent press(QEvent::MouseButtonPress, doubleClick->position(), doubleClick->scenePosition(),
                          doubleClick->globalPosition(), doubleClick->button(), doubleClick->buttons(),
                          doubleClick->modifiers(), doubleClick->pointingDevice());
        press.setTimestamp(doubleClick->timestamp());
        // The new press passes through this filter again, but its type is not a double click, so
        // it goes straight on to the view.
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
        // True swallows Escape before QDialog can reject on it; other keys pass.
        if (event->type() == QEvent::KeyPress)
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        // Only a close from the window system is spontaneous. The program's own close() is not, so
        // the dialog's buttons still work.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

// Makes the window's controls ignore touches for a moment each time it is shown.
class ShowSettler : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Touches on the window itself (a menu paints its items on itself) are dropped too.
        const QEvent::Type type = event->type();
        // While the children are transparent to the mouse, touches on them land on the window and
        // are dropped here too. Before the first show the timer is invalid and nothing is dropped.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
            type == QEvent::MouseButtonDblClick)
            return m_shown.isValid() && m_shown.elapsed() < TouchInput::kDoubleTapMs;
        if (type != QEvent::Show)
            return false;
        m_shown.start();
        QList<QPointer<QWidget>> settling;
        for (QWidget* child : watched->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A child that was already transparent is left out, so the timer does not make it
            // clickable afterwards.
            if (!child->testAttribute(Qt::WA_TransparentForMouseEvents)) {
                child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
                settling.append(child);
            }
        }
        // The timer dies with this filter, and QPointer skips children deleted in the meantime.
        QTimer::singleShot(TouchInput::kDoubleTapMs, this, [settling] {
            for (const QPointer<QWidget>& child : settling)
                if (child)
                    child->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        });
        return false;
    }

private:
    QElapsedTimer m_shown;
};

} // namespace

void TouchInput::settleWhenShown(QWidget& window) { window.installEventFilter(new ShowSettler(&window)); }

bool TouchInput::SingleTap::accept()
{
    // A refused tap does not restart the clock: of taps at 0, 300 and 450 ms, the first and last
    // are accepted.
    if (m_last.isValid() && m_last.elapsed() < kDoubleTapMs)
        return false;
    m_last.start();
    return true;
}

void TouchInput::countEveryTap(QApplication& application)
{
    application.installEventFilter(new TapCounter(&application));
}

void TouchInput::closeOnlyThroughButtons(QDialog& dialog) { dialog.installEventFilter(new ButtonsOnly(&dialog)); }
