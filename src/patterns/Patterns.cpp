/*
 * Measures how a history of drawings departs from chance, in its pairs, waits and shapes, and how
 * often fair random histories depart at least as far. analysePatterns comes first: it groups the
 * drawings into stretches of one rule era each and fills a PatternsHistory with counts,
 * expectations, bins and chi-squares. simulatePatterns then plays random histories over the same
 * stretches, on several threads, and scores each in the bins of that PatternsHistory, so that the
 * statistics compare like with like. drawLineup reuses the stretches to hide the real white ball
 * counts among simulated ones. Expectations are added up stretch by stretch, because the range of
 * numbers can change from one era to the next.
 */
#include "patterns/Patterns.h"

#include "sim/FairHistories.h"
#include "sim/Simulator.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace pbz {

namespace {

// Room for the values of every shape: the sum's bins of ten reach 5 x 69 - 10 = 335.
constexpr int ValueRoom = 36;
// A pair a < b is counted at a * PairStride + b in a flat square table. analysePatterns,
// fairHistory and fairShapeOf must all use this same index.
constexpr int PairStride = MaxWhiteBall + 1;
// The last of these bins is open-ended and takes every longer wait.
constexpr int WaitBinCount = 20;
// The most frequent pairs listed, and tested one by one beside the honest test.
constexpr int TopPairs = 20;
// A bin of the chi-square expects at least this many.
constexpr double MinBinExpected = 5;

double choose(int n, int k)
{
    // Impossible choices count as 0, which shapeDistribution relies on: it asks for terms such as
    // 4 repeats out of 3 numbers.
    if (k < 0 || n < 0 || k > n)
        return 0;
    double c = 1;
    // Multiplying before dividing keeps each step a whole number: for choose(5, 2), c goes 1, then
    // 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (int i = 1; i <= k; ++i)
        c = c * (n - k + i) / i;
    return std::round(c);
}

// Five sorted white numbers (from 1).
using Whites = std::array<int, 5>;

Whites sorted(const std::array<int, 5> &whites)
{
    // Works on a copy, so the drawing keeps its own order. Pair indexes and longestRun both need
    // ascending numbers.
    Whites w = whites;
    std::sort(w.begin(), w.end());
    return w;
}

int longestRun(const Whites &w)
{
    // Needs ascending numbers. For 3, 4, 5, 20, 21 the run goes 2, 3, 1, 2 and the result is 3;
    // with no neighbours at all it is 1.
    int longest = 1;
    int run = 1;
    for (int i = 1; i < 5; ++i) {
        run = w[i] == w[i - 1] + 1 ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// A drawing's whites as a mask of two words, bit n for number n.
struct Mask {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    // Number 64 is bit 0 of `high`, 65 is bit 1, and so on; n must lie in 0 to 127.
    void set(int n) { (n < 64 ? low : high) |= std::uint64_t{1} << (n % 64); }
    // Counts the numbers two drawings share without a loop over them, which matters in
    // fairHistory, where it runs for nearly every simulated drawing.
    int common(const Mask &o) const { return std::popcount(low & o.low) + std::popcount(high & o.high); }
    // How many of these numbers are at most `range`.
    int upTo(int range) const
    {
        // A word with its lowest k bits set. Shifting a 64-bit word by 64 is undefined in C++, so
        // a full word is a case of its own.
        const auto below = [](int k) { return k >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << k) - 1; };
        // The + 1 is there because bit 0 stands for number 0. For a range of 69 the low word
        // counts whole, and the high word keeps its lowest 6 bits, the numbers 64 to 69.
        return std::popcount(low & below(range + 1)) + (range >= 64 ? std::popcount(high & below(range + 1 - 64)) : 0);
    }
};

Mask maskOf(const Whites &w)
{
    Mask m;
    for (const int n : w)
        m.set(n);
    return m;
}

// The decade and the last digit of each number, looked up in the fair histories' loop.
constexpr std::array<std::uint8_t, MaxWhiteBall + 1> DecadeOf = [] {
    std::array<std::uint8_t, MaxWhiteBall + 1> t{};
    // Decade 0 holds only nine numbers, 1 to 9, as there is no ball 0.
    for (std::size_t n = 0; n < t.size(); ++n)
        t[n] = static_cast<std::uint8_t>(n / 10);
    return t;
}();
constexpr std::array<std::uint8_t, MaxWhiteBall + 1> DigitOf = [] {
    std::array<std::uint8_t, MaxWhiteBall + 1> t{};
    for (std::size_t n = 0; n < t.size(); ++n)
        t[n] = static_cast<std::uint8_t>(n % 10);
    return t;
}();

// Sorts five numbers with a network of nine compare-and-swaps.
inline void sortFive(Whites &w)
{
    // Puts the smaller of two places first. The order of the calls below matters: the pairs after
    // (0, 1) sort places 2 to 4, and the rest merge the two sorted groups, so no call can be moved
    // or dropped on its own.
    const auto cs = [&](int i, int j) {
        if (w[j] < w[i])
            std::swap(w[i], w[j]);
    };
    cs(0, 1);
    cs(3, 4);
    cs(2, 4);
    cs(2, 3);
    cs(0, 3);
    cs(0, 2);
    cs(1, 4);
    cs(1, 3);
    cs(1, 2);
}

// Adds the shapes of one drawing to `values` (per shape, per value).
template <class Values>
void addShapes(Values &values, const Whites &w, int whiteMax, const Mask &mask, const Mask *previous)
{
    // The whites must be sorted, for longestRun. Decades and LastDigits gain five counts from each
    // drawing, the other shapes one. `previous` is null for the first drawing of a history, which
    // then adds nothing to Repeats.
    int sum = 0;
    int odd = 0;
    int low = 0;
    for (const int n : w) {
        sum += n;
        odd += n & 1;
        // For a whiteMax of 69, 1 to 34 are low and 35 to 69 high. The LowHigh case of
        // shapeDistribution must split at the same place.
        low += n <= whiteMax / 2;
        ++values[static_cast<int>(ShapeKind::Decades)][DecadeOf[n]];
        ++values[static_cast<int>(ShapeKind::LastDigits)][DigitOf[n]];
    }
    ++values[static_cast<int>(ShapeKind::Sum)][sum / 10];
    ++values[static_cast<int>(ShapeKind::OddEven)][odd];
    ++values[static_cast<int>(ShapeKind::LowHigh)][low];
    ++values[static_cast<int>(ShapeKind::Consecutive)][longestRun(w)];
    if (previous)
        ++values[static_cast<int>(ShapeKind::Repeats)][mask.common(*previous)];
}

double chiOf(const QVector<ShapeBin> &bins, const int *values)
{
    // Counts again from `values` instead of reading the bins' own observed counts, so one function
    // scores both the real history and a simulated one. mergeBins only returns bins with a
    // positive expectation, so the division holds. A bin expecting 10 that sees 14 adds 16 / 10 =
    // 1.6.
    double chi = 0;
    for (const ShapeBin &b : bins) {
        int observed = 0;
        for (int v = b.firstRow; v <= b.lastRow; ++v)
            observed += values[v];
        const double d = observed - b.expected;
        chi += d * d / b.expected;
    }
    return chi;
}

// Whether a fair statistic is at least the history's: a tie (the same counts) is exactly
// equal, and only rounding can take a tie of other counts a hair below.
bool atLeast(double fair, double observed)
{
    // The margin grows with the statistic above 1 and stays at 1e-12 below that.
    return fair >= observed - 1e-12 * std::max(1.0, std::fabs(observed));
}

QString shapeLabel(ShapeKind kind, int value, int span)
{
    switch (kind) {
    case ShapeKind::Sum:
        // The ends are trimmed to sums that can occur: 1+2+3+4+5 = 15 is the least, and the five
        // highest numbers give 5 * span - 10. With a span of 69, value 1 reads "15 to 19" and
        // value 33 "330 to 335".
        return QStringLiteral("%1 to %2").arg(std::max(15, value * 10)).arg(std::min(5 * span - 10, value * 10 + 9));
    case ShapeKind::OddEven:
        return QStringLiteral("%1 odd, %2 even").arg(value).arg(5 - value);
    case ShapeKind::LowHigh:
        return QStringLiteral("%1 low, %2 high").arg(value).arg(5 - value);
    case ShapeKind::Consecutive:
        return value == 1 ? QStringLiteral("no two in a row") : QStringLiteral("%1 in a row").arg(value);
    case ShapeKind::Decades:
        // With a span of 69, value 0 reads "1 to 9" and value 6 "60 to 69".
        return QStringLiteral("%1 to %2").arg(std::max(1, value * 10)).arg(std::min(span, value * 10 + 9));
    case ShapeKind::LastDigits:
        return QStringLiteral("ending in %1").arg(value);
    case ShapeKind::Repeats:
        return QStringLiteral("%1 repeated").arg(value);
    }
    return QString();
}

// The rows of one shape merged in order into bins that each expect at least 5; a short tail
// joins the bin before it.
QVector<ShapeBin> mergeBins(const QVector<ShapeRow> &rows)
{
    QVector<ShapeBin> bins;
    // A firstRow of -1 marks a bin that has no row yet.
    ShapeBin open{-1, -1, 0, 0};
    for (const ShapeRow &row : rows) {
        if (open.firstRow < 0)
            open.firstRow = row.value;
        open.lastRow = row.value;
        open.observed += row.observed;
        open.expected += row.expected;
        // Rows expecting 2, 4, 7 and 1 give a bin of 6 and one of 7; the last 1 then joins the
        // second, making 8.
        if (open.expected >= MinBinExpected) {
            bins.push_back(open);
            open = ShapeBin{-1, -1, 0, 0};
        }
    }
    if (open.firstRow >= 0) {
        // With no bin to join, a tail expecting less than 5 becomes the only bin. A tail expecting
        // nothing is left out, since chiOf divides by the expectation.
        if (bins.isEmpty() || open.expected <= 0) {
            if (open.expected > 0)
                bins.push_back(open);
        } else {
            bins.back().lastRow = open.lastRow;
            bins.back().observed += open.observed;
            bins.back().expected += open.expected;
        }
    }
    return bins;
}

QVector<WaitBin> emptyWaitBins(int range, int perDrawing)
{
    // The mean number of drawings missed between two draws: W/5 - 1 (white), P - 1 (Powerball).
    const double meanMissed = double(range) / perDrawing - 1;
    // The width is about a fifth of the mean wait, and at least 1 so that waitBinOf can divide by
    // it. Five whites out of 69 miss 12.8 drawings on average; 12.8 / 5 = 2.56 rounds to 3, so the
    // bins are 0 to 2, 3 to 5, and so on up to 57 and over.
    const int width = std::max(1, static_cast<int>(std::lround(meanMissed / 5)));
    QVector<WaitBin> bins(WaitBinCount);
    for (int i = 0; i < WaitBinCount; ++i) {
        bins[i].from = i * width;
        // A `to` of -1 marks the open last bin; analyseWaits handles that bin by its index and
        // never computes with this value.
        bins[i].to = i + 1 < WaitBinCount ? (i + 1) * width - 1 : -1;
    }
    return bins;
}

int waitBinOf(int wait, int width)
{
    // With a width of 3, a wait of 7 falls in bin 2, and a wait of 60 would be bin 20 but is held
    // at 19.
    return std::min(wait / width, WaitBinCount - 1);
}

double waitChi(const QVector<WaitBin> &bins, const int *seen)
{
    // `seen` must have one entry per bin. Bins that expect nothing are skipped, as in a history
    // too short for such long waits, because their term would divide by zero.
    double chi = 0;
    for (int i = 0; i < bins.size(); ++i) {
        if (bins[i].expected <= 0)
            continue;
        const double d = seen[i] - bins[i].expected;
        chi += d * d / bins[i].expected;
    }
    return chi;
}

// The waits of the white balls (perDrawing 5) or the Powerballs (1).
WaitsFigures analyseWaits(const PatternsHistory &h, int perDrawing)
{
    // perDrawing selects the kind of ball as well as how many are drawn: 5 means the whites,
    // anything else the Powerball range.
    const auto rangeOf = [perDrawing](const Game &g) { return perDrawing == 5 ? g.whiteMax : g.powerMax; };
    int span = rangeOf(h.game);
    for (const PatternStretch &s : h.stretches)
        span = std::max(span, rangeOf(s.era->game));
    WaitsFigures f;
    // The bins follow the latest game's range even for waits from older eras, so that there is a
    // single set of bins for the whole history.
    f.bins = emptyWaitBins(rangeOf(h.game), perDrawing);
    // Read from the first bin, which is closed. fairShapeOf gets the width the same way, so real
    // and simulated waits land in the same bins.
    const int width = f.bins[0].to - f.bins[0].from + 1;
    std::vector<double> logSurvive; // logSurvive[k]: the log of the chance to miss exposures 0..k-1
    std::vector<double> probs;
    for (int n = 1; n <= span; ++n) {
        // `probs` gets one entry per exposure, that is, per drawing in which n could come up.
        // Waits are counted in exposures, so an era without the number does not lengthen them.
        probs.clear();
        WaitFigure w;
        w.number = n;
        int lastAt = -1;
        for (int d = 0; d < h.drawings.size(); ++d) {
            const int range = rangeOf(h.stretches[h.stretchOf[d]].era->game);
            if (n > range)
                continue;
            const Drawing &drawing = h.drawings[d];
            const bool drawn = perDrawing == 1
                                   ? drawing.powerBall == n
                                   : std::find(drawing.whites.begin(), drawing.whites.end(), n) != drawing.whites.end();
            const int at = static_cast<int>(probs.size());
            probs.push_back(double(perDrawing) / range);
            if (drawn) {
                // Only a wait between two draws counts. The stretch before the first draw has no
                // known beginning. Draws at exposures 4 and 7 make a wait of 7 - 4 - 1 = 2.
                if (lastAt >= 0) {
                    ++f.bins[waitBinOf(at - lastAt - 1, width)].seen;
                    ++f.waits;
                }
                lastAt = at;
                w.lastDrawn = drawing.gameDate;
            }
        }
        const int m = static_cast<int>(probs.size());
        // Sums of logs keep the product of many misses from underflowing, and the chance to miss
        // any run of exposures becomes a single difference.
        logSurvive.assign(m + 1, 0.0);
        for (int t = 0; t < m; ++t)
            logSurvive[t + 1] = logSurvive[t] + std::log1p(-probs[t]);
        // A number never drawn has lastAt -1, so its wait runs from exposure 0. With 10 exposures
        // and the last draw at 7, waitFrom is 8, the current wait is 2, and the chance is that of
        // missing exposures 8 and 9.
        const int waitFrom = lastAt + 1;
        w.current = m - waitFrom;
        w.chance = std::exp(logSurvive[m] - logSurvive[waitFrom]);
        // Numbers the latest game no longer has are not listed, but their waits still count in the
        // bins, both seen and expected.
        if (n <= rangeOf(h.game))
            f.numbers.push_back(w);
        // Fair drawings: a wait of g after a draw at s has the chance
        // p_s x (miss s+1..s+g) x p_{s+g+1}; over a bin of waits the misses telescope to
        // survive(s+1+from) - survive(s+2+to), taken relative to survive(s+1).
        for (int s = 0; s + 1 < m; ++s) {
            // Taking the base away makes survive(k) the chance to miss exposures s+1 to k-1, given
            // the draw at s.
            const double base = logSurvive[s + 1];
            const auto survive = [&](int k) { return std::exp(logSurvive[std::min(k, m)] - base); };
            double previous = 1; // survive(s + 1 + 0)
            for (int b = 0; b < WaitBinCount; ++b) {
                // The end of one bin is the start of the next, so `previous` carries over. The
                // open last bin runs to the end of the history.
                const int end = b + 1 < WaitBinCount ? s + 2 + f.bins[b].to : m;
                // Cut off at m because a wait still unfinished when the history ends is not
                // counted as seen either, so it must not be expected.
                const double next = end >= m ? survive(m) : survive(end);
                // probs[s] is the chance that the wait starts with a draw at s. The actual draws
                // play no part here, only the ranges, so the expectation holds for any history
                // over the same stretches.
                f.bins[b].expected += probs[s] * (previous - next);
                previous = next;
                if (end >= m || previous < 1e-300)
                    break;
            }
        }
    }
    std::vector<int> seen;
    for (const WaitBin &b : f.bins)
        seen.push_back(b.seen);
    f.chiSquare = waitChi(f.bins, seen.data());
    return f;
}

} // namespace

// Needs 1 <= a < b <= span; nothing is checked. With a span of 69, pair(2, 3) has 69 - 1 = 68
// pairs before it, those from 1-2 to 1-69, and so is entry 68.
const PairFigure &PairsFigures::pair(int a, int b) const
{
    // Pairs are listed by a, then b: those of 1..a-1 come first.
    const int before = (a - 1) * span - (a - 1) * a / 2;
    return pairs[before + (b - a - 1)];
}

QVector<double> shapeDistribution(ShapeKind kind, const Game &game, int previous)
{
    // Returns what one fair drawing is expected to add to each value. For most shapes these are
    // chances that sum to 1; for Decades and LastDigits they are expected counts that sum to 5.
    // `previous` matters only to Repeats.
    const int w = game.whiteMax;
    const double all = choose(w, 5);
    QVector<double> p(ValueRoom, 0.0);
    switch (kind) {
    case ShapeKind::Sum: {
        // ways[k][s]: the k-subsets of the numbers so far with sum s.
        const int top = 5 * w;
        std::vector<std::vector<double>> ways(6, std::vector<double>(top + 1, 0.0));
        ways[0][0] = 1;
        // Going down through k and s means ways[k - 1][s - n] does not yet include n, so no subset
        // uses a number twice.
        for (int n = 1; n <= w; ++n)
            for (int k = 5; k >= 1; --k)
                for (int s = top; s >= n; --s)
                    ways[k][s] += ways[k - 1][s - n];
        for (int s = 0; s <= top; ++s)
            p[s / 10] += ways[5][s] / all;
        break;
    }
    case ShapeKind::OddEven:
    case ShapeKind::LowHigh: {
        // From 1 to 69 there are 35 odd numbers and 34 low ones. The chance of k marked numbers is
        // the ways to pick k of them times the ways to pick the other 5 - k, over all subsets.
        const int marked = kind == ShapeKind::OddEven ? (w + 1) / 2 : w / 2;
        for (int k = 0; k <= 5; ++k)
            p[k] = choose(marked, k) * choose(w - marked, 5 - k) / all;
        break;
    }
    case ShapeKind::Consecutive: {
        // within[r]: the 5-subsets whose runs are all at most r long.
        std::array<double, 6> within{};
        // A run of exactly r is found as a difference: the subsets with runs of at most r less
        // those of at most r - 1. within[0] stays 0, which makes r = 1 work too.
        for (int r = 1; r <= 5; ++r) {
            // state[k][c]: k chosen so far, the last c of them in a row up to here.
            std::vector<std::array<double, 6>> state(6), next(6);
            for (auto &row : state)
                row.fill(0);
            state[0][0] = 1;
            for (int n = 1; n <= w; ++n) {
                for (auto &row : next)
                    row.fill(0);
                for (int k = 0; k <= 5; ++k)
                    for (int c = 0; c <= 5; ++c) {
                        const double v = state[k][c];
                        if (v == 0)
                            continue;
                        // Leaving n out ends the run, so c returns to 0. Taking n lengthens it,
                        // and is allowed only while the run stays within r.
                        next[k][0] += v;
                        if (k < 5 && c + 1 <= r)
                            next[k + 1][c + 1] += v;
                    }
                std::swap(state, next);
            }
            for (int c = 0; c <= 5; ++c)
                within[r] += state[5][c];
        }
        for (int r = 1; r <= 5; ++r)
            p[r] = (within[r] - within[r - 1]) / all;
        break;
    }
    case ShapeKind::Decades:
    case ShapeKind::LastDigits:
        // Each number is drawn with chance 5/w, so a value expects 5/w for every number it holds:
        // with w = 69, decade 0 has nine numbers and expects 45/69, about 0.65.
        for (int n = 1; n <= w; ++n)
            p[kind == ShapeKind::Decades ? n / 10 : n % 10] += 5.0 / w;
        break;
    case ShapeKind::Repeats:
        // Here `previous` is how many of the last drawing's numbers this game can still draw, not
        // always 5.
        for (int k = 0; k <= 5; ++k)
            p[k] = choose(previous, k) * choose(w - previous, 5 - k) / all;
        break;
    }
    return p;
}

PatternsHistory analysePatterns(const DrawingHistory &history, const QDate &since)
{
    PatternsHistory h;
    h.skipped = history.skipped();
    h.since = since;
    for (int i = 0; i < history.size(); ++i) {
        const QDate date = history[i].gameDate;
        // An invalid `since` keeps the whole history.
        if (since.isValid() && date < since)
            continue;
        const RuleEra *era = &history.eraAt(i);
        // Eras are told apart by address, and the stretches keep those pointers without owning
        // them, so the eras must outlive the result. An era that came back later would start a new
        // stretch.
        if (h.stretches.isEmpty() || h.stretches.back().era != era)
            h.stretches.push_back(PatternStretch{era, date, date, 0});
        h.stretches.back().last = date;
        ++h.stretches.back().drawings;
        // stretchOf runs parallel to `drawings`: entry d is the stretch of drawing d. Both must
        // grow together.
        h.stretchOf.push_back(static_cast<int>(h.stretches.size()) - 1);
        h.drawings.push_back(history[i]);
    }
    // With nothing left after the date filter, the game comes from the history, so the tables
    // below still have a range.
    h.game = h.stretches.isEmpty() ? history.currentGame() : h.stretches.back().era->game;

    // Pairs.
    int span = h.game.whiteMax;
    // An earlier era may have had more whites than the latest game, and its pairs need room too.
    for (const PatternStretch &s : h.stretches)
        span = std::max(span, s.era->game.whiteMax);
    PairsFigures &pairs = h.pairs;
    pairs.span = span;
    std::vector<int> counts(PairStride * PairStride, 0);
    std::vector<double> stretchChance;
    for (const PatternStretch &s : h.stretches) {
        const double w = s.era->game.whiteMax;
        // The ten pairs of a drawing out of the w(w-1)/2 possible ones: 20 / (69 * 68), about
        // 0.0043, for 69 whites.
        stretchChance.push_back(20.0 / (w * (w - 1)));
    }
    for (const Drawing &d : h.drawings) {
        const Whites w = sorted(d.whites);
        for (int i = 0; i < 5; ++i)
            for (int j = i + 1; j < 5; ++j)
                ++counts[w[i] * PairStride + w[j]];
    }
    for (int a = 1; a <= span; ++a)
        for (int b = a + 1; b <= span; ++b) {
            PairFigure f{a, b, counts[a * PairStride + b], 0, 0};
            for (int s = 0; s < h.stretches.size(); ++s) {
                // As a < b, testing b alone shows whether the era could draw the pair.
                if (b > h.stretches[s].era->game.whiteMax)
                    continue;
                const double q = stretchChance[s];
                f.expected += q * h.stretches[s].drawings;
                // Drawings are independent, so the variances of the stretches, each q(1 - q) per
                // drawing, simply add up.
                f.variance += q * (1 - q) * h.stretches[s].drawings;
            }
            pairs.pairs.push_back(f);
            pairs.maxCount = std::max(pairs.maxCount, f.count);
        }
    // Without drawings every pair ties at a maximum of 0, so none is counted.
    for (const PairFigure &f : pairs.pairs)
        pairs.pairsAtMax += f.count == pairs.maxCount && !h.drawings.isEmpty();
    pairs.top = pairs.pairs;
    // Equal counts are ordered by excess, and pairs equal in both keep the order by a, then b,
    // since the sort is stable.
    std::stable_sort(pairs.top.begin(), pairs.top.end(), [](const PairFigure &x, const PairFigure &y) {
        if (x.count != y.count)
            return x.count > y.count;
        return x.excess() > y.excess();
    });
    // No drawings, no most frequent pairs.
    pairs.top.resize(h.drawings.isEmpty() ? 0 : std::min<qsizetype>(TopPairs, pairs.top.size()));

    // Waits.
    h.whiteWaits = analyseWaits(h, 5);
    h.powerWaits = analyseWaits(h, 1);

    // Shapes.
    std::array<std::array<int, ValueRoom>, ShapeCount> values{};
    std::array<std::array<double, ValueRoom>, ShapeCount> expected{};
    // Means are summed apart from the bins, because a bin of Sum covers ten different sums and
    // cannot give back an exact mean.
    std::array<double, ShapeCount> valueSum{};
    std::array<double, ShapeCount> expectedSum{};
    Mask previous;
    for (int d = 0; d < h.drawings.size(); ++d) {
        const Game &game = h.stretches[h.stretchOf[d]].era->game;
        const Whites w = sorted(h.drawings[d].whites);
        const Mask mask = maskOf(w);
        std::array<std::array<int, ValueRoom>, ShapeCount> one{};
        addShapes(one, w, game.whiteMax, mask, d > 0 ? &previous : nullptr);
        for (int k = 0; k < ShapeCount; ++k)
            for (int v = 0; v < ValueRoom; ++v) {
                values[k][v] += one[k][v];
                if (k != static_cast<int>(ShapeKind::Sum))
                    valueSum[k] += double(v) * one[k][v];
            }
        int sum = 0;
        for (const int n : w)
            sum += n;
        valueSum[static_cast<int>(ShapeKind::Sum)] += sum;
        // A fair white averages (whiteMax + 1) / 2, so five sum to 2.5 times whiteMax + 1: 175 for
        // 69 whites.
        expectedSum[static_cast<int>(ShapeKind::Sum)] += 2.5 * (game.whiteMax + 1);
        if (d > 0) {
            // Repeats is worked out drawing by drawing, since its chances depend on the drawing
            // before. After a change to a smaller range, upTo leaves out the numbers that can no
            // longer repeat.
            const QVector<double> dist = shapeDistribution(ShapeKind::Repeats, game, previous.upTo(game.whiteMax));
            const int k = static_cast<int>(ShapeKind::Repeats);
            for (int v = 0; v < ValueRoom; ++v) {
                expected[k][v] += dist[v];
                expectedSum[k] += v * dist[v];
            }
        }
        previous = mask;
    }
    for (const PatternStretch &s : h.stretches)
        for (int k = 0; k < ShapeCount; ++k) {
            if (k == static_cast<int>(ShapeKind::Repeats))
                continue;
            // The other shapes depend only on the game, so one distribution per stretch, times its
            // drawings, is enough.
            const QVector<double> dist = shapeDistribution(static_cast<ShapeKind>(k), s.era->game);
            for (int v = 0; v < ValueRoom; ++v) {
                expected[k][v] += dist[v] * s.drawings;
                if (k != static_cast<int>(ShapeKind::Sum))
                    expectedSum[k] += double(v) * dist[v] * s.drawings;
            }
        }
    for (int k = 0; k < ShapeCount; ++k) {
        ShapeFigures &f = h.shapes[k];
        f.kind = static_cast<ShapeKind>(k);
        // The first drawing has none before it, so Repeats counts one drawing fewer.
        f.counted = static_cast<int>(h.drawings.size()) - (f.kind == ShapeKind::Repeats && !h.drawings.isEmpty());
        for (int v = 0; v < ValueRoom; ++v) {
            // A value that cannot occur gets no row, unless the history shows it all the same.
            const bool possible = expected[k][v] > 1e-12;
            if (!possible && values[k][v] == 0)
                continue;
            f.rows.push_back(ShapeRow{v, shapeLabel(f.kind, v, span), values[k][v], expected[k][v]});
        }
        f.bins = mergeBins(f.rows);
        f.chiSquare = chiOf(f.bins, values[k].data());
        if (f.counted > 0) {
            // For Decades and LastDigits a drawing adds five values, so both means are of the five
            // added together, not of one ball.
            f.observedMean = valueSum[k] / f.counted;
            f.expectedMean = expectedSum[k] / f.counted;
        }
    }

    // The white balls' counts and expectations, for the line-up.
    h.whiteCounts = QVector<int>(span + 1, 0);
    h.whiteExpected = QVector<double>(span + 1, 0.0);
    for (const Drawing &d : h.drawings)
        for (const int n : d.whites)
            ++h.whiteCounts[n];
    for (const PatternStretch &s : h.stretches)
        for (int n = 1; n <= s.era->game.whiteMax; ++n)
            h.whiteExpected[n] += 5.0 * s.drawings / s.era->game.whiteMax;
    return h;
}

namespace {

// What a fair history is compared on, shared by the threads.
struct FairShape {
    // Built once by fairShapeOf and only read after that, so the threads can share it without a
    // lock.
    int span = 0;
    std::vector<std::vector<int>> offset; // [stretch][number]: drawings before it where the number was out of range
    std::vector<std::uint8_t> whiteBin;   // the bin of each wait of a white ball
    std::vector<std::uint8_t> powerBin;   // and of a Powerball
    std::vector<int> topIndex;            // the pair index of each top pair
    std::vector<int> topCount;
};

// One thread's working tables. fairHistory clears the pairs, last draws and seen waits for each
// history, while `tally` adds up over all the histories the thread makes.
struct FairLocal {
    // Sixteen bits keep the table small for clearing and scanning; a pair's count within one
    // history must stay below 65,536.
    std::vector<std::uint16_t> pairs;
    std::array<qint32, MaxWhiteBall + 1> whiteCounts{};
    std::array<qint32, MaxPowerBall + 1> powerCounts{};
    std::array<int, MaxWhiteBall + 1> whiteLast{};
    std::array<int, MaxPowerBall + 1> powerLast{};
    std::array<int, WaitBinCount> whiteSeen{};
    std::array<int, WaitBinCount> powerSeen{};
    SimulatedPatterns tally;
};

// Makes one fair history of the history's shape and adds what it shows to `local`.
void fairHistory(const PatternsHistory &h, const FairShape &shape, FairLocal &local, int index, RandomSource &random,
                 QVector<int> &fairMax)
{
    std::fill(local.pairs.begin(), local.pairs.end(), 0);
    local.whiteLast.fill(-1);
    // -1 means not drawn yet in this history; exposure 0 is a real position.
    local.powerLast.fill(-1);
    local.whiteSeen.fill(0);
    local.powerSeen.fill(0);
    std::array<std::array<int, ValueRoom>, ShapeCount> values{};
    int maxPair = 0;
    Mask previous;
    int d = 0;
    for (int s = 0; s < h.stretches.size(); ++s) {
        const Game &game = h.stretches[s].era->game;
        const SimRanges ranges = SimRanges::of(game);
        const std::vector<int> &offset = shape.offset[static_cast<std::size_t>(s)];
        // d runs on across the stretches and is not reset, because waits and repeats carry over
        // from one era to the next.
        for (int i = 0; i < h.stretches[s].drawings; ++i, ++d) {
            const SimDrawing drawing =
                drawAndCount(local.whiteCounts.data() + 1, local.powerCounts.data() + 1, ranges, random);
            Whites w{drawing.whites[0], drawing.whites[1], drawing.whites[2], drawing.whites[3], drawing.whites[4]};
            // Sorting puts each pair in the a < b half of the table, the only half scanned below.
            sortFive(w);
            const Mask mask = maskOf(w);
            addShapes(values, w, game.whiteMax, mask, d > 0 ? &previous : nullptr);
            previous = mask;
            for (int a = 0; a < 5; ++a) {
                std::uint16_t *row = local.pairs.data() + w[a] * PairStride;
                for (int b = a + 1; b < 5; ++b)
                    ++row[w[b]];
                // The exposure number, as in analyseWaits: a number out of range for the first 100
                // drawings is at exposure 30 in drawing 130. If it last came at exposure 25, the
                // wait is 4.
                const int at = d - offset[static_cast<std::size_t>(w[a])];
                if (local.whiteLast[w[a]] >= 0)
                    ++local.whiteSeen[shape.whiteBin[static_cast<std::size_t>(at - local.whiteLast[w[a]] - 1)]];
                local.whiteLast[w[a]] = at;
            }
            const int p = drawing.power;
            // Powerball offsets follow the whites' in the same vector, as fairShapeOf lays them
            // out.
            const int at = d - offset[static_cast<std::size_t>(MaxWhiteBall + 1 + p)];
            if (local.powerLast[p] >= 0)
                ++local.powerSeen[shape.powerBin[static_cast<std::size_t>(at - local.powerLast[p] - 1)]];
            local.powerLast[p] = at;
        }
    }
    for (int a = 1; a < shape.span; ++a) {
        const std::uint16_t *row = local.pairs.data() + a * PairStride;
        for (int b = a + 1; b <= shape.span; ++b)
            maxPair = std::max<int>(maxPair, row[b]);
    }
    SimulatedPatterns &t = local.tally;
    // Written by index into a vector sized beforehand, so the threads never append to a shared
    // list.
    fairMax[index] = maxPair;
    // Ties count as at least as extreme, here and in the tests below; each comparison adds 0 or 1.
    t.maxPairAtLeast += maxPair >= h.pairs.maxCount;
    for (std::size_t i = 0; i < shape.topIndex.size(); ++i)
        t.topPairAtLeast[static_cast<qsizetype>(i)] +=
            local.pairs[static_cast<std::size_t>(shape.topIndex[i])] >= shape.topCount[i];
    // The simulated counts go into the real history's bins, against its expectations, so the two
    // chi-squares are directly comparable.
    for (int k = 0; k < ShapeCount; ++k)
        t.shapeAtLeast[k] += atLeast(chiOf(h.shapes[k].bins, values[k].data()), h.shapes[k].chiSquare);
    t.whiteWaitsAtLeast += atLeast(waitChi(h.whiteWaits.bins, local.whiteSeen.data()), h.whiteWaits.chiSquare);
    t.powerWaitsAtLeast += atLeast(waitChi(h.powerWaits.bins, local.powerSeen.data()), h.powerWaits.chiSquare);
}

FairShape fairShapeOf(const PatternsHistory &h)
{
    FairShape shape;
    shape.span = h.pairs.span;
    // The offsets of the whites, then of the Powerballs after MaxWhiteBall + 1.
    std::vector<int> missed(MaxWhiteBall + MaxPowerBall + 2, 0);
    for (const PatternStretch &s : h.stretches) {
        // Stored before this stretch's own misses are added, so each entry covers only the
        // stretches before it.
        shape.offset.push_back(missed);
        for (int n = 1; n <= MaxWhiteBall; ++n)
            missed[n] += n > s.era->game.whiteMax ? s.drawings : 0;
        for (int n = 1; n <= MaxPowerBall; ++n)
            missed[MaxWhiteBall + 1 + n] += n > s.era->game.powerMax ? s.drawings : 0;
    }
    for (const auto &[waits, bins] :
         {std::pair{&h.whiteWaits, &shape.whiteBin}, std::pair{&h.powerWaits, &shape.powerBin}}) {
        const int width = waits->bins[0].to - waits->bins[0].from + 1;
        // A table of bins by wait spares the inner loop a division. No wait can be longer than the
        // history, so these entries cover every lookup.
        for (int g = 0; g <= h.drawings.size(); ++g)
            bins->push_back(static_cast<std::uint8_t>(waitBinOf(g, width)));
    }
    for (const PairFigure &p : h.pairs.top) {
        shape.topIndex.push_back(p.a * PairStride + p.b);
        shape.topCount.push_back(p.count);
    }
    return shape;
}

} // namespace

std::optional<SimulatedPatterns> simulatePatterns(const PatternsHistory &history, int histories, RandomSource &random,
                                                  const std::function<void(int done)> &progress,
                                                  const std::atomic<bool> *cancel, int threads)
{
    // Prepared before any thread starts, from a history analysePatterns has already filled.
    const FairShape shape = fairShapeOf(history);
    QVector<int> fairMax(std::max(0, histories), 0);
    std::vector<FairLocal> locals;
    const bool complete = runFairHistories<FairLocal>(
        histories, random, threads, locals,
        [&] {
            FairLocal local;
            local.pairs.assign(PairStride * PairStride, 0);
            // fairHistory adds to these entries by index, so they must exist before the first
            // history.
            local.tally.topPairAtLeast = QVector<int>(static_cast<qsizetype>(shape.topIndex.size()), 0);
            return local;
        },
        [&](FairLocal &local, int index, RandomSource &stream) {
            fairHistory(history, shape, local, index, stream, fairMax);
        },
        progress, cancel);
    // A run that did not complete gives no result at all, as its tallies would cover fewer
    // histories than `histories` says.
    if (!complete)
        return std::nullopt;
    SimulatedPatterns result;
    result.histories = histories;
    result.fairMaxPairs = fairMax;
    result.topPairAtLeast = QVector<int>(static_cast<qsizetype>(shape.topIndex.size()), 0);
    // The tallies are plain sums, so the order of the threads and how the histories were shared
    // out among them make no difference to the totals.
    for (const FairLocal &local : locals) {
        const SimulatedPatterns &t = local.tally;
        result.maxPairAtLeast += t.maxPairAtLeast;
        for (qsizetype i = 0; i < result.topPairAtLeast.size(); ++i)
            result.topPairAtLeast[i] += t.topPairAtLeast[i];
        for (int k = 0; k < ShapeCount; ++k)
            result.shapeAtLeast[k] += t.shapeAtLeast[k];
        result.whiteWaitsAtLeast += t.whiteWaitsAtLeast;
        result.powerWaitsAtLeast += t.powerWaitsAtLeast;
    }
    return result;
}

Lineup drawLineup(const PatternsHistory &history, RandomSource &random)
{
    Lineup lineup;
    // The real counts take a random place, kept in `real` so the caller can tell which one it was.
    lineup.real = static_cast<int>(random.below(LineupSize));
    for (int c = 0; c < LineupSize; ++c) {
        if (c == lineup.real) {
            lineup.counts.push_back(history.whiteCounts);
            continue;
        }
        std::array<qint32, MaxWhiteBall + 1> whites{};
        std::array<qint32, MaxPowerBall + 1> powers{};
        // Each decoy has the same stretches, ranges and numbers of drawings as the real history,
        // so only the luck of the draw sets them apart.
        for (const PatternStretch &s : history.stretches) {
            const SimRanges ranges = SimRanges::of(s.era->game);
            for (int i = 0; i < s.drawings; ++i)
                drawAndCount(whites.data() + 1, powers.data() + 1, ranges, random);
        }
        // Cut to the length of the real counts, unused entry 0 included, so that the length does
        // not give the real one away.
        lineup.counts.push_back(QVector<int>(whites.begin(), whites.begin() + history.whiteCounts.size()));
    }
    return lineup;
}

} // namespace pbz
