#include "sim/Simulator.h"

namespace pbz {

namespace {

template <class Drawn> qint64 drawBlock(AnalysisState &state, RandomSource &random, qint64 count, qint64 until)
{
    qint32 *const whiteCounts = state.SimWhiteCounts.data() + 1;
    qint32 *const powerCounts = state.SimPowerCounts.data() + 1;
    const auto whiteMax = static_cast<std::uint32_t>(state.simGame.whiteMax);
    const auto powerMax = static_cast<std::uint32_t>(state.simGame.powerMax);
    do {
        drawAndCount<Drawn>(whiteCounts, powerCounts, whiteMax, powerMax, random);
    } while (++count < until);
    return count;
}

} // namespace

void simulateDrawings(AnalysisState &state, RandomSource &random, qint64 until)
{
    // The generator, the ranges and the drawing count live in registers for the whole
    // block; the bit set is the faster duplicate test where the game's balls fit in it.
    RandomSource local = random;
    state.SimGameCount = state.simGame.whiteMax <= 64
                             ? drawBlock<detail::BallBits>(state, local, state.SimGameCount, until)
                             : drawBlock<detail::EarlierBalls>(state, local, state.SimGameCount, until);
    random = local;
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

} // namespace pbz
