// The ordering loop's routing, with scripted screens over a real order count.
#include "shell/OrderingLoop.h"

#include <QList>
#include <QString>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Screens that answer from a script and record what was opened.
struct ScriptedOrdering {
    // One answer is taken from the front at each visit. takeFirst must not meet an empty list, so
    // a test has to queue an answer for each visit it expects, and a list left empty means that
    // screen is not to be opened.
    QList<int> productTypeAnswers;
    QList<int> confirmAnswers;
    QStringList opened;
    int lines = 0; // lines the current order holds
    bool stay = false;
    int createdOrderKey = 500;

    // The functions returned hold this object's address, so it has to outlive them. orderOnScreen
    // and abandoned are left unset, which means the loop also has to work without them.
    OrderingScreens screens()
    {
        OrderingScreens s;
        s.checkForUpdates = [this] { opened << "updates"; };
        s.productTypes = [this](QWidget*, int& orderKey) {
            // Makes an order only when the loop brings none, and hands the key back through the
            // reference. Keys count up from 500, so the record shows whether a pass kept its order
            // or began a new one.
            if (orderKey <= 0)
                orderKey = createdOrderKey++;
            opened << QStringLiteral("types:%1").arg(orderKey);
            return productTypeAnswers.takeFirst();
        };
        s.department = [this](QWidget*, int dept, int) {
            opened << QStringLiteral("dept:%1").arg(dept);
            lines = 1;
        };
        s.wizard = [this](QWidget*, int) {
            opened << "wizard";
            lines = 1;
        };
        // Leaves the line count alone, unlike the department and the wizard, so a search by itself
        // gives the loop nothing to review.
        s.search = [this](QWidget*, int) { opened << "search"; };
        s.setMenu = [this](QWidget*, int, int& orderKey) {
            opened << "setmenu";
            orderKey = 777;
            return 0;
        };
        s.confirm = [this](QWidget*, int orderKey, int) {
            opened << QStringLiteral("confirm:%1").arg(orderKey);
            const int answer = confirmAnswers.takeFirst();
            // A confirmed or cancelled order is finished and the next one starts empty. Any other
            // answer keeps the lines, so the same order can come up for review again.
            if (answer == ConfirmResult::Confirmed || answer == ConfirmResult::Cancelled)
                lines = 0;
            return answer;
        };
        s.lineCount = [this](int) { return lines; };
        s.stayAfterOrder = [this] { return stay; };
        return s;
    }
};

} // namespace

TEST(OrderingLoop, CustomerStaysOrderAfterOrderUntilCancelled)
{
    ScriptedOrdering o;
    o.productTypeAnswers = {3, 10001, ProductTypeResult::Cancelled};
    o.confirmAnswers = {ConfirmResult::Confirmed, ConfirmResult::Cancelled};
    // The result is 0 when the customer cancels after an order has been finished. The tests below
    // expect -1 where none was.
    EXPECT_EQ(runOrderingLoop(o.screens(), nullptr, ltCustomer, -1, -1), 0);
    EXPECT_EQ(o.opened, (QStringList{"updates", "types:500", "dept:3", "confirm:500", "types:501", "wizard",
                                     "confirm:501", "types:502"}));
}

TEST(OrderingLoop, OperatorReturnsTheConfirmedOrderAtOnceUnlessAskedToStay)
{
    struct Case {
        bool stay;
        int expected;
        int passes;
    };
    for (const Case& c : {Case{false, 42, 1}, Case{true, 0, 2}}) {
        ScriptedOrdering o;
        o.stay = c.stay;
        o.productTypeAnswers = {5, 0};
        o.confirmAnswers = {ConfirmResult::Confirmed};
        if (c.stay) {
            // With stay set, the confirmed order is followed by a second pass, whose review is
            // cancelled, and a third visit ends the loop. That makes two reviews and the result 0
            // instead of 42.
            o.productTypeAnswers = {5, 6, ProductTypeResult::Cancelled};
            o.confirmAnswers = {ConfirmResult::Confirmed, ConfirmResult::Cancelled};
        }
        EXPECT_EQ(runOrderingLoop(o.screens(), nullptr, ltOperator, 7, 42), c.expected) << c.stay;
        EXPECT_EQ(o.opened.filter("confirm").size(), c.passes);
    }
}

TEST(OrderingLoop, EmptyOrderAndMoreAndSetMenu)
{
    ScriptedOrdering empty;
    // An answer of 0 asks for the review, but the order has no lines, so the loop ends with -1 and
    // does not open it.
    empty.productTypeAnswers = {0};
    EXPECT_EQ(runOrderingLoop(empty.screens(), nullptr, ltCustomer, -1, -1), -1);

    // "Add More" (any other answer of the review screen) keeps the same order going.
    ScriptedOrdering more;
    // Answer 4 adds a line and the review returns 1, so order 500 goes on. The 0 that follows
    // opens no department, yet the line is still there, and the second review confirms 500.
    more.productTypeAnswers = {4, 0};
    more.confirmAnswers = {1, ConfirmResult::Confirmed};
    EXPECT_EQ(runOrderingLoop(more.screens(), nullptr, ltManager, 3, -1), 500);
    EXPECT_EQ(more.opened.filter("confirm:500").size(), 2);

    ScriptedOrdering setMenu;
    setMenu.productTypeAnswers = {ProductTypeResult::SetMenu};
    // The key set by the set menu screen comes back as the result, without a review.
    EXPECT_EQ(runOrderingLoop(setMenu.screens(), nullptr, ltOperator, 3, -1), 777);

    ScriptedOrdering search;
    search.productTypeAnswers = {ProductTypeResult::Search, ProductTypeResult::Cancelled};
    EXPECT_EQ(runOrderingLoop(search.screens(), nullptr, ltCustomer, -1, -1), -1);
    EXPECT_TRUE(search.opened.contains("search"));
}

TEST(OrderingLoop, AnOrderGivenUpOnAnyScreenStartsTheLoopAgainWithoutIt)
{
    // Given up on the department screen, then on the review screen: each time the next pass
    // starts with no order (the idle prompt), and the review of a given-up order never counts.
    ScriptedOrdering o;
    o.productTypeAnswers = {3, 4, ProductTypeResult::Cancelled};
    o.confirmAnswers = {ConfirmResult::Confirmed};
    QList<int> watched;
    bool giveUp = false;
    OrderingScreens screens = o.screens();
    // The scripted function is copied before it is replaced; a wrapper that called
    // screens.department would call itself.
    const auto department = screens.department;
    screens.department = [&](QWidget* area, int dept, int key) {
        department(area, dept, key);
        // Only department 3 gives the order up, so the second pass gets as far as the review.
        giveUp = dept == 3;
    };
    const auto confirm = screens.confirm;
    screens.confirm = [&](QWidget* area, int key, int op) {
        const int answer = confirm(area, key, op);
        giveUp = true;
        return answer;
    };
    screens.orderOnScreen = [&](int key) { watched << key; };
    // Reading the flag also clears it. If it stayed set, the order of the next pass would count as
    // given up as well.
    screens.abandoned = [&] { return std::exchange(giveUp, false); };
    EXPECT_EQ(runOrderingLoop(screens, nullptr, ltCustomer, -1, -1), -1);
    EXPECT_EQ(o.opened,
              (QStringList{"updates", "types:500", "dept:3", "types:501", "dept:4", "confirm:501", "types:502"}));
    // The 0 after 500 and after 501 tells the watcher that no order is on screen before the next
    // one is made.
    EXPECT_EQ(watched, (QList<int>{500, 0, 501, 0, 502}));
}
