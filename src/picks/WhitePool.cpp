/*
 * Fills the 18 white candidates, first the twelve ranked ones, then three pairs that depend on
 * chance.
 */
#include "picks/WhitePool.h"

#include "stats/PBMain.h"

namespace pbz {

int middleRowsFirst(int rows)
{
    return (rows + 1) / 3;
}

WhitePool::WhitePool(const AnalysisState &state, RandomSource &random)
{
    const int whites = state.currentGame.whiteMax;
    for (int k = 1; k <= 6; ++k) {
        // Rows are read from the top of the ascending count ranking: of 53 rows, k = 1 puts row 53
        // in slot 1 and k = 6 puts row 48 in slot 11.
        m_slots[2 * k - 1] = state.WhiteByCount[whites + 1 - k].Number;
        m_slots[2 * k] = state.WhiteByDate[k].Number;
    }
    const int first = middleRowsFirst(whites);
    for (int k = 1; k <= 3; ++k) {
        // The row is drawn before the number of the next slot; swapping them would change the pool
        // that a given random sequence produces.
        const int row = static_cast<int>(random.below(MiddleRows)) + first;
        m_slots[11 + 2 * k] = state.WhiteByCount[row].Number;
        m_slots[12 + 2 * k] = RandomInRange(random, 1, whites);
    }
}

} // namespace pbz
