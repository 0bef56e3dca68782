// The build-your-own rules on the demo catalogue (bread and sauce take one choice each).
#include "../support/DemoSite.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "ordering/SandwichBuilder.h"

#include <gtest/gtest.h>

namespace {
class SandwichTest : public ::testing::Test {
protected:
    void SetUp() override { taid = OrderStorage::createOrder(site.db()); }
    int iid(int sid) { return Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = :S", {{"S", sid}}).toInt(); }
    int rows(int line)
    {
        return Sql::scalar(site.db(), "select count(*) from TB_LINE_INGREDIENTS where TALID = :L", {{"L", line}}).toInt();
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

    builder.addIngredient(iid(301)); // white bloomer
    const int line = builder.lineKey();
    ASSERT_GT(line, 0);
    EXPECT_EQ(builder.openSteps(), 2);
    builder.addIngredient(iid(303)); // sourdough replaces it
    EXPECT_EQ(rows(line), 1);
    EXPECT_EQ(builder.chosen().first().ingredient, "Sourdough");

    builder.addIngredient(iid(312)); // a sauce opens the fillings
    builder.addIngredient(iid(312)); // the same sauce twice writes nothing
    EXPECT_EQ(rows(line), 2);
    EXPECT_EQ(builder.openSteps(), 3); // step 3: fillings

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
