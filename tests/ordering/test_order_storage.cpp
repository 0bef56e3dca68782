// Order storage rules on a real database, with the demo catalogue loaded.
#include "../support/TempSite.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/Catalogue.h"
#include "ordering/OrderStorage.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the order rules by calling OrderStorage and Catalogue directly and reading the rows back
// with SQL. SetUp starts a temporary site and loads the demo catalogue, which the key lookups and
// every test rely on. A typical test creates an order, adds lines under its key, adds ingredients
// under a line's key, and then compares stored prices and states. The googletest framework builds
// a new fixture for each test, so orders from one test do not reach the next.
class OrderStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: the transaction and the script below work on the database of the
        // started site.
        site.start();
        QFile file(QStringLiteral(ORVANTA_SOURCE_DIR) + "/db/demo/catalogue.sql");
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on an
        // empty catalogue.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Transaction transaction(site.db());
        SiteDatabases::runScript(site.db(), QString::fromUtf8(file.readAll()));
        transaction.commit();
    }
    int pid(int sid)
    {
        return Sql::scalar(site.db(), "select PID from TB_PRODUCTS where SID = :S", {{"S", sid}}).toInt();
    }
    int iid(int sid)
    {
        return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt();
    }
    double orderTotal(int taid)
    {
        // Reads the total stored with the order instead of adding up its lines, so the tests also
        // show that the total follows each change.
        return Sql::scalar(site.db(), "select PRICE from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toDouble();
    }
    TempSite site;
};

} // namespace

TEST_F(OrderStorageTest, DemoCatalogueIsComplete)
{
    const QSqlDatabase db = site.db();
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_DEPARTMENTS where IS_ACTIVE = 'Y'").toInt(), 13);
    // Keys 1 and 2 are kept apart from the catalogue: the location line uses product 1. The
    // catalogue's own products start at 3, as the next check shows.
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_PRODUCTS where PID > 2").toInt(), 85);
    EXPECT_EQ(Sql::scalar(db, "select min(PID) from TB_PRODUCTS where PID > 2").toInt(), 3);
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_GROUPS").toInt(), 3);
    EXPECT_EQ(Sql::scalar(db, "select count(*) from TB_PRODUCT_INGREDIENTS").toInt(), 18);
    EXPECT_EQ(
        Sql::scalar(db, "select count(*) from TB_PRODUCTS where PID > 2 and (VATID is null or DID is null)").toInt(),
        0);
}

TEST_F(OrderStorageTest, LinesArePricedByOption)
{
    struct Case {
        int option;
        double price;
    };
    const int blt = pid(1001), salad = pid(1301);
    // Without a meal or large option the line gets the plain price, so the first three cases share
    // 4.50. The meal options replace that price with 6.95 or 7.95; they are not added to it.
    for (const Case& c : {Case{psUnknown, 4.50}, Case{psNone, 4.50}, Case{psRegularProduct, 4.50},
                          Case{psRegularMeal, 6.95}, Case{psLargeMeal, 7.95}}) {
        // A new order for each case keeps its total equal to the one line's price.
        const int taid = OrderStorage::createOrder(site.db());
        const int talid = OrderStorage::addProductLine(site.db(), taid, blt, c.option);
        EXPECT_DOUBLE_EQ(
            Sql::scalar(site.db(), "select PRICE from TB_TRANSACTION_LINES where TALID = :L", {{"L", talid}})
                .toDouble(),
            c.price)
            << c.option;
        EXPECT_DOUBLE_EQ(orderTotal(taid), c.price);
    }
    const int taid = OrderStorage::createOrder(site.db());
    OrderStorage::addProductLine(site.db(), taid, salad, psLargeProduct);
    EXPECT_DOUBLE_EQ(orderTotal(taid), 7.25);
}

TEST_F(OrderStorageTest, MealComponentsIngredientsAndLocationLine)
{
    const QSqlDatabase db = site.db();
    const int taid = OrderStorage::createOrder(db);
    EXPECT_EQ(Sql::scalar(db, "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toInt(), 0);
    // The main line is stored first because its key links the meal's other parts to it, and the
    // ingredients below are added to it as well.
    const int main = OrderStorage::addProductLine(db, taid, pid(1001), psRegularMeal);
    const int crisps = OrderStorage::addProductLine(db, taid, pid(1701), psRegularMeal, main);
    EXPECT_EQ(
        Sql::scalar(db, "select LINKED_TALID from TB_TRANSACTION_LINES where TALID = :L", {{"L", crisps}}).toInt(),
        main);
    // A line that belongs to no other has a null link, not 0.
    EXPECT_TRUE(
        Sql::scalar(db, "select LINKED_TALID from TB_TRANSACTION_LINES where TALID = :L", {{"L", main}}).isNull());
    // The linked crisps are charged on top of the meal price: 6.95 + 0.70 = 7.65.
    EXPECT_DOUBLE_EQ(orderTotal(taid), 6.95 + 0.70);

    OrderStorage::addIngredient(db, main, iid(325), qdExtra);   // extra bacon: 0.80
    OrderStorage::addIngredient(db, main, iid(342), qdRemoved); // no tomato: free
    // Only the extra bacon counts: 7.65 + 0.80 = 8.45. The ingredient calls are given just the
    // line's key, yet the order's total follows.
    EXPECT_DOUBLE_EQ(orderTotal(taid), 6.95 + 0.70 + 0.80);
    // -1 stands for no quantity choice and is stored as null.
    OrderStorage::addIngredient(db, main, iid(321), -1);
    EXPECT_TRUE(Sql::scalar(db, "select QDEF from TB_LINE_INGREDIENTS where IID = :I", {{"I", iid(321)}}).isNull());

    // Ingredients are not lines of their own: three were added and the count is still the main
    // line and the crisps.
    EXPECT_EQ(OrderStorage::lineCount(db, taid), 2);
    OrderStorage::addLocationLine(db, taid, 1);
    OrderStorage::addLocationLine(db, taid, 2); // asked once only
    // Two calls add one line, and the first answer stays: the location remains 1, not 2.
    EXPECT_EQ(OrderStorage::lineCount(db, taid), 3);
    EXPECT_EQ(Sql::scalar(db, "select DELIVERY_LOCATION from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toInt(),
              1);
    EXPECT_EQ(Sql::scalar(db,
                          "select count(*) from TB_TRANSACTION_LINES where TAID = :T and PID = 1 and STATUS = 5 "
                          "and QTY = 1 and PRICE = 0",
                          {{"T", taid}})
                  .toInt(),
              1);

    OrderStorage::cancelOrder(db, taid);
    EXPECT_EQ(Sql::scalar(db, "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toInt(), 99);
}

TEST_F(OrderStorageTest, UnknownProductIsRefusedAndNothingIsLeftBehind)
{
    const int taid = OrderStorage::createOrder(site.db());
    // The refusal reaches the caller as a DbError. The order itself remains, with no lines.
    EXPECT_THROW(OrderStorage::addProductLine(site.db(), taid, 99999), DbError);
    EXPECT_EQ(OrderStorage::lineCount(site.db(), taid), 0);
}

// Products and departments without a button number keep one order from start to start (and after
// a restore, which stores rows anew): by button number, then by name.
TEST_F(OrderStorageTest, ButtonsWithoutANumberStandInTheOrderOfTheirNames)
{
    // Takes the lowest department key with at least three products, so that there is an order to
    // get wrong.
    const int department = Sql::scalar(site.db(), "select first 1 DID from TB_PRODUCTS where DID > 0 group by DID "
                                                  "having count(*) > 2 order by DID")
                               .toInt();
    // With the button numbers cleared, only the names are left to sort by.
    Sql::exec(site.db(), "update TB_PRODUCTS set BUTTON = null where DID = :D", {{"D", department}});
    Sql::exec(site.db(), "update TB_DEPARTMENTS set BUTTON = null");
    QStringList products, departments;
    for (const ProductItem& p : Catalogue::products(site.db(), department))
        products << p.description;
    for (const DepartmentItem& d : Catalogue::departments(site.db()))
        departments << d.description;
    ASSERT_GT(products.size(), 2);
    QStringList sorted = products;
    // Sorts a copy by Qt's default, case-sensitive comparison; the database's order of the names
    // has to agree with it.
    sorted.sort();
    EXPECT_EQ(products, sorted);
    sorted = departments;
    sorted.sort();
    EXPECT_EQ(departments, sorted);
}
