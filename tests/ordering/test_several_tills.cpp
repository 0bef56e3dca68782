// Several terminals on one embedded site, each with its own connection, placing the first
// orders of a trading day at the same moment.
#include "../support/TempSite.h"
#include "../support/TillRace.h"

#include "data/SiteDatabases.h"
#include "data/SiteSettings.h"
#include "data/Sql.h"
#include "data/dm_main.h"

#include <QSqlDatabase>
#include <barrier>
#include <gtest/gtest.h>
#include <thread>

// Makes four threads, each with its own connection, race to place the first orders after a day is
// closed, and repeats this for six rounds. Every round joins its threads before reading their
// errors, then looks for faults among the 12 orders expected since the last key. At the end there
// must be exactly one type 2 period per round.
TEST(SeveralTills, FirstOrdersOfADayOnSeveralConnectionsGetOneDayAndDistinctNumbers)
{
    TempSite site;
    Tdm& dm = site.start();
    const QSqlDatabase db = site.db();
    const int product = TillRace::addProduct(db);
    const SiteSettings& settings = dm.settings();

    constexpr int kTills = 4, kOrdersEach = 3, kRounds = 6;
    for (int round = 0; round < kRounds; ++round) {
        const int lastKey = TillRace::closeDay(db);
        std::barrier start(kTills);
        std::vector<std::thread> tills;
        std::vector<std::string> errors(kTills);
        for (int till = 0; till < kTills; ++till) {
            // The till number is captured by value because the loop goes on changing it; each
            // thread writes only its own slot in errors, so no lock is needed.
            tills.emplace_back([&, till] {
                const QString name = QStringLiteral("till%1").arg(till);
                try {
                    QSqlDatabase own = SiteDatabases::open(name, settings.mainDatabase(), settings.databaseUser,
                                                           settings.databasePassword);
                    // Connecting happens before the barrier, so differing connection times do not
                    // spread out the first orders.
                    start.arrive_and_wait();
                    TillRace::placeConfirmedOrders(own, kOrdersEach, product);
                    own.close();
                } catch (const std::exception& error) {
                    errors[till] = error.what();
                }
                // The connection object went out of scope with the try block, as Qt wants before a
                // name is removed, and the next round uses the same names again.
                QSqlDatabase::removeDatabase(name);
            });
        }
        for (std::thread& till : tills)
            till.join();
        for (const std::string& error : errors)
            EXPECT_EQ(error, "");
        EXPECT_EQ(TillRace::roundFaults(db, lastKey, kTills * kOrdersEach), QStringList()) << "round " << round;
    }
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_TRANSACTION_PERIODS where PTYPE = 2").toInt(), kRounds);
}
