#pragma once

#include "shell/u_const.h"

#include <functional>

class QWidget;

// Results of the department screen other than a department number.
namespace ProductTypeResult {
inline constexpr int Done = 0;
inline constexpr int Wizard = 10001;
inline constexpr int Search = 10003;
inline constexpr int SetMenu = 10004;
inline constexpr int Cancelled = -20;
} // namespace ProductTypeResult

// Results of the review screen that end an order.
namespace ConfirmResult {
inline constexpr int Cancelled = 2;
inline constexpr int Confirmed = 14;
} // namespace ConfirmResult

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
};

// One order at a time: departments, products, wizard, search or set menu, then the review
// screen. Returns the key of the last confirmed order, 0 when the last order was cancelled,
// -1 when none. A self-service terminal (logon type customer) stays until the department
// screen is cancelled.
int runOrderingLoop(const OrderingScreens& screens, QWidget* area, TLogonType logonType, int operatorKey, int orderKey);
