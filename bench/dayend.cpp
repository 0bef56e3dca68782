// Day-end figures: a day of 10,000 orders (3 lines and 1 payment each) exported (file written,
// archived, orders swept) and its summary printed, the day's reconciliation report, the day
// audit over the site and its file, and the cash declaration form shown. Targets: day end under
// 5 s, report under 200 ms, audit under 2 s, form under 50 ms.
#include "common/Clock.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "dayend/DayAudit.h"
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

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    const QSqlDatabase db = dm.conx();
    addBenchOrders(db, addBenchProduct(db), 10000, 3, 30, true);
    {
        Transaction t(db);
        Periods::close(db, Periods::current(db, ptDay).key);
        t.commit();
    }
    const Period day = Periods::current(db, ptDay);

    QElapsedTimer clock;
    clock.start();
    const DayEndFile::Export exported =
        DayEndFile::exportDay(db, day.started, day.ended, day.ended, dm.settings().localDataFolder + "DAYEND/", 0);
    printDayEnd(exported.archived);
    const double dayEnd = msSince(clock);

    clock.restart();
    const QStringList breaches = DayAudit::breaches(db, dm.settings().localDataFolder + "DAYEND/");
    const double audit = msSince(clock);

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
    std::printf("day audit of that day (%lld breaches):         %7.0f ms (target < 2000)\n",
                static_cast<long long>(breaches.size()), audit);
    std::printf("cash declaration form shown:                %7.1f ms (median of 7, target < 50)\n", medianMs(forms));
    return 0;
}
