#include "store/HistoryFollower.h"

#include "store/HistoryNotifier.h"

namespace pbz {

HistoryFollower::HistoryFollower(DrawingStore store, QObject *parent)
    : QObject(parent)
    , m_store(std::move(store))
{
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &HistoryFollower::look);
    connect(m_store.notifier(), &HistoryNotifier::changed, this, &HistoryFollower::note);
}

void HistoryFollower::setComputedOn(const DrawingHistory &history)
{
    setComputedOn(history.drawings());
}

void HistoryFollower::setComputedOn(const QVector<Drawing> &drawings)
{
    m_computedOn = drawings;
    m_hasComputed = true;
    // Work that ran a while may have read the history before a change this follower saw
    // already: one more look tells.
    m_recheck = true;
    note(HistoryChange{.external = true});
}

void HistoryFollower::clearComputedOn()
{
    m_computedOn.clear();
    m_hasComputed = false;
}

bool HistoryFollower::computedIsOld() const
{
    return m_hasComputed && m_hasLatest && m_latest.drawings() != m_computedOn;
}

int HistoryFollower::newDrawingsSinceComputed() const
{
    if (!m_hasComputed || !m_hasLatest)
        return 0;
    return m_latest.size() - static_cast<int>(m_computedOn.size());
}

void HistoryFollower::note(const HistoryChange &change)
{
    m_historyPending = m_historyPending || change.historyChanged();
    m_journalPending = m_journalPending || change.journalChanged();
    if (!m_pending.isActive())
        m_pending.start();
}

void HistoryFollower::look()
{
    const bool journal = std::exchange(m_journalPending, false);
    if (std::exchange(m_historyPending, false)) {
        // A history that cannot be read just now (locked, removed) is looked at again at
        // the next change.
        if (std::optional<DrawingHistory> fresh = DrawingHistory::read(m_store, nullptr)) {
            bool differs = true;
            if (m_hasLatest)
                differs = fresh->drawings() != m_latest.drawings();
            else if (m_hasComputed)
                differs = fresh->drawings() != m_computedOn;
            m_latest = std::move(*fresh);
            m_hasLatest = true;
            if (differs || (std::exchange(m_recheck, false) && computedIsOld()))
                emit historyChanged();
        }
    }
    if (journal)
        emit journalChanged();
}

} // namespace pbz
