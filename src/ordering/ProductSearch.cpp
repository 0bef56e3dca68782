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
    const QString wanted = typed.toUpper();
    QList<QPair<int, QString>> listed;
    pushSIS(QStringLiteral("@"));
    for (const QString& entry : products) {
        const QString description = item(1, entry);
        if (everything || description.toUpper().contains(wanted))
            listed << qMakePair(int(sti(item(0, entry), 0)), description);
    }
    popSIS();
    return listed;
}

void ProductSearch::addToOrder(const QSqlDatabase& db, int orderKey, int productKey)
{
    Transaction transaction(db);
    const QVariant price =
        Sql::scalar(db, QStringLiteral("select PRICE from TB_PRODUCTS where PID = :PID"), {{"PID", productKey}});
    Sql::exec(db, QStringLiteral("insert into TB_TRANSACTION_LINES (TAID, PRICE, PID) values (:TAID, :PRC, :PID)"),
              {{"TAID", orderKey}, {"PRC", price}, {"PID", productKey}});
    transaction.commit();
}
