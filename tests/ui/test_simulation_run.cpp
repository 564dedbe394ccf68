#include "MainWindowFixture.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "shell/PBForm.h"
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

// The main window after Load History, with the run control's buttons at hand. Runs are
// stopped from inside the loop's event processing, as a user's click would be.
struct SimulationRunFixture : MainWindowFixture {
    std::unique_ptr<QSignalSpy> captions;

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form->History_Click();
        captions = std::make_unique<QSignalSpy>(control<ProgressLabel>(*form, QStringLiteral("Games")),
                                                &ProgressLabel::textChanged);
    }
    void TearDown() override
    {
        captions.reset();
        MainWindowFixture::TearDown();
    }

    // Runs `action` once, from the loop's event processing, when Games first shows `caption`.
    void atCaption(const QString &caption, std::function<void()> action)
    {
        auto done = std::make_shared<bool>(false);
        QObject::connect(control<ProgressLabel>(*form, QStringLiteral("Games")), &ProgressLabel::textChanged,
                         form.get(), [caption, action, done](const QString &text) {
                             if (*done || text != caption)
                                 return;
                             *done = true;
                             QTimer::singleShot(0, action);
                         });
    }
    void stopAt(const QString &caption)
    {
        atCaption(caption, [this] { QTest::mouseClick(button(*form, "Quit"), Qt::LeftButton); });
    }
    QStringList captionsSeen()
    {
        QStringList out;
        for (const QList<QVariant> &args : *captions)
            out << args.at(0).toString();
        captions->clear();
        return out;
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
        EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(),
                  QStringLiteral("Simulations: ") + QLocale().toString(games));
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
    void expectStoppedByTheUser()
    {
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

TEST_F(SimulationRunFixture, StopRightAfterStartShowsTheFirstThousandDrawings)
{
    const QMap<QString, QString> whiteDates = lastDates(list(*form, "ListView1"));
    const QMap<QString, QString> powerDates = lastDates(list(*form, "ListView2"));
    const auto whiteSummary = form->state().WhiteLastDrawnText;
    const auto powerSummary = form->state().PowerLastDrawnText;
    EXPECT_EQ(button(*form, "Command1")->text(), "Start");

    // While running: Start disabled and renamed, Stop enabled and focused.
    QStringList running;
    atCaption("Simulations: 1,000", [&] {
        if (!button(*form, "Command1")->isEnabled() && button(*form, "Quit")->isEnabled() &&
            !button(*form, "Continue")->isEnabled() && form->focusWidget() == button(*form, "Quit") &&
            form->state().SimActive)
            running << button(*form, "Command1")->text();
        QTest::mouseClick(button(*form, "Quit"), Qt::LeftButton);
    });
    QTest::mouseClick(button(*form, "Command1"), Qt::LeftButton);

    EXPECT_EQ(running, QStringList{"Re-Start"});
    // The first Start keeps the history's caption until the first progress step.
    EXPECT_EQ(captionsSeen(), QStringList{"Simulations: 1,000"});
    expectResultsOf(1'000);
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
    stopAt("Simulations: 12,000");
    button(*form, "Command1")->click();
    expectResultsOf(12'000);
    const auto whitesAt12000 = form->state().SimWhiteCounts;
    captionsSeen();

    stopAt("Simulations: 13,000");
    QTest::mouseClick(button(*form, "Continue"), Qt::LeftButton);
    expectResultsOf(13'000);
    expectStoppedByTheUser();
    EXPECT_EQ(captionsSeen(), QStringList{"Simulations: 13,000"});
    for (int w = 1; w <= 53; ++w)
        EXPECT_GE(form->state().SimWhiteCounts[w], whitesAt12000[w]);

    // Re-Start resets the counts and shows "Game #:" until the first step.
    stopAt("Simulations: 1,000");
    QTest::mouseClick(button(*form, "Command1"), Qt::LeftButton);
    EXPECT_EQ(captionsSeen(), (QStringList{"Game #:", "Simulations: 1,000"}));
    expectResultsOf(1'000);
    expectStoppedByTheUser();
}

TEST_F(SimulationRunFixture, TheLimitStopsTheRunWithOneMessage)
{
    // A limit between two steps, then (Re-Start) one on a step: the count at the limit is
    // shown whether or not it is a multiple of 1,000.
    const QMap<qint64, QStringList> expectedCaptions{
        {2'500, {"Simulations: 1,000", "Simulations: 2,000", "Simulations: 2,500"}},
        {3'000, {"Game #:", "Simulations: 1,000", "Simulations: 2,000", "Simulations: 3,000", "Simulations: 3,000"}},
    };
    for (qint64 limit : {2'500, 3'000}) {
        SCOPED_TRACE(limit);
        form->simRunControl().setLimit(limit);
        captionsSeen();
        fakes.messages.shown.clear();
        bool limitSetWhileShown = false;
        fakes.messages.onShow = [&](const FakeMessageBoxes::Shown &) {
            limitSetWhileShown = form->state().SimLimitReached;
        };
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
        EXPECT_EQ(captionsSeen(), expectedCaptions[limit]);
    }
}

TEST_F(SimulationRunFixture, ShowHistoryDuringARunLeavesStartDisabled)
{
    stopAt("Simulations: 1,000");
    button(*form, "Command1")->click();
    ASSERT_TRUE(button(*form, "History")->isEnabled()); // Stop enabled it

    // Continue, then Show History from inside the run, then Stop.
    bool startEnabledAfterHistory = true;
    atCaption("Simulations: 2,000", [&] {
        QTest::mouseClick(button(*form, "History"), Qt::LeftButton);
        startEnabledAfterHistory = button(*form, "Command1")->isEnabled();
        EXPECT_EQ(label(*form, "Label7")->text(), "Top Previous PowerBall Winners");
        stopAt("Simulations: 3,000");
    });
    QTest::mouseClick(button(*form, "Continue"), Qt::LeftButton);

    EXPECT_FALSE(startEnabledAfterHistory);
    expectResultsOf(3'000); // the stop's results replace the history view
    expectStoppedByTheUser();
}

TEST_F(SimulationRunFixture, ClosingTheWindowOrExitEndsTheRunAtTheNextStep)
{
    enum class How { Close, ExitButton, ExitMenu };
    for (How how : {How::Close, How::ExitButton, How::ExitMenu}) {
        SCOPED_TRACE(static_cast<int>(how));
        if (!form) {
            form = std::make_unique<PBForm>(fakes.services(), db.store, windows);
            form->Form_Load();
            form->History_Click();
        }
        form->simRunControl().setLimit(50'000);
        atCaption("Simulations: 1,000", [&] {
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

        EXPECT_TRUE(form->isUnloading());
        EXPECT_EQ(form->state().SimGameCount, 1'000);
        EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "Simulations: 1,000");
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
    form->simRunControl().setLimit(SimGameLimit);
    atCaption("Simulations: 2,000", [&] { form->close(); });
    QTimer::singleShot(0, button(*form, "Command1"), &QPushButton::click);
    const int status = QApplication::exec();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(form->state().SimGameCount, 2'000);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    EXPECT_TRUE(form->isHidden());
}

TEST_F(SimulationRunFixture, APickDuringARunPausesItAndGivesTheButtonsBack)
{
    QStringList gamesDuringSounds;
    QList<bool> quitEnabledDuringSounds;
    fakes.sound.onPlay = [&] {
        gamesDuringSounds << control<ProgressLabel>(*form, QStringLiteral("Games"))->text();
        quitEnabledDuringSounds << button(*form, "Quit")->isEnabled();
    };
    atCaption(QStringLiteral("Simulations: 2,000"),
              [this] { QTest::mouseClick(button(*form, "QuickPick"), Qt::LeftButton); });
    stopAt(QStringLiteral("Simulations: 3,000"));
    QTest::mouseClick(button(*form, "Command1"), Qt::LeftButton);

    ASSERT_EQ(gamesDuringSounds.size(), 6);
    for (const QString &text : gamesDuringSounds)
        EXPECT_EQ(text, "Simulations: 2,000 (Paused)");
    EXPECT_FALSE(quitEnabledDuringSounds.contains(true));
    // The run went on after the pick and stopped at the next step.
    EXPECT_EQ(form->state().SimGameCount, 3000);
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "Simulations: 3,000");
    EXPECT_TRUE(button(*form, "Continue")->isEnabled());
    EXPECT_FALSE(button(*form, "Quit")->isEnabled());
    EXPECT_EQ(label(*form, "Label7")->text(), "Top Numbers from Simulated Games");
}
