#pragma once

#include "stats/PBMain.h"
#include "stats/RankingView.h"

#include <QLocale>

namespace pbz {

// The results of a simulation run over the run's game (simGame): copies SimWhiteCounts
// and SimPowerCounts into
// SimWhiteByCount and SimPowerByCount, ranks them with RankByCount and builds the view,
// most drawn first. "Won" is the simulated count; "Last Date" is the history's
// last-drawn date of the number. WhiteLastDrawnText and PowerLastDrawnText (the printed
// summary's texts) are left as they are.
RankingView buildSimResultsView(AnalysisState &state, RandomSource &random, const QLocale &locale = QLocale());

} // namespace pbz
