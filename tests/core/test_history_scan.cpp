/*
 * Runs ScanHistory, which turns stored drawings into an AnalysisState, and then the sorts and
 * views that work on its tables. Tallies are indexed by number and rankings by rank, both from 1,
 * with the least drawn or longest undrawn at rank 1. Several tests pass one state through a series
 * of scans, because the last game date carries over from scan to scan while the tallies start
 * afresh. Pivots come from a RandomSource, so the tests on full rankings compare sets of numbers
 * and ascending counts, not the order of ties.
 */
#include "fakes/TestDatabase.h"
#include "stats/NumberSummary.h"
#include "stats/OverdueView.h"
#include "stats/PBMain.h"
#include "stats/RankingView.h"
#include "store/DrawingCsv.h"

#include <QSet>
#include <gtest/gtest.h>
#include <numeric>
#include <span>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Later than the drawings in the tests that use it, and also the value FirstGameDate takes when
// the table is empty.
const QDate Today(2005, 9, 1);

// Entries 1 to n of a table (entry 0 is unused). A span keeps GCC's -Warray-bounds at
// -O3 from mixing up the tables of different sizes.
template <class Table> auto entries(const Table &t, int n)
{
    // The table needs at least n + 1 entries. n may be smaller than the table, as when a game uses
    // 26 of the Powerball ranks.
    return std::span(t).subspan(1, static_cast<size_t>(n));
}

template <class Table> int sumOfCounts(const Table &t, int n)
{
    int sum = 0;
    for (const auto &entry : entries(t, n))
        sum += entry.Count;
    return sum;
}

// A set drops repeats, so a result equal to oneTo(n) proves that the n entries hold each number
// from 1 to n exactly once.
template <class Table> QSet<int> numbersOf(const Table &t, int n)
{
    QSet<int> s;
    for (const auto &entry : entries(t, n))
        s.insert(entry.Number);
    return s;
}

QSet<int> oneTo(int n)
{
    QSet<int> s;
    for (int i = 1; i <= n; ++i)
        s.insert(i);
    return s;
}

} // namespace

TEST(ScanHistory, TalliesRankingsAndDatesOfASmallDatabase)
{
    // The newest drawing comes first and two share a date, so the first and last dates cannot be
    // taken from the row order, nor drawings be told apart by date.
    TestDatabase db({
        makeDrawing(QDate(2003, 9, 10), {1, 2, 3, 4, 5}, 7), makeDrawing(QDate(2003, 9, 6), {1, 10, 20, 30, 40}, 7),
        makeDrawing(QDate(2003, 9, 6), {53, 10, 21, 31, 41}, 42), // same date twice
    });
    AnalysisState state;
    RandomSource random(1);
    const ScanResult result = ScanHistory(state, db.store, Today, random);
    ASSERT_TRUE(result.ok) << result.error.toStdString();

    EXPECT_EQ(state.HistoryGameCount, 3);
    // Three drawings of five whites give 15, and one Powerball each gives 3.
    EXPECT_EQ(sumOfCounts(state.WhiteTallies, 53), 15);
    EXPECT_EQ(sumOfCounts(state.PowerTallies, 42), 3);
    EXPECT_EQ(state.WhiteTallies[1].Count, 2);
    EXPECT_EQ(state.WhiteTallies[1].LastDrawn, QDate(2003, 9, 10));
    EXPECT_EQ(state.WhiteTallies[10].Count, 2);
    EXPECT_EQ(state.WhiteTallies[10].LastDrawn, QDate(2003, 9, 6));
    EXPECT_EQ(state.WhiteTallies[52].Count, 0);
    // zeroDate() stands for "never drawn"; it sorts before real dates, which puts such numbers at
    // the low end of the date ranking.
    EXPECT_EQ(state.WhiteTallies[52].LastDrawn, zeroDate());
    EXPECT_EQ(state.PowerTallies[7].Count, 2);
    EXPECT_EQ(state.PowerTallies[7].LastDrawn, QDate(2003, 9, 10));
    EXPECT_EQ(state.FirstGameDate, QDate(2003, 9, 6));
    EXPECT_EQ(state.LastGameDate, QDate(2003, 9, 10));

    EXPECT_EQ(numbersOf(state.WhiteByCount, 53), oneTo(53));
    EXPECT_EQ(numbersOf(state.PowerByCount, 42), oneTo(42));
    EXPECT_EQ(numbersOf(state.WhiteByDate, 53), oneTo(53));
    EXPECT_EQ(numbersOf(state.PowerByDate, 42), oneTo(42));
    for (int i = 1; i < 53; ++i) {
        EXPECT_LE(state.WhiteByCount[i].Count, state.WhiteByCount[i + 1].Count);
        EXPECT_LE(state.WhiteByDate[i].LastDrawn, state.WhiteByDate[i + 1].LastDrawn);
        // Ties each ranking row to the tally of its own number, so a sort that moved counts
        // without their numbers would fail.
        EXPECT_EQ(state.WhiteByCount[i].Count, state.WhiteTallies[state.WhiteByCount[i].Number].Count);
    }
    EXPECT_EQ(state.WhiteByDate[53].LastDrawn, QDate(2003, 9, 10));
    // Powerball 7 was drawn twice, 42 once and the others not at all, so the top rank has no tie
    // and can be named.
    EXPECT_EQ(state.PowerByCount[42].Number, 7);
}

// One state goes through four scans: empty, newer, older and empty again. What is left from the
// scan before is part of what each step checks.
TEST(ScanHistory, EmptyTableAndLastGameDateNeverMovingBack)
{
    AnalysisState state;
    RandomSource random(2);
    TestDatabase empty;
    ASSERT_TRUE(ScanHistory(state, empty.store, Today, random).ok);
    EXPECT_EQ(state.HistoryGameCount, 0);
    EXPECT_EQ(state.FirstGameDate, Today);
    EXPECT_EQ(state.LastGameDate, zeroDate());
    EXPECT_EQ(numbersOf(state.WhiteByCount, 53), oneTo(53));

    TestDatabase newer({makeDrawing(QDate(2005, 8, 27), {1, 2, 3, 4, 5}, 1)});
    ASSERT_TRUE(ScanHistory(state, newer.store, Today, random).ok);
    EXPECT_EQ(state.LastGameDate, QDate(2005, 8, 27));

    TestDatabase older({makeDrawing(QDate(1999, 1, 2), {1, 2, 3, 4, 5}, 1)});
    ASSERT_TRUE(ScanHistory(state, older.store, Today, random).ok);
    EXPECT_EQ(state.LastGameDate, QDate(2005, 8, 27));
    // The first date is worked out afresh and may be earlier or later than before; only the last
    // date holds its ground. The tally dates also go back, as the next check shows.
    EXPECT_EQ(state.FirstGameDate, QDate(1999, 1, 2));
    EXPECT_EQ(state.WhiteTallies[1].LastDrawn, QDate(1999, 1, 2));

    ASSERT_TRUE(ScanHistory(state, empty.store, Today, random).ok);
    EXPECT_EQ(state.LastGameDate, QDate(2005, 8, 27));
    // The empty scan clears the tallies of the scan before it, although it keeps the last game
    // date.
    EXPECT_EQ(state.WhiteTallies[1].Count, 0);
}

TEST(ScanHistory, RowsWithEmptyOrOutOfRangeValuesAreSkippedAndCounted)
{
    TestDatabase db({makeDrawing(QDate(2003, 9, 6), {1, 2, 3, 4, 5}, 7)});
    // Written with plain SQL, because these rows break the drawing rules: a white of 54, a NULL,
    // an unreadable date and a Powerball of 43.
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2003-09-10', 54, 2, 3, 4, 5, 1);"
                             "INSERT INTO GameData VALUES ('2003-09-13', 1, NULL, 3, 4, 5, 1);"
                             "INSERT INTO GameData VALUES ('not a date', 1, 2, 3, 4, 5, 1);"
                             "INSERT INTO GameData VALUES ('2003-09-17', 1, 2, 3, 4, 5, 43);");
    AnalysisState state;
    RandomSource random(3);
    const ScanResult result = ScanHistory(state, db.store, Today, random);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.skipped, 4);
    EXPECT_EQ(result.firstSkipped, "9/10/2003: 54-2-3-4-5-1");
    EXPECT_EQ(state.HistoryGameCount, 1);
    // Skipped rows leave no trace in the dates: those of 10, 13 and 17 September are later than
    // the one good row but do not move this.
    EXPECT_EQ(state.LastGameDate, QDate(2003, 9, 6));
}

TEST(ScanHistory, FailureLeavesTheStateAsItWas)
{
    TestDatabase db({makeDrawing(QDate(2003, 9, 6), {1, 2, 3, 4, 5}, 7)});
    AnalysisState state;
    RandomSource random(4);
    ASSERT_TRUE(ScanHistory(state, db.store, Today, random).ok);
    // Kept because ranking again could put equal counts in another order. Comparing the numbers at
    // the end shows whether a failed scan touched the ranking, even where the counts would agree.
    const auto whiteByCount = state.WhiteByCount;

    // More drawings than a 16-bit count can hold.
    execSql(db.store.path(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
                             "INSERT INTO GameData SELECT '2003-09-10', 1, 2, 3, 4, 5, 1 FROM n;");
    // The 32,767 new rows and the one already there make 32,768, one more than the limit.
    ScanResult tooMany = ScanHistory(state, db.store, Today, random);
    EXPECT_FALSE(tooMany.ok);
    EXPECT_TRUE(tooMany.error.contains("32,767")) << tooMany.error.toStdString();

    TestDatabase missing({}, false);
    EXPECT_FALSE(ScanHistory(state, missing.store, Today, random).ok);

    // Checked after both failures, so neither the overfull table nor the missing one may have
    // changed the counts or dates of the first scan.
    EXPECT_EQ(state.HistoryGameCount, 1);
    EXPECT_EQ(state.WhiteTallies[1].Count, 1);
    EXPECT_EQ(state.LastGameDate, QDate(2003, 9, 6));
    for (int i = 1; i <= 53; ++i)
        EXPECT_EQ(state.WhiteByCount[i].Number, whiteByCount[i].Number);
}

TEST(RankByCount, SortsAscendingWithoutLosingRows)
{
    RandomSource random(5);
    for (int trial = 0; trial < 200; ++trial) {
        // Odd trials ask for counts below 4, so 53 rows share few values and ties are frequent;
        // even trials ask for counts below 100 and have fewer.
        Table<CountRank, 53> rows{};
        for (int i = 1; i <= 53; ++i)
            rows[i] = CountRank{static_cast<qint16>(i), static_cast<qint32>(random.below(trial % 2 ? 4 : 100))};
        // A marker outside the range being sorted, to catch a partition that runs past its lower
        // end.
        rows[0] = CountRank{-1, -1};
        // Despite its name this is the unsorted copy. Row i still holds number i in it, so it can
        // be looked up by number for the count that belongs there.
        auto sortedCounts = rows;
        RankByCount(1, 53, rows, random);
        EXPECT_EQ(rows[0].Number, -1); // outside the stretch: untouched
        EXPECT_EQ(numbersOf(rows, 53), oneTo(53));
        for (int i = 1; i < 53; ++i)
            ASSERT_LE(rows[i].Count, rows[i + 1].Count);
        for (int i = 1; i <= 53; ++i) // rows move whole
            EXPECT_EQ(rows[i].Count, sortedCounts[rows[i].Number].Count);
    }
}

TEST(RankByCount, SmallStretchesAndTies)
{
    RandomSource random(6);
    Table<CountRank, 3> rows{CountRank{0, 0}, CountRank{1, 5}, CountRank{2, 3}, CountRank{3, 5}};
    auto same = rows;
    // A stretch of one row or none must return at once without moving anything.
    RankByCount(2, 2, rows, random); // low = high
    RankByCount(3, 1, rows, random); // low > high
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(rows[i].Number, same[i].Number);

    RankByCount(1, 2, rows, random); // two rows: swapped when the first is greater
    EXPECT_EQ(rows[1].Number, 2);
    EXPECT_EQ(rows[2].Number, 1);
    // Rows 2 and 3 now hold numbers 1 and 3, both with count 5. The swap needs a strictly greater
    // first count, so they stay.
    RankByCount(2, 3, rows, random); // equal counts: not swapped
    EXPECT_EQ(rows[2].Number, 1);
    EXPECT_EQ(rows[3].Number, 3);

    // All counts equal: the same set of rows, in an order the pivots shuffle.
    bool shuffled = false;
    // A single run might happen to leave the order as it was, so up to 20 are tried and the first
    // changed order ends the loop.
    for (int trial = 0; trial < 20 && !shuffled; ++trial) {
        Table<CountRank, 42> tied{};
        for (int i = 1; i <= 42; ++i)
            tied[i] = CountRank{static_cast<qint16>(i), 7};
        RankByCount(1, 42, tied, random);
        EXPECT_EQ(numbersOf(tied, 42), oneTo(42));
        for (int i = 1; i <= 42; ++i)
            shuffled = shuffled || tied[i].Number != i;
    }
    EXPECT_TRUE(shuffled);
}

TEST(SortByLastDrawn, ExchangeSortOrderIncludingTies)
{
    auto day = [](int n) { return zeroDate().addDays(n); };
    // Dates 3, 2, 3, 1 end as 1, 2, 3, 3 with the two rows dated 3 swapped.
    Table<DateRank, 4> rows{DateRank{}, DateRank{1, 0, day(3)}, DateRank{2, 0, day(2)}, DateRank{3, 0, day(3)},
                            DateRank{4, 0, day(1)}};
    SortByLastDrawn(rows, 4);
    // With strict comparisons of each position against the later ones, the numbers go 1,2,3,4 to
    // 2,1,3,4 to 4,1,3,2 to 4,2,3,1. A stable sort would end with 4,2,1,3 and fail here.
    const int expected[] = {4, 2, 3, 1};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(rows[i].Number, expected[i - 1]) << i;

    Table<DateRank, 5> equal{};
    for (int i = 1; i <= 5; ++i)
        equal[i] = DateRank{static_cast<qint16>(i), i, day(9)};
    // Equal dates are never exchanged, so a table of one date keeps its order.
    SortByLastDrawn(equal, 5);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(equal[i].Number, i);
}

TEST(RandomInRange, StaysInBoundsAndReachesEveryValue)
{
    RandomSource random(7);
    EXPECT_EQ(RandomInRange(random, 1, 1), 1);
    QSet<int> seen;
    // If the values are evenly spread, each of the 53 comes up about 377 times in 20,000 draws, so
    // a missing one points to a wrong bound.
    for (int i = 0; i < 20000; ++i) {
        const int v = RandomInRange(random, 1, 53);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 53);
        seen.insert(v);
    }
    EXPECT_EQ(seen, oneTo(53));
}

TEST(HistoryView, RowsTitlesAndTheTextsKeptForTheSummary)
{
    TestDatabase db({makeDrawing(QDate(2003, 9, 6), {1, 2, 3, 4, 5}, 7),
                     makeDrawing(QDate(1996, 9, 4), {1, 2, 3, 4, 6}, 8),   // before the cut-off
                     makeDrawing(QDate(1996, 9, 6), {1, 2, 3, 4, 9}, 9)}); // the day after it
    AnalysisState state;
    RandomSource random(8);
    ASSERT_TRUE(ScanHistory(state, db.store, Today, random).ok);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    // Besides returning the view, this call fills the last-drawn texts in the state that are
    // compared further down.
    const RankingView view = buildHistoryView(state, us);

    EXPECT_EQ(view.title, "Top Previous PowerBall Winners");
    EXPECT_EQ(view.listTitle, "Previous Winners by Most Picked");
    ASSERT_EQ(view.whiteRows.size(), 53);
    ASSERT_EQ(view.powerRows.size(), 42);
    EXPECT_EQ(view.whiteRows[0].won, "3");
    EXPECT_EQ(view.whiteRows[0].lastDate, "9/6/2003");
    // The ball row repeats the top of the two lists: the five most drawn whites, then the most
    // drawn Powerball.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(view.ballRow[k], view.whiteRows[k].number);
    EXPECT_EQ(view.ballRow[5], view.powerRows[0].number);

    // An absent number gives a default row, whose date text then fails the comparison.
    auto rowOf = [](const QVector<RankingRow> &rows, int number) {
        for (const RankingRow &r : rows)
            if (r.number == QString::number(number))
                return r;
        return RankingRow{};
    };
    // Number 6 has a count of 1 all the same: the cut-off changes the date text, not the tally.
    EXPECT_EQ(rowOf(view.whiteRows, 6).lastDate, "Never"); // last drawn 9/4/1996
    EXPECT_EQ(rowOf(view.whiteRows, 9).lastDate, "9/6/1996");
    EXPECT_EQ(rowOf(view.whiteRows, 50).lastDate, "Never"); // never drawn
    EXPECT_EQ(rowOf(view.powerRows, 8).lastDate, "Never");

    // The texts are indexed by rank, not by number, and the view lists the ranks from the top
    // down: rank 53 is row 0 and rank 1 is row 52.
    for (int i = 1; i <= 53; ++i)
        EXPECT_EQ(state.WhiteLastDrawnText[i], view.whiteRows[53 - i].lastDate);
    for (int i = 1; i <= 42; ++i)
        EXPECT_EQ(state.PowerLastDrawnText[i], view.powerRows[42 - i].lastDate);
    EXPECT_EQ(historyGamesCaption(state), "History Games: 3");
    EXPECT_EQ(historyWindowCaption(state, us), "PowerBall - Results thru 9/6/2003");
}

TEST(ScanHistory, TheCurrentGameIsTheEraOfTheLatestDrawingCounted)
{
    AnalysisState state;
    EXPECT_EQ(state.currentGame, DesignGame);
    RandomSource random(9);
    const QDate today(2015, 10, 11);

    TestDatabase db(bundledHistory());
    ASSERT_TRUE(ScanHistory(state, db.store, today, random).ok);
    EXPECT_EQ(state.currentGame, (Game{53, 42}));

    // A 2015 drawing appended: today's game. A 2004 row with a 54 (outside its era) is
    // skipped and reported, though a 54 is a number of the new game.
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2015-10-07', 18, 30, 40, 48, 52, 9);"
                             "INSERT INTO GameData VALUES ('2015-10-10', 12, 27, 29, 43, 68, 1);"
                             "INSERT INTO GameData VALUES ('2004-09-04', 54, 2, 3, 4, 5, 1);");
    const ScanResult result = ScanHistory(state, db.store, today, random);
    ASSERT_TRUE(result.ok);
    // Each row is held to the game of its own date, not to the game of the latest drawing, so the
    // 2004 row fails although 54 is within 69.
    EXPECT_EQ(result.skipped, 1);
    EXPECT_EQ(result.firstSkipped, "9/4/2004: 54-2-3-4-5-1");
    EXPECT_EQ(state.currentGame, (Game{69, 26}));
    // The 817 bundled drawings and the two of 2015; the skipped row is not counted.
    EXPECT_EQ(state.HistoryGameCount, 819);
    EXPECT_EQ(numbersOf(state.WhiteByCount, 69), oneTo(69));
    EXPECT_EQ(numbersOf(state.WhiteByDate, 69), oneTo(69));
    EXPECT_EQ(numbersOf(state.PowerByCount, 26), oneTo(26));
    EXPECT_EQ(numbersOf(state.PowerByDate, 26), oneTo(26));
    // Counts still cover every drawing, whatever its era.
    EXPECT_EQ(sumOfCounts(state.WhiteTallies, 69), 5 * 819);
    // Summed to 42, although the current game ends at 26: older drawings have higher Powerballs,
    // which keep their tallies but get no rank.
    EXPECT_EQ(sumOfCounts(state.PowerTallies, 42), 819);
    EXPECT_EQ(state.WhiteTallies[68].Count, 1);
    EXPECT_EQ(state.WhiteTallies[68].LastDrawn, QDate(2015, 10, 10));
    EXPECT_EQ(state.WhiteByDate[1].LastDrawn, zeroDate()); // 54 to 67 and 69 never drawn

    const RankingView history = buildHistoryView(state);
    EXPECT_EQ(history.whiteRows.size(), 69);
    EXPECT_EQ(history.powerRows.size(), 26);
    const RankingView overdue = buildOverdueView(state);
    EXPECT_EQ(overdue.whiteRows.size(), 69);
    EXPECT_EQ(overdue.powerRows.size(), 26);
    const NumberSummary summary = buildNumberSummary(state);
    ASSERT_EQ(summary.sections.size(), 2);
    EXPECT_EQ(summary.sections[0].lines.size(), 5 + 69);
    EXPECT_EQ(summary.sections[1].lines.size(), 5 + 26);

    // Back to the design's game on a database of older drawings only; empty, the same.
    TestDatabase older(bundledHistory().mid(700));
    ASSERT_TRUE(ScanHistory(state, older.store, today, random).ok);
    EXPECT_EQ(state.currentGame, (Game{53, 42}));
    EXPECT_EQ(state.LastGameDate, QDate(2015, 10, 10)); // never moves back
    EXPECT_EQ(buildHistoryView(state).whiteRows.size(), 53);
    // 53 numbers and the 0 make 54. Ranks left over from the scan of the larger game would make
    // this set bigger.
    EXPECT_EQ(numbersOf(state.WhiteByCount, 69).size(), 54); // ranks 54 to 69 hold no number: 0
    TestDatabase empty;
    // Set by hand to the larger game, so that finding DesignGame afterwards proves the empty scan
    // resets it.
    state.currentGame = {69, 26};
    ASSERT_TRUE(ScanHistory(state, empty.store, today, random).ok);
    EXPECT_EQ(state.currentGame, DesignGame);
}
