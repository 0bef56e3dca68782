#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class TouchButton;

// Asks whether a product sold in two sizes is wanted regular or large.
class TfmSelectProductSize : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelectProductSize(int productKey, QWidget* parent = nullptr);

    TouchButton* cmRegularSize = nullptr;
    TouchButton* cmLargeSize = nullptr;
    QPushButton* cmMenuClose = nullptr;
    QLabel* lbProduct = nullptr; // the product the size is for

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int fPID = 0;
};

// 2 regular, 3 large, 1 closed without a choice.
int SelectProductSize(int productKey);
