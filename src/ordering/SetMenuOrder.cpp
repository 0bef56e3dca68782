/*
 * Keeps a counter order in the database: creates it, writes its product lines and their
 * ingredients, reads them back for display, voids lines, changes the status and checks the hours
 * in which meals are offered. Apart from a record of settings already logged, nothing is held
 * between calls; the order key from createOrder and the line key from addUpdateProduct connect one
 * call to the next. A void goes through three calls: linesToVoid widens the chosen line to its
 * whole meal, voidQuestion words the prompt for those keys, and voidLines records and deletes
 * them.
 */
#include "ordering/SetMenuOrder.h"

#include "common/uLog.h"
#include "common/uUtils.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "ordering/MealOptions.h"
#include "printing/OrderLineDetails.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {
// A null that still has the type int, so that LINKED_TALID is stored as SQL NULL and not as 0 for
// a line that belongs to no other line.
QVariant nullInt() { return QVariant(QMetaType(QMetaType::Int)); }
} // namespace

int SetMenuOrder::createOrder(const QSqlDatabase& db, int operatorKey, int tableNo, int serviceOption)
{
    return Sql::inTransaction(db, [&] {
        // The key is drawn from the sequence before the insert because the service line below
        // needs it too, and the caller gets it as the result.
        const int orderKey =
            Sql::scalar(db, QStringLiteral("select next value for GEN_TAID from rdb$database")).toInt();
        Sql::exec(db,
                  QStringLiteral("insert into TB_TRANSACTIONS (TAID, PRICE, ORIGIN, OPID, TABLE_NO)\r\n"
                                 "   values (:TAID, :PRC, :ORG, :OID, :TNO)"),
                  {{"TAID", orderKey}, {"PRC", 0}, {"ORG", toOrvantaPaid}, {"OID", operatorKey}, {"TNO", tableNo}});
        // The sit-in or take-out choice is a line of its own, with serviceOption as its product,
        // price 0 and status 5, where addUpdateProduct writes status 0. No TALID is given, so the
        // database has to supply the line key.
        Sql::exec(db,
                  QStringLiteral("insert into TB_TRANSACTION_LINES (TAID, PRICE, PID, STATUS, QTY)\r\n"
                                 "  values (:TAD, 0, :PID, 5, 1)"),
                  {{"TAD", orderKey}, {"PID", serviceOption}});
        return orderKey;
    });
}

bool SetMenuOrder::exists(const QSqlDatabase& db, int orderKey)
{
    // The key is read instead of a count: a variant that is not valid means that no row was found.
    return Sql::scalar(db, QStringLiteral("select TAID from TB_TRANSACTIONS where TAID = :T"), {{"T", orderKey}})
        .isValid();
}

// The result is the key to keep: the one passed in when that line exists, otherwise a new one. A
// key that matches no line, for example 0, is not used for the insert; the line gets a fresh key
// from the sequence.
int SetMenuOrder::addUpdateProduct(const QSqlDatabase& db, int orderKey, int productKey, int productOption,
                                   int linkedTo, int lineKey)
{
    Transaction transaction(db);
    // The price is looked up at each write, so overwriting a line with another option also gives
    // it that option's price.
    const double price = MealOptions::prices(db, productKey).forOption(productOption).toDouble();
    const QVariant link = linkedTo > 0 ? QVariant(linkedTo) : nullInt();
    const bool exists =
        Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES where TALID = :TALID"),
                    {{"TALID", lineKey}})
            .toInt() > 0;
    if (exists) {
        // Status and quantity go back to 0 and 1, and the link is written anew, so passing
        // linkedTo as 0 detaches the line from its meal. TAID is not in the list: an existing line
        // stays with its order, whatever orderKey says.
        Sql::exec(db,
                  QStringLiteral("  update TB_TRANSACTION_LINES\r\n"
                                 "    set PRICE = :PRC, PID = :PID, STATUS = 0, QTY = 1, PRODUCT_OPTION = :OPT,\r\n"
                                 "        LINKED_TALID = :LNK\r\n"
                                 "   where TALID =:TALID"),
                  {{"PRC", price}, {"PID", productKey}, {"OPT", productOption}, {"LNK", link}, {"TALID", lineKey}});
    } else {
        // The key is fetched ahead of the insert because it must be returned: ingredients and
        // linked components are stored under it.
        lineKey = Sql::scalar(db, QStringLiteral("select next value for GEN_TALID from rdb$database")).toInt();
        Sql::exec(db,
                  QStringLiteral("  insert into TB_TRANSACTION_LINES\r\n"
                                 "    (TALID, TAID, PRICE, PID, PRODUCT_OPTION, STATUS, QTY, LINKED_TALID) values\r\n"
                                 "    (:TALID, :TAID, :PRC, :PID, :OPT, 0, 1, :LNK)"),
                  {{"TALID", lineKey},
                   {"TAID", orderKey},
                   {"PRC", price},
                   {"PID", productKey},
                   {"OPT", productOption},
                   {"LNK", link}});
    }
    transaction.commit();
    return lineKey;
}

void SetMenuOrder::addUpdateIngredient(const QSqlDatabase& db, int lineKey, const TCompoundRecord& choice)
{
    // Remove is tested first, so a choice that carries both flags is stored as removed.
    const int qdef = choice.Remove ? qdRemoved : choice.Extra ? qdExtra : qdStandard;
    Transaction transaction(db);
    const bool exists = Sql::scalar(db,
                                    QStringLiteral("select count(*) from TB_LINE_INGREDIENTS where TALID = :TALID "
                                                   "and IID = :IID"),
                                    {{"TALID", lineKey}, {"IID", choice.IID}})
                            .toInt() > 0;
    // Both statements use the same three names, so one set of values serves either. Choosing an
    // ingredient again changes the QDEF of its row instead of adding a second row for the same
    // line.
    Sql::exec(db,
              exists ? QStringLiteral("  update TB_LINE_INGREDIENTS\r\n"
                                      "    set QDEF = :QDF\r\n"
                                      "   where TALID =:TALID and IID = :IID")
                     : QStringLiteral("  insert into TB_LINE_INGREDIENTS\r\n"
                                      "    (TALID, IID, QDEF) values (:TALID, :IID, :QDF)"),
              {{"QDF", qdef}, {"TALID", lineKey}, {"IID", choice.IID}});
    transaction.commit();
}

QString SetMenuOrder::lineText(double quantity, const QString& description, int productOption, bool component)
{
    // With option psLargeMeal, quantity 2 and "BLT" the result is "2x BLT Large Meal"; the same
    // line as a component is "2x BLT". The 'g' format drops trailing zeros, so 1.0 prints as "1"
    // and 0.5 as "0.5".
    QString text = description;
    if (!component) {
        switch (productOption) {
        case psLargeProduct: text = QStringLiteral("Large ") + text; break;
        case psRegularMeal: text += QStringLiteral(" Meal"); break;
        case psLargeMeal: text += QStringLiteral(" Large Meal"); break;
        default: break;
        }
    }
    return QString::number(quantity, 'g', 10) + QStringLiteral("x ") + text;
}

SetMenuOrder::Lines SetMenuOrder::load(const QSqlDatabase& db, int orderKey)
{
    // Text, detail and price rows of one line carry the same line key, so that any of them leads
    // back to the line; header rows carry 0.
    Lines lines;
    lines.rows.append({Row::Header, 0, QStringLiteral("Transaction #") + QString::number(orderKey)});
    SqlCursor order(
        Sql::exec(db, QStringLiteral("select * from TB_TRANSACTIONS where TAID = :TID"), {{"TID", orderKey}}));
    // A sit-in order without a table (TABLE_NO -1 or none) shows no table line.
    if (order.next() && order.integer(QStringLiteral("DELIVERY_LOCATION")) == soSitIn &&
        order.integer(QStringLiteral("TABLE_NO")) > 0)
        lines.rows.append({Row::Header, 0, QStringLiteral("Table #") + order.text(QStringLiteral("TABLE_NO"))});
    // Rows come in the order of their keys. The join is an inner one, so a line appears and counts
    // towards the total only if its product is in TB_PRODUCTS.
    SqlCursor line(Sql::exec(db,
                             QStringLiteral("select * from TB_TRANSACTION_LINES l\r\n"
                                            "  join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                            " where TAID = :TID order by TALID"),
                             {{"TID", orderKey}}));
    // The details of the whole order are collected once, by line key, before the loop. A line
    // without an entry yields an empty list and so gets no detail rows.
    QHash<int, QStringList> details;
    for (const OrderLineDetails::Line& product : OrderLineDetails::ofOrder(db, orderKey))
        details.insert(product.lineKey, OrderLineDetails::detailTexts(product, true));
    while (line.next()) {
        const int key = line.integer(QStringLiteral("TALID"));
        // The amount becomes Currency before it is shown and added, so the total is the sum of
        // exactly the amounts that the price rows are made from.
        const Currency total = Currency::fromDouble(line.number(QStringLiteral("LINE_TOTAL")));
        lines.rows.append({Row::Text, key,
                           lineText(line.number(QStringLiteral("QTY")), line.text(QStringLiteral("DESCRIPTION")),
                                    line.integer(QStringLiteral("PRODUCT_OPTION")),
                                    line.integer(QStringLiteral("LINKED_TALID")) > 0)});
        for (const QString& detail : details.value(key))
            lines.rows.append({Row::Detail, key, QStringLiteral("   ") + detail});
        lines.rows.append({Row::Price, key, fts(total)});
        lines.total += total;
    }
    return lines;
}

QList<int> SetMenuOrder::linesToVoid(const QSqlDatabase& db, int lineKey)
{
    SqlCursor clicked(Sql::exec(db,
                                QStringLiteral("select p.SKU, l.LINKED_TALID from TB_TRANSACTION_LINES l\r\n"
                                               "  join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                               " where l.TALID = :T1"),
                                {{"T1", lineKey}}));
    if (!clicked.next() || clicked.integer(QStringLiteral("SKU")) <= 0)
        return {};
    const int linked = clicked.integer(QStringLiteral("LINKED_TALID"));
    const int mainLine = linked > 0 ? linked : lineKey;
    QSqlQuery rows = Sql::exec(
        db,
        QStringLiteral("select TALID from TB_TRANSACTION_LINES where TALID = :T1 or LINKED_TALID = :T2 order by TALID"),
        {{"T1", mainLine}, {"T2", mainLine}});
    QList<int> keys;
    while (rows.next())
        keys.append(rows.value(0).toInt());
    return keys;
}

QString SetMenuOrder::voidQuestion(const QSqlDatabase& db, const QList<int>& lineKeys)
{
    QStringList products;
    Currency total;
    for (const int key : lineKeys) {
        SqlCursor row(Sql::exec(db,
                                QStringLiteral("select p.DESCRIPTION, l.QTY, l.PRODUCT_OPTION, l.LINKED_TALID,\r\n"
                                               "       l.LINE_TOTAL from TB_TRANSACTION_LINES l\r\n"
                                               "  join TB_PRODUCTS p on p.PID = l.PID where l.TALID = :T"),
                                {{"T", key}}));
        if (!row.next())
            continue;
        products << lineText(row.number(QStringLiteral("QTY")), row.text(QStringLiteral("DESCRIPTION")),
                             row.integer(QStringLiteral("PRODUCT_OPTION")),
                             row.integer(QStringLiteral("LINKED_TALID")) > 0);
        total += Currency::fromDouble(row.number(QStringLiteral("LINE_TOTAL")));
    }
    // The count is filled in first, then names and total in a single call. That call replaces both
    // markers at once, so a product name that happens to contain "%3" is not taken for the place
    // of the total.
    return QStringLiteral("Do you want to void %1 line(s)?\r\n%2: %3")
        .arg(lineKeys.size())
        .arg(products.join(QStringLiteral(", ")), fts(total));
}

void SetMenuOrder::voidLines(const QSqlDatabase& db, const QList<int>& lineKeys, int operatorKey)
{
    Transaction transaction(db);
    for (const int key : lineKeys) {
        SqlCursor row(
            Sql::exec(db, QStringLiteral("select * from TB_TRANSACTION_LINES where TALID = :T"), {{"T", key}}));
        // A line that is already gone is passed over, so a key that occurs twice in the list is
        // recorded as voided once.
        if (!row.next())
            continue;
        // The void record copies product, quantity and total from the line, so it has to be
        // written before the delete. Both belong to the same transaction, committed after the last
        // line, so that no line disappears without its record.
        Sql::exec(db,
                  QStringLiteral("insert into TB_LINE_VOIDS (TAID, TALID, OPID, PID, QTY, TTL) values\r\n"
                                 "     (:TID, :LID, :OPID, :PID, :QTY, :TTL)"),
                  {{"TID", row.value(QStringLiteral("TAID"))},
                   {"LID", key},
                   {"OPID", operatorKey},
                   {"PID", row.value(QStringLiteral("PID"))},
                   {"QTY", row.value(QStringLiteral("QTY"))},
                   {"TTL", row.value(QStringLiteral("LINE_TOTAL"))}});
        Sql::exec(db, QStringLiteral("delete from TB_TRANSACTION_LINES where TALID = :LID"), {{"LID", key}});
    }
    transaction.commit();
}

void SetMenuOrder::setStatus(const QSqlDatabase& db, int orderKey, int status)
{
    // The WAS condition ties the write to the status read just before. If another till changes the
    // order in between, no row matches, numRowsAffected is 0 and the call throws instead of
    // overwriting that change.
    const QString update = QStringLiteral("update TB_TRANSACTIONS set COMMITTED = 'now', STATUS = :STS\r\n"
                                          " where TAID = :TAID and STATUS = :WAS");
    const QVariant stored =
        Sql::scalar(db, QStringLiteral("select STATUS from TB_TRANSACTIONS where TAID = :TAID"), {{"TAID", orderKey}});
    const int was = stored.toInt();
    // An order the kitchen has made stays made: paid it is paid and finished (30), suspended it
    // stays finished, and it never returns to the preparation display.
    const int becomes = was != taCompleted ? status : status == taPaidLocally ? taPaid : taCompleted;
    // The order of the tests matters: the update runs only for a stored order below taPaid. A
    // missing order needs its own test, because its invalid variant reads as 0 in `was` and would
    // pass for an open one.
    if (!stored.isValid() || was >= taPaid ||
        Sql::exec(db, update, {{"STS", becomes}, {"TAID", orderKey}, {"WAS", was}}).numRowsAffected() != 1)
        throw DbError(QStringLiteral("This order is no longer open: it has been paid, cancelled or closed."));
}

bool SetMenuOrder::isPaid(const QSqlDatabase& db, int orderKey)
{
    // BETWEEN includes both ends, so 30 and 32 count as paid. An order that is not stored gives a
    // count of 0 and is reported as not paid.
    return Sql::scalar(
               db,
               QStringLiteral("select count(*) from TB_TRANSACTIONS where TAID = :TAID and STATUS between 30 and 32"),
               {{"TAID", orderKey}})
               .toInt() > 0;
}

std::optional<int> SetMenuOrder::minuteOfDay(const QString& text)
{
    // The hour group takes two digits if it can and gives one back when the rest would not fit:
    // "930" splits into 9 and 30, which makes 570, while "0930" splits into 09 and 30.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):?(\\d{2})?$"));
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = match.captured(1).toInt();
    // Without a minute part the capture is empty and toInt gives 0, so "9" becomes 9 * 60 = 540.
    const int minutes = match.captured(2).toInt();
    if (hours > 23 || minutes > 59)
        return std::nullopt;
    return hours * 60 + minutes;
}

namespace {

// A setting that cannot be read is logged once, and its default is used.
QString readable(const QString& key, const QString& value, bool ok, const QString& fallback)
{
    if (ok)
        return value;
    // The set lasts as long as the program and holds key and value together, so a setting changed
    // to another unreadable value is logged again.
    static QSet<QString> logged;
    if (!logged.contains(key + value)) {
        logged.insert(key + value);
        DebugOut(QStringLiteral("[SetMenu] %1=%2 cannot be read; %3 is used").arg(key, value, fallback), 0);
    }
    return fallback;
}

} // namespace

bool SetMenuOrder::ValidMenuHours(const QDateTime& when, const QString& validDays, const QString& validFrom,
                                  const QString& validTill)
{
    static const QRegularExpression dayFlags(QStringLiteral("^[YNyn]{0,7}$"));
    // Padding on the left means that a short value describes the end of the week: "NN" becomes
    // "YYYYYNN", closed on Saturday and Sunday. The pattern allows at most seven letters, so after
    // padding there is one for each weekday.
    const QString days = lpad(
        readable(QStringLiteral("ValidDays"), validDays, dayFlags.match(validDays).hasMatch(), QString()).toUpper(), 7,
        QLatin1Char('Y'));
    // `when` must hold a valid date: for an invalid one dayOfWeek gives 0, and the index below
    // would be -1.
    const int day = when.date().dayOfWeek(); // 1 Monday .. 7 Sunday
    if (days.at(day - 1) != QLatin1Char('Y'))
        return false;
    // The optional can be dereferenced because readable hands the text on only if minuteOfDay
    // could read it, and otherwise gives the fallback. The fallback itself must therefore stay a
    // time that minuteOfDay accepts.
    const int from = *minuteOfDay(
        readable(QStringLiteral("ValidFrom"), validFrom, minuteOfDay(validFrom).has_value(), QStringLiteral("0000")));
    const int till = *minuteOfDay(
        readable(QStringLiteral("ValidTill"), validTill, minuteOfDay(validTill).has_value(), QStringLiteral("2359")));
    // Seconds are dropped, so a window until 14:30 lasts through 14:30:59. For "2200" to "0200",
    // from is 1320 and till is 120: 23:00 (1380) and 01:00 (60) are inside, noon (720) is not.
    // After midnight it is the new day's flag that has been tested above.
    const int now = when.time().hour() * 60 + when.time().minute();
    // A window that ends before it starts runs across midnight ("2200" to "0200").
    return from <= till ? now >= from && now <= till : now >= from || now <= till;
}

bool SetMenuOrder::ValidMenuHours(const QDateTime& when)
{
    // The defaults for absent settings are the same as the fallbacks for unreadable ones in the
    // overload above; change them together.
    const QString section = QStringLiteral("SetMenu");
    return ValidMenuHours(when, readIniString(section, QStringLiteral("ValidDays"), QString()),
                          readIniString(section, QStringLiteral("ValidFrom"), QStringLiteral("0000")),
                          readIniString(section, QStringLiteral("ValidTill"), QStringLiteral("2359")));
}
