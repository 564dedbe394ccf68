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

// The run lets window events through, and shows its progress, once per this many drawings.
constexpr qint64 SimProgressInterval = 1'000;

// One simulated drawing as drawn: five distinct white numbers in drawing order and the
// Powerball.
struct SimDrawing {
    std::array<qint16, 5> whites{};
    qint16 power = 0;
};

namespace detail {
// The white balls drawn so far in one drawing (0-based), for games of at most 64 white
// balls: one bit each, looked up rather than shifted, the cheaper form in the hot loop.
struct BallBits {
    static constexpr auto Bit = [] {
        std::array<std::uint64_t, 64> bits{};
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = std::uint64_t{1} << i;
        return bits;
    }();
    std::uint64_t bits = 0;
    bool has(std::uint32_t w) const { return bits & Bit[w]; }
    void add(std::uint32_t w) { bits |= Bit[w]; }
};

// The same for a game of any size: the earlier balls themselves, compared one by one
// (the comparisons unroll once the drawing is inlined, as the count is then known).
struct EarlierBalls {
    std::array<std::uint32_t, 5> balls{};
    int count = 0;
    bool has(std::uint32_t w) const
    {
        bool found = false;
        for (int i = 0; i < count; ++i)
            found |= balls[i] == w;
        return found;
    }
    void add(std::uint32_t w) { balls[count++] = w; }
};
} // namespace detail

// Draws one drawing of a game with whiteMax white balls (at most 64 with BallBits):
// white ball j = 1..5 is floor(r * whiteMax) + 1, drawn again while it equals an earlier
// ball of the drawing; then the Powerball is floor(r * powerMax) + 1. Adds 1 to the count
// of each of the six numbers; the counts are addressed by ball number - 1 (element 1 of
// SimWhiteCounts and SimPowerCounts). Allocates nothing; everything is inline so a
// caller's loop keeps the generator, the ranges and the balls in registers (the returned
// drawing costs nothing when it is not used).
template <class Drawn = detail::EarlierBalls>
inline SimDrawing drawAndCount(qint32 *whiteCounts, qint32 *powerCounts, std::uint32_t whiteMax, std::uint32_t powerMax,
                               RandomSource &random)
{
    SimDrawing drawing;
    Drawn drawn;
    // Written out ball by ball: the loop unrolled by hand keeps everything in registers.
    const auto drawWhite = [&](int j) {
        std::uint32_t w;
        do
            w = random.below(whiteMax);
        while (drawn.has(w));
        drawn.add(w);
        ++whiteCounts[w];
        drawing.whites[j] = static_cast<qint16>(w + 1);
    };
    drawWhite(0);
    drawWhite(1);
    drawWhite(2);
    drawWhite(3);
    drawWhite(4);
    const std::uint32_t p = random.below(powerMax);
    ++powerCounts[p];
    drawing.power = static_cast<qint16>(p + 1);
    return drawing;
}

// One drawing of the run's game (simGame): drawAndCount on the state's counters, and 1
// more SimGameCount.
inline SimDrawing SimulateDrawing(AnalysisState &state, RandomSource &random)
{
    const SimDrawing drawing = drawAndCount(state.SimWhiteCounts.data() + 1, state.SimPowerCounts.data() + 1,
                                            static_cast<std::uint32_t>(state.simGame.whiteMax),
                                            static_cast<std::uint32_t>(state.simGame.powerMax), random);
    ++state.SimGameCount;
    return drawing;
}

// Start and Re-Start: a run that was stopped (SimStopRequested) begins again from zero
// counts, and a run from zero drawings takes the current game; a continued run keeps
// its counts and its game. Returns true when the counts were reset.
bool beginSimulationRun(AnalysisState &state);

// The count at which the block that starts at `count` ends: the next multiple of
// SimProgressInterval, or `limit` when that comes first. Always above `count`, so a
// block makes at least one drawing.
constexpr qint64 nextSimulationStop(qint64 count, qint64 limit)
{
    const qint64 nextStep = (count / SimProgressInterval + 1) * SimProgressInterval;
    const qint64 stop = nextStep < limit ? nextStep : limit;
    return stop > count ? stop : count + 1;
}

// Makes drawings until SimGameCount reaches `until` (at least one drawing). The hot
// loop of the run: no window, text or allocation.
void simulateDrawings(AnalysisState &state, RandomSource &random, qint64 until);

} // namespace pbz
