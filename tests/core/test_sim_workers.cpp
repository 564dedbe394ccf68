#include "sim/SimWorkers.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <sched.h>
#include <string>
#include <thread>

using namespace pbz;

namespace {

constexpr SimRanges DesignMatrix{53, 42};
constexpr SimRanges TodaysMatrix{69, 26};

std::string nameOf(SimRanges ranges)
{
    return std::to_string(ranges.whiteMax) + "/" + std::to_string(ranges.powerMax);
}

SimTally sumOfWorkers(const SimWorkers &workers)
{
    SimTally sum;
    for (int i = 0; i < workers.count(); ++i) {
        const SimTally &t = workers.tallyOf(i);
        for (std::size_t w = 0; w < sum.whites.size(); ++w)
            sum.whites[w] += t.whites[w];
        for (std::size_t p = 0; p < sum.powers.size(); ++p)
            sum.powers[p] += t.powers[p];
        sum.games += t.games;
    }
    return sum;
}

template <class Table> qint64 sumOf(const Table &t)
{
    qint64 sum = 0;
    for (std::size_t i = 1; i < t.size(); ++i)
        sum += t[i];
    return sum;
}

void waitForCount(const SimWorkers &workers, qint64 count)
{
    while (workers.completed() < count && !workers.finished())
        std::this_thread::yield();
}

} // namespace

TEST(SimWorkers, OneWorkerForEachProcessorTheAffinityMaskAllows)
{
    // On a thread of its own held to one processor (as taskset -c holds a process), the
    // count is 1 however many the machine has.
    int held = 0, free = 0;
    std::thread([&] {
        free = SimWorkers::defaultCount();
        cpu_set_t mask;
        CPU_ZERO(&mask);
        ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
        int first = 0;
        while (!CPU_ISSET(first, &mask))
            ++first;
        CPU_ZERO(&mask);
        CPU_SET(first, &mask);
        ASSERT_EQ(sched_setaffinity(0, sizeof mask, &mask), 0);
        held = SimWorkers::defaultCount();
    }).join();
    EXPECT_EQ(held, 1);
    EXPECT_GE(free, 1);
}

TEST(SimWorkers, ASeededRunIsTheSumOfTheWorkersOwnStreams)
{
    for (const SimRanges ranges : {DesignMatrix, TodaysMatrix}) {
        for (int count : {1, 2, 3, 4}) {
            SCOPED_TRACE(nameOf(ranges) + ", " + std::to_string(count) + " workers");
            RandomSource random(31);
            RandomSource reference(31);
            SimWorkers workers(count, 1'000);
            workers.start(random, 0, 200'500, ranges);
            workers.waitUntilDone();
            workers.stop();
            ASSERT_TRUE(workers.finished());
            ASSERT_EQ(workers.completed(), 200'500);

            // Worker i drew from the i-th set of streams split from the generator.
            SimTally expected;
            for (int i = 0; i < count; ++i) {
                SimStream stream = SimStream::split(reference);
                drawDrawings(expected, stream, workers.tallyOf(i).games, ranges);
            }
            const SimTally sum = sumOfWorkers(workers);
            EXPECT_EQ(sum.games, 200'500);
            EXPECT_EQ(sum.whites, expected.whites);
            EXPECT_EQ(sum.powers, expected.powers);
            EXPECT_EQ(sumOf(sum.whites), 5 * 200'500);
            EXPECT_EQ(sumOf(sum.powers), 200'500);
            // The generator went on past the streams only.
            EXPECT_EQ(random, reference);

            AnalysisState state;
            workers.mergeInto(state);
            EXPECT_EQ(state.SimGameCount, 200'500);
            for (std::size_t w = 0; w < state.SimWhiteCounts.size(); ++w)
                EXPECT_EQ(state.SimWhiteCounts[w], expected.whites[w]) << w;
            for (std::size_t p = 0; p < state.SimPowerCounts.size(); ++p)
                EXPECT_EQ(state.SimPowerCounts[p], expected.powers[p]) << p;
            EXPECT_EQ(sumOfWorkers(workers).games, 0); // merged once
        }
    }
}

TEST(SimWorkers, AStopLandsOnAThousandAndTheRunGoesOnFromIt)
{
    // Stop at once (the run still makes its first thousand), then twice after the run
    // has moved on; each time the state's sums hold exactly.
    SimWorkers workers(3, 1'000);
    AnalysisState state;
    RandomSource random(5);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        const qint64 before = state.SimGameCount;
        const auto whitesBefore = state.SimWhiteCounts;
        workers.start(random, before, SimGameLimit, DesignMatrix);
        if (round > 0)
            waitForCount(workers, before + 40'000);
        workers.stop();
        EXPECT_FALSE(workers.finished());
        const qint64 completed = workers.completed();
        workers.mergeInto(state);
        EXPECT_EQ(state.SimGameCount, completed);
        EXPECT_EQ(state.SimGameCount % SimProgressInterval, 0);
        EXPECT_GE(state.SimGameCount, before + (round > 0 ? 40'000 : 1'000));
        EXPECT_EQ(sumOf(state.SimWhiteCounts), 5 * state.SimGameCount);
        EXPECT_EQ(sumOf(state.SimPowerCounts), state.SimGameCount);
        for (int w = 1; w <= 53; ++w)
            EXPECT_GE(state.SimWhiteCounts[w], whitesBefore[w]);
    }
}

TEST(SimWorkers, TheRunEndsExactlyAtItsLimit)
{
    struct Case {
        qint64 done, limit, end;
    };
    const Case cases[] = {
        {0, 2'500, 2'500},
        {0, 3'000, 3'000},
        {0, 999, 999},
        {0, 1, 1},
        {2'000, 2'500, 2'500},
        {3'000, 3'000, 3'001}, // at the limit already: one drawing, as the loop always makes one
        {2'099'990'000, SimGameLimit, 2'100'000'001},
    };
    for (const Case &c : cases) {
        for (bool stopAtOnce : {false, true}) {
            SCOPED_TRACE(std::to_string(c.done) + " to " + std::to_string(c.limit) + (stopAtOnce ? ", stopped" : ""));
            SimWorkers workers(3, 1'000);
            RandomSource random(11);
            workers.start(random, c.done, c.limit, DesignMatrix);
            if (!stopAtOnce)
                workers.waitUntilDone();
            workers.stop();
            const qint64 completed = workers.completed();
            const SimTally sum = sumOfWorkers(workers);
            EXPECT_EQ(sum.games, completed - c.done);
            EXPECT_EQ(sumOf(sum.whites), 5 * sum.games);
            if (!stopAtOnce) {
                EXPECT_EQ(completed, c.end);
            } else {
                // A stop takes effect at the run's first multiple of 1,000 at the earliest,
                // or at its end when that comes first.
                EXPECT_GE(completed, nextSimulationStop(c.done, c.end));
                EXPECT_LE(completed, c.end);
                EXPECT_TRUE(completed % SimProgressInterval == 0 || completed == c.end) << completed;
            }
            EXPECT_EQ(workers.finished(), completed == c.end);
        }
    }
}

TEST(SimWorkers, APauseHoldsEveryWorkerUntilResumed)
{
    SimWorkers workers(3, 1'000);
    RandomSource random(17);
    workers.start(random, 0, SimGameLimit, TodaysMatrix);
    waitForCount(workers, 10'000);

    workers.pause();
    const qint64 paused = workers.completed();
    const SimTally held = sumOfWorkers(workers);
    EXPECT_EQ(held.games, paused);
    // Give a worker that was not really held time to draw.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(workers.completed(), paused);
    EXPECT_EQ(sumOfWorkers(workers).whites, held.whites);
    EXPECT_EQ(sumOfWorkers(workers).powers, held.powers);

    workers.resume();
    waitForCount(workers, paused + 10'000);
    EXPECT_GT(workers.completed(), paused);

    // A stop while paused ends the run too.
    workers.pause();
    workers.stop();
    EXPECT_FALSE(workers.running());
    EXPECT_EQ(sumOfWorkers(workers).games % SimProgressInterval, 0);
}

TEST(SimWorkers, EveryNumberComesUpAtItsShare)
{
    // Each white number is in a drawing with probability 5 / whiteMax, each Powerball
    // with 1 / powerMax: every count lies within 5 standard deviations of its mean, and
    // no count falls outside the ranges.
    constexpr qint64 Drawings = 1'000'000;
    for (const SimRanges ranges : {DesignMatrix, TodaysMatrix}) {
        SCOPED_TRACE(nameOf(ranges));
        SimWorkers workers(4, 16'000);
        RandomSource random(2026);
        workers.start(random, 0, Drawings, ranges);
        workers.waitUntilDone();
        workers.stop();
        const SimTally sum = sumOfWorkers(workers);
        ASSERT_EQ(sum.games, Drawings);

        const auto expectShare = [](qint64 count, double p, const std::string &what) {
            const double mean = Drawings * p;
            const double sd = std::sqrt(Drawings * p * (1 - p));
            EXPECT_LE(std::abs(double(count) - mean), 5 * sd) << what << ": " << count << " against " << mean;
        };
        for (std::uint32_t w = 1; w <= ranges.whiteMax; ++w)
            expectShare(sum.whites[w], 5.0 / ranges.whiteMax, "white " + std::to_string(w));
        for (std::uint32_t p = 1; p <= ranges.powerMax; ++p)
            expectShare(sum.powers[p], 1.0 / ranges.powerMax, "Powerball " + std::to_string(p));
        EXPECT_EQ(sum.whites[0], 0);
        EXPECT_EQ(sum.powers[0], 0);
        for (std::size_t w = ranges.whiteMax + 1; w < sum.whites.size(); ++w)
            EXPECT_EQ(sum.whites[w], 0) << w;
        for (std::size_t p = ranges.powerMax + 1; p < sum.powers.size(); ++p)
            EXPECT_EQ(sum.powers[p], 0) << p;
    }
}

TEST(SimWorkers, ASecondStartOrAMergeDuringARunIsRefused)
{
    RandomSource random(5);
    SimWorkers workers(2, 1'000);
    ASSERT_TRUE(workers.start(random, 0, 2'100'000'001, DesignMatrix));
    const RandomSource before = random;
    AnalysisState state;
    EXPECT_FALSE(workers.start(random, 0, 1'000, DesignMatrix));
    EXPECT_EQ(random, before);
    EXPECT_FALSE(workers.mergeInto(state));
    EXPECT_EQ(state.SimGameCount, 0);
    workers.stop();
    EXPECT_TRUE(workers.mergeInto(state));
    EXPECT_GT(state.SimGameCount, 0);
}
