/*
 * Stores the meal through the ordering calls, finding products and ingredients by SID so that no
 * database key is written into the code. The burger line goes in first, because its returned key
 * ties the ingredients, the two other lines and the note to it.
 */
#include "BurgerMeal.h"

#include "DemoSite.h"

#include "data/Sql.h"
#include "data/u_const.h"
#include "ordering/OrderStorage.h"
#include "ordering/SetMenuOrder.h"

int addBurgerMeal(const DemoSite& site, int orderKey)
{
    const auto ingredient = [&](int sid) {
        return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt();
    };
    const int burger = SetMenuOrder::addUpdateProduct(site.db(), orderKey, site.productKey(2201), psRegularMeal, 0, -1);
    SetMenuOrder::addUpdateIngredient(site.db(), burger, {0, ingredient(331), true, false});
    SetMenuOrder::addUpdateIngredient(site.db(), burger, {0, ingredient(341), false, true});
    SetMenuOrder::addUpdateIngredient(site.db(), burger, {0, ingredient(342), false, false}); // kept as it comes
    // The burger's key stands where the burger's own call passed 0, which puts this product inside
    // the meal.
    SetMenuOrder::addUpdateProduct(site.db(), orderKey, site.productKey(1701), psRegularMeal, burger, -1);
    SetMenuOrder::addUpdateProduct(site.db(), orderKey, site.productKey(1503), psRegularMeal, burger, -1);
    OrderStorage::setLineNotes(site.db(), burger, "No sauce");
    return burger;
}
