#pragma once

#include "services/RandomSource.h"
#include "stats/PBMain.h"

#include <QtGlobal>
#include <array>
#include <cstdint>

namespace pbz {

// A run stops at this many drawings. Every count is at most SimGameCount, so no 32-bit
// counter can overflow.
constexpr qint64 SimGameLimit = 2'100'000'001;

// A Stop lands on a multiple of this many drawings, and the progress shown is one.
constexpr qint64 SimProgressInterval = 1'000;

// The duplicate test handles white ranges up to 128, the mapping ranges up to 256.
static_assert(MaxWhiteBall <= 128 && MaxPowerBall <= 256);

// The matrix of a run: five distinct white balls from 1 to whiteMax, a Powerball from 1
// to powerMax.
struct SimRanges {
    std::uint32_t whiteMax = WhiteBallCount;
    std::uint32_t powerMax = PowerBallCount;

    static SimRanges of(const Game &game)
    {
        return {static_cast<std::uint32_t>(game.whiteMax), static_cast<std::uint32_t>(game.powerMax)};
    }
};

// One simulated drawing as drawn: five distinct white numbers in drawing order and the
// Powerball.
struct SimDrawing {
    std::array<qint16, 5> whites{};
    qint16 power = 0;
};

// The counts of the drawings one worker made: indexed by ball number from 1, as the
// state's tables are (element 0 is never used), and sized for the largest era.
struct SimTally {
    std::array<qint32, MaxWhiteBall + 1> whites{};
    std::array<qint32, MaxPowerBall + 1> powers{};
    qint64 games = 0;
};

namespace detail {
// Bit w % 64 of a drawing's mask of white balls, for w up to 127: looked up rather than
// shifted, the cheaper form in the hot loop.
inline constexpr std::array<std::uint64_t, 128> BallBit = [] {
    std::array<std::uint64_t, 128> bits{};
    for (std::size_t i = 0; i < bits.size(); ++i)
        bits[i] = std::uint64_t{1} << (i % 64);
    return bits;
}();

// floor(r * n) for the first and the second 24-bit value r of an output (RandomSource).
inline std::uint32_t firstValue(std::uint64_t output, std::uint32_t n)
{
    return static_cast<std::uint32_t>(((output >> 40) * n) >> 24);
}
inline std::uint32_t secondValue(std::uint64_t output, std::uint32_t n)
{
    return static_cast<std::uint32_t>((((output >> 16) & 0xFFFFFF) * n) >> 24);
}

// Whether one of the first j bytes of `balls` equals w (w < 256).
inline bool hasByte(std::uint64_t balls, int j, std::uint32_t w)
{
    constexpr std::uint64_t Ones = 0x0101010101010101ULL;
    const std::uint64_t x = balls ^ (Ones * w);
    const std::uint64_t zeroBytes = (x - Ones) & ~x & (Ones << 7);
    return (zeroBytes & ((std::uint64_t{1} << (8 * j)) - 1)) != 0;
}

// Counts one drawing whose balls start as the white values w0 to w4 and the Powerball p
// (already mapped to their ranges): a white ball equal to an earlier one of the drawing
// is drawn again, as often as needed, from the next values of `redraws`. For white ranges
// up to 64 (Folded false) a ball's bit in the mask is its own; up to 128 (Folded true)
// balls 64 apart share a bit, and a set bit is checked against the balls themselves,
// kept a byte each in one word.
template <bool Folded, class Count>
inline SimDrawing countDrawing(Count *whiteCounts, Count *powerCounts, std::uint32_t whiteMax, std::uint32_t w0,
                               std::uint32_t w1, std::uint32_t w2, std::uint32_t w3, std::uint32_t w4, std::uint32_t p,
                               RandomSource &redraws)
{
    SimDrawing drawing;
    std::uint64_t drawn = 0;
    std::uint64_t balls = 0;
    // Written out ball by ball: the calls unroll, and everything stays in registers.
    const auto white = [&](int j, std::uint32_t w) {
        std::uint64_t bit = BallBit[w];
        if (drawn & bit) [[unlikely]] {
            while (!Folded || hasByte(balls, j, w)) {
                w = redraws.below(whiteMax);
                bit = BallBit[w];
                if (!(drawn & bit))
                    break;
            }
        }
        drawn |= bit;
        if constexpr (Folded)
            balls |= std::uint64_t{w} << (8 * j);
        ++whiteCounts[w];
        drawing.whites[static_cast<std::size_t>(j)] = static_cast<qint16>(w + 1);
    };
    white(0, w0);
    white(1, w1);
    white(2, w2);
    white(3, w3);
    white(4, w4);
    ++powerCounts[p];
    drawing.power = static_cast<qint16>(p + 1);
    return drawing;
}

// A drawing from three outputs: the white balls start as the first five of their six
// values, the Powerball is the sixth.
template <bool Folded, class Count>
inline SimDrawing drawFromOutputs(Count *whiteCounts, Count *powerCounts, SimRanges ranges, std::uint64_t x1,
                                  std::uint64_t x2, std::uint64_t x3, RandomSource &redraws)
{
    const std::uint32_t n = ranges.whiteMax;
    return countDrawing<Folded>(whiteCounts, powerCounts, n, firstValue(x1, n), secondValue(x1, n), firstValue(x2, n),
                                secondValue(x2, n), firstValue(x3, n), secondValue(x3, ranges.powerMax), redraws);
}
} // namespace detail

// Draws one drawing of `ranges` from three fresh outputs of `random`: white ball j = 1..5
// is floor(r * whiteMax) + 1 for the j-th of their six 24-bit values, drawn again while it
// equals an earlier ball of the drawing, each time from the next value of below(); the
// Powerball is floor(r * powerMax) + 1 for the sixth value. Every value is used once, so
// the drawing is the design's: five distinct uniform whites and an independent
// Powerball. Adds 1 to the count of each of the six numbers; the counts are addressed by
// ball number - 1 (element 1 of the tables). Allocates nothing; everything is inline so a
// caller's loop keeps the generator in registers (the returned drawing costs nothing
// when it is not used).
template <class Count>
inline SimDrawing drawAndCount(Count *whiteCounts, Count *powerCounts, SimRanges ranges, RandomSource &random)
{
    const std::uint64_t x1 = random.next();
    const std::uint64_t x2 = random.next();
    const std::uint64_t x3 = random.next();
    return ranges.whiteMax <= 64 ? detail::drawFromOutputs<false>(whiteCounts, powerCounts, ranges, x1, x2, x3, random)
                                 : detail::drawFromOutputs<true>(whiteCounts, powerCounts, ranges, x1, x2, x3, random);
}

// The random values of one worker: four lanes, streams of the generator, for the
// drawings' outputs (the worker's n-th drawing takes three outputs of lane n mod 4, so
// that four drawings are made at once with vector instructions where the processor has
// them), and a fifth stream for the values of the redraws.
struct SimStream {
    static constexpr int Lanes = 4;
    std::array<RandomSource, Lanes> lanes;
    RandomSource redraws;
    int nextLane = 0;

    // The five streams, split from `random` in order: lanes 0 to 3, then redraws.
    static SimStream split(RandomSource &random)
    {
        SimStream stream;
        for (RandomSource &lane : stream.lanes)
            lane = random.split();
        stream.redraws = random.split();
        return stream;
    }
    friend bool operator==(const SimStream &, const SimStream &) = default;
};

// Which code makes a worker's drawings: the fastest the processor has, or the plain one
// (the same drawings; for tests).
enum class SimKernel { Fastest, Plain };

// One drawing of the run's game (simGame) into the state's counters, and 1 more
// SimGameCount.
inline SimDrawing SimulateDrawing(AnalysisState &state, RandomSource &random)
{
    const SimDrawing drawing = drawAndCount(state.SimWhiteCounts.data() + 1, state.SimPowerCounts.data() + 1,
                                            SimRanges::of(state.simGame), random);
    ++state.SimGameCount;
    return drawing;
}

// Start and Re-Start: a run that was stopped (SimStopRequested) begins again from zero
// counts, and a run from zero drawings takes the current game; a continued run keeps
// its counts and its game. Returns true when the counts were reset.
bool beginSimulationRun(AnalysisState &state);

// The count at which the run that stands at `count` may stop at the earliest: the next
// multiple of SimProgressInterval, or `limit` when that comes first. Always above
// `count`, so a run makes at least one drawing.
constexpr qint64 nextSimulationStop(qint64 count, qint64 limit)
{
    const qint64 nextStep = (count / SimProgressInterval + 1) * SimProgressInterval;
    const qint64 stop = nextStep < limit ? nextStep : limit;
    return stop > count ? stop : count + 1;
}

// Makes `count` drawings of `ranges` into `tally`, each as drawAndCount does but with the
// outputs of the stream's next lane and the redraws from its redraw stream. The hot loop
// of a worker: no lock, window, text or allocation. The drawings do not depend on how a
// worker's drawings are cut into calls, nor on the kernel.
void drawDrawings(SimTally &tally, SimStream &stream, qint64 count, SimRanges ranges,
                  SimKernel kernel = SimKernel::Fastest);

// Adds a tally's counts of the numbers of `ranges` to the state's and its drawings to
// SimGameCount.
void addTally(AnalysisState &state, const SimTally &tally, SimRanges ranges);

} // namespace pbz
