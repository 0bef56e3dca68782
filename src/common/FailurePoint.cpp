/*
 * Reads ORVANTA_KILL_AT once, on the first call, then counts only the calls whose name matches and
 * kills the process when the count is reached.
 */
#include "common/FailurePoint.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <atomic>
#include <csignal>

void FailurePoint::reach(const char* name)
{
    // Splitting an unset variable still yields one empty entry, so first() below is valid.
    static const QList<QByteArray> killAt = qgetenv("ORVANTA_KILL_AT").split('#');
    static std::atomic<int> reached{0};
    if (killAt.first().isEmpty() || killAt.first() != name)
        return;
    const int times = killAt.size() > 1 ? killAt[1].toInt() : 1;
    if (++reached >= times)
        std::raise(SIGKILL);
}
