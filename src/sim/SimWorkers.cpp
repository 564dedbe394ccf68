#include "sim/SimWorkers.h"

#include <QThread>
#include <algorithm>

namespace pbz {

int SimWorkers::defaultCount()
{
    // The processors this process may run on (its affinity mask), as taskset sets them;
    // std::thread::hardware_concurrency() counts every processor of the machine.
    return std::max(1, QThread::idealThreadCount());
}

SimWorkers::SimWorkers(int count, qint64 block)
    : m_block(std::max(SimProgressInterval, block / SimProgressInterval * SimProgressInterval))
{
    m_workers.reserve(static_cast<std::size_t>(std::max(1, count)));
    for (int i = 0; i < std::max(1, count); ++i)
        m_workers.push_back(std::make_unique<Worker>());
}

SimWorkers::~SimWorkers()
{
    stop();
}

bool SimWorkers::start(RandomSource &random, qint64 done, qint64 limit, SimRanges ranges)
{
    // A second start would assign over running threads, which ends the program.
    if (m_running)
        return false;
    m_ranges = ranges;
    m_end = std::max(limit, done + 1);
    m_lastStep = std::max(done, m_end / SimProgressInterval * SimProgressInterval);
    const qint64 firstStop = nextSimulationStop(done, m_end);
    m_stopFloor = std::min(firstStop, m_lastStep);
    m_tailOnStop = firstStop > m_lastStep;

    m_claimed.store(done);
    m_completed.store(done);
    m_stop.store(false);
    m_pause.store(false);
    m_finished.store(false);
    m_parked = 0;
    m_left = 0;
    for (auto &worker : m_workers)
        worker->stream = SimStream::split(random);
    m_running = true;
    for (auto &worker : m_workers)
        worker->thread = std::thread([this, w = worker.get()] { work(*w); });
    return true;
}

void SimWorkers::work(Worker &worker)
{
    for (;;) {
        if (m_stop.load(std::memory_order_acquire) || m_pause.load(std::memory_order_acquire)) {
            std::unique_lock lock(m_mutex);
            if (m_stop && m_claimed.load() >= m_stopFloor)
                break;
            if (m_pause && !m_stop) {
                ++m_parked;
                m_changed.notify_all();
                m_wake.wait(lock, [this] { return !m_pause || m_stop; });
                --m_parked;
                continue;
            }
        }
        qint64 from = 0;
        qint64 to = 0;
        if (!claim(from, to))
            break;
        drawDrawings(worker.tally, worker.stream, to - from, m_ranges);
        m_completed.fetch_add(to - from, std::memory_order_release);
    }
    leave(worker);
}

bool SimWorkers::claim(qint64 &from, qint64 &to)
{
    qint64 claimed = m_claimed.load(std::memory_order_relaxed);
    do {
        if (claimed >= m_lastStep)
            return false;
        to = std::min((claimed + m_block) / SimProgressInterval * SimProgressInterval, m_lastStep);
    } while (!m_claimed.compare_exchange_weak(claimed, to, std::memory_order_relaxed));
    from = claimed;
    return true;
}

void SimWorkers::leave(Worker &worker)
{
    std::unique_lock lock(m_mutex);
    bool finishedNow = false;
    if (m_left + 1 == count()) {
        // The last worker: every other one has left, so every claimed block is done.
        const bool allBlocks = m_claimed.load() >= m_lastStep;
        if (allBlocks && m_end > m_lastStep && (!m_stop || m_tailOnStop)) {
            lock.unlock();
            drawDrawings(worker.tally, worker.stream, m_end - m_lastStep, m_ranges);
            m_claimed.store(m_end);
            m_completed.fetch_add(m_end - m_lastStep, std::memory_order_release);
            lock.lock();
        }
        if (m_completed.load() == m_end) {
            m_finished.store(true, std::memory_order_release);
            finishedNow = true;
        }
    }
    ++m_left;
    m_changed.notify_all();
    lock.unlock();
    if (finishedNow && m_onFinished)
        m_onFinished();
}

void SimWorkers::pause()
{
    if (!m_running)
        return;
    std::unique_lock lock(m_mutex);
    m_pause = true;
    m_changed.wait(lock, [this] { return m_parked + m_left == count(); });
}

void SimWorkers::resume()
{
    {
        const std::lock_guard lock(m_mutex);
        m_pause = false;
    }
    m_wake.notify_all();
}

void SimWorkers::waitUntilDone()
{
    if (!m_running)
        return;
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_left == count(); });
}

void SimWorkers::stop()
{
    if (!m_running)
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (auto &worker : m_workers)
        if (worker->thread.joinable())
            worker->thread.join();
    m_running = false;
}

bool SimWorkers::mergeInto(AnalysisState &state)
{
    // The workers write their counters until they are joined.
    if (m_running)
        return false;
    for (auto &worker : m_workers) {
        addTally(state, worker->tally, m_ranges);
        worker->tally = SimTally{};
    }
    return true;
}

} // namespace pbz
