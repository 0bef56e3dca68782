#pragma once

#include <QDialog>
#include <QStringList>

class OnScreenKeyboard;
class QLineEdit;
class QPushButton;
class QTimer;
class TQN40StringGrid;

// Finds a product by part of its name, typed on the on-screen keyboard; the list follows half
// a second after the last key.
class TfmFind : public QDialog {
    Q_OBJECT
public:
    explicit TfmFind(QWidget* owner);

    QLineEdit* eb1 = nullptr;
    TQN40StringGrid* sg1 = nullptr;
    OnScreenKeyboard* keyboard = nullptr;
    QPushButton* cmOk = nullptr;
    QPushButton* cmCancel = nullptr;
    QTimer* tm1 = nullptr;

    int selectedProduct() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void eb1Change();
    void tm1Timer();
    void cmOkClick();

    QStringList fProducts;
};

// True when a line was added to the order.
bool FindProduct(QWidget* mainWindow, int orderKey);
