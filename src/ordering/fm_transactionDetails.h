#pragma once

#include "ordering/PendingOutputs.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSqlQuery;
class TQN40StringGrid;

// The order review: one row per line with quantity buttons, the total, and "Confirm Order",
// "Add More" and "Cancel Order".
class TfmTransactionDetails : public QDialog {
    Q_OBJECT
public:
    TfmTransactionDetails(QWidget* area, int orderKey, int operatorKey);

    static constexpr int ResultAddMore = 6;
    static constexpr int ResultConfirmed = 14;
    static constexpr int ResultClosed = 2;

    QLabel* lbTicketName = nullptr;
    QLabel* lbTotalPrice = nullptr;
    TQN40StringGrid* sg = nullptr;
    QPushButton* cmConfirm = nullptr;
    QPushButton* cmAddMore = nullptr;
    QPushButton* cmCancelOrder = nullptr;

    void ReloadGrid();
    // Acts on a cell as a tap does.
    void sgClickCell(int row, int column);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmConfirmClick();
    void cmCancelOrderClick();
    void removeCurrentLine();
    void showTotal(double total);
    void changeQuantity(int row, int lineKey, int quantity);
    bool ConfirmOrder();
    void ConfirmAdvanceOrder();
    // AdvanceOrderAfterConfirmation is set and an operator confirms.
    bool advancing() const;
    // The order file and the ticket or label an advanced order gets.
    QList<PendingOutputs::Kind> AdvanceOutputs() const;

    QWidget* fParentControl = nullptr;
    int fTAID = 0;
    int fOpID = -1;
    bool m_loaded = false;
};

// 6 add more, 14 confirmed, 2 cancelled or closed by the advance step; anything else leaves
// the order open.
int ConfirmTransaction(QWidget* area, int orderKey, int operatorKey);
