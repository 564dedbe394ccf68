/*
 * Turns the rankings of a scanned state into display rows. The public functions pick the white or
 * Powerball tables and the current game's range, and two helpers walk the ranks, counts from the
 * top down and dates from the bottom up.
 */
#include "stats/NumberRows.h"

#include <span>

namespace pbz {

namespace {

// Ranks n down to 1.
QVector<NumberRow> byCount(std::span<const CountRank> ranks, std::span<const NumberTally> tallies, int n)
{
    QVector<NumberRow> rows;
    rows.reserve(n);
    // Ranks start at 1, so the span needs n + 1 elements. Tallies are indexed by ball number, not
    // by rank.
    for (int i = n; i >= 1; --i)
        rows.push_back({ranks[i].Number, ranks[i].Count, tallies[ranks[i].Number].LastDrawn});
    return rows;
}

// Ranks 1 to n.
QVector<NumberRow> byDate(std::span<const DateRank> ranks, int n)
{
    QVector<NumberRow> rows;
    rows.reserve(n);
    for (int i = 1; i <= n; ++i)
        rows.push_back({ranks[i].Number, ranks[i].Count, ranks[i].LastDrawn});
    // A DateRank carries its own date, so no tally is looked up.
    return rows;
}

} // namespace

QVector<NumberRow> whiteHistoryRows(const AnalysisState &state)
{
    return byCount(state.WhiteByCount, state.WhiteTallies, state.currentGame.whiteMax);
}

QVector<NumberRow> powerHistoryRows(const AnalysisState &state)
{
    return byCount(state.PowerByCount, state.PowerTallies, state.currentGame.powerMax);
}

QVector<NumberRow> whiteOverdueRows(const AnalysisState &state)
{
    return byDate(state.WhiteByDate, state.currentGame.whiteMax);
}

QVector<NumberRow> powerOverdueRows(const AnalysisState &state)
{
    return byDate(state.PowerByDate, state.currentGame.powerMax);
}

} // namespace pbz
