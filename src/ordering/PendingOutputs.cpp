#include "ordering/PendingOutputs.h"

#include "data/Sql.h"

void PendingOutputs::record(const QSqlDatabase& db, int orderKey, const QList<Kind>& kinds)
{
    for (Kind kind : kinds)
        Sql::exec(db,
                  QStringLiteral("update or insert into TB_PENDING_OUTPUTS (TAID, KIND) values (:TAID, :KIND) "
                                 "matching (TAID, KIND)"),
                  {{"TAID", orderKey}, {"KIND", int(kind)}});
}

void PendingOutputs::done(const QSqlDatabase& db, int orderKey, Kind kind)
{
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("delete from TB_PENDING_OUTPUTS where TAID = :TAID and KIND = :KIND"),
              {{"TAID", orderKey}, {"KIND", int(kind)}});
    transaction.commit();
}

QList<PendingOutputs::Pending> PendingOutputs::all(const QSqlDatabase& db)
{
    QSqlQuery q = Sql::exec(db, QStringLiteral("select TAID, KIND from TB_PENDING_OUTPUTS order by TAID, KIND"));
    QList<Pending> pending;
    while (q.next())
        pending << Pending{q.value(0).toInt(), Kind(q.value(1).toInt())};
    return pending;
}
