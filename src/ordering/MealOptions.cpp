/*
 * Reads products, their four prices and the members of component departments, then works out what
 * a size or meal choice costs and which records it adds to the order. Each query row is turned
 * into a ProductPrices, and forOption later picks the one price that fits the chosen option.
 * linePrice and choices use the same test for a meal, so side and drink are charged in the same
 * cases in which their records are returned. No state is kept between calls.
 */
#include "ordering/MealOptions.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "ordering/Catalogue.h"

namespace {

Currency money(const SqlCursor& row, const char* column)
{
    return Currency::fromDouble(row.number(QLatin1String(column)));
}

// The braces fill ProductPrices by position, so this order must follow the order of its fields. A
// query passed in here has to select all four columns, which p.* does.
ProductPrices pricesOf(const SqlCursor& row)
{
    return {money(row, "PRICE"), money(row, "PRICE_OPTION_1"), money(row, "PRICE_OPTION_2"),
            money(row, "PRICE_OPTION_3")};
}

} // namespace

// OrderStorage::priceColumnFor makes the same choice for the price stored on the line. Change both
// together, or the price shown and the price stored will differ. Values without a case use the
// plain price.
Currency ProductPrices::forOption(int productOption) const
{
    switch (productOption) {
    case psLargeProduct: return option1;
    case psRegularMeal: return option2;
    case psLargeMeal: return option3;
    default: return price;
    }
}

// An unknown PID gives default-constructed prices here, while mealProduct throws for it.
ProductPrices MealOptions::prices(const QSqlDatabase& db, int pid)
{
    SqlCursor row(Sql::exec(db, QStringLiteral("select * from TB_PRODUCTS where PID = :PID"), {{"PID", pid}}));
    return row.next() ? pricesOf(row) : ProductPrices{};
}

QString MealOptions::productName(const QSqlDatabase& db, int pid)
{
    return Sql::scalar(db, QStringLiteral("select DESCRIPTION from TB_PRODUCTS where PID = :PID"), {{"PID", pid}})
        .toString();
}

MealProduct MealOptions::mealProduct(const QSqlDatabase& db, int pid)
{
    SqlCursor row(
        Sql::exec(db,
                  QStringLiteral("select p.*, d.DESCRIPTION as DEPARTMENT, d.DREQ1, d.DREQ2 from TB_PRODUCTS p\r\n"
                                 "  join TB_DEPARTMENTS d on d.DID = p.DID\r\n"
                                 " where PID = :PID"),
                  {{"PID", pid}}));
    MealProduct product;
    // The inner join also drops a product whose DID matches no department, so that case ends in
    // this error too.
    if (!row.next())
        throw DbError(QStringLiteral("Product %1 does not exist").arg(pid));
    product.pid = pid;
    product.description = row.text(QStringLiteral("DESCRIPTION"));
    product.department = row.text(QStringLiteral("DEPARTMENT"));
    product.prices = pricesOf(row);
    product.sidesDepartment = row.integer(QStringLiteral("DREQ1"));
    product.drinksDepartment = row.integer(QStringLiteral("DREQ2"));
    return product;
}

QList<MealComponent> MealOptions::components(const QSqlDatabase& db, int department, QString* departmentName)
{
    SqlCursor row(Sql::exec(db,
                            QStringLiteral("select p.*, d.DESCRIPTION as DEPARTMENT from TB_PRODUCTS p\r\n"
                                           "  join TB_DEPARTMENTS d on d.DID = p.DID and d.IS_ACTIVE = 'Y'\r\n"
                                           " where p.DID = :DID and p.IS_ACTIVE = 'Y'"),
                            {{"DID", department}}));
    QList<MealComponent> list;
    while (row.next()) {
        // The name is set only when a row comes back. With no active products the caller's string
        // keeps what it held before.
        if (departmentName)
            *departmentName = row.text(QStringLiteral("DEPARTMENT"));
        list.append({row.integer(QStringLiteral("PID")), row.text(QStringLiteral("DESCRIPTION")), pricesOf(row)});
    }
    return list;
}

QString MealOptions::componentCaption(const MealComponent& component, int mealOption)
{
    // The text is wrapped before the price is added, so the price stands on a line of its own and
    // does not count towards the 16 columns.
    QString caption = wrapText(Catalogue::captionText(component.description), 16);
    const Currency price = component.prices.forOption(mealOption);
    if (price > Currency())
        caption += QStringLiteral("\n+") + fts(price);
    return caption;
}

Currency MealOptions::extraPrice(const QSqlDatabase& db, int pid, int iid)
{
    return Currency::fromDouble(
        Sql::scalar(db,
                    QStringLiteral("select EXTRA_PRICE from TB_PRODUCT_INGREDIENTS where PID = :PID and IID = :IID"),
                    {{"PID", pid}, {"IID", iid}})
            .toDouble());
}

Currency MealOptions::linePrice(const QSqlDatabase& db, const MealProduct& product, int option,
                                const std::optional<MealComponent>& side, const std::optional<MealComponent>& drink,
                                const TCompoundArray& ingredientChoices)
{
    Currency price = product.prices.forOption(option);
    if (option == psRegularMeal || option == psLargeMeal) {
        for (const auto& component : {side, drink})
            if (component)
                price += component->prices.forOption(option);
    }
    // Removed ingredients do not lower the price; only extras change it. For a regular meal at
    // 6.00 with a side at 0.50, a drink at 0 and one extra at 0.80, the result is 7.30.
    for (const TCompoundRecord& choice : ingredientChoices)
        if (choice.Extra)
            price += extraPrice(db, product.pid, choice.IID);
    return price;
}

bool MealOptions::canAdd(int option, bool sideChosen, bool drinkChosen)
{
    return option == psRegularProduct || (sideChosen && drinkChosen);
}

TCompoundArray MealOptions::choices(int option, const TCompoundArray& ingredientChoices, int sidePid, int drinkPid)
{
    TCompoundArray result = ingredientChoices;
    // IID 0 with a PID marks a meal component, as opposed to an ingredient record with PID 0. The
    // side always goes before the drink.
    if (option == psRegularMeal || option == psLargeMeal) {
        result.append({sidePid, 0, false, false});
        result.append({drinkPid, 0, false, false});
    }
    return result;
}
