#pragma once

#include <QSqlDatabase>

// How order entry stores and reads orders.
namespace OrderStorage {
// Number of lines of the order (any line, the service-option line included).
int lineCount(const QSqlDatabase& db, int orderKey);
} // namespace OrderStorage
