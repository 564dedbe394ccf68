/*
 * Opens a series of analysis windows and the update dialog one after another, and checks that each
 * is the same size after its first result as when it was first exposed. A table pairs a function
 * that opens a window with one that brings its result, and a single loop runs every pair through
 * the same steps of show, measure, fill, measure again and destroy. The cases share one main
 * window, one store and one local HTTP server, so what an earlier case writes is there for the
 * later ones.
 */
#include "MainWindowFixture.h"
#include "chances/ui/ChancesWindow.h"
#include "fakes/HttpTestServer.h"
#include "patterns/ui/PatternsWindow.h"
#include "shell/UpdateResultsCommand.h"
#include "store/PickStore.h"
#include "support/SettingsScope.h"
#include "tickets/ui/BacktestWindow.h"
#include "tickets/ui/CheckTicketWindow.h"
#include "tickets/ui/MyPicksWindow.h"
#include "update/ui/UpdateResultsDialog.h"
#include "wheels/ui/WheelWindow.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <functional>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The main window on the bundled history, today Thursday 1 September 2005, the settings
// (and so the kept window places) in a folder of the test's own.
struct WindowSizeTest : MainWindowFixture {
    SettingsScope settings;
    HttpTestServer server;

    // Triggers the menu action named by item, then asks the form for its window of type W, so the
    // action and W have to belong together.
    template <class W> W *openAnalysis(const char *item)
    {
        action(*form, item)->trigger();
        return form->analysisWindow<W>();
    }
};

} // namespace

// Also run with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt).
TEST_F(WindowSizeTest, TheNewWindowsKeepTheirSizeWhenTheirFirstResultArrives)
{
    form->History_Click();
    const PickStore picks(db.store.path());
    // Kept before any window opens, because the My Picks case reads its first row and needs this
    // pick to be there.
    ASSERT_TRUE(picks.keep(PickKind::Quick, {3, 17, 22, 40, 51}, 12, Game{55, 42},
                           QDateTime(QDate(2005, 9, 1), QTime(10, 0)), nullptr, nullptr));
    QFile csv(QStringLiteral(QV_TEST_DATA "/update/ny-powerball.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    HttpTestServer::Response slow = HttpTestServer::file(csv.readAll());
    // Sends 64 bytes every 50 ms, about 1,280 bytes a second, so the transfer is still under way
    // while the dialog is measured.
    slow.behaviour = HttpTestServer::Response::Behaviour::Trickle;
    slow.trickleBytes = 64;
    slow.trickleIntervalMs = 50;
    server.serve("/slow", slow);

    struct Case {
        const char *name;
        std::function<QWidget *()> open;
        std::function<bool(QWidget *)> result; // brings the first result, false when it does not come
    };
    // The functions capture the test's locals by reference, so they can only run inside this body.
    // Order matters too: My Picks appends a drawing to the shared store, and the cases after it
    // run with that drawing present.
    const Case cases[] = {
        {"Chances",
         [&]() -> QWidget * {
             auto *w = new ChancesWindow(fakes.services(), db.store, 77, nullptr, 100);
             // A failed load gives null, which the loop's ASSERT_NE reports under the name of the
             // case.
             if (!w->load(nullptr))
                 return nullptr;
             w->show();
             return w;
         },
         [](QWidget *w) {
             return QTest::qWaitFor([w] { return !static_cast<ChancesWindow *>(w)->isSimulating(); }, 120000);
         }},
        {"Check a Ticket", [&]() -> QWidget * { return openAnalysis<CheckTicketWindow>("mnuACheckTicket"); },
         [](QWidget *w) {
             const QStringList numbers{"5", "12", "23", "34", "45", "7"};
             // The boxes count from 1 and the list from 0: k = 0 puts 5 in Text1, and k = 5 puts 7
             // in Text6.
             for (int k = 0; k < 6; ++k)
                 control<QLineEdit>(*w, QStringLiteral("Text%1").arg(k + 1))->setText(numbers[k]);
             static_cast<CheckTicketWindow *>(w)->check();
             return true;
         }},
        {"My Picks", [&]() -> QWidget * { return openAnalysis<MyPicksWindow>("mnuAMyPicks"); },
         [&](QWidget *w) {
             // The drawing of Saturday 3 September scores the pick kept for it.
             if (!db.store.AppendDrawing(makeDrawing(QDate(2005, 9, 3), {3, 17, 22, 41, 50}, 12), nullptr))
                 return false;
             // Column 5 of the first row stays empty until the pick is scored, so text there is
             // the sign that the result has come.
             QTreeWidget *rows = list(*w, "PickList");
             return QTest::qWaitFor([rows] { return !rows->topLevelItem(0)->text(5).isEmpty(); }, 10000);
         }},
        {"Backtest", [&]() -> QWidget * { return openAnalysis<BacktestWindow>("mnuABacktest"); },
         [](QWidget *w) {
             auto *backtest = static_cast<BacktestWindow *>(w);
             // The spy has to exist before run() so that it is connected in time. wait() counts
             // only a signal that arrives while it is waiting.
             QSignalSpy ended(backtest, &BacktestWindow::runEnded);
             backtest->run();
             return ended.wait(60000);
         }},
        {"Wheel", [&]() -> QWidget * { return openAnalysis<WheelWindow>("mnuAWheel"); },
         [](QWidget *w) {
             auto *wheel = static_cast<WheelWindow *>(w);
             control<QLineEdit>(*wheel, "Numbers")->setText("3 7 11 19 23 29 31 37 41 43 47 53");
             control<QLineEdit>(*wheel, "PowerBalls")->setText("7, 9");
             QSignalSpy built(wheel, &WheelWindow::buildEnded);
             wheel->build();
             // The end signal alone is not enough: a build that ends without tickets has shown no
             // result, and fails the case.
             return built.wait(60000) && !wheel->wheel().tickets.isEmpty();
         }},
        {"Patterns",
         [&]() -> QWidget * {
             auto *w = new PatternsWindow(fakes.services(), db.store, 77, nullptr, 100);
             if (!w->load(nullptr))
                 return nullptr;
             w->show();
             return w;
         },
         [](QWidget *w) {
             return QTest::qWaitFor([w] { return !static_cast<PatternsWindow *>(w)->isSimulating(); }, 120000);
         }},
        {"Update Results",
         [&]() -> QWidget * {
             return updateResults(*form, UpdatePlan{{server.url("/slow")}, {}});
         },
         [](QWidget *w) {
             // The first part of the download shown, and then more of it.
             auto *bar = control<QProgressBar>(*w, "UpdateProgress");
             const auto shown = [bar](int value) {
                 // A maximum of 0 is how a progress bar shows a busy state with no known length,
                 // so that does not count as progress.
                 return QTest::qWaitFor([=] { return bar->maximum() > 0 && bar->value() > value; }, 10000);
             };
             // The second value is read only after the first wait succeeds. If that wait ends with
             // the bar at 3, the next needs 4 or more.
             return shown(0) && shown(bar->value());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // QPointer turns null if the window is destroyed along the way, which makes the later cast
        // and delete harmless.
        QPointer<QWidget> window = c.open();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // Lets pending layout and resize events run first, so that they are not mistaken for a
        // change brought by the result.
        QCoreApplication::processEvents();
        const QSize before = window->size();
        ASSERT_TRUE(c.result(window));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), before)
            << before.width() << "x" << before.height() << " became " << window->width() << "x" << window->height();
        // The download is still trickling at this point, so it is cancelled before its dialog
        // goes. For the other windows the cast gives null.
        if (auto *update = qobject_cast<UpdateResultsDialog *>(window.data()))
            update->cancelUpdate();
        delete window.data();
        // processEvents() does not carry out deleteLater() requests, so they are flushed here
        // before the next window opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
