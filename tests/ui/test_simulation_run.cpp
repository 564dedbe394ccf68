#include "MainWindowFixture.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "shell/PBForm.h"
#include "sim/SimWorkers.h"
#include "sim/ui/SimRunControl.h"
#include "store/DrawingCsv.h"
#include "widgets/ProgressLabel.h"

#include <QApplication>
#include <QMap>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

const QString Progress = QStringLiteral("Simulations: ");

// The count a progress caption shows ("Simulations: 12,000" is 12000), -1 for any other text.
qint64 countShown(const QString &caption)
{
    if (!caption.startsWith(Progress))
        return -1;
    bool ok = false;
    const qint64 count = QLocale().toLongLong(caption.mid(Progress.size()), &ok);
    return ok ? count : -1;
}

// The main window after Load History, with the run control's buttons at hand and three
// workers (more than this machine may have processors). Runs are stopped from inside the
// loop's event processing, as a user's click would be. The workers run freely, so a test
// names no exact count before a run ends: it acts at the first progress caption and
// checks what the run shows against the counts the run made.
struct SimulationRunFixture : MainWindowFixture {
    std::unique_ptr<QSignalSpy> captions;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form->History_Click();
        EXPECT_EQ(form->simRunControl().workerCount(), SimWorkers::defaultCount());
        form->simRunControl().setWorkerCount(3);
        captions = std::make_unique<QSignalSpy>(games(), &ProgressLabel::textChanged);
    }
    void TearDown() override
    {
        captions.reset();
        MainWindowFixture::TearDown();
    }

    ProgressLabel *games() { return control<ProgressLabel>(*form, QStringLiteral("Games")); }

    // Runs `action` once, from the loop's event processing, when Games next shows a
    // progress caption with a count above `after`.
    void atProgress(std::function<void()> action, qint64 after = 0)
    {
        auto done = std::make_shared<bool>(false);
        QObject::connect(games(), &ProgressLabel::textChanged, form.get(), [action, done, after](const QString &text) {
            if (*done || countShown(text) <= after)
                return;
            *done = true;
            QTimer::singleShot(0, action);
        });
    }
    void stopAtProgress(qint64 after = 0)
    {
        atProgress([this] { QTest::mouseClick(button(*form, "Quit"), Qt::LeftButton); }, after);
    }
    QStringList captionsSeen()
    {
        QStringList out;
        for (const QList<QVariant> &args : *captions)
            out << args.at(0).toString();
        captions->clear();
        return out;
    }
    // Progress captions only, each a count above the one before it; the last one is
    // `last`, and all but the last are multiples of 1,000.
    static void expectProgress(const QStringList &seen, qint64 last)
    {
        ASSERT_FALSE(seen.isEmpty());
        qint64 before = 0;
        for (qsizetype i = 0; i < seen.size(); ++i) {
            const qint64 count = countShown(seen[i]);
            EXPECT_GT(count, before) << seen[i].toStdString();
            if (i + 1 < seen.size()) {
                EXPECT_EQ(count % 1'000, 0) << seen[i].toStdString();
            }
            before = count;
        }
        EXPECT_EQ(seen.last(), Progress + QLocale().toString(last));
    }
    static qint64 wonSum(QTreeWidget *list)
    {
        qint64 sum = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            sum += list->topLevelItem(i)->text(1).toLongLong();
        return sum;
    }
    static QMap<QString, QString> lastDates(QTreeWidget *list)
    {
        QMap<QString, QString> out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.insert(list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(2));
        return out;
    }
    void expectResultsOf(qint64 games)
    {
        const AnalysisState &s = form->state();
        EXPECT_EQ(s.SimGameCount, games);
        EXPECT_EQ(this->games()->text(), Progress + QLocale().toString(games));
        EXPECT_EQ(form->simRunControl().drawingsSoFar(), games);
        ASSERT_EQ(list(*form, "ListView1")->topLevelItemCount(), 53);
        ASSERT_EQ(list(*form, "ListView2")->topLevelItemCount(), 42);
        EXPECT_EQ(wonSum(list(*form, "ListView1")), 5 * games);
        EXPECT_EQ(wonSum(list(*form, "ListView2")), games);
        EXPECT_EQ(label(*form, "Label7")->text(), "Top Numbers from Simulated Games");
        EXPECT_EQ(label(*form, "Label8")->text(), "Numbers sorted by most picked");
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(ballLabel(*form, k)->text(), list(*form, "ListView1")->topLevelItem(k)->text(0));
        EXPECT_EQ(ballLabel(*form, 5)->text(), list(*form, "ListView2")->topLevelItem(0)->text(0));
        for (int i = 1; i < 53; ++i)
            EXPECT_GE(list(*form, "ListView1")->topLevelItem(i - 1)->text(1).toLongLong(),
                      list(*form, "ListView1")->topLevelItem(i)->text(1).toLongLong());
        EXPECT_FALSE(s.SimActive);
    }
    // A Stop by the user lands on a multiple of 1,000 drawings.
    void expectStoppedByTheUser()
    {
        EXPECT_EQ(form->state().SimGameCount % 1'000, 0);
        EXPECT_TRUE(button(*form, "Command1")->isEnabled());
        EXPECT_EQ(button(*form, "Command1")->text(), "Re-Start");
        EXPECT_FALSE(button(*form, "Quit")->isEnabled());
        EXPECT_TRUE(button(*form, "Continue")->isEnabled());
        EXPECT_TRUE(button(*form, "History")->isEnabled());
        EXPECT_EQ(form->focusWidget(), button(*form, "Continue"));
        EXPECT_TRUE(form->state().SimStopRequested);
        EXPECT_FALSE(form->state().SimLimitReached);
    }
};

} // namespace

TEST_F(SimulationRunFixture, StopShowsTheRunsExactTotal)
{
    const QMap<QString, QString> whiteDates = lastDates(list(*form, "ListView1"));
    const QMap<QString, QString> powerDates = lastDates(list(*form, "ListView2"));
    const auto whiteSummary = form->state().WhiteLastDrawnText;
    const auto powerSummary = form->state().PowerLastDrawnText;
    EXPECT_EQ(button(*form, "Command1")->text(), "Start");

    // While running: Start disabled and renamed, Stop enabled and focused.
    QStringList running;
    atProgress([&] {
        if (!button(*form, "Command1")->isEnabled() && button(*form, "Quit")->isEnabled() &&
            !button(*form, "Continue")->isEnabled() && form->focusWidget() == button(*form, "Quit") &&
            form->state().SimActive)
            running << button(*form, "Command1")->text();
        QTest::mouseClick(button(*form, "Quit"), Qt::LeftButton);
    });
    QTest::mouseClick(button(*form, "Command1"), Qt::LeftButton);

    EXPECT_EQ(running, QStringList{"Re-Start"});
    // The first Start keeps the history's caption until the first progress caption; the
    // Stop shows the run's total, at or after the count shown when it was given.
    const QStringList seen = captionsSeen();
    const qint64 total = form->state().SimGameCount;
    expectProgress(seen, total);
    EXPECT_GE(total, countShown(seen.first()));
    expectResultsOf(total);
    expectStoppedByTheUser();
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // Last Date is the history's date of each number; the summary's texts are untouched.
    EXPECT_EQ(lastDates(list(*form, "ListView1")), whiteDates);
    EXPECT_EQ(lastDates(list(*form, "ListView2")), powerDates);
    EXPECT_EQ(form->state().WhiteLastDrawnText, whiteSummary);
    EXPECT_EQ(form->state().PowerLastDrawnText, powerSummary);
}

TEST_F(SimulationRunFixture, ContinueGoesOnCountingAndReStartBeginsAgain)
{
    stopAtProgress();
    button(*form, "Command1")->click();
    const qint64 first = form->state().SimGameCount;
    expectResultsOf(first);
    const auto whitesBefore = form->state().SimWhiteCounts;
    captionsSeen();

    // Continue: the counts go on from the stopped run's; no "Game #:".
    stopAtProgress();
    QTest::mouseClick(button(*form, "Continue"), Qt::LeftButton);
    const qint64 second = form->state().SimGameCount;
    EXPECT_GT(second, first);
    expectResultsOf(second);
    expectStoppedByTheUser();
    const QStringList continued = captionsSeen();
    expectProgress(continued, second);
    EXPECT_GT(countShown(continued.first()), first);
    for (int w = 1; w <= 53; ++w)
        EXPECT_GE(form->state().SimWhiteCounts[w], whitesBefore[w]);

    // Re-Start resets the counts and shows "Game #:" until the first progress caption.
    stopAtProgress();
    QTest::mouseClick(button(*form, "Command1"), Qt::LeftButton);
    QStringList restarted = captionsSeen();
    ASSERT_FALSE(restarted.isEmpty());
    EXPECT_EQ(restarted.takeFirst(), "Game #:");
    expectProgress(restarted, form->state().SimGameCount);
    expectResultsOf(form->state().SimGameCount);
    expectStoppedByTheUser();
}

TEST_F(SimulationRunFixture, TheLimitStopsTheRunWithOneMessage)
{
    // A limit between two thousands, then (Re-Start) one on a thousand: the run ends
    // exactly there and shows that count, whether or not it is a multiple of 1,000.
    for (qint64 limit : {2'500, 3'000}) {
        SCOPED_TRACE(limit);
        form->simRunControl().setLimit(limit);
        captionsSeen();
        fakes.messages.shown.clear();
        bool limitSetWhileShown = false;
        fakes.messages.onShow = [&](const FakeMessageBoxes::Shown &) {
            limitSetWhileShown = form->state().SimLimitReached;
        };
        const bool restart = form->state().SimStopRequested;
        button(*form, "Command1")->click();

        ASSERT_EQ(fakes.messages.shown.size(), 1);
        EXPECT_EQ(fakes.messages.shown[0].text, "You've reached the maximum number of simulations!");
        EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::None);
        EXPECT_FALSE(fakes.messages.shown[0].question);
        EXPECT_TRUE(limitSetWhileShown);
        expectResultsOf(limit);
        EXPECT_TRUE(button(*form, "Command1")->isEnabled());
        EXPECT_FALSE(button(*form, "Quit")->isEnabled());
        EXPECT_FALSE(button(*form, "Continue")->isEnabled());
        EXPECT_TRUE(button(*form, "History")->isEnabled());
        EXPECT_EQ(form->focusWidget(), button(*form, "Command1"));
        EXPECT_TRUE(form->state().SimStopRequested);
        EXPECT_FALSE(form->state().SimLimitReached);
        QStringList seen = captionsSeen();
        if (restart) {
            ASSERT_FALSE(seen.isEmpty());
            EXPECT_EQ(seen.takeFirst(), "Game #:");
        }
        expectProgress(seen, limit);
    }
}

TEST_F(SimulationRunFixture, ARunEndsExactlyAtTheDesignedLimit)
{
    // A stopped run moved on to 10,001 drawings short of the limit, then continued: it
    // ends at 2,100,000,001, shows that count and the message once, and cannot go on.
    stopAtProgress();
    button(*form, "Command1")->click();
    ASSERT_EQ(form->simRunControl().limit(), SimGameLimit);
    form->state().SimGameCount = SimGameLimit - 10'001;
    captionsSeen();
    QTest::mouseClick(button(*form, "Continue"), Qt::LeftButton);

    EXPECT_EQ(form->state().SimGameCount, SimGameLimit);
    EXPECT_EQ(games()->text(), "Simulations: 2,100,000,001");
    EXPECT_EQ(captionsSeen().last(), "Simulations: 2,100,000,001");
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "You've reached the maximum number of simulations!");
    EXPECT_FALSE(button(*form, "Continue")->isEnabled());
    EXPECT_TRUE(button(*form, "Command1")->isEnabled());
    EXPECT_EQ(form->focusWidget(), button(*form, "Command1"));
}

TEST_F(SimulationRunFixture, ShowHistoryDuringARunLeavesStartDisabled)
{
    stopAtProgress();
    button(*form, "Command1")->click();
    ASSERT_TRUE(button(*form, "History")->isEnabled()); // Stop enabled it

    // Continue, then Show History from inside the run, then Stop.
    bool startEnabledAfterHistory = true;
    atProgress([&] {
        QTest::mouseClick(button(*form, "History"), Qt::LeftButton);
        startEnabledAfterHistory = button(*form, "Command1")->isEnabled();
        EXPECT_EQ(label(*form, "Label7")->text(), "Top Previous PowerBall Winners");
        stopAtProgress();
    });
    QTest::mouseClick(button(*form, "Continue"), Qt::LeftButton);

    EXPECT_FALSE(startEnabledAfterHistory);
    expectResultsOf(form->state().SimGameCount); // the stop's results replace the history view
    expectStoppedByTheUser();
}

TEST_F(SimulationRunFixture, ClosingTheWindowOrExitEndsTheRunAtOnce)
{
    enum class How { Close, ExitButton, ExitMenu };
    for (How how : {How::Close, How::ExitButton, How::ExitMenu}) {
        SCOPED_TRACE(static_cast<int>(how));
        if (!form) {
            form = std::make_unique<PBForm>(fakes.services(), db.store, windows);
            form->Form_Load();
            form->History_Click();
            form->simRunControl().setWorkerCount(3);
        }
        qint64 shown = -1;
        atProgress([&] {
            shown = countShown(games()->text());
            switch (how) {
            case How::Close:
                form->close();
                break;
            case How::ExitButton:
                QTest::mouseClick(button(*form, "Command2"), Qt::LeftButton);
                break;
            case How::ExitMenu:
                action(*form, "mnuFExit")->trigger();
                break;
            }
        });
        button(*form, "Command1")->click();

        // The workers have stopped on a thousand; nothing more is shown.
        EXPECT_TRUE(form->isUnloading());
        EXPECT_GE(form->state().SimGameCount, shown);
        EXPECT_EQ(form->state().SimGameCount % 1'000, 0);
        EXPECT_EQ(form->simRunControl().drawingsSoFar(), form->state().SimGameCount);
        EXPECT_EQ(games()->text(), Progress + QLocale().toString(shown));
        EXPECT_EQ(label(*form, "Label7")->text(), "Top Previous PowerBall Winners"); // no results shown
        EXPECT_TRUE(fakes.messages.shown.isEmpty());
        EXPECT_TRUE(form->isHidden());
        form.reset();
    }
}

TEST_F(SimulationRunFixture, ClosingTheWindowDuringARunEndsTheEventLoopWithStatusZero)
{
    // As in the program: the run is started from the application's event loop, and
    // closing the window must let that loop return at once with status 0.
    atProgress([&] { form->close(); });
    QTimer::singleShot(0, button(*form, "Command1"), &QPushButton::click);
    const int status = QApplication::exec();

    EXPECT_EQ(status, 0);
    EXPECT_GT(form->state().SimGameCount, 0);
    EXPECT_EQ(form->state().SimGameCount % 1'000, 0);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    EXPECT_TRUE(form->isHidden());
}

TEST_F(SimulationRunFixture, APickDuringARunHoldsTheWorkersAndGivesTheButtonsBack)
{
    QStringList gamesDuringSounds;
    QList<qint64> drawingsDuringSounds;
    QList<bool> quitEnabledDuringSounds;
    fakes.sound.onPlay = [&] {
        gamesDuringSounds << games()->text();
        drawingsDuringSounds << form->simRunControl().drawingsSoFar();
        quitEnabledDuringSounds << button(*form, "Quit")->isEnabled();
    };
    QString captionAtPick;
    atProgress([this, &captionAtPick] {
        captionAtPick = games()->text();
        QTest::mouseClick(button(*form, "QuickPick"), Qt::LeftButton);
        // The run goes on after the pick: stop it once it has moved on.
        stopAtProgress(form->simRunControl().drawingsSoFar());
    });
    QTest::mouseClick(button(*form, "Command1"), Qt::LeftButton);

    ASSERT_EQ(gamesDuringSounds.size(), 6);
    for (const QString &text : gamesDuringSounds)
        EXPECT_EQ(text, captionAtPick + " (Paused)");
    // No drawing is made while the pick runs.
    for (qint64 drawings : drawingsDuringSounds)
        EXPECT_EQ(drawings, drawingsDuringSounds.first());
    EXPECT_FALSE(quitEnabledDuringSounds.contains(true));
    // The run went on after the pick, the caption without the mark, and stopped.
    const QStringList seen = captionsSeen();
    EXPECT_FALSE(seen.last().endsWith("(Paused)"));
    EXPECT_GT(form->state().SimGameCount, drawingsDuringSounds.first());
    EXPECT_EQ(games()->text(), Progress + QLocale().toString(form->state().SimGameCount));
    EXPECT_TRUE(button(*form, "Continue")->isEnabled());
    EXPECT_FALSE(button(*form, "Quit")->isEnabled());
    EXPECT_EQ(label(*form, "Label7")->text(), "Top Numbers from Simulated Games");
}
