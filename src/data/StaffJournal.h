#pragma once

#include <QSqlDatabase>
#include <QString>

// Entries of the journal about who used the staff tools.
namespace StaffJournal {

// `screen` (the engineer screen, the manager menu) closed by itself after `minutes` without a
// touch, back to the PIN pad.
void signedOffWhenIdle(const QSqlDatabase& db, const QString& screen, double minutes);

// The kitchen's tickets of the order printed again, by the operator.
void kitchenTicketReprinted(const QSqlDatabase& db, int orderKey, int operatorKey);

// The engineer cleared the database at `till`; `backup` holds what was cleared.
void databaseCleared(const QSqlDatabase& db, const QString& till, const QString& backup);

// The PIN of operator `name` changed at the engineer screen of `till` (never the PIN itself).
void pinChanged(const QSqlDatabase& db, const QString& name, const QString& till);

} // namespace StaffJournal
