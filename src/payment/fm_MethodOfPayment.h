#pragma once

#include "payment/CardApprovals.h"
#include "payment/CardSale.h"
#include "payment/PaymentStore.h"
#include "payment/TenderRules.h"
#include "widgets/TouchInput.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QPushButton;

// The tender screen: cash typed on the keypad or picked from the quick-cash buttons, or a card
// through the card terminal, until the order is covered; then the change and the payment rows.
class TfmMethodOfPayment : public QDialog {
    Q_OBJECT
public:
    TfmMethodOfPayment(int orderKey, Currency total, PaymentStore::Settlement settle, QWidget* parent = nullptr);

    QLabel* lbTotal = nullptr;
    QLabel* lbPaid = nullptr;
    QLabel* Label3 = nullptr; // "Balance" or "Change"
    QLabel* lbBalance = nullptr;
    QLabel* MessageBox = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lbInBuffer = nullptr;
    QPushButton* cmExactCash = nullptr;
    QPushButton* cmClear = nullptr;
    QPushButton* cmCancel = nullptr;

    bool UpdateTotals(Currency value);
    const QList<TPaymentRecord>& tenders() const { return fPaymentList; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildKeypad(QWidget* pad);
    void buildQuickCash();
    void buildMethods();
    void showMessage(const QString& message);
    void setTyped(const QString& buffer);
    void NumButtonPress(int tag);
    void CashTenderClick(int tag);
    void MOPClick(int tag);
    bool takeTender(int tag);
    bool CashClick(Currency& value);
    bool DoEFTcard(int& mop, Currency& value);
    // The card sale of `owed`, waiting (on request again and again) while the terminal works.
    CardSaleResult takeCardSale(Currency owed);
    // What the terminal answered, taken as this order's card tender when it approved.
    bool takeCardAnswer(const CardSaleResult& sale, int& mop, Currency& value);
    // A terminal that answers after the operator stopped waiting answers for this order.
    void collectLateAnswer();
    // Whether the order may still be paid; when not, the operator is told (and told to refund
    // each card already charged for it) and the screen closes.
    bool orderStillOpen();
    void orderClosedMeanwhile();
    bool settle(Currency change);
    void CancelButtonClick();

    int fTAID = 0;
    Currency fTotal;
    Currency fPaid;
    TEFTTrxInfo fTrxInfo;
    QList<TPaymentRecord> fPaymentList;
    QString m_typed;                   // the typed amount, always written with "." (lbInBuffer shows it localised)
    Currency m_cashBack;               // cash handed over with card sales, settled by the terminal on the card
    QStringList m_approvalRecords;     // the card approval journal's entries of the card tenders
    bool m_cardSaleUnanswered = false; // a card sale of this order the terminal has not answered yet
    PaymentStore::Settlement m_settle;
    TouchInput::SingleTap m_quickCashTap;
};

// Takes payment for the order. True once the payment rows are written; `settle` runs in the
// same transaction (it marks the order paid). False when the operator cancels: nothing written.
bool ProcessPayment(int orderKey, Currency total, const PaymentStore::Settlement& settle);

// Shows each card approval the terminal gave that never reached a payment row (the till was
// stopped in between, or the screen stopped waiting for the terminal), once.
void ShowUnrecordedCardApprovals();
