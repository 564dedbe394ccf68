/*
 * Draws one ticket, rejecting repeated whites until five different ones are found.
 */
#include "picks/QuickPickDraw.h"

#include "stats/PBMain.h"

#include <algorithm>

namespace pbz {

QuickPickDraw drawQuickPick(RandomSource &random, const Game &game)
{
    QuickPickDraw pick;
    for (int i = 0; i < 5; ++i) {
        // Only the i whites already stored are searched, so the first draw always stands. The loop
        // can end only if whiteMax is at least 5.
        const auto earlier = pick.whites.begin();
        qint16 w;
        do
            w = RandomInRange(random, 1, game.whiteMax);
        while (std::find(earlier, earlier + i, w) != earlier + i);
        pick.whites[i] = w;
    }
    pick.powerBall = RandomInRange(random, 1, game.powerMax);
    return pick;
}

} // namespace pbz
