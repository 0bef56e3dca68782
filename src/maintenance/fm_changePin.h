#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The engineer's screen for PINs: pick an active operator (the engineer first), type the new
// PIN twice on the keys, Save. What is refused is said on the screen, which stays open.
class TfmChangePin : public QDialog {
    Q_OBJECT
public:
    explicit TfmChangePin(QWidget* parent);

    QListWidget* lbOperators = nullptr;
    QLineEdit* edPin = nullptr;
    QLineEdit* edAgain = nullptr;
    QLabel* lbMessage = nullptr;
    QPushButton* cmSave = nullptr;
    QPushButton* cmClose = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void press(const QString& key);
    void save();

    QLineEdit* m_typing = nullptr; // the field the keys type into
};

void ShowChangePin(QWidget* parent);
