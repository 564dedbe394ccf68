#include "fakes/TestDatabase.h"
#include "store/HistoryNotifier.h"
#include "store/HistoryWatcher.h"
#include "store/PickStore.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

QVector<Drawing> twoDrawings()
{
    return {makeDrawing({2005, 8, 24}, {1, 2, 3, 4, 5}, 6), makeDrawing({2005, 8, 27}, {7, 8, 9, 10, 11}, 12)};
}

const Drawing August31 = makeDrawing({2005, 8, 31}, {2, 13, 17, 20, 44}, 7);

} // namespace

TEST(HistoryNotifier, EveryWriteAnnouncesWhatItDidAndAFailedOneNothing)
{
    TestDatabase db(twoDrawings());
    QVector<HistoryChange> heard;
    QObject::connect(db.store.notifier(), &HistoryNotifier::changed,
                     [&](const HistoryChange &change) { heard << change; });
    QString error;

    // A copy of the store is the same store: one notifier.
    const DrawingStore copy = db.store;
    ASSERT_TRUE(copy.appendDrawings({August31}, &error)) << error.toStdString();
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0].drawingsAdded, 1);
    EXPECT_TRUE(heard[0].historyChanged());

    // Nothing to append is no change.
    heard.clear();
    EXPECT_TRUE(db.store.appendDrawings({}, &error));
    EXPECT_TRUE(heard.isEmpty());

    // Kept picks: kept and deleted are journal changes, not history changes.
    const PickStore picks(db.store);
    KeptPick kept;
    ASSERT_TRUE(picks.keep(PickKind::Quick, {1, 2, 3, 4, 5}, 6, Game{55, 42}, QDateTime(QDate(2005, 9, 1), QTime(9, 0)),
                           &kept, &error))
        << error.toStdString();
    ASSERT_TRUE(picks.remove({kept.id}, &error));
    ASSERT_EQ(heard.size(), 2);
    for (const HistoryChange &change : heard) {
        EXPECT_TRUE(change.picksChanged);
        EXPECT_FALSE(change.historyChanged());
    }

    // A store that cannot append (the file is gone) announces nothing.
    heard.clear();
    ASSERT_TRUE(QFile::remove(db.store.path()));
    EXPECT_FALSE(db.store.appendDrawings({makeDrawing({2005, 9, 3}, {1, 2, 3, 4, 5}, 6)}, &error));
    EXPECT_TRUE(heard.isEmpty());
}

TEST(HistoryWatcher, SeesAnotherConnectionsCommitOnceAndNotTheWritesAnnouncedAlready)
{
    TestDatabase db(twoDrawings());
    HistoryWatcher watcher(db.store.path(), db.store.notifier());
    QVector<HistoryChange> heard;
    QObject::connect(db.store.notifier(), &HistoryNotifier::changed,
                     [&](const HistoryChange &change) { heard << change; });
    EXPECT_FALSE(watcher.checkNow());

    // Another program: a store of its own on the same file.
    QString error;
    ASSERT_TRUE(DrawingStore(db.store.path()).appendDrawings({August31}, &error)) << error.toStdString();
    EXPECT_TRUE(watcher.checkNow());
    ASSERT_EQ(heard.size(), 1);
    EXPECT_TRUE(heard[0].external);
    EXPECT_FALSE(watcher.checkNow());

    // This program's own write is announced by the store, and only there.
    ASSERT_TRUE(db.store.appendDrawings({makeDrawing({2005, 9, 3}, {1, 2, 3, 4, 5}, 6)}, &error));
    EXPECT_EQ(heard.size(), 2);
    EXPECT_FALSE(watcher.checkNow());
    EXPECT_EQ(heard.size(), 2);

    // The file removed, then made anew: each is a change.
    ASSERT_TRUE(QFile::remove(db.store.path()));
    EXPECT_TRUE(watcher.checkNow());
    EXPECT_FALSE(watcher.checkNow());
    ASSERT_TRUE(DrawingStore(db.store.path()).create(twoDrawings(), &error)) << error.toStdString();
    EXPECT_TRUE(watcher.checkNow());
    // And the new file's commits are seen as the old one's were.
    ASSERT_TRUE(DrawingStore(db.store.path()).appendDrawings({August31}, &error));
    EXPECT_TRUE(watcher.checkNow());
    EXPECT_FALSE(watcher.checkNow());
}
