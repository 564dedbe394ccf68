// Every window that shows figures of the history keeps up with it: a write of this program
// reaches them through the store's notifier, one of another program through the watcher.
#include "EntryTestSupport.h"
#include "store/BundledHistory.h"
#include "store/HistoryWatcher.h"
#include "store/PickStore.h"
#include "tickets/ui/BacktestWindow.h"
#include "tickets/ui/CheckTicketWindow.h"
#include "tickets/ui/MyPicksWindow.h"
#include "wheels/ui/WheelWindow.h"
#include "widgets/HistoryChangedNote.h"

#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The first drawing of the 5/55 game, the day before the fixture's today: a new drawing
// for the 1997-2005 history, and new rules for its current game.
Drawing august31()
{
    return makeDrawing({2005, 8, 31}, {2, 13, 17, 20, 44}, 7);
}

// How a drawing reaches the database: through the window's own store (its notifier tells
// at once), or through another program's connection (the watcher sees it in the file).
enum class Writer { ThisProgram, AnotherProgram };

struct HistoryChangeFixture : EntryFixture, ::testing::WithParamInterface<Writer> {
    QTemporaryDir settings;

    void SetUp() override
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        EntryFixture::SetUp();
        form->History_Click();
    }

    void append(const Drawing &drawing)
    {
        QString error;
        if (GetParam() == Writer::ThisProgram) {
            ASSERT_TRUE(form->store().appendDrawings({drawing}, &error)) << error.toStdString();
        } else {
            ASSERT_TRUE(DrawingStore(db.store.path()).appendDrawings({drawing}, &error)) << error.toStdString();
            EXPECT_TRUE(form->historyWatcher().checkNow());
        }
    }
    void keepPick(const std::array<int, 5> &whites, int powerBall)
    {
        const QDateTime at(QDate(2005, 8, 29), QTime(10, 0));
        QString error;
        const PickStore picks =
            GetParam() == Writer::ThisProgram ? PickStore(form->store()) : PickStore(db.store.path());
        ASSERT_TRUE(picks.keep(PickKind::Quick, whites, powerBall, Game{55, 42}, at, nullptr, &error))
            << error.toStdString();
        if (GetParam() == Writer::AnotherProgram) {
            EXPECT_TRUE(form->historyWatcher().checkNow());
        }
    }
    static HistoryChangedNote *note(const QWidget &window)
    {
        return control<HistoryChangedNote>(window, "historyChangedNote");
    }
    static bool waitForNote(const QWidget &window)
    {
        return QTest::qWaitFor([&] { return note(window)->isVisibleTo(&window); }, 2000);
    }
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Writers, HistoryChangeFixture, ::testing::Values(Writer::ThisProgram, Writer::AnotherProgram),
                         [](const auto &info) {
                             return info.param == Writer::ThisProgram ? "ThisProgram" : "AnotherProgram";
                         });

TEST_P(HistoryChangeFixture, TheMainWindowOffersShowHistoryAndOneClickShowsTheNewCount)
{
    EXPECT_FALSE(button(*form, "History")->isEnabled());
    append(august31());
    ASSERT_TRUE(QTest::qWaitFor([&] { return button(*form, "History")->isEnabled(); }, 2000));
    EXPECT_TRUE(form->state().HistoryStale);
    // Nothing else of the window changes until the click.
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 817");
    button(*form, "History")->click();
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 818");
    EXPECT_FALSE(button(*form, "History")->isEnabled());
}

TEST_P(HistoryChangeFixture, CheckATicketShowsTheNewWinOrSaysItsResultIsOlder)
{
    action(*form, "mnuACheckTicket")->trigger();
    CheckTicketWindow *window = form->analysisWindow<CheckTicketWindow>();
    ASSERT_NE(window, nullptr);
    const QStringList ticket{"2", "13", "17", "20", "44", "7"};
    for (int k = 0; k < 6; ++k)
        control<QLineEdit>(*window, QStringLiteral("Text%1").arg(k + 1))->setText(ticket[k]);
    button(*window, "Check")->click();
    const QTreeWidget *wins = control<QTreeWidget>(*window, "WinList");
    const int before = wins->topLevelItemCount();

    // The same ticket in the boxes: the result is made again, with the jackpot of 8/31.
    append(august31());
    ASSERT_TRUE(QTest::qWaitFor([&] { return wins->topLevelItemCount() == before + 1; }, 2000));
    EXPECT_EQ(wins->topLevelItem(before)->text(2), "5+PB");
    EXPECT_FALSE(note(*window)->isVisibleTo(window));

    // Another ticket typed in since: the result shown is said to be older.
    control<QLineEdit>(*window, "Text1")->setText("3");
    append(makeDrawing({2005, 9, 1}, {2, 13, 17, 20, 44}, 8));
    ASSERT_TRUE(waitForNote(*window));
    EXPECT_EQ(note(*window)->text(), "The history changed since this was computed (1 new drawing)");
    button(*note(*window), "historyChangedRedo")->click();
    EXPECT_FALSE(note(*window)->isVisibleTo(window));
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_P(HistoryChangeFixture, BacktestSaysItsFiguresAreOlderAndRunsAgainOnOneClick)
{
    action(*form, "mnuABacktest")->trigger();
    BacktestWindow *window = form->analysisWindow<BacktestWindow>();
    ASSERT_NE(window, nullptr);
    QSignalSpy ended(window, &BacktestWindow::runEnded);
    button(*window, "Run")->click();
    ASSERT_TRUE(ended.wait(60000));
    append(august31());
    ASSERT_TRUE(waitForNote(*window));
    EXPECT_EQ(note(*window)->text(), "The history changed since this was computed (1 new drawing)");
    button(*note(*window), "historyChangedRedo")->click();
    ASSERT_TRUE(ended.wait(60000));
    // The new history's current game (5/55) has one drawing: too few to test, and said so.
    EXPECT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_FALSE(note(*window)->isVisibleTo(window));
}

TEST_P(HistoryChangeFixture, MyPicksListsAPickKeptElsewhere)
{
    action(*form, "mnuAMyPicks")->trigger();
    MyPicksWindow *window = form->analysisWindow<MyPicksWindow>();
    ASSERT_NE(window, nullptr);
    const int before = static_cast<int>(window->picks().size());
    keepPick({1, 2, 3, 4, 5}, 6);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->picks().size() == before + 1; }, 2000));
}

TEST_P(HistoryChangeFixture, AWheelOfRulesNoLongerCurrentSaysSo)
{
    action(*form, "mnuAWheel")->trigger();
    WheelWindow *window = form->analysisWindow<WheelWindow>();
    ASSERT_NE(window, nullptr);
    control<QLineEdit>(*window, "Numbers")->setText("3 7 11 19 23 29 31");
    control<QSpinBox>(*window, "Match")->setValue(3);
    control<QSpinBox>(*window, "Drawn")->setValue(3);
    QSignalSpy ended(window, &WheelWindow::buildEnded);
    button(*window, "Build")->click();
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_FALSE(window->wheel().tickets.isEmpty());

    // 8/31 brings the 5/55 game: the wheel of 5/53 is older than the history.
    append(august31());
    ASSERT_TRUE(waitForNote(*window));
    EXPECT_EQ(note(*window)->text(), "The history changed since this was computed (1 new drawing)");
}
