/*
 * Fills the nine Powerball candidates from the count and date rankings, one group of three per
 * pass.
 */
#include "picks/PowerPool.h"

#include "picks/WhitePool.h"

namespace pbz {

PowerPool::PowerPool(const AnalysisState &state, RandomSource &random)
{
    const int powers = state.currentGame.powerMax;
    const int first = middleRowsFirst(powers);
    for (int k = 1; k <= 3; ++k) {
        // The count ranking ascends, so the most drawn number is in the last row: of 42 rows, k =
        // 1 reads row 42 into slot 1 and k = 3 reads row 40 into slot 7.
        m_slots[3 * k - 2] = state.PowerByCount[powers + 1 - k].Number;
        m_slots[3 * k - 1] = state.PowerByDate[k].Number;
        const int row = static_cast<int>(random.below(MiddleRows)) + first;
        m_slots[3 * k] = state.PowerByCount[row].Number;
    }
}

} // namespace pbz
