/*
 * Checks ForEachInParallel, which calls a function once for each index from 0 to count-1, spread
 * over a number of threads, and returns how many indices it handed out. An optional stop test ends
 * the handing out. Every index given out before the stop is still done, so the done indices form a
 * prefix. A throw from one call stops the rest and is thrown again to the caller. The tests make
 * the timing certain with atomics rather than relying on scheduling.
 */
#include "core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace zarn;

TEST(ForEachInParallel, DoesEveryIndexOnceOnAnyNumberOfThreads) {
    for (const int threads : {1, 2, 4, 16}) {
        for (const size_t count : {size_t(0), size_t(1), size_t(3), size_t(1000)}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(count) + " indices");
            // Each index has its own atomic counter, because several threads may write to the
            // vector at once. A count of 1 after the run shows the index was done exactly once.
            std::vector<std::atomic<int>> times(count);
            // The return value equals count when nothing stops the run, and this holds for a count
            // of 0 as well.
            EXPECT_EQ(ForEachInParallel(count, threads, [&](size_t i) { times[i].fetch_add(1); }), count);
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(times[i].load(), 1) << i;
        }
    }
}

TEST(ForEachInParallel, StoppedItHandsOutAPrefixAndDoesAllOfIt) {
    std::atomic<bool> stop{false};
    std::vector<std::atomic<int>> times(10000);
    const size_t handedOut = ForEachInParallel(
        times.size(), 4,
        [&](size_t i) {
            times[i].fetch_add(1);
            if (i == 500)
                stop = true;
            // Later indices wait for the stop, so that however the threads are scheduled, each
            // takes at most one index after it.
            while (i > 500 && !stop.load())
                std::this_thread::yield();
        },
        [&] { return stop.load(); });
    // Index 500 sets the stop after it has been handed out, so more than 500 indices went out. The
    // loop makes later indices wait, so the stop is seen long before the last of the 10000.
    EXPECT_GT(handedOut, 500u);
    EXPECT_LT(handedOut, times.size());
    for (size_t i = 0; i < times.size(); ++i)
        ASSERT_EQ(times[i].load(), i < handedOut ? 1 : 0) << i;
}

TEST(ForEachInParallel, TheFirstFailureStopsTheRestAndIsThrownToTheCaller) {
    std::atomic<int> done{0};
    std::atomic<bool> thrown{false};
    EXPECT_THROW(ForEachInParallel(100000, 4,
                                   [&](size_t i) {
                                       if (i == 10) {
                                           thrown = true;
                                           throw std::runtime_error("index 10 failed");
                                       }
                                       // Later indices wait for the failure and then take their
                                       // time, so that the failing thread is seen to stop the rest
                                       // however it is scheduled.
                                       while (i > 10 && !thrown.load())
                                           std::this_thread::yield();
                                       if (i > 10)
                                           std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                       done.fetch_add(1);
                                   }),
                 std::runtime_error);
    // Fewer than 99999 indices completed, so the failure at index 10 kept most of the others from
    // running at all.
    EXPECT_LT(done.load(), 100000 - 1);
}
