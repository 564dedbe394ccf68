#include "stats/RankingView.h"

#include "stats/NumberRows.h"

namespace pbz {

RankingView buildHistoryView(AnalysisState &state, const QLocale &locale)
{
    RankingView view;
    view.title = QStringLiteral("Top Previous PowerBall Winners");
    view.listTitle = QStringLiteral("Previous Winners by Most Picked");

    // The texts are kept rank by rank (index N is the most drawn) for the printed summary.
    const QVector<NumberRow> whites = whiteHistoryRows(state);
    for (int i = 0; i < whites.size(); ++i) {
        const NumberRow &row = whites[i];
        QString &text = state.WhiteLastDrawnText[WhiteBallCount - i];
        text = FormatLastDrawn(row.lastDrawn, locale);
        view.whiteRows.push_back({QString::number(row.number), QString::number(row.count), text});
    }
    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = view.whiteRows[k].number;

    const QVector<NumberRow> powers = powerHistoryRows(state);
    for (int i = 0; i < powers.size(); ++i) {
        const NumberRow &row = powers[i];
        QString &text = state.PowerLastDrawnText[PowerBallCount - i];
        text = FormatLastDrawn(row.lastDrawn, locale);
        view.powerRows.push_back({QString::number(row.number), QString::number(row.count), text});
    }
    view.ballRow[5] = view.powerRows[0].number;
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
