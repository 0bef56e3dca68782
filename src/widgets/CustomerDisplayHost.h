#pragma once

// What an order screen may ask of the main window about the customer display, the copy of the
// main window on the second monitor. The main window implements it and hands it to the screens
// it opens; a screen handed none leaves the display alone.
class CustomerDisplayHost {
public:
    virtual ~CustomerDisplayHost() = default;

    // Shows the copy on the monitor the main window does not use.
    virtual void showCustomerDisplay() = 0;
    virtual void hideCustomerDisplay() = 0;
    // Puts the main window back on the left monitor (staff leaving order entry).
    virtual void returnToLeftMonitor() = 0;
};
