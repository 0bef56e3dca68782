/*
 * Flattens one order into the rows an order ticket prints. A single query returns a record per
 * order line and ingredient, and one pass over it adds a row for each, keeping the previous
 * record's line, product and ingredient state to notice where a line ends. A line with ingredients
 * gets a blank row and a "Base Price" row ahead of its own rows, and its surcharge rows, from a
 * second query, after them. That pass relies on the query's order, which keeps the records of such
 * a line together.
 */
#include "printing/OrderTicketData.h"

#include "common/uUtils.h"
#include "data/Sql.h"

namespace {

// The surcharge rows of a finished build-your-own line: ingredients beyond a subgroup's free
// allowance, at its charge.
void addSurcharges(const QSqlDatabase& db, int line, const QString& product, QList<OrderTicketRow>& rows)
{
    // Counts the line's ingredients per subgroup, since both the free allowance and the charge
    // belong to the subgroup, not to the single ingredient.
    SqlCursor q(
        Sql::exec(db,
                  QStringLiteral("select s.SGID, s.DESCRIPTION, s.MAX_ITEMS_BEFORE_CHARGE, s.DEFAULT_CHARGE, "
                                 "count(*) as ICOUNT from TB_TRANSACTION_LINES l\r\n"
                                 "   join TB_LINE_INGREDIENTS li on li.TALID = l.TALID\r\n"
                                 "   join TB_INGREDIENTS i on i.IID = li.IID\r\n"
                                 "   join TB_SUBGROUPS s on s.SGID = i.SGID\r\n"
                                 "  where l.TALID = :TALID\r\n"
                                 "  group by s.SGID, s.DESCRIPTION, s.MAX_ITEMS_BEFORE_CHARGE, s.DEFAULT_CHARGE\r\n"
                                 "  order by s.SGID"),
                  {{"TALID", line}}));
    while (q.next()) {
        const int count = q.integer(QStringLiteral("ICOUNT"));
        const int free = q.integer(QStringLiteral("MAX_ITEMS_BEFORE_CHARGE"));
        const Currency charge = Currency::fromDouble(q.number(QStringLiteral("DEFAULT_CHARGE")));
        // With 3 free at 0.50, a count of 3 adds nothing, while 5 adds a row with ingredientPrice
        // 2 x 0.50 = 1.00 and a text beginning "2x additional". When nothing is free, "additional"
        // is left out.
        if (count <= free || charge == Currency())
            continue;
        const QString subgroup = q.text(QStringLiteral("DESCRIPTION"));
        OrderTicketRow row;
        row.product = product;
        row.ingredientPrice = charge * (count - free);
        row.ingredient = its(count - free) + QStringLiteral("x ") +
                         (free != 0 ? QStringLiteral("additional ") + subgroup : subgroup) + QStringLiteral(" @ ") +
                         fts(charge, 2);
        rows << row;
    }
}

} // namespace

OrderTicketData OrderTicket::load(const QSqlDatabase& db, int orderKey)
{
    OrderTicketData data;
    SqlCursor q(Sql::exec(
        db,
        QStringLiteral(
            "select case when p.PID in (1,2) then 0 else 1 end, p.PTYPE, t.PRICE, t.DAY_ORDER_NUMBER, "
            "t.TA_BARCODE,\r\n"
            "    tl.TALID as LINENO, li.TALID, p.DESCRIPTION as PRODUCT, p.ALLERGENS, tl.LINE_TOTAL as PPRICE, "
            "tl.QTY as PQTY,\r\n"
            "    i.DESCRIPTION as INGREDIENT from TB_TRANSACTIONS t\r\n"
            "   left join TB_TRANSACTION_LINES tl on tl.TAID = t.TAID\r\n"
            "   left join TB_PRODUCTS p on p.PID = tl.PID\r\n"
            "   left join TB_LINE_INGREDIENTS li on li.talid = tl.talid\r\n"
            "   left join TB_INGREDIENTS i on i.IID = li.IID\r\n"
            "   left join TB_SUBGROUPS s on s.SGID = i.SGID\r\n"
            "   left join TB_GROUPS g on g.GID = s.GID\r\n"
            "  where t.TAID = :TAID\r\n"
            "  order by 1, li.talid, li.liid"),
        {{"TAID", orderKey}}));
    // No real key is expected to be -1, so the first record counts as a new line, even one whose
    // key is 0.
    int lastLine = -1;
    int lastOrderLine = -1;
    QString previousProduct;
    bool previousHadIngredient = false;
    while (q.next()) {
        data.dayNumber = q.integer(QStringLiteral("DAY_ORDER_NUMBER"));
        data.barcode = q.text(QStringLiteral("TA_BARCODE"));
        data.total = Currency::fromDouble(q.number(QStringLiteral("PRICE")));
        const int orderLine = q.integer(QStringLiteral("LINENO"));
        // The CASE column has no alias, so it is read by position. It is 0 for products 1 and 2,
        // which keeps them out of totalItems and sorts them first.
        const bool productLine = q.query().value(0).toInt() > 0;
        // A line of quantity 2 with three ingredients comes back as three records but adds 2 just
        // once.
        if (productLine && orderLine != lastOrderLine)
            data.totalItems += q.number(QStringLiteral("PQTY"));
        lastOrderLine = orderLine;
        // This key comes from the ingredient table, so lines without ingredients share 0 and cause
        // no line change among themselves.
        const int line = q.value(QStringLiteral("TALID")).isNull() ? 0 : q.integer(QStringLiteral("TALID"));
        const QString ingredient = q.text(QStringLiteral("INGREDIENT"));
        const QString product = q.text(QStringLiteral("PRODUCT"));
        if (line != lastLine) {
            // Must run before the new line's rows are added and before lastLine moves on, as the
            // surcharges belong to the line just finished.
            if (previousHadIngredient)
                addSurcharges(db, lastLine, previousProduct, data.rows);
            if (!ingredient.isEmpty()) {
                data.rows << OrderTicketRow{};
                OrderTicketRow base;
                base.product = product.left(48);
                base.linePrice = Currency::fromDouble(q.number(QStringLiteral("PPRICE")));
                base.ingredient = QStringLiteral("Base Price");
                base.ingredientPrice = BasePrice;
                data.rows << base;
            }
            lastLine = line;
        }
        OrderTicketRow row;
        row.lineNo = q.integer(QStringLiteral("LINENO"));
        row.product = product.left(48);
        row.allergens = q.text(QStringLiteral("ALLERGENS"));
        row.linePrice = Currency::fromDouble(q.number(QStringLiteral("PPRICE")));
        row.quantity = q.number(QStringLiteral("PQTY"));
        row.ingredient = ingredient.left(30);
        data.rows << row;
        previousProduct = product;
        previousHadIngredient = !ingredient.isEmpty();
    }
    // No line change follows the last record, so the surcharges of a final line with ingredients
    // are added here.
    if (previousHadIngredient)
        addSurcharges(db, lastLine, previousProduct, data.rows);
    return data;
}
