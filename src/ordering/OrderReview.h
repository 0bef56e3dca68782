#pragma once

#include "ordering/PendingOutputs.h"

#include <QSqlDatabase>
#include <QString>

// What the review screen does to an order: quantities, removing lines, cancelling, confirming
// with the service option, and the advance step's order file for outside collection.
namespace OrderReview {

inline constexpr int MinQuantity = 1;
inline constexpr int MaxQuantity = 99;

void setLineQuantity(const QSqlDatabase& db, int lineKey, int quantity);
// The order's total as the database keeps it.
double orderTotal(const QSqlDatabase& db, int orderKey);

// Removes a line together with its meal components and ingredient rows, so nothing of it stays
// on the bill.
void removeLine(const QSqlDatabase& db, int lineKey);

void cancelOrder(const QSqlDatabase& db, int orderKey);

// Confirms the order: its sit-in/take-out line (written once; an existing one is kept), the
// table chosen for a sit-in, status 10 and the confirmation time. An order without product
// lines, or one no longer open (cancelled, swept by the day end, finished), cannot be confirmed
// (DbError). The outputs the confirmation makes due (`outputs`) are
// recorded in the same transaction, owed by `till`.
void confirmOrder(const QSqlDatabase& db, int orderKey, int serviceOption, int tableNo,
                  const QList<PendingOutputs::Kind>& outputs = {}, const QString& till = QString());

// Records the operator on a confirmed (status 10) order; changes nothing else.
void recordOperator(const QSqlDatabase& db, int orderKey, int operatorKey);

// The order file for outside collection, line by line (CR LF endings).
QString orderFileText(const QSqlDatabase& db, int orderKey);
// Writes it to <local data folder>Export/<TA_BARCODE>.xml; returns the file. Throws
// std::runtime_error when the file cannot be written (nothing in the database changes).
QString writeOrderFile(const QSqlDatabase& db, int orderKey, const QString& localDataFolder);

} // namespace OrderReview
