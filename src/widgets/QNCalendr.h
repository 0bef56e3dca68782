#pragma once

#include <QDate>
#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

// A compact date field: a text box that reads dates typed in short forms ("5", "5 3",
// "050324") and a "..." button that drops down a month calendar with special dates.
class TQNCalendr : public QWidget {
    Q_OBJECT
public:
    explicit TQNCalendr(QWidget* parent = nullptr);

    QDate date() const { return fDate; } // null: no date
    virtual void SetDate(const QDate& date);
    // Colours the date's text (given the date and the standard text colour).
    std::function<QColor(const QDate&, const QColor&)> OnGetColour;

    QLineEdit* fEdit = nullptr;
    QToolButton* fButton = nullptr;

    // Reads the typed text as EditExit does (also on Enter).
    void EditExit();
    void ButtonClick();

Q_SIGNALS:
    void changed();
    void enterPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate fDate;
};

// The drop-down month calendar of a date field.
class TFrmCalendar : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalendar(TQNCalendr* calendar);

    QPushButton* cmPvYear = nullptr;
    QLineEdit* ebYear = nullptr;
    QPushButton* cmNxYear = nullptr;
    QTableWidget* sgMon = nullptr;
    QTableWidget* sgDay = nullptr;
    QPushButton* cmSpecialDate = nullptr;
    QToolButton* cmSpecialMenu = nullptr;
    QMenu* pm = nullptr;
    QPushButton* cmSelected = nullptr;

    QDate date() const { return fDate; }
    void WriteDate(const QDate& date);
    // Chooses a special date by its tag (1 Today … 8 End of Fiscal Year) and closes.
    void SpecialDate(int tag);
    // A tap on a day or month cell, as the mouse gives it.
    void DayClick(int row, int column);
    void MonthClick(int row, int column);

protected:
    void done(int result) override;

private:
    void AdjustToDate(const QDate& date);

    QPointer<TQNCalendr> calendar;
    QDate fDate;
    int m_specialTag = 1;
};
