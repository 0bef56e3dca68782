// The watchdog on a step that may hang.
#include "data/StallWatchdog.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

TEST(StallWatchdog, WarnsOnceAboutAStepThatStallsAndNeverAboutOneThatFinishes)
{
    struct Case {
        const char* name;
        int stepMs;
        int expectedWarnings;
    };
    for (const Case& c : {Case{"finishes in time", 10, 0}, Case{"stalls", 400, 1}}) {
        // Atomic, because the callback may run on the watchdog's thread while this one sleeps.
        std::atomic<int> warnings{0};
        std::atomic<int> reported{0};
        {
            // The limit is 100 ms. The step of 400 ms passes it four times over and still gives a
            // single warning, which reports the limit and not the full duration.
            const StallWatchdog watchdog(100, [&](int elapsedMs) {
                ++warnings;
                reported = elapsedMs;
            });
            // Stands for the watched step; leaving the block destroys the watchdog and ends the
            // watch.
            std::this_thread::sleep_for(std::chrono::milliseconds(c.stepMs));
        }
        EXPECT_EQ(warnings, c.expectedWarnings) << c.name;
        if (c.expectedWarnings > 0) {
            EXPECT_EQ(reported, 100) << c.name;
        }
    }
}
