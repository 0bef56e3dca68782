#pragma once

#include "shell/OperatorLogon.h"

#include <QDialog>

class QPushButton;

// The PIN pad shown whenever no screen is open. The PIN typed so far is never displayed.
class TfmLogon : public QDialog {
    Q_OBJECT
public:
    explicit TfmLogon(QWidget* parent = nullptr);

    TLogonType fLogonType = ltNone;
    int fOpID = 0;

Q_SIGNALS:
    void pinRefused(); // a wrong PIN: the pad beeped and cleared what was typed

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void cmButtonClick(int tag, const QString& caption);
    void WMBringToForeground();

    QString fPass;
};

// Shows the pad; returns the operator's logon type and key, or ltNone and -1 on "Back".
TLogonType logon(int& operatorKey, QWidget* parent = nullptr);
