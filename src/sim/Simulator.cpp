#include "sim/Simulator.h"

namespace pbz {

namespace {

template <bool Folded> void drawBlock(SimTally &tally, RandomSource &random, qint64 count, SimRanges ranges)
{
    // The generator lives in registers for the whole block.
    RandomSource local = random;
    qint32 *const whiteCounts = tally.whites.data() + 1;
    qint32 *const powerCounts = tally.powers.data() + 1;
    for (qint64 n = 0; n < count; ++n)
        detail::drawAndCount<Folded>(whiteCounts, powerCounts, ranges, local);
    tally.games += count;
    random = local;
}

} // namespace

void drawDrawings(SimTally &tally, RandomSource &random, qint64 count, SimRanges ranges)
{
    if (ranges.whiteMax <= 64)
        drawBlock<false>(tally, random, count, ranges);
    else
        drawBlock<true>(tally, random, count, ranges);
}

bool beginSimulationRun(AnalysisState &state)
{
    const bool reset = state.SimStopRequested;
    if (reset) {
        state.SimGameCount = 0;
        state.SimWhiteCounts.fill(0);
        state.SimPowerCounts.fill(0);
        state.SimStopRequested = false;
    }
    if (state.SimGameCount == 0)
        state.simGame = state.currentGame;
    return reset;
}

void addTally(AnalysisState &state, const SimTally &tally, SimRanges ranges)
{
    Q_ASSERT(ranges.whiteMax < state.SimWhiteCounts.size() && ranges.powerMax < state.SimPowerCounts.size());
    for (std::uint32_t w = 1; w <= ranges.whiteMax; ++w)
        state.SimWhiteCounts[w] += tally.whites[w];
    for (std::uint32_t p = 1; p <= ranges.powerMax; ++p)
        state.SimPowerCounts[p] += tally.powers[p];
    state.SimGameCount += tally.games;
}

} // namespace pbz
