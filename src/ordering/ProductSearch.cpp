/*
 * Lists the active products as "PID@DESCRIPTION" strings, filters that list in memory as the
 * customer types, and adds the product found to an order. Because matching works on the list it is
 * given, typing needs no further query.
 */
#include "ordering/ProductSearch.h"

#include "common/uUtils.h"
#include "data/Sql.h"

QStringList ProductSearch::searchableProducts(const QSqlDatabase& db)
{
    SqlCursor q(Sql::exec(db, QStringLiteral("select * from TB_PRODUCTS where IS_ACTIVE = 'Y' and SKU > 0")));
    QStringList products;
    while (q.next())
        products << q.value(QStringLiteral("PID")).toString() + QLatin1Char('@') +
                        q.value(QStringLiteral("DESCRIPTION")).toString();
    return products;
}

QList<QPair<int, QString>> ProductSearch::matching(const QStringList& products, const QString& typed)
{
    const bool everything = typed.isEmpty() || typed == Placeholder;
    // Both sides are put in upper case, which makes the comparison ignore letter case.
    const QString wanted = typed.toUpper();
    QList<QPair<int, QString>> listed;
    for (const QString& entry : products) {
        // The key ends at the first "@"; the description may hold more of them ("Fish @ Chips").
        const int at = entry.indexOf(QLatin1Char('@'));
        // "12@Fish @ Chips" is cut at position 2, giving key 12 and the description "Fish @
        // Chips".
        const QString description = entry.mid(at + 1);
        if (everything || description.toUpper().contains(wanted))
            listed << qMakePair(int(sti(entry.left(at), 0)), description);
    }
    return listed;
}

void ProductSearch::addToOrder(const QSqlDatabase& db, int orderKey, int productKey)
{
    Transaction transaction(db);
    // The price is copied into the order line, so the line does not depend on a later look at the
    // product.
    const QVariant price =
        Sql::scalar(db, QStringLiteral("select PRICE from TB_PRODUCTS where PID = :PID"), {{"PID", productKey}});
    Sql::exec(db, QStringLiteral("insert into TB_TRANSACTION_LINES (TAID, PRICE, PID) values (:TAID, :PRC, :PID)"),
              {{"TAID", orderKey}, {"PRC", price}, {"PID", productKey}});
    transaction.commit();
}
