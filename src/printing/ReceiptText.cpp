/*
 * Builds the text of receipts and kitchen tickets as lists of lines, read from the order's rows in
 * the database. A line may begin with a tag such as <h2>, which has no closing tag. The paid
 * receipt is put together in one pass, while the preparation ticket and its reprint both go
 * through preparationItems() and kitchenTicket() and differ in which lines they take and how they
 * are headed. Building a text changes nothing in the database: markLinesPrinted() is the separate
 * step that records an order's lines as printed, and it belongs after the tickets are built.
 */
#include "printing/ReceiptText.h"

#include "common/IniFile.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "printing/OrderLineDetails.h"
#include "printing/OrderPlace.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

const QString kEmpty = QStringLiteral(" ");
const QString kRule = QString(40, QLatin1Char('-'));
// What is written under a line starts below its description.
const QString kDetailIndent = QStringLiteral("      ");

QString money(double value) { return ftsDecimal(value, 2, true); }

// Rounds to a whole number, halves away from zero: 2.5 is shown as 3.
QString quantityText(double qty) { return lpad(its(std::llround(qty)), 3); }

QString stamp(const QDateTime& when) { return when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")); }

struct OrderHead {
    int dayNumber = 0;
    QDateTime committed;
    QString operatorName;
};

// The left join keeps an order whose operator is not found, with an empty name. When there is no
// such order, the defaults stay: number 0 and an invalid time, which stamp() turns into an empty
// text.
OrderHead readHead(const QSqlDatabase& db, int orderKey)
{
    SqlCursor q(Sql::exec(db,
                          QStringLiteral("select t.*, o.OPNAME from TB_TRANSACTIONS t\r\n"
                                         " left join TB_OPERATORS o on o.OPID = t.OPID where TAID = :TAID"),
                          {{"TAID", orderKey}}));
    OrderHead head;
    if (q.next()) {
        head.dayNumber = q.integer(QStringLiteral("DAY_ORDER_NUMBER"));
        head.committed = q.value(QStringLiteral("COMMITTED")).toDateTime();
        head.operatorName = q.text(QStringLiteral("OPNAME"));
    }
    return head;
}

// How a payment row reads on the receipt: what was tendered by its method's name; the change
// given and its rounding by what they are (their codes have no method's name).
QString paymentWording(int method)
{
    switch (method) {
    case mopChange: return QStringLiteral("Change");
    case mopChangeRounding: return QStringLiteral("Change rounding");
    default: return QStringLiteral("Tendered: ") + GetMoPName(method);
    }
}

// What the kitchen makes of the lines (those not yet printed, or all of them for a reprint): a
// line with what is written under it, equal ones summed.
struct PreparationItem {
    double quantity = 0;
    QString text;
    QStringList details;
};

enum class Lines { New, All };

// Filters the lines first, then lets makings() group them and merges equal results, so a line of
// another department never reaches the grouping. Without a forDepartment function, lines of every
// department are taken.
QList<PreparationItem> preparationItems(const QList<OrderLineDetails::Line>& lines,
                                        const std::function<bool(int)>& forDepartment, Lines which)
{
    QList<OrderLineDetails::Line> unprinted;
    for (const OrderLineDetails::Line& line : lines)
        if ((which == Lines::All || !line.printed) && line.sku > 0 &&
            (!forDepartment || forDepartment(line.department)))
            unprinted.append(line);
    QList<PreparationItem> items;
    for (const OrderLineDetails::Making& making : OrderLineDetails::makings(unprinted)) {
        const PreparationItem item{
            making.line.quantity, OrderLineDetails::wording(making.line),
            OrderLineDetails::kitchenDetails(making, [](const OrderLineDetails::Line& c) { return c.description; })};
        // Lines equal in everything but their quantity are made together.
        auto same = std::find_if(items.begin(), items.end(), [&](const PreparationItem& other) {
            // The details must match in the same order too. A making of 2 and an equal one of 1
            // become a single item of 3, at the place of the first.
            return other.text == item.text && other.details == item.details;
        });
        if (same != items.end())
            same->quantity += item.quantity;
        else
            items.append(item);
    }
    return items;
}

// A preparation ticket of `items` under its headings: the station's name, `headings`, the table.
QStringList kitchenTicket(const QSqlDatabase& db, int orderKey, const OrderHead& head, const QDateTime& now,
                          const QString& station, const QStringList& headings, const QList<PreparationItem>& items)
{
    QStringList lines{kEmpty, kEmpty, kEmpty};
    if (!station.isEmpty())
        lines << QStringLiteral("<h3>") + station;
    lines << headings;
    // The table heading is left out when the order has no table text.
    if (const QString table = OrderPlace::tableOf(db, orderKey); !table.isEmpty())
        lines << QStringLiteral("<h2>") + table;
    lines << kEmpty;
    for (const PreparationItem& item : items) {
        lines << rpad(quantityText(item.quantity) + QLatin1Char(' ') + item.text, 28, QLatin1Char(' '), true);
        for (const QString& detail : item.details)
            lines << kDetailIndent + detail;
    }
    // The time is the caller's `now`, the moment of this ticket, whereas the paid receipt shows
    // when the order was committed.
    lines << kRule << kEmpty << stamp(now) + QStringLiteral("     ") + its(orderKey)
          << QStringLiteral("Operator: ") + head.operatorName << kEmpty << kEmpty << kEmpty << kEmpty;
    return lines;
}

} // namespace

QStringList ReceiptText::siteDetailsHeader(const IniFile& settings)
{
    QStringList header;
    // The keys themselves are the lines to print, in the order keys() returns them; their values
    // are not read.
    for (const QString& key : settings.keys(QStringLiteral("SiteDetails")))
        header << QStringLiteral("<h3>") + key;
    return header;
}

// Puts the caller's header first, then the order's lines, the total, the payments, the VAT table,
// the footer and, for a card payment, the card block.
QStringList ReceiptText::paidReceipt(const QSqlDatabase& db, int orderKey, const QStringList& header)
{
    QStringList lines = header;
    lines << kEmpty << kEmpty;
    const OrderHead head = readHead(db, orderKey);
    lines << QStringLiteral("<h2>Order #") + its(head.dayNumber) << kEmpty;

    for (const OrderLineDetails::Line& item : OrderLineDetails::ofOrder(db, orderKey)) {
        if (item.sku <= 0)
            continue;
        // A line that belongs to a main line is set in by two characters, with blanks where its
        // quantity would be, so it reads as part of the line above.
        const bool linked = item.mainLine > 0;
        const QString qty = linked ? QStringLiteral("   ") : quantityText(item.quantity);
        const QString text = linked ? QStringLiteral("  ") + item.description : OrderLineDetails::wording(item);
        QString line = rpad(qty + QLatin1Char(' ') + text, 28, QLatin1Char(' '), true);
        // A line with a total of zero shows no amount, rather than 0.00.
        if (item.lineTotal != 0)
            line += lpad(money(item.lineTotal), 10);
        lines << line;
        // What the customer added or left out, an extra with its price (within the line's).
        for (const QString& change : OrderLineDetails::ingredientTexts(item, true))
            lines << (linked ? QStringLiteral("  ") : QString()) + kDetailIndent + change;
    }
    lines << kRule;

    // The total is the one stored with the order, not a sum of the lines printed above. Text of 28
    // and an amount of 10 make 38 characters, within the 40 of the rule.
    const double price =
        Sql::scalar(db, QStringLiteral("select PRICE from TB_TRANSACTIONS where TAID = :TAID"), {{"TAID", orderKey}})
            .toDouble();
    lines << rpad(QStringLiteral("Sit In Total (incl VAT)"), 28) + lpad(QStringLiteral("€ ") + money(price), 10)
          << kEmpty;

    QStringList cardLines;
    SqlCursor payments(Sql::exec(db, QStringLiteral("select * from TB_PAYMENTS where TAID = :TAID order by PAYID"),
                                 {{"TAID", orderKey}}));
    while (payments.next()) {
        lines << rpad(paymentWording(payments.integer(QStringLiteral("PMODE"))), 28) +
                     lpad(money(payments.number(QStringLiteral("TENDERED"))), 10);
        // The card block is that of the card row, whatever rows without a card follow it.
        const QString details = payments.text(QStringLiteral("CARD_DETAILS"));
        // Only a row that has card details replaces the block, so with several such rows the last
        // by PAYID is the one printed.
        if (!details.isEmpty())
            cardLines = details.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    }

    lines << kEmpty
          << lpad(QStringLiteral("VAT%"), 13) + lpad(QStringLiteral("AMOUNT"), 10) + lpad(QStringLiteral("VAT"), 10);
    // Grouping by rate puts VAT codes that share a rate in one row, highest rate first. AMOUNT
    // includes the VAT: a net 10.00 with 1.00 VAT shows 11.00 and 1.00. Only the order key filters
    // the lines, so those skipped in the list above count here too.
    QSqlQuery vat = Sql::exec(db,
                              QStringLiteral("select VRATE, sum(NET+VAT), sum(VAT) from TB_TRANSACTION_LINES l\r\n"
                                             "join TB_VAT_CODES v on v.VATID = l.VATID\r\n"
                                             "where l.TAID = :TAID\r\n"
                                             "group by VRATE\r\n"
                                             "order by VRATE desc"),
                              {{"TAID", orderKey}});
    while (vat.next())
        lines << lpad(money(vat.value(0).toDouble()), 13) + lpad(money(vat.value(1).toDouble()), 10) +
                     lpad(money(vat.value(2).toDouble()), 10);

    lines << kEmpty << stamp(head.committed) + QStringLiteral("     ") + its(orderKey)
          << QStringLiteral("Operator: ") + head.operatorName << kEmpty;

    if (!cardLines.isEmpty()) {
        lines << kEmpty;
        // Lines keep the order they have in the stored details, and those with another prefix are
        // dropped. The "Card Receipt" heading comes with the ACD line, so details without that
        // line print no heading.
        for (const QString& card : cardLines) {
            const QString value = itemEx(1, card, QStringLiteral(":"));
            if (card.startsWith(QLatin1String("ACD:")))
                lines << QStringLiteral("<h1>Card Receipt") << QStringLiteral("Auth Code: ") + value;
            else if (card.startsWith(QLatin1String("MCD:")))
                lines << QStringLiteral("Merchant: ") + value;
            else if (card.startsWith(QLatin1String("PAN:")))
                lines << QStringLiteral("PAN: ") + value;
            else if (card.startsWith(QLatin1String("TID:")))
                lines << QStringLiteral("Terminal: ") + value;
        }
        lines << kEmpty;
    }
    return lines;
}

// Returns an empty list when there is nothing new to make, so the caller can tell that no ticket
// is needed. It does not mark the lines: calling it again before markLinesPrinted() gives the same
// items.
QStringList ReceiptText::preparationTicket(const QSqlDatabase& db, int orderKey, const QDateTime& now,
                                           const std::function<bool(int)>& forDepartment, const QString& station)
{
    const QList<PreparationItem> items =
        preparationItems(OrderLineDetails::ofOrder(db, orderKey), forDepartment, Lines::New);
    if (items.isEmpty())
        return {};
    // Both counts cover the whole order and ignore forDepartment, so the heading depends on the
    // order's state and not on the station's. With 5 lines, 0 printed gives "Order", 3 printed
    // gives "Supplement" and 5 printed gives no ticket.
    const int all =
        Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES\r\n where PID > 2 and TAID = :TAID"),
                    {{"TAID", orderKey}})
            .toInt();
    // A null LINE_PRINTED fails the comparison and so counts as not printed.
    const int printed = Sql::scalar(db,
                                    QStringLiteral("select count(*) from TB_TRANSACTION_LINES\r\n"
                                                   " where PID > 2 and TAID = :TAID and (LINE_PRINTED > 0)"),
                                    {{"TAID", orderKey}})
                            .toInt();
    if (printed >= all)
        return {};
    const OrderHead head = readHead(db, orderKey);
    const QString heading = printed < 1 ? QStringLiteral("<h2>Order #") : QStringLiteral("<h2>Supplement #");
    return kitchenTicket(db, orderKey, head, now, station, {heading + its(head.dayNumber)}, items);
}

// Takes the lines whether printed or not and skips the counts, so it works on an order that is
// fully marked. It is empty only when no line suits the department filter and the item rules.
QStringList ReceiptText::preparationReprint(const QSqlDatabase& db, int orderKey, const QDateTime& now,
                                            const std::function<bool(int)>& forDepartment, const QString& station)
{
    const QList<PreparationItem> items =
        preparationItems(OrderLineDetails::ofOrder(db, orderKey), forDepartment, Lines::All);
    if (items.isEmpty())
        return {};
    const OrderHead head = readHead(db, orderKey);
    return kitchenTicket(db, orderKey, head, now, station,
                         {QStringLiteral("<h1>REPRINT"), QStringLiteral("<h2>Order #") + its(head.dayNumber)}, items);
}

// Marks the order's lines for all departments at once. Call it after the tickets of every station
// have been built: once it has run, preparationTicket() finds all lines printed and returns
// nothing.
void ReceiptText::markLinesPrinted(const QSqlDatabase& db, int orderKey)
{
    Transaction transaction(db);
    // Null needs its own test because in SQL it does not equal 0; without it such lines would stay
    // unprinted.
    Sql::exec(db,
              QStringLiteral("update TB_TRANSACTION_LINES set LINE_PRINTED = 1\r\n"
                             " where PID > 2 and TAID = :TAID and (LINE_PRINTED is null or LINE_PRINTED = 0)"),
              {{"TAID", orderKey}});
    transaction.commit();
}
