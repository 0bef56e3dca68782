#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

// What a confirmed order still has to print or write. The outputs due are recorded in the
// transaction that confirms the order and each is removed once done, so none is lost to a
// crash or a power cut between the two: the next start finishes them. Each output belongs to
// the till that owes it (SiteSettings::tillName): only that till finishes it, and it claims
// the output before producing it.
namespace PendingOutputs {

enum Kind { Ticket = 1, StaffTicket = 2, Label = 3, TicketLabel = 4, OrderFile = 5, PrepTicket = 6, Receipt = 7 };

struct Pending {
    int orderKey = 0;
    Kind kind = Ticket;
    bool operator==(const Pending&) const = default;
};

// Records `kinds` for the order as owed by `till`, inside the caller's transaction.
void record(const QSqlDatabase& db, int orderKey, const QList<Kind>& kinds, const QString& till);
// Claims the output for `till`, in its own transaction: true when the till owes it (or it
// names no till, from before tills were told apart) and no program claimed it in the last two
// minutes. A claim that is never followed by done() runs out, so a till stopped in between
// produces the output at its next start.
bool claim(const QSqlDatabase& db, int orderKey, Kind kind, const QString& till);
// The output failed: the claim is let go, so it is tried again at once, not two minutes later.
void release(const QSqlDatabase& db, int orderKey, Kind kind);
// The output is done: its record goes, in its own transaction.
void done(const QSqlDatabase& db, int orderKey, Kind kind);
// Every output still due that `till` owes (and those naming no till), oldest order first, in the
// order each was recorded.
QList<Pending> owedBy(const QSqlDatabase& db, const QString& till);

} // namespace PendingOutputs
