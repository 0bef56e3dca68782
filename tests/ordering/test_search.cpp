// Product search: the filtering rule and the dialog driven by its keyboard.
#include "../support/DemoSite.h"
#include "../support/ScriptedDialogs.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/OrderStorage.h"
#include "ordering/ProductSearch.h"
#include "ordering/fm_find.h"
#include "widgets/QN40StringGrid.h"

#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

// Checks product search first as a plain rule over "key@name" strings, then through the modal
// search window. The window tests queue their steps on a script, then start FindProduct from a
// zero-delay timer, because that call does not return until the window closes. The script's
// runUntil plays the steps meanwhile and ends when the flag set after FindProduct is true. The
// outcome is then read from the return value and from the order lines or the recorded error
// messages.
TEST(ProductSearch, ListsEverythingForThePlaceholderAndMatchesAnyCase)
{
    const QStringList products = {"3@BLT", "4@Latte", "5@Flat White", "6@Chocolate Brownie"};
    EXPECT_EQ(ProductSearch::matching(products, ProductSearch::Placeholder).size(), 4);
    EXPECT_EQ(ProductSearch::matching(products, "").size(), 4);
    // "lat" matches anywhere in the name: Latte, Flat White and Chocolate Brownie, in list order,
    // so index 0 is Latte and index 2 the brownie.
    const auto found = ProductSearch::matching(products, "lat");
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0], qMakePair(4, QString("Latte")));
    EXPECT_EQ(found[2].second, "Chocolate Brownie");
    EXPECT_TRUE(ProductSearch::matching(products, "xyz").isEmpty());

    // A name may hold the list's own separator.
    const QStringList withAt = {"7@Fish @ Chips", "8@Tea"};
    // Just the first "@" separates key from name, so "7@Fish @ Chips" yields 7 and the whole of
    // "Fish @ Chips".
    EXPECT_EQ(ProductSearch::matching(withAt, "chips"), (QList<QPair<int, QString>>{{7, "Fish @ Chips"}}));
    EXPECT_EQ(ProductSearch::matching(withAt, "").value(0), qMakePair(7, QString("Fish @ Chips")));
}

TEST(ProductSearch, SearchableProductsSkipTheServiceOptions)
{
    DemoSite site;
    const QStringList products = ProductSearch::searchableProducts(site.db());
    EXPECT_EQ(products.size(), 85);
    for (const QString& p : products)
        EXPECT_FALSE(p.endsWith("@Sit In") || p.endsWith("@Take Out"));
}

TEST(ProductSearch, TypingOnTheKeyboardFindsAndAddsTheProduct)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    QWidget mainWindow;
    mainWindow.resize(1024, 768);
    mainWindow.show();
    int refreshes = 0;
    UiScript script;
    script.with("fmFind", [&](QWidget* find) {
        auto* grid = find->findChild<TQN40StringGrid*>("sg1");
        EXPECT_EQ(grid->RecordCount(), 85);
        // Hooks the window's own timer before a key is pressed, so that each timeout it fires is
        // counted.
        QObject::connect(find->findChild<QTimer*>(), &QTimer::timeout, [&] { ++refreshes; });
    });
    script.clickAll("fmFind", {"keyL", "keyA", "keyT", "keyT", "keyE"});
    script.with("fmFind", [&](QWidget* find) {
        EXPECT_EQ(find->findChild<QLineEdit*>("eb1")->text(), "latte");
        auto* grid = find->findChild<TQN40StringGrid*>("sg1");
        // An empty script serves only to keep events running, which the delayed refresh needs; it
        // gives up after 3000 ms.
        UiScript().runUntil([&] { return grid->RecordCount() == 1; }, 3000);
        EXPECT_EQ(grid->GetCell("Product", 0), "Latte");
        find->grab().save(artifactFolder() + "search.png");
    });
    script.click("fmFind", "cmOk");
    bool added = false, done = false;
    QTimer::singleShot(0, [&] {
        added = FindProduct(&mainWindow, taid);
        done = true;
    });
    ASSERT_TRUE(script.runUntil([&] { return done; }));
    EXPECT_TRUE(added);
    EXPECT_EQ(refreshes, 1); // five keys, one refresh half a second after the last
    EXPECT_EQ(Sql::scalar(site.db(),
                          "select p.DESCRIPTION from TB_TRANSACTION_LINES l join TB_PRODUCTS p "
                          "on p.PID = l.PID where l.TAID = :T",
                          {{"T", taid}})
                  .toString(),
              "Latte");
}

TEST(ProductSearch, OkWithoutAMatchReportsNoProduct)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    QWidget mainWindow;
    mainWindow.show();
    UiScript script;
    script.clickAll("fmFind", {"keyZ", "keyZ", "keyQ"});
    script.with("fmFind", [](QWidget* find) {
        auto* grid = find->findChild<TQN40StringGrid*>("sg1");
        // Waiting for the timer to stop as well as for zero rows means no refresh is still pending
        // when Ok is clicked.
        UiScript().runUntil([&] { return grid->RecordCount() == 0 && !find->findChild<QTimer*>()->isActive(); }, 3000);
    });
    script.click("fmFind", "cmOk");
    script.click("fmFind", "cmCancel");
    // Starts as true so that the final check can pass only if FindProduct really returned false.
    bool added = true, done = false;
    QTimer::singleShot(0, [&] {
        added = FindProduct(&mainWindow, 1);
        done = true;
    });
    ASSERT_TRUE(script.runUntil([&] { return done; }));
    EXPECT_FALSE(added);
    EXPECT_EQ(dialogs.errors, QStringList{"No Prodduct Selected"});
}
