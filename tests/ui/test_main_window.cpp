/*
 * Drives the main window and the splash window by clicks, key presses and direct handler calls,
 * then compares what their labels, lists, buttons and status panels show with known figures,
 * mostly those of an 817-game history. Tests on the fixture start from a form that is loaded but
 * has read no history yet. Tests that need a missing, damaged or empty database build the fakes,
 * the database and the window list first and hand them to a form of their own. Message boxes go to
 * a fake, so answers are queued before the click that asks, and the texts are read afterwards.
 */
#include "MainWindowFixture.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "shell/PBForm.h"
#include "shell/frmSplash1.h"
#include "store/DrawingCsv.h"
#include "widgets/ListColumns.h"
#include "widgets/LoadedWindows.h"
#include "widgets/ProgressLabel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

struct MainWindowTest : MainWindowFixture {
    QStringList enabledCommands() const
    {
        // The print action is appended after the buttons, and string lists compare element by
        // element, so an expected list must end with "mnuFPrint".
        QStringList out = enabledCommandNames(*form);
        if (action(*form, "mnuFPrint")->isEnabled())
            out << "mnuFPrint";
        return out;
    }
    // topLevelItem() gives null for a row outside the list, so a test should assert the row count
    // before it reads cells.
    QString cell(QTreeWidget *list, int row, int column) const { return list->topLevelItem(row)->text(column); }
};

} // namespace

TEST_F(MainWindowTest, LoadSetsTheInitialCommandStatesAndFocus)
{
    EXPECT_EQ(enabledCommands(), (QStringList{"History", "Command2", "EnterResults"}));
    EXPECT_TRUE(action(*form, "mnuFExit")->isEnabled() && action(*form, "mnuByDate")->isEnabled() &&
                action(*form, "mnuHPB")->isEnabled() && action(*form, "mnuHAbout")->isEnabled());
    // focusWidget() names the child that has or would get the focus, so this holds before the
    // window is active.
    EXPECT_EQ(form->focusWidget(), button(*form, "History"));
    EXPECT_EQ(form->windowTitle(), "PowerBall");
    EXPECT_EQ(list(*form, "ListView1")->headerItem()->text(0), "Number");
    EXPECT_EQ(list(*form, "ListView2")->headerItem()->text(0), "Powerball");
    EXPECT_EQ(list(*form, "ListView2")->headerItem()->text(2), "Last Date");
    EXPECT_EQ(action(*form, "mnuFPrint")->shortcut(), QKeySequence("Ctrl+P"));
    EXPECT_EQ(action(*form, "mnuHPB")->shortcut(), QKeySequence("F1"));

    // The middle panel is 40 twips short of the space between the other two.
    const QLabel *panels[3] = {statusPanel(*form, 0), statusPanel(*form, 1), statusPanel(*form, 2)};
    const int barWidth = panels[1]->parentWidget()->width();
    EXPECT_GE(barWidth, form->width() - 10);
    // The gap is converted by the form's own twips scale, so the widths add up exactly however
    // that scale rounds to pixels.
    EXPECT_EQ(panels[1]->width(), barWidth - panels[0]->width() - panels[2]->width() - form->twips()(40));

    // Esc does nothing before the first history load.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The window was made active first: keys may go unhandled in an inactive window, and a count
    // of zero would then prove nothing.
    QSignalSpy superPick(button(*form, "SuperPick"), &QPushButton::clicked);
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(superPick.count(), 0);
}

TEST_F(MainWindowTest, LoadHistoryShowsTheRankingAndEnablesTheCommands)
{
    QTest::mouseClick(button(*form, "History"), Qt::LeftButton);

    // History is missing from this list: a load disables its own button until another command
    // enables it again.
    EXPECT_EQ(enabledCommands(),
              (QStringList{"Command1", "QuickPick", "SuperPick", "Overdue", "Command2", "EnterResults", "mnuFPrint"}));
    EXPECT_EQ(button(*form, "History")->text(), "Show History");
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 817");
    EXPECT_EQ(form->windowTitle(), "PowerBall - Results thru 8/27/2005");
    EXPECT_EQ(statusPanel(*form, 0)->text(), "First Game in History: 11/1/1997 ");
    EXPECT_EQ(statusPanel(*form, 2)->text(), "Last Game in History: 8/27/2005 ");
    EXPECT_EQ(label(*form, "Label7")->text(), "Top Previous PowerBall Winners");
    // There is one row for each number of the range, 53 white and 42 Powerball. These are
    // assertions because the cell reads below would dereference null in a shorter list.
    ASSERT_EQ(list(*form, "ListView1")->topLevelItemCount(), 53);
    ASSERT_EQ(list(*form, "ListView2")->topLevelItemCount(), 42);
    // The first five balls repeat the top five white rows in ranking order, and the sixth is the
    // top Powerball row.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(ballLabel(*form, k)->text(), cell(list(*form, "ListView1"), k, 0));
    EXPECT_EQ(ballLabel(*form, 5)->text(), cell(list(*form, "ListView2"), 0, 0));
    // Counts are compared as integers, since as text "99" would sort above "100". Only the first
    // and last rows are compared.
    EXPECT_GE(cell(list(*form, "ListView1"), 0, 1).toInt(), cell(list(*form, "ListView1"), 52, 1).toInt());
    // White balls 50 to 53 were first drawn in October 2002; none reads "Never".
    EXPECT_TRUE(list(*form, "ListView1")->findItems("Never", Qt::MatchExactly, 2).isEmpty());
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // Esc presses Super Picks once it is enabled.
    QSignalSpy superPick(button(*form, "SuperPick"), &QPushButton::clicked);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(superPick.count(), 1);
}

TEST_F(MainWindowTest, ReturnAndEnterPressTheFocusedButton)
{
    // Load History has the focus after the load; Return presses it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The key goes to the button itself and not to the form, so the test covers how a focused
    // button treats Return.
    QTest::keyClick(button(*form, "History"), Qt::Key_Return);
    EXPECT_TRUE(form->state().HistoryLoaded);

    // The keypad's Enter presses the focused Overdue.
    button(*form, "Overdue")->setFocus();
    QTest::keyClick(button(*form, "Overdue"), Qt::Key_Enter);
    // The load had disabled History; showing another ranking makes it available again.
    EXPECT_TRUE(button(*form, "History")->isEnabled());
    EXPECT_EQ(label(*form, "Label7")->text(), "Numbers and PB Most Overdue");
}

TEST_F(MainWindowTest, ShowHistoryRescansOnlyAfterAnAppend)
{
    // The handler is called directly, so the click works here whatever the button's enabled state
    // is.
    form->History_Click();
    QStringList order;
    for (int i = 0; i < 53; ++i)
        order << cell(list(*form, "ListView1"), i, 0);
    const QString panel1 = statusPanel(*form, 0)->text();

    // Without an append the database is not read: a row planted behind the program's
    // back is not seen, and the order among equal counts stays.
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('1990-01-03', 1, 2, 3, 4, 5, 6)");
    // The first load left the button disabled. Enabling it by hand gives the state another command
    // would leave, without changing the ranking shown.
    button(*form, "History")->setEnabled(true);
    form->History_Click();
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 817");
    EXPECT_EQ(statusPanel(*form, 0)->text(), panel1);
    for (int i = 0; i < 53; ++i)
        EXPECT_EQ(cell(list(*form, "ListView1"), i, 0), order[i]);

    // With the flag set the next click reads the table again: 817 games and the planted row make
    // 818, and 1/3/1990 becomes the first date. The reload must clear the flag, or later clicks
    // would keep rescanning.
    form->state().HistoryStale = true;
    form->History_Click();
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 818");
    EXPECT_EQ(statusPanel(*form, 0)->text(), "First Game in History: 1/3/1990 ");
    EXPECT_FALSE(form->state().HistoryStale);
}

TEST_F(MainWindowTest, SkippedRowsAreReportedOnce)
{
    // The first row fails on 60, above the white limit of 53, and the second on a NULL ball. Both
    // are counted in one message, which quotes just the earlier one, and the total stays at 817.
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2005-08-31', 60, 2, 3, 4, 5, 6);"
                             "INSERT INTO GameData VALUES ('2005-09-03', 1, 2, 3, 4, 5, NULL)");
    form->History_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "2 stored rows were left out because a date or a ball number is empty or "
                                            "out of range. The first one is 8/31/2005: 60-2-3-4-5-6.");
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 817");
}

TEST(MainWindow, MissingDatabaseIsCreatedOnlyWhenTheUserSaysYes)
{
    FakeServices fakes;
    // The false argument leaves the database file uncreated, so the click meets a missing file.
    TestDatabase db({}, false);
    LoadedWindows windows;
    // The form is declared last and so destroyed first, while the store, services and window list
    // given to it still exist.
    PBForm form(fakes.services(), db.store, windows);
    form.Form_Load();
    {
        // A backup left from a lost database is kept, never overwritten.
        QFile backup(db.store.backupPath());
        // The inner scope closes the file before the click, so its bytes are written and no open
        // handle can hinder the rename.
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write("the user's only copy");
    }

    // The answer is "no" to the offer to create a database. Two boxes follow: the question, then
    // the note that nothing changed.
    fakes.messages.answers = {false};
    form.History_Click();
    EXPECT_FALSE(db.store.exists());
    ASSERT_EQ(fakes.messages.shown.size(), 2);
    EXPECT_TRUE(fakes.messages.shown[0].question);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("\"Powerball.db\" was not found"));
    EXPECT_EQ(fakes.messages.shown[1].text, "No drawing database was created; nothing was changed.");
    // The caption and the disabled command show that the refusal left the window as before a load,
    // so the same button can be tried again below.
    EXPECT_EQ(button(form, "History")->text(), "Load History");
    EXPECT_FALSE(button(form, "Command1")->isEnabled());

    EXPECT_TRUE(fakes.messages.shown[0].text.endsWith(
        "The backup copy \"Powerball.bak\" found there is kept as \"Powerball.bak.1\"."));

    fakes.messages.choices = {1}; // the 1997-2005 history
    form.History_Click();
    EXPECT_TRUE(db.store.exists());
    // The old backup has moved to the ".1" name and its former place is empty, as the question
    // announced.
    EXPECT_TRUE(QFile::exists(db.store.backupPath() + ".1"));
    EXPECT_FALSE(QFile::exists(db.store.backupPath()));
    EXPECT_EQ(control<ProgressLabel>(form, QStringLiteral("Games"))->text(), "History Games: 817");
}

TEST(MainWindow, DamagedDatabaseGetsAMessageAndNothingChanges)
{
    FakeServices fakes;
    TestDatabase db({}, false);
    {
        // The file exists but holds plain text, so the click must end in an error and not in the
        // offer to create a database.
        QFile f(db.store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("garbage garbage garbage");
    }
    LoadedWindows windows;
    PBForm form(fakes.services(), db.store, windows);
    form.Form_Load();
    form.History_Click();
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("Powerball.db")) << fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(button(form, "History")->text(), "Load History");
    // The button stays enabled with its first caption, so the user can retry once the file has
    // been replaced.
    EXPECT_TRUE(button(form, "History")->isEnabled());
    EXPECT_EQ(list(form, "ListView1")->topLevelItemCount(), 0);
}

TEST(MainWindow, EmptyTableShowsZerosAndNever)
{
    FakeServices fakes;
    // Without drawings the first date shown is today's, so the clock is fixed to make that text
    // predictable.
    fakes.clock.todayValue = QDate(2005, 9, 1);
    TestDatabase db;
    LoadedWindows windows;
    PBForm form(fakes.services(), db.store, windows);
    form.Form_Load();
    form.History_Click();
    EXPECT_EQ(control<ProgressLabel>(form, QStringLiteral("Games"))->text(), "History Games: 0");
    EXPECT_EQ(statusPanel(form, 0)->text(), "First Game in History: 9/1/2005 ");
    // The last date falls back to 12/30/1899, day zero of the Automation date scale.
    EXPECT_EQ(statusPanel(form, 2)->text(), "Last Game in History: 12/30/1899 ");
    // An empty table still lists all 53 numbers, with count 0 and no date.
    for (int i = 0; i < 53; ++i) {
        EXPECT_EQ(list(form, "ListView1")->topLevelItem(i)->text(1), "0");
        EXPECT_EQ(list(form, "ListView1")->topLevelItem(i)->text(2), "Never");
    }
}

TEST(Splash, ShowsTheVersionAndEndsOnTimerKeyOrClick)
{
    // A splash made without an argument stays for 5000 milliseconds; the loop below passes its own
    // interval.
    EXPECT_EQ(frmSplash1().Timer1->interval(), 5000);
    enum class Trigger { Timer, Key, ShiftKey, FrameClick };
    for (Trigger trigger : {Trigger::Timer, Trigger::Key, Trigger::ShiftKey, Trigger::FrameClick}) {
        // The timer's test interval is 0: it fires at the next event processing, no waiting.
        frmSplash1 splash(trigger == Trigger::Timer ? 0 : 60000);
        // The spy is connected before show(), so an early signal would be counted too.
        QSignalSpy finished(&splash, &frmSplash1::finished);
        splash.show();
        EXPECT_EQ(splash.lblVersion->text(), "Version 2.3");
        switch (trigger) {
        case Trigger::Timer:
            EXPECT_TRUE(finished.wait(2000));
            break;
        case Trigger::Key:
            QTest::keyClick(&splash, Qt::Key_Space);
            break;
        case Trigger::ShiftKey:
            // A modifier key alone must not end the splash; the Escape after it must, which proves
            // that keys were arriving.
            QTest::keyClick(&splash, Qt::Key_Shift);
            EXPECT_EQ(finished.count(), 0);
            QTest::keyClick(&splash, Qt::Key_Escape);
            break;
        case Trigger::FrameClick:
            // The click lands on the child frame and not on the splash itself, so it must be
            // handled there or passed up.
            QTest::mouseClick(splash.Frame1, Qt::LeftButton);
            break;
        }
        // Exactly one signal is required: a second would make its receiver run twice.
        EXPECT_EQ(finished.count(), 1);
        EXPECT_TRUE(splash.isHidden());
        EXPECT_FALSE(splash.Timer1->isActive()); // the timer never fires afterwards
    }
}

namespace {
// A window that records the order in which windows are closed.
class RecordingWindow : public QWidget {
public:
    // The log is borrowed, not owned, and must outlive the window.
    RecordingWindow(QString name, QStringList *log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        *m_log << m_name;
        // The name is logged before the base class handles the event, so the log shows the order
        // in which closing began.
        QWidget::closeEvent(event);
    }

private:
    QString m_name;
    QStringList *m_log;
};
} // namespace

TEST(MainWindow, ExitAndTheCloseBoxCloseEveryLoadedWindowNewestFirst)
{
    // One pass leaves through the Exit button and the other through close(); both must give the
    // same result.
    for (bool viaExit : {true, false}) {
        FakeServices fakes;
        TestDatabase db;
        QStringList closed;
        LoadedWindows windows;
        RecordingWindow splash(QStringLiteral("splash"), &closed);
        windows.add(&splash);
        splash.show();
        // The splash is hidden but still registered. close() sends a close event to a hidden
        // window too, so it must appear in the log.
        splash.hide();
        PBForm form(fakes.services(), db.store, windows);
        form.Form_Load();
        RecordingWindow entry(QStringLiteral("entry"), &closed);
        RecordingWindow about(QStringLiteral("about"), &closed);
        for (RecordingWindow *w : {&entry, &about}) {
            windows.add(w);
            w->show();
        }
        if (viaExit)
            button(form, "Command2")->click();
        else
            form.close();
        // The windows were added as splash, entry, about, and closing runs backwards through that
        // order. The form is no RecordingWindow, so it is checked separately.
        EXPECT_EQ(closed, (QStringList{"about", "entry", "splash"}));
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(form.isUnloading());
    }
}

TEST(ListColumns, FittedWidthsKeepTheDesignWhereThereIsRoomAndNeverCutAText)
{
    struct Case {
        const char *name;
        QVector<int> designed, needed;
        int available;
        QVector<int> expected;
    };
    // In the third case the second column grows from 46 to 55, making 60 + 55 + 73 = 188, 4 over
    // the 184 available. The spare widths are 2, 0 and 6, so the third column gives up all 4 and
    // ends at 69. In the last case the texts need 220, and the result stays wider than the space.
    const Case cases[] = {
        {"room for the design", {53, 52, 70}, {40, 30, 60}, 190, {53, 52, 70}},
        {"a wide text widens its column", {53, 52, 70}, {40, 61, 60}, 190, {53, 61, 70}},
        {"too wide: the most spare goes first", {60, 46, 73}, {58, 55, 67}, 184, {60, 55, 69}},
        {"the texts alone do not fit", {60, 46, 73}, {80, 70, 70}, 184, {80, 70, 70}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fittedColumnWidths(c.designed, c.needed, c.available), c.expected);
    }
}

TEST_F(MainWindowTest, EveryListTextIsVisibleWithoutScrollingSideways)
{
    // The longest texts a list can show: the largest counts of a run to the limit (nine
    // digits for a white ball, eight for a Powerball) beside the widest dates.
    RankingView view;
    for (int i = 0; i < 53; ++i)
        view.whiteRows.push_back({QString::number(i + 1), "198113208", "12/30/1899"});
    for (int i = 0; i < 42; ++i)
        view.powerRows.push_back({QString::number(i + 1), "50000001", "12/31/2005"});
    form->showView(view);
    for (const char *name : {"ListView1", "ListView2"}) {
        SCOPED_TRACE(name);
        QTreeWidget *tree = list(*form, name);
        // Pending layout and resize events must run first, or the widths measured would be those
        // from before the view was shown.
        QCoreApplication::processEvents();
        const QFontMetrics metrics(tree->font());
        for (int column = 0; column < 3; ++column) {
            // The first row can stand for the others in the count and date columns, where all rows
            // hold the same text.
            EXPECT_GE(tree->columnWidth(column), metrics.horizontalAdvance(tree->topLevelItem(0)->text(column)) + 6)
                << "column " << column;
            // The header caption must fit as well as the cells.
            EXPECT_GE(tree->columnWidth(column), tree->header()->sectionSizeHint(column)) << "column " << column;
        }
        // A scroll range of zero means the three columns together fit the visible width.
        EXPECT_EQ(tree->horizontalScrollBar()->maximum(), 0);
    }
}
