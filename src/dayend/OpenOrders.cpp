/*
 * Counts the orders still unpaid, adds up their lines, and words the result as a notice to put
 * before a closing question.
 */
#include "dayend/OpenOrders.h"

#include "common/uUtils.h"
#include "data/Sql.h"

OpenOrders OpenOrders::load(const QSqlDatabase& db)
{
    // The value has its own subselect because joining the lines to the outer query would count an
    // order once for each line: one order with three lines would count as 3. Without matching
    // lines the sum is null, while the count still gives a row.
    SqlCursor row(Sql::exec(db, QStringLiteral("select count(*) as ORDERS,\r\n"
                                               "  (select sum(l.LINE_TOTAL) from TB_TRANSACTION_LINES l\r\n"
                                               "    join TB_TRANSACTIONS o on o.TAID = l.TAID\r\n"
                                               "   where o.STATUS in (0, 5, 10, 15, 20)) as VALUE_DUE\r\n"
                                               "  from TB_TRANSACTIONS where STATUS in (0, 5, 10, 15, 20)")));
    OpenOrders open;
    if (row.next()) {
        open.count = row.integer(QStringLiteral("ORDERS"));
        open.value = Currency::fromDouble(row.number(QStringLiteral("VALUE_DUE")));
    }
    return open;
}

QString OpenOrders::notice() const
{
    if (count == 0)
        return {};
    const QString amount = fts(value, 2, true);
    return count == 1 ? QStringLiteral("1 order is not paid (%1).").arg(amount)
                      : QStringLiteral("%1 orders are not paid (%2).").arg(count).arg(amount);
}

QString OpenOrders::beforeQuestion(const QString& question) const
{
    return count == 0 ? question : notice() + QStringLiteral("\r\n") + question;
}
