#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Watches one step that may hang (the first connection to the database): when it has not
// finished after `warnAfterMs`, `warn` is called with how long it has taken, from the
// watchdog's own thread, since the step holds the screen thread. Destroying the watchdog (the
// step has finished) stops it.
class StallWatchdog {
public:
    StallWatchdog(int warnAfterMs, std::function<void(int elapsedMs)> warn);
    ~StallWatchdog();
    StallWatchdog(const StallWatchdog&) = delete;
    StallWatchdog& operator=(const StallWatchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    std::thread m_thread;
};
