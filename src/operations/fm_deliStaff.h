#pragma once

#include <QDialog>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class TQN40StringGrid;

// The operator's home screen: the active orders with their waiting times, and taking, resuming,
// cancelling or starting orders, safe drops and the shift and day ends.
class TfmDeliStaff : public QDialog {
    Q_OBJECT
public:
    // Opens the order screen for an order (−1: a new one) and gives back the order's key.
    using OrderScreen = std::function<int(int operatorKey, int orderKey)>;

    TfmDeliStaff(QWidget* area, int operatorKey, OrderScreen showOrder);

    TQN40StringGrid* sg = nullptr;
    QPushButton* cmSafeDrop = nullptr;
    QPushButton* cmLegend = nullptr;
    QPushButton* cmNewOrder = nullptr;
    QPushButton* cmRestart = nullptr; // log off
    QLabel* pnLegend = nullptr;
    QMenu* pop1 = nullptr;
    QAction* cmHeader = nullptr;
    QLabel* lbMenuTitle = nullptr;
    QAction* cmResume = nullptr;
    QAction* cmTakeOrder = nullptr;
    QAction* cmCancelOrder = nullptr;
    QAction* cmReprint = nullptr; // the kitchen's tickets of the order, again
    QAction* cmCheckOnline = nullptr;
    QAction* cmShowAll = nullptr;
    QTimer* Timer1 = nullptr;

    // A refresh of the grid; false when it failed (the timer then stays off).
    bool Timer1Timer();
    void TakeOrder(int orderKey);
    // The kitchen's tickets of the order printed again (REPRINT), journalled with who asked.
    void ReprintKitchenTicket(int orderKey);
    void ShowOrder(int orderKey);
    // Opens the row's menu as a tap on the grid does.
    void openMenu(int row, const QPoint& at);

public Q_SLOTS:
    // The manager menu's Day End and Shift End.
    void DayEnd();
    void ShiftEnd();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // While a menu's work runs (a question, a message, the order screen) the grid is not
    // refilled: a refresh asked for meanwhile runs once when the work ends.
    template <typename Work>
    void withRefreshHeld(Work&& work);
    void colourRows();
    void logOff();

    QWidget* fParentControl = nullptr;
    int fOpID = 0;
    OrderScreen m_showOrder;
    int m_menuOrder = 0; // the order whose menu was opened: the menu acts on it, whatever the grid shows
    int m_refreshHeld = 0;
    bool m_refreshWanted = false;
    bool m_clicksAttached = false;
};

void ShowOperatorScreen(QWidget* area, int operatorKey, const TfmDeliStaff::OrderScreen& showOrder);
