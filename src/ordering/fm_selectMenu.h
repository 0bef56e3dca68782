#pragma once

#include "ordering/MealOptions.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

// Offers a product alone or as a regular or large meal with a side and a drink, and its
// ingredient changes, with the line price.
class TfmSelectMenu : public QDialog {
    Q_OBJECT
public:
    explicit TfmSelectMenu(int productKey, QWidget* parent = nullptr);

    QLabel* Panel1 = nullptr; // "   <department> Option"
    QPushButton* cmSingleProduct = nullptr;
    QPushButton* cmRegularMenu = nullptr;
    QPushButton* cmLargeMenu = nullptr;
    QLabel* Panel4 = nullptr; // the sides' header
    QScrollArea* Panel5 = nullptr;
    QWidget* fp1 = nullptr;   // the sides
    QLabel* Panel7 = nullptr; // the drinks' header
    QScrollArea* Panel6 = nullptr;
    QWidget* fp2 = nullptr;              // the drinks
    QPushButton* SpeedButton1 = nullptr; // "Ingredients"
    QLabel* lbLinePrice = nullptr;
    QPushButton* cmOk = nullptr;
    QPushButton* Button2 = nullptr; // "Cancel"

    // The option chosen (2 product only, 4 regular meal, 5 large meal) and the choices made.
    int option() const;
    TCompoundArray result() const;

private:
    QWidget* componentStrip(QLabel*& header, const char* headerName, QScrollArea*& box, const char* boxName,
                            QWidget*& strip, const char* stripName, int department, QList<MealComponent>& components);
    void cmMenuSizeClick();
    void CalculateLinePrice();
    void SpeedButton1Click();
    std::optional<MealComponent> chosen(const QWidget* strip, const QList<MealComponent>& components) const;

    int fPID = 0;
    TCompoundArray fCArray;
    MealProduct m_product;
    QList<MealComponent> m_sides;
    QList<MealComponent> m_drinks;
};

// 1 when left any other way than "Add to Order"; else the option, with `choices` filled.
int SelectMenu(int productKey, TCompoundArray& choices);
