/*
 * Counts refusals in a row and turns them into a growing wait, which an accepted try clears.
 */
#include "data/PinThrottle.h"

#include <algorithm>

namespace {
constexpr int kFreeTries = 3;
constexpr int kLongestWaitSeconds = 30;
} // namespace

int PinThrottle::waitAfter(int wrongInARow)
{
    if (wrongInARow <= kFreeTries)
        return 0;
    // Refusals 4 to 8 give 1, 2, 4, 8 and 16 seconds; from the 9th, 32 is cut to 30.
    const int doublings = std::min(wrongInARow - kFreeTries - 1, 5);
    return std::min(1 << doublings, kLongestWaitSeconds);
}

void PinThrottle::refused(const QDateTime& now)
{
    ++m_wrongInARow;
    m_waitUntil = now.addSecs(waitAfter(m_wrongInARow));
}

void PinThrottle::accepted()
{
    m_wrongInARow = 0;
    m_waitUntil = QDateTime();
}

int PinThrottle::secondsLeft(const QDateTime& now) const
{
    if (!m_waitUntil.isValid() || now >= m_waitUntil)
        return 0;
    // Rounds up, so 1 ms left still reports 1 second.
    return int((now.msecsTo(m_waitUntil) + 999) / 1000);
}
