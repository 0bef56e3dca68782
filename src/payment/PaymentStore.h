#pragma once

#include "payment/TenderRules.h"

#include <QSqlDatabase>
#include <functional>

namespace PaymentStore {

// Work the caller adds to the transaction that records a payment (marking the order paid), so
// that an order is either paid with all its payment rows or unpaid with none.
using Settlement = std::function<void(const QSqlDatabase&)>;

// Writes the order's payment rows, then runs `settle`, in one transaction; throws DbError after
// rolling back.
void record(const QSqlDatabase& db, int orderKey, const QList<PaymentRow>& rows, const Settlement& settle);

// Whether the order can still be paid: it is stored and not paid, cancelled or closed (below 30).
bool orderOpen(const QSqlDatabase& db, int orderKey);

// The number the staff know the order by (its day number; its key when it has none).
int orderNumber(const QSqlDatabase& db, int orderKey);

// Whether the order's payment rows hold the card approval with `authCode`.
bool holdsCardApproval(const QSqlDatabase& db, int orderKey, const QString& authCode);

} // namespace PaymentStore
