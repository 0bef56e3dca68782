#pragma once

#include <QImage>
#include <QWidget>

class QLabel;
class QTimer;

// A second, borderless window the size of the main window that shows a live copy of the main
// window four times a second, so a customer on a second monitor can watch the order being
// entered. At most one exists.
class TfmCustomerDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TfmCustomerDisplay(QWidget* mainWindow);

    QLabel* Image1 = nullptr;
    QTimer* Timer1 = nullptr;

    void refresh();

private:
    QWidget* m_mainWindow = nullptr;
};

void ShowCustomerDisplay();
void HideCustomerDisplay();
void PositionCustomerDisplay(int top, int left);
TfmCustomerDisplay* customerDisplay();

// What the customer sees of the main window: the screen's picture of its rectangle, or, where
// the platform cannot read the screen, the visible windows drawn over that rectangle in order.
QImage ScreenShotActiveWindow(QWidget* mainWindow);
