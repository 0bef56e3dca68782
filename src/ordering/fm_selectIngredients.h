#pragma once

#include "ordering/IngredientChoices.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// Lists a product's standard ingredients: tap to leave one out or to ask for an extra portion,
// with the additional price.
class TfmSelectIngredients : public QDialog {
    Q_OBJECT
public:
    TfmSelectIngredients(int productKey, QWidget* parent = nullptr);

    QTableWidget* sg = nullptr;
    QLabel* lbLinePrice = nullptr;
    QPushButton* cmConfirm = nullptr;
    QPushButton* cmClose = nullptr;

    const IngredientChoices& choices() const { return m_choices; }
    // Acts on a cell as a tap does (row 0 is the product's name).
    void tapCell(int row, int column);

private:
    void showRows();
    void CalculateLinePrice();

    int fProductID = 0;
    IngredientChoices m_choices;
};

// Shows the dialog; true with the choices when confirmed, false with none when closed.
bool SelectIngredients(int productKey, TCompoundArray& choices);
