/*
 * Supplies the steps of a race between tills and the check that follows. A product is added once,
 * each till then places its orders with that key, and roundFaults() inspects the result. Between
 * rounds closeDay() ends the day and returns the key that the next check takes as `afterKey`, so
 * that earlier orders are left out.
 */
#include "TillRace.h"

#include "data/Sql.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"

#include <algorithm>

int TillRace::addProduct(const QSqlDatabase& db)
{
    // The key is fixed at 100, so it must still be free in the database.
    Sql::exec(db, "insert into TB_PRODUCTS (PID, SKU, DESCRIPTION, PRICE, IS_ACTIVE) "
                  "values (100, 100, 'Race Roll', 2.50, 'Y')");
    return 100;
}

QList<int> TillRace::placeConfirmedOrders(const QSqlDatabase& db, int orders, int productKey)
{
    QList<int> keys;
    for (int i = 0; i < orders; ++i) {
        const int key = OrderStorage::createOrder(db);
        OrderStorage::addProductLine(db, key, productKey);
        OrderReview::confirmOrder(db, key, 2, 0);
        keys << key;
    }
    return keys;
}

int TillRace::closeDay(const QSqlDatabase& db)
{
    Sql::exec(db, "update TB_TRANSACTION_PERIODS set ENDED = 'now' where PTYPE = 2 and ENDED is null");
    // With no orders yet this is 0, and the check then covers every order with a positive key.
    return Sql::scalar(db, "select coalesce(max(TAID), 0) from TB_TRANSACTIONS").toInt();
}

QStringList TillRace::roundFaults(const QSqlDatabase& db, int afterKey, int expected)
{
    QStringList faults;
    const int openDays =
        Sql::scalar(db, "select count(*) from TB_TRANSACTION_PERIODS where PTYPE = 2 and ENDED is null").toInt();
    // Both none and several are faults: the round must have opened a day, and the tills must have
    // shared it.
    if (openDays != 1)
        faults << QStringLiteral("%1 open trading days").arg(openDays);

    QSqlQuery q = Sql::exec(db,
                            "select DAY_ORDER_NUMBER, TA_BARCODE, STATUS from TB_TRANSACTIONS where TAID > :K "
                            "order by DAY_ORDER_NUMBER",
                            {{"K", afterKey}});
    QList<int> numbers;
    QStringList barcodes;
    while (q.next()) {
        numbers << q.value(0).toInt();
        barcodes << q.value(1).toString();
        if (q.value(2).toInt() != 10)
            faults << QStringLiteral("order %1 has status %2").arg(q.value(0).toInt()).arg(q.value(2).toInt());
    }
    QList<int> wanted;
    for (int n = 1; n <= expected; ++n)
        wanted << n;
    // One comparison finds gaps, repeats and surplus orders, as the query sorted the numbers. With
    // three expected, 1 2 2 is reported as "day numbers 1 2 2 instead of 1..3".
    if (numbers != wanted) {
        QStringList got;
        for (int n : numbers)
            got << QString::number(n);
        faults << QStringLiteral("day numbers %1 instead of 1..%2").arg(got.join(QLatin1Char(' '))).arg(expected);
    }
    // Sorting brings equal barcodes together, which adjacent_find() relies on.
    std::sort(barcodes.begin(), barcodes.end());
    if (std::adjacent_find(barcodes.begin(), barcodes.end()) != barcodes.end())
        faults << QStringLiteral("two orders share a barcode");
    return faults;
}
