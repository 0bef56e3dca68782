#include "shell/OperatorLogon.h"

#include "data/Sql.h"

LogonResult findOperator(const QSqlDatabase& db, const QString& storedPin)
{
    LogonResult result;
    SqlCursor query(
        Sql::exec(db, QStringLiteral("select * from TB_OPERATORS where PASS = :PASS"), {{"PASS", storedPin}}));
    if (!query.next())
        return result;
    const int type = query.value(QStringLiteral("OP_TYPE")).toInt();
    const bool active = query.value(QStringLiteral("IS_ACTIVE")).toString() == QLatin1String("Y");
    if (!active && type >= ltCustomer && type <= ltManager)
        return result;
    result.opId = query.value(QStringLiteral("OPID")).toInt();
    result.type = (type >= ltNone && type <= ltPrepScreen) ? TLogonType(type) : ltNone;
    result.name = query.value(QStringLiteral("OPNAME")).toString();
    return result;
}

void recordSignOn(const QSqlDatabase& db, const LogonResult& who)
{
    Transaction transaction(db);
    Sql::exec(db,
              QStringLiteral("insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (0, 4, :USR, :DSC)"),
              {{"USR", who.opId}, {"DSC", QStringLiteral("Sign On: ") + who.name}});
    transaction.commit();
}
