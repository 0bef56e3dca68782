#pragma once

#include <QSqlDatabase>
#include <QStringList>

// Clearing the database for a fresh start: every order, payment, declaration, catalogue row
// and operator goes, and every key counter starts again at 1. The site's setup row stays, so
// the start-up checks put the default operators back at the next start.
namespace DatabaseClearing {

// The tables emptied, in an order in which nothing is left pointing at a deleted row: what
// hangs on orders, operators and products goes before them. Rows of every table whose key
// counter restarts go, so no new key can meet an old one. The VAT codes stay, with their counter.
QStringList tablesInOrder();

// Empties the tables and restarts the counters in one transaction: all of it or, on an error
// (thrown as DbError), nothing.
void ClearData(const QSqlDatabase& db);

} // namespace DatabaseClearing
