#pragma once

#include <cstddef>
#include <functional>

namespace zarn {

// How many threads work that reads many small files and judges them should use: the machine's
// hardware threads, at least one and at most four (more only queue on one disk).
int WorkerThreads();

// Calls work(i) for every i below count on up to `threads` threads (the caller's among them),
// handing the indices out in rising order. Once stopped() says so, no further index is handed
// out. Returns how many were handed out: indices 0 to that number less one, every one of them
// done. When work throws, the rest stop and the first exception is thrown again here.
size_t ForEachInParallel(size_t count, int threads, const std::function<void(size_t)>& work,
                         const std::function<bool()>& stopped = {});

} // namespace zarn
