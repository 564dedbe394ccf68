#include "picks/QuickPickDraw.h"
#include "picks/SuperPickChooser.h"

#include <QSet>
#include <algorithm>
#include <gtest/gtest.h>

using namespace pbz;

namespace {

// Rankings as a completed scan leaves them: each a permutation of its numbers.
// WhiteByCount row i holds number i, so a number's count row is the number itself.
AnalysisState rankedState()
{
    AnalysisState s;
    for (int i = 1; i <= WhiteBallCount; ++i) {
        s.WhiteByCount[i] = {qint16(i), i};
        s.WhiteByDate[i].Number = qint16((i * 11) % WhiteBallCount + 1);
    }
    for (int i = 1; i <= PowerBallCount; ++i) {
        s.PowerByCount[i] = {qint16((i * 5) % PowerBallCount + 1), i};
        s.PowerByDate[i].Number = qint16((i * 11) % PowerBallCount + 1);
    }
    return s;
}

template <class Table> int rowOf(const Table &t, int n, int number)
{
    for (int i = 1; i <= n; ++i)
        if (t[i].Number == number)
            return i;
    return 0;
}

QSet<int> range(int low, int high)
{
    QSet<int> s;
    for (int i = low; i <= high; ++i)
        s.insert(i);
    return s;
}

} // namespace

TEST(QuickPick, FiveDistinctWhitesInTheOrderDrawnAndAnIndependentPowerball)
{
    QSet<int> whitesSeen, powerSeen;
    int unsorted = 0, powerEqualsWhite = 0;
    for (quint64 seed = 0; seed < 3000; ++seed) {
        RandomSource random(seed), replay(seed);
        const QuickPickDraw pick = drawQuickPick(random);

        // Replay: whites floor(r * 53) + 1, a repeat drawn again, then the Powerball.
        std::array<qint16, 5> whites{};
        for (int i = 0; i < 5;) {
            const auto w = qint16(replay.below(53) + 1);
            if (std::find(whites.begin(), whites.begin() + i, w) == whites.begin() + i)
                whites[i++] = w;
        }
        ASSERT_EQ(pick.whites, whites) << "seed " << seed;
        ASSERT_EQ(pick.powerBall, qint16(replay.below(42) + 1)) << "seed " << seed;
        ASSERT_EQ(random.next(), replay.next()) << "the pick drew more values than it used";

        unsorted += !std::is_sorted(pick.whites.begin(), pick.whites.end());
        powerEqualsWhite += std::count(pick.whites.begin(), pick.whites.end(), pick.powerBall) > 0;
        for (qint16 w : pick.whites)
            whitesSeen.insert(w);
        powerSeen.insert(pick.powerBall);
    }
    EXPECT_EQ(whitesSeen, range(1, 53));
    EXPECT_EQ(powerSeen, range(1, 42));
    EXPECT_GT(unsorted, 2500);        // kept in the order drawn
    EXPECT_GT(powerEqualsWhite, 100); // about 1 pick in 9
}

TEST(SuperPickPools, FixedSlotsFromTheRankingsAndRandomOnesFromTheirRows)
{
    const AnalysisState state = rankedState();
    QSet<int> middleRows, randomWhites, powerRows;
    for (quint64 seed = 0; seed < 2000; ++seed) {
        RandomSource random(seed), replay(seed);
        const WhitePool white(state, random);
        const PowerPool power(state, random);

        for (int k = 1; k <= 6; ++k) {
            ASSERT_EQ(white[2 * k - 1], state.WhiteByCount[54 - k].Number);
            ASSERT_EQ(white[2 * k], state.WhiteByDate[k].Number);
        }
        // Drawn in the order: row of slot 13, number of 14, row of 15, ... then the
        // Powerball rows of slots 3, 6 and 9.
        for (int slot : {13, 15, 17}) {
            const int row = int(replay.below(16)) + 18;
            ASSERT_EQ(white[slot], state.WhiteByCount[row].Number);
            ASSERT_EQ(white[slot + 1], int(replay.below(53)) + 1);
            middleRows.insert(rowOf(state.WhiteByCount, 53, white[slot]));
            randomWhites.insert(white[slot + 1]);
        }
        for (int k = 1; k <= 3; ++k) {
            ASSERT_EQ(power[3 * k - 2], state.PowerByCount[43 - k].Number);
            ASSERT_EQ(power[3 * k - 1], state.PowerByDate[k].Number);
            ASSERT_EQ(power[3 * k], state.PowerByCount[int(replay.below(16)) + 14].Number);
            powerRows.insert(rowOf(state.PowerByCount, 42, power[3 * k]));
        }
    }
    EXPECT_EQ(middleRows, range(18, 33));
    EXPECT_EQ(randomWhites, range(1, 53));
    EXPECT_EQ(powerRows, range(14, 29));
}

TEST(SuperPickChooser, WhitesAreDistinctWhenThePoolRepeatsNumbers)
{
    // The six longest not drawn are the six most drawn: slots 1 to 12 hold six numbers,
    // each twice.
    AnalysisState state = rankedState();
    for (int k = 1; k <= 6; ++k)
        state.WhiteByDate[k].Number = state.WhiteByCount[54 - k].Number;
    QSet<int> slotsSeen, powerSlotsSeen;
    RandomSource random(7);
    for (int pick = 0; pick < 3000; ++pick) {
        SuperPickChooser chooser(state, random);
        QSet<int> whites;
        for (int b = 0; b < 5; ++b) {
            const qint16 w = chooser.nextWhite(random);
            ASSERT_EQ(chooser.whitesChosen(), b + 1);
            ASSERT_EQ(chooser.whites()[b], w);
            ASSERT_EQ(chooser.whitePool()[chooser.whiteSlots()[b]], w);
            whites.insert(w);
            slotsSeen.insert(chooser.whiteSlots()[b]);
        }
        ASSERT_EQ(whites.size(), 5);
        const qint16 p = chooser.powerBall(random);
        ASSERT_EQ(chooser.powerPool()[chooser.powerSlot()], p);
        powerSlotsSeen.insert(chooser.powerSlot());
    }
    EXPECT_EQ(slotsSeen, range(1, 18));
    EXPECT_EQ(powerSlotsSeen, range(1, 9));
}

TEST(SuperPickChooser, ANumberInTwoSlotsIsChosenAboutTwiceAsOften)
{
    // Number 53 is both the most drawn and the longest not drawn (slots 1 and 2); the
    // other ten fixed slots hold ten different numbers, none from rows 18 to 33.
    AnalysisState state = rankedState();
    state.WhiteByDate[1].Number = 53;
    for (int k = 2; k <= 6; ++k)
        state.WhiteByDate[k].Number = qint16(k - 1);
    for (int i = 7; i <= 53; ++i)
        state.WhiteByDate[i].Number = qint16(i - 1);

    constexpr int Picks = 20000;
    QVector<int> first(54);
    RandomSource random(2005);
    for (int pick = 0; pick < Picks; ++pick) {
        SuperPickChooser chooser(state, random);
        ++first[chooser.nextWhite(random)];
    }
    double single = 0;
    for (int n : {52, 51, 50, 49, 48, 1, 2, 3, 4, 5})
        single += first[n] / 10.0;
    // Expected (2 + 3/53) / (1 + 3/53) = 1.95, counting the three random slots.
    const double ratio = first[53] / single;
    EXPECT_GT(ratio, 1.75);
    EXPECT_LT(ratio, 2.15);
}

TEST(QuickPick, DrawsFromTheCurrentGamesRanges)
{
    const Game today{69, 26};
    QSet<int> whitesSeen, powerSeen;
    for (quint64 seed = 0; seed < 3000; ++seed) {
        RandomSource random(seed), replay(seed);
        const QuickPickDraw pick = drawQuickPick(random, today);
        std::array<qint16, 5> whites{};
        for (int i = 0; i < 5;) {
            const auto w = qint16(replay.below(69) + 1);
            if (std::find(whites.begin(), whites.begin() + i, w) == whites.begin() + i)
                whites[i++] = w;
        }
        ASSERT_EQ(pick.whites, whites) << "seed " << seed;
        ASSERT_EQ(pick.powerBall, qint16(replay.below(26) + 1)) << "seed " << seed;
        for (qint16 w : pick.whites)
            whitesSeen.insert(w);
        powerSeen.insert(pick.powerBall);
    }
    EXPECT_EQ(whitesSeen, range(1, 69));
    EXPECT_EQ(powerSeen, range(1, 26));
}

TEST(SuperPickPools, MiddleRowsStartAThirdOfTheWayUpTheCurrentGamesRanking)
{
    // The design's rows, and a window inside the ranking for every game.
    EXPECT_EQ(middleRowsFirst(53), 18);
    EXPECT_EQ(middleRowsFirst(42), 14);
    EXPECT_EQ(middleRowsFirst(69), 23);
    EXPECT_EQ(middleRowsFirst(26), 9);
    for (const RuleEra &era : RuleEras)
        for (int n : {era.game.whiteMax, era.game.powerMax}) {
            EXPECT_GE(middleRowsFirst(n), 1) << n;
            EXPECT_LE(middleRowsFirst(n) + int(MiddleRows) - 1, n) << n;
        }

    AnalysisState state;
    state.currentGame = {69, 26};
    for (int i = 1; i <= 69; ++i) {
        state.WhiteByCount[i] = {qint16(i), i};
        state.WhiteByDate[i].Number = qint16((i * 11) % 69 + 1);
    }
    for (int i = 1; i <= 26; ++i) {
        state.PowerByCount[i] = {qint16((i * 5) % 26 + 1), i};
        state.PowerByDate[i].Number = qint16((i * 7) % 26 + 1);
    }
    QSet<int> middleRows, randomWhites, powerRows, chosenWhites, chosenPowers;
    for (quint64 seed = 0; seed < 2000; ++seed) {
        RandomSource random(seed);
        SuperPickChooser chooser(state, random);
        const WhitePool &white = chooser.whitePool();
        const PowerPool &power = chooser.powerPool();
        for (int k = 1; k <= 6; ++k) {
            ASSERT_EQ(white[2 * k - 1], 70 - k); // the most drawn, from rank 69 down
            ASSERT_EQ(white[2 * k], state.WhiteByDate[k].Number);
        }
        for (int slot : {13, 15, 17}) {
            middleRows.insert(white[slot]); // number = rank here
            randomWhites.insert(white[slot + 1]);
        }
        for (int k = 1; k <= 3; ++k) {
            ASSERT_EQ(power[3 * k - 2], state.PowerByCount[27 - k].Number);
            ASSERT_EQ(power[3 * k - 1], state.PowerByDate[k].Number);
            powerRows.insert(rowOf(state.PowerByCount, 26, power[3 * k]));
        }
        for (int b = 0; b < 5; ++b)
            chosenWhites.insert(chooser.nextWhite(random));
        chosenPowers.insert(chooser.powerBall(random));
    }
    EXPECT_EQ(middleRows, range(23, 38));
    EXPECT_EQ(randomWhites, range(1, 69));
    EXPECT_EQ(powerRows, range(9, 24));
    EXPECT_EQ(chosenWhites, range(1, 69));
    EXPECT_TRUE(range(1, 26).contains(chosenPowers));
}
