// The staff order board: its texts and colours, taking orders (and losing the race for one),
// cancelling, and the list with every active order.
#include "../support/Contrast.h"
#include "../support/DemoSite.h"
#include "../support/PrintoutImages.h"
#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"

#include "common/Clock.h"
#include "data/Sql.h"
#include "operations/StaffBoard.h"
#include "operations/fm_deliStaff.h"
#include "operations/fm_prepScreen.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "printing/fm_printReceipt.h"
#include "widgets/AdvDialogs.h"
#include "widgets/QN40StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the staff order board and the rules behind it against a demo database with the clock held
// at noon. Orders mostly go in as plain SQL rows; a refresh through Timer1Timer fills the grid, a
// row is found again by its order key, and a menu item is opened and triggered as a tap would.
// Results are then read from two sides, the grid's cells and colours and the order's stored
// STATUS, because the board can lag behind the database until it refreshes. Message boxes are
// answered by a scripted service, except in one test that needs a real modal question.
const QDateTime kNow(QDate(2025, 3, 20), QTime(12, 0));

// The clock source is shared by the whole program, so TearDown must put the default back or later
// tests would still read noon. The site is declared before the dialogs, so it is built first and
// destroyed last.
class Board : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setSource([] { return kNow; });
    }
    void TearDown() override { Clock::setSource({}); }

    // An order with its status, take-out line and products (head-office numbers).
    int order(int status, const QList<int>& products, int takenBy = 0)
    {
        // Committed 300 seconds before the fixed clock, so a waiting order reads "05:00" however
        // long the test takes. No day number is written here: tests that depend on a particular
        // one update DAY_ORDER_NUMBER themselves, and others read back what is stored.
        const int key = Sql::scalar(site.db(),
                                    "insert into TB_TRANSACTIONS (STATUS, COMMITTED, PRICE, OPID) "
                                    "values (:S, :C, 0, :O) returning TAID",
                                    {{"S", status}, {"C", kNow.addSecs(-300)}, {"O", takenBy}})
                            .toInt();
        // This line makes the board say "Take out". It is not counted as an item: an order with
        // two products shows "2", not "3". An order made with no products still has this line, yet
        // has nothing for the kitchen.
        Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, STATUS, QTY) values (:T, 2, 0, 5, 1)",
                  {{"T", key}});
        for (int sid : products)
            Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 1, 1)",
                      {{"T", key}, {"P", site.productKey(sid)}});
        return key;
    }
    int status(int key)
    {
        return Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", key}}).toInt();
    }
    // Looked up afresh at each use, because a refresh can move rows. The result is negative when
    // the order is not on the board, which is how the tests check that a row has gone.
    static int rowOf(TfmDeliStaff& board, int key) { return board.sg->FindRow("TAID", QString::number(key)); }

    DemoSite site;
    ScriptedDialogs dialogs;
};

} // namespace

TEST(StaffBoardRules, WaitingTimesLocationsAndRowKinds)
{
    // Hours and days appear once they are needed: 300 s is "05:00", 5400 s is "01:30:00", and 26
    // hours is one day and two hours, "1 02:00:00". The status can override the time: 20 shows
    // nothing, while 30 and 32 show "Paid" after the same 300 s.
    const struct {
        int seconds;
        int status;
        const char* shown;
    } waits[] = {{300, 10, "05:00"}, {5400, 15, "01:30:00"}, {26 * 3600, 10, "1 02:00:00"},
                 {59, 14, "00:59"},  {300, 20, ""},          {300, 32, "Paid"},
                 {300, 30, "Paid"}};
    for (const auto& w : waits)
        EXPECT_EQ(StaffBoard::waitingTime(kNow.addSecs(-w.seconds), kNow, w.status), w.shown) << w.seconds;
    // The first argument is the service option, the second the table, with -1 for no table. A
    // table counts for sitting in; with option 2 table 7 is ignored, and an option of 0 reads as
    // take out.
    EXPECT_EQ(StaffBoard::location(1, -1), "Sit in");
    EXPECT_EQ(StaffBoard::location(1, 7), "Table 7");
    EXPECT_EQ(StaffBoard::location(2, 7), "Take out");
    EXPECT_EQ(StaffBoard::location(0, -1), "Take out");
    using K = StaffBoard::RowKind;
    // Arguments are the order's status, the operator who holds it and the operator at the board.
    // Ownership separates the two kinds of status 15; at status 30 the order is finished even
    // though operator 5 holds it and is looking.
    EXPECT_EQ(StaffBoard::rowKind(10, 0, 5), K::NewOrder);
    EXPECT_EQ(StaffBoard::rowKind(15, 5, 5), K::TakenByMe);
    EXPECT_EQ(StaffBoard::rowKind(15, 6, 5), K::TakenBySomeoneElse);
    EXPECT_EQ(StaffBoard::rowKind(30, 5, 5), K::Finished);
}

TEST_F(Board, TheSecondOperatorToTakeAnOrderIsRefused)
{
    const int key = order(10, {1001});
    // Taking moves the order from 10 to 15 and stores the operator in OPID. The refused attempt by
    // operator 6 must leave OPID at 5, which the last check reads from the database.
    EXPECT_TRUE(StaffBoard::takeOrder(site.db(), key, 5));
    EXPECT_FALSE(StaffBoard::takeOrder(site.db(), key, 6));
    EXPECT_TRUE(StaffBoard::takeOrder(site.db(), key, 5)); // the operator's own order: continued
    EXPECT_EQ(status(key), 15);
    EXPECT_EQ(Sql::scalar(site.db(), "select OPID from TB_TRANSACTIONS where TAID = :T", {{"T", key}}).toInt(), 5);
}

TEST_F(Board, RowsTextsColoursAndTheMenu)
{
    // Five orders, three of them on the board by default: statuses 10 and 15 show, 30 waits for
    // the list of every active order, and 98 stays out of both.
    const int single = order(10, {1001});
    const int multiple = order(15, {1001, 1601}, 5);
    const int someoneElse = order(15, {1601}, 6);
    const int paid = order(30, {1001});
    const int cancelled = order(98, {1001});
    QList<int> opened;
    // Stands in for the order screen: it records the key it is given and returns at once, so the
    // test can tell which order would have been opened, and how often.
    TfmDeliStaff board(testArea(), 5, [&](int, int key) {
        opened << key;
        return 0;
    });
    ASSERT_TRUE(board.Timer1Timer());
    EXPECT_EQ(board.sg->RecordCount(), 3);
    // The cell holds the order number, " - " and then the product name. Taking the part after the
    // separator keeps the check independent of the number the order got.
    EXPECT_EQ(board.sg->GetCell("ORDER_NUMBER", rowOf(board, single)).section(" - ", 1), "BLT");
    EXPECT_TRUE(board.sg->GetCell("ORDER_NUMBER", rowOf(board, multiple)).endsWith(" - Multiple"));
    EXPECT_EQ(board.sg->GetCell("LOC", rowOf(board, single)), "Take out");
    EXPECT_EQ(board.sg->GetCell("WT", rowOf(board, single)), "05:00");
    EXPECT_EQ(board.sg->GetCell("NO_ITEMS", rowOf(board, multiple)), "2");
    const auto colour = [&](int key) { return board.sg->item(rowOf(board, key), 3)->background().color(); };
    EXPECT_EQ(colour(single), QColor(0xFC, 0x88, 0x7B));
    EXPECT_EQ(colour(multiple), QColor(0xD0, 0xE6, 0xA5));
    EXPECT_EQ(colour(someoneElse), QColor(0xFF, 0xDD, 0x95));

    board.openMenu(rowOf(board, single), {10, 10});
    EXPECT_EQ(board.cmTakeOrder->text(), "Take Order");
    EXPECT_TRUE(board.cmTakeOrder->isEnabled());
    // The menu's title names the order, readable at a glance (drawn pixels, 4.5:1 at least).
    auto* title = board.pop1->findChild<QLabel*>("lbMenuTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), board.sg->GetCell("ORDER_NUMBER", rowOf(board, single)));
    EXPECT_GE(captionContrast(title), 4.5);
    board.pop1->close();
    board.openMenu(rowOf(board, multiple), {10, 10});
    EXPECT_EQ(board.cmTakeOrder->text(), "Continue Order");
    // The order is already held by operator 5, so taking it again succeeds and goes straight on to
    // the callback.
    board.cmTakeOrder->trigger(); // opens the order screen, no message
    EXPECT_EQ(opened, QList<int>{multiple});
    EXPECT_TRUE(dialogs.warnings.isEmpty());
    board.pop1->close();

    // Taken meanwhile by someone else: refused with the message.
    StaffBoard::takeOrder(site.db(), single, 6);
    // The board has not been refreshed since operator 6 took the order, so its row still offers
    // "Take Order". The refusal therefore has to come from the database at the moment of the tap,
    // not from what the grid shows.
    board.openMenu(rowOf(board, single), {10, 10});
    board.cmTakeOrder->trigger();
    EXPECT_EQ(dialogs.warnings, QStringList{"The selected transaction was already taken"});
    EXPECT_EQ(opened.size(), 1);
    board.pop1->close();

    // Every active order: the paid one in white; the cancelled one never.
    board.cmShowAll->setChecked(true);
    // Checking the item reloads the grid by itself, with no call to Timer1Timer. The three earlier
    // rows stay and the paid order joins them, making 4.
    EXPECT_EQ(board.sg->RecordCount(), 4);
    EXPECT_GE(rowOf(board, paid), 0);
    EXPECT_EQ(colour(paid), QColor(Qt::white));
    EXPECT_EQ(board.sg->GetCell("WT", rowOf(board, paid)), "Paid");
    EXPECT_LT(rowOf(board, cancelled), 0);
    board.grab().save(artifactFolder() + "staff-board.png");
}

// The legend shows on a tap and hides on the next; a finger held on the button hid it before.
TEST_F(Board, TheLegendShowsOnATapAndHidesOnTheNext)
{
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    board.show();
    waitFor(450); // the board takes touches once it has settled
    auto* legendButton = board.findChild<QPushButton*>("cmLegend");
    auto* legend = board.findChild<QLabel*>("pnLegend");
    // The tap is sent to the board, not to the button, so the button's centre is converted to the
    // board's coordinates.
    const QPoint tap = legendButton->mapTo(&board, legendButton->rect().center());
    QList<bool> shown;
    for (int i = 0; i < 2; ++i) {
        tapRepeatedly(&board, tap, 1, 0);
        // The pause lets the tap take effect before the legend's visibility is read, and keeps the
        // two taps apart.
        waitFor(450);
        shown << legend->isVisible();
    }
    EXPECT_EQ(shown, (QList<bool>{true, false}));
}

TEST_F(Board, CancelRemovesTheOrderAndAdvanceOrdersCannotBeTaken)
{
    // Written before the board is built. With this setting a new order cannot be taken from the
    // menu, but it can still be cancelled.
    site.writeSettings("[Setup]\nAdvanceOrderAfterConfirmation=Y\n");
    const int key = order(10, {1001});
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    board.Timer1Timer();
    board.openMenu(rowOf(board, key), {10, 10});
    EXPECT_FALSE(board.cmTakeOrder->isEnabled());
    // The answer has to be queued before the trigger, since the question is asked and answered
    // inside it. This answer lets the cancellation go ahead, as status 98 shows below.
    dialogs.answers = {6};
    board.cmCancelOrder->trigger();
    const int dayNumber =
        Sql::scalar(site.db(), "select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :T", {{"T", key}}).toInt();
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_TRUE(dialogs.questions[0].startsWith(
        QString("Are you sure you want to cancel this order?\nOrder #%1, ").arg(dayNumber)))
        << dialogs.questions[0].toStdString();
    EXPECT_EQ(status(key), 98);
    // No refresh is asked for here: the cancel action itself has to take the row off the board.
    EXPECT_LT(rowOf(board, key), 0);
}

// "Reprint Kitchen Ticket" prints every line of the order again, marked "REPRINT", whether the
// kitchen had them before or not, marks nothing, and is journalled with who asked.
TEST_F(Board, AKitchenTicketIsReprintedWithEveryLineMarkedAndJournalled)
{
    // The operator needs a real record, because the journal entry names who asked for the reprint.
    // The board is opened with this OPID for the same reason.
    const int sam = Sql::scalar(site.db(), "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                                           "values (31, 'Sam', 'x', 2, 'Y') returning OPID")
                        .toInt();
    const int key = order(10, {1001});
    // This first ticket covers the BLT alone. The Americano is added afterwards, so the order
    // holds one line the kitchen has had and one it has not, and the reprint must show both.
    printReceipt(key, ptPrepPrinter);
    Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, :P, 1, 1)",
              {{"T", key}, {"P", site.productKey(1601)}}); // not yet sent to the kitchen
    const QDir printouts(site.folder() + "Data/Printouts");
    ASSERT_EQ(printouts.entryList({"*_ticket.pdf"}).size(), 1);

    TfmDeliStaff board(testArea(), sam, [](int, int) { return 0; });
    board.Timer1Timer();
    board.openMenu(rowOf(board, key), {10, 10});
    ASSERT_TRUE(board.cmReprint->isEnabled());
    board.cmReprint->trigger();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join("|").toStdString();
    // QDir::Time sorts the newest first, so the first entry is taken as the reprint.
    const QStringList tickets = printouts.entryList({"*_ticket.pdf"}, QDir::Files, QDir::Time);
    ASSERT_EQ(tickets.size(), 2);
    const QString reprint = pdfText(printouts.filePath(tickets.first()));
    const int dayNumber =
        Sql::scalar(site.db(), "select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :T", {{"T", key}}).toInt();
    for (const QString& text :
         {QString("REPRINT"), QString("Order #%1").arg(dayNumber), QString("BLT"), QString("Americano")})
        EXPECT_TRUE(reprint.contains(text)) << text.toStdString() << " in\n" << reprint.toStdString();
    // The new line is still the kitchen's to get as a supplement.
    EXPECT_EQ(Sql::scalar(site.db(),
                          "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID > 2 and "
                          "coalesce(LINE_PRINTED, 0) = 0",
                          {{"T", key}})
                  .toInt(),
              1);
    EXPECT_EQ(Sql::scalar(site.db(), "select DESCRIPTION from TB_JOURNAL where TAID = :T and JTYPE = 4", {{"T", key}})
                  .toString(),
              QString("Kitchen ticket of order #%1 reprinted by Sam").arg(dayNumber));

    // An order with nothing for the kitchen says so and prints nothing.
    const int empty = order(10, {});
    // The new order needs a refresh to get a row; without it rowOf would be negative and the menu
    // would open on no order.
    board.Timer1Timer();
    board.openMenu(rowOf(board, empty), {10, 10});
    board.cmReprint->trigger();
    EXPECT_EQ(dialogs.infos, QStringList{"This order has nothing for the kitchen."});
    EXPECT_EQ(printouts.entryList({"*_ticket.pdf"}).size(), 2);
}

TEST_F(Board, APaidOrderOrOneWithPaymentsIsNeverCancelled)
{
    struct Case {
        const char* what;
        int status;
        bool payment;
        int after;
    };
    // Either reason is enough to refuse. Status 31 is refused without a payment row, and status 15
    // is refused because of one. The suspended order with neither is the case that reaches 98.
    const Case cases[] = {{"paid at the counter", 32, true, 32},
                          {"paid at the till", 31, false, 31},
                          {"paid, done in the kitchen", 30, true, 30},
                          {"suspended with a payment", 15, true, 15},
                          {"suspended, unpaid", 15, false, 98}};
    for (const Case& c : cases) {
        const int key = order(c.status, {1001});
        if (c.payment)
            Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, 1, 1)", {{"T", key}});
        if (c.after == 98) {
            EXPECT_NO_THROW(StaffBoard::voidOrder(site.db(), key, 5)) << c.what;
        } else {
            // Caught by hand rather than with EXPECT_THROW so that the message can be compared
            // too. ADD_FAILURE is reached if voidOrder returns normally.
            try {
                StaffBoard::voidOrder(site.db(), key, 5);
                ADD_FAILURE() << c.what << ": cancelled";
            } catch (const DbError& refused) {
                EXPECT_EQ(refused.message(), "This order has been paid, so it cannot be cancelled.") << c.what;
            }
        }
        // Read after refusals as well, to show that a refused cancellation left the stored status
        // alone.
        EXPECT_EQ(status(key), c.after) << c.what;
    }
    // A key that matches no order is an error, not a cancellation that quietly did nothing.
    EXPECT_THROW(StaffBoard::voidOrder(site.db(), 987654, 5), DbError);
}

// What a question names as paid is what the payments leave with the shop: tenders less the
// change (cash-back included) and its rounding.
TEST_F(Board, TheOrderSummaryStatesWhatWasPaidNetOfChangeAndCashBack)
{
    struct Case {
        const char* what;
        double price;
        QList<std::pair<int, double>> payments; // PMODE, TENDERED
        QString summary;
    };
    // Modes 9000 (change) and 85 (rounding) are subtracted from the tenders. Cash: 5.00 - 0.65 -
    // (-0.02) = 4.37. Card: 24.37 - 10.00 = 14.37. With no payments the "paid" part is left out
    // altogether.
    const Case cases[] = {
        {"unpaid", 4.37, {}, "Order #%1, 4.37"},
        {"cash with change and rounding", 4.37, {{1, 5.00}, {9000, 0.65}, {85, -0.02}}, "Order #%1, 4.37, paid 4.37"},
        {"card with cash-back", 14.37, {{4, 24.37}, {9000, 10.00}}, "Order #%1, 14.37, paid 14.37"},
        {"part paid", 9.00, {{1, 5.00}}, "Order #%1, 9.00, paid 5.00"},
    };
    for (const Case& c : cases) {
        const int key = order(15, {1001});
        // The order's own key doubles as its day number, so the expected text can be filled in
        // with the same value.
        Sql::exec(site.db(), "update TB_TRANSACTIONS set PRICE = :P, DAY_ORDER_NUMBER = :N where TAID = :T",
                  {{"P", c.price}, {"N", key}, {"T", key}});
        for (const auto& [mode, tendered] : c.payments)
            Sql::exec(site.db(), "insert into TB_PAYMENTS (TAID, PMODE, TENDERED) values (:T, :M, :V)",
                      {{"T", key}, {"M", mode}, {"V", tendered}});
        EXPECT_EQ(StaffBoard::orderSummary(site.db(), key), c.summary.arg(key)) << c.what;
    }
}

TEST_F(Board, ManyRacesOnTwoConnectionsHaveOneWinnerEach)
{
    // A clone copies the connection settings under a new name and has to be opened separately. It
    // gives a second session on the same database, as another till would have.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(site.db(), "second-till");
    ASSERT_TRUE(other.open());
    for (int round = 0; round < 30; ++round) {
        const int key = order(10, {1001});
        // The tills take turns at asking first: the first always wins, the second never does.
        const bool mineFirst = round % 2 == 0;
        // QSqlDatabase is a handle, so these copies swap the roles of the two connections without
        // opening new ones. Each operator stays with one connection: 5 with the site's, 6 with the
        // other.
        const QSqlDatabase first = mineFirst ? site.db() : other;
        const QSqlDatabase second = mineFirst ? other : site.db();
        EXPECT_TRUE(StaffBoard::takeOrder(first, key, mineFirst ? 5 : 6)) << "round " << round;
        EXPECT_FALSE(StaffBoard::takeOrder(second, key, mineFirst ? 6 : 5)) << "round " << round;
    }
    other.close();
}

TEST_F(Board, AShiftFromKioskOrderToDoneOnTheDisplayAndTheBoard)
{
    // Built through the ordering code instead of the fixture's SQL, so the display and the board
    // are checked on an order as customers' confirmations leave it.
    const int key = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), key, site.productKey(1001));
    OrderReview::confirmOrder(site.db(), key, 2, -1);
    TfmPrepScreen display(testArea());
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    display.refresh();
    board.Timer1Timer();
    ASSERT_EQ(display.orders().size(), 1);
    ASSERT_GE(rowOf(board, key), 0);
    EXPECT_EQ(board.sg->item(rowOf(board, key), 3)->background().color(), QColor(0xFC, 0x88, 0x7B)); // new: red

    board.TakeOrder(key);
    EXPECT_EQ(status(key), 15);
    board.Timer1Timer();
    EXPECT_EQ(board.sg->item(rowOf(board, key), 3)->background().color(), QColor(0xD0, 0xE6, 0xA5)); // taken
    display.refresh();
    EXPECT_EQ(display.orders().size(), 1); // still to be made

    display.markDone(key);
    EXPECT_EQ(status(key), 20);
    EXPECT_TRUE(display.orders().isEmpty());
    // The display writes the new status to the database; the board learns of it at its own
    // refresh. Status 20 then drops out of the default list and comes back, in white, with every
    // active order.
    board.Timer1Timer();
    EXPECT_LT(rowOf(board, key), 0);
    board.cmShowAll->setChecked(true);
    ASSERT_GE(rowOf(board, key), 0);
    EXPECT_EQ(board.sg->item(rowOf(board, key), 3)->background().color(), QColor(Qt::white)); // finished
    EXPECT_TRUE(dialogs.warnings.isEmpty());
}

TEST_F(Board, AnImportRunOnTheRefreshKeepsTheScreenResponsive)
{
    // A catalogue file waiting in the exchange folder: the refresh imports it and pauses a second.
    QDir().mkpath(site.folder() + "Data/IMPORT");
    const QString file = site.folder() + "Data/IMPORT/CATALOGUE.XML";
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVANTA_SOURCE_DIR "/db/demo/exchange/CATALOGUE.XML"), file));
    QFile settled(file);
    ASSERT_TRUE(settled.open(QIODevice::ReadWrite));
    // The modification time is set back a minute so that the copy does not look as if it were
    // still being written. It uses the real time, not the fixed clock, because file times do. Qt
    // needs the file open to change it.
    settled.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime);
    settled.close();
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    int ticks = 0;
    // Its ticks can be counted during Timer1Timer only if events are processed inside that call. A
    // 900 ms pause has room for about 18 ticks at 50 ms, so asking for 10 leaves slack for a busy
    // machine.
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, [&] { ++ticks; });
    repaint.start(50);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(board.Timer1Timer());
    EXPECT_GE(clock.elapsed(), 900); // the import's pause ran
    EXPECT_GE(ticks, 10);            // and events kept flowing through it
    EXPECT_FALSE(QFile::exists(file));
}

// Cancel acts on the order whose menu was opened: while "Are you sure…?" is open (a real
// question, with the event loop running) an order arrives ahead of it and the board is asked to
// refresh; the grid waits until the question is answered, and "Yes" cancels the chosen order.
TEST_F(Board, CancelActsOnTheChosenOrderWhileTheBoardIsRefreshedUnderTheQuestion)
{
    const int first = order(10, {1001});
    const int chosen = order(10, {1601});
    Sql::exec(site.db(), "update TB_TRANSACTIONS set COMMITTED = :C where TAID = :T",
              {{"C", kNow.addSecs(-600)}, {"T", first}});
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    board.show();
    ASSERT_TRUE(board.Timer1Timer());
    // The chosen order must not be in the first row: if the cancel went by a row that had since
    // moved, another order would be hit, and the status checks at the end would show it.
    ASSERT_EQ(rowOf(board, chosen), 1);

    // The scripted service cannot stand in here, as the test needs a modal box whose event loop
    // lets the timers below run. This object is local, so the fixture's service is put back before
    // the test ends.
    AdvDialogService realDialogs;
    setDialogService(&realDialogs);
    int arrived = 0, rowsUnderTheQuestion = -1;
    QString question;
    // Armed before the menu item is triggered, because that call does not return until the
    // question is answered. The first timer adds an order and asks for a refresh under the
    // question; the second, 300 ms later, presses Yes.
    QTimer::singleShot(300, [&] {
        arrived = order(10, {1001});
        Sql::exec(site.db(), "update TB_TRANSACTIONS set COMMITTED = :C where TAID = :T",
                  {{"C", kNow.addSecs(-900)}, {"T", arrived}});
        board.Timer1Timer(); // the order event's refresh
        // Three orders are active in the database by now, so a count of 2 shows that the refresh
        // was held back.
        rowsUnderTheQuestion = board.sg->RecordCount();
        QTimer::singleShot(300, [&] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_NE(box, nullptr);
            question = box->findChild<QLabel*>("MsgLabel")->text();
            box->findChild<QPushButton*>("cmYes")->click();
        });
    });
    board.openMenu(rowOf(board, chosen), {10, 10});
    board.pop1->hide(); // closed by the tap on its item, which then runs
    board.cmCancelOrder->trigger();
    setDialogService(&dialogs);

    // The question names the order it acts on: the one chosen, though the rows moved under it.
    const int chosenNumber =
        Sql::scalar(site.db(), "select DAY_ORDER_NUMBER from TB_TRANSACTIONS where TAID = :T", {{"T", chosen}}).toInt();
    EXPECT_TRUE(
        question.startsWith(QString("Are you sure you want to cancel this order?\nOrder #%1, ").arg(chosenNumber)))
        << question.toStdString();
    EXPECT_EQ(rowsUnderTheQuestion, 2) << "the grid was refilled under the question";
    EXPECT_EQ(status(chosen), 98);
    EXPECT_EQ(status(first), 10);
    EXPECT_EQ(status(arrived), 10);
    // The test asks for no further refresh after the answer, so the one held back must have been
    // carried out by the board.
    EXPECT_GE(rowOf(board, arrived), 0) << "refreshed once the question was answered";
    EXPECT_LT(rowOf(board, chosen), 0);
}

// A tap below the last row is on no order: the order items do nothing there, and a paid order
// shown with every active order is never offered to be taken.
TEST_F(Board, ATapBelowTheRowsOrOnAPaidOrderOffersNoOrderWork)
{
    const int paid = order(32, {1001});
    QList<int> opened;
    TfmDeliStaff board(testArea(), 5, [&](int, int key) {
        opened << key;
        return 0;
    });
    board.cmShowAll->setChecked(true);
    ASSERT_GE(rowOf(board, paid), 0);
    board.openMenu(rowOf(board, paid), {10, 10});
    EXPECT_FALSE(board.cmTakeOrder->isEnabled());
    EXPECT_FALSE(board.cmCancelOrder->isEnabled()); // no refunds: a paid order is not offered
    board.pop1->close();
    // Row -1 stands for a tap below the last row. The items that act on an order are disabled,
    // while the list switch, which needs no order, stays available.
    board.openMenu(-1, {10, 10});
    for (QAction* item : {board.cmResume, board.cmTakeOrder, board.cmCancelOrder})
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_TRUE(board.cmShowAll->isEnabled());
    board.cmResume->trigger();
    EXPECT_TRUE(opened.isEmpty());
    board.pop1->close();
}

// Orders of one state stand by their number; a paid one says so; the operator's own order has one
// way back in; a lost take names who has the order; no width the till allows scrolls sideways.
TEST_F(Board, OrdersByNumberWithAPaidMarkOneResumeAndTheTakersName)
{
    // Chosen so that only a numeric sort passes: the order of creation and a sort by text would
    // both give 10, 4, 9.
    const QList<int> numbers{10, 4, 9};
    QList<int> keys;
    for (qsizetype i = 0; i < numbers.size(); ++i)
        keys << order(10, {1001});
    for (int i = 0; i < keys.size(); ++i)
        Sql::exec(site.db(), "update TB_TRANSACTIONS set DAY_ORDER_NUMBER = :N where TAID = :T",
                  {{"N", numbers[i]}, {"T", keys[i]}});
    const int paid = order(30, {1001});
    const int mine = order(15, {1001}, 5);
    const int taken = order(10, {1601});
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    board.cmShowAll->setChecked(true);
    QStringList newOrders;
    // The order kept for the lost take is also new, but was given no number above, so it is left
    // out of the comparison.
    for (int row = 0; row < board.sg->RecordCount(); ++row)
        if (board.sg->CellAsInt32("STATUS", row) == 10 && board.sg->CellAsInt32("TAID", row) != taken)
            newOrders << board.sg->GetCell("ORDER_NUMBER", row).section(" - ", 0, 0);
    EXPECT_EQ(newOrders, (QStringList{"Order #4", "Order #9", "Order #10"}));
    EXPECT_EQ(board.sg->GetCell("WT", rowOf(board, paid)), "Paid");

    board.openMenu(rowOf(board, mine), {10, 10});
    EXPECT_EQ(board.cmTakeOrder->text(), "Continue Order");
    // "Continue Order" already leads back into the operator's own order, so a second item for the
    // same thing is hidden. It is visible on an order the operator does not hold.
    EXPECT_FALSE(board.cmResume->isVisible());
    board.pop1->close();
    board.openMenu(rowOf(board, keys[0]), {10, 10});
    EXPECT_TRUE(board.cmResume->isVisible());
    board.pop1->close();

    const int sam = Sql::scalar(site.db(), "insert into TB_OPERATORS (OPTAG, OPNAME, PASS, OP_TYPE, IS_ACTIVE) "
                                           "values (77, 'Sam', '7777', 2, 'Y') returning OPID")
                        .toInt();
    // Taken without a refresh, so the board still offers the order. The warning can say "by Sam"
    // because the taker has a record in TB_OPERATORS.
    StaffBoard::takeOrder(site.db(), taken, sam);
    board.openMenu(rowOf(board, taken), {10, 10});
    board.cmTakeOrder->trigger();
    EXPECT_EQ(dialogs.warnings, QStringList{"The selected transaction was already taken by Sam"});
    board.pop1->close();
}

TEST_F(Board, NoAllowedWidthScrollsSideways)
{
    // Thirty rows make the list long, so that a vertical scroll bar can claim part of the width
    // the columns have to fit in.
    for (int i = 0; i < 30; ++i)
        order(10, {1001});
    QWidget area;
    for (const QSize size : {QSize(800, 600), QSize(1024, 768), QSize(1080, 1920), QSize(1920, 1080)}) {
        area.resize(size);
        area.show();
        // A new board for each size, built after the area has been resized, so that it lays itself
        // out for that width from the start.
        TfmDeliStaff board(&area, 5, [](int, int) { return 0; });
        board.show();
        ASSERT_TRUE(board.Timer1Timer());
        // Lets pending layout and resize events run before anything is measured.
        QApplication::processEvents();
        EXPECT_EQ(board.sg->horizontalScrollBar()->maximum(), 0) << size.width();
        // Compares the widths directly as well: the columns together must fit in the viewport,
        // whatever the scroll bar reports.
        EXPECT_LE(board.sg->horizontalHeader()->length(), board.sg->viewport()->width()) << size.width();
    }
}

TEST_F(Board, AnEmptyBoardShowsNoRow)
{
    TfmDeliStaff board(testArea(), 5, [](int, int) { return 0; });
    board.show();
    ASSERT_TRUE(board.Timer1Timer());
    EXPECT_EQ(board.sg->RecordCount(), 0);
    // Grabs the viewport alone, leaving out the header and scroll bars, whose pixels would differ
    // from the base colour. The picture is saved before the count so that it is there to look at
    // if the check fails.
    const QImage picture = board.sg->viewport()->grab().toImage();
    picture.save(artifactFolder() + "staff-board-empty.png");
    // Nothing drawn on the grid's face: every pixel is its base colour.
    const QRgb base = board.sg->viewport()->palette().color(QPalette::Base).rgb();
    int other = 0;
    // Each comparison adds 1 for a pixel that differs, so even a single grid line or a selected
    // blank row would make the total non-zero.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            other += picture.pixel(x, y) != base;
    EXPECT_EQ(other, 0);
}
