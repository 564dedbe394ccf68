#include "sim/Simulator.h"

namespace pbz {

void simulateDrawings(AnalysisState &state, RandomSource &random, qint64 until)
{
    // The generator and the drawing count live in registers for the whole block.
    RandomSource local = random;
    qint32 *const whiteCounts = state.SimWhiteCounts.data() + 1;
    qint32 *const powerCounts = state.SimPowerCounts.data() + 1;
    qint64 count = state.SimGameCount;
    do {
        drawAndCount(whiteCounts, powerCounts, local);
    } while (++count < until);
    state.SimGameCount = count;
    random = local;
}

} // namespace pbz
