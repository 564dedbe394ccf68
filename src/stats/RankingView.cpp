#include "stats/RankingView.h"

#include "stats/NumberRows.h"

#include <span>

namespace pbz {

namespace {

// The list rows of a history order. Each "Last Date" text is also kept rank by rank
// (index rows.size() is the most drawn) in `texts`, for the printed summary.
QVector<RankingRow> historyListRows(const QVector<NumberRow> &rows, std::span<QString> texts, const QLocale &locale)
{
    QVector<RankingRow> out;
    out.reserve(rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const NumberRow &row = rows[i];
        QString &text = texts[static_cast<size_t>(rows.size() - i)];
        text = FormatLastDrawn(row.lastDrawn, locale);
        out.push_back({QString::number(row.number), QString::number(row.count), text});
    }
    return out;
}

} // namespace

RankingView buildHistoryView(AnalysisState &state, const QLocale &locale)
{
    RankingView view;
    view.title = QStringLiteral("Top Previous PowerBall Winners");
    view.listTitle = QStringLiteral("Previous Winners by Most Picked");

    view.whiteRows = historyListRows(whiteHistoryRows(state), state.WhiteLastDrawnText, locale);
    view.powerRows = historyListRows(powerHistoryRows(state), state.PowerLastDrawnText, locale);
    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = view.whiteRows[k].number;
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
