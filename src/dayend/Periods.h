#pragma once

#include <QDateTime>
#include <QSqlDatabase>

// Shifts (PTYPE 1) and trading days (PTYPE 2) in TB_TRANSACTION_PERIODS.
struct Period {
    int key = 0;    // TAPID; 0 when there is none
    int number = 0; // PNO
    int type = 0;
    QDateTime started;
    QDateTime ended;
    // Started on or after 1 January 2000 and not ended.
    bool isOpen() const;
    // Started and ended, both on or after 1 January 2000.
    bool isClosed() const;
};

namespace Periods {

// The newest period of the type (ptShift or ptDay); an empty Period when there is none.
Period current(const QSqlDatabase& db, int periodType);
Period byKey(const QSqlDatabase& db, int periodKey);
// A new shift of the operator, in a transaction of its own.
void openShift(const QSqlDatabase& db, int operatorKey);
// Ends the period now, in the caller's transaction.
void close(const QSqlDatabase& db, int periodKey);

} // namespace Periods
