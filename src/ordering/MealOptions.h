#pragma once

#include "common/Currency.h"
#include "ordering/OrderStorage.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// The prices a product is sold at: alone, large, as a regular meal and as a large meal.
struct ProductPrices {
    Currency price;   // PRICE
    Currency option1; // PRICE_OPTION_1, large size
    Currency option2; // PRICE_OPTION_2, regular meal
    Currency option3; // PRICE_OPTION_3, large meal
    // The price of the size or meal option (TProductSize).
    Currency forOption(int productOption) const;
};

// A product offered as a meal: its prices and the departments of its two components.
struct MealProduct {
    int pid = 0;
    QString description;
    QString department;
    ProductPrices prices;
    int sidesDepartment = 0;  // DREQ1
    int drinksDepartment = 0; // DREQ2
};

// A product that can be a meal's side or drink.
struct MealComponent {
    int pid = 0;
    QString description;
    ProductPrices prices;
};

// What the size and meal dialogs read and work out.
namespace MealOptions {

ProductPrices prices(const QSqlDatabase& db, int pid);
// The product's description ("" for a product that is gone).
QString productName(const QSqlDatabase& db, int pid);
MealProduct mealProduct(const QSqlDatabase& db, int pid);
// The active products of an active component department, with its description (empty when the
// department is missing or inactive).
QList<MealComponent> components(const QSqlDatabase& db, int department, QString* departmentName = nullptr);

// A component button's caption in a meal: the description ("&" doubled, as captions show it)
// wrapped at 16 columns and, when the component costs something in that meal, "+" and its price.
QString componentCaption(const MealComponent& component, int mealOption);

// The extra price of one of the product's ingredients.
Currency extraPrice(const QSqlDatabase& db, int pid, int iid);

// The line price shown in the meal dialog: the product in the option, the chosen components in
// the meal's column (a meal only) and the extras among the ingredient choices.
Currency linePrice(const QSqlDatabase& db, const MealProduct& product, int option,
                   const std::optional<MealComponent>& side, const std::optional<MealComponent>& drink,
                   const TCompoundArray& ingredientChoices);

// "Add to Order" may be pressed: the product alone, or a meal with both components chosen.
bool canAdd(int option, bool sideChosen, bool drinkChosen);

// The choices returned to the order screen: the ingredient choices, then for a meal one record
// for the side and one for the drink (PID 0 when none was chosen).
TCompoundArray choices(int option, const TCompoundArray& ingredientChoices, int sidePid, int drinkPid);

} // namespace MealOptions
