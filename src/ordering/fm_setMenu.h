#pragma once

#include "common/Currency.h"
#include "ordering/OrderStorage.h"

#include <QDialog>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QWidget;
class TouchButton;

// The counter's order screen: departments on the left, the chosen department's products in the
// middle, the order's lines with its total and "Suspend", "Confirm & Pay" and "Cancel" on the
// right. Sizes, meals and ingredient choices are offered here.
class TfmSetMenu : public QDialog {
    Q_OBJECT
public:
    TfmSetMenu(QWidget* area, int operatorKey, int orderKey, int serviceOption, int tableNo);

    QScrollArea* pnMenu = nullptr; // departments
    QScrollArea* pnCenterBox = nullptr;
    QWidget* pnCenter = nullptr;     // products
    QTableWidget* sgFixed = nullptr; // the first two rows, kept in view
    QTableWidget* sgLines = nullptr;
    QLabel* lbTotal = nullptr;
    QPushButton* cmSuspendOrder = nullptr;
    QPushButton* cmConfirmOrder = nullptr;
    QPushButton* cmRestart = nullptr;
    QMenu* pop1 = nullptr;

    int orderKey() const { return fTAID; }
    Currency total() const { return fTotal; }
    void ReloadTransactionLines();
    // Acts on a product or department as a tap on its button does.
    void SelectDepartmentClick(int department);
    void SelectProductClick(int productKey, int style);
    // The line menu's two entries, on the line of the row tapped last.
    void cmNoteClick();
    void cmVoidLineClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WMLoadControls();
    TouchButton* menuButton(QWidget* parent, const QString& caption, int tag, const QString& glyph, QSize size,
                            int fontSize);
    void placeProducts();
    // From 16 rows on, the list is scrolled to its end so the newest lines are seen.
    void keepNewestLinesInView();
    void cmSuspendOrderClick();
    void cmConfirmOrderClick();
    void cmRestartClick();
    // Prints what the order still has due; a printer failure is shown and the output stays due.
    void printDue(int orderKey);
    // A database error on this screen: shown, and the screen stays.
    void failed(const std::exception& error);
    // A paid order is shown as it is: nothing that adds, voids, suspends or pays.
    void showPaidOrderReadOnly();

    QWidget* fParentControl = nullptr;
    int fTAID = 0;
    int fOpID = 0;
    Currency fTotal;
    int fTableNo = -1;
    int fServiceOption = 0;
    bool m_loaded = false;
    bool m_busy = false;
    int m_menuLine = 0; // the line the line menu acts on
    bool m_paid = false;
};

// Takes one order at the counter. Asks sit in or take out first (nothing shown when that is
// left without a choice; a paid order is shown read-only without asking). True after Suspend or Confirm & Pay, with the
// order's key stored in `orderKey`; an order key ≤ 0 starts a new order, a stored one is resumed.
bool ShowSetMenu(QWidget* area, int operatorKey, int& orderKey);
