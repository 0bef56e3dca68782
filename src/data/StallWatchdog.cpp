/*
 * Starts a thread that waits for the destructor's signal or the time limit, whichever comes first,
 * and warns at most once.
 */
#include "data/StallWatchdog.h"

#include <chrono>

StallWatchdog::StallWatchdog(int warnAfterMs, std::function<void(int elapsedMs)> warn)
{
    m_thread = std::thread([this, warnAfterMs, warn = std::move(warn)] {
        std::unique_lock lock(m_mutex);
        // Checking m_done as well as the signal covers a step that finishes before this thread
        // starts waiting.
        if (!m_finished.wait_for(lock, std::chrono::milliseconds(warnAfterMs), [this] { return m_done; }))
            warn(warnAfterMs);
    });
}

StallWatchdog::~StallWatchdog()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_finished.notify_all();
    m_thread.join();
}
