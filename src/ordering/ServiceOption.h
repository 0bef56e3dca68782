#pragma once

#include <QSqlDatabase>

// The sit-in / take-out choice of an order and the tables in use.
namespace ServiceOption {
// Orders not yet completed, paid or cancelled (status up to 19) seated at the table.
int tableUsageCount(const QSqlDatabase& db, int table);

struct Stored {
    int location = 0; // 0 not chosen, 1 sit in, 2 take out
    int tableNo = -1;
};
// What the order already carries.
Stored stored(const QSqlDatabase& db, int orderKey);
} // namespace ServiceOption
