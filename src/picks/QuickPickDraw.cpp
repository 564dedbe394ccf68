#include "picks/QuickPickDraw.h"

#include <algorithm>

namespace pbz {

QuickPickDraw drawQuickPick(RandomSource &random, const Game &game)
{
    QuickPickDraw pick;
    for (int i = 0; i < 5; ++i) {
        const auto earlier = pick.whites.begin();
        qint16 w;
        do
            w = static_cast<qint16>(random.below(static_cast<std::uint32_t>(game.whiteMax)) + 1);
        while (std::find(earlier, earlier + i, w) != earlier + i);
        pick.whites[i] = w;
    }
    pick.powerBall = static_cast<qint16>(random.below(static_cast<std::uint32_t>(game.powerMax)) + 1);
    return pick;
}

} // namespace pbz
