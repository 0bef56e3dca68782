#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// Several tills placing orders at the same moment, and what must hold afterwards.
namespace TillRace {

// A product the tills can sell (key returned), added to a fresh site's catalogue.
int addProduct(const QSqlDatabase& db);

// One till's share of a round: `orders` orders, each with one line of `productKey`, confirmed
// as take-out. Returns their keys.
QList<int> placeConfirmedOrders(const QSqlDatabase& db, int orders, int productKey);

// Ends the open trading day, as the day end does, and returns the newest order key so far.
int closeDay(const QSqlDatabase& db);

// What must hold after a round in which `expected` orders were placed after `afterKey`: one
// trading day open, day numbers exactly 1..expected, every barcode different, every order
// confirmed. Returns the faults found, empty when none.
QStringList roundFaults(const QSqlDatabase& db, int afterKey, int expected);

} // namespace TillRace
