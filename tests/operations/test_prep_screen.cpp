// The preparation display on a real database: tiles oldest first with their texts, the
// take-away mark, overdue flashing, "Done !", and tiles leaving with their orders.
#include "../support/BurgerMeal.h"
#include "../support/DemoSite.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "common/Clock.h"
#include "data/Sql.h"
#include "data/u_const.h"
#include "operations/PrepOrders.h"
#include "operations/fm_prepScreen.h"
#include "ordering/OrderStorage.h"
#include "ordering/SetMenuOrder.h"
#include "printing/ReceiptText.h"
#include "widgets/TouchInput.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2025, 3, 20), QTime(12, 0));

class PrepScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setSource([] { return kNow; });
    }
    void TearDown() override { Clock::setSource({}); }

    // An order of the origin and status, committed `minutesAgo`, with its lines (SID, quantity);
    // SID 0 stands for the take-away line.
    int order(int origin, int status, int minutesAgo, const QList<std::pair<int, double>>& lines, int dayNumber = 0)
    {
        const int key = Sql::scalar(site.db(),
                                    "insert into TB_TRANSACTIONS (ORIGIN, STATUS, COMMITTED, PRICE) "
                                    "values (:O, :S, :C, 0) returning TAID",
                                    {{"O", origin}, {"S", status}, {"C", kNow.addSecs(-60 * minutesAgo)}})
                            .toInt();
        if (dayNumber > 0)
            Sql::exec(site.db(), "update TB_TRANSACTIONS set DAY_ORDER_NUMBER = :N where TAID = :T",
                      {{"N", dayNumber}, {"T", key}});
        for (const auto& [sid, quantity] : lines)
            Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 1, :Q)",
                      {{"T", key}, {"P", sid == 0 ? 2 : site.productKey(sid)}, {"Q", quantity}});
        return key;
    }
    // A part of an order's tile by its name: "tile", "lb01" (number), "lb02" (age), "lb03"
    // (products), "img" (take-away mark), each followed by the order's key.
    template <typename Part = QWidget>
    static Part* part(QWidget* screen, const char* prefix, int key)
    {
        return screen->findChild<Part*>(QString(prefix) + QString("%1").arg(key, 8, 10, QLatin1Char('0')));
    }
    static QString text(QWidget* screen, const char* prefix, int key)
    {
        return part<QLabel>(screen, prefix, key)->text();
    }
    // The screen area of a 1280x1024 screen below the header: two columns of tiles.
    QWidget* wideArea()
    {
        m_wideArea.resize(1280, 953);
        m_wideArea.show();
        return &m_wideArea;
    }
    int status(int key)
    {
        return Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", key}}).toInt();
    }

    DemoSite site{"[Setup]\nOrderOverdueAfterSeconds=300\n"};

private:
    QWidget m_wideArea;
};

} // namespace

TEST(PrepOrderTexts, HeadersAndProductLines)
{
    EXPECT_EQ(PrepOrders::header(1, 12, "x"), "W 12");
    EXPECT_EQ(PrepOrders::header(2, 1000042, "x"), "I 42");
    EXPECT_EQ(PrepOrders::header(3, 1000042, "x"), "I 42");
    EXPECT_EQ(PrepOrders::header(0, 7, "x"), "D 7");
    EXPECT_EQ(PrepOrders::header(4, 7, "x"), "D 7");
    EXPECT_EQ(PrepOrders::header(9, 7, "as before"), "as before");
    EXPECT_EQ(PrepOrders::productLine(2, "BLT", 51001), " 2x BLT (51001)");
    EXPECT_EQ(PrepOrders::productLine(1, "BLT", 51001), " BLT (51001)");
    EXPECT_EQ(PrepOrders::createdText(kNow.addSecs(-6 * 60 - 30), kNow), "Created 11:53\n(6 min ago)");
    // Paid (31, 32, or payments covering the price) gives 30, unpaid 20; an order no longer shown
    // keeps its status.
    const std::tuple<int, bool, int> done[] = {{10, false, 20}, {15, false, 20}, {15, true, 30},
                                               {31, false, 30}, {32, false, 30}, {20, true, 20},
                                               {30, true, 30},  {98, false, 98}, {0, false, 0}};
    for (const auto& [from, paid, to] : done)
        EXPECT_EQ(PrepOrders::doneStatus(from, paid), to) << from << "/" << paid;
}

TEST_F(PrepScreen, TilesOldestFirstWithTheirTextsAndTheTakeAwayMark)
{
    const int till = order(2, 10, 2, {{1001, 2}}, 1000042);
    const int local = order(0, 15, 8, {{0, 1}, {1601, 1}, {1001, 1}});
    const int finished = order(0, 20, 5, {{1001, 1}}); // not open: no tile
    TfmPrepScreen screen(testArea());
    screen.refresh();
    ASSERT_EQ(screen.orders().size(), 2);
    EXPECT_EQ(screen.orders()[0].taID, local); // committed earlier
    EXPECT_EQ(screen.orders()[1].taID, till);
    EXPECT_EQ(text(&screen, "lb01", till), "I 42");
    EXPECT_EQ(text(&screen, "lb03", till), " 2x BLT (51001)");
    EXPECT_EQ(text(&screen, "lb03", local), " Americano (51601)\n BLT (51001)");
    EXPECT_EQ(text(&screen, "lb02", local), "Created 11:52\n(8 min ago)");
    EXPECT_EQ(screen.orders()[0].serviceOption, 2);
    EXPECT_FALSE(part<QLabel>(&screen, "img", local)->pixmap().isNull());
    EXPECT_TRUE(part<QLabel>(&screen, "img", till)->pixmap().isNull());
    Q_UNUSED(finished);

    // A sit-in line added later does not undo the take-away mark.
    Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, 1, 0, 1)",
              {{"T", local}});
    screen.refresh();
    EXPECT_EQ(screen.orders()[0].serviceOption, 2);

    // The overdue one (8 minutes, over 300 s) flashes on every flash tick; the other does not.
    const QVariant normal = screen.orders()[0].statusPanel->property("colours");
    const QVariant young = screen.orders()[1].statusPanel->property("colours");
    screen.flashTick();
    EXPECT_NE(screen.orders()[0].statusPanel->property("colours"), normal);
    EXPECT_EQ(screen.orders()[1].statusPanel->property("colours"), young);
    screen.flashTick();
    EXPECT_EQ(screen.orders()[0].statusPanel->property("colours"), normal);
    // A refresh tick in the flash's "on" phase holds the flash colours.
    screen.flashTick();
    const QVariant flashing = screen.orders()[0].statusPanel->property("colours");
    screen.refresh();
    EXPECT_EQ(screen.orders()[0].statusPanel->property("colours"), flashing);
    screen.flashTick();
    screen.grab().save(artifactFolder() + "prep-screen.png");

    // "Done !": the till order, not yet paid, is finished (20); its tile goes.
    screen.markDone(till);
    EXPECT_EQ(status(till), 20);
    EXPECT_EQ(screen.orders().size(), 1);
    // An order whose lines are deleted elsewhere leaves on the next refresh.
    Sql::exec(site.db(), "delete from TB_TRANSACTION_LINES where TAID = :T", {{"T", local}});
    screen.refresh();
    EXPECT_TRUE(screen.orders().isEmpty());
}

TEST_F(PrepScreen, ATileShowsEachLinesSizeChangesComponentsAndNotesUnderIt)
{
    const int key = OrderStorage::createOrder(site.db());
    OrderStorage::addLocationLine(site.db(), key, 2);
    addBurgerMeal(site, key);
    const int latte = OrderStorage::addProductLine(site.db(), key, site.productKey(1603), 3, 0);
    OrderStorage::setLineNotes(site.db(), latte, "Oat milk\r\nExtra hot");
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 32, COMMITTED = :C where TAID = :T",
              {{"C", kNow}, {"T", key}});
    TfmPrepScreen screen(testArea());
    screen.show();
    screen.refresh();
    ASSERT_EQ(screen.orders().size(), 1);
    EXPECT_EQ(text(&screen, "lb03", key).split('\n'), (QStringList{
                                                          " Classic Burger Meal (52201)",
                                                          "      + Mature Cheddar",
                                                          "      - Lettuce",
                                                          "      No sauce",
                                                          "      Sea Salt Crisps (51701)",
                                                          "      Cola 330ml (51503)",
                                                          " Lg Latte (51603)",
                                                          "      Oat milk",
                                                          "      Extra hot",
                                                      }));
    part(&screen, "tile", key)->grab().save(artifactFolder() + "prep-tile-burger-meal.png");
}

// Tiles stand side by side, oldest first in reading order; a tap on any part of one offers its
// menu; orders past the bottom of the screen are announced, and a tap on that shows the newest.
TEST_F(PrepScreen, TilesFlowInColumnsAndOrdersBelowTheScreenAreAnnounced)
{
    QList<int> keys;
    for (int i = 0; i < 16; ++i)
        keys << order(0, 10, 16 - i, {{1001, 1}});
    TfmPrepScreen screen(wideArea());
    screen.show();
    screen.refresh();
    waitFor(50);
    const auto tileOf = [&](int key) { return part(&screen, "tile", key); };
    // 1280 pixels wide: two columns.
    EXPECT_EQ(tileOf(keys[0])->y(), tileOf(keys[1])->y());
    EXPECT_LT(tileOf(keys[0])->x(), tileOf(keys[1])->x());
    EXPECT_GT(tileOf(keys[2])->y(), tileOf(keys[0])->y());
    EXPECT_EQ(tileOf(keys[2])->x(), tileOf(keys[0])->x());

    ASSERT_TRUE(screen.cmMoreBelow->isVisible());
    screen.grab().save(artifactFolder() + "prep-screen-columns.png");
    const QRect seen(QPoint(0, screen.pg1->verticalScrollBar()->value()), screen.pg1->viewport()->size());
    int below = 0;
    for (int key : keys)
        below += tileOf(key)->y() >= seen.bottom() ? 1 : 0;
    ASSERT_GT(below, 0);
    EXPECT_EQ(screen.cmMoreBelow->text(), QString("%1 more orders below: tap to see the newest").arg(below));
    screen.cmMoreBelow->click();
    waitFor(50);
    const QRect newest = tileOf(keys.last())->geometry();
    const int top = screen.pg1->verticalScrollBar()->value();
    EXPECT_GE(newest.top(), top);
    EXPECT_LE(newest.bottom(), top + screen.pg1->viewport()->height());
    EXPECT_FALSE(screen.cmMoreBelow->isVisible());
    // The oldest orders, now above the top, are announced as those below were.
    ASSERT_TRUE(screen.cmMoreAbove->isVisible());
    const int scrolledTo = screen.pg1->verticalScrollBar()->value();
    int above = 0;
    for (int key : keys)
        above += tileOf(key)->geometry().bottom() < scrolledTo ? 1 : 0;
    ASSERT_GT(above, 0);
    EXPECT_EQ(screen.cmMoreAbove->text(), QString("%1 older orders above: tap to see the oldest").arg(above));
    screen.cmMoreAbove->click();
    waitFor(50);
    EXPECT_EQ(screen.pg1->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(screen.cmMoreAbove->isVisible());
    EXPECT_TRUE(screen.cmMoreBelow->isVisible());
    screen.cmMoreBelow->click();
    waitFor(50);

    // The tile's number is as good a place to tap as its products.
    waitFor(TouchInput::kDoubleTapMs + 50);
    auto* number = part<QLabel>(&screen, "lb01", keys.last());
    tapRepeatedly(number, number->rect().center(), 1, 0);
    waitFor(100);
    ASSERT_TRUE(screen.pop1->isVisible());
    screen.pop1->actions().first()->trigger();
    screen.pop1->close();
    EXPECT_EQ(status(keys.last()), 20);
    screen.close();
}

TEST_F(PrepScreen, DoneNeverMarksAnUnpaidOrderPaidNorOverwritesANewerStatus)
{
    const int suspended = order(4, 15, 3, {{1001, 1}});
    const int paidHere = order(4, 15, 3, {{1001, 1}});
    // Paid in cash with change: 5.00 tendered, 0.65 change, -0.02 rounding against 4.33.
    Sql::exec(site.db(), "update TB_TRANSACTIONS set PRICE = 4.33 where TAID = :T", {{"T", paidHere}});
    for (const auto& [mode, amount] : {std::pair{1, 5.00}, {9000, 0.65}, {85, 0.02}})
        Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, :M, :A)",
                  {{"T", paidHere}, {"M", mode}, {"A", amount}});
    const int paidMeanwhile = order(4, 15, 3, {{1001, 1}});
    const int cancelledMeanwhile = order(0, 10, 3, {{1001, 1}});
    TfmPrepScreen screen(testArea());
    screen.refresh();
    ASSERT_EQ(screen.orders().size(), 4);
    // Another till pays one and cancels another while their tiles still show.
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 32 where TAID = :T", {{"T", paidMeanwhile}});
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 98 where TAID = :T", {{"T", cancelledMeanwhile}});
    for (const int key : {suspended, paidHere, paidMeanwhile, cancelledMeanwhile})
        screen.markDone(key);
    EXPECT_EQ(status(suspended), 20);
    EXPECT_EQ(status(paidHere), 30);
    EXPECT_EQ(status(paidMeanwhile), 30); // paid, then done
    EXPECT_EQ(status(cancelledMeanwhile), 98);
}

// The kitchen finishes a counter order before it is paid: paying (or suspending) it afterwards
// leaves it finished, never back on the display as a new tile.
TEST_F(PrepScreen, AnOrderTheKitchenFinishedStaysFinishedWhenItIsPaidOrSuspended)
{
    const std::tuple<const char*, int, int> cases[] = {
        {"paid", taPaidLocally, taPaid},
        {"suspended", taStaffTaken, taCompleted},
    };
    for (const auto& [name, asked, becomes] : cases) {
        const int key = order(4, 10, 2, {{1001, 1}}, 3);
        PrepOrders::markDone(site.db(), key);
        ASSERT_EQ(status(key), taCompleted) << name;
        SetMenuOrder::setStatus(site.db(), key, asked);
        EXPECT_EQ(status(key), becomes) << name;
        for (const PrepOrder& shown : PrepOrders::open(site.db()))
            EXPECT_NE(shown.orderKey, key) << name;
    }
}

// The kitchen knows where the food goes: a sit-in order's table stands first on its tile and
// on its kitchen ticket.
TEST_F(PrepScreen, ASitInOrdersTableStandsOnItsTileAndItsTicket)
{
    const int atTable = SetMenuOrder::createOrder(site.db(), 5, 5, soSitIn);
    const int takeOut = SetMenuOrder::createOrder(site.db(), 5, -1, soTakeaway);
    for (const int key : {atTable, takeOut}) {
        SetMenuOrder::addUpdateProduct(site.db(), key, site.productKey(1001), 0, 0, -1);
        Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 32, COMMITTED = :C where TAID = :T",
                  {{"C", kNow}, {"T", key}});
    }
    TfmPrepScreen screen(testArea());
    screen.refresh();
    EXPECT_EQ(text(&screen, "lb03", atTable).split('\n'), (QStringList{" Table 5", " BLT (51001)"}));
    EXPECT_EQ(text(&screen, "lb03", takeOut).split('\n'), (QStringList{" BLT (51001)"}));
    const QStringList ticket = ReceiptText::preparationTicket(site.db(), atTable, kNow);
    ASSERT_GE(ticket.size(), 6);
    EXPECT_TRUE(ticket[3].startsWith("<h2>Order #")) << ticket[3].toStdString();
    EXPECT_EQ(ticket.mid(4, 2), (QStringList{"<h2>Table 5", " "}));
    EXPECT_FALSE(ReceiptText::preparationTicket(site.db(), takeOut, kNow).join('\n').contains("Table"));
}

// After a day end the display shows the new day's orders only, never two "D 1" side by side.
TEST_F(PrepScreen, ADayEndLeavesNoTileOfTheClosedDay)
{
    const int yesterday = order(4, 32, 60, {{1001, 1}}, 1);
    Sql::exec(site.db(),
              "insert into TB_TRANSACTION_PERIODS (TAPID, PNO, PTYPE, STARTED, ENDED) "
              "values (next value for GEN_TAPID, 1, 2, :S, :E)",
              {{"S", kNow.addSecs(-7200)}, {"E", kNow.addSecs(-1800)}});
    const int today = order(4, 32, 5, {{1001, 1}}, 1);
    TfmPrepScreen screen(testArea());
    screen.refresh();
    ASSERT_EQ(screen.orders().size(), 1);
    EXPECT_EQ(screen.orders()[0].taID, today);
    EXPECT_EQ(status(yesterday), 32); // its status is left as it was
}

TEST_F(PrepScreen, ATileGrowsToFitItsProducts)
{
    const int small = order(0, 10, 1, {{1001, 1}});
    const int large = order(0, 10, 1, {{1001, 1}, {1002, 1}, {1003, 1}, {1004, 1}, {1005, 1}, {1006, 1}, {1007, 1}});
    TfmPrepScreen screen(testArea());
    screen.refresh();
    const auto height = [&](int key) { return part(&screen, "tile", key)->height(); };
    EXPECT_EQ(height(small), 120);
    EXPECT_GT(height(large), 120);
}

// Lines of two orders added in turn, and ingredients chosen across lines in turn: each tile
// has its own lines in the order they were added, each line its own choices in the order
// they were made.
TEST_F(PrepScreen, InterleavedLinesAndChoicesStayWithTheirOwnLineInTheirOrder)
{
    const int first = order(0, 10, 3, {{1001, 1}});
    const int second = order(0, 10, 2, {{1002, 1}});
    Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 1, 1)",
              {{"T", first}, {"P", site.productKey(1003)}});
    const auto lineOf = [&](int key, int sid) {
        return Sql::scalar(site.db(), "select TALID from TB_TRANSACTION_LINES where TAID = :T and PID = :P",
                           {{"T", key}, {"P", site.productKey(sid)}})
            .toInt();
    };
    QStringList names;
    SqlCursor ingredient(Sql::exec(site.db(), "select first 4 IID, DESCRIPTION from TB_INGREDIENTS order by IID"));
    QList<int> ids;
    while (ingredient.next()) {
        ids << ingredient.integer("IID");
        names << ingredient.text("DESCRIPTION");
    }
    ASSERT_EQ(ids.size(), 4);
    // Chosen in this order: a removal on the second order's line, an extra on the first
    // order's last line, then one of each on the first order's first line.
    const std::tuple<int, int, int> chosen[] = {
        {lineOf(second, 1002), ids[0], 0},
        {lineOf(first, 1003), ids[1], 2},
        {lineOf(first, 1001), ids[2], 2},
        {lineOf(first, 1001), ids[3], 0},
    };
    for (const auto& [line, iid, qdef] : chosen)
        Sql::exec(site.db(), "insert into TB_LINE_INGREDIENTS (TALID, IID, QDEF) values (:L, :I, :Q)",
                  {{"L", line}, {"I", iid}, {"Q", qdef}});
    TfmPrepScreen screen(testArea());
    screen.refresh();
    const QString in = "      ";
    const QString third =
        Sql::scalar(site.db(), "select DESCRIPTION from TB_PRODUCTS where PID = :P", {{"P", site.productKey(1003)}})
            .toString();
    EXPECT_EQ(text(&screen, "lb03", first).split('\n'),
              (QStringList{" BLT (51001)", in + "+ " + names[2], in + "- " + names[3], " " + third + " (51003)",
                           in + "+ " + names[1]}));
    EXPECT_EQ(text(&screen, "lb03", second).split('\n').mid(1), (QStringList{in + "- " + names[0]}));
}

// Tiles keep reading order as orders come and go, and a tile whose order grows grows with it,
// whether or not any tile moved.
TEST_F(PrepScreen, TilesKeepTheirPlacesAsOrdersComeGoAndGrow)
{
    QList<int> keys;
    for (int i = 0; i < 3; ++i)
        keys << order(0, 10, 10 - i, {{1001, 1}});
    TfmPrepScreen screen(wideArea());
    screen.show();
    screen.refresh();
    waitFor(50);
    const auto placeOf = [&](int key) {
        QWidget* tile = part(&screen, "tile", key);
        return tile ? tile->pos() : QPoint(-1, -1);
    };
    const QPoint left = placeOf(keys[0]), right = placeOf(keys[1]), below = placeOf(keys[2]);
    ASSERT_LT(left.x(), right.x());
    ASSERT_GT(below.y(), left.y());
    ASSERT_EQ(below.x(), left.x());

    screen.refresh(); // nothing changed: nothing moves
    waitFor(50);
    EXPECT_EQ(placeOf(keys[1]), right);
    keys << order(0, 10, 1, {{1001, 1}}); // a new order takes the next place
    screen.refresh();
    waitFor(50);
    EXPECT_EQ(placeOf(keys[3]).x(), right.x());
    EXPECT_EQ(placeOf(keys[3]).y(), below.y());

    screen.markDone(keys[0]); // the others move up a place
    waitFor(50);
    EXPECT_EQ(placeOf(keys[1]), left);
    EXPECT_EQ(placeOf(keys[2]), right);
    EXPECT_EQ(placeOf(keys[3]), below);

    QWidget* grown = part(&screen, "tile", keys[2]);
    const int before = grown->height();
    for (const int sid : {1002, 1003, 1004, 1005, 1006, 1007})
        Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 1, 1)",
                  {{"T", keys[2]}, {"P", site.productKey(sid)}});
    screen.refresh();
    waitFor(50);
    EXPECT_GT(grown->height(), before);
    EXPECT_EQ(placeOf(keys[1]).x(), left.x()); // still beside it, in the taller row
    EXPECT_LT(placeOf(keys[1]).y(), grown->geometry().bottom());
    EXPECT_EQ(placeOf(keys[3]).x(), left.x());
    EXPECT_GE(placeOf(keys[3]).y(), grown->geometry().bottom()); // pushed down by the taller row
    screen.close();
}

TEST_F(PrepScreen, NothingFlashesWithoutAnOverdueTime)
{
    site.writeSettings("[Setup]\nOrderOverdueAfterSeconds=0\n");
    order(0, 10, 60, {{1001, 1}});
    TfmPrepScreen screen(testArea());
    screen.refresh();
    const QVariant normal = screen.orders()[0].statusPanel->property("colours");
    screen.flashTick();
    EXPECT_EQ(screen.orders()[0].statusPanel->property("colours"), normal);
    const int local = screen.orders()[0].taID;
    screen.markDone(local);
    EXPECT_EQ(status(local), 20);
}

TEST_F(PrepScreen, AnOrderConfirmedOnAnotherConnectionShowsWithoutWaitingForTheRefresh)
{
    TfmPrepScreen screen(testArea());
    screen.show();
    ASSERT_TRUE(
        UiScript().runUntil([&] { return screen.orders().isEmpty() && screen.Timer1->interval() == 1000; }, 5000));
    waitFor(100); // just after the first refresh: the next one is six seconds away
    // Another till: its own connection to the same database.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(site.db(), "other-till");
    ASSERT_TRUE(other.open());
    const int key = Sql::scalar(other,
                                "insert into TB_TRANSACTIONS (ORIGIN, STATUS, COMMITTED, PRICE) "
                                "values (0, 10, :C, 0) returning TAID",
                                {{"C", kNow}})
                        .toInt();
    Sql::exec(other, "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 1, 1)",
              {{"T", key}, {"P", site.productKey(1001)}});
    other.close();
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(UiScript().runUntil([&] { return screen.orders().size() == 1; }, 3000));
    EXPECT_LT(clock.elapsed(), 1500) << "shown by the order event, not by the six-second refresh";
    screen.close();
}

TEST_F(PrepScreen, AQuickDoubleTapOnATileLeavesDoneOffered)
{
    const int key = order(0, 10, 1, {{1001, 1}});
    TfmPrepScreen screen(testArea());
    screen.show();
    screen.refresh();
    waitFor(TouchInput::kDoubleTapMs + 50); // the screen itself has settled
    auto* products = part<QLabel>(&screen, "lb03", key);
    tapRepeatedly(products, products->rect().center(), 2, 120);
    waitFor(100);
    EXPECT_TRUE(screen.pop1->isVisible()); // the second tap neither closed the menu nor chose from it
    EXPECT_EQ(status(key), 10);
    screen.pop1->close();
    screen.close();
}

// While a tile's menu is open the tiles stay as they are (an order arriving waits); closing the
// menu refreshes them at once, not at the next six-second refresh.
TEST_F(PrepScreen, ClosingTheTileMenuRefreshesAtOnce)
{
    const int first = order(0, 10, 1, {{1001, 1}});
    TfmPrepScreen screen(testArea());
    screen.show();
    screen.refresh();
    waitFor(TouchInput::kDoubleTapMs + 50);
    auto* products = part<QLabel>(&screen, "lb03", first);
    tapRepeatedly(products, products->rect().center(), 1, 0);
    waitFor(100);
    ASSERT_TRUE(screen.pop1->isVisible());
    order(0, 10, 0, {{1601, 1}});
    waitFor(300);
    EXPECT_EQ(screen.orders().size(), 1) << "refilled under the open menu";
    screen.pop1->close();
    EXPECT_TRUE(UiScript().runUntil([&] { return screen.orders().size() == 2; }, 2000));
    screen.close();
}
