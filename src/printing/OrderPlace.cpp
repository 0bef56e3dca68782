/*
 * Words the table of an order, from values at hand or from the stored order. A key that finds no
 * order gives the same empty text as an order without a table.
 */
#include "printing/OrderPlace.h"

#include "data/Sql.h"
#include "data/u_const.h"

QString OrderPlace::tableText(int deliveryLocation, int tableNo)
{
    if (deliveryLocation != soSitIn || tableNo < 1)
        return {};
    return QStringLiteral("Table ") + QString::number(tableNo);
}

QString OrderPlace::tableOf(const QSqlDatabase& db, int orderKey)
{
    SqlCursor order(
        Sql::exec(db, QStringLiteral("select DELIVERY_LOCATION, TABLE_NO from TB_TRANSACTIONS where TAID = :TAID"),
                  {{"TAID", orderKey}}));
    if (!order.next())
        return {};
    return tableText(order.integer(QStringLiteral("DELIVERY_LOCATION")), order.integer(QStringLiteral("TABLE_NO")));
}
