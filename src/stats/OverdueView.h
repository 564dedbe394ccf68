#pragma once

#include "stats/RankingView.h"

namespace pbz {

// The overdue ranking of the current game: both lists from the number last drawn longest ago, the five most
// overdue white numbers and the most overdue Powerball in the ball row. The white list
// shows every date as plain text (a never-drawn number shows the zero date's text);
// the Powerball list reads "Never" on or before the cut-off. Reads the date rankings of
// the last scan and writes nothing.
RankingView buildOverdueView(const AnalysisState &state, const QLocale &locale = QLocale());

} // namespace pbz
