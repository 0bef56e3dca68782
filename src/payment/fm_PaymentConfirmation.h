#pragma once

#include "common/Currency.h"

#include <QDialog>

class QLabel;
class QPushButton;

// Shows the total, the sum tendered and the change the operator is to hand back.
class TfmPaymentConfirmation : public QDialog {
    Q_OBJECT
public:
    explicit TfmPaymentConfirmation(QWidget* parent = nullptr);

    QLabel* lbTotal = nullptr;
    QLabel* lbTendered = nullptr;
    QPushButton* cmChange = nullptr;
    QPushButton* cmCancel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// True when the operator confirms the change (or, with `noPrompt`, without asking).
bool ShowPaymentConfirmation(Currency total, Currency tendered, Currency change, bool noPrompt);
