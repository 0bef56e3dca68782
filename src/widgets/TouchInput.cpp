/*
 * Event filters that alter how taps, keys and close requests reach widgets, together with a clock
 * of the last input. TapGuard sits on the application, notes when windows and their contents
 * change, and withholds presses that follow too closely. It also restarts the clock behind
 * lastInput(), so msSinceLastInput() and closeWhenIdle() notice touches and keys only once
 * guardTaps has been called. Each filter is owned by the application or dialog it watches.
 */
#include "widgets/TouchInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace {

class TapCounter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        // An item view receives its mouse events through its viewport, so the view is the parent
        // of the watched widget.
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (!view || view->viewport() != watched)
            return false;
        const auto* doubleClick = static_cast<QMouseEvent*>(event);
        const QModelIndex index = view->indexAt(doubleClick->position().toPoint());
        // Emitted here because the view never gets the double click that would make it do so.
        if (index.isValid() && doubleClick->button() == Qt::LeftButton)
            emit view->doubleClicked(index);
        // The replacement press keeps the position, buttons and time of the original; with the
        // real release that follows, the view sees a complete second click.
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
        // Only a close request from the window system is spontaneous; close() called by a button's
        // code still works. A close event starts out accepted, so without ignore() the window
        // would close although the filter swallowed the event.
        if (event->type() == QEvent::Close && event->spontaneous()) {
            event->ignore();
            return true;
        }
        return false;
    }
};


// Starts running on first use, so elapsed() has a valid start even before any input.
QElapsedTimer& lastInput()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock;
}

// The application-wide tap guard (see TouchInput::guardTaps).
class TapGuard : public QObject {
public:
    TapGuard(int guardMs, QObject* parent) : QObject(parent), m_guardMs(guardMs) { m_clock.start(); }
    void setGuardMs(int guardMs) { m_guardMs = guardMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // An application filter also sees events for objects that are not widgets, such as the
        // native window a press reaches first; those must not be counted, nor cast below.
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: lastInput().restart(); return false;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::ChildAdded:
        case QEvent::ChildRemoved: changed(widget, event); return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: lastInput().restart(); return pressed(widget);
        case QEvent::MouseButtonRelease: {
            // The release of a press that was not delivered goes the same way.
            const bool held = m_holding;
            m_holding = false;
            return held;
        }
        default: return false;
        }
    }

private:
    void changed(QWidget* widget, QEvent* event)
    {
        // A new or removed child that is not a widget, such as a timer, changes nothing under the
        // finger.
        const bool child = event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved;
        if (child && !static_cast<QChildEvent*>(event)->child()->isWidgetType())
            return;
        // A window that opens or closes changes what lies under the finger everywhere; a change
        // inside a window changes that window only (the customer display refreshing beside the
        // main window guards nothing there).
        const qint64 now = m_clock.elapsed();
        if (widget->isWindow() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            m_windowChangedAt = now;
        else if (widget->isVisible())
            m_changedAt.insert(widget->window(), now);
    }
    bool pressed(QWidget* widget)
    {
        const qint64 now = m_clock.elapsed();
        // With a guard of 350 ms and a change at 10000, a press at 10200 is within the time and
        // one at 10350 is not. A change that never happened has no value and never counts.
        const auto within = [&](std::optional<qint64> at) { return at && now - *at < m_guardMs; };
        const auto inWindow = m_changedAt.constFind(widget->window());
        const bool justChanged = within(m_windowChangedAt) || (inWindow != m_changedAt.constEnd() && within(*inWindow));
        // A press counts for the widget it is delivered to, and for the widgets it passes through.
        const bool sameControl = m_lastPressed && (m_lastPressed == widget || m_lastPressed->isAncestorOf(widget) ||
                                                   widget->isAncestorOf(m_lastPressed));
        // Returns before m_lastPressed is updated, so a further hurried tap is still judged
        // against the last control whose press was let through. m_holding makes the matching
        // release disappear too.
        if (m_guardMs > 0 && justChanged && !sameControl) {
            m_holding = true;
            return true;
        }
        if (!m_holding)
            m_lastPressed = widget;
        return false;
    }

    int m_guardMs;
    QElapsedTimer m_clock;
    std::optional<qint64> m_windowChangedAt;
    QHash<QWidget*, qint64> m_changedAt; // by window
    // Becomes null when the pressed control is deleted, so whatever takes its place counts as
    // another control.
    QPointer<QWidget> m_lastPressed;
    bool m_holding = false;
};

// Null again once the application has deleted the guard, so a later guardTaps installs a new one.
QPointer<TapGuard>& installedGuard()
{
    static QPointer<TapGuard> guard;
    return guard;
}

} // namespace

// A repeated call only changes the guard time; a second filter is not added.
void TouchInput::guardTaps(QApplication& application, int guardMs)
{
    if (!installedGuard()) {
        installedGuard() = new TapGuard(guardMs, &application);
        application.installEventFilter(installedGuard());
    }
    installedGuard()->setGuardMs(guardMs);
}

void TouchInput::setTapGuardMs(int guardMs)
{
    if (installedGuard())
        installedGuard()->setGuardMs(guardMs);
}

qint64 TouchInput::msSinceLastInput() { return lastInput().elapsed(); }

void TouchInput::closeWhenIdle(QDialog& screen, qint64 idleMs, std::function<void()> beforeClosing)
{
    auto* check = new QTimer(&screen);
    QObject::connect(check, &QTimer::timeout, &screen, [&screen, idleMs, beforeClosing = std::move(beforeClosing)] {
        // Idle time alone is not enough: while another modal dialog is in front, this screen
        // waits.
        if (!screen.isVisible() || QApplication::activeModalWidget() != &screen || msSinceLastInput() < idleMs)
            return;
        if (beforeClosing)
            beforeClosing();
        screen.reject();
    });
    // Checks four times per idle period, but at least every second and at most every 50 ms: 2000
    // gives 500, 60000 gives 1000. Closing can come late by about one such step.
    check->start(int(std::clamp<qint64>(idleMs / 4, 50, 1000)));
    lastInput().restart(); // the screen has just been opened by someone
}


// A refused tap does not restart the time: of taps at 0, 300 and 450 ms the first and third are
// accepted.
bool TouchInput::SingleTap::accept()
{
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
