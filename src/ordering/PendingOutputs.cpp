/*
 * Keeps one row per order and output kind in TB_PENDING_OUTPUTS for as long as the output is due.
 * record writes the rows within the caller's transaction; claim, release and done each commit
 * their own. An output goes from owedBy to claim, and then either done deletes its row or release
 * clears the mark for another try.
 */
#include "ordering/PendingOutputs.h"

#include "data/Sql.h"

void PendingOutputs::record(const QSqlDatabase& db, int orderKey, const QList<Kind>& kinds, const QString& till)
{
    // Matching on (TAID, KIND) means that recording the same output again overwrites its till and
    // clears its claim, and adds no second row.
    for (Kind kind : kinds)
        Sql::exec(db,
                  QStringLiteral("update or insert into TB_PENDING_OUTPUTS (TAID, KIND, TILL, CLAIMED)\r\n"
                                 " values (:TAID, :KIND, :TILL, null) matching (TAID, KIND)"),
                  {{"TAID", orderKey}, {"KIND", int(kind)}, {"TILL", till}});
}

bool PendingOutputs::claim(const QSqlDatabase& db, int orderKey, Kind kind, const QString& till)
{
    Transaction transaction(db);
    // The test and the mark are one statement, so there is no gap between finding the row free and
    // taking it.
    const QSqlQuery claimed =
        Sql::exec(db,
                  QStringLiteral("update TB_PENDING_OUTPUTS set CLAIMED = current_timestamp\r\n"
                                 " where TAID = :TAID and KIND = :KIND and (TILL = :TILL or TILL is null)\r\n"
                                 "   and (CLAIMED is null or CLAIMED < dateadd(-2 minute to current_timestamp))"),
                  {{"TAID", orderKey}, {"KIND", int(kind)}, {"TILL", till}});
    // No row is changed when the output is already done, belongs to another till or was claimed
    // less than two minutes ago.
    const bool ours = claimed.numRowsAffected() == 1;
    transaction.commit();
    return ours;
}

void PendingOutputs::release(const QSqlDatabase& db, int orderKey, Kind kind)
{
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("update TB_PENDING_OUTPUTS set CLAIMED = null where TAID = :TAID and KIND = :KIND"),
              {{"TAID", orderKey}, {"KIND", int(kind)}});
    transaction.commit();
}

void PendingOutputs::done(const QSqlDatabase& db, int orderKey, Kind kind)
{
    Transaction transaction(db);
    // The row is found by order and kind alone, so the caller must hold the claim.
    Sql::exec(db, QStringLiteral("delete from TB_PENDING_OUTPUTS where TAID = :TAID and KIND = :KIND"),
              {{"TAID", orderKey}, {"KIND", int(kind)}});
    transaction.commit();
}

QList<PendingOutputs::Pending> PendingOutputs::owedBy(const QSqlDatabase& db, const QString& till)
{
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select TAID, KIND from TB_PENDING_OUTPUTS\r\n"
                                           " where TILL = :TILL or TILL is null order by TAID, KIND"),
                            {{"TILL", till}});
    QList<Pending> pending;
    while (q.next())
        pending << Pending{q.value(0).toInt(), Kind(q.value(1).toInt())};
    return pending;
}
