#include "sim/Simulator.h"

namespace pbz {

void simulateDrawings(AnalysisState &state, RandomSource &random, qint64 until)
{
    // The generator and the drawing count live in registers for the whole block.
    RandomSource local = random;
    qint32 *const whiteCounts = state.SimWhiteCounts.data() + 1;
    qint32 *const powerCounts = state.SimPowerCounts.data() + 1;
    const auto whiteMax = static_cast<std::uint32_t>(state.simGame.whiteMax);
    const auto powerMax = static_cast<std::uint32_t>(state.simGame.powerMax);
    qint64 count = state.SimGameCount;
    do {
        drawAndCount(whiteCounts, powerCounts, whiteMax, powerMax, local);
    } while (++count < until);
    state.SimGameCount = count;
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
