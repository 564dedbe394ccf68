#include "stats/SimResultsView.h"

#include <algorithm>
#include <span>

namespace pbz {

namespace {

void rankCounts(std::span<const qint32> counts, std::span<CountRank> ranks, int n, RandomSource &random)
{
    std::fill(ranks.begin(), ranks.end(), CountRank{});
    for (int i = 1; i <= n; ++i)
        ranks[i] = CountRank{static_cast<qint16>(i), counts[i]};
    RankByCount(1, n, ranks, random);
}

QVector<RankingRow> rowsOf(std::span<const CountRank> ranks, std::span<const NumberTally> tallies, int n,
                           const QLocale &locale)
{
    QVector<RankingRow> rows;
    rows.reserve(n);
    for (int k = n; k >= 1; --k) {
        const CountRank &rank = ranks[k];
        rows.push_back({QString::number(rank.Number), QString::number(rank.Count),
                        FormatLastDrawn(tallies[rank.Number].LastDrawn, locale)});
    }
    return rows;
}

} // namespace

RankingView buildSimResultsView(AnalysisState &state, RandomSource &random, const QLocale &locale)
{
    const Game game = state.simGame;
    rankCounts(state.SimWhiteCounts, state.SimWhiteByCount, game.whiteMax, random);
    rankCounts(state.SimPowerCounts, state.SimPowerByCount, game.powerMax, random);

    RankingView view;
    view.title = QStringLiteral("Top Numbers from Simulated Games");
    view.listTitle = QStringLiteral("Numbers sorted by most picked");
    view.whiteRows = rowsOf(state.SimWhiteByCount, state.WhiteTallies, game.whiteMax, locale);
    view.powerRows = rowsOf(state.SimPowerByCount, state.PowerTallies, game.powerMax, locale);
    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = QString::number(state.SimWhiteByCount[game.whiteMax - k].Number);
    view.ballRow[5] = QString::number(state.SimPowerByCount[game.powerMax].Number);
    return view;
}

} // namespace pbz
