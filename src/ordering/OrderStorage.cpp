/*
 * Reads and writes order rows, their lines and the ingredient rows through SQL. An order is
 * created first, its key is passed on to add lines, and a line's key in turn links meal components
 * and ingredient rows to it. Writers open a transaction and commit it as their last database step,
 * so an exception before that leaves nothing half stored; setLineNotes is the exception and opens
 * none.
 */
#include "ordering/OrderStorage.h"

#include "data/Sql.h"
#include "data/uTables.h"

// The result is put into SQL text as a column name, so it has to stay one of these fixed names.
QString OrderStorage::priceColumnFor(int productOption)
{
    switch (productOption) {
    case psLargeProduct: return QStringLiteral("PRICE_OPTION_1");
    case psRegularMeal: return QStringLiteral("PRICE_OPTION_2");
    case psLargeMeal: return QStringLiteral("PRICE_OPTION_3");
    default: return QStringLiteral("PRICE");
    }
}

int OrderStorage::createOrder(const QSqlDatabase& db)
{
    // Tills opening the trading day or taking a day number at the same moment collide in the
    // database; the loser simply runs the insert again.
    return Sql::inTransaction(db, [&] {
        // Drawn inside the retried block, so each attempt inserts under a new key; the numbers of
        // failed attempts remain as gaps.
        const int orderKey =
            Sql::scalar(db, QStringLiteral("select next value for GEN_TAID from rdb$database")).toInt();
        Sql::exec(db, QStringLiteral("insert into TB_TRANSACTIONS (TAID, PRICE) values (:TAID, :PRC)"),
                  {{"TAID", orderKey}, {"PRC", 0}});
        return orderKey;
    });
}

int OrderStorage::addProductLine(const QSqlDatabase& db, int orderKey, int productKey, int productOption, int linkedTo)
{
    Transaction transaction(db);
    const int lineKey = int(GenerateNextID(db, QStringLiteral("GEN_TALID"), QStringLiteral("TB_TRANSACTION_LINES"),
                                           QStringLiteral("TALID")));
    // A column name cannot be a bound parameter, so it is inserted into the text, while the
    // product key is bound. The price is copied to the line, and later changes to the product do
    // not alter it through this code.
    const QVariant price = Sql::scalar(
        db, QStringLiteral("select %1 from TB_PRODUCTS where PID = :PID").arg(priceColumnFor(productOption)),
        {{"PID", productKey}});
    if (!price.isValid())
        throw DbError(QStringLiteral("Product %1 does not exist").arg(productKey));
    // A linkedTo of 0 or less is stored as NULL through a typed null integer, so a main line
    // points to no other line.
    Sql::exec(db,
              QStringLiteral("insert into TB_TRANSACTION_LINES (TALID, TAID, PRICE, PID, PRODUCT_OPTION, LINKED_TALID) "
                             "values (:TALID, :TAID, :PRC, :PID, :OPT, :LNK)"),
              {{"TALID", lineKey},
               {"TAID", orderKey},
               {"PRC", price},
               {"PID", productKey},
               {"OPT", productOption},
               {"LNK", linkedTo > 0 ? QVariant(linkedTo) : QVariant(QMetaType(QMetaType::Int))}});
    transaction.commit();
    return lineKey;
}

// Zero is a real choice (qdRemoved), which is why only a negative qdef becomes NULL.
void OrderStorage::addIngredient(const QSqlDatabase& db, int lineKey, int ingredientKey, int qdef)
{
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("insert into TB_LINE_INGREDIENTS (TALID, IID, QDEF) values (:TALID, :IID, :QDEF)"),
              {{"TALID", lineKey},
               {"IID", ingredientKey},
               {"QDEF", qdef >= 0 ? QVariant(qdef) : QVariant(QMetaType(QMetaType::Int))}});
    transaction.commit();
}

void OrderStorage::addLocationLine(const QSqlDatabase& db, int orderKey, int serviceOption)
{
    Transaction transaction(db);
    const int present = Sql::scalar(db,
                                    QStringLiteral("select count(*) from TB_TRANSACTION_LINES "
                                                   "where TAID = :TAID and PID in (1, 2)"),
                                    {{"TAID", orderKey}})
                            .toInt();
    if (present == 0)
        Sql::exec(db,
                  QStringLiteral("insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, STATUS, QTY) "
                                 "values (:TAID, :PID, 0, 5, 1)"),
                  {{"TAID", orderKey}, {"PID", serviceOption}});
    transaction.commit();
}

// Sets 99 whatever the current status; cancelUnconfirmed is the variant that checks it.
void OrderStorage::cancelOrder(const QSqlDatabase& db, int orderKey)
{
    Transaction transaction(db);
    Sql::exec(db, QStringLiteral("update TB_TRANSACTIONS set STATUS = 99 where TAID = :TAID"), {{"TAID", orderKey}});
    transaction.commit();
}

bool OrderStorage::cancelUnconfirmed(const QSqlDatabase& db, int orderKey)
{
    Transaction transaction(db);
    // The status test is part of the update, so no confirmation can slip in between checking and
    // cancelling. An order at status 10 matches no row, and the result is false.
    const QSqlQuery update =
        Sql::exec(db, QStringLiteral("update TB_TRANSACTIONS set STATUS = 99 where TAID = :TAID and STATUS in (0, 5)"),
                  {{"TAID", orderKey}});
    transaction.commit();
    return update.numRowsAffected() == 1;
}

// A missing line and a NULL note both read as an empty string.
QString OrderStorage::lineNotes(const QSqlDatabase& db, int lineKey)
{
    return Sql::scalar(db, QStringLiteral("select NOTES from TB_TRANSACTION_LINES where TALID = :LID"),
                       {{"LID", lineKey}})
        .toString();
}

void OrderStorage::setLineNotes(const QSqlDatabase& db, int lineKey, const QString& notes)
{
    Sql::exec(db, QStringLiteral("update TB_TRANSACTION_LINES set NOTES = :NOTE where TALID = :LID"),
              {{"NOTE", notes}, {"LID", lineKey}});
}

// Meal components are lines of their own: a meal with a side and a drink counts as 3.
int OrderStorage::lineCount(const QSqlDatabase& db, int orderKey)
{
    return Sql::scalar(db, QStringLiteral("select count(*) from TB_TRANSACTION_LINES where TAID = :TAID"),
                       {{"TAID", orderKey}})
        .toInt();
}
