#include "data/OrderEvents.h"

#include "common/uLog.h"

#include <QSqlDriver>
#include <QTimer>

namespace {
const QString kEvent = QStringLiteral("ORDERS_CHANGED");
} // namespace

OrderEvents::OrderEvents(QSqlDatabase db, QObject* parent) : QObject(parent), m_db(std::move(db))
{
    QSqlDriver* driver = m_db.driver();
    if (!driver)
        return;
    m_listening = driver->subscribeToNotification(kEvent);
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
                if (name == kEvent && !burst->isActive())
                    burst->start();
            });
}

OrderEvents::~OrderEvents()
{
    if (m_listening && m_db.isOpen() && m_db.driver())
        m_db.driver()->unsubscribeFromNotification(kEvent);
}
