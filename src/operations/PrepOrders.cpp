#include "operations/PrepOrders.h"

#include "data/Sql.h"
#include "data/u_const.h"

#include <cmath>

QList<PrepOrder> PrepOrders::open(const QSqlDatabase& db)
{
    SqlCursor row(
        Sql::exec(db, QStringLiteral("select t.TAID, t.DAY_ORDER_NUMBER, t.COMMITTED, t.STATUS, l.QTY, p.SKU, "
                                     "p.PID,\r\n"
                                     "    p.DESCRIPTION, t.ORIGIN from TB_TRANSACTIONS t\r\n"
                                     "  join TB_TRANSACTION_LINES l on l.TAID = t.TAID\r\n"
                                     "  join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                     " where t.STATUS between 10 and 19 or t.STATUS between 31 and 32 "
                                     "order by t.COMMITTED, t.TAID, l.TALID")));
    QList<PrepOrder> orders;
    while (row.next()) {
        const int key = row.integer(QStringLiteral("TAID"));
        if (orders.isEmpty() || orders.last().orderKey != key) {
            PrepOrder order;
            order.orderKey = key;
            order.dayNumber = row.integer(QStringLiteral("DAY_ORDER_NUMBER"));
            order.origin = row.integer(QStringLiteral("ORIGIN"));
            order.status = row.integer(QStringLiteral("STATUS"));
            order.committed = row.value(QStringLiteral("COMMITTED")).toDateTime();
            orders.append(order);
        }
        PrepOrder& order = orders.last();
        const int pid = row.integer(QStringLiteral("PID"));
        if (pid > 2)
            order.products << productLine(row.number(QStringLiteral("QTY")), row.text(QStringLiteral("DESCRIPTION")),
                                          row.integer(QStringLiteral("SKU")));
        else
            order.serviceOption = std::max(order.serviceOption, pid);
    }
    return orders;
}

QString PrepOrders::header(int origin, int dayNumber, const QString& previous)
{
    switch (origin) {
    case 1: return QStringLiteral("W ") + QString::number(dayNumber);
    case 2:
    case 3: return QStringLiteral("I ") + QString::number(dayNumber - 1000000);
    case 0:
    case 4: return QStringLiteral("D ") + QString::number(dayNumber);
    default: return previous;
    }
}

QString PrepOrders::createdText(const QDateTime& committed, const QDateTime& now)
{
    return QStringLiteral("Created ") + committed.toString(QStringLiteral("HH:mm")) + QStringLiteral("\n(") +
           QString::number(committed.secsTo(now) / 60) + QStringLiteral(" min ago)");
}

QString PrepOrders::productLine(double quantity, const QString& description, int sku)
{
    const QString text =
        quantity != 1 ? QString::number(std::llround(quantity)) + QStringLiteral("x ") + description : description;
    return QStringLiteral(" ") + text + QStringLiteral(" (") + QString::number(sku) + QLatin1Char(')');
}

int PrepOrders::doneStatus(int status, bool paid)
{
    const bool shown = (status >= 10 && status <= 19) || status == 31 || status == 32;
    if (!shown)
        return status;
    return paid || status == 31 || status == 32 ? 30 : 20;
}

void PrepOrders::markDone(const QSqlDatabase& db, int orderKey)
{
    // A till that changes the order at the same moment (pays, cancels it) wins; the order is
    // then read again and marked done from what that till left.
    Sql::inTransaction(db, [&] {
        // What the payment rows leave with the shop: tenders less the change and its rounding.
        SqlCursor row(Sql::exec(
            db,
            QStringLiteral("select t.STATUS, t.PRICE,\r\n"
                           "  (select coalesce(sum(%1), 0) from TB_PAYMENTS p where p.TAID = t.TAID) as PAID\r\n"
                           " from TB_TRANSACTIONS t where t.TAID = :TAID")
                .arg(QLatin1String(kNetTenderedSql)),
            {{"TAID", orderKey}}));
        if (!row.next())
            return;
        const int status = row.integer(QStringLiteral("STATUS"));
        const double paid = row.number(QStringLiteral("PAID"));
        const bool covered = paid > 0 && paid + 0.005 >= row.number(QStringLiteral("PRICE"));
        const int done = doneStatus(status, covered);
        if (done != status)
            Sql::exec(db,
                      QStringLiteral("update TB_TRANSACTIONS set STATUS = :STS where TAID = :TAID and STATUS = :WAS"),
                      {{"STS", done}, {"TAID", orderKey}, {"WAS", status}});
    });
}
