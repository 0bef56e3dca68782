/*
 * Supplies the queries, texts and status changes behind the order board, keeping no state of its
 * own between calls. The rows read with ordersStatement are turned into cells by orderText,
 * location and waitingTime, while rowKind sorts them for colouring. takeOrder and voidOrder are
 * the writers: both put the statuses they accept into the update itself, so the row as it stands
 * in the database decides, not what a screen showed earlier. When takeOrder answers false,
 * alreadyTaken words the refusal.
 */
#include "operations/StaffBoard.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "printing/OrderPlace.h"

QString StaffBoard::ordersStatement(bool showAll)
{
    // The inner join drops an order that has no lines at all. With three lines, count(*)-1 gives 2
    // items. A column added to the select must be added to the group by as well.
    return QStringLiteral("select t.TAID, t.STATUS, t.ORIGIN, t.DELIVERY_LOCATION, t.DAY_ORDER_NUMBER,\r\n"
                          "   t.COMMITTED, t.OPID, t.TABLE_NO, count(*)-1 as NO_ITEMS from TB_TRANSACTIONS t\r\n"
                          "  join TB_TRANSACTION_LINES l on l.TAID = t.TAID\r\n"
                          " where t.STATUS between 10 and ") +
           (showAll ? QStringLiteral("90") : QStringLiteral("19")) +
           QStringLiteral("\r\n"
                          "  group by t.TAID, t.STATUS, t.ORIGIN, t.DELIVERY_LOCATION, t.DAY_ORDER_NUMBER,\r\n"
                          "   t.COMMITTED, t.OPID, t.TABLE_NO\r\n"
                          "  order by t.STATUS, t.DAY_ORDER_NUMBER, t.TAID");
}

QString StaffBoard::waitingTime(const QDateTime& committed, const QDateTime& now, int status)
{
    // This test must come before the next one, which would blank a paid status of 20 or more.
    if (status >= taPaid && status <= taPaidLocally)
        return QStringLiteral("Paid");
    if (status >= 20 || !committed.isValid())
        return QString();
    // A commit time ahead of this till's clock counts as no wait instead of a negative one.
    const qint64 seconds = std::max<qint64>(0, committed.secsTo(now));
    // The time of day holds what is left after whole days: 93784 seconds leave 7384, so the result
    // is "1 02:03:04".
    const QTime time = QTime(0, 0).addSecs(int(seconds % 86400));
    if (seconds < 3600)
        return time.toString(QStringLiteral("mm:ss"));
    if (seconds < 86400)
        return time.toString(QStringLiteral("HH:mm:ss"));
    return QString::number(seconds / 86400) + QLatin1Char(' ') + time.toString(QStringLiteral("HH:mm:ss"));
}

QString StaffBoard::location(int deliveryLocation, int tableNo)
{
    // Any value other than soSitIn reads as take out, an unknown one included.
    if (deliveryLocation != soSitIn)
        return QStringLiteral("Take out");
    const QString table = OrderPlace::tableText(deliveryLocation, tableNo);
    return table.isEmpty() ? QStringLiteral("Sit in") : table;
}

QString StaffBoard::orderText(const QSqlDatabase& db, int orderKey, int dayNumber, int items)
{
    QString text = QStringLiteral("Order #") + QString::number(dayNumber);
    // An order with 0 items also reads "Multiple"; just the single-item case costs a further
    // query.
    if (items != 1)
        return text + QStringLiteral(" - Multiple");
    const QVariant product =
        Sql::scalar(db,
                    QStringLiteral("select first 1 p.DESCRIPTION from TB_TRANSACTION_LINES l\r\n"
                                   "  join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                   " where TAID = :TAID and l.PID in (select PID from TB_PRODUCTS where SKU > 0)"),
                    {{"TAID", orderKey}});
    return text + QStringLiteral(" - ") + product.toString();
}

QString StaffBoard::orderSummary(const QSqlDatabase& db, int orderKey)
{
    QSqlQuery row = Sql::exec(db,
                              // Paid is what the payments leave with the shop, as the day audit counts it:
                              // tenders less the change (cash-back included) and its rounding.
                              QStringLiteral("select DAY_ORDER_NUMBER, PRICE,\r\n"
                                             "  (select sum(%1) from TB_PAYMENTS p where p.TAID = t.TAID)\r\n"
                                             "  from TB_TRANSACTIONS t where TAID = :TAID")
                                  .arg(QLatin1String(kNetTenderedSql)),
                              {{"TAID", orderKey}});
    if (!row.next())
        return {};
    QString text =
        QStringLiteral("Order #%1, %2").arg(row.value(0).toInt()).arg(ftsDecimal(row.value(1).toDouble(), 2));
    // The sum is null when the order has no payment rows, so nothing is said about payment;
    // payments that add up to zero still show as paid 0.
    if (!row.value(2).isNull())
        text += QStringLiteral(", paid ") + ftsDecimal(row.value(2).toDouble(), 2);
    return text;
}

StaffBoard::RowKind StaffBoard::rowKind(int status, int takenBy, int operatorKey)
{
    // The operator matters for status 15 alone. Every status besides 10 and 15 falls through to
    // Finished.
    if (status == 10)
        return RowKind::NewOrder;
    if (status == 15)
        return takenBy == operatorKey ? RowKind::TakenByMe : RowKind::TakenBySomeoneElse;
    return RowKind::Finished;
}

bool StaffBoard::takeOrder(const QSqlDatabase& db, int orderKey, int operatorKey)
{
    Sql::inTransaction(db, [&] {
        Sql::exec(
            db,
            QStringLiteral("update TB_TRANSACTIONS set STATUS = 15, OPID = :UID where TAID = :TAID and STATUS = 10"),
            {{"UID", operatorKey}, {"TAID", orderKey}});
    });
    // Reading the row back, rather than counting updated rows, lets an operator take an order they
    // already hold: the update changes nothing, yet status 15 with their OPID is found.
    return Sql::scalar(
               db,
               QStringLiteral("select TAID from TB_TRANSACTIONS where TAID = :TAID and STATUS = 15 and OPID = :UID"),
               {{"TAID", orderKey}, {"UID", operatorKey}})
        .isValid();
}

QString StaffBoard::alreadyTaken(const QSqlDatabase& db, int orderKey)
{
    // An order that is no longer at status 15 gives no row, so the message then names nobody.
    const QString taker =
        Sql::scalar(db,
                    QStringLiteral("select o.OPNAME from TB_TRANSACTIONS t join TB_OPERATORS o on o.OPID = t.OPID\r\n"
                                   " where t.TAID = :TAID and t.STATUS = 15"),
                    {{"TAID", orderKey}})
            .toString()
            .trimmed();
    const QString message = QStringLiteral("The selected transaction was already taken");
    return taker.isEmpty() ? message : message + QStringLiteral(" by ") + taker;
}

void StaffBoard::voidOrder(const QSqlDatabase& db, int orderKey, int operatorKey)
{
    Transaction transaction(db);
    const QSqlQuery update =
        Sql::exec(db,
                  QStringLiteral("update TB_TRANSACTIONS set STATUS = 98, OPID = :UID\r\n"
                                 " where TAID = :TAID and STATUS not between 30 and 32\r\n"
                                 "   and not exists (select 1 from TB_PAYMENTS p where p.TAID = :TAID)"),
                  {{"UID", operatorKey}, {"TAID", orderKey}});
    // No row changed means the order is missing or the conditions refused it, and the count tells
    // which. The throw leaves before the commit.
    if (update.numRowsAffected() != 1) {
        const bool exists = Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTIONS where TAID = :TAID"),
                                        {{"TAID", orderKey}})
                                .toInt() > 0;
        throw DbError(exists ? QStringLiteral("This order has been paid, so it cannot be cancelled.")
                             : QStringLiteral("This order no longer exists"));
    }
    transaction.commit();
}
