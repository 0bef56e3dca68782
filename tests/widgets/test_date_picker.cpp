// The date field: typed dates, the drop-down month calendar and its special dates.
#include "../support/ScriptedDialogs.h"
#include "../support/Taps.h"
#include "../support/TouchTargets.h"
#include "../support/UiScript.h"

#include "common/Clock.h"
#include "widgets/QNCalendr.h"

#include "widgets/TouchInput.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Today is 20 March 2025 for these tests.
class DatePicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::setSource([] { return QDateTime(QDate(2025, 3, 20), QTime(10, 0)); });
    }
    void TearDown() override { Clock::setSource({}); }

    // Types into the field and presses Enter, as a person does.
    static void type(TQNCalendr& field, const QString& text)
    {
        field.fEdit->setText(text);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field.fEdit, &enter);
    }
    // The drop-down of the field, opened by its "..." button.
    static TFrmCalendar* dropDown(TQNCalendr& field)
    {
        field.fButton->click();
        return field.findChildren<TFrmCalendar*>().last(); // earlier ones are closed, not yet deleted
    }
    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(DatePicker, TypedDatesAndTheInvalidOneKeepsThePreviousDate)
{
    TQNCalendr field;
    EXPECT_EQ(field.date(), QDate(2025, 3, 20)); // a new field shows today
    int changes = 0, enters = 0;
    QObject::connect(&field, &TQNCalendr::changed, [&] { ++changes; });
    QObject::connect(&field, &TQNCalendr::enterPressed, [&] { ++enters; });
    type(field, "25 12");
    EXPECT_EQ(field.date(), QDate(2024, 12, 25));
    EXPECT_EQ(field.fEdit->text(), "25/12/2024");
    type(field, "31 2 2024");
    EXPECT_EQ(dialogs.errors, QStringList{"Invalid Date"});
    EXPECT_EQ(field.date(), QDate(2024, 12, 25));
    EXPECT_EQ(field.fEdit->text(), "25/12/2024");
    type(field, "");
    EXPECT_FALSE(field.date().isValid()); // erased: no date
    EXPECT_EQ(field.fEdit->text(), "");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(enters, 3);
}

TEST_F(DatePicker, TheMonthGridKeepsTheDayWhereItCanAndShowsNeighbouringDaysGrey)
{
    TQNCalendr field;
    field.SetDate(QDate(2024, 1, 31));
    TFrmCalendar* calendar = dropDown(field);
    ASSERT_NE(calendar, nullptr);
    calendar->MonthClick(0, 1); // "Feb"
    EXPECT_EQ(calendar->date(), QDate(2024, 2, 29));
    calendar->MonthClick(1, 1); // "Apr": April 2024 begins on a Monday
    EXPECT_EQ(calendar->date(), QDate(2024, 4, 29));
    const QTableWidgetItem* first = calendar->sgDay->item(0, 0);
    EXPECT_EQ(first->data(Qt::UserRole).toDate(), QDate(2024, 3, 25)); // a whole week of March first
    EXPECT_TRUE(first->font().italic());
    EXPECT_FALSE(calendar->sgDay->item(1, 0)->font().italic()); // 1 April
    EXPECT_EQ(calendar->sgDay->item(1, 0)->data(Qt::UserRole).toDate(), QDate(2024, 4, 1));
    calendar->findChild<QPushButton*>("cmNxYear")->click();
    EXPECT_EQ(calendar->date(), QDate(2025, 4, 29));
    EXPECT_EQ(field.date(), QDate(2024, 1, 31)); // nothing chosen yet
    // One tap on a day chooses it and closes the calendar; its cells are a finger's size.
    const QTableWidgetItem* day = calendar->sgDay->item(2, 3);
    const QRect cell = calendar->sgDay->visualItemRect(day);
    EXPECT_GE(cell.height(), 44);
    EXPECT_GE(cell.width(), 44);
    EXPECT_EQ(tooSmallToTouch(calendar), QStringList());
    // The columns name their weekdays: April 2024's calendar starts on a Monday.
    ASSERT_TRUE(calendar->sgDay->horizontalHeader()->isVisible());
    EXPECT_EQ(calendar->sgDay->horizontalHeaderItem(0)->text(), QLocale().dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(calendar->sgDay->horizontalHeaderItem(6)->text(), QLocale().dayName(7, QLocale::ShortFormat));
    const QDate tapped = day->data(Qt::UserRole).toDate();
    waitFor(TouchInput::kTapGuardMs + 150); // the calendar has just opened
    tapRepeatedly(calendar->sgDay->viewport(), cell.center(), 1, 0);
    EXPECT_EQ(field.date(), tapped);
    EXPECT_FALSE(calendar->isVisible());
}

TEST_F(DatePicker, SpecialDatesAndClosingWithoutAChoice)
{
    TQNCalendr field;
    field.SetDate(QDate(2024, 7, 10));
    struct Case {
        int tag;
        QDate date;
    };
    const Case cases[] = {{1, QDate(2025, 3, 20)}, {2, QDate(2025, 3, 19)}, {3, QDate(2024, 7, 1)},
                          {4, QDate(2024, 7, 31)}, {5, QDate(2024, 1, 1)},  {6, QDate(2024, 12, 31)},
                          {7, QDate(2024, 1, 1)},  {8, QDate(2024, 12, 31)}};
    for (const Case& c : cases) {
        field.SetDate(QDate(2024, 7, 10));
        dropDown(field)->SpecialDate(c.tag);
        EXPECT_EQ(field.date(), c.date) << c.tag;
    }
    // Closed without a choice (a tap elsewhere): the field keeps its date.
    field.SetDate(QDate(2024, 7, 10));
    TFrmCalendar* calendar = dropDown(field);
    calendar->MonthClick(0, 0);
    calendar->close();
    EXPECT_EQ(field.date(), QDate(2024, 7, 10));
}
