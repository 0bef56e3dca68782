// The shift and day reports, character for character, for a small day with chosen times.
#include "DayFixture.h"

#include "common/uUtils.h"
#include "dayend/PeriodReports.h"

#include <gtest/gtest.h>

namespace {

// Checks the texts of the period reports against tables of expected lines, for a shift whose sums
// can be worked out by hand. `ReportDay` fills a new database with orders, payments and cash
// counts for the reconciliation and department reports; the other tests set up their own periods.
// Each report is asked for by the key of a period, and what lies outside that period must not
// count. `row` lays out a label of 28 characters and a value of 10, the shape shared by most
// amounts in the expected text.
QString row(const QString& label, const QString& value) { return rpad(label, 28) + lpad(value, 10); }
const QString kDashes(40, '-');

// The shift of 1 May 2024 08:00 to 18:00: a float of 150, four sales (cash with change rounded,
// a card, a method above 200, a method without a name), an unconfirmed order, a safe drop of 50
// and a closing count of 104.35.
class ReportDay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cash rows below are told apart by their first argument: 2 is the opening float, 1 a safe
        // drop, 3 the closing count. Their pairs are a value in pennies and a number of pieces, so
        // {5000, 3} is 150.00.
        shift = day.period(1, DayFixture::at(8, 0), DayFixture::at(18, 0));
        const int olga = day.operatorKey("Olga", 11);
        day.cash(2, DayFixture::at(8, 0), olga, {{5000, 3}});
        const int cash = day.order(32, DayFixture::at(9, 0), DayFixture::at(9, 5));
        day.line(cash, 1001, 4.37); // BLT, Sandwiches
        // Methods 9000 (change) and 85 (rounding) are subtracted: 5.00 - 0.65 + 0.02 = 4.37, the
        // price. The drawer itself gains 4.35.
        day.payment(cash, 1, 5.00);
        day.payment(cash, 9000, 0.65);
        day.payment(cash, 85, -0.02);
        const int card = day.order(32, DayFixture::at(10, 0), DayFixture::at(10, 5));
        day.line(card, 2201, 9.30); // Classic Burger, Burger
        day.payment(card, 4, 9.30);
        const int odd = day.order(30, DayFixture::at(11, 0), DayFixture::at(11, 5));
        day.line(odd, 1601, 1.00); // Americano, Hot Drinks
        day.payment(odd, 250, 1.00);
        const int unnamed = day.order(31, DayFixture::at(11, 10), DayFixture::at(11, 15));
        day.line(unnamed, 1503, 2.00); // Cola, Cold Drinks
        day.payment(unnamed, 8, 2.00);
        // Its 5.00 must not turn up in any sum, although it was made within the shift.
        const int open = day.order(10, DayFixture::at(12, 0), DayFixture::at(12, 5));
        day.line(open, 1001, 5.00);
        day.cash(1, DayFixture::at(12, 0), olga, {{5000, 1}});
        day.cash(3, DayFixture::at(17, 59), olga, {{5000, 2}, {200, 2}, {20, 1}, {10, 1}, {5, 1}});
        // Outside the shift: not counted.
        const int later = day.order(30, DayFixture::at(19, 0), DayFixture::at(19, 5));
        day.line(later, 1001, 99.00);
    }
    DayFixture day;
    int shift = 0;
};

} // namespace

TEST_F(ReportDay, ReconciliationBalancesTheDeclaredCash)
{
    // Sales are 4.37 + 9.30 + 1.00 + 2.00 = 16.67. The drawer should hold 16.67 + 150.00 - 0.02 =
    // 166.65, less 12.30 not paid in cash and 50.00 dropped, which is 104.35. The count gives the
    // same: 100.00 + 4.00 + 0.20 + 0.10 + 0.05. A difference of zero is labelled OVER. Method 8
    // prints with a blank label, method 250 as "Unknown MoP".
    const QStringList expected = {
        "@SHIFT-END REPORT",
        "Shift No: 1                   ",
        "Started:  01/05/2024 08:00    ",
        "Ended:    01/05/2024 18:00    ",
        kDashes,
        "",
        row("Sales", "16.67"),
        row("Total Voids", "0.00"),
        row("Total Refunds", "0.00"),
        QString(28, ' ') + QString(10, '-'),
        row("Actual Sales Value", "16.67"),
        QString(28, ' ') + QString(10, '='),
        "",
        kDashes,
        "",
        "",
        "Methods of Payment",
        QString(18, '-'),
        row("Visa", "9.30"),
        row("", "2.00"),
        row("Unknown MoP", "1.00"),
        kDashes,
        row("TOTAL NON-CASH", "12.30"),
        row("TOTAL CASH", "4.35"),
        kDashes,
        row("TOTAL RECEIVED", "16.65"),
        kDashes,
        "",
        "",
        "",
        "Cash Reconciliation",
        QString(19, '-'),
        row("Total Receipts from Sales", "16.67"),
        row("+ Opening Float", "150.00"),
        row("- Change Rounded Diff", "0.02"),
        kDashes,
        row("Total to Account For", "166.65"),
        row("- Cards", "12.30"),
        row("- Safe Drops", "50.00"),
        kDashes,
        row("EXPECTED IN DRAWER", "104.35"),
        row("TOTAL DECLARED", "104.35"),
        kDashes,
        row("DISCREPANCY (OVER)", "0.00"),
        QString(40, '='),
        "",
        "",
        "",
        "Safe Drops",
        QString(19, '-'),
        "01/05/2024 12:00  Olga           50.00",
        kDashes,
        row("Total Safe Drops", "50.00"),
        kDashes,
        "",
        "01/05/2024 18:30:00",
        "",
        "Checked By:",
        "",
        "",
        kDashes,
    };
    // The moment of printing is an argument, which keeps the date line near the report's end
    // predictable.
    EXPECT_EQ(PeriodReports::CreateReconciliationReport(day.site.db(), shift, DayFixture::at(18, 30)),
              expected.join("\r\n"));
}

TEST_F(ReportDay, DepartmentReportListsThePaidSalesPerDepartment)
{
    // Departments are in alphabetical order, and the grand total equals the Sales figure of the
    // reconciliation.
    const QStringList expected = {
        "@DEPARTMENT REPORT",        row("Burger", "9.30"),     row("Cold Drinks", "2.00"),
        row("Hot Drinks", "1.00"),   row("Sandwiches", "4.37"), kDashes,
        row("GRAND TOTAL", "16.67"), QString(40, '='),          " ",
    };
    EXPECT_EQ(PeriodReports::CreateDepartmentReport(day.site.db(), shift), expected.join("\r\n"));
}

TEST_F(ReportDay, AnOrderPaidAtTheTillIsASaleButNotCashInThisDrawer)
{
    // This order gets no payment row. The fixture's other order at status 31 has one of 2.00 and
    // does count as a receipt. Sales therefore rise by 3.00 to 19.67, while receipts and the
    // expected drawer stay as they were.
    const int atTill = day.order(31, DayFixture::at(13, 0), DayFixture::at(13, 5));
    day.line(atTill, 1001, 3.00);
    const QStringList lines =
        PeriodReports::CreateReconciliationReport(day.site.db(), shift, DayFixture::at(18, 30)).split("\r\n");
    EXPECT_TRUE(lines.contains(row("Sales", "19.67")));
    EXPECT_TRUE(lines.contains(row("Total Receipts from Sales", "16.67")));
    EXPECT_TRUE(lines.contains(row("EXPECTED IN DRAWER", "104.35")));
    EXPECT_TRUE(lines.contains(row("DISCREPANCY (OVER)", "0.00")));
}

TEST(PeriodReportsTest, AnUnderCountAQuietPeriodAndAnOpenOne)
{
    DayFixture day;
    // No sales: expected = float - safe drops; 10.00 short.
    const int quiet = day.period(1, DayFixture::at(8, 0), DayFixture::at(9, 0));
    day.cash(2, DayFixture::at(8, 0), {}, {{1000, 10}});
    day.cash(1, DayFixture::at(8, 30), {}, {{2000, 1}});
    day.cash(3, DayFixture::at(8, 59), {}, {{1000, 7}});
    const QStringList lines =
        PeriodReports::CreateReconciliationReport(day.site.db(), quiet, DayFixture::at(9, 0)).split("\r\n");
    // Index 18 is where the first method row would stand, as "Visa" does in the full report above.
    // `value` returns an empty string if the report is shorter, so the check fails without reading
    // past the end.
    EXPECT_EQ(lines.value(18), kDashes); // no method rows after "Methods of Payment"
    EXPECT_TRUE(lines.contains(row("EXPECTED IN DRAWER", "80.00")));
    EXPECT_TRUE(lines.contains(row("TOTAL DECLARED", "70.00")));
    EXPECT_TRUE(lines.contains(row("DISCREPANCY (UNDER)", "10.00")));
    // A safe drop without an operator leaves the ten characters of the name blank, so the amount
    // stays in its column.
    EXPECT_TRUE(lines.contains(rpad("01/05/2024 08:30", 18) + rpad("", 10) + lpad("20.00", 10)));
    // A period still open has no reports.
    const int open = day.period(1, DayFixture::at(9, 0), QDateTime());
    // An open period gives an empty text, not even a title, unlike a closed one without voids,
    // which gives its title.
    EXPECT_EQ(PeriodReports::CreateReconciliationReport(day.site.db(), open, DayFixture::at(9, 0)), "");
    EXPECT_EQ(PeriodReports::CreateDepartmentReport(day.site.db(), open), "");
    EXPECT_EQ(PeriodReports::CreateLineVoidReport(day.site.db(), open), "");
}

TEST(PeriodReportsTest, LineVoidsAreGroupedByOperatorAndLongNamesPrintWhole)
{
    DayFixture day;
    const int period = day.period(2, DayFixture::at(8, 0), DayFixture::at(18, 0));
    EXPECT_EQ(PeriodReports::CreateLineVoidReport(day.site.db(), period), "@LINE VOIDS");
    const int olga = day.operatorKey("Olga", 11), max = day.operatorKey("Max", 12);
    // The voids are entered out of order on purpose: the report has to sort operators by name and
    // each one's voids by time.
    day.lineVoid(DayFixture::at(10, 15), olga, 1101, 1, 5.25); // Chicken Caesar Wrap
    day.lineVoid(DayFixture::at(11, 30), max, 1003, 1, 4.25);  // Tuna Crunch
    day.lineVoid(DayFixture::at(11, 0), max, 1001, 2, 9.00);   // BLT
    day.lineVoid(DayFixture::at(19, 0), max, 1001, 1, 4.50);   // after the period
    const QString heading = QString(20, ' ') + "   Old   New  Void";
    const QString columns = " Time Product          Qty   Qty Value";
    // A line is 6 characters of time, 14 of name and three columns of 6. The 19 characters of
    // "Chicken Caesar Wrap" push the columns 5 to the right instead of being cut. "Total No Items"
    // counts voids, not pieces: Max has 2, though the quantities add up to 3.
    const QStringList expected = {
        "@LINE VOIDS",
        "Operator: Max",
        heading,
        columns,
        kDashes,
        "11:00 BLT             2.00  0.00  9.00",
        "11:30 Tuna Crunch     1.00  0.00  4.25",
        kDashes,
        "Total No Items: 2   Total Value: 13.25",
        " ",
        "Operator: Olga",
        heading,
        columns,
        kDashes,
        "10:15 Chicken Caesar Wrap  1.00  0.00  5.25",
        kDashes,
        "Total No Items: 1    Total Value: 5.25",
        " ",
    };
    EXPECT_EQ(PeriodReports::CreateLineVoidReport(day.site.db(), period), expected.join("\r\n"));
}
