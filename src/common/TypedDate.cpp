#include "common/TypedDate.h"

#include <QStringList>
#include <algorithm>

namespace {

// A date that may not exist (31 February): built from its parts. Moved by months, its day is
// capped at the end of the month it lands in, as calendar month arithmetic does (31 May back
// a month is 30 April).
struct Parts {
    int day = 0, month = 0, year = 0;
    QDate date() const { return QDate(year, month, day); }
    void addMonths(int months)
    {
        const int index = year * 12 + (month - 1) + months;
        year = index / 12;
        month = index % 12 + 1;
        day = std::min(day, QDate(year, month, 1).daysInMonth());
    }
};

} // namespace

TypedDate::Result TypedDate::parse(const QString& text, const QDate& today)
{
    QString digits;
    for (const QChar c : text)
        digits += (c.isDigit() && c.unicode() < 128) ? c : QLatin1Char(' ');
    const QStringList numbers = digits.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (numbers.isEmpty())
        return {true, {}};

    Parts p{today.day(), today.month(), today.year()};
    bool separateMonth = false;
    if (numbers.size() >= 2) {
        p.day = numbers[0].toInt();
        p.month = numbers[1].toInt();
        p.year = numbers.size() >= 3 ? numbers[2].toInt() : today.year();
        separateMonth = true;
    } else if (numbers[0].toLongLong() <= 31) {
        p.day = numbers[0].toInt();
    } else {
        // Digits run together, read from the left: day, month, then the year.
        QString rest = numbers[0];
        const int dayDigits = rest.left(2).toInt() > 31 ? 1 : 2;
        p.day = rest.left(dayDigits).toInt();
        rest.remove(0, dayDigits);
        const int monthDigits = rest.left(2).toInt() > 12 ? 1 : 2;
        p.month = rest.left(monthDigits).toInt();
        rest.remove(0, monthDigits);
        p.year = rest.toInt(); // empty or too long: 0, this year
    }
    if (p.month < 1 || p.month > 12)
        p.month = today.month();
    if (p.year == 0)
        p.year = today.year();
    if (p.year < 80)
        p.year += 2000;
    else if (p.year <= 99)
        p.year += 1900;

    // A date after the end of next month was meant for the past.
    const QDate endOfNextMonth = QDate(today.year(), today.month(), 1).addMonths(2).addDays(-1);
    const QDate read = p.date();
    if (read.isValid() && read > endOfNextMonth)
        p.addMonths(separateMonth ? -12 : -1);
    return {false, p.date()};
}

QDate TypedDate::firstShownDay(const QDate& date)
{
    const QDate first(date.year(), date.month(), 1);
    QDate start = first.addDays(1 - first.dayOfWeek());
    if (first.dayOfWeek() == 1)
        start = start.addDays(-7);
    return start;
}
