#include "picks/QuickPickDraw.h"

#include "stats/PBMain.h"

#include <algorithm>

namespace pbz {

QuickPickDraw drawQuickPick(RandomSource &random)
{
    QuickPickDraw pick;
    for (int i = 0; i < 5; ++i) {
        const auto earlier = pick.whites.begin();
        qint16 w;
        do
            w = static_cast<qint16>(random.below(WhiteBallCount) + 1);
        while (std::find(earlier, earlier + i, w) != earlier + i);
        pick.whites[i] = w;
    }
    pick.powerBall = static_cast<qint16>(random.below(PowerBallCount) + 1);
    return pick;
}

} // namespace pbz
