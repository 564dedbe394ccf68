#include "tickets/Backtest.h"

#include "picks/QuickPickDraw.h"
#include "picks/SuperPickChooser.h"
#include "stats/PBMain.h"
#include "store/PickStore.h"

#include <QLocale>
#include <QStringList>
#include <cmath>
#include <memory>

namespace pbz {

namespace {

constexpr double Z95 = 1.959963984540054;

// The seed of one prediction's random stream: the run's seed, the drawing's date and
// which stream (Super Pick or Quick Pick). RandomSource spreads it with splitmix64.
quint64 streamSeed(quint64 seed, const QDate &date, int stream)
{
    return seed * 0x9e3779b97f4a7c15ULL ^
           (static_cast<quint64>(date.toJulianDay()) << 2 | static_cast<quint64>(stream));
}

Interval meanInterval(double sum, double sumSquares, int n, double *mean)
{
    *mean = sum / n;
    const double variance = n > 1 ? std::max(0.0, (sumSquares - sum * sum / n) / (n - 1)) : 0.0;
    const double half = Z95 * std::sqrt(variance / n);
    return {*mean - half, *mean + half};
}

Interval wilsonInterval(int hits, int n)
{
    const double p = static_cast<double>(hits) / n;
    const double z2 = Z95 * Z95;
    const double centre = (p + z2 / (2.0 * n)) / (1 + z2 / n);
    const double half = Z95 * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / (1 + z2 / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Sums for one method's figures.
struct Sums {
    double matches = 0, matchesSquared = 0;
    MethodFigures figures;

    void add(int whites, bool power)
    {
        matches += whites;
        matchesSquared += whites * whites;
        if (power)
            ++figures.powerHits;
        if (const auto tier = prizeTierFor(whites, power)) {
            ++figures.prizeHits;
            ++figures.tierHits[static_cast<int>(*tier)];
        }
    }
    MethodFigures finish(int n)
    {
        figures.matchesInterval = meanInterval(matches, matchesSquared, n, &figures.meanMatches);
        figures.hitRate = static_cast<double>(figures.prizeHits) / n;
        figures.hitInterval = wilsonInterval(figures.prizeHits, n);
        return figures;
    }
};

QString two(double value)
{
    return QLocale::c().toString(value, 'f', 2);
}

QString percent(double rate)
{
    return QLocale::c().toString(rate * 100, 'f', 1) + QLatin1Char('%');
}

} // namespace

BacktestResult runBacktest(const DrawingHistory &history, quint64 seed, const BacktestProgress &progress, int warmup)
{
    const QVector<Drawing> &drawings = history.drawings();
    const Game game = history.currentGame();
    BacktestResult result;
    result.seed = seed;
    result.game = game;
    result.warmup = warmup = std::max(warmup, 1);

    const int start = history.currentGameStart();
    const int ofGame = static_cast<int>(drawings.size()) - start;
    if (ofGame <= warmup) {
        result.error = QStringLiteral("The backtest needs more than %1 drawings of the current game (white balls 1 "
                                      "to %2, Powerball 1 to %3); the database holds %4.")
                           .arg(warmup)
                           .arg(game.whiteMax)
                           .arg(game.powerMax)
                           .arg(ofGame);
        return result;
    }

    // The state the Super Pick reads: the tallies of every drawing before the one
    // predicted, added as the predictions move on; the rankings rebuilt each time.
    auto state = std::make_unique<AnalysisState>();
    SpanTallies tallies;
    int counted = 0;
    QDate latest;
    const int total = ofGame - warmup;
    Sums superSums, quickSums;
    double diffSum = 0, diffSquares = 0, hitDiffSum = 0, hitDiffSquares = 0;
    result.details.reserve(total);

    for (int i = start + warmup; i < drawings.size(); ++i) {
        const Drawing &target = drawings[i];
        int before = counted;
        while (before < drawings.size() && drawings[before].gameDate < target.gameDate)
            ++before;
        if (before > counted) {
            history.addTallies(counted, before, tallies);
            SetHistoryTallies(*state, tallies);
            latest = drawings[before - 1].gameDate;
            counted = before;
        }
        BacktestPrediction p;
        p.drawn = target;

        RandomSource superRandom(streamSeed(seed, target.gameDate, 1));
        RankTallies(*state, latest, superRandom);
        SuperPickChooser chooser(*state, superRandom);
        for (int k = 0; k < 5; ++k)
            p.superWhites[k] = chooser.nextWhite(superRandom);
        p.superPower = chooser.powerBall(superRandom);

        RandomSource quickRandom(streamSeed(seed, target.gameDate, 2));
        const QuickPickDraw quick = drawQuickPick(quickRandom, game);
        for (int k = 0; k < 5; ++k)
            p.quickWhites[k] = quick.whites[k];
        p.quickPower = quick.powerBall;

        p.superMatches = whiteMatches(p.superWhites, target.whites);
        p.quickMatches = whiteMatches(p.quickWhites, target.whites);
        p.superPowerMatched = p.superPower == target.powerBall;
        p.quickPowerMatched = p.quickPower == target.powerBall;
        superSums.add(p.superMatches, p.superPowerMatched);
        quickSums.add(p.quickMatches, p.quickPowerMatched);
        const int diff = p.superMatches - p.quickMatches;
        diffSum += diff;
        diffSquares += diff * diff;
        const int hitDiff = (prizeTierFor(p.superMatches, p.superPowerMatched) ? 1 : 0) -
                            (prizeTierFor(p.quickMatches, p.quickPowerMatched) ? 1 : 0);
        hitDiffSum += hitDiff;
        hitDiffSquares += hitDiff * hitDiff;
        result.details.push_back(p);

        if (progress && !progress(static_cast<int>(result.details.size()), total)) {
            result.cancelled = true;
            result.details.clear();
            return result;
        }
    }

    const int n = static_cast<int>(result.details.size());
    result.predictions = n;
    result.first = result.details.front().drawn.gameDate;
    result.last = result.details.back().drawn.gameDate;
    result.superPick = superSums.finish(n);
    result.quickPick = quickSums.finish(n);
    result.chanceMatches = 25.0 / game.whiteMax;
    result.chanceHitRate = 1.0 / anyPrizeOdds(game.whiteMax, game.powerMax);
    result.matchesDifferenceInterval = meanInterval(diffSum, diffSquares, n, &result.matchesDifference);
    result.hitDifferenceInterval = meanInterval(hitDiffSum, hitDiffSquares, n, &result.hitDifference);
    result.verdict = backtestVerdict(result);
    result.ok = true;
    return result;
}

int backtestMinimumPredictions(const Game &game)
{
    // The white numbers a pick matches follow the hypergeometric law of 5 drawn from W
    // with 5 marked; its skewness is (W - 10)^2 sqrt(W - 1) / (5 (W - 5) (W - 2)).
    const double w = game.whiteMax;
    const double skewness = (w - 10) * (w - 10) * std::sqrt(w - 1) / (5 * (w - 5) * (w - 2));
    return static_cast<int>(std::ceil(25 * skewness * skewness));
}

bool backtestIntervalsHold(const BacktestResult &r)
{
    return r.predictions >= backtestMinimumPredictions(r.game);
}

QString backtestVerdict(const BacktestResult &r)
{
    const MethodFigures &s = r.superPick;
    const MethodFigures &q = r.quickPick;
    const QString figures =
        QStringLiteral("Over %1, Super Pick matched %2 white numbers a drawing and Quick Pick %3 (%4 by "
                       "chance), and won a prize in %5 and %6 of them (%7 by chance)")
            .arg(r.predictions == 1
                     ? QStringLiteral("1 drawing")
                     : QStringLiteral("%1 drawings")
                           .arg(QLocale(QLocale::English, QLocale::UnitedStates).toString(r.predictions)),
                 two(s.meanMatches), two(q.meanMatches), two(r.chanceMatches), percent(s.hitRate), percent(q.hitRate),
                 percent(r.chanceHitRate));
    const int minimum = backtestMinimumPredictions(r.game);
    if (r.predictions < minimum)
        return figures + QStringLiteral(": too few drawings to tell a difference from chance or between the two; the "
                                        "95% intervals hold from %1 drawings on.")
                             .arg(minimum);

    // Six comparisons: the two methods with each other, and each with chance, on the
    // white numbers matched and on the prizes won.
    QStringList found;
    const auto range = [](const Interval &i, bool asPercent) {
        return asPercent ? QStringLiteral("%1 to %2").arg(percent(i.low), percent(i.high))
                         : QStringLiteral("%1 to %2").arg(two(i.low), two(i.high));
    };
    if (!r.matchesDifferenceInterval.contains(0))
        found << QStringLiteral("Super Pick matched %1 white numbers than Quick Pick (95% interval of the "
                                "difference %2)")
                     .arg(r.matchesDifference > 0 ? QStringLiteral("more") : QStringLiteral("fewer"),
                          range(r.matchesDifferenceInterval, false));
    if (!r.hitDifferenceInterval.contains(0))
        found << QStringLiteral("Super Pick won prizes %1 often than Quick Pick (95% interval of the difference "
                                "%2)")
                     .arg(r.hitDifference > 0 ? QStringLiteral("more") : QStringLiteral("less"),
                          range(r.hitDifferenceInterval, true));
    for (const auto &[name, m] :
         {std::pair{QStringLiteral("Super Pick"), &s}, std::pair{QStringLiteral("Quick Pick"), &q}}) {
        if (!m->matchesInterval.contains(r.chanceMatches))
            found << QStringLiteral("%1 matched %2 white numbers than chance gives (95% interval %3)")
                         .arg(name, m->meanMatches > r.chanceMatches ? QStringLiteral("more") : QStringLiteral("fewer"),
                              range(m->matchesInterval, false));
        if (!m->hitInterval.contains(r.chanceHitRate))
            found << QStringLiteral("%1 won prizes %2 often than chance gives (95% interval %3)")
                         .arg(name, m->hitRate > r.chanceHitRate ? QStringLiteral("more") : QStringLiteral("less"),
                              range(m->hitInterval, true));
    }
    if (found.isEmpty())
        return figures + QStringLiteral(": no difference larger than chance.");
    constexpr int Comparisons = 6;
    const double byChance = 1 - std::pow(0.95, Comparisons);
    return figures + QStringLiteral(": %1, though with %2 comparisons at 95% some difference this large turns up by "
                                    "chance alone in about %3 of runs.")
                         .arg(found.join(QStringLiteral("; ")))
                         .arg(Comparisons)
                         .arg(QStringLiteral("%1%").arg(std::lround(byChance * 100)));
}

} // namespace pbz
