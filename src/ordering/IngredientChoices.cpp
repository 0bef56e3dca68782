/*
 * Keeps the customer's choices for a product's ingredients as "Y", "N" or empty text. load() fills
 * the rows, the two click methods change them by index, and additionalPrice() and result() read
 * the outcome. The clicks never leave an ingredient both left out and extra.
 */
#include "ordering/IngredientChoices.h"

#include "data/Sql.h"

IngredientChoices IngredientChoices::load(const QSqlDatabase& db, int productKey)
{
    IngredientChoices choices;
    SqlCursor q(Sql::exec(db,
                          QStringLiteral("select pi.*, i.DESCRIPTION as IDESC, p.DESCRIPTION as PDESC\r\n"
                                         "    from TB_PRODUCT_INGREDIENTS pi\r\n"
                                         "  join TB_INGREDIENTS i on i.IID = pi.IID and i.IS_ACTIVE = 'Y'\r\n"
                                         "  join TB_PRODUCTS p on p.PID = pi.PID and p.IS_ACTIVE = 'Y'\r\n"
                                         " where pi.PID = :PID"),
                          {{"PID", productKey}}));
    while (q.next()) {
        choices.productDescription = q.value(QStringLiteral("PDESC")).toString();
        const bool mandatory = q.value(QStringLiteral("MANDATORY")).toString() == QLatin1String("Y");
        Row row;
        row.piid = q.value(QStringLiteral("PIID")).toInt();
        row.iid = q.value(QStringLiteral("IID")).toInt();
        row.description = q.value(QStringLiteral("IDESC")).toString();
        // A mandatory ingredient starts with both answers empty, which counts as neither left out
        // nor extra.
        row.include = mandatory ? QString() : QStringLiteral("Y");
        row.extra = mandatory ? QString() : QStringLiteral("N");
        row.extraPrice = Currency::fromDouble(q.value(QStringLiteral("EXTRA_PRICE")).toDouble());
        choices.rows << row;
    }
    // The joins give no rows for a product without active ingredients or one that is itself
    // inactive, so its description has to be read separately.
    if (choices.rows.isEmpty())
        choices.productDescription =
            Sql::scalar(db, QStringLiteral("select DESCRIPTION from TB_PRODUCTS where PID = :PID"),
                        {{"PID", productKey}})
                .toString();
    return choices;
}

// Leaving an ingredient out also cancels its extra, but putting it back does not restore it. An
// empty answer matches neither branch and stays as it is. The row must be a valid index.
void IngredientChoices::clickInclude(int row)
{
    Row& r = rows[row];
    if (r.include == QLatin1String("Y")) {
        r.include = QStringLiteral("N");
        r.extra = QStringLiteral("N");
    } else if (r.include == QLatin1String("N")) {
        r.include = QStringLiteral("Y");
    }
}

// Asking for extra puts a left-out ingredient back in; cancelling the extra leaves it included.
void IngredientChoices::clickExtra(int row)
{
    Row& r = rows[row];
    if (r.extra == QLatin1String("Y")) {
        r.extra = QStringLiteral("N");
    } else {
        r.extra = QStringLiteral("Y");
        r.include = QStringLiteral("Y");
    }
}

Currency IngredientChoices::additionalPrice() const
{
    Currency total;
    for (const Row& r : rows)
        if (r.extra == QLatin1String("Y"))
            total += r.extraPrice;
    return total;
}

TCompoundArray IngredientChoices::result() const
{
    TCompoundArray records;
    // Rows with a zero key are passed over; an untouched row still gives a record, with both flags
    // false.
    for (const Row& r : rows)
        if (r.piid != 0)
            records << TCompoundRecord{0, r.iid, r.extra == QLatin1String("Y"), r.include == QLatin1String("N")};
    return records;
}
