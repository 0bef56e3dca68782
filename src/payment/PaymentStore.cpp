/*
 * Reads and writes the database side of a payment: the payment rows of an order, and the few facts
 * about the order that the tender screen asks for. Each function works on the connection it is
 * given and keeps no state of its own. Only record writes, and it does so in a transaction of its
 * own.
 */
#include "payment/PaymentStore.h"

#include "data/Sql.h"

void PaymentStore::record(const QSqlDatabase& db, int orderKey, const QList<PaymentRow>& rows, const Settlement& settle)
{
    // The rows and the caller's settlement share this transaction. An exception from either leaves
    // before commit, so no payment row stays behind without the order being settled.
    Transaction transaction(db);
    PreparedStatements statements(db);
    for (const PaymentRow& row : rows)
        statements.exec(QStringLiteral("insert into TB_PAYMENTS (TAID, PMODE, TENDERED, CARD_DETAILS)\r\n"
                                       " values (:TAID, :PMODE, :TENDERED, :CDET)"),
                        {{QStringLiteral("TAID"), orderKey},
                         {QStringLiteral("PMODE"), row.pmode},
                         {QStringLiteral("TENDERED"), row.tendered.toDouble()},
                         {QStringLiteral("CDET"), row.cardDetails}});
    if (settle)
        settle(db);
    transaction.commit();
}

bool PaymentStore::orderOpen(const QSqlDatabase& db, int orderKey)
{
    // An order key that is not stored counts 0 rows and so reads as not open, the same as a closed
    // order.
    return Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTIONS where TAID = :TAID and STATUS < 30"),
                       {{"TAID", orderKey}})
               .toInt() > 0;
}

int PaymentStore::orderNumber(const QSqlDatabase& db, int orderKey)
{
    const QVariant number = Sql::scalar(
        db, QStringLiteral("select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :TAID"), {{"TAID", orderKey}});
    // Both a null and a zero day number fall back to the key, so messages always have a number to
    // show.
    return number.isNull() || number.toInt() == 0 ? orderKey : number.toInt();
}

bool PaymentStore::holdsCardApproval(const QSqlDatabase& db, int orderKey, const QString& authCode)
{
    // The prefix must match the start of the text TenderRules::cardDetails writes, so the two
    // change together. The line break after the code is part of the prefix: without it, code 123
    // would also match a stored 1234.
    return Sql::scalar(db,
                       QStringLiteral("select count(*) from TB_PAYMENTS where TAID = :TAID and CARD_DETAILS starting "
                                      "with :PREFIX"),
                       {{"TAID", orderKey}, {"PREFIX", QStringLiteral("ACD:") + authCode + QStringLiteral("\r\n")}})
               .toInt() > 0;
}
