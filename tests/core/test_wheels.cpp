/*
 * Tests for building, checking, costing and storing lottery wheels: sets of five-number tickets
 * that guarantee T matches whenever M of the player's numbers are drawn. The cover code works on
 * points 0..v-1 held as bits of a PointSet, so the tests translate real ball numbers to points by
 * their position in the wheel's number list. Search and build results are mostly judged by a
 * deliberately naive counter kept here, not only by the program's own checker, so that a shared
 * mistake cannot hide. Fixed seeds and step limits or targets make most searches repeatable. Later
 * tests cover bounds, odds, wording, ticket files and the pick store.
 */
#include "fakes/TestDatabase.h"
#include "services/RandomSource.h"
#include "store/PickStore.h"
#include "wheels/CoverCheck.h"
#include "wheels/CoverSearch.h"
#include "wheels/CoveringBounds.h"
#include "wheels/ExactDesign.h"
#include "wheels/PointGroup.h"
#include "wheels/Wheel.h"
#include "wheels/WheelText.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace pbz;

namespace {

// The game the request tests validate against: white numbers 1 to 69 and Powerballs 1 to 26, so 70
// and 27 are the first values outside it.
constexpr Game Today{69, 26};

// Every set of `drawn` of the points 0..v-1 as a list of points, lexicographically.
std::vector<std::vector<int>> allCombinations(int v, int drawn)
{
    // The caller must keep drawn at or below v. With drawn larger, the starting combination
    // already lies beyond the last allowed one and the loop below would not come to its end.
    std::vector<std::vector<int>> result;
    std::vector<int> c(static_cast<std::size_t>(drawn));
    for (int i = 0; i < drawn; ++i)
        c[static_cast<std::size_t>(i)] = i;
    // The body runs before the end test, so the first combination is recorded as well. With drawn
    // equal to v that first one is also the only one.
    for (;;) {
        result.push_back(c);
        // Find the rightmost place that can still grow; place i can go no higher than v - drawn +
        // i. For v = 5 and drawn = 3, {0,1,4} has its last place at the limit 4, so place 1 moves
        // and the tail is reset behind it: {0,2,3}. When no place can grow, the list is complete.
        int i = drawn - 1;
        while (i >= 0 && c[static_cast<std::size_t>(i)] == v - drawn + i)
            --i;
        if (i < 0)
            return result;
        ++c[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < drawn; ++j)
            c[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j - 1)] + 1;
    }
}

// The combinations no ticket meets in `match` points, counted the slow way: point by point.
std::int64_t missedTheSlowWay(int v, const std::vector<PointSet> &tickets, int match, int drawn)
{
    // It uses neither pointCount nor the subset helpers of the checker, which is what makes it an
    // independent second opinion. The cost is combinations times tickets times drawn, fine for the
    // small v used here.
    std::int64_t missed = 0;
    for (const std::vector<int> &c : allCombinations(v, drawn)) {
        bool met = false;
        for (const PointSet t : tickets) {
            int shared = 0;
            for (const int p : c)
                shared += (t >> p) & 1;
            met = met || shared >= match;
        }
        // A combination counts once however many tickets fall short of it, since met gathers the
        // result over the whole ticket list.
        missed += !met;
    }
    return missed;
}

// Draws points until a ticket has TicketWhites different ones; a repeated point sets a bit that is
// already set and costs only another draw. It needs v of at least TicketWhites, or the inner loop
// could not finish. The same ticket may come up twice, which a checker has to cope with. The
// generator is passed by reference, so successive calls continue one stream.
std::vector<PointSet> randomTickets(int v, int count, RandomSource &random)
{
    std::vector<PointSet> tickets;
    while (static_cast<int>(tickets.size()) < count) {
        PointSet t = 0;
        while (pointCount(t) < TicketWhites)
            t |= PointSet{1} << random.below(static_cast<std::uint32_t>(v));
        tickets.push_back(t);
    }
    return tickets;
}

// Runs searchCover with a fixed seed, so a failing test can be repeated. The target is the wheel
// size at which the search may stop early; passing 1 for a problem that one ticket cannot solve
// makes it use its whole step allowance instead.
std::vector<PointSet> searchWithin(int v, int match, int drawn, std::uint64_t steps, int target)
{
    CoverSearchSettings settings;
    settings.points = v;
    settings.match = match;
    settings.drawn = drawn;
    settings.seed = 7;
    settings.moveLimit = steps;
    settings.target = target;
    return searchCover(settings);
}

// Arguments are taken by value and moved in, so callers can pass temporaries and brace lists.
// Fields not set here, such as keys, threads and whiteMax, keep their defaults until a test
// changes them.
WheelRequest request(QVector<int> numbers, WheelGuarantee guarantee, QVector<int> powerBalls = {})
{
    WheelRequest r;
    r.numbers = std::move(numbers);
    r.guarantee = guarantee;
    r.powerBalls = std::move(powerBalls);
    r.timeLimitMs = 20000; // the coverings asked for stop at their best known size long before
    return r;
}

// Point p of a wheel built on these numbers stands for ball 3 + 2p: point 0 is 3, point 2 is 7,
// point 11 is 25. Because number and point differ, a mix-up of the two shows up in the tests. All
// the numbers are odd, so an even one is certain not to be among them.
QVector<int> firstNumbers(int v)
{
    QVector<int> numbers;
    for (int i = 0; i < v; ++i)
        numbers << 3 + 2 * i; // spread over the game, not 1..v
    return numbers;
}

} // namespace

TEST(WheelCheck, AgreesWithTheSlowCountOnRandomTickets)
{
    // One generator serves all rows, so adding, removing or reordering a row changes the tickets
    // of the rows after it.
    RandomSource random(11);
    for (const auto &[v, match, drawn, count] : std::vector<std::array<int, 4>>{
             {6, 2, 2, 2}, {8, 3, 3, 6}, {9, 2, 4, 3}, {10, 3, 5, 8}, {11, 4, 4, 30}, {12, 1, 5, 2}, {7, 5, 5, 15}}) {
        const std::vector<PointSet> tickets = randomTickets(v, count, random);
        // The limit of 1000 is above the largest number of combinations in the table, C(12,5) =
        // 792, so firstMissed should list each missed set and its size can be compared with the
        // count.
        const CoverCheck check = checkCover(v, tickets, match, drawn, 1000);
        SCOPED_TRACE(::testing::Message() << match << " if " << drawn << " on " << v);
        EXPECT_EQ(check.combinations, binomial(v, drawn));
        EXPECT_EQ(check.missed, missedTheSlowWay(v, tickets, match, drawn));
        EXPECT_EQ(static_cast<std::int64_t>(check.firstMissed.size()), std::min<std::int64_t>(check.missed, 1000));
        // Each listed set must be a real witness: it has exactly the drawn number of points, and
        // no ticket shares as many as match with it.
        for (const PointSet s : check.firstMissed) {
            EXPECT_EQ(pointCount(s), drawn);
            for (const PointSet t : tickets)
                EXPECT_LT(pointCount(s & t), match);
        }
    }
}

TEST(WheelCheck, RefusesWhatCannotBeChecked)
{
    // A single ticket on points 0 to 4. The rows then ask for zero matches, more matches than
    // drawn points, more drawn points than there are, 31 points, and no points at all.
    const std::vector<PointSet> one{0b11111};
    for (const auto &[v, match, drawn] :
         std::vector<std::array<int, 3>>{{5, 0, 3}, {5, 4, 3}, {5, 3, 6}, {31, 3, 3}, {0, 1, 1}}) {
        const CoverCheck check = checkCover(v, one, match, drawn);
        // A refused check looked at nothing, so it also found nothing missed. holds() must still
        // be false, or an invalid question would pass for a proved guarantee.
        EXPECT_EQ(check.combinations, 0);
        EXPECT_FALSE(check.holds());
    }
}

TEST(WheelCheck, CatchesAWheelWithAnyOneTicketTakenOut)
{
    // Seventeen is the best known size for 10 points and triples. If a ticket could be spared, the
    // remaining sixteen would be a smaller cover than that, so taking out any one must leave some
    // triple uncovered.
    const std::vector<PointSet> wheel = searchWithin(10, 3, 3, 1'000'000, 17);
    ASSERT_EQ(wheel.size(), 17u);
    ASSERT_TRUE(checkCover(10, wheel, 3, 3).holds());
    for (std::size_t i = 0; i < wheel.size(); ++i) {
        std::vector<PointSet> fewer = wheel;
        fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
        const CoverCheck check = checkCover(10, fewer, 3, 3);
        EXPECT_FALSE(check.holds());
        EXPECT_EQ(check.missed, missedTheSlowWay(10, fewer, 3, 3));
        // Match equals drawn here, so the full wheel held each triple whole on some ticket. A
        // triple missed after the removal can only have been on ticket i, hence it has no point
        // outside wheel[i].
        for (const PointSet s : check.firstMissed)
            EXPECT_EQ(s & ~wheel[i], 0u) << "a missed set lies in the ticket taken out";
    }
}

TEST(WheelCheck, GuaranteesMetByATicketSet)
{
    // Every ticket of 7 numbers meets everything; two disjoint tickets meet less.
    std::vector<PointSet> every;
    // Walks all C(7,5) = 21 tickets by stepping from one five-point set to the next. The loop is
    // bounded by the count, not by the value of s, so the step taken after the last ticket is not
    // used.
    PointSet s = firstSubset(5);
    for (std::int64_t i = 0; i < binomial(7, 5); ++i, s = nextSubset(s))
        every.push_back(s);
    for (const GuaranteeLevel &level : guaranteesMet(7, every)) {
        EXPECT_EQ(level.match, level.drawn);
        // When every drawn number is matched there is no higher level left to fail, so the fails
        // check is expected to be empty.
        EXPECT_EQ(level.fails.combinations, 0);
    }
    // The two tickets split the ten points in halves, 0 to 4 and 5 to 9.
    const std::vector<GuaranteeLevel> two = guaranteesMet(10, {0b11111, 0b1111100000});
    ASSERT_EQ(two.size(), 5u);
    // With m points drawn, one half holds at least m/2 of them, rounded up: five points split 3
    // and 2 at best, which gives 3, while four can split 2 and 2, which gives 2.
    const int expected[] = {1, 1, 2, 2, 3}; // by pigeonhole over the two tickets
    for (int m = 1; m <= 5; ++m) {
        EXPECT_EQ(two[m - 1].match, expected[m - 1]) << "drawn " << m;
        // For m = 1 the match already equals the number drawn, so only larger m have a next level
        // that must show missed combinations.
        if (m > 1) {
            EXPECT_GT(two[m - 1].fails.missed, 0);
        }
    }
}

TEST(CoveringBounds, SchonheimAndTheKnownSizes)
{
    // The bound is worked from the inside out, rounding up at each step: 10/3 gives 4, 11 x 4 / 4
    // gives 11, and 12 x 11 / 5 = 26.4 gives 27. Rounding only at the end would give a smaller
    // figure.
    EXPECT_EQ(schonheimBound(12, 5, 3), 27);
    EXPECT_EQ(schonheimBound(10, 5, 4), 50);
    EXPECT_EQ(schonheimBound(12, 5, 4), 113);
    EXPECT_EQ(schonheimBound(20, 5, 3), 116);
    EXPECT_EQ(schonheimBound(23, 5, 1), 5);
    // When the matched sets are as large as the tickets, each ticket covers just itself, so the
    // bound is the number of five-point sets, C(9,5) = 126.
    EXPECT_EQ(schonheimBound(9, 5, 5), 126);
    // Fewer points than a ticket has places: the answer is 0, meaning no bound.
    EXPECT_EQ(schonheimBound(4, 5, 3), 0);
    EXPECT_EQ(bestKnownCoveringSize(12, 3), 29);
    EXPECT_EQ(bestKnownCoveringSize(16, 4), 404);
    EXPECT_EQ(bestKnownCoveringSize(13, 3), 34);
    EXPECT_EQ(bestKnownCoveringSize(16, 2), 0); // no figure in either copy of the table
    EXPECT_EQ(bestKnownCoveringSize(23, 1), 5);
    EXPECT_EQ(bestKnownCoveringSize(30, 5), 142506);
    // Every known size is at least the bound.
    for (int v = 6; v <= 30; ++v)
        for (int t = 1; t <= 5; ++t)
            if (bestKnownCoveringSize(v, t) > 0) {
                EXPECT_GE(bestKnownCoveringSize(v, t), schonheimBound(v, 5, t)) << v << " " << t;
            }
}

TEST(CoveringBounds, TheShippedRecordsWithTheirSources)
{
    // The arguments are the points, the match and the drawn count, in that order. The result is
    // optional, so it is asserted before it is read.
    const auto c15 = wheelRecord(15, 3, 3);
    ASSERT_TRUE(c15);
    EXPECT_EQ(c15->size, 55);
    EXPECT_EQ(c15->source, "LJCR archive v1.2 (2026-04-24)");
    EXPECT_FALSE(c15->optimal);
    const auto c17 = wheelRecord(17, 3, 3);
    ASSERT_TRUE(c17);
    EXPECT_EQ(c17->size, 68);
    EXPECT_TRUE(c17->optimal);
    // The published lotto designs.
    for (const auto &[v, t, m, size] : std::vector<std::array<int, 4>>{
             {18, 3, 4, 43}, {19, 3, 4, 52}, {23, 3, 4, 94}, {26, 3, 4, 137}, {27, 3, 4, 151}, {13, 4, 5, 48}}) {
        const auto record = wheelRecord(v, t, m);
        ASSERT_TRUE(record) << v << " " << t << "/" << m;
        EXPECT_EQ(record->size, size);
        EXPECT_EQ(record->source, "published lotto design");
    }
    // Sizes without a record give an empty result, so callers must test for one and not take a
    // size of 0 or a bound in its place.
    EXPECT_FALSE(wheelRecord(26, 3, 3));
    EXPECT_FALSE(wheelRecord(20, 3, 4));
    // The two figures come from different places: 108 is a recorded wheel, while 103 is computed:
    // 17/3 gives 6, 18 x 6 / 4 gives 27, and 19 x 27 / 5 = 102.6 gives 103.
    const WheelBounds bounds = wheelBounds(19, {3, 3});
    EXPECT_EQ(bounds.bestKnown, 108);
    EXPECT_EQ(bounds.lowerBound, 103);
    EXPECT_EQ(bounds.bestKnownSource, "LJCR table (2026-03-19 copy)");
    // With a key number the wheel is "2 if 2" on the other 11 numbers with tickets of four.
    const WheelBounds keyed = wheelBounds(12, {3, 3}, 1);
    // The key number takes one place on each ticket, one of the matches and one of the drawn
    // numbers, which turns 12, 5, 3 into 11, 4, 2. That bound is 11: 10/3 gives 4, and 11 x 4 / 4
    // gives 11.
    EXPECT_EQ(keyed.lowerBound, schonheimBound(11, 4, 2));
    EXPECT_EQ(keyed.bestKnown, 0);
    // Every row of the table the program ships lies on or above the Schönheim bound.
    for (int v = 6; v <= 30; ++v)
        for (int t = 2; t <= 4; ++t)
            if (const auto record = wheelRecord(v, t, t)) {
                EXPECT_GE(record->size, schonheimBound(v, 5, t)) << v << " " << t;
            }
}

TEST(WheelSearch, StopsAsSoonAsItReachesTheBestKnownSize)
{
    // C(13,5,3) = 34: with a step limit far above what the search needs, it stops at the
    // record; without the record as its target it goes on to the end of every search.
    CoverSearchSettings settings;
    settings.points = 13;
    settings.match = 3;
    settings.drawn = 3;
    settings.seed = 3;
    settings.moveLimit = 400'000;
    settings.target = bestKnownCoveringSize(13, 3);
    // The search reports its steps through a pointer to this counter, so it must outlive each
    // searchCover call that uses these settings. It is atomic because the search can run on
    // several threads.
    std::atomic<std::uint64_t> steps{0};
    settings.stepsTaken = &steps;
    const std::vector<PointSet> wheel = searchCover(settings);
    EXPECT_EQ(wheel.size(), 34u);
    EXPECT_EQ(missedTheSlowWay(13, wheel, 3, 3), 0);
    EXPECT_LT(steps.load(), settings.moveLimit) << "it stopped within its first search";

    settings.moveLimit = 2000;
    // One ticket cannot hold all the triples of 13 points, so this target is out of reach and
    // cannot end a search early.
    settings.target = 1;
    // Clears the count of the first run, so that the comparison below is about the second run
    // alone.
    steps = 0;
    searchCover(settings);
    // The move limit applies to each search, not to the whole call, so the total goes past twice
    // the limit once more than two searches have run.
    EXPECT_GT(steps.load(), 2 * settings.moveLimit) << "without the target every search takes its steps";
}

TEST(WheelSearch, ThePortfolioGivesTheSameWheelOnOneThreadAsOnMany)
{
    // With a step limit the searches start from the same places whatever the threads: the
    // refining ones only after every first one has ended. A search that reaches the target
    // stops only the searches after it, so the earliest one to reach it is kept either way.
    for (const auto &[v, t, m, target] :
         std::vector<std::array<int, 4>>{{14, 3, 4, 1}, {12, 3, 3, 1}, {13, 3, 3, 34}, {11, 2, 3, 1}}) {
        // Three rows have a target of 1, which is out of reach and leaves all searches running to
        // their limit. The row for 13 points has the best known size as its target, so it also
        // allows the path on which one search stops others.
        CoverSearchSettings settings;
        settings.points = v;
        settings.match = t;
        settings.drawn = m;
        settings.seed = 5;
        settings.moveLimit = 3000;
        settings.target = target;
        settings.threads = 1;
        const std::vector<PointSet> one = searchCover(settings);
        settings.threads = 8;
        const std::vector<PointSet> many = searchCover(settings);
        EXPECT_FALSE(one.empty());
        // This compares the vectors themselves, so the same tickets in another order would fail as
        // well.
        EXPECT_EQ(one, many) << t << " if " << m << " on " << v;
    }
}

TEST(WheelSearch, BuildsTheKnownSmallDesigns)
{
    struct Known {
        int v, t, size;
    };
    // C(7,5,4) = 9 and C(9,5,3) = 12; and three of the best known sizes.
    for (const Known &k : {Known{7, 4, 9}, Known{9, 3, 12}, Known{10, 3, 17}, Known{11, 3, 20}, Known{10, 4, 51}}) {
        // The known size is both the target and the expected result. A larger wheel means the step
        // limit ran out first, and the slow count below rules out a small wheel that leaves sets
        // uncovered.
        const std::vector<PointSet> wheel = searchWithin(k.v, k.t, k.t, 2'000'000, k.size);
        SCOPED_TRACE(::testing::Message() << "C(" << k.v << ",5," << k.t << ")");
        EXPECT_EQ(static_cast<int>(wheel.size()), k.size);
        EXPECT_EQ(missedTheSlowWay(k.v, wheel, k.t, k.t), 0);
        for (const PointSet t : wheel)
            EXPECT_EQ(pointCount(t), 5);
    }
}

TEST(SteinerSystems, TheCountsThatAllowOne)
{
    struct Case {
        int v, k, t;
        bool admitted;
    };
    // For each i below t, C(v-i, t-i) must divide evenly by C(k-i, t-i). For 26, 5, 3 that gives
    // 2600/10 = 260, 300/6 = 50 and 24/3 = 8; for 25, 5, 3 the last one is 23/3, so no system can
    // exist. In the last row t equals k: the divisions come out even, yet this trivial case is not
    // admitted.
    for (const Case &c : {Case{26, 5, 3, true}, Case{25, 5, 3, false}, Case{17, 5, 3, true}, Case{23, 5, 4, true},
                          Case{22, 5, 4, false}, Case{21, 5, 2, true}, Case{25, 5, 2, true}, Case{20, 5, 2, false},
                          Case{14, 4, 3, true}, Case{16, 4, 3, true}, Case{15, 4, 3, false}, Case{26, 5, 5, false}})
        EXPECT_EQ(steinerCountsAdmit(c.v, c.k, c.t), c.admitted) << c.v << " " << c.k << " " << c.t;
}

TEST(SteinerSystems, FoundInAGroupsOrbitsWithEverySetOnExactlyOneTicket)
{
    struct Case {
        int v, k, t;
    };
    for (const Case &c : {Case{26, 5, 3}, Case{17, 5, 3}, Case{11, 5, 4}, Case{23, 5, 4}, Case{21, 5, 2},
                          Case{25, 5, 2}, Case{14, 4, 3}}) {
        SCOPED_TRACE(::testing::Message() << "S(" << c.t << "," << c.k << "," << c.v << ")");
        std::vector<PointSet> design;
        // The groups are held through pointers, hence the double dereference. They are tried from
        // the last to the first, and the loop ends with the first group that yields a design.
        const auto groups = wheelGroups(c.v);
        for (auto g = groups.rbegin(); g != groups.rend() && design.empty(); ++g)
            design = steinerSystemInOrbits(c.v, c.k, c.t, **g, 1, 20000, [] { return false; });
        // Each t-set lies on exactly one ticket and each ticket holds C(k,t) of them, which fixes
        // the size: for 26, 5, 3 it is 2600/10 = 260. The assertion also stops the test if no
        // group gave a design.
        ASSERT_EQ(static_cast<std::int64_t>(design.size()), binomial(c.v, c.t) / binomial(c.k, c.t));
        // One counter for each t-set, indexed by subsetRank. This works because the ranks of the
        // t-sets of v points run from 0 to C(v,t) - 1.
        std::vector<int> times(static_cast<std::size_t>(binomial(c.v, c.t)), 0);
        for (const PointSet ticket : design) {
            EXPECT_EQ(pointCount(ticket), c.k);
            EXPECT_EQ(ticket & ~allPoints(c.v), 0u);
            // The combinations are positions within the ticket, not points. They are turned into
            // points through the list below, which x &= x - 1 builds in rising order by clearing
            // the lowest set bit each time.
            for (const std::vector<int> &sub : allCombinations(c.k, c.t)) {
                std::vector<int> points;
                for (PointSet x = ticket; x != 0; x &= x - 1)
                    points.push_back(std::countr_zero(x));
                PointSet set = 0;
                for (const int i : sub)
                    set |= PointSet{1} << points[static_cast<std::size_t>(i)];
                ++times[static_cast<std::size_t>(subsetRank(set))];
            }
        }
        // Exactly one is stricter than a covering asks for: a 0 would be a gap and a 2 an overlap,
        // and either means that this is not a Steiner system.
        EXPECT_TRUE(std::all_of(times.begin(), times.end(), [](int n) { return n == 1; }));
    }
    // A group with no such system in its orbits gives nothing: the rotation of 25 of the 26 points.
    const auto groups = wheelGroups(26);
    const auto cycle = std::find_if(groups.begin(), groups.end(), [](const auto &g) { return g->name() == "cycle 25"; });
    // The iterator is dereferenced next, so the test has to stop here if no group has that name.
    ASSERT_NE(cycle, groups.end());
    EXPECT_TRUE(steinerSystemInOrbits(26, 5, 3, **cycle, 1, 1'000'000, [] { return false; }).empty());
}

TEST(WheelSearch, ASteinerSystemGivesTheBoundAndWheelsForOneNumberFewerOrMore)
{
    // C(26,5,3) = 260, the Schonheim bound: the search stops on it before the local
    // searches have taken a step. Dropping a number from it gives 260 tickets for 25.
    CoverSearchSettings settings;
    settings.points = 26;
    settings.match = 3;
    settings.drawn = 3;
    settings.moveLimit = 100'000;
    // The bound comes out without any rounding: 24/3 = 8, 25 x 8 / 4 = 50 and 26 x 50 / 5 = 260.
    // This is the size of a Steiner system, in which no triple is covered twice.
    settings.target = schonheimBound(26, 5, 3);
    std::atomic<std::uint64_t> steps{0};
    settings.stepsTaken = &steps;
    const std::vector<PointSet> wheel = searchCover(settings);
    EXPECT_EQ(wheel.size(), 260u);
    EXPECT_EQ(checkCover(26, wheel, 3, 3).missed, 0);
    EXPECT_EQ(steps.load(), 0u);

    settings.points = 25;
    // One move for each local search leaves it hardly any room to improve a wheel, so a result
    // within 260 tickets has to rest on the design for 26 points. The target of 1 is out of reach
    // and does not end the call early.
    settings.moveLimit = 1;
    settings.target = 1;
    const std::vector<PointSet> fewer = searchCover(settings);
    EXPECT_LE(fewer.size(), 260u);
    EXPECT_EQ(checkCover(25, fewer, 3, 3).missed, 0);

    // One number more: the 260 and, for the triples holding the new number, the 59 pairs
    // of tickets of four (C(26,4,2)) with it: 319, the Schonheim bound for 27.
    settings.points = 27;
    settings.moveLimit = 100'000;
    // Worked out, the bound is 25/3 rounded up to 9, 26 x 9 / 4 = 58.5 up to 59, and 27 x 59 / 5 =
    // 318.6 up to 319, the same as 260 + 59.
    settings.target = schonheimBound(27, 5, 3);
    const std::vector<PointSet> more = searchCover(settings);
    EXPECT_EQ(more.size(), 319u);
    EXPECT_EQ(checkCover(27, more, 3, 3).missed, 0);
}

TEST(WheelSearch, TheSameSeedGivesTheSameWheel)
{
    // The seed is fixed inside searchWithin and the target of 1 is out of reach, so both runs are
    // compared after the same step allowance and not after a lucky early stop.
    EXPECT_EQ(searchWithin(13, 3, 4, 1000, 1), searchWithin(13, 3, 4, 1000, 1));
}

TEST(WheelBuild, ProvesItsWheelsAndSpreadsThePowerBalls)
{
    const WheelBuild built = buildWheel(request(firstNumbers(12), {3, 3}, {7, 9, 12}));
    ASSERT_EQ(built.status, WheelStatus::Built) << built.error.toStdString();
    const Wheel &w = built.wheel;
    EXPECT_EQ(w.tickets.size(), 29);
    EXPECT_EQ(w.lowerBound, 27);
    EXPECT_TRUE(w.schonheim);
    EXPECT_EQ(w.bestKnown, 29);
    EXPECT_TRUE(w.check.holds());
    // The proof must have looked at all C(12,3) = 220 triples; a check that skipped some could
    // hold without proving the wheel.
    EXPECT_EQ(w.check.combinations, 220);
    QMap<int, int> perPowerBall;
    QSet<int> used;
    for (const WheelTicket &t : w.tickets) {
        ++perPowerBall[t.powerBall];
        EXPECT_TRUE(std::is_sorted(t.whites.begin(), t.whites.end()));
        for (const int n : t.whites) {
            EXPECT_TRUE(w.numbers.contains(n));
            used << n;
        }
    }
    // Each of the twelve numbers has to be on some ticket, since a triple that contains an unused
    // number could not be covered.
    EXPECT_EQ(used.size(), 12);
    // 29 tickets over three Powerballs give 10, 10 and 9, with the extra tickets going to the
    // first ones in the list.
    EXPECT_EQ(perPowerBall, (QMap<int, int>{{7, 10}, {9, 10}, {12, 9}}));
    EXPECT_TRUE(powerBallSentence(w).contains("white numbers only"));
    EXPECT_EQ(checkedPhrase(w), "checked: every one of the 220 combinations of 3 of your numbers");

    // With a single Powerball all tickets carry it, so the sentence may extend the guarantee to
    // it. With several, the ticket that meets the white guarantee may carry another Powerball, and
    // the sentence has to say white numbers only.
    const WheelBuild one = buildWheel(request(firstNumbers(8), {4, 4}, {21}));
    ASSERT_EQ(one.status, WheelStatus::Built);
    EXPECT_EQ(one.wheel.tickets.size(), 20);
    for (const WheelTicket &t : one.wheel.tickets)
        EXPECT_EQ(t.powerBall, 21);
    EXPECT_TRUE(powerBallSentence(one.wheel).contains("covers the Powerball too"));
}

TEST(WheelBuild, SpreadsPowerBallsAsEvenlyAsItCan)
{
    // Powerballs are dealt out in turn, so their counts differ by at most one. With none chosen
    // each ticket gets 0, which stands for no Powerball, and with more Powerballs than tickets the
    // last ones go unused.
    EXPECT_EQ(spreadPowerBalls({}, 3), (QVector<int>{0, 0, 0}));
    EXPECT_EQ(spreadPowerBalls({5}, 3), (QVector<int>{5, 5, 5}));
    EXPECT_EQ(spreadPowerBalls({5, 6}, 5), (QVector<int>{5, 6, 5, 6, 5}));
    EXPECT_EQ(spreadPowerBalls({1, 2, 3, 4}, 2), (QVector<int>{1, 2}));
}

TEST(WheelBuild, GuaranteesBelowTheirDrawnCountAreProvedToo)
{
    for (const WheelGuarantee g : {WheelGuarantee{3, 4}, WheelGuarantee{2, 5}, WheelGuarantee{1, 3}}) {
        WheelRequest r = request(firstNumbers(14), g);
        // A short time limit on two threads may end with wheels of different sizes from run to
        // run, so only the guarantee is tested here and not the number of tickets.
        r.timeLimitMs = 300;
        r.threads = 2;
        const WheelBuild built = buildWheel(r);
        ASSERT_EQ(built.status, WheelStatus::Built);
        std::vector<PointSet> sets;
        for (const WheelTicket &t : built.wheel.tickets) {
            // Translates a ticket back to points: the position of a number in wheel.numbers is its
            // point. For these numbers ball 7 is at index 2 and sets bit 2.
            PointSet s = 0;
            for (const int n : t.whites)
                s |= PointSet{1} << built.wheel.numbers.indexOf(n);
            sets.push_back(s);
        }
        EXPECT_EQ(missedTheSlowWay(14, sets, g.match, g.drawn), 0) << guaranteeName(g).toStdString();
        // The Schönheim bound is for wheels whose match equals the drawn count, so a wheel with a
        // smaller match must not claim that its lower bound comes from it.
        EXPECT_EQ(built.wheel.schonheim, false);
    }
    // "1 if M" has an exact bound: all but M-1 of the numbers on some ticket.
    WheelRequest oneIfFive = request(firstNumbers(14), {1, 5});
    const WheelBuild built = buildWheel(oneIfFive);
    ASSERT_EQ(built.status, WheelStatus::Built);
    // If five of the 14 numbers were on no ticket, those five could be the ones drawn. So at least
    // 14 - 4 = 10 numbers must be used, which takes two tickets of five.
    EXPECT_EQ(built.wheel.lowerBound, 2);
    EXPECT_EQ(built.wheel.tickets.size(), 2);
}

TEST(WheelBuild, CancelledBeforeItStartsBuildsNothing)
{
    // The flag is already set when buildWheel is called, so there is no earlier wheel to keep and
    // the result has the Cancelled status with an empty ticket list.
    std::atomic<bool> cancel{true};
    const WheelBuild build = buildWheel(request(firstNumbers(20), {3, 3}), &cancel);
    EXPECT_EQ(build.status, WheelStatus::Cancelled);
    EXPECT_TRUE(build.wheel.tickets.isEmpty());
}

TEST(WheelBuild, CancelKeepsTheSmallestWheelFoundAndProvesIt)
{
    // Cancel comes as soon as the first wheel is whole, long before the time limit.
    std::atomic<bool> cancel{false};
    WheelRequest r = request(firstNumbers(22), {4, 4});
    r.threads = 2;
    int reported = 0;
    // The callback receives the size of the wheel just found and raises the cancel flag from
    // inside the build. If it were not called, the flag would stay false and the status assertion
    // below would fail.
    const WheelBuild build = buildWheel(r, &cancel, [&](int tickets) {
        reported = tickets;
        cancel = true;
    });
    ASSERT_EQ(build.status, WheelStatus::Cancelled);
    const Wheel &w = build.wheel;
    ASSERT_FALSE(w.tickets.isEmpty());
    EXPECT_TRUE(w.cancelled);
    // The size is compared with "at most" because the build returns the smallest wheel it has,
    // which may be smaller than the one last reported.
    EXPECT_LE(w.tickets.size(), reported);
    // Cancelling ends the search but not the proof: a wheel handed back with the Cancelled status
    // still has to carry a complete check.
    EXPECT_TRUE(w.check.holds());
    std::vector<PointSet> sets;
    for (const WheelTicket &t : w.tickets) {
        PointSet s = 0;
        for (const int n : t.whites)
            s |= PointSet{1} << w.numbers.indexOf(n);
        sets.push_back(s);
    }
    EXPECT_EQ(missedTheSlowWay(22, sets, 4, 4), 0);
}

TEST(WheelBuild, KeyNumbersAreOnEveryTicketAndTheirGuaranteeIsProved)
{
    const QVector<int> twelve = firstNumbers(12); // 3, 5, ..., 25
    // In each row T is larger than the number of keys, as the request rules demand: 3 over 1, 3
    // over 2 and 2 over 1.
    for (const auto &[keys, g] :
         std::vector<std::pair<QVector<int>, WheelGuarantee>>{{{7}, {3, 3}}, {{7, 21}, {3, 4}}, {{25}, {2, 5}}}) {
        WheelRequest r = request(twelve, g);
        r.keys = keys;
        r.timeLimitMs = 0;
        r.moveLimit = 20000;
        // The request is validated first, so that a failed build below points to the builder and
        // not to a bad row in this table.
        ASSERT_TRUE(wheelRequestError(r, Today).isEmpty()) << wheelRequestError(r, Today).toStdString();
        const WheelBuild build = buildWheel(r);
        ASSERT_EQ(build.status, WheelStatus::Built) << build.error.toStdString();
        const Wheel &w = build.wheel;
        EXPECT_EQ(w.keys, keys);
        PointSet keySet = 0;
        for (const int k : keys)
            keySet |= PointSet{1} << w.numbers.indexOf(k);
        std::vector<PointSet> sets;
        for (const WheelTicket &t : w.tickets) {
            PointSet s = 0;
            for (const int n : t.whites)
                s |= PointSet{1} << w.numbers.indexOf(n);
            // A ticket must contain the whole key set. Comparing with zero instead would accept a
            // ticket that holds just one of two keys.
            EXPECT_EQ(s & keySet, keySet) << "a ticket without a key number";
            sets.push_back(s);
        }
        // Every M of the numbers that hold the keys, counted the slow way.
        std::int64_t looked = 0, missed = 0;
        for (const std::vector<int> &c : allCombinations(12, g.drawn)) {
            PointSet drawn = 0;
            for (const int p : c)
                drawn |= PointSet{1} << p;
            // With keys the guarantee speaks only of draws that contain them all. That leaves
            // C(11,2) = 55 combinations in the first row, C(10,2) = 45 in the second and C(11,4) =
            // 330 in the third.
            if ((drawn & keySet) != keySet)
                continue;
            ++looked;
            missed +=
                std::none_of(sets.begin(), sets.end(), [&](PointSet t) { return pointCount(t & drawn) >= g.match; });
        }
        EXPECT_EQ(missed, 0);
        // The checker must have examined the same restricted set; a count of all C(12, drawn)
        // combinations would mean that it ignored the keys.
        EXPECT_EQ(w.check.combinations, looked);
        EXPECT_TRUE(
            checkedPhrase(w).endsWith(keys.size() == 1 ? "that hold the key number" : "that hold the key numbers"));
        EXPECT_TRUE(guaranteeSentence(w).startsWith("Every ticket holds the key number"))
            << guaranteeSentence(w).toStdString();
    }
    // A check that asks for the keys catches a ticket without them.
    const CoverCheck without = checkCover(6, {0b011111}, 2, 2, 10, 0b100000);
    // The key is point 5, so only the five pairs made of it and one of the points 0 to 4 are
    // looked at. The ticket holds points 0 to 4 and shares one point with each, below the two
    // required, so all five are missed.
    EXPECT_EQ(without.combinations, 5);
    EXPECT_EQ(without.missed, 5);

    WheelRequest outside = request(twelve, {3, 3});
    outside.keys = {8};
    EXPECT_EQ(wheelRequestError(outside, Today), "the key number 8 is not among your white numbers");
    outside.keys = {7, 7};
    EXPECT_EQ(wheelRequestError(outside, Today), "the key number 7 is given more than once");
    // When three keys are on every ticket and all are drawn, any ticket has three matches already.
    // A guarantee of 3 would promise nothing more, so T has to be larger than the number of keys.
    outside.keys = {7, 9, 11};
    EXPECT_TRUE(wheelRequestError(outside, Today)
                    .startsWith("with 3 key numbers on every ticket, T in the guarantee "
                                "T/M must be more than 3"));
    // buildWheel must turn down a bad request by itself, also when the caller has not asked
    // wheelRequestError first.
    EXPECT_EQ(buildWheel(outside).status, WheelStatus::Failed);
}

TEST(WheelOdds, TheChanceOfTheConditionAgreesWithAHandCount)
{
    // Every drawing of 5 of 1..whiteMax counted: those with the keys and at least M among
    // the v numbers 1..v (the keys the first of them).
    const auto handCount = [](int v, int drawn, int keys, int whiteMax) {
        // Points here are ball numbers less one: a point below v is one of the player's numbers
        // and a point below keys is a key. The result is drawings per success, not a probability,
        // so the rows must allow at least one drawing that meets the condition.
        std::int64_t all = 0, meeting = 0;
        for (const std::vector<int> &c : allCombinations(whiteMax, 5)) {
            ++all;
            int among = 0, keysDrawn = 0;
            for (const int p : c) {
                among += p < v;
                keysDrawn += p < keys;
            }
            meeting += among >= drawn && keysDrawn == keys;
        }
        return static_cast<double>(all) / static_cast<double>(meeting);
    };
    for (const auto &[v, drawn, keys, whiteMax] : std::vector<std::array<int, 4>>{
             {6, 5, 0, 10}, {6, 3, 1, 10}, {12, 3, 0, 30}, {12, 4, 2, 30}, {9, 1, 0, 20}, {20, 2, 0, 39}}) {
        EXPECT_DOUBLE_EQ(conditionOdds(v, drawn, keys, whiteMax), handCount(v, drawn, keys, whiteMax))
            << v << " " << drawn << " " << keys << " " << whiteMax;
    }
    EXPECT_DOUBLE_EQ(conditionOdds(6, 5, 0, 10), 42.0); // 252 drawings, 6 of them all among the six
    // 12 numbers, "3 if 3", of 69: 11,238,513 drawings, 380,127 with 3 or more among them.
    EXPECT_DOUBLE_EQ(conditionOdds(12, 3, 0, 69), 11238513.0 / 380127.0);
    // With no game size there is nothing to draw from, and the answer is 0 instead of a division
    // by zero.
    EXPECT_EQ(conditionOdds(12, 3, 0, 0), 0);

    WheelRequest r = request(firstNumbers(12), {3, 3});
    // The builder needs the size of the game for the odds, and request() does not set it.
    r.whiteMax = 69;
    const WheelBuild build = buildWheel(r);
    ASSERT_EQ(build.status, WheelStatus::Built);
    // The 380,127 are 220 x 1,596 drawings with exactly three of the twelve, 495 x 57 with four
    // and 792 with five. The quotient is about 29.57, which the sentence below shows as 1 in 29.6.
    EXPECT_DOUBLE_EQ(build.wheel.conditionOdds, 11238513.0 / 380127.0);
    EXPECT_EQ(conditionSentence(build.wheel), "The guarantee comes into play only when at least 3 of the 5 white "
                                              "numbers drawn are among your 12 numbers: 1 in 29.6 drawings.");
    EXPECT_TRUE(wheelText(build.wheel, 2).contains("1 in 29.6 drawings"));
    // Large odds are shown as whole numbers with a thousands separator, while small ones such as
    // 29.6 keep a decimal.
    EXPECT_EQ(oddsText(1234.4), "1 in 1,234");
}

TEST(WheelText, SaysWhereTheBestKnownSizeComesFromAndANewRecordPlainly)
{
    // The wheel is filled in by hand, without a search, so that its size can be set just above, at
    // and just below the best known 55. The tickets stay blank because only their count matters to
    // the sentence.
    Wheel w;
    w.numbers = firstNumbers(15);
    w.guarantee = {3, 3};
    w.lowerBound = 54;
    w.schonheim = true;
    w.bestKnown = 55;
    w.bestKnownSource = "LJCR archive v1.2 (2026-04-24)";
    w.tickets.resize(56);
    EXPECT_TRUE(sizeSentence(w).endsWith(" The best known has 55 tickets (LJCR archive v1.2 (2026-04-24))."))
        << sizeSentence(w).toStdString();
    w.tickets.resize(55);
    EXPECT_TRUE(sizeSentence(w).endsWith(" As small as the best known wheel (LJCR archive v1.2 (2026-04-24))."))
        << sizeSentence(w).toStdString();
    w.tickets.resize(54);
    EXPECT_TRUE(sizeSentence(w).contains("Smaller than the best known wheel, which has 55 tickets (LJCR archive v1.2 "
                                         "(2026-04-24)): a new record. Export the tickets to keep it."))
        << sizeSentence(w).toStdString();
}

TEST(WheelRequest, BadRequestsAreNamed)
{
    struct Case {
        QVector<int> numbers;
        WheelGuarantee guarantee;
        QVector<int> powerBalls;
        const char *message;
    };
    // Valid numbers for the rows that test the guarantee or the Powerballs, so that the fault
    // named in the message is the only one in the request.
    const QVector<int> twelve = firstNumbers(12);
    const Case cases[] = {
        {firstNumbers(5), {3, 3}, {}, "a wheel needs 6 to 30 white numbers (found 5)"},
        {[] {
             QVector<int> n;
             for (int i = 1; i <= 31; ++i)
                 n << i;
             return n;
         }(),
         {3, 3},
         {},
         "a wheel needs 6 to 30 white numbers (found 31)"},
        {{1, 2, 3, 4, 5, 5}, {3, 3}, {}, "the white number 5 is given more than once"},
        {{1, 2, 3, 4, 5, 70}, {3, 3}, {}, "the white number 70 is not in the current game (white numbers 1 to 69)"},
        {{0, 2, 3, 4, 5, 6}, {3, 3}, {}, "the white number 0 is not in the current game"},
        {twelve, {4, 3}, {}, "cannot be more than M"},
        {twelve, {3, 6}, {}, "must be 1 to 5 (found 3/6)"},
        {twelve, {0, 3}, {}, "must be at least 1 (found 0/3)"},
        {twelve, {3, 3}, {27}, "the Powerball 27 is not in the current game (Powerballs 1 to 26)"},
        {twelve, {3, 3}, {4, 4}, "the Powerball 4 is given more than once"},
    };
    for (const Case &c : cases) {
        WheelRequest r = request(c.numbers, c.guarantee, c.powerBalls);
        // The message is searched for and not compared in full, so a row may give just the part
        // that identifies the fault.
        EXPECT_TRUE(wheelRequestError(r, Today).contains(QString::fromUtf8(c.message)))
            << wheelRequestError(r, Today).toStdString() << " / " << c.message;
    }
    // 26 is the highest Powerball of the game, the accepted neighbour of the 27 refused in the
    // table.
    EXPECT_TRUE(wheelRequestError(request(twelve, {3, 3}, {26}), Today).isEmpty());

    QString error;
    // Spaces around the numbers and the slash are allowed. Text of the wrong shape gets an error
    // that shows the form T/M, while 5/4 has the right shape and is refused for its values.
    EXPECT_EQ(parseWheelGuarantee(" 4 / 5 ", &error), (WheelGuarantee{4, 5}));
    for (const char *bad : {"3", "3/", "a/b", "3-3", "", "3/3/3"}) {
        EXPECT_FALSE(parseWheelGuarantee(QString::fromLatin1(bad), &error)) << bad;
        EXPECT_TRUE(error.contains("T/M")) << error.toStdString();
    }
    EXPECT_FALSE(parseWheelGuarantee("5/4", &error));
    EXPECT_TRUE(error.contains("cannot be more than M"));
}

TEST(WheelText, SaysWhatTheWheelCostsAndDoesNotDo)
{
    // Whole dollar amounts are written without cents and others with two decimals; a single ticket
    // takes the singular.
    EXPECT_EQ(costSentence(29, 2), "29 tickets × $2 = $58.");
    EXPECT_EQ(costSentence(1, 2.5), "1 ticket × $2.50 = $2.50.");
    // The flags add Power Play and Double Play, in that order, at $1 a ticket each: 2 + 1 + 1 = 4
    // and 29 x 4 = 116.
    EXPECT_EQ(costSentence(29, WheelPrice(2, true, true)),
              "29 tickets × $4 ($2 and $1 each for Power Play and Double Play) = $116.");
    EXPECT_EQ(costSentence(29, WheelPrice(2, false, true)), "29 tickets × $3 ($2 and $1 for Double Play) = $87.");
    EXPECT_EQ(wheelHonestySentence(), "A wheel spreads your tickets over your numbers; it does not change the chance "
                                      "of a prize per dollar.");
}

TEST(WheelText, CsvReadsBackAsTheSameTickets)
{
    const WheelBuild built = buildWheel(request(firstNumbers(10), {3, 3}, {5}));
    ASSERT_EQ(built.status, WheelStatus::Built);
    QString error;
    const auto read = readTicketFile(wheelCsv(built.wheel), &error);
    ASSERT_TRUE(read) << error.toStdString();
    ASSERT_EQ(read->size(), built.wheel.tickets.size());
    // Tickets are compared by index, so the export and the reader must keep their order as well as
    // their numbers.
    for (qsizetype i = 0; i < read->size(); ++i)
        EXPECT_EQ((*read)[i], built.wheel.tickets[i].whites);
    const auto check = checkTicketSet(*read, &error);
    ASSERT_TRUE(check);
    // The checker gets only the tickets and collects the numbers from them. The lists agree
    // because a "3 if 3" wheel has to use each of its numbers.
    EXPECT_EQ(check->numbers, built.wheel.numbers);
    // Levels are stored by drawn count starting at one, so index 2 is the level for three numbers
    // drawn.
    EXPECT_EQ(check->levels[2].match, 3);
    EXPECT_TRUE(ticketSetText(*check).contains("\"3 if 3\": met"));
}

TEST(WheelText, TicketFilesWithFaultsNameTheLine)
{
    QString error;
    // Comments, a heading and blank lines are skipped, spaces and commas both separate numbers,
    // and a sixth number on a line is accepted but not kept among the whites.
    const auto ok = readTicketFile("# my tickets\nWhite numbers\n\n5 4 3 2 1\n1,2,3,4,6, 9\n", &error);
    ASSERT_TRUE(ok) << error.toStdString();
    EXPECT_EQ(ok->size(), 2);
    // The line was written as 5 4 3 2 1; the reader sorts each ticket.
    EXPECT_EQ(ok->front(), (std::array<int, 5>{1, 2, 3, 4, 5}));
    for (const auto &[file, message] : std::vector<std::pair<QByteArray, QString>>{
             {"1 2 3 4\n", "line 1: a ticket is five white numbers"},
             {"1 2 3 4 5\n1 2 3 4 x\n", "line 2: \"x\" is not a ball number"},
             {"1 2 3 4 4\n", "line 1: the white number 4 is on the ticket twice"},
             {"1 2 3 4 0\n", "\"0\" is not a ball number"},
             {"# nothing\n\n", "the file holds no tickets"}}) {
        EXPECT_FALSE(readTicketFile(file, &error));
        EXPECT_TRUE(error.contains(message)) << error.toStdString();
    }
    // Seven tickets without a shared number make 7 x 5 = 35 different ones, more than the 30
    // points a wheel can have, so the set is refused although each ticket is valid.
    QVector<std::array<int, 5>> many;
    for (int i = 0; i < 7; ++i)
        many.push_back({5 * i + 1, 5 * i + 2, 5 * i + 3, 5 * i + 4, 5 * i + 5});
    EXPECT_FALSE(checkTicketSet(many, &error));
    EXPECT_TRUE(error.contains("35 different white numbers"));
}

TEST(WheelPicks, TheTicketsOfAWheelAreKeptTogetherAsWheelPicks)
{
    // The database is declared before the PickStore that opens its path, so it is also destroyed
    // after it.
    pbz::testing::TestDatabase db({pbz::testing::makeDrawing(QDate(2026, 8, 5), {1, 2, 3, 4, 5}, 6)});
    const PickStore picks(db.store.path());
    QString error;
    const QDateTime at(QDate(2026, 8, 6), QTime(20, 0));
    ASSERT_TRUE(picks.keepAll(PickKind::Wheel, {{{1, 2, 3, 4, 5}, 7}, {{6, 7, 8, 9, 10}, 7}}, Game{69, 26}, at, &error))
        << error.toStdString();
    QVector<KeptPick> kept;
    ASSERT_TRUE(picks.list(&kept, &error));
    ASSERT_EQ(kept.size(), 2);
    for (const KeptPick &k : kept) {
        EXPECT_EQ(k.kind, PickKind::Wheel);
        // The picks were kept on a Thursday evening, the day after the stored drawing, so both
        // belong to the next one on Saturday.
        EXPECT_EQ(k.drawingDate, QDate(2026, 8, 8));
        EXPECT_EQ(k.powerBall, 7);
    }
    // The list gives the tickets back in the order in which they were kept.
    EXPECT_EQ(kept[1].whites, (std::array<int, 5>{6, 7, 8, 9, 10}));
    EXPECT_EQ(pickKindName(PickKind::Wheel), "Wheel");
}
