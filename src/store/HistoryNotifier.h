#pragma once

#include <QMetaType>
#include <QObject>

namespace pbz {

// What one write did to the drawing database. A change seen in the file itself (another
// program, or a connection of this one that did not announce) says only that something
// changed: whoever shows figures of the history reads it again to learn what.
struct HistoryChange {
    int drawingsAdded = 0;     // new rows in GameData
    int addOnsAdded = 0;       // stored drawings that gained a Power Play or Double Play
    int picksScored = 0;       // kept picks scored against a drawing now stored
    bool picksChanged = false; // kept picks kept or deleted
    bool created = false;      // the database file was created
    bool external = false;     // seen in the file, not announced by the write

    // True when the drawings or their add-ons may differ from what was read before.
    bool historyChanged() const { return drawingsAdded > 0 || addOnsAdded > 0 || created || external; }
    // True when the kept picks (or their scores) may differ.
    bool journalChanged() const { return picksChanged || picksScored > 0 || historyChanged(); }
    // Whether anything changed: a change of the drawings changes what the journal shows.
    bool any() const { return journalChanged(); }
};

// The one way the program learns that the drawing database changed. Every write of the
// store and the pick store announces what it did; the watcher announces what it sees in
// the file. Every window that shows figures of the history listens to changed().
class HistoryNotifier : public QObject {
    Q_OBJECT
public:
    explicit HistoryNotifier(QObject *parent = nullptr);

    // Safe from any thread: changed() is emitted on the notifier's own thread, at once
    // when called there, else as soon as that thread's event loop runs. A change that
    // changed nothing is dropped.
    void announce(const HistoryChange &change);

signals:
    void changed(const pbz::HistoryChange &change);
};

} // namespace pbz

Q_DECLARE_METATYPE(pbz::HistoryChange)
