#pragma once

#include "shell/OperatorLogon.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

// The PIN pad shown whenever no screen is open. The PIN typed so far shows as a dot a key,
// never as its digits. After
// repeated wrong PINs the pad waits a while before it takes another, showing how long on its
// Ok button; every wrong PIN is journalled (never its digits). When "Back" would end the
// program after a self-service logon, it first asks for a staff PIN ("Close" then ends).
class TfmLogon : public QDialog {
    Q_OBJECT
public:
    explicit TfmLogon(QWidget* parent = nullptr, bool backNeedsStaffPin = false);

    TLogonType fLogonType = ltNone;
    int fOpID = 0;

    // Work done once the pad has been drawn, so that the pad is in view at once and not only
    // after it.
    void runOnceShown(std::function<void()> work) { m_onceShown = std::move(work); }

Q_SIGNALS:
    void pinRefused(); // a wrong PIN: the pad beeped and cleared what was typed

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void cmButtonClick(int tag, const QString& caption);
    void WMBringToForeground();
    void refuse();
    void setClosing(bool closing);
    // Enables the keys when no wait is due, else disables them and shows the wait on Ok.
    void showWait();
    void showTyped();

    QString fPass;
    bool m_backNeedsStaffPin = false;
    bool m_closing = false; // "Back" was pressed: a staff PIN and "Close" end the program
    QLabel* lbTyped = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_back = nullptr;
    std::function<void()> m_onceShown;
};

// Shows the pad; returns the operator's logon type and key, or ltNone and -1 on "Back" (after
// a staff PIN when `backNeedsStaffPin`: the pad followed a self-service logon). `onceShown`, if
// any, runs once the pad is drawn (see TfmLogon::runOnceShown).
TLogonType logon(int& operatorKey, QWidget* parent = nullptr, bool backNeedsStaffPin = false,
                 std::function<void()> onceShown = {});
// The same on a pad made beforehand.
TLogonType logon(TfmLogon& pad, int& operatorKey, std::function<void()> onceShown = {});
