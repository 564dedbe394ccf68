#include "stats/SimResultsView.h"

namespace pbz {

namespace {

template <int N> void rankCounts(const Table<qint32, N> &counts, Table<CountRank, N> &ranks, RandomSource &random)
{
    for (int i = 1; i <= N; ++i)
        ranks[i] = CountRank{static_cast<qint16>(i), counts[i]};
    RankByCount(1, N, ranks, random);
}

template <int N>
QVector<RankingRow> rowsOf(const Table<CountRank, N> &ranks, const Table<NumberTally, N> &tallies,
                           const QLocale &locale)
{
    QVector<RankingRow> rows;
    rows.reserve(N);
    for (int k = N; k >= 1; --k) {
        const CountRank &rank = ranks[k];
        rows.push_back({QString::number(rank.Number), QString::number(rank.Count),
                        FormatLastDrawn(tallies[rank.Number].LastDrawn, locale)});
    }
    return rows;
}

} // namespace

RankingView buildSimResultsView(AnalysisState &state, RandomSource &random, const QLocale &locale)
{
    rankCounts<WhiteBallCount>(state.SimWhiteCounts, state.SimWhiteByCount, random);
    rankCounts<PowerBallCount>(state.SimPowerCounts, state.SimPowerByCount, random);

    RankingView view;
    view.title = QStringLiteral("Top Numbers from Simulated Games");
    view.listTitle = QStringLiteral("Numbers sorted by most picked");
    view.whiteRows = rowsOf<WhiteBallCount>(state.SimWhiteByCount, state.WhiteTallies, locale);
    view.powerRows = rowsOf<PowerBallCount>(state.SimPowerByCount, state.PowerTallies, locale);
    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = QString::number(state.SimWhiteByCount[WhiteBallCount - k].Number);
    view.ballRow[5] = QString::number(state.SimPowerByCount[PowerBallCount].Number);
    return view;
}

} // namespace pbz
