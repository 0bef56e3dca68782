/*
 * Keeps shifts and trading days as rows of TB_TRANSACTION_PERIODS: both queries pass their cursor
 * to one reader that takes the first row, and whether a period is open or closed is derived from
 * its two times, not stored.
 */
#include "dayend/Periods.h"

#include "data/Sql.h"

namespace {

// Dates before 2000 stand for "not set".
bool isSet(const QDateTime& when) { return when.isValid() && when.date() >= QDate(2000, 1, 1); }

Period read(SqlCursor& row)
{
    Period p;
    if (!row.next())
        return p;
    p.key = row.integer(QStringLiteral("TAPID"));
    p.number = row.integer(QStringLiteral("PNO"));
    p.type = row.integer(QStringLiteral("PTYPE"));
    p.started = row.value(QStringLiteral("STARTED")).toDateTime();
    p.ended = row.value(QStringLiteral("ENDED")).toDateTime();
    return p;
}

} // namespace

bool Period::isOpen() const { return isSet(started) && !isSet(ended); }

bool Period::isClosed() const { return isSet(started) && isSet(ended); }

Period Periods::current(const QSqlDatabase& db, int periodType)
{
    SqlCursor row(
        Sql::exec(db, QStringLiteral("select * from TB_TRANSACTION_PERIODS where PTYPE = :PT order by STARTED desc"),
                  {{"PT", periodType}}));
    return read(row);
}

Period Periods::byKey(const QSqlDatabase& db, int periodKey)
{
    SqlCursor row(
        Sql::exec(db, QStringLiteral("select * from TB_TRANSACTION_PERIODS where TAPID = :PID"), {{"PID", periodKey}}));
    return read(row);
}

void Periods::openShift(const QSqlDatabase& db, int operatorKey)
{
    Transaction transaction(db);
    // The insert gives neither key, number nor start time. They have to come from the database,
    // and isOpen() holds for the new row only once STARTED is filled.
    Sql::exec(db, QStringLiteral("insert into TB_TRANSACTION_PERIODS (PTYPE, OPID) values (:PT, :OP)"),
              {{"PT", 1}, {"OP", operatorKey}});
    transaction.commit();
}

void Periods::close(const QSqlDatabase& db, int periodKey)
{
    // The database resolves 'now', so ENDED follows its clock and not Clock::now(). A second call
    // for the same period moves the end.
    Sql::exec(db, QStringLiteral("update TB_TRANSACTION_PERIODS set ENDED = 'now' where TAPID = :PID"),
              {{"PID", periodKey}});
}
