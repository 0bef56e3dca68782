#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The large touch-friendly Yes/No or Ok box, centred over a screen area.
class TfmDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfmDialog(QWidget* parentArea);

    // Shows `message` as plain text; the box grows beyond its designed size to fit it.
    void setMessage(const QString& message);

    QLabel* lbMain = nullptr;
    QPushButton* cmOk = nullptr;
    QPushButton* cmCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeControls();

    QWidget* fParent = nullptr;
};

// The large box with a single centred "Ok".
void ShowDialog(QWidget* parentArea, const QString& message);
// The large box with "Yes" and "No": 6 for Yes, 7 for No.
int AskDialog(QWidget* parentArea, const QString& message);
