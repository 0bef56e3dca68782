#pragma once

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

// Slows down guessing at the PIN pad. Wrong PINs typed at this till count for kWindowMinutes,
// whatever PIN is right in between (so an operator who knows their own PIN cannot reset the
// count by signing on): after three in the window every further one makes the pad wait, one
// second after the fourth, doubling with each, at most thirty. The count is kept in the database,
// so a restart does not reset it either. There is no lock-out: the right PIN always works once
// the wait is over.
class PinThrottle {
public:
    static constexpr int kWindowMinutes = 10;

    // The wait after `wrongInTheWindow` wrong PINs, in seconds.
    static int waitAfter(int wrongInTheWindow);

    // Keeps the count in `db` for the till `tillName`, and reads the wrong PINs of the window
    // before `now` from it.
    void attach(const QSqlDatabase& db, const QString& tillName, const QDateTime& now);

    void refused(const QDateTime& now);
    // Whole seconds still to wait at `now` (rounded up); 0 when a PIN may be tried.
    int secondsLeft(const QDateTime& now) const;

private:
    QList<QDateTime> m_wrong; // within the window, oldest first
    QDateTime m_waitUntil;
    QSqlDatabase m_db;
    QString m_till;
};
