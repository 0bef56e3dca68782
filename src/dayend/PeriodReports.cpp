/*
 * Builds three plain-text reports for one closed period: the cash reconciliation, the sales by
 * department and the line voids. Each report first turns the period key into a window and returns
 * an empty string when the period is not closed. The window's start and end are then bound as :D1
 * and :D2 in the report's queries, so its figures cover the same span. Rows are padded to fixed
 * columns, collected in a string list and joined with CR LF.
 */
#include "dayend/PeriodReports.h"

#include "common/Currency.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "dayend/Periods.h"

#include <QStringList>

namespace {

// The rules are 40 characters wide; the padded columns below add up to 38 (28 + 10 for a money
// row), so a change of one width has to be carried through the others.
const QString kDashes(40, QLatin1Char('-'));
const QString kEquals(40, QLatin1Char('='));

QString money(Currency value) { return fts(value, 2, true); }
Currency moneyOf(const QVariant& value) { return Currency::fromDouble(value.toDouble()); }
// A label filled to 28 and a money value filled to 10.
QString row(const QString& label, Currency value) { return rpad(label, 28) + lpad(money(value), 10); }
QString minutes(const QDateTime& when) { return when.toString(QStringLiteral("dd/MM/yyyy HH:mm")); }

// The period's window as the reports pass it; nullopt for a period that is not closed.
struct Window {
    Period period;
    SqlParamList params() const
    {
        return {{QStringLiteral("D1"), makeSQLTime(period.started, false)},
                {QStringLiteral("D2"), makeSQLTime(period.ended, false)}};
    }
};
// The reports go through here before any query, because a window needs an end as well as a start
// to bind :D2.
std::optional<Window> closedPeriod(const QSqlDatabase& db, int periodKey)
{
    const Period period = Periods::byKey(db, periodKey);
    if (!period.isClosed())
        return std::nullopt;
    return Window{period};
}

// For statements that return a single sum: only the first column of the first row is read.
Currency sumOf(const QSqlDatabase& db, const QString& statement, const Window& window)
{
    QSqlQuery q = Sql::exec(db, statement, window.params());
    return q.next() ? moneyOf(q.value(0)) : Currency();
}

// Takes DENVTOTAL from the first row only, so the statement's "order by" decides which declaration
// counts: ascending gives the earliest, descending the latest. Zero when the period has none.
Currency firstDeclaration(const QSqlDatabase& db, const QString& statement, const Window& window)
{
    SqlCursor q(Sql::exec(db, statement, window.params()));
    return q.next() ? moneyOf(q.value(QStringLiteral("DENVTOTAL"))) : Currency();
}

} // namespace

QString PeriodReports::CreateReconciliationReport(const QSqlDatabase& db, int periodKey, const QDateTime& printedAt)
{
    const std::optional<Window> window = closedPeriod(db, periodKey);
    if (!window)
        return QString();
    const Period& period = window->period;
    // The status range and commit window are repeated in the payments query and in the department
    // report. They have to change together, or the sales, the takings and the departments would
    // describe different orders.
    const Currency sales =
        sumOf(db,
              QStringLiteral("select sum(PRICE) from TB_TRANSACTIONS ta\r\n"
                             "where ta.STATUS between 30 and 32 and ta.COMMITTED between :D1 and :D2"),
              *window);
    // What this site's own tills took: orders paid at the head-office till (no payment rows
    // here) count as sales but never reached this drawer.
    const Currency takenHere =
        sumOf(db,
              QStringLiteral("select sum(PRICE) from TB_TRANSACTIONS ta\r\n"
                             "where ta.STATUS between 30 and 32 and ta.COMMITTED between :D1 and :D2\r\n"
                             "  and exists(select 1 from TB_PAYMENTS p where p.TAID = ta.TAID)"),
              *window);

    // Payments sorted into cash, received, non-cash and the rounding of the change.
    Currency cash, received, nonCash, rounding;
    // The rows of the non-cash methods are made while the payments are sorted, but printed later
    // under their own heading.
    QStringList methods;
    // Grouping by PMODE gives one row per mode, which is why the rounding below can be assigned
    // while the other figures are added up. The ordering keeps the printed methods in the same
    // sequence from report to report.
    QSqlQuery payments = Sql::exec(db,
                                   QStringLiteral("select p.PMODE, sum(p.TENDERED) from TB_TRANSACTIONS ta\r\n"
                                                  " join TB_PAYMENTS p on p.TAID = ta.TAID\r\n"
                                                  " where ta.STATUS between 30 and 32 and ta.COMMITTED between :D1 "
                                                  "and :D2\r\n"
                                                  " group by p.PMODE order by p.PMODE"),
                                   window->params());
    while (payments.next()) {
        const int mode = payments.value(0).toInt();
        const Currency amount = moneyOf(payments.value(1));
        // Cash in and change out move cash and received by the same amount, so the two differ by
        // exactly the non-cash payments. An order of 17.50 paid with a 20.00 note and 2.50 change
        // leaves 17.50 in both.
        if (mode == mopCash) {
            cash += amount;
            received += amount;
        } else if (mode == mopChangeRounding) {
            // The rounding row is what the customer paid beyond the total and the change given
            // (negative when they paid less): the drawer holds it. The report subtracts what the
            // rounding kept out of the drawer, the same amount with the other sign.
            rounding = -amount;
        } else if (mode == mopChange) {
            cash -= amount;
            received -= amount;
        } else {
            received += amount;
            nonCash += amount;
            methods << row(GetMoPName(mode), amount);
        }
    }
    // CBTYPE 2 rows are opening floats; the earliest in the period is the one used.
    const Currency openingFloat =
        firstDeclaration(db,
                         QStringLiteral("select * from TB_CASH_BREAKDOWN\r\n"
                                        "  where CBTYPE = 2 and CREATED between :D1 and :D2\r\n"
                                        " order by CREATED"),
                         *window);
    // CBTYPE 3 rows are declared counts; the latest wins, so a count entered again replaces the
    // one before it.
    const Currency declared = firstDeclaration(db,
                                               QStringLiteral("select * from TB_CASH_BREAKDOWN\r\n"
                                                              "  where CBTYPE = 3 and CREATED between :D1 and :D2\r\n"
                                                              " order by CREATED desc"),
                                               *window);
    // Unlike the float and the declared count, the drops (CBTYPE 1) are added up, since each one
    // takes more out of the drawer.
    const Currency safeDrops = sumOf(db,
                                     QStringLiteral("select sum(DENVTOTAL) from TB_CASH_BREAKDOWN\r\n"
                                                    " where CBTYPE = 1 and CREATED between :D1 and :D2"),
                                     *window);
    // takenHere counts an order once however many payments it has, because its query tests for
    // payments with "exists" instead of joining them. Example: an order of 9.98 paid with 10.00
    // and no change has a rounding row of 0.02, held here as -0.02. With a float of 50.00 this
    // gives 9.98 + 50.00 + 0.02 = 60.00, the money really there.
    const Currency toAccountFor = takenHere + openingFloat - rounding;
    // What should lie in the drawer once payments that never were cash and money already moved out
    // are taken off: 60.00 with a safe drop of 20.00 leaves 40.00.
    const Currency expected = toAccountFor - nonCash - safeDrops;

    QStringList lines = {
        period.type == 1 ? QStringLiteral("@SHIFT-END REPORT") : QStringLiteral("@DAY-END REPORT"),
        rpad(QStringLiteral("Shift No:"), 10) + rpad(QString::number(period.number), 20),
        rpad(QStringLiteral("Started:"), 10) + rpad(minutes(period.started), 20),
        rpad(QStringLiteral("Ended:"), 10) + rpad(minutes(period.ended), 20),
        kDashes,
        QString(),
        row(QStringLiteral("Sales"), sales),
        row(QStringLiteral("Total Voids"), Currency()),
        row(QStringLiteral("Total Refunds"), Currency()),
        QString(28, QLatin1Char(' ')) + QString(10, QLatin1Char('-')),
        row(QStringLiteral("Actual Sales Value"), sales),
        QString(28, QLatin1Char(' ')) + QString(10, QLatin1Char('=')),
        QString(),
        kDashes,
        QString(),
        QString(),
        QStringLiteral("Methods of Payment"),
        QString(18, QLatin1Char('-')),
    };
    lines << methods;
    // The non-cash total is printed as received less cash, which equals the sum of the method rows
    // above it. The discrepancy is printed as a positive amount and its label tells the direction:
    // 40.00 expected and 38.50 declared gives UNDER 1.50. An exact match prints as OVER with zero.
    lines << kDashes << row(QStringLiteral("TOTAL NON-CASH"), received - cash)
          << row(QStringLiteral("TOTAL CASH"), cash) << kDashes << row(QStringLiteral("TOTAL RECEIVED"), received)
          << kDashes << QString() << QString() << QString() << QStringLiteral("Cash Reconciliation")
          << QString(19, QLatin1Char('-')) << row(QStringLiteral("Total Receipts from Sales"), takenHere)
          << row(QStringLiteral("+ Opening Float"), openingFloat)
          << row(QStringLiteral("- Change Rounded Diff"), rounding) << kDashes
          << row(QStringLiteral("Total to Account For"), toAccountFor) << row(QStringLiteral("- Cards"), nonCash)
          << row(QStringLiteral("- Safe Drops"), safeDrops) << kDashes
          << row(QStringLiteral("EXPECTED IN DRAWER"), expected) << row(QStringLiteral("TOTAL DECLARED"), declared)
          << kDashes
          << (declared - expected < Currency() ? row(QStringLiteral("DISCREPANCY (UNDER)"), expected - declared)
                                               : row(QStringLiteral("DISCREPANCY (OVER)"), declared - expected))
          << kEquals << QString() << QString() << QString() << QStringLiteral("Safe Drops")
          << QString(19, QLatin1Char('-'));

    // The left join keeps a drop whose operator has no row. With an inner join it would vanish
    // from this list while still being subtracted in the reconciliation above.
    SqlCursor drops(Sql::exec(db,
                              QStringLiteral("select b.*, o.OPNAME from TB_CASH_BREAKDOWN b\r\n"
                                             "  left join TB_OPERATORS o on o.OPID = b.OPID\r\n"
                                             " where b.CBTYPE = 1 and b.CREATED between :D1 and :D2"),
                              window->params()));
    // Added up from the rows printed, under the same filter as safeDrops, so the list's total
    // agrees with the figure subtracted above.
    Currency listed;
    while (drops.next()) {
        const Currency value = moneyOf(drops.value(QStringLiteral("DENVTOTAL")));
        listed += value;
        lines << rpad(minutes(drops.value(QStringLiteral("CREATED")).toDateTime()), 18) +
                     rpad(drops.text(QStringLiteral("OPNAME")), 10) + lpad(money(value), 10);
    }
    lines << kDashes << row(QStringLiteral("Total Safe Drops"), listed) << kDashes << QString()
          << printedAt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) << QString() << QStringLiteral("Checked By:")
          << QString() << QString() << kDashes;
    return lines.join(QStringLiteral("\r\n"));
}

// Splits the period's sales by department, from order lines instead of order prices. The inner
// joins count a line only when its product and that product's department exist. Departments with
// the same description share one row, and the grand total is the sum of the rows shown.
QString PeriodReports::CreateDepartmentReport(const QSqlDatabase& db, int periodKey)
{
    const std::optional<Window> window = closedPeriod(db, periodKey);
    if (!window)
        return QString();
    QStringList lines = {QStringLiteral("@DEPARTMENT REPORT")};
    QSqlQuery q = Sql::exec(db,
                            QStringLiteral("select d.DESCRIPTION, sum(LINE_TOTAL) from TB_TRANSACTIONS ta\r\n"
                                           "join TB_TRANSACTION_LINES l on l.TAID = ta.TAID\r\n"
                                           "join TB_PRODUCTS p on p.PID = l.PID\r\n"
                                           "join TB_DEPARTMENTS d on d.DID = p.DID\r\n"
                                           "where ta.STATUS between 30 and 32 and ta.COMMITTED between :D1 and :D2\r\n"
                                           "group by d.DESCRIPTION"),
                            window->params());
    Currency total;
    while (q.next()) {
        const Currency value = moneyOf(q.value(1));
        total += value;
        lines << row(q.value(0).toString(), value);
    }
    lines << kDashes << row(QStringLiteral("GRAND TOTAL"), total) << kEquals << QStringLiteral(" ");
    return lines.join(QStringLiteral("\r\n"));
}

// Lists the voided lines in one block per operator, each with its own heading, count and value. A
// period without voids gives the title line alone. The left joins keep a void whose operator or
// product has no row.
QString PeriodReports::CreateLineVoidReport(const QSqlDatabase& db, int periodKey)
{
    const std::optional<Window> window = closedPeriod(db, periodKey);
    if (!window)
        return QString();
    QStringList lines = {QStringLiteral("@LINE VOIDS")};
    // Sorting by operator name first is what makes the blocks work: the loop starts a new one
    // whenever the name changes, so unsorted rows would split an operator over several blocks.
    // Within a block the voids run by time.
    SqlCursor q(Sql::exec(db,
                          QStringLiteral("select o.OPNAME, v.*, p.DESCRIPTION as PRD from TB_LINE_VOIDS v\r\n"
                                         "  left join TB_OPERATORS o on o.OPID = v.OPID\r\n"
                                         "  left join TB_PRODUCTS p on p.PID = v.PID\r\n"
                                         " where v.CREATED between :D1 and :D2\r\n"
                                         " order by o.OPNAME, v.CREATED"),
                          window->params()));
    // A starting value meant to match no operator, so the first row opens a block even when its
    // name is blank.
    QString operatorName = QStringLiteral("###");
    int count = 0;
    Currency total;
    // Closes a block and clears both running figures, so the next operator starts from zero.
    const auto writeSummary = [&] {
        lines << kDashes
              << rpad(QStringLiteral("Total No Items: ") + QString::number(count), 19) +
                     lpad(QStringLiteral("Total Value: ") + money(total), 19)
              << QStringLiteral(" ");
        count = 0;
        total = Currency();
    };
    while (q.next()) {
        const QString name = q.text(QStringLiteral("OPNAME"));
        if (name != operatorName) {
            // Nothing has been counted before the first operator, so no summary is written ahead
            // of the first heading.
            if (count > 0)
                writeSummary();
            lines << QStringLiteral("Operator: ") + name
                  << QString(20, QLatin1Char(' ')) + lpad(QStringLiteral("Old"), 6) + lpad(QStringLiteral("New"), 6) +
                         lpad(QStringLiteral("Void"), 6)
                  << lpad(QStringLiteral("Time"), 5) + QLatin1Char(' ') + rpad(QStringLiteral("Product"), 14) +
                         lpad(QStringLiteral("Qty"), 6) + lpad(QStringLiteral("Qty"), 6) +
                         lpad(QStringLiteral("Value"), 6)
                  << kDashes;
            operatorName = name;
        }
        const Currency value = moneyOf(q.value(QStringLiteral("TTL")));
        // The widths 5 + 1 + 14 + 6 + 6 + 6 match the heading's; its upper line starts with 20
        // blanks to cover the time and product columns. Quantities go through the money format
        // too, so 2 is shown with two decimals.
        lines << lpad(q.value(QStringLiteral("CREATED")).toDateTime().toString(QStringLiteral("HH:mm")), 5) +
                     QLatin1Char(' ') + rpad(q.text(QStringLiteral("PRD")), 14) +
                     lpad(money(moneyOf(q.value(QStringLiteral("QTY")))), 6) + lpad(money(Currency()), 6) +
                     lpad(money(value), 6);
        ++count;
        total += value;
    }
    // The loop writes a summary only when the next operator begins, so the last block is closed
    // here.
    if (count > 0)
        writeSummary();
    return lines.join(QStringLiteral("\r\n"));
}
