#pragma once

#include "stats/PBMain.h"

namespace pbz {

// Super Pick draws its middle rows of a count ranking from MiddleRows rows that start a
// third of the way up: row middleRowsFirst(n) to middleRowsFirst(n) + 15 of n rows.
// Rows 18 to 33 of 53 and 14 to 29 of 42, as designed; 23 to 38 of 69 and 9 to 24 of 26.
constexpr std::uint32_t MiddleRows = 16;
int middleRowsFirst(int rows);

// Super Pick's 18 candidate white numbers of the current game, slots 1 to 18. Odd slots
// 1 to 11 hold the six most drawn numbers and even slots 2 to 12 the six longest not
// drawn; slots 13, 15 and 17 hold numbers from random middle rows of the count ranking
// (rows 18 to 33 of 53) and slots 14, 16 and 18 random numbers of the game. Slots may
// repeat a number; it is then that much more likely to win.
class WhitePool {
public:
    static constexpr int SlotCount = 18;

    // Reads the rankings of a completed history scan. Draws six values, in this order:
    // the row of slot 13, the number of slot 14, the row of slot 15, and so on.
    WhitePool(const AnalysisState &state, RandomSource &random);

    qint16 operator[](int slot) const { return m_slots[slot]; }
    const Table<qint16, SlotCount> &table() const { return m_slots; }

private:
    Table<qint16, SlotCount> m_slots{};
};

} // namespace pbz
