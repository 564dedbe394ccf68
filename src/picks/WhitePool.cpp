#include "picks/WhitePool.h"

namespace pbz {

WhitePool::WhitePool(const AnalysisState &state, RandomSource &random)
{
    for (int k = 1; k <= 6; ++k) {
        m_slots[2 * k - 1] = state.WhiteByCount[WhiteBallCount + 1 - k].Number;
        m_slots[2 * k] = state.WhiteByDate[k].Number;
    }
    for (int k = 1; k <= 3; ++k) {
        const int row = static_cast<int>(random.below(16)) + 18;
        m_slots[11 + 2 * k] = state.WhiteByCount[row].Number;
        m_slots[12 + 2 * k] = static_cast<qint16>(random.below(WhiteBallCount) + 1);
    }
}

} // namespace pbz
