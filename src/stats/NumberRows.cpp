#include "stats/NumberRows.h"

namespace pbz {

namespace {

template <int N> QVector<NumberRow> byCount(const Table<CountRank, N> &ranks, const Table<NumberTally, N> &tallies)
{
    QVector<NumberRow> rows;
    rows.reserve(N);
    for (int i = N; i >= 1; --i)
        rows.push_back({ranks[i].Number, ranks[i].Count, tallies[ranks[i].Number].LastDrawn});
    return rows;
}

template <int N> QVector<NumberRow> byDate(const Table<DateRank, N> &ranks)
{
    QVector<NumberRow> rows;
    rows.reserve(N);
    for (int i = 1; i <= N; ++i)
        rows.push_back({ranks[i].Number, ranks[i].Count, ranks[i].LastDrawn});
    return rows;
}

} // namespace

QVector<NumberRow> whiteHistoryRows(const AnalysisState &state)
{
    return byCount<WhiteBallCount>(state.WhiteByCount, state.WhiteTallies);
}

QVector<NumberRow> powerHistoryRows(const AnalysisState &state)
{
    return byCount<PowerBallCount>(state.PowerByCount, state.PowerTallies);
}

QVector<NumberRow> whiteOverdueRows(const AnalysisState &state)
{
    return byDate<WhiteBallCount>(state.WhiteByDate);
}

QVector<NumberRow> powerOverdueRows(const AnalysisState &state)
{
    return byDate<PowerBallCount>(state.PowerByDate);
}

} // namespace pbz
