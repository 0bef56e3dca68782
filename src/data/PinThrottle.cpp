/*
 * Keeps the times of the wrong PINs of one till in memory, with a copy in TB_PIN_FAILURES, and
 * works out from their number until when the pad must wait. attach() loads the times at the start,
 * refused() adds one and sets the new wait, and secondsLeft() tells the caller what remains.
 * Nothing here blocks the pad itself: the caller has to ask before it tries a PIN.
 */
#include "data/PinThrottle.h"

#include "common/uLog.h"
#include "data/Sql.h"

#include <algorithm>

namespace {
constexpr int kFreeTries = 3;
constexpr int kLongestWaitSeconds = 30;
} // namespace

int PinThrottle::waitAfter(int wrongInTheWindow)
{
    if (wrongInTheWindow <= kFreeTries)
        return 0;
    // The 4th wrong PIN gives 0 doublings and 1 second, the 6th 2 and 4 seconds, the 9th 5 and 32,
    // cut to 30. The limit of 5 also keeps the shift small however long the list grows.
    const int doublings = std::min(wrongInTheWindow - kFreeTries - 1, 5);
    return std::min(1 << doublings, kLongestWaitSeconds);
}

void PinThrottle::attach(const QSqlDatabase& db, const QString& tillName, const QDateTime& now)
{
    m_db = db;
    m_till = tillName;
    m_wrong.clear();
    SqlCursor wrong(
        Sql::exec(db,
                  QStringLiteral("select FAILED_AT from TB_PIN_FAILURES where TILL_NAME = :T and FAILED_AT > :SINCE "
                                 "and FAILED_AT <= :NOW order by FAILED_AT"),
                  {{"T", tillName}, {"SINCE", now.addSecs(-60 * kWindowMinutes)}, {"NOW", now}}));
    while (wrong.next())
        m_wrong << wrong.value(QStringLiteral("FAILED_AT")).toDateTime();
    // Counted from the last wrong PIN, not from now, so a restart neither shortens nor lengthens a
    // wait under way.
    m_waitUntil = m_wrong.isEmpty() ? QDateTime() : m_wrong.constLast().addSecs(waitAfter(int(m_wrong.size())));
}

void PinThrottle::refused(const QDateTime& now)
{
    const QDateTime windowStart = now.addSecs(-60 * kWindowMinutes);
    m_wrong.erase(
        std::remove_if(m_wrong.begin(), m_wrong.end(), [&](const QDateTime& at) { return at <= windowStart; }),
        m_wrong.end());
    m_wrong << now;
    m_waitUntil = now.addSecs(waitAfter(int(m_wrong.size())));
    if (!m_db.isValid())
        return;
    // The wait is already set in memory, so a database error is logged and the pad still waits.
    try {
        Sql::inTransaction(m_db, [&] {
            Sql::exec(m_db, QStringLiteral("insert into TB_PIN_FAILURES (TILL_NAME, FAILED_AT) values (:T, :AT)"),
                      {{"T", m_till}, {"AT", now}});
            // What has left the window is of no use any more.
            Sql::exec(m_db, QStringLiteral("delete from TB_PIN_FAILURES where TILL_NAME = :T and FAILED_AT <= :SINCE"),
                      {{"T", m_till}, {"SINCE", windowStart}});
        });
    } catch (const DbError& error) {
        DebugOut(QStringLiteral("A wrong PIN could not be counted in the database: ") + error.message(), 0);
    }
}

int PinThrottle::secondsLeft(const QDateTime& now) const
{
    if (!m_waitUntil.isValid() || now >= m_waitUntil)
        return 0;
    // Adding 999 rounds up: 1 ms left gives 1 second, 1001 ms give 2.
    return int((now.msecsTo(m_waitUntil) + 999) / 1000);
}
