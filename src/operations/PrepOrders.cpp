#include "operations/PrepOrders.h"

#include "data/Sql.h"
#include "data/u_const.h"
#include "printing/OrderPlace.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Under a line: wide enough to tell from the line on a tile at a glance.
const QString kIndent = QStringLiteral("      ");

} // namespace

QList<PrepOrder> PrepOrders::open(const QSqlDatabase& db)
{
    // Orders of a day already closed stay off the display: the kitchen sees today's orders only.
    const QString shown = QStringLiteral(
        "(t.STATUS between 10 and 19 or t.STATUS between 31 and 32) and t.COMMITTED > (select "
        "coalesce(max(d.ENDED), timestamp '1900-01-01 00:00') from TB_TRANSACTION_PERIODS d where d.PTYPE = 2)");
    // The orders and all their lines in one statement (a display refresh reads it every few
    // seconds): the sit-in or take-out line tells the service, the others are the products.
    // An order is shown once it has a line of a known product. Put in order here: the engine
    // would sort every row at its full width.
    SqlCursor row(Sql::exec(db, QStringLiteral("select t.DAY_ORDER_NUMBER, t.COMMITTED, t.STATUS, t.ORIGIN,\r\n"
                                               "    t.DELIVERY_LOCATION, t.TABLE_NO, l.PID, p.PID as PRODUCT, %1\r\n"
                                               "  from TB_TRANSACTIONS t\r\n"
                                               "  join TB_TRANSACTION_LINES l on l.TAID = t.TAID\r\n"
                                               "  left join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                               " where %2")
                                    .arg(OrderLineDetails::lineColumns(), shown)));
    struct Read {
        PrepOrder order;
        bool hasProduct = false;
    };
    QHash<int, Read> read;
    QList<OrderLineDetails::Line> lines;
    while (row.next()) {
        const int key = row.integer(QStringLiteral("TAID"));
        auto at = read.find(key);
        if (at == read.end()) {
            PrepOrder order;
            order.orderKey = key;
            order.dayNumber = row.integer(QStringLiteral("DAY_ORDER_NUMBER"));
            order.origin = row.integer(QStringLiteral("ORIGIN"));
            order.status = row.integer(QStringLiteral("STATUS"));
            order.committed = row.value(QStringLiteral("COMMITTED")).toDateTime();
            // Where the food goes stands first.
            const QString table = OrderPlace::tableText(row.integer(QStringLiteral("DELIVERY_LOCATION")),
                                                        row.integer(QStringLiteral("TABLE_NO")));
            if (!table.isEmpty())
                order.products << QStringLiteral(" ") + table; // in line with the products under it
            at = read.insert(key, {order});
        }
        const int pid = row.integer(QStringLiteral("PID"));
        const bool product = !row.value(QStringLiteral("PRODUCT")).isNull();
        at->hasProduct = at->hasProduct || product;
        if (pid == 1 || pid == 2)
            at->order.serviceOption = std::max(at->order.serviceOption, pid);
        else if (pid > 2 && product)
            lines.append(OrderLineDetails::lineOf(row));
    }
    std::sort(lines.begin(), lines.end(),
              [](const OrderLineDetails::Line& a, const OrderLineDetails::Line& b) { return a.lineKey < b.lineKey; });
    OrderLineDetails::addIngredients(db, shown, lines, OrderLineDetails::ExtraPrices::NotRead);
    for (const OrderLineDetails::Making& making : OrderLineDetails::makings(lines))
        read[making.line.orderKey].order.products << productLines(making);

    QList<PrepOrder> orders;
    for (const Read& r : std::as_const(read))
        if (r.hasProduct)
            orders.append(r.order);
    std::sort(orders.begin(), orders.end(), [](const PrepOrder& a, const PrepOrder& b) {
        return a.committed != b.committed ? a.committed < b.committed : a.orderKey < b.orderKey;
    });
    return orders;
}

QStringList PrepOrders::productLines(const OrderLineDetails::Making& making)
{
    const OrderLineDetails::Line& line = making.line;
    const auto withSku = [](const OrderLineDetails::Line& l) {
        return l.description + QStringLiteral(" (") + QString::number(l.sku) + QLatin1Char(')');
    };
    // A meal component stands on its own only when its meal's line is not shown.
    QStringList lines{productLine(line.quantity, OrderLineDetails::wording(line), line.sku)};
    for (const QString& detail : OrderLineDetails::kitchenDetails(making, withSku))
        lines << kIndent + detail;
    return lines;
}

QString PrepOrders::header(int origin, int dayNumber, const QString& previous)
{
    // For origins 2 and 3 the stored number carries an offset of 1000000, so 1000042 shows as "I
    // 42". An unlisted origin keeps the heading passed in.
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
    // Whole minutes, with the rest cut off: 119 seconds shows as 1.
    return QStringLiteral("Created ") + committed.toString(QStringLiteral("HH:mm")) + QStringLiteral("\n(") +
           QString::number(committed.secsTo(now) / 60) + QStringLiteral(" min ago)");
}

QString PrepOrders::productLine(double quantity, const QString& description, int sku)
{
    // A quantity of exactly 1 is left out; others are rounded to a whole number. Two of "Cola"
    // with sku 105 give " 2x Cola (105)".
    const QString text =
        quantity != 1 ? QString::number(std::llround(quantity)) + QStringLiteral("x ") + description : description;
    return QStringLiteral(" ") + text + QStringLiteral(" (") + QString::number(sku) + QLatin1Char(')');
}

// Status 12 becomes 30 when paid and 20 when not, while 31 and 32 become 30 either way. A status
// outside the shown ranges comes back unchanged, so marking an order done twice has no further
// effect.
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
        // The 0.005 absorbs rounding in the sums: for a price of 10.00, 9.996 counts as paid and
        // 9.99 does not. An order without payments is not covered, even at price 0.
        const bool covered = paid > 0 && paid + 0.005 >= row.number(QStringLiteral("PRICE"));
        const int done = doneStatus(status, covered);
        // The old status in the condition makes the update miss if the row no longer holds what
        // was read, so a newer status is not overwritten.
        if (done != status)
            Sql::exec(db,
                      QStringLiteral("update TB_TRANSACTIONS set STATUS = :STS where TAID = :TAID and STATUS = :WAS"),
                      {{"STS", done}, {"TAID", orderKey}, {"WAS", status}});
    });
}
