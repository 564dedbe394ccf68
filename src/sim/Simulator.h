#pragma once

#include "stats/PBMain.h"
#include "stats/RandomSource.h"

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

// Draws one drawing and counts it: white ball j = 1..5 is floor(r * 53) + 1, drawn
// again while it equals an earlier ball of the drawing; then the Powerball is
// floor(r * 42) + 1. Adds 1 to the counts of the six numbers and to SimGameCount.
// Allocates nothing; everything is inline so a caller's loop keeps the generator in
// registers.
inline SimDrawing SimulateDrawing(AnalysisState &state, RandomSource &random)
{
    SimDrawing drawing;
    std::uint64_t drawn = 0; // bit w is set once white ball w is in this drawing
    for (int j = 0; j < 5; ++j) {
        std::uint32_t w;
        do {
            w = random.below(WhiteBallCount) + 1;
        } while (drawn & (std::uint64_t{1} << w));
        drawn |= std::uint64_t{1} << w;
        ++state.SimWhiteCounts[w];
        drawing.whites[j] = static_cast<qint16>(w);
    }
    const std::uint32_t p = random.below(PowerBallCount) + 1;
    ++state.SimPowerCounts[p];
    drawing.power = static_cast<qint16>(p);
    ++state.SimGameCount;
    return drawing;
}

// The count at which the block that starts at `count` ends: the next multiple of
// SimProgressInterval, or `limit` when that comes first. Always above `count`, so a
// block makes at least one drawing.
constexpr qint64 NextSimulationStop(qint64 count, qint64 limit)
{
    const qint64 nextStep = (count / SimProgressInterval + 1) * SimProgressInterval;
    const qint64 stop = nextStep < limit ? nextStep : limit;
    return stop > count ? stop : count + 1;
}

// Makes drawings until SimGameCount reaches `until` (at least one drawing). The hot
// loop of the run: no window, text or allocation.
void SimulateDrawings(AnalysisState &state, RandomSource &random, qint64 until);

} // namespace pbz
