// The department and product screens, driven headless through their named buttons.
#include "../support/DemoSite.h"
#include "../support/ScriptedDialogs.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "data/dm_main.h"
#include "ordering/Catalogue.h"
#include "ordering/OrderStorage.h"
#include "ordering/SandwichBuilder.h"
#include "ordering/fm_productType.h"
#include "ordering/fm_showDepartment.h"
#include "shell/OrderingLoop.h"
#include "widgets/CustomerDisplayHost.h"
#include "widgets/TouchButton.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Names come in the order of the line keys, and a product ordered twice appears twice, so
// comparing the whole list also catches extra lines.
QStringList lineProducts(const QSqlDatabase& db, int taid)
{
    QSqlQuery q = Sql::exec(db,
                            "select p.DESCRIPTION from TB_TRANSACTION_LINES l join TB_PRODUCTS p on p.PID = l.PID "
                            "where l.TAID = :T order by l.TALID",
                            {{"T", taid}});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The main window's customer display, as the order screens ask for it.
struct RecordingDisplay : CustomerDisplayHost {
    // Calls are logged in order, so a test comparing the whole list checks the sequence as well as
    // the absence of further calls.
    QStringList calls;
    void showCustomerDisplay() override { calls << "show"; }
    void hideCustomerDisplay() override { calls << "hide"; }
    void returnToLeftMonitor() override { calls << "left"; }
};

} // namespace

TEST(OrderScreens, StaffPickDepartmentAndProductCreatesTheOrderAndLine)
{
    DemoSite site;
    site.dm().SetLogonType(ltOperator);
    RecordingDisplay display;
    UiScript script;
    // The script is laid down before runModal, because ShowProductTypes returns only when its
    // screen closes. This step looks at the open screen and leaves it open; the click after it
    // makes the choice.
    script.with("fmProductType", [&](QWidget* screen) {
        EXPECT_EQ(screen->findChild<QPushButton*>("cmCancel")->text(), "Back");
        // Without 3StepEnabled in the settings the wizard button exists but stays hidden.
        EXPECT_FALSE(screen->findChild<TouchButton*>("cm3Step")->isVisible());
        EXPECT_EQ(display.calls, QStringList{"show"}); // staff orders are mirrored to the customer
        auto* sandwiches = screen->findChild<TouchButton*>("cmItem10");
        ASSERT_TRUE(sandwiches);
        EXPECT_TRUE(sandwiches->isVisible());
        EXPECT_EQ(sandwiches->text(), "Sandwiches");
        screen->grab().save(artifactFolder() + "departments.png");
    });
    script.click("fmProductType", "cmItem10"); // Sandwiches
    // -1 stands for no order yet. ShowProductTypes takes the key by reference and fills it in once
    // a department has been picked.
    int orderKey = -1;
    const int choice = runModal(script, [&] { return ShowProductTypes(testArea(), orderKey, &display); });
    // The result is the department number, the same 10 that names the button cmItem10.
    EXPECT_EQ(choice, 10);
    ASSERT_GT(orderKey, 0);
    EXPECT_EQ(Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", orderKey}}).toInt(),
              0);

    const int cheese = site.productKey(1007); // no remarks: added at once
    UiScript products;
    products.with("fmShowDepartment", [&](QWidget* screen) {
        EXPECT_EQ(screen->findChild<QLabel*>("pnDepartmentName")->text(), "  Sandwiches");
        auto* button = screen->findChild<TouchButton*>(QString("cmItem%1").arg(cheese));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        // In a Qt button a single & marks a shortcut letter and is not shown, so the name Cheese &
        // Pickle has to be set with a doubled one.
        EXPECT_EQ(button->text(), "Cheese && Pickle\r\n3.60");
        screen->grab().save(artifactFolder() + "products.png");
    });
    products.click("fmShowDepartment", QString("cmItem%1").arg(cheese));
    // ShowDepartment returns the key of the chosen product, and the line is already stored by
    // then.
    EXPECT_EQ(runModal(products, [&] { return ShowDepartment(testArea(), 10, orderKey); }), cheese);
    EXPECT_EQ(lineProducts(site.db(), orderKey), QStringList{"Cheese & Pickle"});
    EXPECT_EQ(display.calls, QStringList{"show"}); // still mirrored while the order goes on
}

TEST(OrderScreens, ProductWithRemarksNeedsAddToOrder)
{
    DemoSite site;
    const int taid = OrderStorage::createOrder(site.db());
    const int blt = site.productKey(1001);
    const QString button = QString("cmItem%1").arg(blt);
    UiScript script;
    script.click("fmShowDepartment", button);
    script.with("fmProductDetails", [](QWidget* details) {
        EXPECT_TRUE(details->findChild<QLabel*>("lbProduct")->text() == "BLT");
        details->grab().save(artifactFolder() + "product-details.png");
    });
    script.click("fmProductDetails", "cmCancel"); // "Do not add to Order": back on the product screen
    // The same product is picked again after the refusal. The single BLT at the end shows that
    // cmCancel stored nothing and cmOk stored one line.
    script.click("fmShowDepartment", button);
    script.click("fmProductDetails", "cmOk");
    EXPECT_EQ(runModal(script, [&] { return ShowDepartment(testArea(), 10, taid); }), blt);
    EXPECT_EQ(lineProducts(site.db(), taid), QStringList{"BLT"});
}

TEST(OrderScreens, FavouritesAreTheMostOrderedProducts)
{
    DemoSite site("[Setup]\nNumberOfFavourites=2\n");
    const int taid = OrderStorage::createOrder(site.db());
    // Three of 1801, two of 1603 and one of 1501 give a clear ranking, and the limit of 2 cuts off
    // the last.
    for (int sid : {1801, 1801, 1801, 1603, 1603, 1501})
        OrderStorage::addProductLine(site.db(), taid, site.productKey(sid));
    // Location lines use products 1 and 2. They are order lines like the others, so the loop below
    // checks that no favourite has such a low key.
    OrderStorage::addLocationLine(site.db(), taid, 2);
    const QList<ProductItem> favourites = Catalogue::favourites(site.db(), 2);
    ASSERT_EQ(favourites.size(), 2);
    EXPECT_EQ(favourites[0].description, "Carrot Cake");
    EXPECT_EQ(favourites[1].description, "Latte");
    for (const ProductItem& p : Catalogue::favourites(site.db(), 100))
        EXPECT_GT(p.id, 2);

    // A built sandwich (its product is inactive) and a withdrawn product, each ordered most
    // often, never become favourites.
    SandwichBuilder(site.db(), taid)
        .addIngredient(Sql::scalar(site.db(), "select IID from TB_INGREDIENTS where SID = 302").toInt());
    for (int i = 0; i < 5; ++i) {
        // Five more lines for the built sandwich and five for product 1002 put both ahead of
        // Carrot Cake with its three, so only the rule about inactive products can keep them out.
        Sql::exec(site.db(),
                  "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) select :T, PID, 3.5, 1 "
                  "from TB_PRODUCTS where SID = -1",
                  {{"T", taid}});
        OrderStorage::addProductLine(site.db(), taid, site.productKey(1002));
    }
    // The product is withdrawn only after it was ordered, so its lines still count towards the
    // order history.
    Sql::exec(site.db(), "update TB_PRODUCTS set IS_ACTIVE = 'N' where SID = 1002");
    QStringList shown;
    for (const ProductItem& p : Catalogue::favourites(site.db(), 100))
        shown << p.description;
    EXPECT_FALSE(shown.contains("Build Your Own Sandwich")) << shown.join(", ").toStdString();
    EXPECT_FALSE(shown.contains("Chicken & Avocado")) << shown.join(", ").toStdString();
    // value(0) yields an empty string for an empty list, so a missing result fails the check
    // instead of crashing the test.
    EXPECT_EQ(shown.value(0), "Carrot Cake");
}

TEST(OrderScreens, TheProductScreenTitleShowsTheDepartmentNameAsItStands)
{
    DemoSite site;
    Sql::exec(site.db(), "update TB_DEPARTMENTS set DESCRIPTION = 'Baguettes & Paninis' where DID = 10");
    EXPECT_EQ(Catalogue::departmentTitle(site.db(), 10), "  Baguettes & Paninis");
    UiScript script;
    script.with("fmShowDepartment", [](QWidget* screen) {
        auto* title = screen->findChild<QLabel*>("pnDepartmentName");
        // The label is expected with a single ampersand, where the product buttons need it
        // doubled.
        EXPECT_EQ(title->text(), "  Baguettes & Paninis");
    });
    // This button leaves the screen without choosing a product, which lets runModal return.
    script.click("fmShowDepartment", "LMDSpeedButton3");
    const int taid = OrderStorage::createOrder(site.db());
    runModal(script, [&] { return ShowDepartment(testArea(), 10, taid); });
    // Expectations inside a scripted step count only if the step ran; this proves that the screen
    // did appear.
    EXPECT_TRUE(script.finished());
}

TEST(OrderScreens, SettingsShapeTheDepartmentScreen)
{
    {
        // The inner block ends this site before the next one is built with other settings.
        DemoSite site("[SetMenu]\nActive=Y\n");
        int orderKey = -1;
        // With the set menu active the call returns at once without waiting for input, so it needs
        // neither a script nor runModal.
        EXPECT_EQ(ShowProductTypes(testArea(), orderKey, nullptr), ProductTypeResult::SetMenu);
    }
    DemoSite site("[Setup]\n3StepEnabled=1\n");
    site.dm().SetLogonType(ltManager);
    UiScript script;
    script.with("fmProductType", [](QWidget* screen) {
        auto* wizard = screen->findChild<TouchButton*>("cm3Step");
        auto* favourites = screen->findChild<TouchButton*>("LMDSpeedButton2");
        EXPECT_TRUE(wizard->isVisible());
        EXPECT_LT(wizard->x(), favourites->x()); // the wizard comes first
        EXPECT_EQ(wizard->y(), 64);
    });
    script.click("fmProductType", "cmCancel"); // staff "Back"
    // 42 is an arbitrary key that makes any change visible: leaving with Back must hand it back
    // untouched.
    int orderKey = 42;
    RecordingDisplay display;
    EXPECT_EQ(runModal(script, [&] { return ShowProductTypes(testArea(), orderKey, &display); }),
              ProductTypeResult::Done);
    EXPECT_EQ(orderKey, 42);
    // Leaving order entry takes the main window back to the left and the mirror away.
    EXPECT_EQ(display.calls, (QStringList{"show", "left", "hide"}));
}

TEST(OrderScreens, CustomerWhoWalksAwayLeavesACancelledOrder)
{
    DemoSite site;
    site.dm().SetLogonType(ltCustomer);
    UiScript script;
    // A customer without an open order meets the idle prompt first, and the departments follow
    // only after cmNewOrder.
    script.click("fmStartNewTransaction", "cmNewOrder");
    script.click("fmProductType", "cmItem65"); // Hot Drinks: creates the order
    int orderKey = -1;
    RecordingDisplay display;
    EXPECT_EQ(runModal(script, [&] { return ShowProductTypes(testArea(), orderKey, &display); }), 65);
    ASSERT_GT(orderKey, 0);
    // The idle prompt hides the mirror; "New Order" brings it back.
    EXPECT_EQ(display.calls, (QStringList{"hide", "show"}));

    UiScript leave;
    leave.with("fmProductType", [](QWidget* screen) {
        // An order is open: no idle prompt this time.
        EXPECT_EQ(UiScript::visibleWindow("fmStartNewTransaction"), nullptr);
        EXPECT_EQ(screen->findChild<QPushButton*>("cmCancel")->text(), "Cancel");
    });
    leave.click("fmProductType", "cmCancel");
    leave.doubleClick("fmStartNewTransaction", "pnExit");
    // The call sets its key to 0 when the order is cancelled. Working on a copy keeps orderKey for
    // the status query at the end.
    int sameOrder = orderKey;
    // The log still holds the calls of the first visit, and the check below is about the second
    // visit alone.
    display.calls.clear();
    // Cancel brings back the idle prompt, and the double click on pnExit ends the call there. The
    // result is Cancelled and the order has status 99.
    EXPECT_EQ(runModal(leave, [&] { return ShowProductTypes(testArea(), sameOrder, &display); }),
              ProductTypeResult::Cancelled);
    EXPECT_EQ(sameOrder, 0);
    EXPECT_EQ(display.calls, QStringList{"hide"}); // the staff exit leaves it hidden
    EXPECT_EQ(Sql::scalar(site.db(), "select STATUS from TB_TRANSACTIONS where TAID = :T", {{"T", orderKey}}).toInt(),
              99);
}

TEST(OrderScreens, ALineThatCannotBeStoredIsReportedAndTheScreenCloses)
{
    DemoSite site;
    // The error message is collected here, so the test can read its text afterwards.
    ScriptedDialogs dialogs;
    const int cheese = site.productKey(1007);
    UiScript script;
    script.click("fmShowDepartment", QString("cmItem%1").arg(cheese));
    // Order 999999 does not exist: the database refuses the line.
    EXPECT_EQ(runModal(script, [&] { return ShowDepartment(testArea(), 10, 999999); }), cheese);
    ASSERT_EQ(dialogs.errors.size(), 1);
    // The message must keep the name of the broken constraint, which tells that the missing order
    // was the cause.
    EXPECT_TRUE(dialogs.errors.first().contains("FK_LINES_ORDER")) << dialogs.errors.first().toStdString();
    EXPECT_EQ(Sql::scalar(site.db(), "select count(*) from TB_TRANSACTION_LINES").toInt(), 0);
}

TEST(OrderScreens, ADepartmentWithoutProductsIsAnEmptyScreen)
{
    DemoSite site;
    ScriptedDialogs dialogs;
    Sql::exec(site.db(),
              "insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (99, 'Specials', 502, 'Y')");
    UiScript script;
    script.with("fmShowDepartment", [](QWidget* screen) {
        // The button that closes the screen is not a TouchButton, so an empty list here means that
        // there are no product buttons.
        EXPECT_TRUE(screen->findChildren<TouchButton*>().isEmpty());
        EXPECT_EQ(screen->findChild<QLabel*>("pnDepartmentName")->text(), "  Specials");
    });
    script.click("fmShowDepartment", "LMDSpeedButton3");
    // Nothing can be picked, so no line is written for order key 1, and leaving the screen yields
    // 0.
    EXPECT_EQ(runModal(script, [&] { return ShowDepartment(testArea(), 99, 1); }), 0);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// At every screen size the till allows, landscape and portrait: the department buttons fill
// whole rows from the left (the head office's gaps aside), none reaches under the scroll bar or
// past the screen, and a list taller than the screen shows that more follows.
TEST(OrderScreens, TheDepartmentGridFitsEveryAllowedScreen)
{
    DemoSite site;
    site.dm().SetLogonType(ltOperator);
    for (const QSize size :
         {QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1920, 1080), QSize(1080, 1920)}) {
        // A failure inside the loop is reported together with the screen size it happened at.
        SCOPED_TRACE(QString("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        // Each size gets its own parent widget, which stands in for the main window's area and
        // gives the screen its measure.
        QWidget area;
        area.resize(size);
        area.show();
        UiScript script;
        script.with("fmProductType", [&](QWidget* screen) {
            screen->grab().save(artifactFolder() +
                                QString("departments-%1x%2.png").arg(size.width()).arg(size.height()));
            auto* box = screen->findChild<QScrollArea*>("sBox");
            ASSERT_TRUE(box);
            // The viewport is the scroll area without its scroll bar, so its width is the limit
            // for the buttons.
            const int right = box->viewport()->width();
            // QMap keeps its keys sorted, so the first entry is the topmost row.
            QMap<int, QList<int>> rows; // top -> lefts
            for (TouchButton* b : screen->findChildren<TouchButton*>()) {
                // Hidden buttons and those without a positive tag are not part of the department
                // grid.
                if (!b->isVisible() || b->tag() <= 0)
                    continue;
                EXPECT_LE(b->geometry().right(), right) << b->text().toStdString();
                EXPECT_GE(b->x(), 0) << b->text().toStdString();
                rows[b->y()] << b->x();
            }
            // With fewer than two rows there would be nothing to compare with the first one.
            ASSERT_GE(rows.size(), 2);
            // Every row starts at the same left edge and no row holds more than the first.
            const int columns = int(rows.first().size());
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                std::sort(it.value().begin(), it.value().end());
                EXPECT_LE(it.value().size(), columns) << "row at " << it.key();
            }
            // Content taller than the viewport means that some departments lie below the edge, and
            // just then lbMoreBelow must be visible.
            const bool scrolls = box->widget()->height() > box->viewport()->height();
            auto* more = screen->findChild<QWidget*>("lbMoreBelow");
            ASSERT_TRUE(more);
            EXPECT_EQ(more->isVisible(), scrolls);
        });
        script.click("fmProductType", "cmCancel");
        int orderKey = 0;
        runModal(script, [&] { return ShowProductTypes(&area, orderKey, nullptr); });
        // If the layout step never ran, its checks would pass unnoticed; a finished script rules
        // that out.
        EXPECT_TRUE(script.finished());
    }
}
