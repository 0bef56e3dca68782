#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

class QWidget;

// Drives screens that open modally, the way a person would: each step waits until a visible
// top-level window with the given object name is up, then acts on it. Steps run from timers,
// so they keep running inside nested modal event loops.
class UiScript : public QObject {
public:
    UiScript();

    // Clicks the named control of the named window.
    UiScript& click(const QString& window, const QString& control);
    // Clicks the named controls one after another.
    UiScript& clickAll(const QString& window, const QStringList& controls);
    // Taps `pin` on the PIN pad's keys (cm0-cm9, cmStar, cmHash), then Ok.
    UiScript& tapPin(const QString& pin);
    // Sends the characters as key presses to the window (Enter for '\n').
    UiScript& type(const QString& window, const QString& keys);
    // Double-clicks the named child widget of the window.
    UiScript& doubleClick(const QString& window, const QString& control);
    // Runs a check or an action when the window is up.
    UiScript& with(const QString& window, std::function<void(QWidget*)> action);

    // Waits (without acting) until `condition` holds, e.g. until work behind a window is done.
    UiScript& waitUntil(std::function<bool()> condition, const QString& what);
    // Processes events until `done` is true or the time runs out; false on time-out.
    bool runUntil(const std::function<bool()>& done, int timeoutMs = 20000);
    bool finished() const { return m_steps.empty(); }
    QString waitingFor() const;

    static QWidget* visibleWindow(const QString& name);

private:
    struct Step {
        QString window;
        std::function<void(QWidget*)> action;
        std::function<bool()> condition; // a waiting step: no window, no action
    };
    void tick();

    std::deque<Step> m_steps;
    QTimer m_timer;
    bool m_busy = false;
    QElapsedTimer m_waiting;
    QList<QWidget*> m_acting; // windows whose action is still running
};

// Runs `show` (which opens a modal window) from the event loop and returns its result once the
// script has answered it.
template <typename F>
auto runModal(UiScript& script, F show, int timeoutMs = 20000)
{
    decltype(show()) result{};
    bool done = false;
    QTimer::singleShot(0, [&] {
        result = show();
        done = true;
    });
    EXPECT_TRUE(script.runUntil([&] { return done; }, timeoutMs))
        << "waiting for " << script.waitingFor().toStdString();
    return result;
}

// A visible 1024x697 screen area for screens that cover the main window's client panel.
QWidget* testArea();

// Shows `window` and waits until it is the active window, as a tap on it would make it.
void makeActive(QWidget& window);

// A main window at `geometry` and a screen opened from it, the screen active: where a till
// stands when a dialog is opened, for tests of where dialogs stand.
struct ScreenOverMainWindow {
    explicit ScreenOverMainWindow(const QRect& geometry);
    QWidget main;
    QDialog screen{&main};
};
