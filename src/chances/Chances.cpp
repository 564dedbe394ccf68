#include "chances/Chances.h"

#include "services/TextFormat.h"
#include "sim/FairHistories.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pbz {

namespace {

// Gap bins: 19 of equal width and an open one, wide enough that the open bin holds a few
// percent of the gaps of the current game.
constexpr int GapBinCount = 20;

// The white balls or the Powerballs: how many of them a drawing holds, and their range.
struct Kind {
    // Also the numerator of a number's chance in a drawing; the value 1 makes analyseBalls() look
    // at the Powerball instead of the whites.
    int perDrawing;
    int (*rangeOf)(const Game &);
};

constexpr Kind WhiteKind{5, [](const Game &g) { return g.whiteMax; }};
constexpr Kind PowerKind{1, [](const Game &g) { return g.powerMax; }};

// The largest range in any stretch, or the current game's when there are none. Numbers that a
// smaller current game has dropped still have past draws and belong in the chi-square.
int spanOf(const ChancesHistory &h, const Kind &kind)
{
    int span = kind.rangeOf(h.game);
    for (const EraStretch &s : h.stretches)
        span = std::max(span, kind.rangeOf(s.era->game));
    return span;
}

QVector<GapBin> emptyGapBins(int range, const Kind &kind)
{
    // The mean number of drawings missed between two draws: W/5 - 1 (white), P - 1 (Powerball).
    const double meanMissed = double(range) / kind.perDrawing - 1;
    // For 53 whites the mean is 9.6 missed, so the width is 2 and the open bin starts at 38; for
    // 69 it is 12.8, giving 3 and 57. The minimum of 1 keeps binOf() from dividing by zero.
    const int width = std::max(1, static_cast<int>(std::lround(meanMissed / 5)));
    QVector<GapBin> bins(GapBinCount);
    for (int i = 0; i < GapBinCount; ++i) {
        bins[i].from = i * width;
        // Both ends are inclusive, and -1 marks the last bin as open.
        bins[i].to = i + 1 < GapBinCount ? (i + 1) * width - 1 : -1;
    }
    return bins;
}

// Relies on equal widths, read from the first bin. With width 2 a gap of 7 falls in bin 3, and a
// gap of 90 would be bin 45 and is held to the last, 19.
int binOf(const QVector<GapBin> &bins, int gap)
{
    const int width = bins[0].to - bins[0].from + 1;
    return std::min(gap / width, static_cast<int>(bins.size()) - 1);
}

// The chi-square over numbers whose expected counts differ by era: numbers with the same
// expected count (drawable in the same drawings) form a group, and since the counts and the
// expected counts each add up to the numbers drawn, chi-square = sum over the groups of
// (the group's sum of squared counts) / (its expected count), less the numbers drawn. The
// sums of squares are whole numbers, so two histories with the same sums get exactly the
// same chi-square, whatever order their numbers are added in.
struct ChiGroups {
    std::vector<int> groupOf;     // by number - 1; -1 for a number never drawable
    std::vector<double> expected; // by group
    double drawn = 0;             // numbers drawn in the history: the sum of the counts

    // The groups' sums of squared counts; counts[n] is number n's count.
    template <class Counts> void squares(const Counts &counts, std::vector<qint64> *sums) const
    {
        sums->assign(expected.size(), 0);
        for (size_t i = 0; i < groupOf.size(); ++i)
            if (groupOf[i] >= 0)
                (*sums)[groupOf[i]] += qint64(counts[i + 1]) * counts[i + 1];
    }
    double chiSquare(const std::vector<qint64> &sums) const
    {
        double chi = -drawn;
        for (size_t g = 0; g < sums.size(); ++g)
            chi += double(sums[g]) / expected[g];
        return chi;
    }
    // Whether sums of squares `s` make a history at least as uneven as `o`: the sign of the
    // difference of the chi-squares, sum over the groups of (s - o) / expected. Equal sums
    // tie exactly, and with one group the sign is that of a difference of whole numbers.
    bool atLeastAsUneven(const std::vector<qint64> &s, const std::vector<qint64> &o) const
    {
        double difference = 0;
        double size = 0;
        for (size_t g = 0; g < s.size(); ++g) {
            if (s[g] == o[g])
                continue;
            const double term = double(s[g] - o[g]) / expected[g];
            difference += term;
            size += std::fabs(term);
        }
        // Rounding is all that can take a true tie across groups below zero.
        return difference >= -1e-12 * size;
    }
};

ChiGroups chiGroups(const QVector<NumberChance> &numbers, int perDrawing, int drawings)
{
    ChiGroups groups;
    groups.drawn = double(perDrawing) * drawings;
    for (const NumberChance &c : numbers) {
        int g = -1;
        if (c.expected > 0) {
            const auto at = std::find(groups.expected.begin(), groups.expected.end(), c.expected);
            g = static_cast<int>(at - groups.expected.begin());
            if (at == groups.expected.end())
                groups.expected.push_back(c.expected);
        }
        groups.groupOf.push_back(g);
    }
    return groups;
}

BallChances analyseBalls(const QVector<Drawing> &drawings, const ChancesHistory &h, const Kind &kind)
{
    BallChances balls;
    balls.range = kind.rangeOf(h.game);
    const int span = spanOf(h, kind);
    balls.gaps = emptyGapBins(balls.range, kind);
    const int openFrom = balls.gaps.back().from;

    balls.numbers.resize(span);
    std::vector<double> probs;      // the number's probability in each drawing it could be drawn in
    std::vector<int> drawnAt;       // the positions in probs where it was drawn
    std::vector<double> logSurvive; // logSurvive[t]: log of the chance to miss positions 0..t-1
    for (int n = 1; n <= span; ++n) {
        NumberChance &c = balls.numbers[n - 1];
        c.number = n;
        probs.clear();
        drawnAt.clear();
        for (int d = 0; d < drawings.size(); ++d) {
            const int range = kind.rangeOf(h.stretches[h.stretchOf[d]].era->game);
            if (n > range)
                continue;
            const double p = double(kind.perDrawing) / range;
            const Drawing &drawing = drawings[d];
            const bool drawn = kind.perDrawing == 1
                                   ? drawing.powerBall == n
                                   : std::find(drawing.whites.begin(), drawing.whites.end(), n) != drawing.whites.end();
            if (drawn) {
                drawnAt.push_back(static_cast<int>(probs.size()));
                c.lastDrawn = drawing.gameDate;
            }
            probs.push_back(p);
        }
        const int m = static_cast<int>(probs.size());
        logSurvive.assign(m + 1, 0.0);
        for (int t = 0; t < m; ++t) {
            c.expected += probs[t];
            c.variance += probs[t] * (1 - probs[t]);
            logSurvive[t + 1] = logSurvive[t] + std::log1p(-probs[t]);
        }
        c.exposure = m;
        c.drawn = static_cast<int>(drawnAt.size());
        const int waitFrom = drawnAt.empty() ? 0 : drawnAt.back() + 1;
        c.waited = m - waitFrom;
        c.waitChance = std::exp(logSurvive[m] - logSurvive[waitFrom]);

        for (size_t i = 0; i + 1 < drawnAt.size(); ++i)
            ++balls.gaps[binOf(balls.gaps, drawnAt[i + 1] - drawnAt[i] - 1)].seen;
        // After each draw the next gap follows the geometric law of the drawings that come:
        // it is j with the chance of missing j of them and taking the next.
        for (const int a : drawnAt) {
            const int start = a + 1;
            for (int j = 0; j < openFrom && start + j < m; ++j)
                balls.gaps[binOf(balls.gaps, j)].expected +=
                    std::exp(logSurvive[start + j] - logSurvive[start]) * probs[start + j];
            if (start + openFrom <= m)
                balls.gaps.back().expected += std::exp(logSurvive[start + openFrom] - logSurvive[start]) -
                                              std::exp(logSurvive[m] - logSurvive[start]);
        }
    }
    const ChiGroups groups = chiGroups(balls.numbers, kind.perDrawing, static_cast<int>(drawings.size()));
    std::vector<int> counts(span + 1, 0);
    for (const NumberChance &c : balls.numbers)
        counts[c.number] = c.drawn;
    std::vector<qint64> squares;
    groups.squares(counts, &squares);
    balls.chiSquare = groups.chiSquare(squares);
    return balls;
}

// The pieces of the history a fair history is compared on, for one kind of ball.
struct SimTarget {
    const Kind *kind = nullptr;
    int span = 0;
    int range = 0;
    std::vector<int> exposure; // by number - 1, over the range
    std::vector<int> waited;   // by number - 1, over the range
    std::vector<std::vector<int>>
        laterExposure; // [stretch][number - 1]: drawings of later stretches it can be drawn in
    ChiGroups groups;
    std::vector<qint64> squares; // the history's sums of squared counts, by group
    std::vector<double> fairChi; // the chi-square of each fair history, by its index
};

// What one thread's fair histories add up to, for one kind of ball.
struct TargetTally {
    std::vector<qint64> fairSquares; // the sums of squares of the fair history at hand
    int chiAtLeast = 0;
    std::vector<int> waitAtLeast;
    std::vector<int> someAtLeast;
};

SimTarget makeTarget(const ChancesHistory &h, const BallChances &balls, const Kind &kind)
{
    SimTarget t;
    t.kind = &kind;
    t.span = static_cast<int>(balls.numbers.size());
    t.range = balls.range;
    t.groups = chiGroups(balls.numbers, kind.perDrawing, h.drawings);
    std::vector<int> counts(t.span + 1, 0);
    for (const NumberChance &c : balls.numbers)
        counts[c.number] = c.drawn;
    t.groups.squares(counts, &t.squares);
    for (int n = 1; n <= t.range; ++n) {
        t.exposure.push_back(balls.numbers[n - 1].exposure);
        t.waited.push_back(balls.numbers[n - 1].waited);
    }
    const int stretches = static_cast<int>(h.stretches.size());
    t.laterExposure.assign(stretches, std::vector<int>(t.range, 0));
    for (int s = stretches - 2; s >= 0; --s) {
        const int nextRange = kind.rangeOf(h.stretches[s + 1].era->game);
        for (int n = 1; n <= t.range; ++n)
            t.laterExposure[s][n - 1] =
                t.laterExposure[s + 1][n - 1] + (n <= nextRange ? h.stretches[s + 1].drawings : 0);
    }
    return t;
}

TargetTally makeTally(const SimTarget &t)
{
    TargetTally tally;
    tally.waitAtLeast.assign(t.range, 0);
    tally.someAtLeast.assign(t.range, 0);
    return tally;
}

// Compares fair history `index` (its counts and the drawing each number was last drawn
// in) with the history.
template <class Counts, class Last>
void compare(SimTarget &t, TargetTally &tally, int index, const Counts &counts, const Last &lastAt,
             const std::vector<int> &stretchEnd, const QVector<int> &stretchOf)
{
    t.groups.squares(counts, &tally.fairSquares);
    t.fairChi[static_cast<std::size_t>(index)] = t.groups.chiSquare(tally.fairSquares);
    if (t.groups.atLeastAsUneven(tally.fairSquares, t.squares))
        ++tally.chiAtLeast;

    int longest = 0;
    std::array<int, MaxWhiteBall + 1> waits{};
    for (int n = 1; n <= t.range; ++n) {
        const int at = lastAt[n];
        int wait = t.exposure[n - 1];
        if (at >= 0) {
            const int s = stretchOf[at];
            wait = stretchEnd[s] - at - 1 + t.laterExposure[s][n - 1];
        }
        waits[n] = wait;
        longest = std::max(longest, wait);
    }
    for (int n = 1; n <= t.range; ++n) {
        if (waits[n] >= t.waited[n - 1])
            ++tally.waitAtLeast[n - 1];
        if (longest >= t.waited[n - 1])
            ++tally.someAtLeast[n - 1];
    }
}

// The sums of every thread's tallies, and the fair histories' chi-squares in ascending
// order with the count of those whose own p-value among the others is 0.05 or less.
SimulatedBalls resultOf(SimTarget &t, const std::vector<const TargetTally *> &tallies)
{
    SimulatedBalls result;
    result.waitAtLeast = QVector<int>(t.range, 0);
    result.someAtLeast = QVector<int>(t.range, 0);
    for (const TargetTally *tally : tallies) {
        result.chiAtLeast += tally->chiAtLeast;
        for (int n = 0; n < t.range; ++n) {
            result.waitAtLeast[n] += tally->waitAtLeast[n];
            result.someAtLeast[n] += tally->someAtLeast[n];
        }
    }
    std::vector<double> &sorted = t.fairChi;
    std::sort(sorted.begin(), sorted.end());
    const auto histories = static_cast<double>(sorted.size());
    int low = 0;
    for (const double c : sorted) {
        // (1 + the others at least as large) / (1 + the others)
        const auto atLeast = static_cast<double>(sorted.end() - std::lower_bound(sorted.begin(), sorted.end(), c));
        if (atLeast / histories <= 0.05)
            ++low;
    }
    result.fairAtOrBelow005 = low;
    result.fairChiSquares = QVector<double>(sorted.begin(), sorted.end());
    return result;
}

// One thread's buffers and tallies.
struct FairThread {
    TargetTally white;
    TargetTally power;
    std::array<qint32, MaxWhiteBall + 1> whiteCounts{};
    std::array<qint32, MaxPowerBall + 1> powerCounts{};
    std::array<int, MaxWhiteBall + 1> whiteLast{};
    std::array<int, MaxPowerBall + 1> powerLast{};
};

} // namespace

ChancesHistory analyseHistory(const DrawingHistory &history)
{
    ChancesHistory h;
    h.skipped = history.skipped();
    for (int i = 0; i < history.size(); ++i) {
        const RuleEra *era = &history.eraAt(i);
        const QDate date = history[i].gameDate;
        if (h.stretches.isEmpty() || h.stretches.back().era != era)
            h.stretches.push_back(EraStretch{era, date, date, 0});
        h.stretches.back().last = date;
        ++h.stretches.back().drawings;
        h.stretchOf.push_back(static_cast<int>(h.stretches.size()) - 1);
    }
    h.drawings = history.size();
    h.game = history.currentGame();
    h.white = analyseBalls(history.drawings(), h, WhiteKind);
    h.power = analyseBalls(history.drawings(), h, PowerKind);
    return h;
}

std::optional<SimulatedChances> simulateFairHistories(const ChancesHistory &history, int histories,
                                                      RandomSource &random,
                                                      const std::function<void(int done)> &progress,
                                                      const std::atomic<bool> *cancel, int threads)
{
    SimTarget white = makeTarget(history, history.white, WhiteKind);
    SimTarget power = makeTarget(history, history.power, PowerKind);
    white.fairChi.assign(static_cast<std::size_t>(std::max(0, histories)), 0.0);
    power.fairChi.assign(static_cast<std::size_t>(std::max(0, histories)), 0.0);
    std::vector<int> stretchEnd;
    int end = 0;
    for (const EraStretch &s : history.stretches)
        stretchEnd.push_back(end += s.drawings);

    std::vector<FairThread> locals;
    const bool complete = runFairHistories<FairThread>(
        histories, random, threads, locals,
        [&] {
            FairThread local;
            local.white = makeTally(white);
            local.power = makeTally(power);
            return local;
        },
        [&](FairThread &local, int index, RandomSource &stream) {
            local.whiteCounts.fill(0);
            local.powerCounts.fill(0);
            local.whiteLast.fill(-1);
            local.powerLast.fill(-1);
            int d = 0;
            for (const EraStretch &s : history.stretches) {
                const SimRanges ranges = SimRanges::of(s.era->game);
                for (int i = 0; i < s.drawings; ++i, ++d) {
                    const SimDrawing drawing =
                        drawAndCount(local.whiteCounts.data() + 1, local.powerCounts.data() + 1, ranges, stream);
                    for (const qint16 w : drawing.whites)
                        local.whiteLast[w] = d;
                    local.powerLast[drawing.power] = d;
                }
            }
            compare(white, local.white, index, local.whiteCounts, local.whiteLast, stretchEnd, history.stretchOf);
            compare(power, local.power, index, local.powerCounts, local.powerLast, stretchEnd, history.stretchOf);
        },
        progress, cancel);
    if (!complete)
        return std::nullopt;
    std::vector<const TargetTally *> whiteTallies;
    std::vector<const TargetTally *> powerTallies;
    for (const FairThread &local : locals) {
        whiteTallies.push_back(&local.white);
        powerTallies.push_back(&local.power);
    }
    SimulatedChances result;
    result.histories = histories;
    result.white = resultOf(white, whiteTallies);
    result.power = resultOf(power, powerTallies);
    return result;
}

} // namespace pbz
