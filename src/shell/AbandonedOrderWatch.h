#pragma once

#include <QObject>

#include <functional>

class QTimer;
class ScreenCloser;

// A self-service order nobody touches any more: after `idleSeconds` without a touch the kiosk
// asks "Are you still ordering?"; unanswered for `answerSeconds` (or answered "No") the order is
// cancelled, every screen over the ordering loop is closed and the loop starts again at the idle
// prompt. A confirmed order is never touched.
class AbandonedOrderWatch : public QObject {
public:
    struct Hooks {
        std::function<qint64()> msSinceLastTouch;
        std::function<int(const QString& question, int seconds)> ask; // 6 yes, 7 no, 0 no answer
        std::function<bool(int orderKey)> cancelUnconfirmed;          // false: confirmed meanwhile
    };
    AbandonedOrderWatch(int idleSeconds, int answerSeconds, Hooks hooks, QObject* parent = nullptr);

    // The order on the screen now (0: none, nothing to watch).
    void watch(int orderKey);
    // True once when an order was given up (the screens then stop being closed): the loop
    // starts afresh.
    bool takeAbandoned();

private:
    void check();

    const qint64 m_idleMs;
    const int m_answerSeconds;
    Hooks m_hooks;
    QTimer* m_check = nullptr;
    ScreenCloser* m_closing = nullptr;
    int m_order = 0;
    bool m_asking = false;
    bool m_abandoned = false;
};
