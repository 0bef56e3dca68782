#pragma once

#include "common/Currency.h"
#include "payment/CardTerminalPlugin.h"

#include <QString>
#include <chrono>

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
    int mop = 0;
    Currency value;    // the amount charged
    Currency cashBack; // cash handed to the customer on top of the charge
    TEFTTrxInfo info;
};

namespace CardSale {

// The method code a card scheme is recorded as: the position of its name in the payment-method
// name table (compared without case), 20 (Chip & Pin) for an unknown or empty name.
int methodForScheme(const QString& scheme);

// The sale on a terminal: the fixed item, then the payment of `amount` hundredths with the
// merchant texts the terminal expects. Returns the outputs read when approved.
CardSaleResult run(CardTerminal& terminal, int amount);

// Loads the site's card-terminal library, runs the sale on a thread of its own and waits for
// it, keeping this thread's events flowing, for at most `timeout`. Any failure (no library
// configured, a library that does not load, an error, no answer in time) gives mop 0 and is
// logged. A sale still running at the time-out is left to finish on its own thread; its result
// is logged, never recorded.
CardSaleResult take(const QString& libraryFile, const QString& settingsFile, int amount,
                    std::chrono::milliseconds timeout);

// The library file named by [CardTerminal] Library (relative names beside the program), and the
// time the tender screen waits for the terminal ([CardTerminal] TimeoutSeconds, default 180).
QString configuredLibrary();
std::chrono::milliseconds configuredTimeout();

} // namespace CardSale
