/*
 * Writes one payment row per list entry and lets the caller's own work join the same transaction.
 */
#include "payment/PaymentStore.h"

#include "data/Sql.h"

void PaymentStore::record(const QSqlDatabase& db, int orderKey, const QList<PaymentRow>& rows, const Settlement& settle)
{
    Transaction transaction(db);
    PreparedStatements statements(db);
    for (const PaymentRow& row : rows)
        statements.exec(QStringLiteral("insert into TB_PAYMENTS (TAID, PMODE, TENDERED, CARD_DETAILS)\r\n"
                                       " values (:TAID, :PMODE, :TENDERED, :CDET)"),
                        {{QStringLiteral("TAID"), orderKey},
                         {QStringLiteral("PMODE"), row.pmode},
                         {QStringLiteral("TENDERED"), row.tendered.toDouble()},
                         {QStringLiteral("CDET"), row.cardDetails}});
    // Runs before the commit, so if it throws, the rows are not committed either; an empty
    // function is skipped.
    if (settle)
        settle(db);
    transaction.commit();
}
