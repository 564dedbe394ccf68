#pragma once

#include "stats/PrizeTiers.h"
#include "store/Drawing.h"
#include "store/DrawingHistory.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <functional>

namespace pbz {

// One drawing predicted: the Super Pick made from the drawings strictly before its date,
// the Quick Pick, and how each scored against it.
struct BacktestPrediction {
    Drawing drawn;
    std::array<int, 5> superWhites{};
    int superPower = 0;
    std::array<int, 5> quickWhites{};
    int quickPower = 0;
    int superMatches = 0, quickMatches = 0; // white numbers matched
    bool superPowerMatched = false, quickPowerMatched = false;
};

// A 95% interval.
struct Interval {
    double low = 0;
    double high = 0;
    bool contains(double value) const { return low <= value && value <= high; }
};

// How one method did over all predictions.
struct MethodFigures {
    double meanMatches = 0; // white numbers matched per drawing
    Interval matchesInterval;
    int prizeHits = 0; // drawings in which the pick won a prize of any tier
    double hitRate = 0;
    Interval hitInterval; // Wilson score interval
    int powerHits = 0;
    std::array<int, PrizeTierCount> tierHits{};
};

struct BacktestResult {
    bool ok = false;
    bool cancelled = false;
    QString error; // why no backtest was run

    quint64 seed = 0;
    Game game;           // the current game
    int warmup = 0;      // drawings of the current game left out at its start
    int predictions = 0; // drawings predicted
    QDate first, last;   // the first and the last drawing predicted
    MethodFigures superPick, quickPick;
    double chanceMatches = 0; // 25 / whiteMax: white numbers matched per drawing by chance
    double chanceHitRate = 0; // 1 / the odds of any prize
    // Super Pick less Quick Pick, drawing by drawing (paired), with 95% intervals.
    double matchesDifference = 0;
    Interval matchesDifferenceInterval;
    double hitDifference = 0;
    Interval hitDifferenceInterval;
    // One sentence saying what the figures show.
    QString verdict;

    QVector<BacktestPrediction> details; // oldest first
};

// Drawings of the current game left out at its start: a Super Pick needs a history.
inline constexpr int BacktestWarmup = 100;

// The seed of a backtest unless the user gives another: a run repeats unless told otherwise.
inline constexpr quint64 BacktestDefaultSeed = 1;

// Called after each prediction; return false to cancel.
using BacktestProgress = std::function<bool(int done, int total)>;

// Backtests Super Pick against Quick Pick on the drawings of `history`. For every drawing of the current
// game after the first `warmup`, a Super Pick is made from the rankings of all drawings
// dated strictly before it, as Load History would have ranked them that day, and a Quick
// Pick of the game is drawn. Each prediction takes its own random streams, seeded from
// `seed` and its date, so the same seed and drawings give the same figures, and a
// prediction never depends on a drawing on or after its date.
BacktestResult runBacktest(const DrawingHistory &history, quint64 seed, const BacktestProgress &progress = {},
                           int warmup = BacktestWarmup);

// The fewest predictions whose 95% intervals the verdict trusts in `game`. The white
// numbers one pick matches are skewed (mostly none), and the interval of their mean rests
// on the normal law; by Cochran's rule that holds from 25 times the squared skewness of one
// pick's matches: 45 drawings with white balls 1 to 69, 30 with 1 to 53. Below it the
// verdict says there are too few drawings to tell.
int backtestMinimumPredictions(const Game &game);

// Whether the result has enough predictions for its 95% intervals
// (backtestMinimumPredictions); below it no interval is shown.
bool backtestIntervalsHold(const BacktestResult &result);

// The sentence of the result, from its figures.
QString backtestVerdict(const BacktestResult &result);

} // namespace pbz
