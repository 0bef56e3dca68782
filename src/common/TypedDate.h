#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Reading a date typed in a short form ("5", "5 3", "5/3/24", "050324", "1532024"), the way the
// date field reads it. Today's day, month and year fill in what is left out.
namespace TypedDate {

struct Result {
    bool empty = false; // nothing typed: no date
    QDate date;         // the date read; invalid when the day does not exist in its month
};

Result parse(const QString& text, const QDate& today);

// The month calendar's first shown day for the month of `date`: the Monday on or before the
// first of the month, one week earlier still when the month begins on a Monday.
QDate firstShownDay(const QDate& date);

} // namespace TypedDate
