#pragma once

#include "common/Currency.h"
#include "payment/CardTerminalPlugin.h"
#include "payment/TenderRules.h"

#include <QString>
#include <chrono>
#include <functional>

// The details of the last card transaction.
struct TEFTTrxInfo {
    QString strAuthorisationCode;
    QString strCurrencyCode;
    QString strCustomerRegNo;
    QString strEmvAppicationId;
    QString strEmvAppicationLabel;
    QString strMerchantNo;
    QString strPanFirst6Digits;
    QString strPanLast4Digits;
    QString strSchemeName;
    QString strTerminalId;
    QString strCustomerReceipt;
    int lDataEntryMethod = 0;
    int lCustomerVerification = 0;
};

// What a card sale gave: a method code of 0 means no payment was taken.
struct CardSaleResult {
    enum class Outcome {
        NotTaken, // declined, aborted, failed, or nothing to charge
        Approved,
        NoAnswer, // the terminal has not answered in time: the result is not known yet
        Busy,     // an earlier sale still waits for the terminal: no second sale starts
    };
    Outcome outcome = Outcome::NotTaken;
    int mop = 0;
    Currency value;    // the amount charged
    Currency cashBack; // cash handed to the customer on top of the charge
    TEFTTrxInfo info;
    QString approvalRecord;      // where the approval was written down (ApprovalRecorder's answer)
    QString approvalRecordError; // why an approval could not be written down; empty when it was
};

namespace CardSale {

// The method code a card scheme is recorded as: the position of its name in the payment-method
// name table (compared without case; an empty name is the first position without one, 8), 20
// (Chip & Pin) for a name the table does not hold.
int methodForScheme(const QString& scheme);

// The sale on a terminal: the fixed item, then the payment of `amount` hundredths with the
// merchant texts the terminal expects. Returns the outputs read when approved.
CardSaleResult run(CardTerminal& terminal, int amount);

// Runs on the sale's own thread the moment the terminal approves, before anyone else learns of
// the approval: writes it down for good and answers where (kept as `approvalRecord`). When it
// throws, the sale stays approved (the card was charged) and the error is kept as
// `approvalRecordError` for the operator to see.
using ApprovalRecorder = std::function<QString(const CardSaleResult&)>;

// Loads the site's card-terminal library, runs the sale on a thread of its own and waits for
// it, keeping this thread's events flowing, for at most `timeout`. Any failure (no library
// configured, a library that does not load, an error) gives NotTaken and is logged. A sale
// with no answer in time gives NoAnswer and stays pending: it finishes on its own thread,
// `onApproved` still writes its approval down, waitForPending() can wait for it again, and no
// other sale starts (Busy) until it has finished.
CardSaleResult take(const QString& libraryFile, const QString& settingsFile, int amount,
                    std::chrono::milliseconds timeout, const ApprovalRecorder& onApproved = {});

// Waits, for at most `timeout`, for the sale that gave NoAnswer: its result, or NoAnswer again.
CardSaleResult waitForPending(std::chrono::milliseconds timeout);

// Whether a sale still waits for the terminal.
bool salePending();

// The tender a card sale adds to the payment: `charged` on the card (the sale and any cash
// handed out with it) with the terminal's authorisation, merchant, masked card number and
// terminal id.
TPaymentRecord tenderOf(int mop, Currency charged, const TEFTTrxInfo& info);
// The library file named by [CardTerminal] Library (relative names beside the program), and the
// time the tender screen waits for the terminal ([CardTerminal] TimeoutSeconds, 1 to 3600,
// default 180; a value outside that or unreadable is logged and the default used).
QString configuredLibrary();
std::chrono::milliseconds configuredTimeout();

} // namespace CardSale
