#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <stdexcept>
#include <utility>

// A database statement failed; the message is the driver's own text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

using SqlParams = std::initializer_list<std::pair<const char*, QVariant>>;

namespace Sql {
// Prepares, binds by name (":NAME") and runs; throws DbError and logs the statement on failure.
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, SqlParams params = {});
// First column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement, SqlParams params = {});
// Runs a statement without parameters exactly as written (scripts).
void execDirect(const QSqlDatabase& db, const QString& statement);
} // namespace Sql

// An explicit transaction on one connection: rolls back in its destructor unless committed.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    QSqlDatabase m_db;
    bool m_open = false;
};
