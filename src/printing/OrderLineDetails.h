#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class SqlCursor;

// What each product line of an order consists of, as the kitchen and the customer read it: its
// size or meal option, the meal components that belong to it, the ingredients chosen, added or
// left out, and its notes.
namespace OrderLineDetails {

struct Ingredient {
    enum Choice { Chosen, Extra, LeftOut } choice = Chosen; // Chosen: a build-your-own choice
    QString name;
    double extraPrice = 0; // what an extra adds to the line's unit price
};

struct Line {
    int orderKey = 0;
    int lineKey = 0;
    int mainLine = 0; // the meal's main line for one of its components, else 0
    int sku = 0;
    int department = 0; // the product's DID
    double quantity = 1;
    QString description;   // the product's own
    int productOption = 0; // size or meal option
    double lineTotal = 0;
    bool printed = false; // on a preparation ticket already
    QList<Ingredient> ingredients;
    QStringList notes;
};

// The product lines (not the sit-in or take-out line) of the orders that `orderCondition`, a
// condition on TB_TRANSACTIONS t written in the program, selects, order by order, each order's
// lines in the order they were added.
QList<Line> read(const QSqlDatabase& db, const QString& orderCondition);
QList<Line> ofOrder(const QSqlDatabase& db, int orderKey);

// For a statement of its own that reads lines (TB_TRANSACTION_LINES l joined with TB_PRODUCTS
// p): the columns a line is made of, and the line of the cursor's row, without ingredients.
QString lineColumns();
Line lineOf(const SqlCursor& row);
// Gives `lines`, lines of the orders `orderCondition` selects, their chosen, added and left-out
// ingredients, each line's in the order they were chosen; the extras with their prices when
// asked (the kitchen needs none).
enum class ExtraPrices { Read, NotRead };
void addIngredients(const QSqlDatabase& db, const QString& orderCondition, QList<Line>& lines,
                    ExtraPrices prices = ExtraPrices::Read);

// A line with the meal components made with it.
struct Making {
    Line line;
    QList<Line> components;
};
// The lines as they are made: each meal component with its main line, when that is among
// `lines`; any other line on its own. In the order of `lines`.
QList<Making> makings(const QList<Line>& lines);

// A line's description with its size or meal option ("Lg BLT", "BLT Meal", "BLT Lg Meal"); a
// meal component's plain (the option it carries is its meal's).
QString wording(const Line& line);

// "+ Cheddar" for an extra, "- Lettuce" for an ingredient left out, the name of a chosen one;
// an extra with its price when asked: "+ Cheddar +0.50".
QString ingredientText(const Ingredient& ingredient, bool withPrice);
// The texts of a line's ingredients, and what is written under a line: its ingredients, then
// its notes, one text each.
QStringList ingredientTexts(const Line& line, bool withPrices);
QStringList detailTexts(const Line& line, bool withPrices);
// What is written under a making's line for the kitchen: the line's ingredients and notes,
// then each component (as `componentText` words it) with its own details further in.
QStringList kitchenDetails(const Making& making, const std::function<QString(const Line&)>& componentText);

} // namespace OrderLineDetails
