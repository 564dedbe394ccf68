#include "EntryTestSupport.h"
#include "entry/ui/frmEnterResults.h"
#include "platform/DatabaseGuard.h"
#include "shell/ImportCommand.h"
#include "store/BundledHistory.h"
#include "store/DrawingHistory.h"
#include "store/PickStore.h"
#include "tickets/ui/BacktestWindow.h"
#include "tickets/ui/CheckTicketWindow.h"
#include "tickets/ui/MyPicksWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <atomic>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The 1997-2005 history up to Saturday 20 August 2005: the next drawing, on Wednesday 24
// August, still has its rules.
QVector<Drawing> historyToAugust20()
{
    QVector<Drawing> drawings = bundledHistory();
    while (drawings.back().gameDate > QDate(2005, 8, 20))
        drawings.removeLast();
    return drawings;
}

// The main window on a history (the 1997-2005 one), today Thursday 1 September 2005 unless
// told, with the prize table kept in a folder of the test's own.
struct TicketsFixture : EntryFixture {
    QTemporaryDir settings;

    explicit TicketsFixture(const QVector<Drawing> &drawings = bundledHistory(), const QDate &today = QDate(2005, 9, 1))
        : EntryFixture(drawings)
        , m_today(today)
    {
    }

    void SetUp() override
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        EntryFixture::SetUp();
        fakes.clock.todayValue = m_today;
        form->History_Click();
    }

    // The ball row as the last pick left it: five whites and the Powerball.
    std::pair<std::array<int, 5>, int> shownPick() const
    {
        std::array<int, 5> whites{};
        for (int k = 0; k < 5; ++k)
            whites[k] = ballLabel(*form, k)->text().toInt();
        return {whites, ballLabel(*form, 5)->text().toInt()};
    }
    QVector<KeptPick> keptPicks() const
    {
        QVector<KeptPick> picks;
        QString error;
        EXPECT_TRUE(PickStore(db.store.path()).list(&picks, &error)) << error.toStdString();
        return picks;
    }
    static QStringList row(const QTreeWidget *list, int i)
    {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        return cells;
    }

    QDate m_today;
};

// Picks are kept for a drawing of the rules they were drawn by: the history up to 20
// August 2005, today Monday 22 August.
struct PickJournalFixture : TicketsFixture {
    PickJournalFixture()
        : TicketsFixture(historyToAugust20(), QDate(2005, 8, 22))
    {
    }
};

} // namespace

TEST_F(PickJournalFixture, EveryPickShownIsKeptAndSurvivesARestart)
{
    // Load History gave the database, made before picks were kept, their table.
    EXPECT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData", "KeptPicks"}));

    fakes.clock.timeOfDay = QTime(20, 15, 30);
    button(*form, "QuickPick")->click();
    const auto quick = shownPick();
    button(*form, "SuperPick")->click();
    const auto super = shownPick();
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    form.reset();
    form = std::make_unique<PBForm>(fakes.services(), db.store, windows);
    form->Form_Load();
    action(*form, "mnuAMyPicks")->trigger();
    MyPicksWindow *window = form->analysisWindow<MyPicksWindow>();
    ASSERT_NE(window, nullptr);
    const QTreeWidget *picks = list(*window, "PickList");
    ASSERT_EQ(picks->topLevelItemCount(), 2);
    const auto numbers = [](const std::pair<std::array<int, 5>, int> &p) {
        QStringList parts;
        for (int w : p.first)
            parts << QString::number(w);
        return parts.join(' ') + " PB " + QString::number(p.second);
    };
    // Monday's picks are for Wednesday's drawing.
    EXPECT_EQ(row(picks, 0), (QStringList{"8/22/2005 8:15 PM", "Quick Pick", "8/24/2005", numbers(quick), "", "",
                                          "waiting for the drawing", "", ""}));
    EXPECT_EQ(row(picks, 1).mid(1, 3), (QStringList{"Super Pick", "8/24/2005", numbers(super)}));
    EXPECT_EQ(label(*window, "Summary")->text(),
              "2 picks kept, 2 waiting for their drawing. Won so far: $0 in fixed prizes.");
}

TEST_F(PickJournalFixture, APickIsScoredWhenTheEntryDialogAppendsItsDrawing)
{
    button(*form, "QuickPick")->click();
    const auto [whites, power] = shownPick();
    action(*form, "mnuAMyPicks")->trigger();
    MyPicksWindow *window = form->analysisWindow<MyPicksWindow>();

    fakes.clock.todayValue = QDate(2005, 8, 24);
    button(*form, "EnterResults")->click();
    frmEnterResults *dialog = form->enterResultsWindow();
    clickDay(dialog->MonthView1, QDate(2005, 8, 24));
    // Three of the pick's whites and its Powerball, the others numbers it does not hold.
    QStringList texts{QString::number(whites[2]), QString::number(whites[0]), QString::number(whites[4])};
    for (int n = 1; texts.size() < 5; ++n)
        if (std::find(whites.begin(), whites.end(), n) == whites.end())
            texts << QString::number(n);
    texts << QString::number(power);
    for (int k = 0; k < 6; ++k)
        control<QLineEdit>(*dialog, QStringLiteral("Text%1").arg(k + 1))->setText(texts[k]);
    fakes.messages.answers = {false};
    dialog->UpdateDB_Click();

    const QVector<KeptPick> picks = keptPicks();
    ASSERT_EQ(picks.size(), 1);
    ASSERT_TRUE(picks[0].scored());
    EXPECT_EQ(*picks[0].whitesMatched, 3);
    EXPECT_TRUE(*picks[0].powerMatched);

    // The open journal hears of the append and lists the pick again, scored.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return label(*window, "Summary")->text() ==
               "1 pick kept, 0 waiting for their drawing. Won so far: $100 in fixed prizes.";
    }));
    // The drawing typed in has no multiplier, and 2005 had no Double Play.
    EXPECT_EQ(row(list(*window, "PickList"), 0).mid(5), (QStringList{"3+PB", "$100", "not known", ""}));
}

TEST_F(PickJournalFixture, APickIsScoredWhenAnImportBringsItsDrawing)
{
    button(*form, "SuperPick")->click();
    const auto [whites, power] = shownPick();
    const QString csv = db.path("new.csv");
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2005-08-24,%1,%2,%3,%4,%5,%6\n")
                .arg(whites[4])
                .arg(whites[3])
                .arg(whites[2])
                .arg(whites[1])
                .arg(whites[0])
                .arg(power % 42 + 1)
                .toUtf8());
    f.close();
    fakes.clock.todayValue = QDate(2005, 8, 25);
    fakes.files.nextOpen = {csv};
    action(*form, "mnuFImport")->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !runningImport(*form); }, 20000));

    const QVector<KeptPick> picks = keptPicks();
    ASSERT_TRUE(picks[0].scored());
    EXPECT_EQ(*picks[0].whitesMatched, 5);
    EXPECT_FALSE(*picks[0].powerMatched);
}

TEST_F(PickJournalFixture, MyPicksDeletesTheSelectedPicksAfterAsking)
{
    button(*form, "QuickPick")->click();
    button(*form, "SuperPick")->click();
    button(*form, "QuickPick")->click();
    action(*form, "mnuAMyPicks")->trigger();
    MyPicksWindow *window = form->analysisWindow<MyPicksWindow>();
    QTreeWidget *picks = list(*window, "PickList");
    QPushButton *remove = button(*window, "Delete");
    EXPECT_FALSE(remove->isEnabled());
    picks->topLevelItem(0)->setSelected(true);
    picks->topLevelItem(2)->setSelected(true);
    ASSERT_TRUE(remove->isEnabled());

    fakes.messages.answers = {false};
    remove->click();
    EXPECT_EQ(fakes.messages.texts(), QStringList{"Delete the 2 selected picks?"});
    EXPECT_EQ(keptPicks().size(), 3);

    fakes.messages.answers = {true};
    remove->click();
    const QVector<KeptPick> left = keptPicks();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].kind, PickKind::Super);
    EXPECT_EQ(picks->topLevelItemCount(), 1);
    EXPECT_EQ(form->state().HistoryGameCount, 815); // the drawings are untouched
}

TEST_F(TicketsFixture, CheckATicketRefusesABadBoxThenCountsItsWins)
{
    action(*form, "mnuACheckTicket")->trigger();
    CheckTicketWindow *window = form->analysisWindow<CheckTicketWindow>();
    ASSERT_NE(window, nullptr);
    // The current game of the 1997-2005 history: 1 to 53 and 1 to 42.
    EXPECT_EQ(label(*window, "Instructions")->text(),
              "Type the five white numbers (1 to 53) and the Powerball (1 to 42) of your ticket:");
    const auto box = [&](int k) { return control<QLineEdit>(*window, QStringLiteral("Text%1").arg(k)); };
    const QStringList bad{"5", "12", "54", "34", "45", "7"};
    for (int k = 0; k < 6; ++k)
        box(k + 1)->setText(bad[k]);
    button(*window, "Check")->click();
    EXPECT_EQ(fakes.messages.texts(), QStringList{"Ball # 3:  Only Numbers from 1 - 53 are allowed!"});
    EXPECT_EQ(window->focusWidget(), box(3));

    // The first drawing of the history, in another order: its jackpot, and nowhere else.
    const Drawing first = bundledHistory().front();
    const std::array<int, 6> numbers{first.whites[4], first.whites[0], first.whites[1],
                                     first.whites[2], first.whites[3], first.powerBall};
    for (int k = 0; k < 6; ++k)
        box(k + 1)->setText(QString::number(numbers[k]));
    button(*window, "Check")->click();
    EXPECT_EQ(fakes.messages.shown.size(), 1);

    const QTreeWidget *wins = list(*window, "WinList");
    ASSERT_GT(wins->topLevelItemCount(), 1);
    EXPECT_EQ(row(wins, 0).mid(2, 2), (QStringList{"5+PB", "jackpot"}));
    EXPECT_TRUE(wins->isColumnHidden(4)); // "With Power Play", only when it is played
    EXPECT_EQ(row(wins, 0)[0], shortDateText(first.gameDate));
    const QTreeWidget *tiers = list(*window, "TierList");
    ASSERT_EQ(tiers->topLevelItemCount(), 9);
    EXPECT_EQ(row(tiers, 0), (QStringList{"5+PB", "1", "jackpot"}));
    EXPECT_EQ(row(tiers, 1), (QStringList{"5", "0", "$0"}));
    int counted = 0;
    for (int i = 0; i < 9; ++i)
        counted += tiers->topLevelItem(i)->text(1).toInt();
    EXPECT_EQ(counted, wins->topLevelItemCount());
    EXPECT_EQ(label(*window, "Tickets")->text(), "817");
    EXPECT_EQ(label(*window, "Cost")->text(), "$817"); // $1 a ticket until 2012
    EXPECT_TRUE(label(*window, "Note")
                    ->text()
                    .startsWith("Every drawing at the prize and price of each drawing's date (817 drawings at $1)."));
    EXPECT_EQ(label(*window, "Jackpots")->text(), "1, not valued");
    EXPECT_EQ(control<QGroupBox>(*window, "Money")->title(), "Played in every drawing since 11/1/1997");

    // From a later date on, the jackpot's drawing is not played.
    control<QDateEdit>(*window, "SinceDate")->setDate(QDate(2005, 1, 1));
    button(*window, "Check")->click();
    EXPECT_EQ(label(*window, "Jackpots")->text(), "0, not valued");
    EXPECT_EQ(row(list(*window, "TierList"), 0), (QStringList{"5+PB", "0", "jackpot"}));

    // With Power Play, from its first drawing (3/7/2001) on: $1 more in each of the 468
    // drawings it was sold in, and each prize times the drawing's multiplier.
    control<QDateEdit>(*window, "SinceDate")->setDate(QDate(1997, 11, 1));
    control<QCheckBox>(*window, "PowerPlay")->setChecked(true);
    button(*window, "Check")->click();
    EXPECT_EQ(label(*window, "Cost")->text(), "$1,285");
    EXPECT_FALSE(wins->isColumnHidden(4));
    EXPECT_EQ(row(wins, 0)[4], "not sold yet");
    const DrawingHistory published = DrawingHistory::fromDrawings(bundledHistory());
    int multiplied = 0;
    for (int i = 0; i < wins->topLevelItemCount(); ++i) {
        const QDate date = QLocale().toDate(row(wins, i)[0], shortDateFormat());
        if (date < QDate(2001, 3, 7))
            continue;
        const int multiplier = published.addOnsOn(date)->powerPlay;
        const double prize = row(wins, i)[3].mid(1).toDouble();
        EXPECT_EQ(row(wins, i)[4], QStringLiteral("$%1 (%2x)").arg(prize * multiplier).arg(multiplier));
        ++multiplied;
    }
    EXPECT_GT(multiplied, 0);
    EXPECT_FALSE(label(*window, "DoublePlayPrizes")->isVisible()); // no Double Play before 2021
}

TEST_F(TicketsFixture, BacktestRunsOffTheWindowsThreadWithTheCoresFigures)
{
    action(*form, "mnuABacktest")->trigger();
    BacktestWindow *window = form->analysisWindow<BacktestWindow>();
    ASSERT_NE(window, nullptr);
    control<QLineEdit>(*window, "Seed")->setText("17");
    QSignalSpy ended(window, &BacktestWindow::runEnded);
    button(*window, "Run")->click();
    EXPECT_TRUE(window->isRunning());
    EXPECT_FALSE(button(*window, "Run")->isEnabled());
    EXPECT_TRUE(button(*window, "Cancel")->isEnabled());
    ASSERT_TRUE(ended.wait(30000));

    const BacktestResult expected = runBacktest(DrawingHistory::fromDrawings(bundledHistory()), 17);
    const BacktestResult &shown = window->result();
    ASSERT_TRUE(shown.ok);
    EXPECT_EQ(shown.predictions, 202); // 302 drawings of the 1-53 game, less the first 100
    EXPECT_EQ(shown.superPick.meanMatches, expected.superPick.meanMatches);
    EXPECT_EQ(shown.quickPick.prizeHits, expected.quickPick.prizeHits);
    EXPECT_EQ(label(*window, "Verdict")->text(), expected.verdict);
    EXPECT_EQ(list(*window, "Figures")->topLevelItemCount(), 14);
    EXPECT_TRUE(button(*window, "Run")->isEnabled());
}

TEST_F(TicketsFixture, BacktestCancelStopsTheRun)
{
    action(*form, "mnuABacktest")->trigger();
    BacktestWindow *window = form->analysisWindow<BacktestWindow>();
    // Hold the run at its first drawing until Cancel has been pressed.
    QSemaphore arrived, proceed;
    std::atomic<bool> held{false};
    window->setProgressObserver([&](int, int) {
        if (!held.exchange(true)) {
            arrived.release();
            proceed.acquire();
        }
    });
    QSignalSpy ended(window, &BacktestWindow::runEnded);
    button(*window, "Run")->click();
    arrived.acquire();
    button(*window, "Cancel")->click();
    proceed.release();
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(window->isRunning());
    EXPECT_FALSE(window->result().ok);
    EXPECT_TRUE(label(*window, "Status")->text().startsWith("Cancelled"));
    EXPECT_EQ(list(*window, "Figures")->topLevelItemCount(), 0);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(TicketsFixture, TheAnalysisWindowsOpenOnceEach)
{
    for (const char *item : {"mnuACheckTicket", "mnuAMyPicks", "mnuABacktest"}) {
        action(*form, item)->trigger();
        action(*form, item)->trigger();
    }
    EXPECT_EQ(form->findChildren<CheckTicketWindow *>().size(), 1);
    EXPECT_EQ(form->findChildren<MyPicksWindow *>().size(), 1);
    EXPECT_EQ(form->findChildren<BacktestWindow *>().size(), 1);
    // Closing the main window closes them.
    form->close();
    deleteClosedWindows();
    EXPECT_EQ(form->analysisWindow<CheckTicketWindow>(), nullptr);
    EXPECT_EQ(form->analysisWindow<BacktestWindow>(), nullptr);
}

// On the whole 1997-2005 history the next drawing (9/3/2005) has other rules than the
// picks are drawn by: the pick is shown but not kept, and the journal says why.
TEST_F(TicketsFixture, APickOfOtherRulesThanItsDrawingIsNotKeptAndTheJournalSaysWhy)
{
    button(*form, "QuickPick")->click();
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    EXPECT_TRUE(keptPicks().isEmpty());
    action(*form, "mnuAMyPicks")->trigger();
    MyPicksWindow *window = form->analysisWindow<MyPicksWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(label(*window, "Note")
                    ->text()
                    .startsWith("A Quick Pick was not kept: it was drawn from white balls 1 to 53, Powerball 1 to 42, "
                                "but the drawing of "
                                "9/3/2005 it would play has white balls 1 to 55, Powerball 1 to 42."))
        << label(*window, "Note")->text().toStdString();
}

TEST_F(TicketsFixture, TheTicketWindowsFitASmallScreen)
{
    // 1366 x 768 at twice the scale leaves 683 x 384 for a window: each fits, its lists
    // scrolling where there is less room than their rows ask for.
    const QSize room(683, 384);
    action(*form, "mnuACheckTicket")->trigger();
    CheckTicketWindow *check = form->analysisWindow<CheckTicketWindow>();
    const QStringList numbers{"5", "12", "23", "34", "45", "7"};
    for (int k = 0; k < 6; ++k)
        control<QLineEdit>(*check, QStringLiteral("Text%1").arg(k + 1))->setText(numbers[k]);
    button(*check, "Check")->click();
    action(*form, "mnuAMyPicks")->trigger();
    action(*form, "mnuABacktest")->trigger();
    BacktestWindow *backtest = form->analysisWindow<BacktestWindow>();
    QSignalSpy ended(backtest, &BacktestWindow::runEnded);
    button(*backtest, "Run")->click();
    ASSERT_TRUE(ended.wait(30000));
    for (QWidget *window : std::initializer_list<QWidget *>{check, form->analysisWindow<MyPicksWindow>(), backtest}) {
        SCOPED_TRACE(window->objectName().toStdString());
        const QSize least = window->minimumSizeHint();
        EXPECT_LE(least.width(), room.width());
        EXPECT_LE(least.height(), room.height());
    }
}
