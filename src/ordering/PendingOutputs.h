#pragma once

#include <QList>
#include <QSqlDatabase>

// What a confirmed order still has to print or write. The outputs due are recorded in the
// transaction that confirms the order and each is removed once done, so none is lost to a
// crash or a power cut between the two: the next start finishes them.
namespace PendingOutputs {

enum Kind { Ticket = 1, StaffTicket = 2, Label = 3, TicketLabel = 4, OrderFile = 5, PrepTicket = 6, Receipt = 7 };

struct Pending {
    int orderKey = 0;
    Kind kind = Ticket;
    bool operator==(const Pending&) const = default;
};

// Records `kinds` for the order, inside the caller's transaction.
void record(const QSqlDatabase& db, int orderKey, const QList<Kind>& kinds);
// The output is done: its record goes, in its own transaction.
void done(const QSqlDatabase& db, int orderKey, Kind kind);
// Every output still due, oldest order first, in the order each was recorded.
QList<Pending> all(const QSqlDatabase& db);

} // namespace PendingOutputs
