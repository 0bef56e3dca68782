#pragma once

#include "data/Sql.h"
#include "data/dm_main.h"
#include "platform/AppPaths.h"
#include "platform/LocalTimeZone.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

// Benchmarks run headless unless a platform is chosen (QT_QPA_PLATFORM).
inline void useOffscreenScreensUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// How much work a benchmark does: `full`, or a hundredth of it (at least one) when
// ORVANTA_BENCH_SMALL is set, as the test suite runs every benchmark so that one that crashes
// cannot land. Figures of a small run are no measurement.
inline int benchSize(int full)
{
    return qEnvironmentVariableIsSet("ORVANTA_BENCH_SMALL") ? std::max(1, full / 100) : full;
}

// Milliseconds since the clock was started.
inline double msSince(const QElapsedTimer& clock) { return double(clock.nsecsElapsed()) / 1e6; }

// The middle value of a series of timings.
inline double medianMs(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median time of `runs` runs of `work`.
template <typename Work>
double medianOfRuns(int runs, Work&& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        work();
        times.push_back(msSince(clock));
    }
    return medianMs(times);
}

// One size of a table of how a cost grows with the work: how many items, and the time taken.
struct GrowthRow {
    int items = 0;
    double ms = 0;
};

// Prints how a cost grows: each size with its time, its time per item, and that per-item time
// against the smallest size's, so that a cost growing faster than the work shows at once
// (about 1.0 for a cost in step with the work).
inline void printGrowth(const char* what, const char* item, const std::vector<GrowthRow>& rows)
{
    std::printf("%s, by the number of %s:\n", what, item);
    for (const GrowthRow& row : rows) {
        const double perItem = row.ms / std::max(1, row.items);
        const double first = rows.front().ms / std::max(1, rows.front().items);
        std::printf("  %8d %-8s %9.1f ms  %9.2f us each  (x%.2f per item against %d)\n", row.items, item, row.ms,
                    perItem * 1000, first > 0 ? perItem / first : 0.0, rows.front().items);
    }
}

// A temporary site folder whose shared settings area and message folder stay inside it.
class BenchSite {
public:
    BenchSite()
    {
        qputenv("ORVANTA_REGISTRY_DIR", (dir.path() + "/registry").toLocal8Bit());
        qputenv("ORVANTA_BUS_DIR", (dir.path() + "/bus").toLocal8Bit());
    }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// Points the program at the bench site and creates it (databases and start-up rows).
inline std::unique_ptr<Tdm> prepareSite(const BenchSite& site)
{
    AppPaths::setProgramName("Orvanta");
    AppPaths::setSiteFolder(site.path());
    auto module = std::make_unique<Tdm>();
    module->PerformDBChecks();
    return module;
}

// The start the database benchmarks share: headless screens (chosen before the application
// object is made, hence the comma in its initialiser), the application object and a fresh site
// with its data module.
class BenchProgram {
public:
    BenchProgram(int& argc, char** argv)
        : m_app((useOffscreenScreensUnlessSet(), LocalTimeZone::readOnce(), argc), argv), m_dm(prepareSite(m_site))
    {}
    Tdm& dm() { return *m_dm; }
    QString sitePath() const { return m_site.path(); }

private:
    QApplication m_app;
    BenchSite m_site;
    std::unique_ptr<Tdm> m_dm;
};

// A department and one product of it (SID 1) to fill orders with; returns the product's key.
inline int addBenchProduct(const QSqlDatabase& db)
{
    Sql::exec(db, "insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (1, 'Deli', 101, 'Y')");
    Sql::exec(db, "insert into TB_PRODUCTS (SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, IS_ACTIVE) "
                  "values (1, 1001, 1, 1, 'Sandwich & Coffee', 2.5, 'Y')");
    return Sql::scalar(db, "select PID from TB_PRODUCTS where SID = 1").toInt();
}

// Committed take-out orders of the status, each with `linesEach` lines of the product at 2.50 and,
// when `paid`, a cash payment of their total; written in one transaction as fast as the
// database takes them.
inline void addBenchOrders(const QSqlDatabase& db, int product, int orders, int linesEach, int status, bool paid)
{
    Transaction t(db);
    PreparedStatements statements(db);
    for (int i = 0; i < orders; ++i) {
        const int order = statements
                              .scalar("insert into TB_TRANSACTIONS (STATUS, COMMITTED, PRICE, ORIGIN) "
                                      "values (:S, 'now', 0, 0) returning TAID",
                                      {{"S", status}})
                              .toInt();
        statements.exec("insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, STATUS, QTY) values (:T, 2, 0, 5, 1)",
                        {{"T", order}});
        for (int line = 0; line < linesEach; ++line)
            statements.exec("insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 2.5, 1)",
                            {{"T", order}, {"P", product}});
        if (paid)
            statements.exec("insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 1, :A)",
                            {{"T", order}, {"A", 2.5 * linesEach}});
    }
    t.commit();
}
