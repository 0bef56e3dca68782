/*
 * Reads from TB_TRANSACTIONS how many orders occupy a table and which location and table an order
 * already has, and writes nothing.
 */
#include "ordering/ServiceOption.h"

#include "data/Sql.h"

int ServiceOption::tableUsageCount(const QSqlDatabase& db, int table)
{
    return Sql::scalar(db,
                       QStringLiteral("select count(*) from TB_TRANSACTIONS where STATUS <= 19 and TABLE_NO = :TNO"),
                       {{"TNO", table}})
        .toInt();
}

ServiceOption::Stored ServiceOption::stored(const QSqlDatabase& db, int orderKey)
{
    Stored s;
    SqlCursor q(Sql::exec(db, QStringLiteral("select * from TB_TRANSACTIONS WHERE TAID = :TID"), {{"TID", orderKey}}));
    if (q.next()) {
        s.location = q.value(QStringLiteral("DELIVERY_LOCATION")).toInt();
        // toInt would turn a null into 0, so it is mapped to -1, the value an order that is not
        // found also gets.
        s.tableNo = q.value(QStringLiteral("TABLE_NO")).isNull() ? -1 : q.value(QStringLiteral("TABLE_NO")).toInt();
    }
    return s;
}
