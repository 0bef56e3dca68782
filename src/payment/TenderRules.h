#pragma once

#include "common/Currency.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// One tender taken on the tender screen, kept in memory until the order is covered.
struct TPaymentRecord {
    int mop = 0; // method-of-payment code written to PMODE
    Currency value;
    QString AuthCode;   // card authorisation code; empty for cash
    QString MerchantNo; // card merchant number; empty for cash
    QString Pan;        // "**** **** **** " and the last four digits; empty for cash
    QString TerminalId; // card terminal id; empty for cash
};

// One TB_PAYMENTS row: a tender, the change given or the rounding of the change.
struct PaymentRow {
    int pmode = 0;
    Currency tendered;
    QVariant cardDetails; // a null string when the row carries no card
    bool operator==(const PaymentRow&) const = default;
};

namespace TenderRules {

// The most a typed amount may hold: 999,999.99 fits the display and every money column.
inline constexpr int kMaxTypedDigits = 8;

// The keypad types amounts in hundredths, shifting digits in from the right: `tag` 1..9 is the
// digit, 10 is "0" and 11 is "00". Leading zeros are dropped; an entry that would exceed
// kMaxTypedDigits digits is refused (nullopt), so the display never shows a value it cannot hold.
std::optional<QString> keypadPress(const QString& buffer, int tag);

// The typed amount of a buffer written by keypadPress or quickCashText ("1.25", "12.5"): always
// written with ".", whatever the locale, so it is read with "." too; an empty buffer is 0.
Currency typedAmount(const QString& buffer);

// The buffer as the operator sees it: the locale's decimal separator in place of "."
// (",50" on a till whose locale writes 4,37).
QString shownTyped(const QString& buffer);

// The amount as the tender screen and the change dialog show it: two decimals and the
// locale's thousands separators ("1,234.50", or "1.234,50" in a German locale).
QString shownAmount(Currency amount);

// The typed text a quick-cash button puts in the buffer: tag 999 ("Exact") the outstanding
// amount in its shortest form (12.5), any other tag the tag with two decimals (20.00).
QString quickCashText(int tag, Currency outstanding);

// The change for `sum` tendered against `total`, rounded to the nearest 0.05 with halves to
// the even multiple: a shortfall or excess under 0.025 gives 0.
Currency changeFor(Currency sum, Currency total);

// The card details stored with a card tender ("ACD:…\r\nMCD:…\r\nPAN:…\r\nTID:…"), or a null
// string for a tender without an authorisation code.
QVariant cardDetails(const TPaymentRecord& record);

// The masked card number: only the last four digits are ever kept.
QString maskedPan(const QString& lastFourDigits);

// The rows written when the order is covered: one per tender in order, then the change (9000)
// when there is change, then the rounding (85) of the change when it differs from the exact
// difference. The change and rounding rows carry the card details of the last tender.
QList<PaymentRow> paymentRows(const QList<TPaymentRecord>& tenders, Currency total, Currency change);

// Sum of the tenders' values.
Currency sumOf(const QList<TPaymentRecord>& tenders);

// The name the tender screen logs for a button's tag ("Cash", "ChipCard", …; empty if none).
QString buttonName(int tag);

} // namespace TenderRules
