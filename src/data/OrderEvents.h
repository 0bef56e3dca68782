#pragma once

#include <QObject>
#include <QSqlDatabase>

// Tells when orders change: the database posts ORDERS_CHANGED when an order is created, changes
// status or gains or loses a line, and every listening program hears it once the change commits
// (its own changes too). A burst of changes is reported once.
class OrderEvents : public QObject {
    Q_OBJECT
public:
    explicit OrderEvents(QSqlDatabase db, QObject* parent = nullptr);
    ~OrderEvents() override;

    bool listening() const { return m_listening; }

Q_SIGNALS:
    void changed();

private:
    QSqlDatabase m_db;
    bool m_listening = false;
};
