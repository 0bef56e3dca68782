#pragma once

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A database statement failed; the message is the driver's own text.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int sqlCode = 0, bool connectionLost = false)
        : std::runtime_error(message.toStdString()), m_sqlCode(sqlCode), m_connectionLost(connectionLost)
    {}
    QString message() const { return QString::fromStdString(what()); }
    // The engine's SQL code (-913 update conflict or deadlock, -803 duplicate key); 0 if none.
    int sqlCode() const { return m_sqlCode; }
    // Another connection changed the same row or took the same unique key first: the same work
    // in a new transaction, which sees what the other committed, may succeed.
    bool lostToConcurrentWork() const { return m_sqlCode == -913 || m_sqlCode == -803; }
    // The connection to the database is gone (the server stopped, the network broke, the
    // attachment was shut down): nothing on it can succeed any more.
    bool connectionLost() const { return m_connectionLost; }

private:
    int m_sqlCode = 0;
    bool m_connectionLost = false;
};

using SqlParams = std::initializer_list<std::pair<const char*, QVariant>>;
// Parameters made while the program runs (a statement built record by record).
using SqlParamList = QList<std::pair<QString, QVariant>>;

namespace Sql {
// Prepares, binds by name (":NAME") and runs; throws DbError and logs the statement on failure.
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, SqlParams params = {});
QSqlQuery exec(const QSqlDatabase& db, const QString& statement, const SqlParamList& params);
// First column of the first row; an invalid QVariant when there is no row.
QVariant scalar(const QSqlDatabase& db, const QString& statement, SqlParams params = {});
// Runs a statement without parameters exactly as written (scripts).
void execDirect(const QSqlDatabase& db, const QString& statement);
// The DbError for a driver error met outside these helpers (a query run elsewhere), passing a
// lost connection to its handling like every other database error.
DbError errorOf(const QSqlQuery& query);

// Whether the engine's error code means the connection to the database is gone: the network
// failed (request, read, write), the server or the attachment was shut down.
bool isLostConnectionCode(long iscCode);
// Whether the attachment of a connection (its driver) is gone, asked of the engine itself (by a request for the
// attachment's id, whose error code tells).
bool attachmentLost(const QSqlDriver* driver);
// Called with the message of every failed statement, transaction start or commit whose
// connection is gone, before the DbError is thrown: screens that catch database errors
// themselves still end up in the one connection-lost handling. Empty: nothing is called.
void setConnectionLostHandler(std::function<void(const QString& message)> handler);

// Runs `work` in a transaction of its own and commits it. When another connection wins the
// same row or unique key first, the work is rolled back and run again in a new transaction,
// a bounded number of times; then, or on any other error, the DbError is thrown.
template <typename Work>
auto inTransaction(const QSqlDatabase& db, Work&& work) -> decltype(work());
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

// Statements run many times in a row (an import, record after record), each prepared once on
// first use and run again with new values. Errors are those of Sql::exec. Use it within one
// transaction: the database driver ties a prepared statement to the transaction it was
// prepared in.
class PreparedStatements {
public:
    explicit PreparedStatements(QSqlDatabase db) : m_db(std::move(db)) {}
    QSqlQuery& exec(const QString& statement, const SqlParamList& params = {});
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant scalar(const QString& statement, const SqlParamList& params = {});

private:
    QSqlDatabase m_db;
    QHash<QString, QSqlQuery> m_queries;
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

namespace Sql {
// Waits a few milliseconds, longer with each attempt, so tills that collided spread out.
void pauseBeforeRetry(int attempt);

template <typename Work>
auto inTransaction(const QSqlDatabase& db, Work&& work) -> decltype(work())
{
    constexpr int kAttempts = 50;
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(db);
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                transaction.commit();
                return;
            } else {
                auto result = work();
                transaction.commit();
                return result;
            }
        } catch (const DbError& error) {
            if (!error.lostToConcurrentWork() || attempt == kAttempts)
                throw;
        }
        pauseBeforeRetry(attempt);
    }
}
} // namespace Sql
