#include "services/BackgroundWork.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace pbz;

// The work runs on a thread of its own; its progress and its end arrive on the thread the
// helper lives in, in order; one piece of work at a time.
TEST(BackgroundWork, RunsOffTheThreadAndDeliversProgressAndTheEndOnItsOwnThread)
{
    BackgroundWork work;
    QThread *ranOn = nullptr;
    QVector<int> steps;
    QVector<QThread *> progressOn;
    QThread *finishedOn = nullptr;
    bool cancelledSeen = true;
    QObject::connect(&work, &BackgroundWork::progress, [&](int done, int total) {
        steps << done;
        EXPECT_EQ(total, 3);
        progressOn << QThread::currentThread();
    });
    QObject::connect(&work, &BackgroundWork::finished, [&](bool cancelled) {
        finishedOn = QThread::currentThread();
        cancelledSeen = cancelled;
    });
    ASSERT_TRUE(work.start([&](const WorkControl &control) {
        ranOn = QThread::currentThread();
        for (int i = 1; i <= 3; ++i)
            control.progress(i, 3);
        EXPECT_TRUE(control.proceed()); // nothing cancelled it
    }));
    EXPECT_TRUE(work.running());
    EXPECT_FALSE(work.start([](const WorkControl &) {})); // one at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return finishedOn != nullptr; }, 10000));

    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_EQ(finishedOn, QThread::currentThread());
    EXPECT_EQ(steps, (QVector<int>{1, 2, 3}));
    EXPECT_EQ(progressOn, QVector<QThread *>(3, QThread::currentThread()));
    EXPECT_FALSE(cancelledSeen);
    EXPECT_FALSE(work.running());
}

// Cancel: the work sees it at its next look; proceed() answers no to a question the
// helper's thread handles after the cancel; finished() still follows, saying cancelled.
TEST(BackgroundWork, CancelIsSeenByTheWorkAndAnswersItsQuestionNo)
{
    BackgroundWork work;
    std::atomic<bool> asking{false};
    std::atomic<bool> answer{true};
    QSignalSpy finished(&work, &BackgroundWork::finished);
    ASSERT_TRUE(work.start([&](const WorkControl &control) {
        asking = true;
        answer = control.proceed();
    }));
    // The question is answered on this thread only: until it runs its loop, the work waits.
    while (!asking)
        QThread::yieldCurrentThread();
    work.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.size() == 1; }, 10000));
    EXPECT_FALSE(answer);
    EXPECT_TRUE(finished[0][0].toBool());
}

// The owner going away (a window closed) cancels the work and waits for it, even while
// the work waits for an answer; no signal follows.
TEST(BackgroundWork, GoingAwayCancelsAndWaitsForTheWork)
{
    std::atomic<bool> ended{false};
    std::atomic<bool> answer{true};
    int heard = 0;
    {
        auto work = std::make_unique<BackgroundWork>();
        QObject::connect(work.get(), &BackgroundWork::finished, [&] { ++heard; });
        QObject::connect(work.get(), &BackgroundWork::progress, [&] { ++heard; });
        ASSERT_TRUE(work->start([&](const WorkControl &control) {
            control.progress(1, 2);
            answer = control.proceed();
            ended = true;
        }));
        work.reset();
        EXPECT_TRUE(ended); // joined before the destructor returned
    }
    EXPECT_FALSE(answer);
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, 0);
}
