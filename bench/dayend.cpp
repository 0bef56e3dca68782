// Day-end figures: a day of 10,000 orders (3 lines and 1 payment each) exported (file written,
// archived, orders swept) and its summary printed, the day's reconciliation report, the day
// audit over the site and its file, the cash declaration form shown, and the day end of a
// second day of 10,000 orders while another till (a connection of its own on a thread) keeps
// placing orders; then how the day end grows (days of 1,000 to 100,000 orders). Targets: day end
// under 2 s (also while another till sells), report under 200 ms, audit under 2 s, form under
// 50 ms.
#include "common/Clock.h"
#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "data/u_const.h"
#include "dayend/DayAudit.h"
#include "dayend/DayEndFile.h"
#include "dayend/PeriodReports.h"
#include "dayend/Periods.h"
#include "dayend/ShiftAndDay.h"
#include "dayend/fm_cashBreakdown.h"
#include "dayend/fm_printDayEnd.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Another till: confirms one-line orders on its own connection until told to stop; returns how
// many it placed.
int sellUntil(const std::atomic<bool>& stop, const SiteSettings& settings, int product)
{
    int placed = 0;
    {
        const QSqlDatabase db = SiteDatabases::open(QStringLiteral("other-till"), settings.mainDatabase(),
                                                    settings.databaseUser, settings.databasePassword);
        while (!stop) {
            // An order the day end closed under the till is refused; the till starts the next.
            try {
                const int order = OrderStorage::createOrder(db);
                OrderStorage::addProductLine(db, order, product, psRegularProduct);
                OrderReview::confirmOrder(db, order, soTakeaway, -1);
                ++placed;
            } catch (const DbError&) {
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-till"));
    return placed;
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    const QSqlDatabase db = dm.conx();
    const int product = addBenchProduct(db);
    addBenchOrders(db, product, benchSize(10000), 3, 30, true);
    {
        Transaction t(db);
        Periods::close(db, Periods::current(db, ptDay).key);
        t.commit();
    }
    const Period day = Periods::current(db, ptDay);

    QElapsedTimer clock;
    clock.start();
    const DayEndFile::Export exported = DayEndFile::exportDay(
        db, day.started, day.ended, day.ended, dm.settings().localDataFolder + "DAYEND/", staleOrderAge());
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
    // A second day, ended while another till sells.
    addBenchOrders(db, product, benchSize(10000), 3, 30, true);
    const Period secondDay = Periods::current(db, ptDay);
    std::atomic<bool> stop = false;
    int soldMeanwhile = 0;
    std::thread otherTill([&] { soldMeanwhile = sellUntil(stop, dm.settings(), product); });
    QThread::msleep(200);
    clock.restart();
    const DayEndFile::Export whileSelling =
        DayEndFile::closeAndExport(db, secondDay.key, dm.settings().localDataFolder + "DAYEND/", staleOrderAge());
    const double dayEndWhileSelling = msSince(clock);
    stop = true;
    otherTill.join();

    // The audit of a site with a long history: days of ten orders, each with its day-end file,
    // a day apart so that each file has a name of its own.
    const int days = benchSize(1000) - 2;
    QDateTime dayStart = QDateTime::currentDateTime().addDays(1);
    QElapsedTimer history;
    history.start();
    for (int d = 0; d < days; ++d) {
        addBenchOrders(db, product, 10, 3, 30, true);
        const QDateTime dayEndAt = dayStart.addSecs(12 * 3600);
        // The orders just placed (started now) belong to that day.
        const QDateTime now = QDateTime::currentDateTime();
        Sql::exec(db, "update TB_TRANSACTIONS set STARTED = :S where STARTED between :FROM and :TO",
                  {{"S", dayStart.addSecs(3600)}, {"FROM", now.addSecs(-600)}, {"TO", now.addSecs(600)}});
        DayEndFile::exportDay(db, dayStart, dayEndAt, dayEndAt, dm.settings().localDataFolder + "DAYEND/",
                              staleOrderAge());
        dayStart = dayStart.addDays(1);
    }
    const double historyMs = msSince(history);
    std::vector<double> audits;
    qsizetype historyBreaches = 0;
    for (int i = 0; i < 3; ++i) {
        clock.restart();
        historyBreaches = DayAudit::breaches(db, dm.settings().localDataFolder + "DAYEND/").size();
        audits.push_back(msSince(clock));
    }
    const int allOrders = Sql::scalar(db, "select count(*) from TB_TRANSACTIONS").toInt();
    const int allFiles = int(QDir(dm.settings().localDataFolder + "DAYEND/").entryList({"*.xml"}, QDir::Files).size());

    std::printf("day end of %d orders (file, archive, sweep, printout): %7.0f ms (target < 2000)\n", exported.orders,
                dayEnd);
    std::printf("day end of %d orders while another till sells (%d sold): %7.0f ms (target < 2000)\n",
                whileSelling.orders, soldMeanwhile, dayEndWhileSelling);
    std::printf("reconciliation report of that day:          %7.1f ms (median of 7, target < 200)\n",
                medianMs(reports));
    std::printf("day audit of that day (%lld breaches):         %7.0f ms (target < 2000)\n",
                static_cast<long long>(breaches.size()), audit);
    std::printf("cash declaration form shown:                %7.1f ms (median of 7, target < 50)\n", medianMs(forms));
    std::printf("day audit of %d orders and %d day-end files (%lld breaches): %7.0f ms (median of 3, target < 2000)\n",
                allOrders, allFiles, static_cast<long long>(historyBreaches), medianMs(audits));
    std::printf("day end of a day of 10 orders after %d days:  %7.1f ms each (target < 1000)\n", days,
                days > 0 ? historyMs / days : 0.0);

    // How the day end grows: days of 1,000, 10,000 and 100,000 orders on the same site, each
    // ended on its own.
    std::vector<GrowthRow> dayEndGrowth;
    for (const int size : {1000, 10000, 100000}) {
        addBenchOrders(db, product, benchSize(size), 3, 30, true);
        {
            Transaction t(db);
            Periods::close(db, Periods::current(db, ptDay).key);
            t.commit();
        }
        const Period ended = Periods::current(db, ptDay);
        clock.restart();
        const DayEndFile::Export growth = DayEndFile::exportDay(
            db, ended.started, ended.ended, ended.ended, dm.settings().localDataFolder + "DAYEND/", staleOrderAge());
        printDayEnd(growth.archived);
        dayEndGrowth.push_back({growth.orders, msSince(clock)});
    }
    printGrowth("day end (file, archive, sweep, printout)", "orders", dayEndGrowth);
    return 0;
}
