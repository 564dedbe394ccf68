#include "services/BackgroundWork.h"

namespace pbz {

bool WorkControl::proceed() const
{
    if (cancelled())
        return false;
    if (!m_ask)
        return true;
    std::unique_lock lock(m_mutex);
    const int question = ++m_asked;
    lock.unlock();
    m_ask();
    lock.lock();
    m_answered.wait(lock, [&] { return m_answers >= question || cancelled(); });
    return m_answers >= question && m_lastAnswer && !cancelled();
}

void WorkControl::requestCancel()
{
    {
        const std::lock_guard lock(m_mutex);
        m_cancel = true;
    }
    m_answered.notify_all();
}

BackgroundWork::BackgroundWork(QObject *parent)
    : QObject(parent)
{
}

BackgroundWork::~BackgroundWork()
{
    stop();
}

bool BackgroundWork::start(Work work, QThread::Priority priority)
{
    if (m_thread)
        return false;
    m_control = std::make_shared<WorkControl>();
    // Posted to this object's thread (the thread is joined before the object goes, and a
    // posted call outlived by its object is dropped); a progress left over from before
    // Cancel or from an earlier run is not shown.
    std::weak_ptr<WorkControl> weak = m_control;
    m_control->m_progress = [this, weak](int done, int total) {
        QMetaObject::invokeMethod(
            this,
            [this, weak, done, total] {
                const auto control = weak.lock();
                if (control && control == m_control && running() && !control->cancelled())
                    emit progress(done, total);
            },
            Qt::QueuedConnection);
    };
    // Answered on this object's thread, in order with everything else it handles; a
    // question left unanswered when the object goes is ended by stop()'s cancel.
    m_control->m_ask = [this, weak] {
        QMetaObject::invokeMethod(
            this,
            [weak] {
                const auto control = weak.lock();
                if (!control)
                    return;
                {
                    const std::lock_guard lock(control->m_mutex);
                    control->m_lastAnswer = !control->cancelled();
                    control->m_answers = control->m_asked;
                }
                control->m_answered.notify_all();
            },
            Qt::QueuedConnection);
    };
    const std::shared_ptr<WorkControl> control = m_control;
    m_thread = QThread::create([work = std::move(work), control] { work(*control); });
    connect(m_thread, &QThread::finished, this, &BackgroundWork::threadFinished);
    m_thread->start(priority);
    return true;
}

void BackgroundWork::cancel()
{
    if (m_control)
        m_control->requestCancel();
}

void BackgroundWork::stop()
{
    if (!m_thread)
        return;
    disconnect(m_thread, nullptr, this, nullptr);
    cancel();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void BackgroundWork::threadFinished()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    emit finished(m_control->cancelled());
}

} // namespace pbz
