#pragma once

#include "common/Currency.h"

#include <QByteArray>
#include <QVariant>

// The interface a card-terminal library offers. The site names the library in its settings
// ([CardTerminal] Library); the tender screen loads it when a card is tendered and calls it in
// this order: setVisible(false), AddProductToTransaction, CommitTransaction.

// What CommitTransaction hands back besides its result.
struct CardTerminalOutputs {
    QVariant CashBack; // hundredths
    QVariant CarReg;
    QVariant Mileage;
    QVariant Scheme; // card scheme name, e.g. "VISA"
    QVariant AuthCode;
    QVariant CurrencyCode;
    QVariant AppLabel;
    QVariant AppID;
    QVariant MerchantNo;
    QVariant First6;
    QVariant Last4;
    QVariant TerminalID;
    QVariant DataEntry;
    QVariant CustomerVerify;
    QVariant ResponseCode;
};

class CardTerminal {
public:
    virtual ~CardTerminal() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void AddProductToTransaction(Currency value, Currency quantity) = 0;
    // Takes the payment of `amount` hundredths. The result reads as true when it was approved.
    // May take as long as the customer needs at the terminal; may throw.
    virtual QVariant CommitTransaction(int transType, int amount, const QByteArray& merchantName,
                                       const QByteArray& address1, const QByteArray& address2,
                                       const QByteArray& address3, const QByteArray& address4,
                                       const QByteArray& receiptNo, const QByteArray& tillNo,
                                       CardTerminalOutputs& outputs) = 0;
};

// The library's two entry points, resolved by name.
inline constexpr int kCardTerminalInterfaceVersion = 1;
inline constexpr const char* kCardTerminalVersionSymbol = "orvanta_card_terminal_version";
inline constexpr const char* kCardTerminalCreateSymbol = "orvanta_create_card_terminal";
extern "C" {
using CardTerminalVersionFunction = int (*)();
// `settingsFile` is the site settings file, from which the library reads its own section.
using CardTerminalCreateFunction = CardTerminal* (*)(const char* settingsFile);
}
