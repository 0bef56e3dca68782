#pragma once

#include <QDialog>

class QPushButton;
class QScrollArea;
class QWidget;

// Asks whether the customer sits in or takes out and, on sites with tables, which table.
class TfmEatInOrOut : public QDialog {
    Q_OBJECT
public:
    explicit TfmEatInOrOut(QWidget* area);

    static constexpr int ResultYes = 6; // sit in (at fSelectedTableID)
    static constexpr int ResultNo = 7;  // take out / pay now

    int fSelectedTableID = -1;
    QPushButton* cmTakeOut = nullptr;
    QPushButton* cmSitIn = nullptr;
    QPushButton* cmCancel = nullptr;
    QScrollArea* ScrollBox1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildTables(int count);
    void ButtonClick(int table);

    QWidget* fParent = nullptr;
};

// The service option: 1 sit in, 2 take out, 0 no choice; sets tableNo (-1: none). An order
// that already has one is not asked again; a site default is used without asking.
int EatInOrOut(QWidget* area, int orderKey, int& tableNo);
