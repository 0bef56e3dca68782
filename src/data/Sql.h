#pragma once

#include <QHash>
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

// Reads the rows of a query by column name. The column positions are looked up once: asking
// the driver for a row's layout is costly, so never per value.
class SqlCursor {
public:
    explicit SqlCursor(QSqlQuery query);
    bool next() { return m_query.next(); }
    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    int integer(const QString& column) const { return value(column).toInt(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    bool has(const QString& column) const { return m_columns.contains(column.toUpper()); }
    const QSqlQuery& query() const { return m_query; }
    QSqlQuery& query() { return m_query; }

private:
    QSqlQuery m_query;
    QHash<QString, int> m_columns;
};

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
