#pragma once

#include "common/Currency.h"
#include "ordering/OrderStorage.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// The standard ingredients of a product as the customer changes them: each can be left out
// ("N" in include) or asked for as an extra portion ("Y" in extra). A mandatory ingredient has
// both flags empty until it is given an extra portion.
class IngredientChoices {
public:
    struct Row {
        int piid = 0;
        int iid = 0;
        QString description;
        QString include; // "Y", "N", or "" for a mandatory ingredient
        QString extra;   // "Y", "N", or ""
        Currency extraPrice;
    };

    static IngredientChoices load(const QSqlDatabase& db, int productKey);

    QString productDescription;
    QList<Row> rows;

    // Include: "Y" -> "N" (and no extra), "N" -> "Y", empty: nothing.
    void clickInclude(int row);
    // Extra: "Y" -> "N"; otherwise extra "Y" and include "Y".
    void clickExtra(int row);
    // The sum of the extra prices of the rows with an extra portion.
    Currency additionalPrice() const;
    // One record per ingredient: PID 0, the IID, Extra and Remove.
    TCompoundArray result() const;
};
