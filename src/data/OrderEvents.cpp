/*
 * Turns the database's order notifications into a signal for the screens, joining those that
 * arrive close together. Objects on one connection share a single driver subscription, so a count
 * per driver is kept: the constructor adds to it once listening, and the last destructor ends the
 * subscription.
 */
#include "data/OrderEvents.h"

#include "common/uLog.h"

#include <QHash>
#include <QSqlDriver>
#include <QTimer>

namespace {
const QString kEvent = QStringLiteral("ORDERS_CHANGED");

// Listeners per connection: the driver takes one subscription to a name, shared by all.
QHash<const QSqlDriver*, int>& listeners()
{
    static QHash<const QSqlDriver*, int> count;
    return count;
}
} // namespace

OrderEvents::OrderEvents(QSqlDatabase db, QObject* parent) : QObject(parent), m_db(std::move(db))
{
    QSqlDriver* driver = m_db.driver();
    if (!driver)
        return;
    // A later object on the same connection finds the name already subscribed and only adds itself
    // to the count.
    m_listening = driver->subscribedToNotifications().contains(kEvent) || driver->subscribeToNotification(kEvent);
    if (m_listening)
        ++listeners()[driver];
    if (!m_listening) {
        DebugOut(QStringLiteral("Order events not available: the screens refresh on their timers only"), 0);
        return;
    }
    auto* burst = new QTimer(this);
    burst->setSingleShot(true);
    burst->setInterval(30);
    connect(burst, &QTimer::timeout, this, &OrderEvents::changed);
    connect(driver,
            qOverload<const QString&, QSqlDriver::NotificationSource, const QVariant&>(&QSqlDriver::notification), this,
            [burst](const QString& name) {
                // A running timer is not restarted: events at 0, 10 and 20 ms give one signal at
                // about 30 ms, and a steady stream can't postpone it.
                if (name == kEvent && !burst->isActive())
                    burst->start();
            });
}

OrderEvents::~OrderEvents()
{
    QSqlDriver* driver = m_db.driver();
    if (!m_listening || !driver)
        return;
    if (--listeners()[driver] == 0) {
        listeners().remove(driver);
        if (m_db.isOpen())
            driver->unsubscribeFromNotification(kEvent);
    }
}
