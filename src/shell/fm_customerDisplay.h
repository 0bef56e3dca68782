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
// the platform cannot read the screen, ComposeWindows.
QImage ScreenShotActiveWindow(QWidget* mainWindow);
// The visible windows drawn over the main window's rectangle from the bottom of the stack up.
QImage ComposeWindows(QWidget* mainWindow);
// Starts following the order in which windows are shown, which ComposeWindows stacks them by;
// the main window calls it when it is made, so every later window is known.
void TrackWindowStacking();
