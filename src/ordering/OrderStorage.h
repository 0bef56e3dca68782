#pragma once

#include "data/u_const.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

// How order entry stores orders: the order row, its lines, the links between a meal line and
// its components, the ingredient rows of a line and the sit-in/take-out line. Totals, VAT,
// day numbers and barcodes are kept by the database. Every function that writes runs in its
// own transaction and throws DbError after rolling back.

// A meal or ingredient choice: PID > 0 a meal component product; PID 0 and IID > 0 an
// ingredient of the main product.
struct TCompoundRecord {
    int PID = 0;
    int IID = 0;
    bool Extra = false;
    bool Remove = false;
    bool operator==(const TCompoundRecord&) const = default;
};
using TCompoundArray = QList<TCompoundRecord>;

// QDEF of an ingredient row: what the customer chose for a standard ingredient.
enum IngredientChoice { qdRemoved = 0, qdStandard = 1, qdExtra = 2 };

namespace OrderStorage {

// The price column that prices a product in an option: PRICE_OPTION_1 for a large product,
// PRICE_OPTION_2 for a regular meal, PRICE_OPTION_3 for a large meal, PRICE otherwise.
QString priceColumnFor(int productOption);

// A new order row (status 0, price 0); returns its key.
int createOrder(const QSqlDatabase& db);

// Adds one product at the price of the option; returns the new line's key. `linkedTo` is the
// main line of a meal component (0: none).
int addProductLine(const QSqlDatabase& db, int orderKey, int productKey, int productOption = psUnknown,
                   int linkedTo = 0);

// Ingredient rows of a line; `qdef` < 0 stores no QDEF (the build-your-own wizard's rows).
void addIngredient(const QSqlDatabase& db, int lineKey, int ingredientKey, int qdef);

// The order's sit-in (1) or take-out (2) line: price 0, status 5, quantity 1. An order has at
// most one; asking again changes nothing.
void addLocationLine(const QSqlDatabase& db, int orderKey, int serviceOption);

// Cancels the order (status 99).
void cancelOrder(const QSqlDatabase& db, int orderKey);
// Cancels the order only while it is not yet confirmed; true when it was cancelled.
bool cancelUnconfirmed(const QSqlDatabase& db, int orderKey);

// The free-text note of a line. Writing runs in whatever transaction the caller has open.
QString lineNotes(const QSqlDatabase& db, int lineKey);
void setLineNotes(const QSqlDatabase& db, int lineKey, const QString& notes);

// Number of lines of the order (any line, the service-option line included).
int lineCount(const QSqlDatabase& db, int orderKey);

} // namespace OrderStorage
