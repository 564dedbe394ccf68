/*
 * Checks the drawing rules at two levels: the verdict on a date alone, with the text for each
 * refusal, and the single problem text for a whole drawing, where an empty string means it is
 * acceptable. Both functions take today's date as an argument, so the fixed days used here give
 * the same results whenever the tests run.
 */
#include "fakes/TestDatabase.h"
#include "store/DrawingRules.h"

#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

TEST(DrawingRules, DatesMustBeTodayOrEarlierAndAWednesdayOrSaturday)
{
    const QDate today(2005, 8, 31); // a Wednesday
    struct Case {
        QDate date;
        DateVerdict verdict;
    };
    const Case cases[] = {
        {today, DateVerdict::Accepted},
        {QDate(2005, 8, 27), DateVerdict::Accepted},      // Saturday
        {QDate(2005, 9, 7), DateVerdict::Future},         // a future Wednesday
        {QDate(2005, 9, 4), DateVerdict::Future},         // a future Sunday: the date message wins
        {QDate(2005, 8, 28), DateVerdict::NotDrawingDay}, // past Sunday
        {QDate(2005, 8, 29), DateVerdict::NotDrawingDay}, // Monday
    };
    for (const Case &c : cases)
        EXPECT_EQ(checkDrawingDate(c.date, today), c.verdict) << c.date.toString().toStdString();
    EXPECT_EQ(dateRefusalMessage(DateVerdict::Future), "Drawing Date must be today or earlier!");
    EXPECT_EQ(dateRefusalMessage(DateVerdict::NotDrawingDay),
              "You chose a date that wasn't a Wednesday or a Saturday\r\n"
              "      Please Click on the correct date in the calendar");
}

TEST(DrawingRules, WholeDrawings)
{
    const QDate today(2005, 8, 31);
    const QDate sat(2005, 8, 27);
    EXPECT_EQ(drawingProblem(makeDrawing(sat, {1, 2, 3, 4, 53}, 42), today), "");
    EXPECT_EQ(drawingProblem(makeDrawing(sat, {1, 2, 3, 4, 5}, 5), today), ""); // Powerball may equal a white
    // 53, accepted above, is the top of the white range, so 54 is the first value refused; the
    // message counts balls from 1.
    EXPECT_EQ(drawingProblem(makeDrawing(sat, {1, 2, 3, 4, 54}, 1), today),
              "white ball 5 is 54, not a number from 1 to 53");
    EXPECT_EQ(drawingProblem(makeDrawing(sat, {0, 2, 3, 4, 5}, 1), today),
              "white ball 1 is 0, not a number from 1 to 53");
    // The later of two equal balls is named: 7 stands at positions 1 and 4, so ball 4 is the one
    // that repeats.
    EXPECT_EQ(drawingProblem(makeDrawing(sat, {7, 2, 3, 7, 5}, 1), today), "white ball 4 repeats 7");
    EXPECT_EQ(drawingProblem(makeDrawing(sat, {1, 2, 3, 4, 5}, 43), today),
              "the Powerball is 43, not a number from 1 to 42");
    EXPECT_EQ(drawingProblem(makeDrawing(QDate(2005, 8, 28), {1, 2, 3, 4, 5}, 1), today),
              "the date 2005-08-28 is not a Wednesday or a Saturday");
    // 3 September 2005 is a Saturday, so lateness alone can refuse it.
    EXPECT_EQ(drawingProblem(makeDrawing(QDate(2005, 9, 3), {1, 2, 3, 4, 5}, 1), today),
              "the date 2005-09-03 is later than today");
}
