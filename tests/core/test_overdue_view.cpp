#include "fakes/TestDatabase.h"
#include "stats/OverdueView.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

TEST(OverdueView, ListsFromTheLongestNotDrawnWithNeverOnlyForPowerballs)
{
    TestDatabase db({
        makeDrawing(QDate(1996, 1, 3), {1, 2, 3, 4, 5}, 1), // before the "Never" cut-off
        makeDrawing(QDate(2003, 9, 6), {1, 10, 20, 30, 40}, 7),
        makeDrawing(QDate(2003, 9, 10), {2, 11, 21, 31, 41}, 8),
    });
    AnalysisState state;
    RandomSource random(3);
    ASSERT_TRUE(ScanHistory(state, db.store, QDate(2005, 9, 1), random).ok);
    const QLocale us(QLocale::English, QLocale::UnitedStates);

    const RankingView view = buildOverdueView(state, us);
    EXPECT_EQ(view.title, "Numbers and PB Most Overdue");
    EXPECT_EQ(view.listTitle, "Overdue Numbers History");
    ASSERT_EQ(view.whiteRows.size(), 53);
    ASSERT_EQ(view.powerRows.size(), 42);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(view.ballRow[k], view.whiteRows[k].number);
    EXPECT_EQ(view.ballRow[5], view.powerRows[0].number);

    QSet<QString> whites, powers;
    for (int i = 0; i < 53; ++i) {
        const RankingRow &row = view.whiteRows[i];
        const NumberTally &tally = state.WhiteTallies[row.number.toInt()];
        EXPECT_EQ(row.won, QString::number(tally.Count));
        EXPECT_EQ(row.lastDate, shortDateText(tally.LastDrawn, us));
        EXPECT_EQ(row.number.toInt(), state.WhiteByDate[i + 1].Number);
        whites.insert(row.number);
    }
    for (int i = 0; i < 42; ++i) {
        const RankingRow &row = view.powerRows[i];
        EXPECT_EQ(row.won, QString::number(state.PowerTallies[row.number.toInt()].Count));
        EXPECT_EQ(row.number.toInt(), state.PowerByDate[i + 1].Number);
        powers.insert(row.number);
    }
    EXPECT_EQ(whites.size(), 53);
    EXPECT_EQ(powers.size(), 42);

    auto lastDateOf = [](const QVector<RankingRow> &rows, int number) {
        for (const RankingRow &row : rows)
            if (row.number.toInt() == number)
                return row.lastDate;
        return QString();
    };
    // White list: plain dates, the zero date's text for a number never drawn.
    EXPECT_EQ(view.whiteRows[0].lastDate, "12/30/1899");
    EXPECT_EQ(lastDateOf(view.whiteRows, 53), "12/30/1899");
    EXPECT_EQ(lastDateOf(view.whiteRows, 5), "1/3/1996");
    EXPECT_EQ(lastDateOf(view.whiteRows, 2), "9/10/2003");
    EXPECT_EQ(view.whiteRows[52].lastDate, "9/10/2003");
    // Powerball list: "Never" for never drawn and for on or before 9/5/1996.
    EXPECT_EQ(lastDateOf(view.powerRows, 1), "Never");
    EXPECT_EQ(lastDateOf(view.powerRows, 42), "Never");
    EXPECT_EQ(lastDateOf(view.powerRows, 7), "9/6/2003");
    EXPECT_EQ(view.powerRows[41].number, "8");
}
