/*
 * Fills a demo site's database by plain inserts, so that a test decides each time, amount and
 * status itself instead of depending on the clock. The methods that create periods, operators,
 * orders and lines return the generated key. A test passes an order's key on to its lines and
 * payments, and an operator's key to orders, cash counts and voids, so those rows are written
 * first. Everything goes through the one connection of the public site member, which tests also
 * use to read back results.
 */
#pragma once

#include "../support/DemoSite.h"

#include "data/Sql.h"
#include "data/u_const.h"

#include <QDateTime>
#include <QMap>

// A trading day written straight into the demo site's database with chosen times, for the
// day-end reports and file.
class DayFixture {
public:
    // The settings text is handed to the demo site as it is; without one, the site gets an empty
    // text.
    explicit DayFixture(const QString& settings = QString()) : site(settings) {}

    // 1 May 2024 (or another day of May) at the time.
    static QDateTime at(int hour, int minute, int day = 1)
    {
        // A fixed date keeps expected report texts the same on whatever day the tests run.
        return QDateTime(QDate(2024, 5, day), QTime(hour, minute));
    }

    int period(int type, const QDateTime& started, const QDateTime& ended)
    {
        // An invalid end time is stored as null, which marks the period as still open.
        return Sql::scalar(site.db(),
                           "insert into TB_TRANSACTION_PERIODS (PTYPE, OPID, STARTED, ENDED) values (:T, 0, :S, :E) "
                           "returning TAPID",
                           {{"T", type}, {"S", started}, {"E", ended.isValid() ? QVariant(ended) : QVariant()}})
            .toInt();
    }
    int operatorKey(const QString& name, int tag)
    {
        // The password is made from the name, so operators with different names don't share one:
        // "Ann" gets "Ann-pin".
        return Sql::scalar(site.db(),
                           "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                           "values (:T, :N, :P, 2, 'Y') returning OPID",
                           {{"T", tag}, {"N", name}, {"P", name + "-pin"}})
            .toInt();
    }
    // An order with its status and times; `committed` may be invalid (never committed). Its
    // status last changed when it was committed, or else when it was started.
    int order(int status, const QDateTime& started, const QDateTime& committed, const QVariant& operatorKey = {})
    {
        // The casts are there because Firebird can't tell the type of a bare parameter inside
        // coalesce. Started at 9:00 and committed at 9:10, the status change is 9:10; without a
        // commit it is 9:00. The price goes in as 0, whatever lines are added later.
        return Sql::scalar(site.db(),
                           "insert into TB_TRANSACTIONS (STATUS, STARTED, COMMITTED, STATUS_CHANGED, OPID, PRICE) "
                           "values (:S, :ST, :C, coalesce(cast(:C as timestamp), cast(:ST as timestamp)), :O, 0) returning TAID",
                           {{"S", status},
                            {"ST", started},
                            {"C", committed.isValid() ? QVariant(committed) : QVariant()},
                            {"O", operatorKey}})
            .toInt();
    }
    // A line of the demo product with that head-office number at the price.
    int line(int order, int sid, double price, int option = psRegularProduct, int linkedTo = 0)
    {
        // The product is looked up by its SID, so a test needn't know the generated PID. The
        // quantity is 1, and a linkedTo of 0 stores a null of integer type, meaning that the line
        // belongs to no other line.
        return Sql::scalar(site.db(),
                           "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY, PRODUCT_OPTION, LINKED_TALID) "
                           "values (:T, (select PID from TB_PRODUCTS where SID = :S), :P, 1, :O, :L) returning TALID",
                           {{"T", order},
                            {"S", sid},
                            {"P", price},
                            {"O", option},
                            {"L", linkedTo > 0 ? QVariant(linkedTo) : QVariant(QMetaType(QMetaType::Int))}})
            .toInt();
    }
    void payment(int order, int mode, double amount, const QString& details = QString())
    {
        // Empty card details become null, not an empty text.
        Sql::exec(
            site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED, CARD_DETAILS) values (:T, :M, :A, :D)",
            {{"T", order}, {"M", mode}, {"A", amount}, {"D", details.isEmpty() ? QVariant() : QVariant(details)}});
    }
    // A cash count: quantity per denomination in cents.
    void cash(int type, const QDateTime& created, const QVariant& operatorKey, const QMap<int, int>& pieces)
    {
        // The set of columns depends on the count, so the statement is put together here.
        // Denominations left out of the map aren't mentioned in the insert.
        QString columns = "CBTYPE, OPID, CREATED", values = ":T, :O, :C";
        SqlParamList params = {{"T", type}, {"O", operatorKey}, {"C", created}};
        for (auto it = pieces.cbegin(); it != pieces.cend(); ++it) {
            // Cents are padded to five digits, so 5 gives DENQ00005 and 50000 gives DENQ50000. The
            // same text serves as column name and as parameter name, while the quantity itself is
            // bound as a value.
            const QString column = QString("DENQ%1").arg(it.key(), 5, 10, QLatin1Char('0'));
            columns += ", " + column;
            values += ", :" + column;
            params.append({column, it.value()});
        }
        Sql::exec(site.db(), QString("insert into TB_CASH_BREAKDOWN (%1) values (%2)").arg(columns, values), params);
    }
    void lineVoid(const QDateTime& created, const QVariant& operatorKey, int sid, double quantity, double total)
    {
        // The zeros mean that the void isn't tied to an order or line written here. The total is
        // stored as given and isn't worked out from the quantity.
        Sql::exec(site.db(),
                  "insert into TB_LINE_VOIDS (TAID, TALID, OPID, PID, QTY, TTL, CREATED) "
                  "values (0, 0, :O, (select PID from TB_PRODUCTS where SID = :S), :Q, :T, :C)",
                  {{"O", operatorKey}, {"S", sid}, {"Q", quantity}, {"T", total}, {"C", created}});
    }

    DemoSite site;
};
