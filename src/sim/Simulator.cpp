#include "sim/Simulator.h"

namespace pbz {

void SimulateDrawings(AnalysisState &state, RandomSource &random, qint64 until)
{
    // A local copy of the generator lives in registers for the whole block; the counters
    // cannot alias it.
    RandomSource local = random;
    do {
        SimulateDrawing(state, local);
    } while (state.SimGameCount < until);
    random = local;
}

} // namespace pbz
