// Staff and kitchen figures: the staff board refreshed with 200 active orders, the preparation
// display refreshed with 100 tiles of 5 lines with their modifiers and one flash tick, the
// journal read for 10,000 rows, and an order confirmed on one connection reaching the display
// on another; and how the board (50 to 1,000 orders), the display (20 to 300 tiles) and the
// journal (10,000 and 100,000 rows) grow.
// Targets: board and display refresh within a frame (16.7 ms), flash tick under 5 ms, journal
// under 200 ms, confirmation to display under one second.
#include "common/Clock.h"
#include "data/OrderEvents.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "operations/JournalText.h"
#include "operations/PrepOrders.h"
#include "operations/fm_deliStaff.h"
#include "operations/fm_prepScreen.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <vector>

namespace {

int addBenchIngredient(const QSqlDatabase& db, int product, const char* name, double extraPrice)
{
    const int ingredient =
        Sql::scalar(db, "insert into TB_INGREDIENTS (DESCRIPTION) values (:D) returning IID", {{"D", name}}).toInt();
    Sql::exec(db, "insert into TB_PRODUCT_INGREDIENTS (PID, IID, EXTRA_PRICE) values (:P, :I, :E)",
              {{"P", product}, {"I", ingredient}, {"E", extraPrice}});
    return ingredient;
}

// The lines of open orders that have no modifiers yet get a left-out and an extra ingredient,
// and each such order's first line a note.
void addModifiersToNewOrders(const QSqlDatabase& db, int leftOut, int extra)
{
    Transaction t(db);
    Sql::exec(db, "update TB_TRANSACTION_LINES l set l.NOTES = 'No salt, cut in half' where l.PID > 2 and l.TALID = "
                  "(select min(f.TALID) from TB_TRANSACTION_LINES f where f.TAID = l.TAID and f.PID > 2) and "
                  "not exists (select 1 from TB_LINE_INGREDIENTS li where li.TALID = l.TALID) and "
                  "l.TAID in (select TAID from TB_TRANSACTIONS where STATUS = 10)");
    for (const auto& [ingredient, qdef] : {std::pair{extra, 2}, std::pair{leftOut, 0}})
        Sql::exec(db,
                  "insert into TB_LINE_INGREDIENTS (TALID, IID, QDEF) select l.TALID, :I, :Q "
                  "from TB_TRANSACTION_LINES l where l.PID > 2 and "
                  "l.TAID in (select TAID from TB_TRANSACTIONS where STATUS = 10) and "
                  "not exists (select 1 from TB_LINE_INGREDIENTS li where li.TALID = l.TALID and li.QDEF = :Q2)",
                  {{"I", ingredient}, {"Q", qdef}, {"Q2", qdef}});
    t.commit();
}

} // namespace

int main(int argc, char** argv)
{
    BenchProgram program(argc, argv);
    Tdm& dm = program.dm();
    const QSqlDatabase db = dm.conx();
    const int product = addBenchProduct(db);
    QWidget area;
    area.resize(1024, 697);
    area.show();

    // The board: 50, 200 and 1,000 active orders (new ones, two items each).
    std::vector<GrowthRow> boardGrowth;
    double board200 = 0;
    {
        TfmDeliStaff staff(&area, 1, [](int, int) { return 0; });
        int active = 0;
        for (const int size : {50, 200, 1000}) {
            addBenchOrders(db, product, benchSize(size) - active, 2, 10, false);
            active = benchSize(size);
            boardGrowth.push_back({active, medianOfRuns(7, [&] { staff.Timer1Timer(); })});
            if (size == 200)
                board200 = boardGrowth.back().ms;
        }
    }
    Sql::exec(db, "update TB_TRANSACTIONS set STATUS = 20");

    // The display: 20, 100 and 300 open orders of 5 lines, each line with a left-out and an
    // extra ingredient and each order's first line with a note; the 100 stay for the figures after.
    const int leftOut = addBenchIngredient(db, product, "Tomato", 0);
    const int extra = addBenchIngredient(db, product, "Cheese", 0.5);
    std::vector<GrowthRow> displayGrowth;
    double display100 = 0;
    std::vector<double> flash;
    QString latency = "not measured: order events unavailable";
    {
        TfmPrepScreen prep(&area);
        int open = 0;
        for (const int size : {20, 100, 300}) {
            addBenchOrders(db, product, benchSize(size) - open, 5, 10, false);
            addModifiersToNewOrders(db, leftOut, extra);
            open = benchSize(size);
            displayGrowth.push_back({open, medianOfRuns(7, [&] {
                                         prep.refresh();
                                         QApplication::processEvents();
                                     })});
            if (size == 100)
                display100 = displayGrowth.back().ms;
        }
        // Every tile overdue: an overdue time set, and the clock an hour on.
        QFile settings(program.sitePath() + "/Orvanta.dat");
        settings.open(QIODevice::Append);
        settings.write("\n[Setup]\nOrderOverdueAfterSeconds=300\n");
        settings.close();
        Clock::setSource([] { return QDateTime::currentDateTime().addSecs(3600); });
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer clock;
            clock.start();
            prep.flashTick();
            flash.push_back(msSince(clock));
        }
        const QStringList firstTile = PrepOrders::open(db).value(0).products;
        for (const char* shown : {"+ Cheese", "- Tomato", "No salt, cut in half"})
            if (!firstTile.join('\n').contains(shown))
                std::printf("(the display's first tile does not show \"%s\")\n", shown);
        if (prep.orders().isEmpty() || !prep.orders().first().flashOn == (flash.size() % 2 == 1))
            std::printf("(the flash ticks did not flash the tiles)\n");
        Clock::setSource({});

        // Confirmation on another connection to the display's refresh.
        prep.show();
        QApplication::processEvents();
        OrderEvents events(db);
        if (events.listening()) {
            QSqlDatabase till = QSqlDatabase::cloneDatabase(db, "bench-till");
            till.open();
            bool seen = false;
            QObject::connect(&events, &OrderEvents::changed, [&] { seen = true; });
            QElapsedTimer clock;
            clock.start();
            Sql::exec(till,
                      "update TB_TRANSACTIONS set STATUS = 15 where TAID = (select max(TAID) from TB_TRANSACTIONS)");
            while (!seen && clock.elapsed() < 5000)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
            latency = seen ? QString::number(msSince(clock), 'f', 1) + " ms" : QString("no event within 5 s");
            till.close();
        }
        prep.close();
    }

    // The journal: 10,000 and 100,000 rows of today.
    std::vector<GrowthRow> journalGrowth;
    const QDate today = QDate::currentDate();
    int rows = 0;
    for (const int size : {10000, 100000}) {
        {
            Transaction t(db);
            PreparedStatements statements(db);
            for (; rows < benchSize(size); ++rows)
                statements.exec(
                    "insert into TB_JOURNAL (TAID, JTYPE, JSUBTYPE, DESCRIPTION) values (:T, 20, 1, 'Sandwich')",
                    {{"T", rows}});
            t.commit();
        }
        journalGrowth.push_back({rows, medianOfRuns(7, [&] {
                                     JournalText::between(db, QDateTime(today, QTime(0, 0)),
                                                          QDateTime(today, QTime(23, 59, 59, 999)));
                                 })});
    }

    std::printf("staff board refresh, 200 active orders:    %7.1f ms (median of 7, target < 16.7)\n", board200);
    std::printf("preparation display refresh, 100 tiles with modifiers: %7.1f ms (median of 7, target < 16.7)\n",
                display100);
    std::printf("preparation display flash tick:            %7.2f ms (median of 7, target < 5)\n", medianMs(flash));
    std::printf("journal of 10,000 rows read:               %7.1f ms (median of 7, target < 200)\n",
                journalGrowth.front().ms);
    std::printf("order confirmed on another connection to its event: %s (target < 1000 ms)\n", qPrintable(latency));
    printGrowth("staff board refresh (median of 7)", "orders", boardGrowth);
    printGrowth("preparation display refresh (median of 7)", "tiles", displayGrowth);
    printGrowth("journal read (median of 7)", "rows", journalGrowth);
    return 0;
}
