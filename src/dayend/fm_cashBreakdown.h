#pragma once

#include "dayend/CashDeclaration.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// Counting the drawer: a quantity per coin and note, the running total, and "Ok" to confirm,
// store and print the count.
class TfmCashBreakdown : public QDialog {
    Q_OBJECT
public:
    TfmCashBreakdown(QWidget* parentControl, TCBType type, int operatorKey);

    QLabel* pnHeader = nullptr;
    QList<QLineEdit*> edits; // Edit1 … Edit15, one per denomination
    QLabel* lbTotal = nullptr;
    QPushButton* cmOk = nullptr;
    QPushButton* cmRestart = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildKeypad();
    QStringList texts() const;
    void CalculateCashBreakdownTotal();
    void cmOkClick();

    QWidget* fParentControl = nullptr;
    TCBType fCBType = cbNone;
    int fOPID = 0;
    QLineEdit* m_current = nullptr; // the field the keypad types into
};

// Asks for a count of the kind; true once it was confirmed, stored and printed.
bool SaveCashBreakdown(QWidget* parentControl, TCBType type, int operatorKey);
