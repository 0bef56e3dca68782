#pragma once

#include "data/u_const.h"
#include "ordering/ScreenResults.h"

#include <functional>

class QWidget;

// The screens the ordering loop opens; each takes the screen area it covers.
struct OrderingScreens {
    std::function<int(QWidget*, int& orderKey)> productTypes;
    std::function<void(QWidget*, int department, int orderKey)> department;
    std::function<void(QWidget*, int orderKey)> wizard;
    std::function<void(QWidget*, int orderKey)> search;
    std::function<int(QWidget*, int operatorKey, int& orderKey)> setMenu;
    std::function<int(QWidget*, int orderKey, int operatorKey)> confirm;
    std::function<void()> checkForUpdates;
    std::function<int(int orderKey)> lineCount;
    std::function<bool()> stayAfterOrder; // Setup/StayInProductScreenAfterOrder
    std::function<bool()> ending;         // the program is ending: leave once the open screen closes
    // Optional, for a self-service terminal: told the order on the screen (0: none), and asked
    // after each screen whether that order was given up meanwhile (the loop starts afresh).
    std::function<void(int orderKey)> orderOnScreen;
    std::function<bool()> abandoned;
};

// One order at a time: departments, products, wizard, search or set menu, then the review
// screen. Returns the key of the last confirmed order, 0 when the last order was cancelled,
// -1 when none. A self-service terminal (logon type customer) stays until the department
// screen is cancelled.
int runOrderingLoop(const OrderingScreens& screens, QWidget* area, TLogonType logonType, int operatorKey, int orderKey);
