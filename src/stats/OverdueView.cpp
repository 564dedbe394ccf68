#include "stats/OverdueView.h"

namespace pbz {

RankingView buildOverdueView(const AnalysisState &state, const QLocale &locale)
{
    RankingView view;
    view.title = QStringLiteral("Numbers and PB Most Overdue");
    view.listTitle = QStringLiteral("Overdue Numbers History");

    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = QString::number(state.WhiteByDate[k + 1].Number);
    view.ballRow[5] = QString::number(state.PowerByDate[1].Number);

    view.whiteRows.reserve(WhiteBallCount);
    for (int i = 1; i <= WhiteBallCount; ++i) {
        const DateRank &rank = state.WhiteByDate[i];
        view.whiteRows.push_back(
            {QString::number(rank.Number), QString::number(rank.Count), shortDateText(rank.LastDrawn, locale)});
    }
    view.powerRows.reserve(PowerBallCount);
    for (int i = 1; i <= PowerBallCount; ++i) {
        const DateRank &rank = state.PowerByDate[i];
        view.powerRows.push_back({QString::number(rank.Number), QString::number(rank.Count),
                                  FormatLastDrawn(state.PowerTallies[rank.Number].LastDrawn, locale)});
    }
    return view;
}

} // namespace pbz
