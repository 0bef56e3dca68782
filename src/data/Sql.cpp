#include "data/Sql.h"

#include "common/uLog.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>

#include <QSqlRecord>
#include <algorithm>

namespace {
QString errorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

std::function<void(const QString&)>& connectionLostHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

DbError dbError(const QSqlError& error)
{
    const QString message = errorText(error);
    // Only the screen thread's connections end the program; a start-up helper thread reports
    // its failure to the screen thread instead.
    if (connectionLostHandler() && Sql::isConnectionLost(message) &&
        QThread::currentThread() == QCoreApplication::instance()->thread())
        connectionLostHandler()(message);
    return DbError(message, error.nativeErrorCode().toInt());
}
} // namespace

bool Sql::isConnectionLost(const QString& message)
{
    const QString upper = message.toUpper();
    for (const char* text :
         {"UNAVAILABLE DATABASE", "CONNECTION LOST", "DATABASE SERVER NOT RUNNING PROPERLY ON SERVER PC",
          "NETWORK REQUEST", "CONNECTION SHUTDOWN"})
        if (upper.contains(QLatin1String(text)))
            return true;
    return false;
}

void Sql::setConnectionLostHandler(std::function<void(const QString&)> handler)
{
    connectionLostHandler() = std::move(handler);
}

DbError Sql::errorOf(const QSqlError& error) { return dbError(error); }

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, SqlParams params)
{
    SqlParamList list;
    for (const auto& [name, value] : params)
        list.append({QLatin1String(name), value});
    return exec(db, statement, list);
}

namespace {
void prepare(QSqlQuery& query, const QString& statement)
{
    if (!query.prepare(statement)) {
        DebugOut(QStringLiteral("SQL failed: ") + statement, 0);
        throw dbError(query.lastError());
    }
}

void bindAndRun(QSqlQuery& query, const QString& statement, const SqlParamList& params)
{
    for (const auto& [name, value] : params)
        query.bindValue(QLatin1Char(':') + name, value);
    if (!query.exec()) {
        DebugOut(QStringLiteral("SQL failed: ") + statement, 0);
        throw dbError(query.lastError());
    }
}
} // namespace

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, const SqlParamList& params)
{
    QSqlQuery query(db);
    prepare(query, statement);
    bindAndRun(query, statement, params);
    return query;
}

QSqlQuery& PreparedStatements::exec(const QString& statement, const SqlParamList& params)
{
    auto it = m_queries.find(statement);
    if (it == m_queries.end()) {
        QSqlQuery query(m_db);
        prepare(query, statement);
        it = m_queries.insert(statement, query);
    }
    bindAndRun(*it, statement, params);
    return *it;
}

QVariant PreparedStatements::scalar(const QString& statement, const SqlParamList& params)
{
    QSqlQuery& query = exec(statement, params);
    const QVariant value = query.next() ? query.value(0) : QVariant();
    query.finish();
    return value;
}

QVariant Sql::scalar(const QSqlDatabase& db, const QString& statement, SqlParams params)
{
    QSqlQuery query = exec(db, statement, params);
    return query.next() ? query.value(0) : QVariant();
}

void Sql::execDirect(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw dbError(query.lastError());
}

SqlCursor::SqlCursor(QSqlQuery query) : m_query(std::move(query))
{
    const QSqlRecord record = m_query.record();
    for (int i = 0; i < record.count(); ++i)
        m_columns.insert(record.fieldName(i).toUpper(), i);
}

QVariant SqlCursor::value(const QString& column) const
{
    const auto it = m_columns.constFind(column.toUpper());
    return it == m_columns.constEnd() ? QVariant() : m_query.value(*it);
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw dbError(m_db.lastError());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

void Transaction::commit()
{
    if (!m_db.commit())
        throw dbError(m_db.lastError());
    m_open = false;
}

void Transaction::rollback()
{
    if (m_open)
        m_db.rollback();
    m_open = false;
}

void Sql::pauseBeforeRetry(int attempt)
{
    QThread::msleep(unsigned(std::min(attempt, 10) + QRandomGenerator::global()->bounded(3)));
}
