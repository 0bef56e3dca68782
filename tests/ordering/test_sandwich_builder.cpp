// The build-your-own rules on the demo catalogue (bread and sauce take one choice each).
#include "../support/DemoSite.h"

#include "data/SiteDatabases.h"
#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "ordering/SandwichBuilder.h"

#include <gtest/gtest.h>

namespace {
class SandwichTest : public ::testing::Test {
protected:
    void SetUp() override { taid = OrderStorage::createOrder(site.db()); }
    int iid(int sid)
    {
        return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt();
    }
    int rows(int line)
    {
        return Sql::scalar(site.db(), "select count(*) from TB_LINE_INGREDIENTS where TALID = :L", {{"L", line}})
            .toInt();
    }
    DemoSite site;
    int taid = 0;
};
} // namespace

TEST_F(SandwichTest, SingleChoicesReplaceTogglesAddAndRemove)
{
    SandwichBuilder builder(site.db(), taid);
    EXPECT_EQ(builder.lineKey(), -1);
    builder.cancel(); // nothing started: nothing deleted
    EXPECT_EQ(OrderStorage::lineCount(site.db(), taid), 0);
    EXPECT_EQ(builder.openSteps(), 1);
    // A required sauce is passed only by choosing one.
    Sql::exec(site.db(), "update TB_GROUPS set MIN_ITEMS = 1 where GID = 2");
    builder.addIngredient(iid(301));
    EXPECT_EQ(builder.openSteps(), 2);
    Sql::exec(site.db(), "update TB_GROUPS set MIN_ITEMS = 0 where GID = 2");
    builder.cancel();

    builder.addIngredient(iid(301)); // white bloomer
    const int line = builder.lineKey();
    ASSERT_GT(line, 0);
    EXPECT_EQ(builder.openSteps(), 3); // the sauce, and past the optional sauce the fillings
    builder.addIngredient(iid(303));   // sourdough replaces it
    EXPECT_EQ(rows(line), 1);
    EXPECT_EQ(builder.chosen().first().ingredient, "Sourdough");

    builder.addIngredient(iid(312));
    builder.addIngredient(iid(312)); // the same sauce twice writes nothing
    EXPECT_EQ(rows(line), 2);
    EXPECT_EQ(builder.openSteps(), 3);

    builder.addIngredient(iid(321));
    builder.addIngredient(iid(331));
    EXPECT_EQ(rows(line), 4);
    builder.removeIngredient(iid(321)); // released filling
    EXPECT_EQ(rows(line), 3);
    builder.addIngredient(iid(321)); // pressed again
    EXPECT_EQ(rows(line), 4);

    builder.cancel();
    EXPECT_EQ(OrderStorage::lineCount(site.db(), taid), 0);
    EXPECT_EQ(rows(line), 0);
}

TEST(SandwichCharges, BottomLabelTexts)
{
    EXPECT_EQ(SandwichBuilder::chargeText("Salad", 3, 0.5), "     3 free, each additional item 0.50 extra");
    EXPECT_EQ(SandwichBuilder::chargeText("Cheese", 0, 0.6), "     Cheese 0.60 extra");
    EXPECT_EQ(SandwichBuilder::chargeText("Breads", 1, 0), "");
}

TEST_F(SandwichTest, TheDatabasePricesAndCompletesTheSandwich)
{
    SandwichBuilder builder(site.db(), taid);
    auto line = [&](const char* column) {
        return Sql::scalar(site.db(), QString("select %1 from TB_TRANSACTION_LINES where TALID = :L").arg(column),
                           {{"L", builder.lineKey()}});
    };
    builder.addIngredient(iid(302)); // bread only: not complete yet (fillings need one)
    EXPECT_EQ(line("STATUS").toInt(), 0);
    EXPECT_DOUBLE_EQ(line("PRICE").toDouble(), 3.50);
    EXPECT_EQ(
        Sql::scalar(site.db(), "select DESCRIPTION from TB_PRODUCTS where PID = :P", {{"P", line("PID")}}).toString(),
        "Build Your Own Sandwich");

    builder.addIngredient(iid(321)); // a filling: complete (a sauce is optional)
    EXPECT_GT(line("STATUS").toInt(), 4);
    builder.addIngredient(iid(322));          // second meat: one beyond the free one, 0.80
    for (int sid : {341, 342, 343, 344, 345}) // five salads, three free, 0.30 each beyond
        builder.addIngredient(iid(sid));
    EXPECT_DOUBLE_EQ(line("PRICE").toDouble(), 3.50 + 0.80 + 0.60);
    EXPECT_DOUBLE_EQ(line("LINE_TOTAL").toDouble(), 4.90);
    // The sandwich carries the code most of the demo's products carry: 20 %, included in the price.
    EXPECT_EQ(line("VATID").toInt(), 1);
    EXPECT_DOUBLE_EQ(line("VAT").toDouble(), 0.82);
    EXPECT_DOUBLE_EQ(line("NET").toDouble(), 4.08);
    EXPECT_DOUBLE_EQ(
        Sql::scalar(site.db(), "select PRICE from TB_TRANSACTIONS where TAID = :T", {{"T", taid}}).toDouble(), 4.90);

    for (int sid : {321, 322, 341, 342, 343, 344})
        builder.removeIngredient(iid(sid));
    EXPECT_GT(line("STATUS").toInt(), 4); // rocket is still a filling
    builder.removeIngredient(iid(345));   // no filling left: incomplete again
    EXPECT_EQ(line("STATUS").toInt(), 0);
    EXPECT_DOUBLE_EQ(line("PRICE").toDouble(), 3.50);
}

TEST_F(SandwichTest, ASandwichProductWithoutAVatCodeGetsTheStandardOneFromTheUpdate)
{
    SandwichBuilder(site.db(), taid).addIngredient(iid(302));
    auto sandwichVat = [&] { return Sql::scalar(site.db(), "select VATID from TB_PRODUCTS where SID = -1"); };
    ASSERT_EQ(sandwichVat().toInt(), 1);

    // A site whose sandwich product was made before the product carried a code.
    Sql::execDirect(site.db(), "alter trigger TB_PRODUCTS_SANDWICH_VAT inactive");
    Sql::exec(site.db(), "update TB_PRODUCTS set VATID = null where SID = -1");
    ASSERT_TRUE(sandwichVat().isNull());
    QString update;
    for (const ShippedScript& script : SiteDatabases::shippedScripts())
        if (script.sql.contains("TB_PRODUCTS_SANDWICH_VAT"))
            update = script.sql;
    SiteDatabases::runScript(site.db(), update);
    EXPECT_EQ(sandwichVat().toInt(), 1);

    // A code head office gives the product is kept.
    Sql::exec(site.db(), "update TB_PRODUCTS set VATID = 3 where SID = -1");
    EXPECT_EQ(sandwichVat().toInt(), 3);
}
