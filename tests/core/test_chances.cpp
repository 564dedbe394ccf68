#include "chances/Chances.h"
#include "chances/ChancesReport.h"
#include "fakes/TestDatabase.h"
#include "sim/Simulator.h"
#include "store/BundledHistory.h"
#include "tickets/TicketValue.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// `count` drawings of the era that starts on `first`, on its drawing days from then on,
// drawn by the simulator's drawing from a generator seeded with `seed`.
QVector<Drawing> fairDrawings(const QDate &first, int count, RandomSource &random)
{
    // The era is looked up once and dereferenced without a test, so `first` must lie inside an
    // era. Its drawing days and ball ranges then serve the whole loop.
    const RuleEra *era = eraOf(first);
    QVector<Drawing> drawings;
    // drawAndCount needs somewhere to keep its tallies. They are not read here; only the balls it
    // returns are used.
    std::array<qint32, MaxWhiteBall + 1> whites{};
    std::array<qint32, MaxPowerBall + 1> powers{};
    // The loop ends on the number of drawings, not on a date, because days without a drawing are
    // skipped and use no random values. A count of 0 gives an empty history.
    for (QDate date = first; drawings.size() < count; date = date.addDays(1)) {
        if (!era->isDrawingDay(date))
            continue;
        const SimDrawing d = drawAndCount(whites.data() + 1, powers.data() + 1, SimRanges::of(era->game), random);
        drawings.push_back(
            makeDrawing(date, {d.whites[0], d.whites[1], d.whites[2], d.whites[3], d.whites[4]}, d.power));
    }
    return drawings;
}

// A fair history of 150 drawings with white balls 1-49, then 150 with 1-53.
QVector<Drawing> twoEraHistory(RandomSource &random, int each = 150)
{
    return fairDrawings(QDate(1997, 11, 1), each, random) + fairDrawings(QDate(2002, 10, 9), each, random);
}

// The number of ways to choose k of n, as a double so that large products cannot overflow an
// integer. With k = 0 the loop does not run and the result is 1.
double choose(int n, int k)
{
    double r = 1;
    // Multiplying before dividing keeps each intermediate result a whole binomial. For choose(5,
    // 2) the steps are 1 * 4 / 1 = 4, then 4 * 5 / 2 = 10.
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

// The exact chance that some white number of a one-era game with W balls is missing from
// the last g drawings (inclusion and exclusion over the numbers missing).
double someWhiteMissing(int W, int g)
{
    double sum = 0;
    // A given set of k numbers is missed by one drawing with chance C(W - k, 5) / C(W, 5), and by
    // g drawings with that to the power g. Odd k are added and even k subtracted to undo double
    // counting: for W = 53 and g = 38 the first term alone is about 1.23, and the later terms
    // bring the sum down to 0.728. Beyond k = W - 5 fewer than five numbers would be left to draw,
    // so those terms are zero.
    for (int k = 1; k <= W - 5; ++k)
        sum += (k % 2 ? 1 : -1) * choose(W, k) * std::pow(choose(W - k, 5) / choose(W, 5), g);
    return sum;
}

} // namespace

TEST(Chances, ExpectedCountsAndWaitsOfAHandCountedTwoEraHistory)
{
    const QVector<Drawing> drawings{
        // Given out of order; the 1998 row with a 52 lies outside its era and is left out.
        makeDrawing(QDate(2002, 10, 12), {1, 2, 3, 4, 5}, 40),  makeDrawing(QDate(1997, 11, 1), {1, 7, 8, 9, 10}, 1),
        makeDrawing(QDate(1997, 11, 5), {1, 2, 11, 12, 13}, 2), makeDrawing(QDate(1998, 1, 3), {52, 2, 11, 12, 13}, 2),
        makeDrawing(QDate(1997, 11, 8), {1, 2, 14, 15, 16}, 1), makeDrawing(QDate(2002, 10, 9), {53, 2, 17, 18, 19}, 1),
    };
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(drawings));
    EXPECT_EQ(h.drawings, 5);
    EXPECT_EQ(h.skipped, 1);
    EXPECT_EQ(h.game, (Game{53, 42}));
    ASSERT_EQ(h.stretches.size(), 2);
    EXPECT_EQ(h.stretches[0].drawings, 3);
    EXPECT_EQ(h.stretches[1].first, QDate(2002, 10, 9));
    ASSERT_EQ(h.white.numbers.size(), 53);
    ASSERT_EQ(h.power.numbers.size(), 42);

    const double p49 = 5.0 / 49, p53 = 5.0 / 53, q = 1.0 / 42;
    struct Case {
        int number, drawn, exposure;
        double expected, variance;
        int waited;
        double waitChance;
    } const whites[] = {
        {1, 4, 5, 3 * p49 + 2 * p53, 3 * p49 * (1 - p49) + 2 * p53 * (1 - p53), 0, 1},
        {7, 1, 5, 3 * p49 + 2 * p53, 3 * p49 * (1 - p49) + 2 * p53 * (1 - p53), 4,
         std::pow(1 - p49, 2) * std::pow(1 - p53, 2)},
        {19, 1, 5, 3 * p49 + 2 * p53, 3 * p49 * (1 - p49) + 2 * p53 * (1 - p53), 1, 1 - p53},
        {50, 0, 2, 2 * p53, 2 * p53 * (1 - p53), 2, std::pow(1 - p53, 2)},
        {53, 1, 2, 2 * p53, 2 * p53 * (1 - p53), 1, 1 - p53},
    };
    for (const Case &c : whites) {
        SCOPED_TRACE(c.number);
        const NumberChance &n = h.white.numbers[c.number - 1];
        EXPECT_EQ(n.drawn, c.drawn);
        EXPECT_EQ(n.exposure, c.exposure);
        EXPECT_NEAR(n.expected, c.expected, 1e-12);
        EXPECT_NEAR(n.zScore(), (c.drawn - c.expected) / std::sqrt(c.variance), 1e-12);
        EXPECT_EQ(n.waited, c.waited);
        EXPECT_NEAR(n.waitChance, c.waitChance, 1e-12);
    }
    EXPECT_EQ(h.white.numbers[49].lastDrawn, QDate());
    EXPECT_EQ(h.white.numbers[6].lastDrawn, QDate(1997, 11, 1));
    const NumberChance &pb1 = h.power.numbers[0];
    EXPECT_EQ(pb1.drawn, 3);
    EXPECT_NEAR(pb1.expected, 5 * q, 1e-12);
    EXPECT_EQ(pb1.waited, 1);
    EXPECT_NEAR(pb1.waitChance, 1 - q, 1e-12);

    // Completed gaps of white 2: drawn in drawings 2, 3, 4 and 5 (no drawing missed).
    // Of white 1: 1, 2, 3 and 5 (gaps 0, 0 and 1).
    int seen = 0;
    for (const GapBin &bin : h.white.gaps)
        seen += bin.seen;
    EXPECT_EQ(seen, 3 + 3 + 0 + 0); // whites 1 and 2; every other number is drawn at most once
}

TEST(Chances, ExpectedCountsOfTheWholeBundledHistoryFollowItsEras)
{
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(bundledDrawings(BundledHistory::Whole)));
    ASSERT_EQ(h.drawings, 3261);
    EXPECT_EQ(h.game, (Game{69, 26}));
    const double allEras = 5.0 / 49 * 515 + 5.0 / 53 * 302 + 5.0 / 55 * 350 + 5.0 / 59 * 704 + 5.0 / 69 * 1390;
    EXPECT_NEAR(h.white.numbers[0].expected, allEras, 1e-9);
    EXPECT_NEAR(h.white.numbers[48].expected, allEras, 1e-9);
    EXPECT_NEAR(h.white.numbers[53].expected, 5.0 / 55 * 350 + 5.0 / 59 * 704 + 5.0 / 69 * 1390, 1e-9);
    EXPECT_NEAR(h.white.numbers[58].expected, 5.0 / 59 * 704 + 5.0 / 69 * 1390, 1e-9);
    EXPECT_NEAR(h.white.numbers[68].expected, 5.0 / 69 * 1390, 1e-9);
    EXPECT_EQ(h.white.numbers[68].exposure, 1390);
    // Powerballs 27 to 42 are compared too, though today's game has no such number.
    EXPECT_EQ(h.power.numbers.size(), 42);
    EXPECT_EQ(h.power.range, 26);
    EXPECT_NEAR(h.power.numbers[41].expected, 1167 / 42.0, 1e-9);
    int drawn = 0;
    for (const NumberChance &c : h.white.numbers)
        drawn += c.drawn;
    EXPECT_EQ(drawn, 5 * 3261);
}

// The worked figures: on the 1997-2005 history white 45 has waited 38 drawings.
TEST(Chances, OverdueFiguresOfThe1997To2005HistoryAgainstTheFormulaAndSimulation)
{
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(bundledDrawings(BundledHistory::Designed)));
    const NumberChance &white45 = h.white.numbers[44];
    ASSERT_EQ(white45.waited, 38);
    EXPECT_NEAR(white45.waitChance, std::pow(48.0 / 53, 38), 1e-12);
    EXPECT_NEAR(white45.waitChance, 0.023, 0.0005);

    RandomSource random(2005);
    const int histories = 4000;
    const SimulatedChances sim = *simulateFairHistories(h, histories, random);
    // Within four standard errors of the exact figures. Some white number waits that long
    // in 72.8% of fair histories; taking the numbers as independent, 1 - (1 - 2.3%)^53, gives 71.2%.
    const auto tolerance = [&](double p) { return 4 * std::sqrt(p * (1 - p) / histories) + 1.0 / histories; };
    const double some = someWhiteMissing(53, 38);
    EXPECT_NEAR(some, 0.728, 0.001);
    EXPECT_NEAR(1 - std::pow(1 - white45.waitChance, 53), 0.712, 0.001);
    EXPECT_NEAR(sim.share(sim.white.someAtLeast[44]), some, tolerance(some));
    EXPECT_NEAR(sim.share(sim.white.waitAtLeast[44]), white45.waitChance, tolerance(white45.waitChance));
}

TEST(Chances, SimulatedWaitsAgreeWithTheFormulaAcrossTwoEras)
{
    RandomSource history(7);
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(twoEraHistory(history)));
    RandomSource random(8);
    const int histories = 3000;
    const SimulatedChances sim = *simulateFairHistories(h, histories, random);
    for (const bool white : {true, false}) {
        const BallChances &balls = white ? h.white : h.power;
        const SimulatedBalls &simBalls = white ? sim.white : sim.power;
        for (int n = 1; n <= balls.range; ++n) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(white ? "white" : "power").arg(n).toStdString());
            const double p = balls.numbers[n - 1].waitChance;
            const double simulated = sim.share(simBalls.waitAtLeast[n - 1]);
            EXPECT_NEAR(simulated, p, 4.5 * std::sqrt(p * (1 - p) / histories) + 1.0 / histories);
            // Some number is at least as late whenever this one is.
            EXPECT_GE(simBalls.someAtLeast[n - 1], simBalls.waitAtLeast[n - 1]);
        }
    }
    // Whites 50 to 53 could be drawn only in the second era.
    EXPECT_EQ(h.white.numbers[52].exposure, 150);
}

TEST(Chances, GapsOfAFairHistoryFollowTheirGeometricExpectation)
{
    RandomSource random(11);
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(twoEraHistory(random, 600)));
    for (const BallChances *balls : {&h.white, &h.power}) {
        double chi = 0;
        int seen = 0;
        double expected = 0;
        for (const GapBin &bin : balls->gaps) {
            chi += (bin.seen - bin.expected) * (bin.seen - bin.expected) / bin.expected;
            seen += bin.seen;
            expected += bin.expected;
        }
        // 20 bins; a chi-square above 45 happens about once in 2,000 fair histories.
        EXPECT_LT(chi, 45);
        EXPECT_NEAR(seen, expected, 4 * std::sqrt(expected));
        EXPECT_EQ(balls->gaps.back().to, -1);
    }
    // The bins of 1-53 are two drawings wide; those of the Powerballs 1-42 eight.
    EXPECT_EQ(h.white.gaps[1].from, 2);
    EXPECT_EQ(h.power.gaps[1].from, 8);
}

TEST(Chances, FairHistoriesGiveRoughlyUniformPValues)
{
    RandomSource random(1234);
    QVector<double> pWhite, pPower;
    for (int i = 0; i < 40; ++i) {
        const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(twoEraHistory(random)));
        const SimulatedChances sim = *simulateFairHistories(h, 200, random);
        pWhite << sim.pValue(sim.white);
        pPower << sim.pValue(sim.power);
        EXPECT_NEAR(sim.share(sim.white.fairAtOrBelow005), 0.05, 0.03);
    }
    for (QVector<double> p : {pWhite, pPower}) {
        std::sort(p.begin(), p.end());
        double mean = 0, ks = 0;
        for (int i = 0; i < p.size(); ++i) {
            mean += p[i] / p.size();
            ks = std::max({ks, std::fabs(p[i] - double(i) / p.size()), std::fabs(p[i] - double(i + 1) / p.size())});
        }
        EXPECT_NEAR(mean, 0.5, 0.15);
        // The Kolmogorov-Smirnov distance of 40 uniform values exceeds 0.26 once in 100.
        EXPECT_LT(ks, 0.3);
    }

    // A history that repeats one drawing is as uneven as no fair history.
    QVector<Drawing> same = twoEraHistory(random);
    for (Drawing &d : same) {
        d.whites = {1, 2, 3, 4, 5};
        d.powerBall = 6;
    }
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(same));
    const SimulatedChances sim = *simulateFairHistories(h, 200, random);
    EXPECT_EQ(sim.white.chiAtLeast, 0);
    EXPECT_DOUBLE_EQ(sim.pValue(sim.power), 1.0 / 201);
}

TEST(Chances, AFairHistoryThatTiesTheHistoryIsAtLeastAsUneven)
{
    // Histories so short that many fair histories tie them exactly, with p-values known by
    // hand. One drawing, or two without a number in common: every fair history is at least
    // as uneven (p = 1). Two drawings of today's game sharing one white number and the
    // Powerball: as uneven as every fair pair sharing a white number, and as the 1 in 26
    // sharing the Powerball.
    const Drawing first = makeDrawing(QDate(2015, 10, 7), {1, 2, 3, 4, 5}, 1);
    const Drawing apart = makeDrawing(QDate(2015, 10, 10), {6, 7, 8, 9, 10}, 2);
    const Drawing sharing = makeDrawing(QDate(2015, 10, 10), {1, 7, 8, 9, 10}, 1);
    // Across two eras: numbers 50 to 53 could only be drawn in the second drawing.
    const Drawing early = makeDrawing(QDate(2002, 10, 5), {1, 2, 3, 4, 5}, 1);
    const Drawing late = makeDrawing(QDate(2002, 10, 9), {6, 7, 8, 9, 10}, 2);
    const double noWhiteShared = choose(64, 5) / choose(69, 5);
    struct Case {
        const char *name;
        QVector<Drawing> drawings;
        double white, power;
    } const cases[] = {
        {"one drawing", {first}, 1, 1},
        {"two apart", {first, apart}, 1, 1},
        {"two sharing", {first, sharing}, 1 - noWhiteShared, 1.0 / 26},
        {"two eras", {early, late}, 1, 1},
    };
    constexpr int Histories = 4000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(c.drawings));
        RandomSource random(5);
        const SimulatedChances sim = *simulateFairHistories(h, Histories, random);
        for (const auto &[p, exact] : {std::pair{sim.pValue(sim.white), c.white}, {sim.pValue(sim.power), c.power}}) {
            if (exact == 1)
                EXPECT_EQ(p, 1.0);
            else
                EXPECT_NEAR(p, exact, 4 * std::sqrt(exact * (1 - exact) / Histories));
        }
    }
}

TEST(Chances, TheSimulationRepeatsWithItsSeedAndStopsWhenCancelled)
{
    RandomSource history(3);
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(twoEraHistory(history, 40)));
    RandomSource a(99), b(99);
    QVector<int> reported;
    const SimulatedChances first = *simulateFairHistories(h, 400, a, [&](int done) { reported << done; });
    const SimulatedChances second = *simulateFairHistories(h, 400, b);
    EXPECT_EQ(first.white.waitAtLeast, second.white.waitAtLeast);
    EXPECT_EQ(first.power.chiAtLeast, second.power.chiAtLeast);
    EXPECT_EQ(reported.back(), 400);
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));

    std::atomic<bool> cancel{false};
    RandomSource c(99);
    const auto cancelled = simulateFairHistories(
        h, 400, c, [&](int done) { cancel = done >= 100; }, &cancel);
    EXPECT_FALSE(cancelled.has_value());
}

TEST(ChancesReport, PrintedAndCsvOutputsHoldEveryRow)
{
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(bundledDrawings(BundledHistory::Whole)));
    RandomSource random(5);
    const SimulatedChances sim = *simulateFairHistories(h, 50, random);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const ChancesReport report = buildChancesReport(h, &sim, PrizeTable{}, QString(), us);
    const int rows[SectionCount] = {69 + 26, 6, 69 + 26, PrizeTierCount + 3, 20 + 20};
    const NumberSummary printed = chancesSummary(report, us);
    ASSERT_EQ(printed.sections.size(), SectionCount);
    EXPECT_EQ(printed.title, "Chances Report");
    for (int s = 0; s < SectionCount; ++s) {
        const ChancesTable &table = report.tables[s];
        SCOPED_TRACE(table.title.toStdString());
        ASSERT_EQ(table.rows.size(), rows[s]);

        const QStringList csv = QString::fromUtf8(chancesTableCsv(table)).split(QStringLiteral("\r\n"));
        ASSERT_EQ(csv.size(), rows[s] + 2); // the header, the rows, and nothing after the last line end
        EXPECT_TRUE(csv.back().isEmpty());

        // The printed rows follow the underline of the captions, one line per row.
        QStringList lines;
        for (const SummaryLine &line : printed.sections[s].lines)
            lines << summaryLineText(line);
        EXPECT_EQ(lines.front(), table.title);
        const qsizetype underline = lines.indexOf(QRegularExpression(QStringLiteral("_+ .*")));
        ASSERT_GE(underline, 0);
        for (int r = 0; r < rows[s]; ++r) {
            const QString text = lines[underline + 1 + r];
            const QString csvLine = csv[r + 1];
            EXPECT_TRUE(text.contains(chancesCellText(table.rows[r][0], us))) << text.toStdString();
            EXPECT_EQ(csvLine.section(u',', 0, 0), chancesCellText(table.rows[r][0], us));
        }
        EXPECT_TRUE(lines[underline + rows[s] + 1].isEmpty());
    }

    const ChancesTable &expected = report.tables[ExpectedSection];
    EXPECT_EQ(QString::fromUtf8(chancesTableCsv(expected)).section(QStringLiteral("\r\n"), 0, 1),
              QStringLiteral("Ball,Number,Drawn,Could be drawn in,Expected,Difference,z-score\r\n"
                             "White,1,%1,3261,%2,%3,%4")
                  .arg(h.white.numbers[0].drawn)
                  .arg(QString::number(h.white.numbers[0].expected, 'f', 2),
                       QString::number(h.white.numbers[0].difference(), 'f', 2),
                       QString::number(h.white.numbers[0].zScore(), 'f', 2)));
    EXPECT_TRUE(QString::fromUtf8(chancesTableCsv(report.tables[OverdueSection]))
                    .startsWith("Ball,Number,Waited (drawings),Last drawn,This number (simulated) (0 to 1),"));
    // Dates in a file meant for other programs are YYYY-MM-DD; the window and the printout
    // keep the user's short date.
    const auto &overdueTop = report.tables[OverdueSection].rows[0];
    ASSERT_EQ(overdueTop[0].text, "White");
    const NumberChance &first = h.white.numbers[static_cast<int>(overdueTop[1].value) - 1];
    const QString overdueRow = QString::fromUtf8(chancesTableCsv(report.tables[OverdueSection])).section("\r\n", 1, 1);
    EXPECT_EQ(overdueRow.section(u',', 3, 3), first.lastDrawn.toString(Qt::ISODate)) << overdueRow.toStdString();
    EXPECT_EQ(chancesCellText(report.tables[OverdueSection].rows[0][3], us), first.lastDrawn.toString("M/d/yyyy"));
    EXPECT_TRUE(expected.notes.join(" ").contains("raw number of draws"));
}

TEST(ChancesReport, CellsReadAsTheWindowShowsThem)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    struct Case {
        ChancesCell cell;
        const char *text;
    } const cases[] = {
        {ChancesCell::count(3261), "3,261"},
        {ChancesCell::number(247.2549, 2), "247.25"},
        {ChancesCell::signedNumber(1.5, 2), "+1.50"},
        {ChancesCell::signedNumber(-0.004, 2), "0.00"},
        {ChancesCell::signedNumber(-2.25, 2), "-2.25"},
        {ChancesCell::probability(0.02324), "2.3%"},
        {ChancesCell::probability(0.7104), "71.0%"},
        {ChancesCell::probability(0.000234), "0.023%"},
        {ChancesCell::probability(0.0001), "0.01%"},
        {ChancesCell::probability(0.99951), ">99.9%"},
        {ChancesCell::probability(1), "100%"},
        {ChancesCell::probability(0), "0%"},
        {ChancesCell::money(1'000'000), "$1,000,000.00"},
        {ChancesCell::money(-1.6801, 4), "-$1.6801"},
        // Past the range of a 64-bit integer: still every digit, in groups.
        {ChancesCell::money(1e19), "$10,000,000,000,000,000,000.00"},
        {ChancesCell::money(-2.5e19, 4), "-$25,000,000,000,000,000,000.0000"},
        {ChancesCell::number(1e20, 1), "100,000,000,000,000,000,000.0"},
        {ChancesCell::odds(1e19), "1 in 10,000,000,000,000,000,000"},
        {ChancesCell::odds(292'201'338), "1 in 292,201,338"},
        {ChancesCell::odds(24.8671), "1 in 24.87"},
        {ChancesCell::textCell("Never"), "Never"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chancesCellText(c.cell, us), c.text);
}

TEST(ChancesReport, PrizeOddsAndTheExpectedValueOfATicket)
{
    const ChancesHistory h = analyseHistory(DrawingHistory::fromDrawings(bundledDrawings(BundledHistory::Whole)));
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    PrizeTable prizes;
    ChancesTable table = buildChancesReport(h, nullptr, prizes, "...", us).tables[PrizeSection];
    EXPECT_EQ(chancesCellText(table.rows[0][2], us), "1 in 292,201,338");
    EXPECT_EQ(chancesCellText(table.rows[0][PrizeColumn], us), "not entered");
    EXPECT_TRUE(table.rows[0][PrizeColumn].editable);
    EXPECT_EQ(chancesCellText(table.rows[1][PrizeColumn], us), "$1,000,000.00");
    EXPECT_EQ(chancesCellText(table.rows[AnyPrizeRow][2], us), "1 in 24.87");
    EXPECT_EQ(chancesCellText(table.rows[TicketPriceRow][PrizeColumn], us), "$2.00");
    EXPECT_TRUE(table.rows[TicketPriceRow][PrizeColumn].editable);
    EXPECT_NEAR(table.rows[ExpectedValueRow][FaceValueColumn].value, expectedTicketValue(prizes, 69, 26), 1e-12);
    EXPECT_NEAR(table.rows[AnyPrizeRow][FaceValueColumn].value, 0.3199, 0.0001);
    EXPECT_EQ(table.columns[FaceValueColumn], "Expected return\nat face value");
    EXPECT_EQ(table.columns[AfterTaxColumn], "After cash option,\ntax and sharing");
    EXPECT_EQ(table.notes[0], "At face value, a ticket of $2.00 wins $0.32 in prizes back on average: an expected "
                              "loss of $1.68 a ticket, before taxes and as if no jackpot were shared.");
    // Without a jackpot the value after tax leaves it out too: the Match 5 prize is taxed.
    EXPECT_EQ(chancesCellText(table.rows[0][AfterTaxColumn], us), "not counted");
    EXPECT_NEAR(table.rows[1][AfterTaxColumn].value, 630'000 * 25 / 292'201'338.0, 1e-12);
    EXPECT_EQ(
        table.notes[1],
        "After the cash option, tax and shared jackpots, as the Ticket Value tab and the value command count them "
        "(a tax of 37% on prizes above $600), it wins $0.27 back: an expected loss of $1.73 a "
        "ticket.");

    // At $500,000,000 the face value is a gain and the value after tax a loss: the table says
    // which is which, and the value after tax is the Ticket Value tab's own figure.
    prizes.jackpot = 500'000'000;
    table = buildChancesReport(h, nullptr, prizes, "...", us).tables[PrizeSection];
    EXPECT_NEAR(table.rows[0][FaceValueColumn].value, 500'000'000 / 292'201'338.0, 1e-12);
    EXPECT_NEAR(table.rows[ExpectedValueRow][FaceValueColumn].value, 0.3199 + 500'000'000 / 292'201'338.0 - 2, 0.0001);
    TicketValueInputs in;
    in.jackpot = 500'000'000;
    in.prizes = prizes;
    const TicketValue value = ticketValue(in);
    EXPECT_NEAR(table.rows[ExpectedValueRow][AfterTaxColumn].value, value.base.net(), 1e-12);
    EXPECT_EQ(chancesCellText(table.rows[ExpectedValueRow][AfterTaxColumn], us).toStdString(), "-$1.3111");
    EXPECT_EQ(chancesCellText(table.rows[ExpectedValueRow][FaceValueColumn], us).toStdString(), "$0.0310");
    EXPECT_TRUE(table.notes[0].contains("an expected gain of $0.03 a ticket, before taxes"))
        << table.notes[0].toStdString();
    EXPECT_EQ(
        table.notes[1],
        "After the cash option, tax and shared jackpots, as the Ticket Value tab and the value command count them (a "
        "cash value of $225,000,000 (estimated), 85,000,000 tickets sold (estimated), a tax of "
        "37% on prizes above $600), it wins $0.69 back: an expected loss of $1.31 a ticket.");

    // The tab's own inputs count alike; inputs that disagree leave the column empty and say why.
    table = buildChancesReport(h, nullptr, prizes, "...", us, {230e6, 0.0, 0.30}).tables[PrizeSection];
    in.cashValue = 230e6;
    in.ticketsSold = 0;
    in.taxRate = 0.30;
    EXPECT_NEAR(table.rows[ExpectedValueRow][AfterTaxColumn].value, ticketValue(in).base.net(), 1e-12);
    table = buildChancesReport(h, nullptr, prizes, "...", us, {600e6, {}, 0.37}).tables[PrizeSection];
    EXPECT_EQ(chancesCellText(table.rows[ExpectedValueRow][AfterTaxColumn], us), "\u2014");
    EXPECT_TRUE(table.notes[1].contains("The cash value of $600,000,000 is more than the advertised jackpot"))
        << table.notes[1].toStdString();

    // Without simulated figures the simulated cells read the pending text.
    const ChancesReport pending = buildChancesReport(h, nullptr, prizes, "running", us);
    EXPECT_EQ(pending.tables[FairnessSection].rows[4][1].text, "running");
    EXPECT_EQ(pending.tables[OverdueSection].rows[0][4].text, "running");
    EXPECT_EQ(pending.tables[OverdueSection].rows[0][5].kind, ChancesCell::Kind::Probability);
}

// An amount may carry a dollar sign, surrounding spaces and the locale's grouping. Zero is a real
// amount, unlike empty text, which gives no value; negative amounts, trailing words and infinity
// are refused.
TEST(PrizeTiers, DollarAmountsAsTyped)
{
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char *text;
        QLocale locale;
        std::optional<double> amount;
    } const cases[] = {
        {"4", us, 4},
        {" $1,000,000 ", us, 1'000'000},
        {"$ 2.50", us, 2.5},
        {"0", us, 0},
        {"1.000.000,50", german, 1'000'000.5},
        {"2.5", german, 2.5}, // a plain decimal point under a locale that writes a comma
        {"", us, std::nullopt},
        {"$", us, std::nullopt},
        {"-4", us, std::nullopt},
        {"four", us, std::nullopt},
        {"4 dollars", us, std::nullopt},
        {"inf", us, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseDollarAmount(QString::fromUtf8(c.text), c.locale), c.amount) << c.text;
}
