#pragma once

#include "stats/PBMain.h"

namespace pbz {

// Super Pick's 9 candidate Powerballs of the current game, slots 1 to 9, in groups of
// three: the k-th most drawn, the k-th longest not drawn, and a number from a random
// middle row of the count ranking (rows 14 to 29 of 42, see middleRowsFirst). Slots may
// repeat a number.
class PowerPool {
public:
    static constexpr int SlotCount = 9;

    // Reads the rankings of a completed history scan; draws the rows of slots 3, 6, 9.
    PowerPool(const AnalysisState &state, RandomSource &random);

    qint16 operator[](int slot) const { return m_slots[slot]; }
    const Table<qint16, SlotCount> &table() const { return m_slots; }

private:
    Table<qint16, SlotCount> m_slots{};
};

} // namespace pbz
