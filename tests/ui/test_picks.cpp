/*
 * Drives the main window over fake services and checks what Quick Pick, Super Pick and the Overdue
 * view do to its balls, lists and buttons. A pick runs to its end inside one click, so its middle
 * states are caught from within: the fake sound player calls a hook at each sound, the hook stores
 * a snapshot, and the tests read the snapshots once the click has returned. Expected numbers come
 * from a copy of the form's random source taken before the click. The snapshots pile up in one
 * shared list, so a test that checks several picks must clear it between them.
 */
#include "MainWindowFixture.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "picks/QuickPickDraw.h"
#include "picks/SuperPickChooser.h"
#include "picks/ui/PickControl.h"
#include "platform/PulseSoundPlayer.h"
#include "shell/PBForm.h"
#include "store/DrawingCsv.h"
#include "widgets/BallShape.h"
#include "widgets/LoadedWindows.h"
#include "widgets/ProgressLabel.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// What the window showed while one sound played.
struct AtSound {
    // Fake time at the sound; the difference between two neighbouring snapshots is the pause
    // between their balls.
    qint64 clockMs = 0;
    // Clock readings so far. A count that stands still shows that no timed wait took place, which
    // the time alone would not prove.
    int clockReadings = 0;
    QStringList visibleBalls; // the captions of the visible balls; "-" for a hidden one
    bool pbVisible = false;
    int whiteRows = 0, powerRows = 0;
    QStringList enabled;
    QString games;
};

// The form is declared before windows and would outlive it in the default destruction order, so
// TearDown drops the form while everything given to its constructor still exists.
struct PickFixture : ::testing::Test {
    FakeServices fakes;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<PBForm> form;
    QVector<AtSound> sounds;

    LoadedWindows windows;
    // A test may replace an entry here, but only a form built by a later open() is given the
    // change.
    Services services = fakes.services();

    void SetUp() override { open(bundledHistory()); }
    void TearDown() override { form.reset(); }

    // Can be called again within a test to start over with another history. It puts back the plain
    // recording hook, so a test's own hook has to be set afterwards; it does not empty sounds.
    void open(const QVector<Drawing> &drawings)
    {
        // The old form goes first because it was given the store of the database that the next
        // line replaces.
        form.reset();
        db = std::make_unique<TestDatabase>(drawings);
        fakes.clock.todayValue = QDate(2005, 9, 1);
        form = std::make_unique<PBForm>(services, db->store, windows);
        form->Form_Load();
        form->History_Click();
        fakes.sound.onPlay = [this] { sounds.push_back(snapshot()); };
    }

    QStringList enabledCommands() const { return enabledCommandNames(*form); }
    // Runs in the middle of a pick, from inside the sound call. The check in it is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    AtSound snapshot() const
    {
        AtSound s;
        s.clockMs = fakes.clock.nowMs;
        s.clockReadings = fakes.clock.readings;
        for (int k = 0; k < 6; ++k) {
            // isHidden() tells whether this widget itself was hidden; isVisible() would also be
            // false whenever its window is not shown.
            const bool shown = !ballLabel(*form, k)->isHidden();
            EXPECT_EQ(shown, !ballShape(*form, k)->isHidden()) << "ball " << k;
            s.visibleBalls << (shown ? ballLabel(*form, k)->text() : QStringLiteral("-"));
        }
        s.pbVisible = !label(*form, "Label2")->isHidden();
        s.whiteRows = list(*form, "ListView1")->topLevelItemCount();
        s.powerRows = list(*form, "ListView2")->topLevelItemCount();
        s.enabled = enabledCommands();
        s.games = control<ProgressLabel>(*form, QStringLiteral("Games"))->text();
        return s;
    }
    // Reads the captions whether or not the balls are hidden, so it gives the full result only
    // after the pick has ended.
    QStringList ballRow() const
    {
        QStringList out;
        for (int k = 0; k < 6; ++k)
            out << ballLabel(*form, k)->text();
        return out;
    }
    QStringList column(QTreeWidget *list, int c) const
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(c);
        return out;
    }

    // Six sounds; balls appear left to right, "PB" with the Powerball; a half-second
    // pause after each white ball's sound and none after the Powerball's.
    void expectBallByBallReveal()
    {
        // These two are ASSERTs because the code below indexes sounds 0 to 5.
        ASSERT_EQ(fakes.sound.played, QStringList(6, "ballpop.wav"));
        ASSERT_EQ(sounds.size(), 6);
        // The finished row serves as the model: at sound k its first k + 1 captions must show and
        // the rest be "-". For k = 2 that is three captions and three dashes.
        const QStringList balls = ballRow();
        for (int k = 0; k < 6; ++k) {
            QStringList expected = balls.mid(0, k + 1);
            while (expected.size() < 6)
                expected << "-";
            EXPECT_EQ(sounds[k].visibleBalls, expected) << "at sound " << k;
            EXPECT_EQ(sounds[k].pbVisible, k == 5);
        }
        for (int k = 0; k < 5; ++k) {
            const qint64 pause = sounds[k + 1].clockMs - sounds[k].clockMs;
            EXPECT_GE(pause, PickControl::PauseMs) << "after ball " << k;
            EXPECT_LE(pause, PickControl::PauseMs + 2 * fakes.clock.stepMs) << "after ball " << k;
        }
        // Holds only if the reading count was 0 when the pick began; a test that picks more than
        // once must reset it.
        EXPECT_EQ(sounds[0].clockReadings, 0);
        EXPECT_EQ(fakes.clock.readings, sounds[5].clockReadings) << "no pause after the Powerball";
    }

    // Each row shows the number's count and its last date as plain date text.
    void expectPickRows()
    {
        const AnalysisState &state = form->state();
        // The tallies are indexed by the ball number itself, taken from column 0. The parameter is
        // auto so that one check serves both tally containers.
        auto check = [](QTreeWidget *list, auto &tallies) {
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *row = list->topLevelItem(i);
                const NumberTally &tally = tallies[row->text(0).toInt()];
                EXPECT_EQ(row->text(1), QString::number(tally.Count));
                EXPECT_EQ(row->text(2), shortDateText(tally.LastDrawn));
                EXPECT_NE(row->text(2), "Never");
            }
        };
        check(list(*form, "ListView1"), state.WhiteTallies);
        check(list(*form, "ListView2"), state.PowerTallies);
    }
};

} // namespace

TEST_F(PickFixture, QuickPickRevealsFiveDistinctWhitesInTheOrderDrawnThenListsThem)
{
    // This must be a copy made before the click: drawing from it leaves the form's own source
    // where it was, so both produce the same numbers.
    RandomSource replay = form->random();
    const QuickPickDraw expected = drawQuickPick(replay);

    QTest::mouseClick(button(*form, "QuickPick"), Qt::LeftButton);

    QStringList whites;
    for (qint16 w : expected.whites)
        whites << QString::number(w);
    EXPECT_EQ(ballRow(), whites + QStringList{QString::number(expected.powerBall)});
    // The comparison is by position, so a list sorted by number would fail here.
    EXPECT_EQ(column(list(*form, "ListView1"), 0), whites);
    EXPECT_EQ(column(list(*form, "ListView2"), 0), QStringList{QString::number(expected.powerBall)});
    EXPECT_EQ(QSet<QString>(whites.begin(), whites.end()).size(), 5);
    expectBallByBallReveal();
    expectPickRows();
    for (const AtSound &s : sounds) // both lists stay empty until the last ball
        EXPECT_EQ(s.whiteRows + s.powerRows, 0);

    EXPECT_EQ(label(*form, "Label7")->text(), "Here are your Quick Picks!");
    EXPECT_EQ(label(*form, "Label8")->text(), "Quick Pick Numbers History");
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "       Quick Pick");
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(PickFixture, SuperPickChoosesFromThePoolsAndListsTheWhitesBeforeThePowerball)
{
    // The chooser must use the random source in the same order as the form: construction, five
    // whites, then the Powerball. Another order would predict other numbers.
    RandomSource replay = form->random();
    SuperPickChooser expected(form->state(), replay);
    QStringList whites;
    for (int b = 0; b < 5; ++b)
        whites << QString::number(expected.nextWhite(replay));
    const QString power = QString::number(expected.powerBall(replay));

    // Esc presses Super Picks; pressed again during the pick it starts nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Replaces the fixture's hook, so it has to take the snapshot itself. The key goes out at the
    // first sound only; a second pick started by it would add sounds and break the count of six.
    fakes.sound.onPlay = [this] {
        sounds.push_back(snapshot());
        if (sounds.size() == 1)
            QTest::keyClick(form.get(), Qt::Key_Escape);
    };
    QTest::keyClick(form.get(), Qt::Key_Escape);

    EXPECT_EQ(ballRow(), whites + QStringList{power});
    EXPECT_EQ(column(list(*form, "ListView1"), 0), whites);
    EXPECT_EQ(column(list(*form, "ListView2"), 0), QStringList{power});
    EXPECT_EQ(QSet<QString>(whites.begin(), whites.end()).size(), 5);
    expectBallByBallReveal();
    expectPickRows();
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(sounds[k].whiteRows + sounds[k].powerRows, 0);
    EXPECT_EQ(sounds[5].whiteRows, 5); // the white rows stand while the Powerball plays
    EXPECT_EQ(sounds[5].powerRows, 0);

    EXPECT_EQ(label(*form, "Label7")->text(), "Here are your SuperPicks!");
    EXPECT_EQ(label(*form, "Label8")->text(), "SuperPick Numbers History");
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "       Super Pick");
}

TEST_F(PickFixture, CommandStatesDuringAndAfterAPick)
{
    struct Case {
        const char *name;
        bool simActive, command1, quit, resume;
        // Left empty for the cases without an active run, where the pick's own caption is expected
        // instead.
        QString gamesDuring;
    };
    const Case cases[] = {
        {"before any run", false, true, false, false, {}},
        {"run stopped by the user", false, true, false, true, {}},
        {"during a run", true, false, true, false, "Games: 12,000 (Paused)"},
    };
    for (QPushButton *pick : {button(*form, "QuickPick"), button(*form, "SuperPick")}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(pick->objectName().toStdString() + ", " + c.name);
            // Six picks share this fixture, and each must be judged on its own six sounds.
            sounds.clear();
            form->state().SimActive = c.simActive;
            control<ProgressLabel>(*form, QStringLiteral("Games"))->setText("Games: 12,000");
            button(*form, "Command1")->setEnabled(c.command1);
            button(*form, "Quit")->setEnabled(c.quit);
            button(*form, "Continue")->setEnabled(c.resume);
            button(*form, "History")->setEnabled(false); // as the history view leaves it

            pick->click();

            const QString mode = pick == button(*form, "QuickPick") ? "       Quick Pick" : "       Super Pick";
            ASSERT_EQ(sounds.size(), 6);
            for (const AtSound &s : sounds) {
                // The same two commands stay enabled at every sound, whatever the case had enabled
                // before.
                EXPECT_EQ(s.enabled, (QStringList{"Command2", "EnterResults"}));
                EXPECT_EQ(s.games, c.simActive ? c.gamesDuring : mode);
            }
            // Command1, Quit and Continue must return to the state set above, while the others end
            // up enabled, History included although it was disabled. The "during a run" case thus
            // expects Quit followed by the six fixed names; the order counts in this comparison.
            QStringList after;
            if (c.command1)
                after << "Command1";
            if (c.quit)
                after << "Quit";
            if (c.resume)
                after << "Continue";
            after << QStringList{"QuickPick", "SuperPick", "History", "Overdue", "Command2", "EnterResults"};
            EXPECT_EQ(enabledCommands(), after);
            // With a run active, the "(Paused)" text is still there after the pick has ended.
            EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(),
                      c.simActive ? c.gamesDuring : mode);
        }
    }
}

TEST_F(PickFixture, NeverDrawnNumbersShowZeroAndTheZeroDateNotNever)
{
    // Only whites 1 to 10 and Powerballs 1 and 2 have a drawing here, so white 53 and Powerball 42
    // are numbers never drawn.
    open({makeDrawing(QDate(1996, 1, 3), {1, 2, 3, 4, 5}, 1), makeDrawing(QDate(2003, 9, 6), {6, 7, 8, 9, 10}, 2)});
    PickControl &picks = *form->picks();
    list(*form, "ListView1")->clear();
    picks.AddPickRow(BallList::White, 1, form->state().WhiteTallies);
    picks.AddPickRow(BallList::White, 53, form->state().WhiteTallies);
    // The first argument picks the list and the last one the tallies, so a Powerball tally can go
    // into the white list and all three rows be read from one column.
    picks.AddPickRow(BallList::White, 42, form->state().PowerTallies);
    EXPECT_EQ(column(list(*form, "ListView1"), 1), (QStringList{"1", "0", "0"}));
    EXPECT_EQ(column(list(*form, "ListView1"), 2), (QStringList{"1/3/1996", "12/30/1899", "12/30/1899"}));

    for (int i = 0; i < 3; ++i) {
        button(*form, "QuickPick")->click();
        button(*form, "SuperPick")->click();
        expectPickRows();
    }
    // The list now holds the last Super Pick. With 43 of the 53 whites undrawn, at least one of
    // its five is expected to show a zero count.
    EXPECT_TRUE(column(list(*form, "ListView1"), 1).contains("0"));
    EXPECT_TRUE(column(list(*form, "ListView1"), 2).contains("12/30/1899"));
}

TEST_F(PickFixture, OverdueShowsTheLongestNotDrawnFirstAndEnablesOnlyHistory)
{
    open({makeDrawing(QDate(1996, 1, 3), {1, 2, 3, 4, 5}, 1), makeDrawing(QDate(2003, 9, 6), {6, 7, 8, 9, 10}, 2)});
    control<ProgressLabel>(*form, QStringLiteral("Games"))->setText("Games: 12,000");
    // Quit is enabled by hand so that the comparison also shows the view leaving it alone.
    button(*form, "Quit")->setEnabled(true);
    const QStringList before = enabledCommands();
    ASSERT_FALSE(before.contains("History"));

    QTest::mouseClick(button(*form, "Overdue"), Qt::LeftButton);

    // Both lists are sorted first, since "History" is appended at the end here but has its own
    // place in the form's order.
    QStringList after = enabledCommands(), expected = before + QStringList{"History"};
    after.sort();
    expected.sort();
    EXPECT_EQ(after.join(' ').toStdString(), expected.join(' ').toStdString());
    EXPECT_EQ(label(*form, "Label7")->text(), "Numbers and PB Most Overdue");
    EXPECT_EQ(label(*form, "Label8")->text(), "Overdue Numbers History");
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "Games: 12,000");
    ASSERT_EQ(list(*form, "ListView1")->topLevelItemCount(), 53);
    ASSERT_EQ(list(*form, "ListView2")->topLevelItemCount(), 42);
    EXPECT_EQ(ballRow().mid(0, 5), column(list(*form, "ListView1"), 0).mid(0, 5));
    EXPECT_EQ(ballRow()[5], column(list(*form, "ListView2"), 0)[0]);
    // The two lists treat undrawn numbers differently: whites show the zero date, Powerballs the
    // word "Never".
    EXPECT_FALSE(column(list(*form, "ListView1"), 2).contains("Never"));
    EXPECT_EQ(column(list(*form, "ListView1"), 2)[0], "12/30/1899");
    EXPECT_TRUE(column(list(*form, "ListView2"), 2).contains("Never"));
    // The last of the 42 rows is the most recently drawn Powerball: 2 came on 9/6/2003, after 1 in
    // 1996.
    EXPECT_EQ(column(list(*form, "ListView2"), 2)[41], "9/6/2003");

    // After a pick has hidden and revealed the row, the view only changes captions.
    button(*form, "QuickPick")->click();
    QTest::mouseClick(button(*form, "Overdue"), Qt::LeftButton);
    EXPECT_EQ(ballRow()[0], column(list(*form, "ListView1"), 0)[0]);
    for (int k = 0; k < 6; ++k)
        EXPECT_FALSE(ballShape(*form, k)->isHidden());
}

TEST_F(PickFixture, AMissingSoundFileStillRevealsBallByBallWithoutAMessage)
{
    // The real player, in a working folder without "ballpop.wav" and with no sound server.
    QTemporaryDir work;
    // The working folder belongs to the whole process, so it is put back at the end, before the
    // temporary folder is deleted.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    qputenv("PULSE_SERVER", ("unix:" + work.filePath("nobody")).toLocal8Bit());
    // Passes each sound to the fake first, which records it and runs the snapshot hook, and then
    // to the real player.
    struct RecordingRealPlayer : SoundPlayer {
        FakeSoundPlayer *recorder;
        PulseSoundPlayer player;
        void playSync(const QString &fileName) override
        {
            recorder->playSync(fileName);
            player.playSync(fileName);
        }
    } real;
    real.recorder = &fakes.sound;
    services.sound = &real;
    // Rebuilds the form, as the one from SetUp was given the fake player.
    open(bundledHistory());

    for (QPushButton *button : {button(*form, "QuickPick"), button(*form, "SuperPick")}) {
        SCOPED_TRACE(button->objectName().toStdString());
        sounds.clear();
        fakes.sound.played.clear();
        // The reveal check expects no clock reading before the first sound, and the previous pick
        // has left some.
        fakes.clock.readings = 0;
        button->click();
        expectBallByBallReveal();
    }
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    // TearDown would come too late: the player is a local of this test and is gone by then, so the
    // form that was given it must go first.
    form.reset();
    qunsetenv("PULSE_SERVER");
    ASSERT_TRUE(QDir::setCurrent(previous));
}

TEST_F(PickFixture, ClosingTheWindowDuringAPickStopsIt)
{
    // Closes the window from inside the second sound, while the pick is still on the call stack.
    // The form object itself lives on, so its lists can be read afterwards.
    fakes.sound.onPlay = [this] {
        sounds.push_back(snapshot());
        if (sounds.size() == 2)
            form->close();
    };
    button(*form, "QuickPick")->click();
    EXPECT_EQ(sounds.size(), 2);
    EXPECT_LE(fakes.clock.readings, sounds[1].clockReadings + 1) << "the pause after the second ball ended at once";
    // The whites are listed only after they have all been revealed, so a pick stopped at the
    // second ball leaves the list empty.
    EXPECT_EQ(list(*form, "ListView1")->topLevelItemCount(), 0);
}
