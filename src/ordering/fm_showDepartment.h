#pragma once

#include "ordering/ButtonScreen.h"

class QLabel;
class QPushButton;

// The product screen of one department (or the favourites): one tap adds one product to the
// order, after the product's details when it has remarks.
class TfmShowDepartment : public ButtonScreen {
    Q_OBJECT
public:
    TfmShowDepartment(QWidget* area, int department, int orderKey);

    int fResult = 0;
    int fTAID = 0;
    int fDID = 0;

    QLabel* pnDepartmentName = nullptr;
    QPushButton* cmScrollUp = nullptr;
    QPushButton* cmScrollDown = nullptr;
    QPushButton* LMDSpeedButton3 = nullptr; // "Cancel"

protected:
    void WMLoadControls() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmButtonClick(TouchButton* button);
    void scroll(int pages);
};

// Shows the products of `department` (10002: the favourites); returns the product added, or 0.
int ShowDepartment(QWidget* area, int department, int orderKey);
