#pragma once

#include "common/Currency.h"
#include "ordering/OrderStorage.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// How the counter's order screen stores an order. Every write is committed when made, so a
// line, an ingredient or a void is on record even if the screen is left by Cancel.
namespace SetMenuOrder {

// A new counter order (origin 4) for the operator and table, with its sit-in or take-out line.
int createOrder(const QSqlDatabase& db, int operatorKey, int tableNo, int serviceOption);

// Whether the order is stored.
bool exists(const QSqlDatabase& db, int orderKey);

// Writes one product line at the price of the option: overwrites the line `lineKey` when it
// exists, else adds a new one (linked to `linkedTo` when > 0) and returns its key.
int addUpdateProduct(const QSqlDatabase& db, int orderKey, int productKey, int productOption, int linkedTo,
                     int lineKey);

// Writes one ingredient choice of a line: left out (QDEF 0), standard (1) or extra (2).
void addUpdateIngredient(const QSqlDatabase& db, int lineKey, const TCompoundRecord& choice);

// The line list: a header row, the table row of a sit-in order at a table, then for each line
// its text, a row for each of its ingredient changes ("+ Cheddar +0.60", "- Lettuce") and notes,
// and its price; and the order's total.
struct Row {
    enum Kind { Header = 0, Text = 1, Price = 2, Detail = 3 } kind = Header;
    int lineKey = 0;
    QString text;
};
struct Lines {
    QList<Row> rows;
    Currency total;
};
Lines load(const QSqlDatabase& db, int orderKey);

// A line's text: quantity, "x " and the description, a main line's decorated by its option
// ("Large BLT", "BLT Meal", "BLT Large Meal").
QString lineText(double quantity, const QString& description, int productOption, bool component);

// The lines a void of `lineKey` removes: a meal's main line and all its components (a
// component stands for its meal). Empty for the sit-in or take-out line, or a line gone.
QList<int> linesToVoid(const QSqlDatabase& db, int lineKey);

// The question before a void: how many lines, which products and what they come to.
QString voidQuestion(const QSqlDatabase& db, const QList<int>& lineKeys);

// Records each line as voided by the operator and deletes it, in one transaction.
void voidLines(const QSqlDatabase& db, const QList<int>& lineKeys, int operatorKey);

// Sets the order's status with the time it was committed (15 suspended, 32 paid here). An order
// the kitchen has finished (20) stays finished: paid it becomes 30, suspended it stays 20. Only
// an order still open (below 30) and unchanged by another till since it was read changes: a
// paid, cancelled or closed order is never suspended or paid again, and the refusal throws.
void setStatus(const QSqlDatabase& db, int orderKey, int status);

// Whether the order is paid (30 to 32): the counter then shows it without changing it.
bool isPaid(const QSqlDatabase& db, int orderKey);

// Meals are offered on the days of `validDays` (Y or N for each day, Monday first, padded on the
// left with "Y" to seven characters) between `validFrom` and `validTill` (both minutes included;
// a window whose end comes before its start runs across midnight). Times are read as a person
// writes them (minuteOfDay); a value that cannot be read is logged and its default used (every
// day, "0000", "2359").
bool ValidMenuHours(const QDateTime& when, const QString& validDays, const QString& validFrom,
                    const QString& validTill);
// The minute of the day of a time written "hhnn", "hh:nn", "h:nn", "hnn", or a whole hour "h" or
// "hh"; nullopt for anything else (or past 23:59).
std::optional<int> minuteOfDay(const QString& text);
// The same with the site's [SetMenu] settings.
bool ValidMenuHours(const QDateTime& when);

} // namespace SetMenuOrder
