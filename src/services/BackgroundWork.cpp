#include "services/BackgroundWork.h"

namespace pbz {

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
    const std::shared_ptr<WorkControl> control = m_control;
    m_thread = QThread::create([work = std::move(work), control] { work(*control); });
    connect(m_thread, &QThread::finished, this, &BackgroundWork::threadFinished);
    m_thread->start(priority);
    return true;
}

void BackgroundWork::cancel()
{
    if (m_control)
        m_control->m_cancel = true;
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
