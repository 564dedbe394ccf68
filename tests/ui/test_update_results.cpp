/*
 * Drives the update of the drawing results against a local HTTP server and judges it by the
 * message boxes, the dialog's widgets, the main window's stale flag and the bytes of the database
 * file. A test serves a response under a path, names its URL in the settings or in an UpdatePlan,
 * starts the update and then waits in the event loop, because downloads finish there and not
 * inside the call. Shown messages pile up in one list for the length of a test, so later steps
 * look at higher indexes instead of clearing it.
 */
#include "MainWindowFixture.h"
#include "fakes/HttpTestServer.h"
#include "platform/DatabaseGuard.h"
#include "services/ProgramSettings.h"
#include "shell/UpdateResultsCommand.h"
#include "store/PickStore.h"
#include "support/SettingsScope.h"
#include "update/ui/UpdateResultsDialog.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

using Response = HttpTestServer::Response;

// A file that cannot be opened gives an empty array and no failure here; a wrong data path shows
// only in the later checks of the test.
QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(QV_TEST_DATA "/update/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The main window on the whole bundled history (to 8/5/2026), today 12/16/2026, the
// settings in a folder of the test's own and a results server on 127.0.0.1.
struct UpdateWindowFixture : MainWindowFixture {
    SettingsScope settings;
    HttpTestServer server;

    UpdateWindowFixture()
        : MainWindowFixture(bundledDrawings(BundledHistory::Whole))
    {
        // Served from the constructor, so "/ny" is there for each test; the tests add any other
        // path themselves.
        server.serve("/ny", HttpTestServer::file(fixture("ny-powerball.csv")));
    }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // Set after the base set-up, so nothing done there replaces it. The date is later than the
        // last served drawing, 8/19/2026.
        fakes.clock.todayValue = QDate(2026, 12, 16);
    }

    // The sources of the settings: these, and no other.
    void setSources(const QStringList &urls)
    {
        // Both keys are written on each call, so the URL of an earlier call cannot linger in the
        // second one. With a single URL, i = 1 is past the end of the list and stores an empty
        // text; URLs after the second are ignored.
        QSettings s = programSettings();
        for (int i = 0; i < 2; ++i)
            s.setValue(QStringLiteral("results/source%1").arg(i + 1), i < urls.size() ? urls[i] : QString());
    }

    // The port is known only from the running server, so expected texts are built with this name
    // and not spelled out.
    QString sourceName() const { return QStringLiteral("127.0.0.1:%1").arg(server.port()); }

    // Waits for a total, not for new messages: the second wait of a test passes 2. The wait runs
    // the event loop, which the download needs to go on, and gives false after 20 seconds.
    bool waitForMessages(int n)
    {
        return QTest::qWaitFor([&] { return fakes.messages.shown.size() >= n; }, 20000);
    }
};

} // namespace

TEST_F(UpdateWindowFixture, UpdateResultsAddsTheNewDrawingsAndTheNextShowHistoryScansThem)
{
    const QList<QAction *> actions = control<QMenu>(*form, QStringLiteral("mnuFile"))->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[1], action(*form, "mnuFUpdate"));
    EXPECT_EQ(actions[1]->text(), "&Update Results...");
    EXPECT_TRUE(actions[1]->isEnabled());

    // The scan before the update sets the baseline: 3261 drawings here and 3261 + 6 = 3267 after
    // the import.
    form->History_Click();
    ASSERT_EQ(form->state().HistoryGameCount, 3261);
    const PickStore picks(db.store.path());
    // Kept on 8/7/2026, after the last stored drawing (8/5) and before the first new one (8/8), so
    // the pick can be scored only once the update has added drawings.
    ASSERT_TRUE(picks.keep(PickKind::Quick, {2, 21, 30, 45, 1}, 18, Game{69, 26},
                           QDateTime(QDate(2026, 8, 7), QTime(10, 0)), nullptr, nullptr));
    setSources({server.url("/ny").toString()});

    action(*form, "mnuFUpdate")->trigger();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(fakes.messages.shown[0].text,
              QStringLiteral("6 new drawings from 8/8/2026 to 8/19/2026 (source: %1).\n\nAdded 6 drawings to \"%2\". "
                             "Skipped 5 drawings already stored.")
                  .arg(sourceName(), db.store.path()));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::None);
    // The main window learns of the new drawings through the store's notifier.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().HistoryStale; }, 5000));
    // Waits for the dialog to be destroyed, as a merely hidden one would still be found among the
    // children.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form->findChild<UpdateResultsDialog *>(); }, 5000));

    QVector<KeptPick> kept;
    ASSERT_TRUE(picks.list(&kept, nullptr));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(kept[0].scored());

    form->History_Click();
    EXPECT_EQ(form->state().HistoryGameCount, 3267);
    EXPECT_FALSE(form->state().HistoryStale);
}

TEST_F(UpdateWindowFixture, TheWindowStaysResponsiveDuringASlowDownloadAndCancelEndsItWithinASecond)
{
    // One byte every 50 ms is 20 bytes a second, so the download is still under way at the 600 ms
    // look and when Cancel is clicked.
    Response slow = HttpTestServer::file(fixture("ny-powerball.csv"));
    slow.behaviour = Response::Behaviour::Trickle;
    slow.trickleBytes = 1;
    slow.trickleIntervalMs = 50; // about 20 seconds for the file
    server.serve("/slow", slow);
    const QByteArray before = fileBytes(db.store.path());

    // The timer fires in the thread that runs the window. A download that blocked the event loop
    // would hold back its ticks; the floor of 20 out of 60 leaves room for a busy machine.
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start();
    // Held in a QPointer because the dialog may be destroyed while events run; the pointer then
    // turns null, and it is tested again after each wait.
    QPointer<UpdateResultsDialog> dialog = updateResults(*form, UpdatePlan{{server.url("/slow")}, {}});
    ASSERT_TRUE(dialog);
    QTest::qWait(600);
    EXPECT_GE(ticks, 20); // about 60 when nothing blocks the window's thread
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(label(*dialog, "UpdateStatus")->text().startsWith("Downloading the results from 127.0.0.1:"));

    QElapsedTimer elapsed;
    elapsed.start();
    QTest::mouseClick(button(*dialog, "UpdateCancel"), Qt::LeftButton);
    // Hidden or already destroyed both count as ended, and the null test must come first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog || !dialog->isVisible(); }, 1000));
    EXPECT_LT(elapsed.elapsed(), 1000);
    EXPECT_TRUE(fakes.messages.shown.isEmpty()); // Cancel tells nothing
    EXPECT_FALSE(form->state().HistoryStale);
    EXPECT_EQ(fileBytes(db.store.path()), before);
    EXPECT_FALSE(QFile::exists(db.store.backupPath()));
}

TEST_F(UpdateWindowFixture, FailuresConflictsAndBadSourcesAreToldAsWarnings)
{
    server.serve("/503", HttpTestServer::error(503, "Service Unavailable"));
    // Only the Powerball of a stored drawing changes, 25 to 24, so the date matches and the
    // numbers disagree. If the searched text were not in the file, replace() would change nothing
    // and there would be no conflict to report.
    QByteArray disagreeing = fixture("ny-powerball.csv");
    disagreeing.replace("08/05/2026,14 20 59 60 61 25", "08/05/2026,14 20 59 60 61 24");
    server.serve("/conflict", HttpTestServer::file(disagreeing));
    const QByteArray before = fileBytes(db.store.path());

    setSources({server.url("/503").toString()});
    action(*form, "mnuFUpdate")->trigger();
    ASSERT_TRUE(waitForMessages(1));
    EXPECT_EQ(fakes.messages.shown[0].text,
              QStringLiteral("Nothing was imported from %1: the server answered HTTP 503 Service "
                             "Unavailable.")
                  .arg(sourceName()));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::Warning);

    setSources({server.url("/conflict").toString()});
    action(*form, "mnuFUpdate")->trigger();
    ASSERT_TRUE(waitForMessages(2));
    EXPECT_TRUE(fakes.messages.shown[1].text.contains(
        "the drawing of 2026-08-05 here is 14 20 59 60 61, Powerball 24, but the one stored for that date is "
        "14 20 59 60 61, Powerball 25"))
        << fakes.messages.shown[1].text.toStdString();
    EXPECT_EQ(fakes.messages.shown[1].icon, MessageBoxes::Icon::Warning);

    setSources({QStringLiteral("ftp://127.0.0.1/results.csv")});
    action(*form, "mnuFUpdate")->trigger();
    // Checked without waiting: the address must be refused inside trigger(), before any download
    // begins.
    ASSERT_EQ(fakes.messages.shown.size(), 3); // told at once, nothing downloaded
    EXPECT_EQ(fakes.messages.shown[2].text,
              "The source source1 in the settings \"ftp://127.0.0.1/results.csv\" is not an http or https address");
    EXPECT_FALSE(form->findChild<UpdateResultsDialog *>());

    EXPECT_FALSE(form->state().HistoryStale);
    EXPECT_EQ(fileBytes(db.store.path()), before);
    // The exact list shows that each http source was fetched once and in order, and that the ftp
    // one caused no request.
    EXPECT_EQ(server.requests(), (QStringList{"/503", "/conflict"}));
}

TEST_F(UpdateWindowFixture, TheCheckAtStartIsOffUnlessTheSettingsAskAndTellsOnlyOfNewDrawings)
{
    setSources({server.url("/ny").toString()});
    EXPECT_EQ(checkResultsAtStart(*form), nullptr);
    // Gives a request started by mistake the time to arrive; without the pause an empty list would
    // prove little.
    QTest::qWait(50);
    EXPECT_TRUE(server.requests().isEmpty()); // no network unless asked

    programSettings().setValue(QStringLiteral("results/checkAtStart"), true);
    for (int run = 0; run < 2; ++run) {
        QPointer<ResultsUpdate> update = checkResultsAtStart(*form);
        ASSERT_TRUE(update);
        EXPECT_FALSE(form->findChild<UpdateResultsDialog *>()); // in the background, without the dialog
        // The update object goes away when it has finished, so a null pointer marks the end of the
        // run, even of the second one, which shows no message.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !update; }, 20000));
    }
    EXPECT_EQ(server.requests().size(), 2);
    // The first found six new drawings; the second, nothing new, said nothing.
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith("6 new drawings from 8/8/2026 to 8/19/2026"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().HistoryStale; }, 5000));
}

TEST_F(UpdateWindowFixture, TheProgressIsABusyBarWhileTheLengthIsNotKnownAndAPartNeverReadsAsTheWhole)
{
    // A source that never answers keeps the update in its download; the reports of the
    // update are then played to the dialog one by one.
    Response silent = HttpTestServer::file("");
    silent.behaviour = Response::Behaviour::NeverAnswer;
    server.serve("/silent", silent);
    QPointer<UpdateResultsDialog> dialog = updateResults(*form, UpdatePlan{{server.url("/silent")}, {}});
    ASSERT_TRUE(dialog);
    // The dialog's own update object. Emitting its signals by hand reaches the dialog as real
    // reports would, and the checks follow each emit directly.
    auto *update = dialog->findChild<ResultsUpdate *>();
    ASSERT_NE(update, nullptr);
    auto *bar = dialog->findChild<QProgressBar *>(QStringLiteral("UpdateProgress"));
    ASSERT_NE(bar, nullptr);

    const QString downloading = QStringLiteral("Downloading the results from example.org...");
    // The rows build on each other, so their order matters: an empty stage keeps the previous one.
    // After a total of -1, the report 5493 of 5493 still leaves the bar busy, while 378 of 378
    // after 300 of 378 fills it.
    struct Report {
        const char *what;
        QString stage; // a new stage first, when set
        qint64 received, total;
        bool busy;
        QString text;   // the bar's text when not busy
        QString status; // the status line
    };
    // Kilobytes are of 1024 bytes, the part rounded down and the total up: 5400 is 5.27 and reads
    // 5, 5493 is 5.36 and reads 6. Rounding both down would show "5 of 5 KB" with bytes still to
    // come.
    const Report reports[] = {
        {"a download starts", downloading, 0, -1, true, {}, downloading},
        {"no length announced", {}, 2100, -1, true, {}, downloading + " (2 KB)"},
        {"its end reports what arrived as the length", {}, 5493, 5493, true, {}, downloading + " (5 KB)"},
        {"the next source", downloading, 0, -1, true, {}, downloading},
        {"a length under a kilobyte", {}, 300, 378, false, "300 of 378 bytes", downloading},
        {"all of it", {}, 378, 378, false, "378 of 378 bytes", downloading},
        {"another source", downloading, 0, -1, true, {}, downloading},
        {"a length in kilobytes", {}, 5400, 5493, false, "5 of 6 KB", downloading},
        {"the import",
         "Checking and adding the drawings from example.org...",
         0,
         0,
         true,
         {},
         "Checking and adding the drawings from example.org..."},
    };
    for (const Report &r : reports) {
        SCOPED_TRACE(r.what);
        if (!r.stage.isEmpty())
            emit update->stage(r.stage);
        // Only the import row, with 0 and 0, sends no progress; a download start sends 0 and -1.
        if (r.received > 0 || r.total != 0)
            emit update->progress(r.received, r.total);
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator, so a maximum
        // of 0 is the test for it.
        EXPECT_EQ(bar->maximum() == 0, r.busy);
        if (!r.busy) {
            EXPECT_EQ(bar->text(), r.text);
            EXPECT_EQ(bar->value() == bar->maximum(), r.received == r.total);
        }
        EXPECT_EQ(label(*dialog, "UpdateStatus")->text(), r.status);
    }
    // The server never answers, so the update would not end by itself.
    dialog->cancelUpdate();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog; }, 5000));
}
