#include "stats/RankingView.h"

namespace pbz {

RankingView buildHistoryView(AnalysisState &state, const QLocale &locale)
{
    RankingView view;
    view.title = QStringLiteral("Top Previous PowerBall Winners");
    view.listTitle = QStringLiteral("Previous Winners by Most Picked");

    for (int i = WhiteBallCount; i >= 1; --i) {
        const CountRank &rank = state.WhiteByCount[i];
        state.WhiteLastDrawnText[i] = FormatLastDrawn(state.WhiteTallies[rank.Number].LastDrawn, locale);
        view.whiteRows.push_back(
            {QString::number(rank.Number), QString::number(rank.Count), state.WhiteLastDrawnText[i]});
    }
    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = QString::number(state.WhiteByCount[WhiteBallCount - k].Number);
    view.ballRow[5] = QString::number(state.PowerByCount[PowerBallCount].Number);

    for (int i = PowerBallCount; i >= 1; --i) {
        const CountRank &rank = state.PowerByCount[i];
        state.PowerLastDrawnText[i] = FormatLastDrawn(state.PowerTallies[rank.Number].LastDrawn, locale);
        view.powerRows.push_back(
            {QString::number(rank.Number), QString::number(rank.Count), state.PowerLastDrawnText[i]});
    }
    return view;
}

QString historyGamesCaption(const AnalysisState &state)
{
    return QStringLiteral("History Games: ") + QString::number(state.HistoryGameCount);
}

QString historyWindowCaption(const AnalysisState &state, const QLocale &locale)
{
    if (state.LastGameDate <= zeroDate())
        return QStringLiteral("PowerBall - No Results Yet");
    return QStringLiteral("PowerBall - Results thru ") + shortDateText(state.LastGameDate, locale);
}

} // namespace pbz
