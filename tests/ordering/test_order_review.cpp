// Review rules: quantities, removing lines, confirmation and the order file.
#include "../support/DemoSite.h"
#include "../support/LocaleOfTheTill.h"

#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/UiScript.h"
#include "common/uUtils.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderReview.h"
#include "ordering/OrderStorage.h"
#include "ordering/fm_transactionDetails.h"
#include "widgets/PictureLoaders.h"
#include "widgets/QN40StringGrid.h"

#include "widgets/TouchInput.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {
// Google Test builds a new fixture object for each test, so every test starts with its own
// DemoSite and a newly created order. The tests work on that order through OrderStorage and
// OrderReview or through the review screen, then read the result back from the database.
class ReviewTest : public ::testing::Test {
protected:
    // The member site is constructed before SetUp runs, so its database is there to take the
    // order.
    void SetUp() override { taid = OrderStorage::createOrder(site.db()); }
    // The tests name ingredients by SID, while OrderStorage::addIngredient is given the IID looked
    // up here.
    int iid(int sid)
    {
        return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt();
    }
    // A BLT order of an operator on a site restarted with `settings`, on its review screen.
    std::unique_ptr<TfmTransactionDetails> operatorReview(const QString& settings)
    {
        site.stop();
        // The settings are written between stop and start so that the restarted site comes up with
        // them.
        site.writeSettings(settings);
        site.start();
        // This replaces the order SetUp made. order() reads taid at each call, so after this
        // helper it reports on the new order.
        taid = OrderStorage::createOrder(site.db());
        OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
        site.dm().SetLogonType(ltOperator);
        auto review = std::make_unique<TfmTransactionDetails>(testArea(), taid, 3);
        review->show();
        review->ReloadGrid();
        return review;
    }
    // A column name cannot be bound as an SQL parameter, so it is put into the statement text;
    // pass plain column names only. The order key is bound as usual.
    QVariant order(const char* column)
    {
        return Sql::scalar(site.db(), QString("select %1 from TB_TRANSACTIONS where TAID = :T").arg(column),
                           {{"T", taid}});
    }
    DemoSite site;
    int taid = 0;
};
} // namespace

TEST_F(ReviewTest, AnOrderSweptOrCancelledMeanwhileIsNotConfirmed)
{
    // The order needs a product here: confirmOrder also throws for an empty order, and then the
    // test would pass without the status playing a part.
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    for (const int closed : {99, 98, 20, 32}) {
        // The status is written straight to the table, as if something else had closed the order
        // before the confirmation arrived. 99 is the status cancelOrder leaves.
        Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = :S where TAID = :T", {{"S", closed}, {"T", taid}});
        EXPECT_THROW(OrderReview::confirmOrder(site.db(), taid, 2, -1), DbError) << closed;
        EXPECT_EQ(order("STATUS").toInt(), closed);
        // Products 1 and 2 are the ones location lines use, so this count would show a location
        // line left behind by the refused confirmation.
        EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID in (1,2)",
                              {{"T", taid}})
                      .toInt(),
                  0); // nothing of the confirmation stays
    }
}

TEST_F(ReviewTest, ConfirmWritesTheLocationLineOnceAndTheStatus)
{
    EXPECT_THROW(OrderReview::confirmOrder(site.db(), taid, 2, -1), DbError); // no products yet
    EXPECT_EQ(order("STATUS").toInt(), 0);
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    // Location 1 and table 4 come back below as DELIVERY_LOCATION and TABLE_NO.
    OrderReview::confirmOrder(site.db(), taid, 1, 4);
    EXPECT_EQ(order("STATUS").toInt(), 10);
    EXPECT_FALSE(order("COMMITTED").isNull());
    EXPECT_EQ(order("DELIVERY_LOCATION").toInt(), 1);
    EXPECT_EQ(order("TABLE_NO").toInt(), 4);
    // Confirming an order that already has status 10 must not throw, unlike the closed statuses in
    // the test above. Location 2 is ignored: still one location line, and DELIVERY_LOCATION stays
    // 1.
    OrderReview::confirmOrder(site.db(), taid, 2, -1); // a second confirmation keeps the first choice
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID in (1,2)",
                          {{"T", taid}})
                  .toInt(),
              1);
    EXPECT_EQ(order("DELIVERY_LOCATION").toInt(), 1);

    OrderReview::recordOperator(site.db(), taid, 7);
    EXPECT_EQ(order("OPID").toInt(), 7);
    // Once the order has moved on from status 10, recordOperator leaves the row alone without
    // throwing, so operator 7 remains.
    Sql::exec(site.db(), "update TB_TRANSACTIONS set STATUS = 20 where TAID = :T", {{"T", taid}});
    OrderReview::recordOperator(site.db(), taid, 8); // only a status-10 order takes the operator
    EXPECT_EQ(order("OPID").toInt(), 7);
}

TEST_F(ReviewTest, QuantityAndRemovingAMealLineTakesItsComponentsWithIt)
{
    const int meal = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001), 4);
    // The last argument ties this line to the meal line. That link is what lets removeLine take
    // the component away together with its meal.
    OrderStorage::addProductLine(site.db(), taid, site.productKey(1701), 4, meal);
    OrderStorage::addIngredient(site.db(), meal, iid(325), 2);
    const int latte = OrderStorage::addProductLine(site.db(), taid, site.productKey(1603));
    OrderReview::setLineQuantity(site.db(), latte, 2);
    // The meal with its component and ingredient comes to 6.95 + 0.80 + 0.70 = 8.45. Two of the
    // 1603 product add 5.60, which makes 14.05.
    EXPECT_DOUBLE_EQ(order("PRICE").toDouble(), 6.95 + 0.80 + 0.70 + 5.60);
    OrderReview::removeLine(site.db(), meal);
    EXPECT_DOUBLE_EQ(order("PRICE").toDouble(), 5.60);
    // The whole table can be counted because the only ingredient this test stored belonged to the
    // meal line.
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_LINE_INGREDIENTS").toInt(), 0);
    OrderReview::cancelOrder(site.db(), taid);
    EXPECT_EQ(order("STATUS").toInt(), 99);
}

TEST_F(ReviewTest, OrderFileLineByLine)
{
    // The ampersand makes the file writer escape a name, and the barcode gives one product a
    // filled Barcode element beside the empty ones.
    Sql::exec(site.db(),
              "update TB_PRODUCTS set DESCRIPTION = 'Mac & Cheese', BARCODE = '5901234123457' where SID = 2002");
    const int mac = OrderStorage::addProductLine(site.db(), taid, site.productKey(2002));
    const int sandwich = OrderStorage::addProductLine(site.db(), taid, site.productKey(1002));
    for (int sid : {303, 321})
        OrderStorage::addIngredient(site.db(), sandwich, iid(sid), -1);
    OrderReview::setLineQuantity(site.db(), mac, 2);
    OrderReview::confirmOrder(site.db(), taid, 2, -1);
    // confirmOrder stamps COMMITTED with a time the test cannot know, so a fixed one replaces it.
    // Noon on 1 May 2024 becomes 45413.5 in the file: days counted from 30 December 1899, with
    // half a day for noon.
    Sql::exec(site.db(), "update TB_TRANSACTIONS set COMMITTED = '2024-05-01 12:00:00' where TAID = :T", {{"T", taid}});
    // Barcode and day number are not known in advance, so the expected text is built from the
    // stored values.
    const QString barcode = order("TA_BARCODE").toString();
    const int day = order("DAY_ORDER_NUMBER").toInt();
    // The price is 2 x 5.25 + 5.25 = 15.75. Take Out is expected first although confirmOrder adds
    // its line after the products. Empty values become self-closing elements, and only the product
    // with ingredients has BasePrice and Ingredients.
    const QStringList expected = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
        "<DeliTransaction>",
        "  <Header>",
        QString("    <ID>%1</ID>").arg(taid),
        "    <Price>15.75</Price>",
        QString("    <TABarcode>%1</TABarcode>").arg(barcode),
        QString("    <DayTicketNo>%1</DayTicketNo>").arg(day),
        "    <Created>45413.5</Created>",
        "  </Header>",
        "  <Products>",
        "    <Product>",
        "      <Name>Take Out</Name>",
        "      <SKU>0</SKU>",
        "      <ItemPrice>0.00</ItemPrice>",
        "      <Quantity>1.00</Quantity>",
        "      <LinePrice>0.00</LinePrice>",
        "      <Barcode/>",
        "    </Product>",
        "    <Product>",
        "      <Name>Mac &amp; Cheese</Name>",
        "      <SKU/>",
        "      <ItemPrice>5.25</ItemPrice>",
        "      <Quantity>2.00</Quantity>",
        "      <LinePrice>10.50</LinePrice>",
        "      <Barcode>5901234123457</Barcode>",
        "    </Product>",
        "    <Product>",
        "      <Name>Chicken &amp; Avocado</Name>",
        "      <SKU>51002</SKU>",
        "      <ItemPrice>5.25</ItemPrice>",
        "      <Quantity>1.00</Quantity>",
        "      <LinePrice>5.25</LinePrice>",
        "      <Barcode/>",
        "      <BasePrice>3.50</BasePrice>",
        "      <Ingredients>",
        "        <Ingredient>Sourdough</Ingredient>",
        "        <Ingredient>Roast Chicken</Ingredient>",
        "      </Ingredients>",
        "    </Product>",
        "  </Products>",
        "</DeliTransaction>",
    };
    // join puts CRLF between the lines only, so the one that ends the last line is added
    // separately.
    EXPECT_EQ(OrderReview::orderFileText(site.db(), taid), expected.join("\r\n") + "\r\n");
    // The till reads the same file from a German counter.
    QString german;
    {
        // German writes decimals with a comma, so any number formatted by locale would turn 15.75
        // into 15,75 and break the comparison below.
        const LocaleOfTheTill germanTill("de_DE");
        german = OrderReview::orderFileText(site.db(), taid);
    }
    EXPECT_EQ(german, expected.join("\r\n") + "\r\n");

    const QString file = OrderReview::writeOrderFile(site.db(), taid, site.folder() + "Data/");
    EXPECT_EQ(file, site.folder() + "Data/Export/" + barcode + ".xml");
    QFile written(file);
    // Opened without QIODevice::Text, the file is read byte for byte, so its CRLF line ends are
    // compared too.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), expected.join("\r\n") + "\r\n");

    // A folder that cannot be written reports the error and changes nothing in the database.
    QFile blocker(site.folder() + "blocked");
    // A plain file now stands where the target folder would be, so no Export folder can be made
    // beneath it.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(OrderReview::writeOrderFile(site.db(), taid, site.folder() + "blocked/"), std::runtime_error);
    EXPECT_EQ(order("STATUS").toInt(), 10);
}

TEST_F(ReviewTest, ReviewScreenButtonsKeepQuantitiesWithinLimits)
{
    ScriptedDialogs dialogs;
    const int blt = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    OrderStorage::addLocationLine(site.db(), taid, 2);
    // Starting at 98 lets a single plus reach the limit of 99 and the next one run into it.
    OrderReview::setLineQuantity(site.db(), blt, 98);
    TfmTransactionDetails review(nullptr, taid, -1);
    review.show();
    review.ReloadGrid();
    auto* grid = review.sg;
    const int row = grid->FindRow("TALID", QString::number(blt));
    // The grid has two rows, 0 and 1, so the location line is in whichever one the product is not.
    const int location = 1 - row;
    ASSERT_GE(row, 0);
    EXPECT_TRUE(review.cmConfirm->isEnabled());
    EXPECT_EQ(grid->GetCell("QTY", location), ""); // the location line has no quantity and no buttons
    EXPECT_EQ(grid->GetCell("DEC", location), "9");

    // The click handler is called directly with a row and a column, 5 for minus and 7 for plus, so
    // tap timing plays no part here.
    review.sgClickCell(row, 7); // plus: 98 -> 99
    review.sgClickCell(row, 7); // plus at 99: nothing
    EXPECT_EQ(grid->GetCell("QTY", row), "99");
    EXPECT_EQ(Sql::scalar(site.db(), "select QTY from TB_TRANSACTION_LINES where TALID = :L", {{"L", blt}}).toInt(),
              99);
    EXPECT_DOUBLE_EQ(order("PRICE").toDouble(), 99 * 4.50);
    EXPECT_EQ(review.lbTotalPrice->text(), "Total: £445.50"); // the total follows at once
    review.sgClickCell(location, 7);                          // taps on the location line do nothing
    OrderReview::setLineQuantity(site.db(), blt, 1);
    // The quantity was changed in the database behind the open screen, so the grid has to be
    // loaded again before the tap.
    review.ReloadGrid();
    review.sgClickCell(row, 5); // minus at 1: nothing
    EXPECT_EQ(grid->GetCell("QTY", row), "1");
}

TEST_F(ReviewTest, EveryQuickTapOnPlusAndMinusCounts)
{
    struct Case {
        const char* name;
        int column, startQty, taps, intervalMs, expectedQty;
    };
    // The expected quantity is the start plus or minus every tap: 10 - 5 = 5, 1 + 3 = 4 and 2 + 2
    // = 4. Qt can report the second of two quick presses as a double click, which must count like
    // any other tap.
    const Case cases[] = {
        {"five taps on minus 50 ms apart", 5, 10, 5, 50, 5},
        {"three taps on plus 250 ms apart", 7, 1, 3, 250, 4},
        {"two taps on plus 120 ms apart", 7, 2, 2, 120, 4},
    };
    ScriptedDialogs dialogs;
    const int blt = OrderStorage::addProductLine(site.db(), taid, site.productKey(1001));
    for (const Case& c : cases) {
        // All cases share one order line, so its quantity is set back before the next screen loads
        // it.
        OrderReview::setLineQuantity(site.db(), blt, c.startQty);
        TfmTransactionDetails review(testArea(), taid, -1);
        review.show();
        review.ReloadGrid();
        auto* grid = review.sg;
        const int row = grid->FindRow("TALID", QString::number(blt));
        ASSERT_GE(row, 0) << c.name;
        // visualRect gives viewport coordinates, which is why the taps go to the viewport and not
        // to the grid itself.
        const QPoint cell = grid->visualRect(grid->model()->index(row, c.column)).center();
        waitFor(TouchInput::kTapGuardMs + 150); // the screen has just opened
        tapRepeatedly(grid->viewport(), cell, c.taps, c.intervalMs);
        EXPECT_EQ(grid->GetCell("QTY", row), QString::number(c.expectedQty)) << c.name;
        EXPECT_DOUBLE_EQ(order("PRICE").toDouble(), c.expectedQty * 4.50) << c.name;
        EXPECT_EQ(review.lbTotalPrice->text(), "Total: £" + ftsDecimal(c.expectedQty * 4.50, 2)) << c.name;
    }
}

TEST_F(ReviewTest, EmptyOrderCannotBeConfirmed)
{
    // confirmOrder refuses an order without products by throwing; the screen keeps the same rule
    // by disabling its button.
    TfmTransactionDetails review(nullptr, taid, -1);
    review.show();
    review.ReloadGrid();
    EXPECT_FALSE(review.cmConfirm->isEnabled());
    EXPECT_TRUE(review.lbTicketName->text().startsWith("Ticket # "));
}

TEST_F(ReviewTest, TwoTapsOnConfirmConfirmOnce)
{
    ScriptedDialogs dialogs;
    const auto review = operatorReview("[Setup]\nDefaultLocation=2\n");
    int results = 0;
    // The counter goes up each time the dialog finishes, so a second tap that closed it again
    // would show as 2.
    QObject::connect(review.get(), &QDialog::finished, [&] { ++results; });
    review->cmConfirm->click();
    // The review object still exists after the first click has finished the dialog, so this click
    // reaches the same button just as a quick second tap would.
    review->cmConfirm->click();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(review->result(), TfmTransactionDetails::ResultConfirmed);
    EXPECT_EQ(
        Sql::scalar(site.db(), "select count(*) from TB_JOURNAL where TAID = :T and JTYPE = 10", {{"T", taid}}).toInt(),
        1);
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID in (1,2)",
                          {{"T", taid}})
                  .toInt(),
              1);
}

TEST_F(ReviewTest, AnAdvancedOrderGetsItsOrderFileAndTicketAndNothingStaysDue)
{
    ScriptedDialogs dialogs;
    // The order ticket carries a barcode, so its font is loaded before the confirmation prints it.
    ASSERT_TRUE(LoadResourceFont("BAR128"));
    const auto review = operatorReview("[Setup]\nDefaultLocation=2\nAdvanceOrderAfterConfirmation=Y\n");
    review->cmConfirm->click();
    // With AdvanceOrderAfterConfirmation=Y the same button ends in ResultClosed, not in
    // ResultConfirmed as in the test above.
    EXPECT_EQ(review->result(), TfmTransactionDetails::ResultClosed);
    const QString barcode =
        Sql::scalar(site.db(), "select TA_BARCODE from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toString();
    EXPECT_TRUE(QFile::exists(site.folder() + "Data/Export/" + barcode + ".xml"));
    EXPECT_EQ(QDir(site.folder() + "Data/Printouts").entryList({"*_order-ticket.pdf"}).size(), 1);
    // An empty list means that both the ticket and the order file were produced and then struck
    // off for this till.
    EXPECT_TRUE(PendingOutputs::owedBy(site.db(), site.dm().settings().tillName).isEmpty());
    EXPECT_EQ(dialogs.errors, QStringList());
}
