#include "fakes/HttpTestServer.h"
#include "fakes/TestDatabase.h"
#include "store/BundledHistory.h"
#include "store/PickStore.h"
#include "update/ResultsUpdate.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace pbz::testing {
QByteArray gzipped(const QByteArray &plain, int level = 9); // in test_results_download.cpp
}

namespace {

using Response = HttpTestServer::Response;

const QDate Today(2026, 12, 16);

// The published files as their sources shape them, cut to the last five drawings of the
// bundled history and six drawings after it (made up for the tests: 8/8 to 8/19/2026).
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(QV_TEST_DATA "/update/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

UpdateOutcome runUpdate(const DrawingStore &store, const QList<QUrl> &sources, const DownloadLimits &limits = {})
{
    ResultsUpdate update(store, Today, {sources, limits});
    QSignalSpy finished(&update, &ResultsUpdate::finished);
    update.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 30000));
    EXPECT_EQ(finished.count(), 1);
    return update.outcome();
}

// The database of the whole bundled history (to 8/5/2026).
struct WholeHistory {
    TestDatabase db{bundledDrawings(BundledHistory::Whole)};
    QByteArray bytes() const { return fileBytes(db.store.path()); }
};

Response behaving(Response r, Response::Behaviour behaviour)
{
    r.behaviour = behaviour;
    return r;
}

} // namespace

TEST(ResultsUpdate, ThePublishedFileAddsItsNewDrawingsAndScoresTheirPicks)
{
    HttpTestServer server;
    server.serve("/ny.csv", HttpTestServer::file(fixture("ny-powerball.csv")));
    server.serve("/powerball.csv", HttpTestServer::file(fixture("texas-powerball.csv"), "application/octet-stream"));

    for (const char *path : {"/ny.csv", "/powerball.csv"}) {
        SCOPED_TRACE(path);
        WholeHistory history;
        scorePicksOnAppend(history.db.store);
        const PickStore picks(history.db.store.path());
        // Made on 8/7 and 8/9, for the drawings of 8/8 and 8/10; on 8/20, for 8/22.
        ASSERT_TRUE(picks.keep(PickKind::Quick, {2, 21, 30, 45, 1}, 18, Game{69, 26},
                               QDateTime(QDate(2026, 8, 7), QTime(10, 0)), nullptr, nullptr));
        ASSERT_TRUE(picks.keep(PickKind::Super, {7, 16, 38, 1, 2}, 5, Game{69, 26},
                               QDateTime(QDate(2026, 8, 9), QTime(10, 0)), nullptr, nullptr));
        ASSERT_TRUE(picks.keep(PickKind::Quick, {1, 2, 3, 4, 5}, 6, Game{69, 26},
                               QDateTime(QDate(2026, 8, 20), QTime(10, 0)), nullptr, nullptr));
        const QByteArray before = history.bytes();
        ASSERT_FALSE(QFile::exists(history.db.store.backupPath()));

        const UpdateOutcome outcome = runUpdate(history.db.store, {server.url(path)});
        ASSERT_EQ(outcome.status, UpdateOutcome::Status::Updated) << outcome.error.toStdString();
        EXPECT_EQ(outcome.source, server.url(path));
        EXPECT_EQ(outcome.newDrawings(), 6);
        EXPECT_EQ(outcome.import.alreadyStored, 5);
        const QString source = QStringLiteral("127.0.0.1:%1").arg(server.port());
        EXPECT_EQ(updateHeadline(outcome, iso),
                  QStringLiteral("6 new drawings from 2026-08-08 to 2026-08-19 (source: %1).").arg(source));
        EXPECT_EQ(outcome.import.summary(),
                  QStringLiteral("Added 6 drawings to \"%1\". Skipped 5 drawings already stored.")
                      .arg(history.db.store.path()));
        EXPECT_EQ(fileBytes(history.db.store.backupPath()), before); // the backup first

        QVector<Drawing> stored;
        ASSERT_TRUE(history.db.store.readAll(&stored, nullptr));
        ASSERT_EQ(stored.size(), 3261 + 6);
        Drawing aug19 = makeDrawing(QDate(2026, 8, 19), {3, 11, 27, 44, 68}, 9);
        aug19.addOns.powerPlay = 2;
        EXPECT_EQ(stored.back(), aug19);

        QVector<KeptPick> kept;
        ASSERT_TRUE(picks.list(&kept, nullptr));
        ASSERT_EQ(kept.size(), 3);
        ASSERT_TRUE(kept[0].scored());
        EXPECT_EQ(kept[0].drawingDate, QDate(2026, 8, 8));
        EXPECT_EQ(*kept[0].whitesMatched, 4);
        EXPECT_TRUE(*kept[0].powerMatched);
        ASSERT_TRUE(kept[1].scored());
        EXPECT_EQ(*kept[1].whitesMatched, 3);
        EXPECT_FALSE(*kept[1].powerMatched);
        EXPECT_FALSE(kept[2].scored()); // 8/22 is not published yet

        // A second update finds nothing new and writes nothing.
        const QByteArray updated = history.bytes();
        const QByteArray backup = fileBytes(history.db.store.backupPath());
        const UpdateOutcome again = runUpdate(history.db.store, {server.url(path)});
        ASSERT_EQ(again.status, UpdateOutcome::Status::Updated) << again.error.toStdString();
        EXPECT_EQ(again.newDrawings(), 0);
        EXPECT_EQ(updateHeadline(again, iso),
                  QStringLiteral("The history is up to date, last drawing 2026-08-19 (source: %1).").arg(source));
        EXPECT_EQ(again.import.summary(),
                  QStringLiteral("No new drawings: \"%1\" already holds every drawing of the input. Skipped 11 "
                                 "drawings already stored.")
                      .arg(history.db.store.path()));
        EXPECT_EQ(history.bytes(), updated);
        EXPECT_EQ(fileBytes(history.db.store.backupPath()), backup);
    }
}

TEST(ResultsUpdate, WhenASourceFailsTheNextOneIsUsed)
{
    HttpTestServer server;
    server.serve("/503", HttpTestServer::error(503, "Service Unavailable"));
    server.serve("/page", HttpTestServer::file("<!DOCTYPE html>\n<html><body>Down for maintenance</body></html>\n",
                                               "text/html"));
    server.serve("/texas", HttpTestServer::file(fixture("texas-powerball.csv")));

    const struct {
        const char *first;
        const char *reason;
    } cases[] = {
        {"/503", "the server answered HTTP 503 Service Unavailable"},
        {"/page", "the server sent a web page, not a results file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first);
        WholeHistory history;
        const UpdateOutcome outcome = runUpdate(history.db.store, {server.url(c.first), server.url("/texas")});
        ASSERT_EQ(outcome.status, UpdateOutcome::Status::Updated) << outcome.error.toStdString();
        EXPECT_EQ(outcome.source, server.url("/texas"));
        EXPECT_EQ(outcome.newDrawings(), 6);
        ASSERT_EQ(outcome.failedSources.size(), 1);
        EXPECT_EQ(outcome.failedSources[0].source, server.url(c.first));
        EXPECT_EQ(outcome.failedSources[0].reason, c.reason);
    }
}

TEST(ResultsUpdate, EveryFailureSaysWhatHappenedInOneLineAndChangesNothing)
{
    HttpTestServer server;
    const QByteArray ny = fixture("ny-powerball.csv");
    Response cutRow = HttpTestServer::file(ny);
    cutRow.framing = Response::Framing::Close;
    cutRow.body = ny.left(ny.size() - 4); // the last row cut to "07/27/2026,06 26 46 58 65 2"
    // Cut inside a chunk: Qt notices it, or takes it for the end of the body, depending on
    // when it reads the close.
    Response cutChunks = behaving(HttpTestServer::file(ny), Response::Behaviour::CloseMidBody);
    cutChunks.framing = Response::Framing::Chunked;
    cutChunks.cutAt = ny.size() - 4;
    QByteArray badRow = ny;
    badRow.replace("08/12/2026,01 08 29 47 59 13", "08/12/2026,01 08 29 47 79 13");
    QByteArray large = ny;
    while (large.size() < 300 * 1024)
        large += ny.mid(ny.indexOf('\n') + 1);

    server.serve("/404", HttpTestServer::error(404, "Not Found"));
    server.serve("/500", HttpTestServer::error(500, "Internal Server Error"));
    server.serve("/503", HttpTestServer::error(503, "Service Unavailable"));
    server.serve("/loop", HttpTestServer::redirect("/loop"));
    server.serve("/silent", behaving(HttpTestServer::file(ny), Response::Behaviour::NeverAnswer));
    server.serve("/cut", behaving(HttpTestServer::file(ny), Response::Behaviour::CloseMidBody));
    server.serve("/cut-row", cutRow);
    server.serve("/cut-chunks", cutChunks);
    server.serve("/large", HttpTestServer::file(large));
    server.serve("/page", HttpTestServer::file("<html><head><title>Lottery</title></head></html>", "text/html"));
    server.serve("/binary", HttpTestServer::file(QByteArray("PK\x03\x04\x14\x00\x00\x00", 8), "application/zip"));
    server.serve("/bad-row", HttpTestServer::file(badRow));
    server.serve("/empty", HttpTestServer::file(""));
    QByteArray hostileRow = ny;
    hostileRow.replace("08/12/2026,01 08 29 47 59 13", "08/12/2026,01 08 29 47 \x1b[2J" + QByteArray(100 * 1024, '9'));
    server.serve("/hostile-row", HttpTestServer::file(hostileRow));

    DownloadLimits limits;
    limits.timeoutMs = 3000;
    limits.inactivityTimeoutMs = 500;
    limits.maxBytes = 256 * 1024;
    limits.maxRedirects = 3;
    const struct {
        QUrl url;
        const char *reason;
        const char *otherReason = nullptr; // as good, where timing decides between the two
    } cases[] = {
        {server.url("/404"), "the server answered HTTP 404 Not Found"},
        {server.url("/500"), "the server answered HTTP 500 Internal Server Error"},
        {server.url("/503"), "the server answered HTTP 503 Service Unavailable"},
        {server.url("/loop"), "the server redirected more than 3 times (a redirect loop)"},
        {server.url("/silent"), "the server sent nothing for 1 second"},
        {server.url("/cut"), "the server closed the connection before the whole file arrived"},
        {server.url("/cut-row"),
         "the file ends in the middle of a row (the connection closed before the whole file arrived)"},
        {server.url("/cut-chunks"),
         "the file ends in the middle of a row (the connection closed before the whole file "
         "arrived)",
         "the server closed the connection before the whole file arrived"},
        {server.url("/large"), "the file is larger than 262,144 bytes ("},
        {server.url("/hostile-row"), "the file cannot be read as results: line 5: "},
        {server.url("/page"), "the server sent a web page, not a results file"},
        {server.url("/binary"), "the file cannot be read as results: "},
        {server.url("/bad-row"), "the file cannot be read as results: line 5: "},
        {server.url("/empty"), "the file cannot be read as results: the file is empty"},
        {QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestServer::closedPort())),
         "the server refused the connection"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        WholeHistory history;
        const QByteArray before = history.bytes();
        const UpdateOutcome outcome = runUpdate(history.db.store, {c.url}, limits);
        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
        const QString line = updateHeadline(outcome, iso);
        const auto says = [&](const char *reason) {
            return reason &&
                   line.startsWith(QStringLiteral("Nothing was imported from %1: %2").arg(sourceName(c.url), reason));
        };
        EXPECT_TRUE(says(c.reason) || says(c.otherReason)) << line.toStdString();
        EXPECT_LE(line.size(), MaxUpdateMessageChars);
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](QChar ch) {
            return ch.category() == QChar::Other_Control;
        })) << line.toStdString();
        EXPECT_EQ(history.bytes(), before);
        EXPECT_FALSE(QFile::exists(history.db.store.backupPath()));
    }

    // Every source failed: each is named, in one line.
    WholeHistory history;
    const UpdateOutcome outcome = runUpdate(history.db.store, {server.url("/503"), server.url("/page")}, limits);
    EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
    const QString name = sourceName(server.url("/"));
    EXPECT_EQ(
        outcome.error,
        QStringLiteral("Nothing was imported; no source gave the results: %1: the server answered HTTP 503 Service "
                       "Unavailable; %1: the server sent a web page, not a results file.")
            .arg(name));
}

TEST(ResultsUpdate, APublishedDrawingThatDisagreesWithTheStoredOneImportsNothing)
{
    HttpTestServer server;
    QByteArray disagreeing = fixture("ny-powerball.csv");
    disagreeing.replace("08/05/2026,14 20 59 60 61 25", "08/05/2026,14 20 59 60 61 24");
    server.serve("/ny", HttpTestServer::file(disagreeing));
    server.serve("/texas", HttpTestServer::file(fixture("texas-powerball.csv")));

    WholeHistory history;
    const QByteArray before = history.bytes();
    const UpdateOutcome outcome = runUpdate(history.db.store, {server.url("/ny"), server.url("/texas")});
    EXPECT_EQ(outcome.status, UpdateOutcome::Status::Conflict);
    EXPECT_EQ(updateHeadline(outcome, iso),
              QStringLiteral("The published results disagree with the stored history; nothing was imported: at "
                             "127.0.0.1:%1, the drawing of 2026-08-05 here is 14 20 59 60 61, Powerball 24, but the "
                             "one stored for that date is 14 20 59 60 61, Powerball 25.")
                  .arg(server.port()));
    EXPECT_EQ(outcome.newDrawings(), 0);
    EXPECT_EQ(history.bytes(), before);
    EXPECT_FALSE(QFile::exists(history.db.store.backupPath()));
    EXPECT_EQ(server.requests(), QStringList{"/ny"}); // the next source is not asked
}

TEST(ResultsUpdate, CancelAtAnyMomentChangesNothing)
{
    HttpTestServer server;
    Response slow = behaving(HttpTestServer::file(fixture("ny-powerball.csv")), Response::Behaviour::Trickle);
    slow.trickleBytes = 8;
    slow.trickleIntervalMs = 50;
    server.serve("/slow", slow);
    server.serve("/ny", HttpTestServer::file(fixture("ny-powerball.csv")));

    // On the first bytes of a slow download; as soon as it starts; once the file is in.
    enum class When { Downloading, AtStart, FileIn };
    for (When when : {When::Downloading, When::AtStart, When::FileIn}) {
        SCOPED_TRACE(static_cast<int>(when));
        WholeHistory history;
        const QByteArray before = history.bytes();
        ResultsUpdate update(history.db.store, Today, {{server.url(when == When::Downloading ? "/slow" : "/ny")}, {}});
        QSignalSpy finished(&update, &ResultsUpdate::finished);
        QSignalSpy progress(&update, &ResultsUpdate::progress);
        QSignalSpy stage(&update, &ResultsUpdate::stage);
        update.start();
        if (when == When::Downloading) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return progress.count() > 2; }, 10000));
        }
        if (when == When::FileIn) { // the file is being checked and imported
            ASSERT_TRUE(QTest::qWaitFor([&] { return stage.count() == 2 || finished.count() > 0; }, 10000));
        }
        update.cancel();
        ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 5000));
        const UpdateOutcome &outcome = update.outcome();
        if (when == When::FileIn && outcome.ok())
            continue; // the import had added its drawings before Cancel was seen: said so, not cancelled
        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Cancelled);
        EXPECT_EQ(updateHeadline(outcome, iso), "The update was cancelled; nothing was changed.");
        EXPECT_EQ(history.bytes(), before);
        EXPECT_FALSE(QFile::exists(history.db.store.backupPath()));
    }
}

TEST(ResultsUpdate, ADatabaseInUseOrMissingIsToldAndChangesNothing)
{
    HttpTestServer server;
    server.serve("/ny", HttpTestServer::file(fixture("ny-powerball.csv")));

    WholeHistory history;
    const QByteArray before = history.bytes();
    {
        SQLite::Database other(QFile::encodeName(history.db.store.path()).toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        const UpdateOutcome outcome = runUpdate(history.db.store, {server.url("/ny")});
        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
        EXPECT_EQ(outcome.error, inUseMessage(history.db.store.path()));
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(history.bytes(), before);
    EXPECT_FALSE(QFile::exists(history.db.store.backupPath()));

    TestDatabase missing({}, false);
    const UpdateOutcome outcome = runUpdate(missing.store, {server.url("/ny")});
    EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
    EXPECT_EQ(outcome.error, QStringLiteral("The drawing database \"%1\" does not exist.").arg(missing.store.path()));
    EXPECT_FALSE(missing.store.exists());
    EXPECT_EQ(server.requests(), QStringList{"/ny"}); // only the locked database's download
}

TEST(ResultsUpdate, TheWholeUpdateHasOneTimeLimitAndEachSourceItsSilence)
{
    EXPECT_EQ(UpdatePlan().timeoutMs, 120'000);
    EXPECT_EQ(DownloadLimits().inactivityTimeoutMs, 30'000);

    HttpTestServer server;
    // Never silent for long, never done: only the time limits end these.
    Response stalled = behaving(HttpTestServer::file(fixture("ny-powerball.csv")), Response::Behaviour::Trickle);
    stalled.trickleBytes = 1;
    stalled.trickleIntervalMs = 100;
    server.serve("/silent",
                 behaving(HttpTestServer::file(fixture("ny-powerball.csv")), Response::Behaviour::NeverAnswer));
    for (const char *path : {"/stalled-1", "/stalled-2", "/stalled-3"})
        server.serve(path, stalled);

    WholeHistory history;
    const QByteArray before = history.bytes();
    UpdatePlan plan{
        {server.url("/silent"), server.url("/stalled-1"), server.url("/stalled-2"), server.url("/stalled-3")}, {}};
    // Each download's own limit: the three would take 6 s. The update's limit falls in the
    // middle of the second, far from either end.
    plan.limits.inactivityTimeoutMs = 300;
    plan.limits.timeoutMs = 2000;
    plan.timeoutMs = 3000;
    ResultsUpdate update(history.db.store, Today, plan);
    QSignalSpy finished(&update, &ResultsUpdate::finished);
    update.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() > 0; }, 20000));
    const UpdateOutcome &outcome = update.outcome();
    EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed);
    const QString name = sourceName(server.url("/"));
    EXPECT_EQ(outcome.error, QStringLiteral("Nothing was imported: the update did not finish within 3 seconds (%1: the "
                                            "server sent nothing for 1 second; %1: the file did not arrive within 2 "
                                            "seconds; %1: the whole file had not arrived when the time was up).")
                                 .arg(name));
    // The time ran out on the second stalled source: the third was never asked.
    EXPECT_EQ(server.requests(), (QStringList{"/silent", "/stalled-1", "/stalled-2"}));
    EXPECT_EQ(history.bytes(), before);
    EXPECT_FALSE(QFile::exists(history.db.store.backupPath()));
}

TEST(ResultsUpdate, AFileCutShortOfItsAnnouncedLengthImportsNothing)
{
    QByteArray whole = fixture("ny-powerball.csv");
    const QByteArray lastRow = "08/19/2026,03 11 27 44 68 09,10\n";
    whole.replace("08/19/2026,03 11 27 44 68 09,2\n", "");
    whole += lastRow;
    HttpTestServer server;
    // Compressed, and cut where a row ends: what arrived parses, one drawing short.
    Response cut = HttpTestServer::file(gzipped(whole, 0));
    cut.headers << "Content-Encoding: gzip";
    cut.announcedLength = cut.body.size();
    cut.body.chop(8 + lastRow.size()); // gzip's trailer and the last row
    server.serve("/cut", cut);
    // The last row's multiplier 10 cut to 1.
    Response shorter = HttpTestServer::file(whole.left(whole.size() - 2));
    shorter.announcedLength = whole.size();
    server.serve("/shorter", shorter);

    for (const char *path : {"/cut", "/shorter"}) {
        SCOPED_TRACE(path);
        WholeHistory history;
        const QByteArray before = history.bytes();
        const UpdateOutcome outcome = runUpdate(history.db.store, {server.url(path)});
        EXPECT_EQ(outcome.status, UpdateOutcome::Status::Failed) << outcome.error.toStdString();
        EXPECT_EQ(outcome.newDrawings(), 0);
        EXPECT_EQ(history.bytes(), before);
        EXPECT_FALSE(QFile::exists(history.db.store.backupPath()));
    }
}
