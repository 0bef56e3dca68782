#pragma once

#include "ordering/ButtonScreen.h"

class CustomerDisplayHost;
class QPushButton;

// The department screen: one button per department laid out by its grid cell, with the
// favourites (or the build-your-own wizard), "Find" and "Cancel"/"Back". The first choice
// creates the order row.
class TfmProductType : public ButtonScreen {
    Q_OBJECT
public:
    TfmProductType(QWidget* area, int orderKey, CustomerDisplayHost* display);

    int fResult = 0;
    int fTAID = 0;

    TouchButton* cm3Step = nullptr;
    TouchButton* LMDSpeedButton2 = nullptr; // "Favourites"
    QPushButton* cmFind = nullptr;
    QPushButton* cmCancel = nullptr;

    // Closing results besides Accepted: the customer left, or staff went back.
    static constexpr int ResultCancel = 2;
    static constexpr int ResultBack = 8;

protected:
    void WMLoadControls() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmButtonClick(int tag);
    void cmCancelClick();
    // The order row, created on the first choice; false when it could not be written.
    void ensureOrder();
    // Shows the idle prompt; false when its staff exit was used (the screen then closes).
    bool idlePrompt();
    bool isCustomer() const;

    CustomerDisplayHost* fDisplay = nullptr;
};

// The department screen over `area`. Returns a department, 10001 (wizard), 10002
// (favourites), 10003 (find), 10004 (set-menu mode), 0 (no choice) or -20 (leave). Staff
// orders are mirrored on the customer display while the screen is open.
int ShowProductTypes(QWidget* area, int& orderKey, CustomerDisplayHost* display);
