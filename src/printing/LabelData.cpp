/*
 * Collects the labels to print for an order, either one per selected product line or a single one
 * for the whole order, and decides which colours count as black. An order without matching rows
 * gives an empty list.
 */
#include "printing/LabelData.h"

#include "common/uUtils.h"
#include "data/Sql.h"

#include <cmath>

QList<LabelRow> Labels::rows(const QSqlDatabase& db, int orderKey, bool individual)
{
    QList<LabelRow> labels;
    if (individual) {
        SqlCursor q(Sql::exec(db,
                              QStringLiteral("select l.*, p.*, p.BARCODE as BC from TB_TRANSACTION_LINES l\r\n"
                                             "  join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                             " where TAID = :ID and p.PID > 2 and PRINT_SEL = 'Y'"),
                              {{"ID", orderKey}}));
        while (q.next()) {
            const double qty = q.number(QStringLiteral("QTY"));
            const QString description = q.text(QStringLiteral("DESCRIPTION"));
            // Quantities up to 1 show the bare description; above that the rounded number goes in
            // front, so 2.6 counts as 3.
            labels << LabelRow{qty <= 1 ? description : its(std::llround(qty)) + QStringLiteral("x ") + description,
                               Currency::fromDouble(q.number(QStringLiteral("LINE_TOTAL"))),
                               q.text(QStringLiteral("BC"))};
        }
        return labels;
    }
    SqlCursor q(Sql::exec(db, QStringLiteral("select * from TB_TRANSACTIONS where TAID = :ID"), {{"ID", orderKey}}));
    if (q.next())
        labels << LabelRow{QStringLiteral("Deli Products"), Currency::fromDouble(q.number(QStringLiteral("PRICE"))),
                           q.text(QStringLiteral("TA_BARCODE"))};
    return labels;
}

bool IsBlack(uint32_t colour)
{
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // Darkness is one minus the weighted brightness: grey 127 gives 0.502 and is black, grey 128
    // gives 0.498 and is not.
    return 1.0 - (0.299 * r + 0.587 * g + 0.114 * b) / 255.0 >= 0.5;
}
