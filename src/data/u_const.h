#pragma once

#include <QString>

// Codes shared by both programs: the stored numbers are the members' values.

enum TLogonType { ltNone = 0, ltCustomer = 1, ltOperator = 2, ltManager = 3, ltEngineer = 4, ltPrepScreen = 5 };

enum TPeriodType { ptShift = 1, ptDay = 2 };

enum TTAStatus {
    taNone = 0,
    taCreated = 10,
    taSuspended = 14,
    taStaffTaken = 15,
    taCompleted = 20,
    taPaid = 30,
    taPaidTillora = 31,
    taPaidLocally = 32,
    taVoided = 98,
    taCancelled = 99
};

// The line's size or meal option as stored in TB_TRANSACTION_LINES.PRODUCT_OPTION.
enum TProductSize {
    psUnknown = 0,
    psNone = 1,
    psRegularProduct = 2,
    psLargeProduct = 3,
    psRegularMeal = 4,
    psLargeMeal = 5
};

// The product's PTYPE.
enum TProductStyle { psUndefined = 0, psStandard = 1, psMultiSize = 2, psMenuOption = 3 };

enum TServiceOption { soNone = 0, soSitIn = 1, soTakeaway = 2 };

enum TOriginator { toOrvanta = 0, toOnline = 1, toTilloraPaid = 2, toTilloraUnpaid = 3, toOrvantaPaid = 4 };

enum TMethodOfPayment {
    mopNone = 0,
    mopCash = 1,
    mopCheque = 2,
    mopLaser = 3,
    mopVISA = 4,
    mopMC = 5,
    mopAmex = 6,
    mopDiners = 7,
    mopEFT = 19,
    mopChipNPin = 20,
    mopVoucher = 31,
    mopChangeRounding = 85,
    mopChange = 9000
};

// What a payment row `p` leaves with the shop, as SQL: a tender counts for the order, the change
// given (9000) and the rounding of the change (85) count against it.
inline constexpr const char* kNetTenderedSql = "case when p.PMODE in (85, 9000) then -p.TENDERED else p.TENDERED end";

// Names of the messages the two programs exchange.
namespace OvMessages {
inline constexpr const char* WhereAreYou = "WM_OVWHEREAREYOU";
inline constexpr const char* IAmHere = "WM_OVIAMHERE";
inline constexpr const char* SwitchDisplay = "WM_OVSWITCHDISPLAY";
inline constexpr const char* IsOperator = "WM_OVISOPERATOR";
inline constexpr const char* OperatorScreen = "WM_OVOPERATORSCREEN";
inline constexpr const char* ManagerScreen = "WM_OVMANAGERSCREEN";
} // namespace OvMessages

// The payment method's name for receipts and reports: MOPnames[n] for 1..200 (often empty),
// "Unknown MoP" outside that range.
QString GetMoPName(int paymentMethod);
