#pragma once

#include "ordering/SandwichBuilder.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class TouchButton;

// The build-your-own wizard: a page per ingredient group (bread, sauce, fillings), steps that
// open in order, the sandwich's content and price as the database reports them, Confirm and
// Cancel.
class TfmProductWizard : public QDialog {
    Q_OBJECT
public:
    TfmProductWizard(QWidget* area, int orderKey);

    QStackedWidget* pcMain = nullptr;
    QPushButton* cmConfirmProduct = nullptr;
    QPushButton* cmRestart = nullptr;
    QLabel* lbPrice = nullptr;

    int lineKey() const { return m_builder.lineKey(); }
    void LoadTransactionLineData();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void WMLoadControls();
    void buildPage(int group);
    void addIngredient(int ingredientKey);
    void fillingToggled(TouchButton* button, bool pressed);
    void activatePage(int group);

    QWidget* fParentControl = nullptr;
    SandwichBuilder m_builder;
    QWidget* pnButtons = nullptr;
    QWidget* pnDetails = nullptr;
    QMap<int, QPushButton*> m_steps;  // by group
    QMap<int, QLabel*> m_titles;      // lbD20.. by group
    QMap<int, QLabel*> m_contents;    // content labels by group
    QMap<int, QString> m_notSelected; // DISPLAY_NOT_SELECTED by group
    QTimer* m_settling = nullptr;     // runs while a newly shown page takes no touch
    bool m_loaded = false;
};

void ShowProductWizard(QWidget* area, int orderKey);
