#include "data/Sql.h"

#include "common/uLog.h"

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

DbError dbError(const QSqlError& error) { return DbError(errorText(error), error.nativeErrorCode().toInt()); }
} // namespace

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, SqlParams params)
{
    QSqlQuery query(db);
    if (!query.prepare(statement)) {
        DebugOut(QStringLiteral("SQL failed: ") + statement, 0);
        throw dbError(query.lastError());
    }
    for (const auto& [name, value] : params)
        query.bindValue(QLatin1Char(':') + QLatin1String(name), value);
    if (!query.exec()) {
        DebugOut(QStringLiteral("SQL failed: ") + statement, 0);
        throw dbError(query.lastError());
    }
    return query;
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
