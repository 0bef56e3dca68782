/*
 * Reads the product lines of orders with their ingredients and words them for tickets. Lines come
 * from one query and ingredients from a second one under the same order condition, matched in
 * memory by line key. makings then groups meal components under their main line, and the text
 * functions build on one another, from a single ingredient up to all that stands under a kitchen
 * line. Only the reading touches the database; grouping and wording work on the lines alone.
 */
#include "printing/OrderLineDetails.h"

#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

using OrderLineDetails::Ingredient;
using OrderLineDetails::Line;

// lineOf finds its values by these column names, so a field added to Line needs its column here
// too. The aliases l and p must exist in the statement that takes the list.
QString OrderLineDetails::lineColumns()
{
    return QStringLiteral("l.TAID, l.TALID, l.LINKED_TALID, p.SKU, p.DID, l.QTY, p.DESCRIPTION, l.PRODUCT_OPTION, "
                          "l.LINE_TOTAL, l.LINE_PRINTED, l.NOTES");
}

Line OrderLineDetails::lineOf(const SqlCursor& row)
{
    Line line;
    line.orderKey = row.integer(QStringLiteral("TAID"));
    line.lineKey = row.integer(QStringLiteral("TALID"));
    // A negative link is held at 0, which makings and wording take to mean a line that is no
    // component.
    line.mainLine = std::max(0, row.integer(QStringLiteral("LINKED_TALID")));
    line.sku = row.integer(QStringLiteral("SKU"));
    line.department = row.integer(QStringLiteral("DID"));
    line.quantity = row.number(QStringLiteral("QTY"));
    line.description = row.text(QStringLiteral("DESCRIPTION"));
    line.productOption = row.integer(QStringLiteral("PRODUCT_OPTION"));
    line.lineTotal = row.number(QStringLiteral("LINE_TOTAL"));
    line.printed = row.integer(QStringLiteral("LINE_PRINTED")) > 0;
    const QString notes = row.text(QStringLiteral("NOTES")).trimmed();
    // Splitting an empty text would give one empty note, which would print as a blank line. "No
    // salt\r\nCut in half" gives two notes.
    if (!notes.isEmpty())
        line.notes = notes.split(QRegularExpression(QStringLiteral("\r?\n")));
    return line;
}

QList<Line> OrderLineDetails::read(const QSqlDatabase& db, const QString& orderCondition)
{
    QList<Line> lines;
    // A single arg call puts both texts in, so a percent sign and digit inside the condition is
    // not taken for a placeholder. The brackets keep an "or" in the condition from getting round
    // the PID test.
    SqlCursor row(Sql::exec(db, QStringLiteral("select %1\r\n"
                                               "  from TB_TRANSACTIONS t\r\n"
                                               "  join TB_TRANSACTION_LINES l on l.TAID = t.TAID\r\n"
                                               "  join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                               " where l.PID > 2 and (%2)\r\n"
                                               " order by l.TAID, l.TALID")
                                    .arg(lineColumns(), orderCondition)));
    while (row.next())
        lines.append(lineOf(row));
    addIngredients(db, orderCondition, lines);
    return lines;
}

// The lines must have been read already, from orders the same condition selects. Ingredients are
// appended, so a second call on the same lines would list them twice. The list must not be
// reordered in between, since choices are matched to lines by index.
void OrderLineDetails::addIngredients(const QSqlDatabase& db, const QString& orderCondition, QList<Line>& lines,
                                      ExtraPrices prices)
{
    if (lines.isEmpty())
        return;
    QHash<int, qsizetype> indexOfLine;
    for (qsizetype i = 0; i < lines.size(); ++i)
        indexOfLine.insert(lines[i].lineKey, i);
    // The standard ingredients a customer kept (QDEF 1) are the product as it comes: only
    // the choices of a build-your-own line (no QDEF), extras and removals are written.
    // The orders lead the joins (outer joins keep their order), so the choices are found
    // through the orders' lines whatever the engine's statistics say, never by reading every
    // choice ever stored; they are put in their order here rather than sorted by the engine.
    SqlCursor choice(Sql::exec(
        db, QStringLiteral("select li.TALID, li.LIID, li.QDEF, i.DESCRIPTION, %2 as EXTRA_PRICE\r\n"
                           "  from TB_TRANSACTIONS t\r\n"
                           "  join TB_TRANSACTION_LINES l on l.TAID = t.TAID\r\n"
                           "  left join TB_LINE_INGREDIENTS li on li.TALID = l.TALID\r\n"
                           "  left join TB_INGREDIENTS i on i.IID = li.IID\r\n"
                           " where li.LIID is not null and i.IID is not null and l.PID > 2\r\n"
                           "   and (li.QDEF is null or li.QDEF in (0, 2)) and (%1)")
                .arg(orderCondition,
                     prices == ExtraPrices::Read
                         ? QStringLiteral("case when li.QDEF = 2 then (select first 1 pi.EXTRA_PRICE from "
                                          "TB_PRODUCT_INGREDIENTS pi where pi.PID = l.PID and pi.IID = li.IID) end")
                         : QStringLiteral("cast(null as numeric(18, 4))"))));
    // A choice with the index of its line and its LIID, held back until all are read and can be
    // sorted.
    struct Found {
        qsizetype line;
        int key;
        Ingredient ingredient;
    };
    QList<Found> found;
    while (choice.next()) {
        const auto at = indexOfLine.constFind(choice.integer(QStringLiteral("TALID")));
        // The caller may pass just some of the orders' lines; choices of the others are skipped.
        if (at == indexOfLine.constEnd())
            continue;
        Ingredient ingredient;
        ingredient.name = choice.text(QStringLiteral("DESCRIPTION"));
        const QVariant qdef = choice.value(QStringLiteral("QDEF"));
        // Null is a choice, 0 is left out, and what remains is 2, as the query lets no other value
        // through.
        ingredient.choice = qdef.isNull()       ? Ingredient::Chosen
                            : qdef.toInt() == 0 ? Ingredient::LeftOut
                                                : Ingredient::Extra;
        if (ingredient.choice == Ingredient::Extra)
            ingredient.extraPrice = choice.number(QStringLiteral("EXTRA_PRICE"));
        found.append({*at, choice.integer(QStringLiteral("LIID")), ingredient});
    }
    // One sort over all lines also orders each line's own choices: keys 31 for line A, 32 for B
    // and 33 for A leave A with 31, then 33.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.key < b.key; });
    for (const Found& f : std::as_const(found))
        lines[f.line].ingredients.append(f.ingredient);
}

QList<Line> OrderLineDetails::ofOrder(const QSqlDatabase& db, int orderKey)
{
    return read(db, QStringLiteral("t.TAID = ") + QString::number(orderKey));
}

QList<OrderLineDetails::Making> OrderLineDetails::makings(const QList<Line>& lines)
{
    QHash<int, qsizetype> makingOfLine;
    // -1 marks a main line that is present but has no making yet.
    for (const Line& line : lines)
        if (line.mainLine == 0)
            makingOfLine.insert(line.lineKey, -1);
    QList<Making> made;
    for (const Line& line : lines) {
        const auto main = makingOfLine.find(line.mainLine);
        // A component joins its main line once that has a making. If the main line is absent, or
        // comes later in the list, the component falls through and becomes a making of its own.
        if (line.mainLine > 0 && main != makingOfLine.end() && *main >= 0) {
            made[*main].components.append(line);
            continue;
        }
        // Taken before the append, so the size is the index the new making will get.
        if (line.mainLine == 0)
            makingOfLine[line.lineKey] = made.size();
        made.append({line, {}});
    }
    return made;
}

QString OrderLineDetails::wording(const Line& line)
{
    if (line.mainLine > 0)
        return line.description;
    switch (line.productOption) {
    case psLargeProduct: return QStringLiteral("Lg ") + line.description;
    case psRegularMeal: return line.description + QStringLiteral(" Meal");
    case psLargeMeal: return line.description + QStringLiteral(" Lg Meal");
    default: return line.description;
    }
}

QString OrderLineDetails::ingredientText(const Ingredient& ingredient, bool withPrice)
{
    switch (ingredient.choice) {
    case Ingredient::Extra:
        // An extra that costs nothing is written without a price, even when prices are asked for.
        return QStringLiteral("+ ") + ingredient.name +
               (withPrice && ingredient.extraPrice != 0
                    ? QStringLiteral(" +") + ftsDecimal(ingredient.extraPrice, 2, true)
                    : QString());
    case Ingredient::LeftOut: return QStringLiteral("- ") + ingredient.name;
    case Ingredient::Chosen: break;
    }
    return ingredient.name;
}

QStringList OrderLineDetails::ingredientTexts(const Line& line, bool withPrices)
{
    QStringList texts;
    for (const Ingredient& ingredient : line.ingredients)
        texts << ingredientText(ingredient, withPrices);
    return texts;
}

QStringList OrderLineDetails::detailTexts(const Line& line, bool withPrices)
{
    return ingredientTexts(line, withPrices) + line.notes;
}

// Prices are left out throughout. A burger without lettuce and a drink noted "No ice" give "-
// Lettuce", the drink's text, then "  No ice", the two spaces tying the note to the drink.
QStringList OrderLineDetails::kitchenDetails(const Making& making,
                                             const std::function<QString(const Line&)>& componentText)
{
    // The line's own notes stand right under it, before its components, so a note on a burger
    // is never read as one on the drink that follows.
    QStringList texts = detailTexts(making.line, false);
    for (const Line& component : making.components) {
        texts << componentText(component);
        for (const QString& detail : detailTexts(component, false))
            texts << QStringLiteral("  ") + detail;
    }
    return texts;
}
