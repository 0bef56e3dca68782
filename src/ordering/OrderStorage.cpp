#include "ordering/OrderStorage.h"

#include "data/Sql.h"

int OrderStorage::lineCount(const QSqlDatabase& db, int orderKey)
{
    return Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES where TAID = :TAID"),
                       {{"TAID", orderKey}})
        .toInt();
}
