#pragma once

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
