// Day-end figures: a day of 10,000 orders (3 lines and 1 payment each) exported (file written,
// archived, orders swept) and its summary printed, the day's reconciliation report, and the
// cash declaration form shown. Targets: day end under 5 s, report under 200 ms, form under 50 ms.
#include "common/Clock.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "dayend/DayEndFile.h"
#include "dayend/PeriodReports.h"
#include "dayend/Periods.h"
#include "dayend/fm_cashBreakdown.h"
#include "dayend/fm_printDayEnd.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// A day of paid orders, written as fast as the database takes them.
void fillDay(const QSqlDatabase& db, int orders)
{
    Transaction t(db);
    Sql::exec(db, "insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (1, 'Deli', 101, 'Y')");
    Sql::exec(db, "insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, IS_ACTIVE) "
                  "values (1, 1001, 1, 1, 'Sandwich & Coffee', 2.5, 'Y')");
    const int product = Sql::scalar(db, "select PID from TB_PRODUCTS where SID = 1").toInt();
    PreparedStatements statements(db);
    for (int i = 0; i < orders; ++i) {
        const int order = statements
                              .scalar("insert into TB_TRANSACTIONS (STATUS, COMMITTED, PRICE) values (30, 'now', 0) "
                                      "returning TAID")
                              .toInt();
        for (int line = 0; line < 3; ++line)
            statements.exec("insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 2.5, 1)",
                            {{"T", order}, {"P", product}});
        statements.exec("insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 1, 7.5)", {{"T", order}});
    }
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    const QSqlDatabase db = dm.conx();
    fillDay(db, 10000);
    {
        Transaction t(db);
        Periods::close(db, Periods::current(db, ptDay).key);
        t.commit();
    }
    const Period day = Periods::current(db, ptDay);

    QElapsedTimer clock;
    clock.start();
    const DayEndFile::Export exported =
        DayEndFile::exportDay(db, day.started, day.ended, dm.settings().localDataFolder + "DAYEND/");
    printDayEnd(exported.archived);
    const double dayEnd = msSince(clock);

    std::vector<double> reports, forms;
    for (int i = 0; i < 7; ++i) {
        clock.restart();
        PeriodReports::CreateReconciliationReport(db, day.key, Clock::now());
        reports.push_back(msSince(clock));

        clock.restart();
        TfmCashBreakdown form(nullptr, cbClosingFloat, 0);
        form.show();
        QApplication::processEvents();
        forms.push_back(msSince(clock));
    }
    std::printf("day end of %d orders (file, archive, sweep, printout): %7.0f ms (target < 5000)\n", exported.orders,
                dayEnd);
    std::printf("reconciliation report of that day:          %7.1f ms (median of 7, target < 200)\n",
                medianMs(reports));
    std::printf("cash declaration form shown:                %7.1f ms (median of 7, target < 50)\n", medianMs(forms));
    return 0;
}
