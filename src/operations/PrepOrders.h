#pragma once

#include "printing/OrderLineDetails.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// What the kitchen's preparation display shows: the open orders (new, suspended, taken, or
// paid at the till or here) committed since the last day end, oldest first, each with its
// products.
struct PrepOrder {
    int orderKey = 0;
    int dayNumber = 0;
    int origin = 0;
    int status = 0;
    QDateTime committed;
    QStringList products;  // " Table 5" for a sit-in order at a table, then " 2x BLT Meal (51001)" and
                           // what stands indented under it
    int serviceOption = 0; // 1 sit in, 2 take away, 0 not known
};

namespace PrepOrders {

QList<PrepOrder> open(const QSqlDatabase& db);

// A tile's header by the order's origin: "W n" online, "I n−1000000" from the till, "D n" here;
// any other origin keeps `previous`.
QString header(int origin, int dayNumber, const QString& previous);
// "Created hh:nn" and, on a second line, "(n min ago)".
QString createdText(const QDateTime& committed, const QDateTime& now);
// One product line: " ", the quantity and "x " when it is not 1, the description and the SKU.
QString productLine(double quantity, const QString& description, int sku);
// What a tile shows of an order line: the line with its size or meal option, and indented
// under it its ingredients (chosen, "+ " added, "- " left out), its meal components and its
// notes.
QStringList productLines(const OrderLineDetails::Making& making);

// The status an order gets when the kitchen marks it done: 30 for an order that is paid (at
// the till, here, or by payments covering its price), else 20. An order the display no longer
// shows (paid, cancelled or finished meanwhile: any status but 10–19, 31 and 32) keeps its
// status.
int doneStatus(int status, bool paid);
// Marks the order done, in a transaction of its own. Only the status it was read with is
// replaced: an order changed on another till in between is left as that till left it.
void markDone(const QSqlDatabase& db, int orderKey);

} // namespace PrepOrders
