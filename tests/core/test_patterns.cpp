/*
 * Tests the pattern analysis of a drawing history against figures worked out by hand and against
 * simulated fair histories. analysePatterns turns a history into pairs, waits and shapes;
 * simulatePatterns takes that result and counts how often fair histories reach the same figures;
 * the report, JSON and lineup are built from the two. A small history spanning two ball ranges
 * checks the exact expectations, and longer random ones check the p-values. Random sources are
 * seeded with fixed numbers and advance as they are used, so the order of calls on one source is
 * part of what a test expects.
 */
#include "fakes/TestDatabase.h"
#include "patterns/Patterns.h"
#include "patterns/PatternsReport.h"
#include "sim/Simulator.h"
#include "store/BundledHistory.h"

#include <QJsonArray>
#include <cmath>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Multiplies before dividing, so after step i the value is a whole binomial coefficient, n - k + i
// choose i, and no rounding creeps in at these sizes. For 5 choose 2 it goes 1, 4, 10.
double choose(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// Three drawings with white balls 1-49, then two with 1-53.
DrawingHistory craftedHistory()
{
    return DrawingHistory::fromDrawings({
        makeDrawing(QDate(1997, 11, 1), {1, 2, 3, 10, 49}, 5),
        makeDrawing(QDate(1997, 11, 5), {2, 3, 20, 31, 44}, 5),
        makeDrawing(QDate(1997, 11, 8), {5, 7, 9, 11, 13}, 42),
        makeDrawing(QDate(2002, 10, 9), {1, 2, 50, 51, 53}, 7),
        makeDrawing(QDate(2002, 10, 12), {2, 3, 4, 52, 53}, 5),
    });
}

// `count` fair drawings of the 69/26 game from 2015-10-07 on, with `plant` (if any) put in
// place of the first two whites of every `every`-th drawing where it is not drawn already.
DrawingHistory fairHistory(int count, RandomSource &random, std::pair<int, int> plant = {}, int every = 0)
{
    // The era of the first date supplies the drawing days and ball ranges for the whole history,
    // however far the count carries the dates.
    const RuleEra *era = eraOf(QDate(2015, 10, 7));
    QVector<Drawing> drawings;
    // drawAndCount needs tallies to write to, but the history is built from the drawings it
    // returns and nothing here reads these.
    std::array<qint32, MaxWhiteBall + 1> whites{};
    std::array<qint32, MaxPowerBall + 1> powers{};
    for (QDate date(2015, 10, 7); drawings.size() < count; date = date.addDays(1)) {
        if (!era->isDrawingDay(date))
            continue;
        const SimDrawing d = drawAndCount(whites.data() + 1, powers.data() + 1, SimRanges::of(era->game), random);
        std::array<int, 5> w{d.whites[0], d.whites[1], d.whites[2], d.whites[3], d.whites[4]};
        // The size is taken before the new drawing is added, so drawings 0, 10, 20 and so on are
        // changed when every is 10. The test for a positive value comes first because the default
        // 0 would divide by zero.
        if (every > 0 && drawings.size() % every == 0) {
            const auto has = [&](int n) { return std::find(w.begin(), w.end(), n) != w.end(); };
            int slot = 0;
            for (const int n : {plant.first, plant.second}) {
                if (has(n))
                    continue;
                // Steps over a slot that already holds a planted number, so that planting one does
                // not overwrite the other. With 7 and 11 to plant in 11, 4, 20, 30, 40, slot 0 is
                // skipped and 7 replaces the 4; 11 is then found already drawn.
                while (w[slot] == plant.first || w[slot] == plant.second)
                    ++slot;
                w[slot] = n;
            }
        }
        drawings.push_back(makeDrawing(date, w, d.power));
    }
    return DrawingHistory::fromDrawings(drawings);
}

const ShapeFigures &shape(const PatternsHistory &h, ShapeKind kind)
{
    return h.shapes[static_cast<int>(kind)];
}

// A value without a row counts as 0, so a missing row and a row of zero look the same to the
// tests.
int observedOf(const ShapeFigures &s, int value)
{
    for (const ShapeRow &r : s.rows)
        if (r.value == value)
            return r.observed;
    return 0;
}

double expectedOf(const ShapeFigures &s, int value)
{
    for (const ShapeRow &r : s.rows)
        if (r.value == value)
            return r.expected;
    return 0;
}

} // namespace

TEST(Patterns, ExactExpectationsOfAHandCountedTwoEraHistory)
{
    const PatternsHistory h = analysePatterns(craftedHistory());
    ASSERT_EQ(h.drawings.size(), 5);
    ASSERT_EQ(h.stretches.size(), 2);
    // The chance that two given balls are both among five drawn from 49: 5 * 4 / (49 * 48), about
    // 0.0085. An expected count adds this chance once for each drawing in which both balls were in
    // range.
    const double q49 = 20.0 / (49 * 48);
    const double q53 = 20.0 / (53 * 52);

    // Pairs: 2 and 3 in three drawings; 50 and 51 only exist in the two 53-ball drawings.
    EXPECT_EQ(h.pairs.span, 53);
    // Each unordered pair has an entry, drawn or not: 1378 for 53 balls.
    EXPECT_EQ(h.pairs.pairs.size(), 53 * 52 / 2);
    EXPECT_EQ(h.pairs.pair(2, 3).count, 3);
    EXPECT_NEAR(h.pairs.pair(2, 3).expected, 3 * q49 + 2 * q53, 1e-12);
    EXPECT_EQ(h.pairs.pair(50, 51).count, 1);
    EXPECT_NEAR(h.pairs.pair(50, 51).expected, 2 * q53, 1e-12);
    EXPECT_EQ(h.pairs.pair(1, 49).count, 1);
    EXPECT_NEAR(h.pairs.pair(1, 49).expected, 3 * q49 + 2 * q53, 1e-12); // 49 is in both ranges
    EXPECT_EQ(h.pairs.maxCount, 3);
    EXPECT_EQ(h.pairs.pairsAtMax, 1);
    // The top: by count, then by excess (2 and 53 were expected less often than 1 and 2).
    ASSERT_GE(h.pairs.top.size(), 3);
    EXPECT_EQ(std::pair(h.pairs.top[0].a, h.pairs.top[0].b), std::pair(2, 3));
    EXPECT_EQ(std::pair(h.pairs.top[1].a, h.pairs.top[1].b), std::pair(2, 53));
    EXPECT_EQ(std::pair(h.pairs.top[2].a, h.pairs.top[2].b), std::pair(1, 2));

    // Skips count only the drawings a number could be drawn in.
    const auto white = [&](int n) { return h.whiteWaits.numbers[n - 1]; };
    const auto power = [&](int n) { return h.powerWaits.numbers[n - 1]; };
    EXPECT_EQ(h.whiteWaits.numbers.size(), 53);
    EXPECT_EQ(white(2).current, 0);
    EXPECT_DOUBLE_EQ(white(2).chance, 1);
    // 50 came in the fourth drawing and missed the fifth, so it has waited one drawing, and the
    // chance of that is one miss, 48/53.
    EXPECT_EQ(white(50).current, 1);
    EXPECT_NEAR(white(50).chance, 48.0 / 53, 1e-12);
    // 49 was drawn in the first drawing only. The four misses since then fall two in each range,
    // and each is multiplied in with its own range's chance.
    EXPECT_EQ(white(49).current, 4);
    EXPECT_NEAR(white(49).chance, std::pow(44.0 / 49, 2) * std::pow(48.0 / 53, 2), 1e-12);
    // A number never drawn has waited through all the drawings it could appear in, and its last
    // date is invalid.
    EXPECT_EQ(white(6).current, 5);
    EXPECT_FALSE(white(6).lastDrawn.isValid());
    EXPECT_NEAR(white(6).chance, std::pow(44.0 / 49, 3) * std::pow(48.0 / 53, 2), 1e-12);
    EXPECT_EQ(power(42).current, 2);
    EXPECT_NEAR(power(42).chance, std::pow(41.0 / 42, 2), 1e-12);
    EXPECT_EQ(power(7).current, 1);
    // Waits: 2 (0, 1, 0), 3 (0, 2), 1 (2), 53 (0); the bins are two drawings wide.
    EXPECT_EQ(h.whiteWaits.waits, 7);
    // A wait is the number of drawings between two hits, so a number drawn once adds none, and the
    // wait still running is left out. The first bin holds waits of 0 and 1, the second 2 and 3.
    EXPECT_EQ(h.whiteWaits.bins[0].seen, 5);
    EXPECT_EQ(h.whiteWaits.bins[1].seen, 2);

    // Shapes, against the exact counts of each era.
    const ShapeFigures &sum = shape(h, ShapeKind::Sum);
    EXPECT_DOUBLE_EQ(sum.observedMean, (65 + 100 + 45 + 157 + 114) / 5.0);
    // The mean sum of five balls from W is 5 * (W + 1) / 2: 125 for 49 balls and 135 for 53.
    EXPECT_DOUBLE_EQ(sum.expectedMean, (3 * 125 + 2 * 135) / 5.0);
    // Sums are grouped by tens, so 65 is in row 6 and 157 in row 15.
    EXPECT_EQ(observedOf(sum, 6), 1);  // 65
    EXPECT_EQ(observedOf(sum, 15), 1); // 157
    const ShapeFigures &odd = shape(h, ShapeKind::OddEven);
    EXPECT_EQ(observedOf(odd, 2), 2);
    EXPECT_EQ(observedOf(odd, 3), 2);
    EXPECT_EQ(observedOf(odd, 5), 1);
    // There are 25 odd numbers up to 49 and 27 up to 53.
    EXPECT_NEAR(expectedOf(odd, 5), 3 * choose(25, 5) / choose(49, 5) + 2 * choose(27, 5) / choose(53, 5), 1e-12);
    const ShapeFigures &low = shape(h, ShapeKind::LowHigh);
    EXPECT_EQ(observedOf(low, 4), 1);
    EXPECT_EQ(observedOf(low, 3), 2);
    EXPECT_EQ(observedOf(low, 2), 1);
    // The low half is W / 2 rounded down: 1 to 24 of 49 and 1 to 26 of 53.
    EXPECT_NEAR(expectedOf(low, 5), 3 * choose(24, 5) / choose(49, 5) + 2 * choose(26, 5) / choose(53, 5), 1e-12);
    const ShapeFigures &run = shape(h, ShapeKind::Consecutive);
    EXPECT_EQ(observedOf(run, 1), 1);
    EXPECT_EQ(observedOf(run, 2), 2);
    EXPECT_EQ(observedOf(run, 3), 2);
    // The value is the longest run, so 1 means no two neighbours. Such sets of five number W - 4
    // choose 5, hence 45 and 49.
    EXPECT_NEAR(expectedOf(run, 1), 3 * choose(45, 5) / choose(49, 5) + 2 * choose(49, 5) / choose(53, 5), 1e-12);
    // Five in a row: W - 4 runs of the W choose 5.
    EXPECT_NEAR(expectedOf(run, 5), 3 * 45 / choose(49, 5) + 2 * 49 / choose(53, 5), 1e-15);
    const ShapeFigures &decades = shape(h, ShapeKind::Decades);
    EXPECT_EQ(observedOf(decades, 5), 5); // 50, 51, 53, 52, 53
    // This shape counts balls, not drawings. The decade holds 50 to 53, four numbers that exist in
    // the later range alone, each drawn with chance 5/53.
    EXPECT_NEAR(expectedOf(decades, 5), 2 * 4 * 5.0 / 53, 1e-12);
    EXPECT_NEAR(expectedOf(decades, 0), 3 * 9 * 5.0 / 49 + 2 * 9 * 5.0 / 53, 1e-12);
    const ShapeFigures &digits = shape(h, ShapeKind::LastDigits);
    EXPECT_EQ(observedOf(digits, 3), 6); // 3, 3, 13, 53, 3, 53
    // The numbers ending in 3 are five up to 49 and six up to 53.
    EXPECT_NEAR(expectedOf(digits, 3), 3 * 5 * 5.0 / 49 + 2 * 6 * 5.0 / 53, 1e-12);
    const ShapeFigures &repeats = shape(h, ShapeKind::Repeats);
    // The first drawing has no predecessor to repeat, so five drawings give four comparisons.
    EXPECT_EQ(repeats.counted, 4);
    EXPECT_EQ(observedOf(repeats, 0), 2);
    EXPECT_EQ(observedOf(repeats, 2), 2);
    // The comparison across the range change uses the new range, which makes two of each. No
    // repeat means all five come from the 44 or 48 balls not drawn last time.
    EXPECT_NEAR(expectedOf(repeats, 0), 2 * choose(44, 5) / choose(49, 5) + 2 * choose(48, 5) / choose(53, 5), 1e-12);

    // Every distribution is one: the chances of a drawing's values add up to 1.
    for (const Game game : {Game{49, 42}, Game{69, 26}})
        for (const ShapeKind kind :
             {ShapeKind::Sum, ShapeKind::OddEven, ShapeKind::LowHigh, ShapeKind::Consecutive, ShapeKind::Repeats}) {
            double total = 0;
            for (const double p : shapeDistribution(kind, game))
                total += p;
            EXPECT_NEAR(total, 1, 1e-12) << static_cast<int>(kind);
        }
}

TEST(Patterns, TheRepeatsOfADrawingAfterAnEraChangeCountOnlyWhitesTheNewRangeHolds)
{
    // 45/45 up to 1997, then 49/42: a drawing of 46 to 49 before it would be no drawing of
    // its era, so the check is on the distribution with fewer whites to repeat.
    const QVector<double> three = shapeDistribution(ShapeKind::Repeats, Game{49, 42}, 3);
    // With three whites to repeat, 46 of the 49 balls are new. No repeat takes all five from those
    // 46; three repeats take the other two from them. Four repeats are impossible, so that entry
    // is exactly 0.
    EXPECT_NEAR(three[0], choose(46, 5) / choose(49, 5), 1e-12);
    EXPECT_NEAR(three[3], choose(46, 2) / choose(49, 5), 1e-12);
    EXPECT_EQ(three[4], 0);
}

TEST(Patterns, TheMostFrequentPairIsTestedAsTheMaximumOfAllPairs)
{
    RandomSource history(21);
    // 7 and 11 planted in every tenth drawing: far above what any pair reaches by chance.
    const PatternsHistory planted = analysePatterns(fairHistory(600, history, {7, 11}, 10));
    EXPECT_EQ(std::pair(planted.pairs.top[0].a, planted.pairs.top[0].b), std::pair(7, 11));
    // One drawing in ten of 600 gives 60 planted pairs, and chance can only add to them.
    EXPECT_GE(planted.pairs.maxCount, 60);
    RandomSource random(4);
    const SimulatedPatterns sim = *simulatePatterns(planted, 300, random);
    EXPECT_EQ(sim.maxPairAtLeast, 0);
    // The observed history counts as one of the set, (0 + 1) / (300 + 1), so a p-value is never 0.
    EXPECT_DOUBLE_EQ(sim.pValue(sim.maxPairAtLeast), 1.0 / 301);
    EXPECT_EQ(sim.fairMaxPairs.size(), 300);

    // Without the plant the most frequent pair is what fair histories' most frequent pairs
    // reach, though that one pair alone reached its count in few of them.
    RandomSource again(22);
    const PatternsHistory fair = analysePatterns(fairHistory(600, again));
    RandomSource random2(4);
    const SimulatedPatterns fairSim = *simulatePatterns(fair, 300, random2);
    EXPECT_GT(fairSim.pValue(fairSim.maxPairAtLeast), 0.05);
    // The bound is a tenth of the 300 histories. This pair was picked because it came out on top,
    // which is why its own figure looks rarer than the fair test of the maximum above.
    EXPECT_LT(fairSim.topPairAtLeast[0], 30);
    // The shapes and waits of a fair history are nothing unusual either.
    for (int k = 0; k < ShapeCount; ++k)
        EXPECT_GT(fairSim.pValue(fairSim.shapeAtLeast[k]), 0.001) << k;
}

TEST(Patterns, TheSameSeedGivesTheSameFiguresOnAnyNumberOfThreads)
{
    const PatternsHistory h = analysePatterns(DrawingHistory::fromDrawings(bundledDrawings(BundledHistory::Designed)));
    const auto run = [&](int threads) {
        RandomSource random(8);
        const SimulatedPatterns sim = *simulatePatterns(h, 200, random, {}, nullptr, threads);
        // The split follows the simulation in each run, so the lineup is drawn from the same point
        // of the seed's sequence whatever the thread count.
        RandomSource lineupRandom = random.split();
        return patternsJson(h, sim, 8, drawLineup(h, lineupRandom));
    };
    const QJsonObject one = run(1);
    EXPECT_EQ(one, run(4));
    EXPECT_EQ(one, run(0));
    // The seed is written as text, because a JSON number is a double and cannot hold every 64-bit
    // value exactly.
    EXPECT_EQ(one[QStringLiteral("seed")].toString(), QStringLiteral("8"));
    RandomSource other(9);
    EXPECT_NE(one[QStringLiteral("pairs")].toObject()[QStringLiteral("maxCountAtLeast")],
              patternsJson(h, *simulatePatterns(h, 200, other), 9, Lineup{})[QStringLiteral("pairs")]
                  .toObject()[QStringLiteral("maxCountAtLeast")]);

    std::atomic<bool> cancel{false};
    RandomSource c(8);
    // The progress callback sets the flag once 50 of the 400 histories are done; a cancelled
    // simulation returns no value instead of partial figures.
    EXPECT_FALSE(simulatePatterns(
                     h, 400, c, [&](int done) { cancel = done >= 50; }, &cancel)
                     .has_value());
}

TEST(Patterns, TheLineupShowsTheRealChartExactlyOnce)
{
    const PatternsHistory h = analysePatterns(DrawingHistory::fromDrawings(bundledDrawings(BundledHistory::Designed)));
    QSet<int> places;
    for (const quint64 seed : {1, 2, 3, 4, 5, 6}) {
        RandomSource random(seed);
        const Lineup lineup = drawLineup(h, random);
        ASSERT_EQ(lineup.counts.size(), LineupSize);
        // A count of 1 also shows that no fair chart happens to equal the real one.
        EXPECT_EQ(std::count(lineup.counts.begin(), lineup.counts.end(), h.whiteCounts), 1);
        EXPECT_EQ(lineup.counts[lineup.real], h.whiteCounts);
        places.insert(lineup.real);
        // Every fair chart has the history's drawings: five white balls each.
        for (const QVector<int> &counts : lineup.counts)
            EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 5 * h.drawings.size());
    }
    // The place of the real chart has to vary between seeds, or a viewer could learn where it is.
    EXPECT_GT(places.size(), 1);
}

TEST(Patterns, SinceLeavesOutTheEarlierDrawingsAndTheReportSaysWhatItCompares)
{
    const DrawingHistory crafted = craftedHistory();
    const PatternsHistory h = analysePatterns(crafted, QDate(2002, 1, 1));
    EXPECT_EQ(h.drawings.size(), 2);
    EXPECT_EQ(h.stretches.size(), 1);
    EXPECT_EQ(h.pairs.pair(2, 3).count, 1);
    // Drawings before the start date do not count: 49 has waited two drawings here, against four
    // in the full history.
    EXPECT_EQ(h.whiteWaits.numbers[48].current, 2); // 49 not drawn since 2002

    const QLocale c = QLocale::c();
    // Without a simulation the report still has its tables, with the given text standing where the
    // simulated figures would go and no seed line.
    const PatternsReport pending = buildPatternsReport(h, nullptr, 3, QStringLiteral("simulating"), c);
    EXPECT_TRUE(pending.seedLine.isEmpty());
    EXPECT_EQ(pending.tables[PairsSection].rows.front().back().text, "simulating");
    RandomSource random(3);
    const SimulatedPatterns sim = *simulatePatterns(h, 50, random);
    const PatternsReport report = buildPatternsReport(h, &sim, 3, QString(), c);
    EXPECT_EQ(report.seedLine, "Compared with 50 fair histories drawn from seed 3.");
    EXPECT_TRUE(report.historyLine.startsWith("2 drawings from 10/9/2002 to 10/12/2002"))
        << report.historyLine.toStdString();
    const QByteArray csv = patternsTableCsv(report.tables[SkipsSection]);
    EXPECT_TRUE(
        csv.startsWith("Ball,Number,Drawings since last drawn,Last drawn,Chance of a wait at least this long\r\n"));
    // One header line, then a row for each of the 53 white balls and 42 Powerballs, 96 lines in
    // all.
    EXPECT_EQ(csv.count("\r\n"), 1 + 53 + 42);
    // Each statistical term is said in plain words where it stands, and nothing says a
    // pattern tells what comes next.
    QString all;
    for (const PatternsTable &t : report.tables)
        all += t.notes.join(u' ');
    for (const char *term : {"Expected: the average", "A p-value is the share", "Chi-square is one number",
                             "the geometric law: in each drawing", "Monte Carlo error"})
        EXPECT_TRUE(all.contains(QLatin1String(term))) << term;
    // The notes may use the word "due" if they also hold the sentence that denies it.
    EXPECT_FALSE(all.contains("due", Qt::CaseInsensitive) && !all.contains("does not make a number due"));
    const NumberSummary printed = patternsSummary(report);
    EXPECT_EQ(printed.sections.size(), PatternsSectionCount);
}
