#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The rules of the staff order board.
namespace StaffBoard {

// The active orders with their item counts (lines less the service-option line): statuses 10
// to 19, or up to 90 with every active order shown.
QString ordersStatement(bool showAll);

// How long an order has waited: "nn:ss" under an hour, "hh:nn:ss" under a day, then the days,
// a space and "hh:nn:ss". "Paid" for a paid order; empty for a finished one.
QString waitingTime(const QDateTime& committed, const QDateTime& now, int status);
// "Sit in", "Table n" or "Take out".
QString location(int deliveryLocation, int tableNo);
// "Order #n - <the product>" for an order of one item, "Order #n - Multiple" otherwise.
QString orderText(const QSqlDatabase& db, int orderKey, int dayNumber, int items);

// What a question about the order names: "Order #n, <total>", with ", paid <amount>" when money
// has been taken for it. Empty for an order that is gone.
QString orderSummary(const QSqlDatabase& db, int orderKey);

// A row's look by status and who took the order.
enum class RowKind { NewOrder, TakenByMe, TakenBySomeoneElse, Finished };
RowKind rowKind(int status, int takenBy, int operatorKey);

// Claims a new order for the operator; true when it is (now or already) theirs. Two operators
// taking the same order: the database lets only the first claim through.
bool takeOrder(const QSqlDatabase& db, int orderKey, int operatorKey);
// The message for a take that lost: who has the order, when someone does.
QString alreadyTaken(const QSqlDatabase& db, int orderKey);
// Cancels the order from the board (status 98). A paid order, or one with payments, is never
// cancelled: its money would stay without a sale; the refusal throws.
void voidOrder(const QSqlDatabase& db, int orderKey, int operatorKey);

} // namespace StaffBoard
