#include "picks/SuperPickChooser.h"

#include <algorithm>

namespace pbz {

SuperPickChooser::SuperPickChooser(const AnalysisState &state, RandomSource &random)
    : m_whitePool(state, random)
    , m_powerPool(state, random)
{
}

qint16 SuperPickChooser::nextWhite(RandomSource &random)
{
    Q_ASSERT(m_chosen < 5);
    const auto shown = m_whites.begin();
    int slot;
    // The pool holds at least six different numbers (slots 1, 3, ... 11 come from six
    // different ranking rows), so a free one is always there to be drawn.
    do
        slot = static_cast<int>(random.below(WhitePool::SlotCount)) + 1;
    while (std::find(shown, shown + m_chosen, m_whitePool[slot]) != shown + m_chosen);
    m_whiteSlots[m_chosen] = slot;
    m_whites[m_chosen] = m_whitePool[slot];
    return m_whites[m_chosen++];
}

qint16 SuperPickChooser::powerBall(RandomSource &random)
{
    m_powerSlot = static_cast<int>(random.below(PowerPool::SlotCount)) + 1;
    return m_powerPool[m_powerSlot];
}

} // namespace pbz
