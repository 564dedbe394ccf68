#pragma once

#include "services/RandomSource.h"

#include <QtGlobal>
#include <array>

namespace pbz {

// One Quick Pick: five different white numbers (1 to 53) in the order drawn, and a
// Powerball (1 to 42) drawn independently, so it may equal a white number.
struct QuickPickDraw {
    std::array<qint16, 5> whites{};
    qint16 powerBall = 0;
};

// Draws a Quick Pick: each white is floor(r * 53) + 1, drawn again while it equals an
// earlier one; then the Powerball floor(r * 42) + 1. All draws come before any reveal.
QuickPickDraw drawQuickPick(RandomSource &random);

} // namespace pbz
