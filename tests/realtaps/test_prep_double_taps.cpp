// "Done !" on the preparation display tapped twice, 100 ms apart, with real input through the X
// server: the order is done and the tile that moves up under the finger is left alone (no menu
// of its own opened), as one tap leaves it.
#include "RealTaps.h"

#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/TempSite.h"
#include "../support/UiScript.h"

#include "data/Sql.h"
#include "operations/fm_prepScreen.h"
#include "widgets/TouchInput.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class RealPrepTaps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("ORVANTA_TEST_DISPLAY"))
            << "No private X display for the tests (scripts/xvfb-display.sh start, then "
               "ORVANTA_TEST_DISPLAY=its display)";
        site.start();
        Sql::exec(site.db(), "insert into TB_DEPARTMENTS (DID, DESCRIPTION, BUTTON, IS_ACTIVE) values (1, 'Deli', "
                             "101, 'Y')");
        Sql::exec(site.db(), "insert into TB_PRODUCTS (PID, SID, SKU, DID, PTYPE, DESCRIPTION, PRICE, IS_ACTIVE) "
                             "values (10, 1, 1001, 1, 1, 'Cheese & Pickle', 3.2, 'Y')");
    }

    // Six orders waiting for the kitchen, a line each.
    void sixOrdersToMake()
    {
        Sql::exec(site.db(), "delete from TB_TRANSACTION_LINES");
        Sql::exec(site.db(), "delete from TB_TRANSACTIONS");
        for (int order = 1; order <= 6; ++order) {
            Sql::exec(site.db(),
                      "insert into TB_TRANSACTIONS (TAID, STATUS, COMMITTED, PRICE, ORIGIN, DAY_ORDER_NUMBER) "
                      "values (:T, 10, dateadd(:T second to current_timestamp), 3.2, 0, :T)",
                      {{"T", order}});
            Sql::exec(site.db(), "insert into TB_TRANSACTION_LINES (TAID, PID, PRICE, QTY) values (:T, 10, 3.2, 1)",
                      {{"T", order}});
        }
    }

    int ordersDone() const
    {
        return Sql::scalar(site.db(), "select count(*) from TB_TRANSACTIONS where STATUS >= 20").toInt();
    }

    struct Seen {
        int done = 0;
        QStringList windows;
        bool operator==(const Seen&) const = default;
    };

    // The display with six orders; the oldest tile tapped for its menu, then "Done !" tapped
    // `taps` times; what the display shows a moment later.
    Seen afterTappingDone(int taps)
    {
        sixOrdersToMake();
        TfmPrepScreen display(testArea());
        display.show();
        display.refresh();
        waitFor(TouchInput::kDoubleTapMs + 300);
        QWidget* oldest = display.findChild<QWidget*>("tile00000001");
        EXPECT_NE(oldest, nullptr);
        if (!oldest)
            return {};
        tapThroughTheXServer(oldest->mapToGlobal(oldest->rect().center()), 1);
        QWidget* menu = nullptr;
        UiScript().runUntil(
            [&] {
                menu = UiScript::visibleWindow("pop1");
                return menu != nullptr;
            },
            5000);
        EXPECT_NE(menu, nullptr) << "the tile's menu";
        if (!menu)
            return {};
        waitFor(TouchInput::kDoubleTapMs + 300);
        const QPoint done = whereIs(menu, "Done !");
        EXPECT_FALSE(done.isNull());
        tapThroughTheXServer(done, taps);
        waitFor(1200);
        Seen seen{ordersDone(), visibleWindows()};
        if (QWidget* open = UiScript::visibleWindow("pop1"))
            open->close();
        return seen;
    }

    TempSite site;
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(RealPrepTaps, DoneTappedTwiceFinishesOneOrderAndOpensNothing)
{
    const Seen once = afterTappingDone(1);
    EXPECT_EQ(once.done, 1);
    EXPECT_FALSE(once.windows.contains("pop1"));
    const Seen twice = afterTappingDone(2);
    EXPECT_EQ(twice.done, once.done);
    EXPECT_EQ(twice.windows, once.windows);
}
