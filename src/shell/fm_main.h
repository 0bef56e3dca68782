#pragma once

#include "data/u_const.h"
#include "widgets/CustomerDisplayHost.h"

#include <QWidget>

#include <future>
#include <memory>

class MessageBus;
class QLabel;
class QTimer;
class TfmLogon;

// The full-screen main window that hosts every other screen, runs the logon loop and answers
// the display companion's messages.
class TfmMain : public QWidget, public CustomerDisplayHost {
    Q_OBJECT
public:
    explicit TfmMain(QWidget* parent = nullptr);
    ~TfmMain() override;

    QWidget* pnHeader = nullptr;
    QLabel* imgBranding = nullptr;
    QWidget* pnMain = nullptr;
    QLabel* lb1 = nullptr;
    QLabel* StatusBar1 = nullptr;
    QTimer* tmStatusbar = nullptr;

    // The ordering loop; also used by the staff order board.
    int ShowCustomerInterface(int operatorKey, int orderKey);
    bool DisplayLeft() const { return fDisplayLeft; }
    void SetDisplayLeft(bool value);
    void DoBranding();
    // Ends the program the way "Back" on the PIN pad does: every open screen is closed as if
    // cancelled, the logon loop ends and the database is closed. For the system's request to end
    // (shutdown, logout).
    void endSession();
    // The logon loop ended at a person's wish ("Back" or "Close" on the PIN pad, the engineer's
    // end of the program), not at the system's request.
    bool closedByStaff() const { return !m_endedBySystem; }
    // Shows the window saying "Connecting to database" while the program opens its databases,
    // and meanwhile builds the first PIN pad, so that it comes into view as soon as the
    // databases are open; the logon loop then waits for startLogonLoop(). (A plain show()
    // starts it at once.)
    void showConnecting();
    void startLogonLoop();

    void showCustomerDisplay() override;
    void hideCustomerDisplay() override;
    void returnToLeftMonitor() override;

    qint64 serviceHandle() const { return fServiceHWND; }

Q_SIGNALS:
    // The logon loop has ended and the database is closed: the program is done.
    void ended();

public:
    MessageBus* bus() const { return m_bus; }

    // A message from the companion (registered name, two numbers).
    void DefaultHandler(const QString& name, qint64 wParam, qint64 lParam);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WMShowLogonMessage();
    void startCompanion();
    void tmStatusbarTimer();
    void showProgress(const QString& text);
    void tellCompanionOperatorType(TLogonType type);

    bool fDisplayLeft = true;
    qint64 fServiceHWND = 0;
    bool m_shown = false;
    bool m_logonLoopHeld = false;
    bool m_ending = false;
    bool m_endedBySystem = false;
    std::future<void> m_companionStart;
    std::unique_ptr<TfmLogon> m_firstPad; // made ready while the databases open
    MessageBus* m_bus = nullptr;
};

extern TfmMain* fmMain;
