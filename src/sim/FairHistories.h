#pragma once

#include "services/RandomSource.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace pbz {

// The processors this process may run on (its affinity mask), at least 1.
int availableProcessors();

// Runs `histories` independent simulated histories on `threads` threads (0: every
// processor the process may use). History i draws from the i-th stream split from
// `random` in order, so what each history draws depends on the seed and on i alone, never
// on the threads or their timing. Each thread keeps one `Local`, made by makeLocal() (its
// buffers and its sums), and run(local, i, stream) makes history i; the caller merges the
// locals afterwards (sums that do not depend on which thread made which history, or
// results stored by index). Calls `progress` with the histories done now and then, from
// the calling thread (which works too). Returns false when `cancel` was set before the
// histories were all done; the locals then hold part of them.
template <class Local>
bool runFairHistories(int histories, RandomSource &random, int threads, std::vector<Local> &locals,
                      const std::function<Local()> &makeLocal,
                      const std::function<void(Local &, int index, RandomSource &stream)> &run,
                      const std::function<void(int done)> &progress = {}, const std::atomic<bool> *cancel = nullptr)
{
    if (threads <= 0)
        threads = availableProcessors();
    threads = std::max(1, std::min(threads, std::max(1, histories)));
    // One jump of the generator per history: about a microsecond each, in order.
    std::vector<RandomSource> streams;
    streams.reserve(static_cast<std::size_t>(std::max(0, histories)));
    for (int i = 0; i < histories; ++i)
        streams.push_back(random.split());

    locals.clear();
    for (int t = 0; t < threads; ++t)
        locals.push_back(makeLocal());
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<bool> stopped{false};
    const auto work = [&](Local &local) {
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                stopped.store(true, std::memory_order_relaxed);
                return;
            }
            const int i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= histories)
                return;
            // A copy of its own: streams side by side in memory would share cache lines
            // between the threads that step them.
            RandomSource stream = streams[static_cast<std::size_t>(i)];
            run(local, i, stream);
            done.fetch_add(1, std::memory_order_release);
        }
    };
    std::vector<std::thread> others;
    others.reserve(static_cast<std::size_t>(threads - 1));
    for (int t = 1; t < threads; ++t)
        others.emplace_back([&, t] { work(locals[static_cast<std::size_t>(t)]); });
    // The calling thread makes histories too and reports how far all have got.
    const int step = std::max(1, histories / 200);
    int reported = 0;
    for (;;) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            stopped.store(true, std::memory_order_relaxed);
            break;
        }
        const int i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= histories)
            break;
        RandomSource stream = streams[static_cast<std::size_t>(i)];
        run(locals[0], i, stream);
        const int now = done.fetch_add(1, std::memory_order_release) + 1;
        if (progress && now - reported >= step) {
            reported = now;
            progress(now);
        }
    }
    for (std::thread &t : others)
        t.join();
    // The last progress comes before the last look at the flag, so that a cancel from it counts.
    if (progress && reported != histories && !stopped.load())
        progress(histories);
    return !(stopped.load() || (cancel && cancel->load()));
}

} // namespace pbz
