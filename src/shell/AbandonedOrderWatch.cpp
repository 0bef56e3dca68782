/*
 * Polls for an order that has gone untouched. When the idle time is reached, check asks the
 * customer and, without a yes, tries to cancel the order. After a cancellation the screens keep
 * being closed until the ordering loop calls takeAbandoned.
 */
#include "shell/AbandonedOrderWatch.h"

#include "common/uLog.h"
#include "widgets/ScreenCloser.h"

#include <QTimer>

AbandonedOrderWatch::AbandonedOrderWatch(int idleSeconds, int answerSeconds, Hooks hooks, QObject* parent)
    : QObject(parent), m_idleMs(qint64(idleSeconds) * 1000), m_answerSeconds(answerSeconds), m_hooks(std::move(hooks))
{
    m_check = new QTimer(this);
    // A quarter of the idle time, at most one second: 60 s idle is checked every 1000 ms, 2 s
    // every 500 ms.
    m_check->setInterval(int(std::clamp<qint64>(m_idleMs / 4, 50, 1000)));
    connect(m_check, &QTimer::timeout, this, &AbandonedOrderWatch::check);
    // The screens over the ordering loop close until the loop takes the news.
    m_closing = new ScreenCloser(this);
}

void AbandonedOrderWatch::watch(int orderKey)
{
    m_order = orderKey;
    if (m_order > 0 && m_idleMs > 0)
        m_check->start();
    else
        m_check->stop();
}

bool AbandonedOrderWatch::takeAbandoned()
{
    const bool was = m_abandoned;
    m_abandoned = false;
    m_closing->stop();
    return was;
}

void AbandonedOrderWatch::check()
{
    // m_asking stops a second question if the timer fires while the first is still open.
    if (m_asking || m_abandoned || m_order <= 0 || m_hooks.msSinceLastTouch() < m_idleMs)
        return;
    m_asking = true;
    const int answer = m_hooks.ask(QStringLiteral("Are you still ordering?"), m_answerSeconds);
    m_asking = false;
    // The order may also have been withdrawn through watch while the question was up.
    if (answer == 6 || m_order <= 0)
        return;
    const int order = m_order;
    if (!m_hooks.cancelUnconfirmed(order)) {
        watch(0); // confirmed meanwhile: it is the customer's order now
        return;
    }
    DebugOut(QStringLiteral("Self-service order %1 left without a touch: cancelled").arg(order), 0);
    m_abandoned = true;
    watch(0);
    m_closing->start();
}
