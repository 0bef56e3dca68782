#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

enum TDisplayType { dtShowSimpleProduct, dtConfirmMultipartProduct, dtShowMultipartProduct };

// A product's picture and remarks before it is added, or the content of a build-your-own line
// (to confirm it, or to look at it from the review screen).
class TfmProductDetails : public QDialog {
    Q_OBJECT
public:
    TfmProductDetails(TDisplayType displayType, int id, QWidget* parent = nullptr);

    QLabel* lbProduct = nullptr;
    QLabel* imgProduct = nullptr;
    QPlainTextEdit* mmRemarks = nullptr;
    QListWidget* lbDetails = nullptr;
    QPushButton* cmOk = nullptr;
    QPushButton* cmCancel = nullptr;

private:
    void loadSimpleProduct(int productKey);
    void loadMultipartProduct(int lineKey);
};

// 1 ("OK") for "Add to Order", 2 ("Cancel") for "Do not add to Order".
int ShowSimpleProductDetails(int productKey);
bool ConfirmMultipartProduct(int lineKey);
void ShowMultipartProduct(int lineKey);
