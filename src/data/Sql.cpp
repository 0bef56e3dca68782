#include "data/Sql.h"

#include "common/uLog.h"
#include "platform/FirebirdAdmin.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlDriver>
#include <QSqlError>
#include <QThread>

#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <ibase.h>
#include <vector>

namespace {
QString errorText(const QSqlError& error)
{
    const QString db = error.databaseText().trimmed();
    return db.isEmpty() ? error.text().trimmed() : db;
}

// One slot for the whole program: setting a handler replaces the previous one. As a function-local
// static it is built on first use, whatever the order of other static objects.
std::function<void(const QString&)>& connectionLostHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

DbError dbError(const QSqlDriver* driver, const QSqlError& error)
{
    const QString message = errorText(error);
    // Whether the attachment itself is gone is asked of the engine, by its error code: the
    // message of the statement that failed may name anything ("Error reading data from the
    // connection.").
    const bool lost = error.type() != QSqlError::NoError && Sql::attachmentLost(driver);
    // Only the screen thread's connections end the program; a start-up helper thread reports
    // its failure to the screen thread instead.
    if (lost && connectionLostHandler() && QThread::currentThread() == QCoreApplication::instance()->thread())
        connectionLostHandler()(message);
    // A native code that is empty or not a number becomes 0, which lostToConcurrentWork does not
    // match; "-913" becomes -913 and lets inTransaction try again.
    return DbError(message, error.nativeErrorCode().toInt(), lost);
}
} // namespace

bool Sql::isLostConnectionCode(long code)
{
    return FirebirdAdmin::isNoAnswerCode(code) || code == isc_att_shutdown || code == isc_bad_db_handle;
}

// A driver that is not open counts as not lost, so a connection that failed to open does not
// trigger the handler.
bool Sql::attachmentLost(const QSqlDriver* driver)
{
    if (!driver || !driver->isOpen())
        return false;
    // The Firebird driver hands out its attachment handle (isc_db_handle, an unsigned int).
    const QVariant handle = driver->handle();
    // The cast below is only valid when the variant really holds a handle of this size, hence the
    // check of driver type and size first.
    if (driver->dbmsType() != QSqlDriver::Interbase || !handle.isValid() ||
        handle.metaType().sizeOf() != sizeof(isc_db_handle))
        return false;
    isc_db_handle attachment = *static_cast<const isc_db_handle*>(handle.data());
    ISC_STATUS_ARRAY status{};
    const char items[] = {isc_info_attachment_id, isc_info_end};
    char answer[32];
    // The answer itself is ignored; only the status vector counts. Success leaves status[1] at 0,
    // which is not a lost-connection code.
    isc_database_info(status, &attachment, sizeof items, items, sizeof answer, answer);
    return status[0] == 1 && isLostConnectionCode(status[1]);
}

void Sql::setConnectionLostHandler(std::function<void(const QString&)> handler)
{
    connectionLostHandler() = std::move(handler);
}

DbError Sql::errorOf(const QSqlQuery& query) { return dbError(query.driver(), query.lastError()); }

QSqlQuery Sql::exec(const QSqlDatabase& db, const QString& statement, SqlParams params)
{
    SqlParamList list;
    for (const auto& [name, value] : params)
        list.append({QLatin1String(name), value});
    return exec(db, statement, list);
}

namespace {
// Logs the statement text before throwing; bound values do not appear in the log.
void prepare(QSqlQuery& query, const QString& statement)
{
    if (!query.prepare(statement)) {
        DebugOut(QStringLiteral("SQL failed: ") + statement, 0);
        throw Sql::errorOf(query);
    }
}

// Names are given without the colon: "ID" is bound to the placeholder ":ID".
void bindAndRun(QSqlQuery& query, const QString& statement, const SqlParamList& params)
{
    for (const auto& [name, value] : params)
        query.bindValue(QLatin1Char(':') + name, value);
    if (!query.exec()) {
        DebugOut(QStringLiteral("SQL failed: ") + statement, 0);
        throw Sql::errorOf(query);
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

// Queries are keyed by the exact text, so changing values belong in params, not in the statement.
// prepare throws before the insert, so a statement that fails to prepare is not kept. Use the
// returned reference before the next call: the same text reruns the same query, and a new one may
// move the hash's entries.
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
    // Releases the result set but keeps the query prepared for its next run; the value has been
    // copied out already.
    query.finish();
    return value;
}

QVariant Sql::scalar(const QSqlDatabase& db, const QString& statement, SqlParams params)
{
    QSqlQuery query = exec(db, statement, params);
    return query.next() ? query.value(0) : QVariant();
}

// Skips prepare, so a colon name inside the script text, as in a trigger body, is not taken for a
// parameter to bind.
void Sql::execDirect(const QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement))
        throw errorOf(query);
}

namespace {
// The names of a Firebird statement's output columns, as the engine describes them. The
// driver's record() also asks the catalogue for the precision of every scaled (money,
// quantity) column, a statement of its own for each: a millisecond for a cursor that reads two
// such columns. Empty when the statement cannot be described here.
QStringList describedColumns(const QSqlQuery& query)
{
    const QSqlResult* result = query.result();
    const QVariant handle = result ? result->handle() : QVariant();
    if (!query.driver() || query.driver()->dbmsType() != QSqlDriver::Interbase || !handle.isValid() ||
        handle.metaType().sizeOf() != sizeof(isc_stmt_handle))
        return {};
    isc_stmt_handle statement = *static_cast<const isc_stmt_handle*>(handle.data());
    ISC_STATUS_ARRAY status{};
    std::vector<char> storage;
    const auto describe = [&](short columns) -> XSQLDA* {
        storage.assign(XSQLDA_LENGTH(columns), 0);
        auto* described = reinterpret_cast<XSQLDA*>(storage.data());
        described->version = SQLDA_VERSION1;
        described->sqln = columns;
        isc_dsql_describe(status, &statement, SQLDA_VERSION1, described);
        return status[0] == 1 && status[1] ? nullptr : described;
    };
    // Asked for one column first, the engine tells how many there are.
    const XSQLDA* described = describe(1);
    if (described && described->sqld > described->sqln)
        described = describe(described->sqld);
    if (!described)
        return {};
    QStringList names;
    for (int i = 0; i < described->sqld; ++i) {
        const XSQLVAR& column = described->sqlvar[i];
        names << QString::fromUtf8(column.aliasname, column.aliasname_length).simplified();
    }
    return names;
}
} // namespace

SqlCursor::SqlCursor(QSqlQuery query) : m_query(std::move(query))
{
    QStringList names = describedColumns(m_query);
    if (names.isEmpty()) {
        const QSqlRecord record = m_query.record();
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
    }
    for (int i = 0; i < names.size(); ++i)
        m_columns.insert(names[i].toUpper(), i);
}

QVariant SqlCursor::value(const QString& column) const
{
    // Callers name columns as the database does, in capitals: looked up as given first, which
    // spares a copy of the name for every value of every row.
    auto it = m_columns.constFind(column);
    if (it == m_columns.constEnd())
        it = m_columns.constFind(column.toUpper());
    return it == m_columns.constEnd() ? QVariant() : m_query.value(*it);
}

Transaction::Transaction(QSqlDatabase db) : m_db(std::move(db))
{
    if (!m_db.transaction())
        throw dbError(m_db.driver(), m_db.lastError());
    m_open = true;
}

Transaction::~Transaction()
{
    if (m_open)
        m_db.rollback();
}

// When the commit fails, m_open stays true, so the destructor still rolls back as the exception
// unwinds.
void Transaction::commit()
{
    if (!m_db.commit())
        throw dbError(m_db.driver(), m_db.lastError());
    m_open = false;
}

void Transaction::rollback()
{
    if (m_open)
        m_db.rollback();
    m_open = false;
}

// Attempt 1 sleeps 1 to 3 ms, and from attempt 10 on it is 10 to 12 ms. The random part keeps two
// colliding connections from retrying in step.
void Sql::pauseBeforeRetry(int attempt)
{
    QThread::msleep(unsigned(std::min(attempt, 10) + QRandomGenerator::global()->bounded(3)));
}
