#include "stats/OverdueView.h"

#include "stats/NumberRows.h"

namespace pbz {

RankingView buildOverdueView(const AnalysisState &state, const QLocale &locale)
{
    RankingView view;
    view.title = QStringLiteral("Numbers and PB Most Overdue");
    view.listTitle = QStringLiteral("Overdue Numbers History");

    for (const NumberRow &row : whiteOverdueRows(state))
        view.whiteRows.push_back(
            {QString::number(row.number), QString::number(row.count), shortDateText(row.lastDrawn, locale)});
    // A Powerball's date follows the history view's rule ("Never" for an old zero date).
    for (const NumberRow &row : powerOverdueRows(state))
        view.powerRows.push_back(
            {QString::number(row.number), QString::number(row.count), FormatLastDrawn(row.lastDrawn, locale)});
    for (int k = 0; k < 5; ++k)
        view.ballRow[k] = view.whiteRows[k].number;
    view.ballRow[5] = view.powerRows[0].number;
    return view;
}

} // namespace pbz
