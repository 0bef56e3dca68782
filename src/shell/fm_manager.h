#pragma once

#include "data/u_const.h"
#include "widgets/TouchInput.h"

#include <QDialog>
#include <QPointer>

class QPushButton;

// The small menu the companion's "Manager"/"Operator" button opens: "Shift End", "Day End"
// (managers only) and "Close". Both ends run only from the staff order board.
class TfmManager : public QDialog {
    Q_OBJECT
public:
    TfmManager(TLogonType logonType, QWidget* activeForm, QWidget* mainWindow);

    QPushButton* cmShiftEnd = nullptr;
    QPushButton* cmDayEnd = nullptr;
    QPushButton* cmOpenDrawer = nullptr; // a manager's "no sale"
    QPushButton* cmClose = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Runs the board's `method` ("ShiftEnd" or "DayEnd") when the board is the active form.
    void runOnBoard(const char* method, const QString& refusal);
    // Opens the cash drawer without a sale, journalled with the manager's name.
    void openDrawer();

    QPointer<QWidget> fActiveForm;
    QWidget* fMainWindow = nullptr;
    // The menu stays open after the drawer opens: a double tap must not open it twice.
    TouchInput::SingleTap m_drawerTap;
};

// The manager menu over the open screen, centred on `mainWindow`; one at a time.
void ShowManagerScreen(TLogonType logonType, QWidget* mainWindow);
