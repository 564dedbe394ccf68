#pragma once

#include <QObject>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace pbz {

// What a piece of work running off the window's thread sees: whether it was asked to stop,
// and where to report how far it got.
class WorkControl {
public:
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
    // The flag itself, for work that looks at one of its own.
    const std::atomic<bool> *cancelFlag() const { return &m_cancel; }
    // From the work's thread: posts (done, total) to the window's thread.
    void progress(int done, int total) const
    {
        if (m_progress)
            m_progress(done, total);
    }
    // From the work's thread, before a step that cannot be undone (a write): asks the
    // window's thread whether to go on and waits for its answer, which is no when cancel()
    // was called there first. Whatever the window handled before the question (a click on
    // Cancel) is honoured; a cancel while waiting answers no at once.
    bool proceed() const;

private:
    friend class BackgroundWork;
    void requestCancel();

    std::atomic<bool> m_cancel{false};
    std::function<void(int, int)> m_progress;
    std::function<void()> m_ask; // posts the question; the answer comes through answer()
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_answered;
    mutable int m_asked = 0; // questions asked, and answered, so far
    int m_answers = 0;
    bool m_lastAnswer = false;
};

// Runs one piece of work at a time on a thread of its own, for work that takes longer than
// a frame (a window's analysis, an import). Progress and the end arrive as signals on the
// thread this object lives in (the window's); cancel() asks the work to stop; the
// destructor (the window going away) cancels and waits, so the work never outlives what
// it reads. Qt Core only, so the core's own work (the results update) uses it too.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(const WorkControl &control)>;

    explicit BackgroundWork(QObject *parent = nullptr);
    ~BackgroundWork() override;

    // Starts `work`; false, starting nothing, while another is running. What the work
    // produces it keeps in what it captured; read it in finished().
    bool start(Work work, QThread::Priority priority = QThread::LowPriority);
    bool running() const { return m_thread != nullptr; }
    // Asks the running work to stop; finished() still follows.
    void cancel();
    bool cancelRequested() const { return m_control && m_control->cancelled(); }
    // Cancels and waits for the running work, without finished().
    void stop();

signals:
    void progress(int done, int total);
    // The work returned; `cancelled` when cancel() was called while it ran.
    void finished(bool cancelled);

private:
    void threadFinished();

    QThread *m_thread = nullptr;
    std::shared_ptr<WorkControl> m_control;
};

} // namespace pbz
