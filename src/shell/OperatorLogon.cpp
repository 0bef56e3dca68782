/*
 * Matches a PIN to an operator row and writes the outcome to the journal. findOperatorByPin turns
 * the typed PIN into stored form once per salt and lets findOperator do the lookup and the checks;
 * a result with opId 0 means no sign-on. The lookups write nothing, so journalling is left to the
 * caller.
 */
#include "shell/OperatorLogon.h"

#include "data/PinHash.h"
#include "data/Sql.h"

LogonResult findOperator(const QSqlDatabase& db, const QString& storedPin)
{
    LogonResult result;
    // An operator list from head office may bring a PIN back under a new operator row while the
    // old row stays, inactive: the active one signs on.
    SqlCursor query(Sql::exec(db,
                              QStringLiteral("select * from TB_OPERATORS where PASS = :PASS order by IS_ACTIVE desc"),
                              {{"PASS", storedPin}}));
    if (!query.next())
        return result;
    const int type = query.value(QStringLiteral("OP_TYPE")).toInt();
    const bool active = query.value(QStringLiteral("IS_ACTIVE")).toString() == QLatin1String("Y");
    if (!active && type >= ltCustomer && type <= ltManager)
        return result;
    result.opId = query.value(QStringLiteral("OPID")).toInt();
    // The number is checked before the cast: one outside the enum becomes ltNone, while the
    // operator id is still returned.
    result.type = (type >= ltNone && type <= ltPrepScreen) ? TLogonType(type) : ltNone;
    result.name = query.value(QStringLiteral("OPNAME")).toString();
    return result;
}

LogonResult findOperatorByPin(const QSqlDatabase& db, const QString& pin)
{
    // The salt is the text before the first '$': in "ab$cd" position gives 3, so two characters,
    // "ab", are taken. Rows without a '$', or starting with one, are left out.
    QSqlQuery salts = Sql::exec(db, QStringLiteral("select distinct substring(PASS from 1 for position('$', PASS) - 1) "
                                                   "from TB_OPERATORS where position('$', PASS) > 1"));
    while (salts.next()) {
        const LogonResult who = findOperator(db, storedPinText(pin, salts.value(0).toString()));
        if (who.opId > 0)
            return who;
    }
    return {};
}

void recordWrongPin(const QSqlDatabase& db)
{
    // JSUBTYPE is 0 here because no operator is known; recordSignOn puts the operator's id there.
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (0, 4, 0, :DSC)"),
              {{"DSC", QStringLiteral("Wrong PIN entered")}});
    transaction.commit();
}

void recordSignOn(const QSqlDatabase& db, const LogonResult& who)
{
    Transaction transaction(db);
    Sql::exec(db,
              QStringLiteral("insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (0, 4, :USR, :DSC)"),
              {{"USR", who.opId}, {"DSC", QStringLiteral("Sign On: ") + who.name}});
    transaction.commit();
}
