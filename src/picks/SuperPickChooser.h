#pragma once

#include "picks/PowerPool.h"
#include "picks/WhitePool.h"

#include <array>

namespace pbz {

// One Super Pick, chosen step by step so that each white ball is chosen just before it
// is revealed. The constructor builds both pools (white first); nextWhite() chooses the
// next position's number; powerBall() chooses the Powerball.
class SuperPickChooser {
public:
    SuperPickChooser(const AnalysisState &state, RandomSource &random);

    // Chooses the white number of the next position (0 to 4): draws a slot
    // floor(r * 18) + 1 and draws again while its number is already in the pick. So
    // each free number wins in proportion to the slots that hold it. Call at most 5 times.
    qint16 nextWhite(RandomSource &random);
    // Chooses the Powerball: slot floor(r * 9) + 1, any slot accepted.
    qint16 powerBall(RandomSource &random);

    const WhitePool &whitePool() const { return m_whitePool; }
    const PowerPool &powerPool() const { return m_powerPool; }
    int whitesChosen() const { return m_chosen; }
    // The numbers and their slots, positions 0 to whitesChosen() - 1.
    const std::array<qint16, 5> &whites() const { return m_whites; }
    const std::array<int, 5> &whiteSlots() const { return m_whiteSlots; }
    int powerSlot() const { return m_powerSlot; }

private:
    WhitePool m_whitePool;
    PowerPool m_powerPool;
    std::array<qint16, 5> m_whites{};
    std::array<int, 5> m_whiteSlots{};
    int m_chosen = 0;
    int m_powerSlot = 0;
};

} // namespace pbz
