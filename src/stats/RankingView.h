#pragma once

#include "stats/PBMain.h"

#include <QLocale>
#include <QString>
#include <QVector>
#include <array>

namespace pbz {

// One row of the main window's lists: the number, "Won" and "Last Date".
struct RankingRow {
    QString number;
    QString won;
    QString lastDate;

    friend bool operator==(const RankingRow &, const RankingRow &) = default;
};

// What a view puts in the main window: the two title labels (Label7, Label8), the
// captions of the ball row (Label1(0..5)) and the rows of both lists.
struct RankingView {
    QString title;
    QString listTitle;
    std::array<QString, 6> ballRow;
    QVector<RankingRow> whiteRows;
    QVector<RankingRow> powerRows;
};

// The history ranking of the current game, most drawn first. Writes WhiteLastDrawnText and
// PowerLastDrawnText rank by rank, for the printed summary.
RankingView buildHistoryView(AnalysisState &state, const QLocale &locale = QLocale());

// "History Games: N"
QString historyGamesCaption(const AnalysisState &state);

// "PowerBall - Results thru <LastGameDate>"
QString historyWindowCaption(const AnalysisState &state, const QLocale &locale = QLocale());

} // namespace pbz
