#pragma once

#include "store/DrawingHistory.h"
#include "store/DrawingStore.h"

#include <QObject>
#include <QTimer>
#include <QVector>

namespace pbz {

struct HistoryChange;

// Follows the history for one window. After one or more changes announced through the
// store's notifier it reads the history once (on the next turn of the event loop, so a
// burst of changes is one look) and says whether the drawings differ from the last look,
// and from the ones the window's figures were made from.
class HistoryFollower : public QObject {
    Q_OBJECT
public:
    explicit HistoryFollower(DrawingStore store, QObject *parent = nullptr);

    // The drawings the window's figures are made from now. The history is looked at once
    // more, so a change that came while they were made is told (historyChanged()).
    void setComputedOn(const DrawingHistory &history);
    void setComputedOn(const QVector<Drawing> &drawings);
    // Forgets them: the window shows no figures of the history.
    void clearComputedOn();

    // True when figures are shown and the history read last differs from theirs.
    bool computedIsOld() const;
    // The drawings added since the figures were made (negative: fewer now).
    int newDrawingsSinceComputed() const;

    // The history as read at the last look (empty before the first change).
    const DrawingHistory &latest() const { return m_latest; }

signals:
    // The drawings or their add-ons differ from the last look.
    void historyChanged();
    // The kept picks (or their scores) may differ.
    void journalChanged();

private:
    void note(const HistoryChange &change);
    void look();

    DrawingStore m_store;
    QTimer m_pending;
    bool m_historyPending = false;
    bool m_journalPending = false;
    bool m_hasComputed = false;
    bool m_hasLatest = false;
    bool m_recheck = false; // figures were made since the last look
    QVector<Drawing> m_computedOn;
    DrawingHistory m_latest;
};

} // namespace pbz
