#pragma once

#include "sim/Simulator.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace pbz {

// The drawings of a simulation run, made by worker threads. At each start every worker
// takes a stream of its own, split in worker order from the one generator (never
// reseeded), and draws blocks of drawings into counters of its own; the owner merges
// them into the state once the workers have stopped. Blocks end on multiples of
// SimProgressInterval, so the drawings completed are always such a multiple until the
// last worker draws the rest up to the run's end (the limit).
//
// One thread, the owner, calls every member; the workers only draw.
class SimWorkers {
public:
    // Drawings per block (a multiple of SimProgressInterval): a block takes well under a
    // millisecond, which bounds how long pause() and stop() wait.
    static constexpr qint64 DefaultBlock = 64'000;

    // One worker per processor this process may run on.
    static int defaultCount();

    explicit SimWorkers(int count = defaultCount(), qint64 block = DefaultBlock);
    ~SimWorkers();
    SimWorkers(const SimWorkers &) = delete;
    SimWorkers &operator=(const SimWorkers &) = delete;

    int count() const { return static_cast<int>(m_workers.size()); }

    // Starts the workers on a run that stands at `done` drawings and ends at `limit`
    // (at least one drawing more). However soon stop() comes, the run goes on to its
    // next multiple of SimProgressInterval (or its end, when that comes first). The
    // counters of the last run must have been merged. Returns false, changing nothing,
    // while a run is going on.
    bool start(RandomSource &random, qint64 done, qint64 limit, SimRanges ranges);
    // Started and not yet stopped.
    bool running() const { return m_running; }

    // The run's drawings so far: `done` and every block the workers have finished.
    qint64 completed() const { return m_completed.load(std::memory_order_acquire); }
    // The run has reached its end; the workers have nothing more to do.
    bool finished() const { return m_finished.load(std::memory_order_acquire); }
    // Called on a worker's thread when the run reaches its end.
    void setFinishedCallback(std::function<void()> callback) { m_onFinished = std::move(callback); }

    // Holds every worker at the end of its current block; returns when none draws.
    void pause();
    void resume();
    // Waits until every worker has finished (the end reached, or after stop()).
    void waitUntilDone();
    // Ends the run: each worker ends its current block (or goes on to the first stop of
    // the run, see start), and the threads are joined. Nothing when not running.
    void stop();

    // Adds the workers' counters to the state's tables and SimGameCount, and clears
    // them. Returns false, changing nothing, while a run is going on.
    bool mergeInto(AnalysisState &state);
    // A worker's counters since the last merge.
    const SimTally &tallyOf(int worker) const { return m_workers[static_cast<std::size_t>(worker)]->tally; }

private:
    struct alignas(64) Worker {
        SimTally tally;
        SimStream stream;
        std::thread thread;
    };

    void work(Worker &worker);
    bool claim(qint64 &from, qint64 &to);
    void leave(Worker &worker);

    std::vector<std::unique_ptr<Worker>> m_workers;
    const qint64 m_block;
    SimRanges m_ranges;
    qint64 m_end = 0;          // the run ends here
    qint64 m_lastStep = 0;     // blocks are claimed up to here; the last worker draws the rest
    qint64 m_stopFloor = 0;    // stop() is obeyed once the blocks claimed reach this
    bool m_tailOnStop = false; // the rest is drawn even after stop()
    bool m_running = false;

    std::atomic<qint64> m_claimed{0};
    std::atomic<qint64> m_completed{0};
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_pause{false};
    std::atomic<bool> m_finished{false};

    std::mutex m_mutex;
    std::condition_variable m_wake;    // workers: resume() or stop()
    std::condition_variable m_changed; // the owner: a worker parked or left
    int m_parked = 0;
    int m_left = 0;
    std::function<void()> m_onFinished;
};

} // namespace pbz
