#pragma once

#include "common/Currency.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The kind of cash count, stored as CBTYPE.
enum TCBType { cbNone = 0, cbSafeDrop = 1, cbOpeningFloat = 2, cbClosingFloat = 3 };

// A count of coins and notes per denomination: the opening float, the closing float or a safe
// drop. Stored as one TB_CASH_BREAKDOWN row and printed as a ticket with a signature line.
namespace CashDeclaration {

struct Denomination {
    int cents; // the entry field's tag
    const char* caption;
};
// The fifteen denominations in the order of the entry fields: 1 Ct … 500 EUR.
const QList<Denomination>& denominations();

// The quantity column of a denomination: "DENQ" and the cents in at least five digits.
QString quantityColumn(int cents);

// The form's header for the kind of count.
QString heading(TCBType type);
// "Safe Drop", "Opening Float" or "Closing Float"; empty for cbNone.
QString name(TCBType type);

// The value counted: each field's text read as a number (empty or unreadable: 0) times its
// denomination. `texts` holds one entry text per denomination, in their order.
Currency total(const QStringList& texts);

// Stores the count (each text read as a whole number, empty: 0) in one transaction and returns
// its key. Throws std::invalid_argument for a quantity that is no whole number of pieces or too
// large to store, DbError after rolling back for a database error.
int save(const QSqlDatabase& db, TCBType type, int operatorKey, const QStringList& texts);

// The printed ticket of a stored count: heading, time, operator, shift and day numbers, one
// line per denomination, the total and a signature line.
QStringList ticket(const QSqlDatabase& db, int cashBreakdownKey);

// The number of the shift (ptShift) or day (ptDay) period that holds `when`; 0 when none.
int periodNumberAt(const QSqlDatabase& db, int periodType, const QDateTime& when);

// The number of the shift an opening float declared at `declared` opens.
int shiftOpenedBy(const QSqlDatabase& db, const QDateTime& declared);

} // namespace CashDeclaration
