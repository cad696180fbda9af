/*
 * Spreads work over indices below count through one shared atomic counter. Each thread, the caller
 * included, takes the next index until the counter passes count, a stop is requested or some work
 * has failed. The first exception is kept under a lock and rethrown once every helper has joined.
 */
#include "core/parallel.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace zarn {

int WorkerThreads() {
    // hardware_concurrency may report 0 when unknown; the clamp turns that into 1.
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
}

size_t ForEachInParallel(size_t count, int threads, const std::function<void(size_t)>& work,
                         const std::function<bool()>& stopped) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr error;
    std::mutex errorLock;
    auto run = [&] {
        while (!failed.load() && !(stopped && stopped())) {
            const size_t i = next.fetch_add(1);
            if (i >= count)
                return;
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!error)
                    error = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    // One thread fewer than the threads used, since the caller runs too: count 10 with 4 threads
    // starts 3 helpers, count 2 starts 1, count 0 none.
    const size_t helperCount = std::min(count, static_cast<size_t>(std::max(threads, 1))) - (count > 0 ? 1 : 0);
    try {
        for (size_t t = 0; t < helperCount; ++t)
            helpers.emplace_back(run);
    } catch (const std::system_error&) {
        // No more threads to be had: those started and this one do the work.
    }
    run();
    for (std::thread& helper : helpers)
        helper.join();
    if (error)
        std::rethrow_exception(error);
    // Each thread's final fetch_add can push next past count, hence the min.
    return std::min(next.load(), count);
}

} // namespace zarn
