/*
 * Takes orders one after another through the callbacks in `screens`: a choice of product type
 * opens a selling screen, and an order with lines then goes to review. `orderKey` carries the
 * order through the round, and `result` keeps the outcome of the last one reviewed.
 */
#include "shell/OrderingLoop.h"

int runOrderingLoop(const OrderingScreens& screens, QWidget* area, TLogonType logonType, int operatorKey, int orderKey)
{
    if (screens.checkForUpdates)
        screens.checkForUpdates();
    int result = -1;
    const auto ending = [&] { return screens.ending && screens.ending(); };
    const auto onScreen = [&](int key) {
        if (screens.orderOnScreen)
            screens.orderOnScreen(key);
    };
    // An order given up while a screen was open: the loop starts again without it.
    const auto givenUp = [&] {
        if (!screens.abandoned || !screens.abandoned())
            return false;
        orderKey = 0;
        onScreen(0);
        return true;
    };
    for (;;) {
        if (ending())
            return result;
        const int choice = screens.productTypes(area, orderKey);
        if (ending())
            return result;
        // Asked before onScreen, so the key of an order given up is not announced again.
        if (givenUp())
            continue;
        onScreen(orderKey);
        switch (choice) {
        case ProductTypeResult::Done:
            if (screens.lineCount(orderKey) == 0)
                return result;
            break;
        case ProductTypeResult::Wizard: screens.wizard(area, orderKey); break;
        case ProductTypeResult::Search: screens.search(area, orderKey); break;
        // The set menu ends the loop at once with the key it left in `orderKey`; the review below
        // is not reached.
        case ProductTypeResult::SetMenu: screens.setMenu(area, operatorKey, orderKey); return orderKey;
        case ProductTypeResult::Cancelled: return result;
        default: screens.department(area, choice, orderKey); break;
        }
        if (givenUp())
            continue;

        if (screens.lineCount(orderKey) > 0) {
            const int answer = screens.confirm(area, orderKey, operatorKey);
            if (givenUp())
                continue;
            // Another answer keeps `orderKey`, so the next round adds to the same order.
            if (answer == ConfirmResult::Cancelled || answer == ConfirmResult::Confirmed) {
                result = answer == ConfirmResult::Confirmed ? orderKey : 0;
                orderKey = 0;
                onScreen(0);
                // A customer who confirms order 12 and then cancels the product types leaves with
                // 12.
                if (logonType != ltCustomer && !screens.stayAfterOrder())
                    return result;
            }
        }
    }
}
