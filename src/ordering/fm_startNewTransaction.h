#pragma once

#include <QDialog>

class CustomerDisplayHost;

class QPushButton;
class QWidget;

// The idle prompt between self-service orders: a translucent cover with one "New Order"
// button. A double-click on the invisible corner panel at the top right is the staff exit.
class TfmStartNewTransaction : public QDialog {
    Q_OBJECT
public:
    TfmStartNewTransaction(QWidget* area, CustomerDisplayHost* display);

    QPushButton* cmNewOrder = nullptr;
    QWidget* pnExit = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* fParent = nullptr;
    CustomerDisplayHost* fDisplay = nullptr;
};

// 1 ("OK") for "New Order", 2 ("Cancel") for the hidden exit. The customer display is hidden
// while the prompt shows and comes back for the new order.
int ShowStartNewTransaction(QWidget* area, CustomerDisplayHost* display);
