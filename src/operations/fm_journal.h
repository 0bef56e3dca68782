/*
 * Declares a dialog with a calendar and a time field for each end of a period, a retrieve button
 * and a text box; the forward declarations keep the widget headers out of the files that include
 * it.
 */
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class TQNCalendr;

// The journal of orders between two moments, for the engineer.
class TfmJournal : public QDialog {
    Q_OBJECT
public:
    explicit TfmJournal(QWidget* parent = nullptr);

    TQNCalendr* deFrom = nullptr;
    QTimeEdit* timeFrom = nullptr;
    TQNCalendr* deTo = nullptr;
    QTimeEdit* timeTo = nullptr;
    QPushButton* cmRetrieve = nullptr;
    QPlainTextEdit* memo1 = nullptr;
    QPushButton* cmClose = nullptr;

    void cmRetrieveClick();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

void ShowJournal(QWidget* parent = nullptr);
