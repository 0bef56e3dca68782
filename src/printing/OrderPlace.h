#pragma once

#include <QSqlDatabase>
#include <QString>

// Where an order's food goes, as the kitchen and the staff read it.
namespace OrderPlace {

// "Table 5" for a sit-in order at a table; empty for a take-out order or one without a table.
QString tableText(int deliveryLocation, int tableNo);

// The same for a stored order.
QString tableOf(const QSqlDatabase& db, int orderKey);

} // namespace OrderPlace
