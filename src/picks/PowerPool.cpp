#include "picks/PowerPool.h"

namespace pbz {

PowerPool::PowerPool(const AnalysisState &state, RandomSource &random)
{
    for (int k = 1; k <= 3; ++k) {
        m_slots[3 * k - 2] = state.PowerByCount[PowerBallCount + 1 - k].Number;
        m_slots[3 * k - 1] = state.PowerByDate[k].Number;
        const int row = static_cast<int>(random.below(16)) + 14;
        m_slots[3 * k] = state.PowerByCount[row].Number;
    }
}

} // namespace pbz
