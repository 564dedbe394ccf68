#pragma once

#include "services/RandomSource.h"
#include "store/RuleEras.h"

#include <QtGlobal>
#include <array>

namespace pbz {

// One Quick Pick: five different white numbers (1 to whiteMax) in the order drawn, and a
// Powerball (1 to powerMax) drawn independently, so it may equal a white number.
struct QuickPickDraw {
    std::array<qint16, 5> whites{};
    qint16 powerBall = 0;
};

// Draws a Quick Pick of `game` (the current game): each white is floor(r * whiteMax) + 1,
// drawn again while it equals an earlier one; then the Powerball floor(r * powerMax) + 1.
// All draws come before any reveal.
QuickPickDraw drawQuickPick(RandomSource &random, const Game &game = DesignGame);

} // namespace pbz
