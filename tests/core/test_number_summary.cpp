/*
 * Checks the printed number summary, from a scanned history to the items on each line and the
 * split into pages. A line is a list of texts with columns counted from 1, and summaryLineText
 * lays them out as plain text, where column 20 is index 19. The rows follow the count ranking
 * upwards from rank 1, the reverse of the history view, and print the date texts which that view
 * left in the state. The history view must therefore be built between the scan and the summary.
 */
#include "fakes/TestDatabase.h"
#include "stats/NumberSummary.h"
#include "stats/RankingView.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Fixed, so dates read like 8/27/2005 whatever the settings of the machine.
const QLocale usEnglish(QLocale::English, QLocale::UnitedStates);

// A scanned history in which some numbers were never drawn and one was last drawn before
// the "Never" cut-off (4 September 1996).
struct ScannedHistory {
    TestDatabase db{{
        makeDrawing(QDate(1996, 9, 4), {1, 2, 3, 4, 5}, 1),
        makeDrawing(QDate(1996, 9, 7), {6, 7, 8, 9, 10}, 2),
        makeDrawing(QDate(2005, 8, 27), {1, 6, 20, 30, 53}, 42),
    }};
    AnalysisState state;
    RandomSource random{7};

    ScannedHistory()
    {
        // EXPECT and not ASSERT, because gtest's fatal assertions cannot be used in a constructor.
        const ScanResult result = ScanHistory(state, db.store, QDate(2005, 9, 1), random);
        EXPECT_TRUE(result.ok) << result.error.toStdString();
        // The returned view is dropped; the call is made for the texts it writes. They are stored
        // by rank, so a new scan would need this call again.
        buildHistoryView(state, usEnglish);
    }
};

// The number, count and date of a row line, read back from its items.
struct Row {
    int number;
    int count;
    QString date;
};

// Expects a row line with its three items; a heading or an empty line has no number to read or
// fails in at().
Row rowOf(const SummaryLine &line)
{
    return {line.at(0).text.trimmed().toInt(), line.at(1).text.trimmed().toInt(), line.at(2).text};
}

} // namespace

TEST(NumberSummary, HeadingsUnderlinesAndRowsStandAtTheirColumns)
{
    ScannedHistory h;
    const NumberSummary summary = buildNumberSummary(h.state);
    ASSERT_EQ(summary.sections.size(), 2);

    struct Expected {
        const char *title;
        const char *numberCaption;
        int rows;
    };
    const Expected expected[2] = {{"Numbers Picked Info", "Number", 53},
                                  {"Powerball Numbers Picked Info", "PowerBall", 42}};
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(expected[s].title);
        const QVector<SummaryLine> &lines = summary.sections[s].lines;
        // Five fixed lines come before the rows: title, blank, headings, underlines, blank. The
        // rows therefore start at index 5, and this check must stop the test before the lines are
        // indexed.
        ASSERT_EQ(lines.size(), 5 + expected[s].rows);
        EXPECT_EQ(lines[0], (SummaryLine{{1, expected[s].title}}));
        EXPECT_TRUE(lines[1].isEmpty());
        EXPECT_EQ(lines[2],
                  (SummaryLine{{1, expected[s].numberCaption}, {20, "Times Picked"}, {40, "Last Date Picked"}}));
        // Each underline is as long as its heading.
        const QString bar(QString::fromLatin1(expected[s].numberCaption).size(), QLatin1Char('_'));
        EXPECT_EQ(lines[3], (SummaryLine{{1, bar}, {20, "____________"}, {40, "________________"}}));
        EXPECT_TRUE(lines[4].isEmpty());
        for (int i = 5; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i].size(), 3);
            EXPECT_EQ(lines[i][0].column, 1);
            // The counts and dates start five columns to the right of their headings, which stand
            // at 20 and 40.
            EXPECT_EQ(lines[i][1].column, 25);
            EXPECT_EQ(lines[i][2].column, 45);
        }
    }

    // As plain text: the digits begin at columns 2 and 26, the date at column 45.
    const QVector<SummaryLine> &white = summary.sections[0].lines;
    for (int i = 5; i < white.size(); ++i) {
        const Row row = rowOf(white[i]);
        const QString text = summaryLineText(white[i]);
        // The number item begins with the blank kept for a sign, so column 1 is empty and the
        // digits start at index 1. The count works the same way from index 24, while the date has
        // no such blank and starts right at index 44.
        EXPECT_EQ(text.mid(0, 1), " ");
        EXPECT_EQ(text.mid(1).section(' ', 0, 0), QString::number(row.number)) << text.toStdString();
        EXPECT_EQ(text.mid(24, 1), " ");
        EXPECT_EQ(text.mid(25).section(' ', 0, 0), QString::number(row.count)) << text.toStdString();
        EXPECT_EQ(text.mid(44), row.date) << text.toStdString();
    }
    EXPECT_EQ(summaryLineText(white[2]).indexOf("Times Picked"), 19);
    EXPECT_EQ(summaryLineText(white[2]).indexOf("Last Date Picked"), 39);
}

TEST(NumberSummary, RowsGoLeastDrawnFirstWithTheHistoryTexts)
{
    ScannedHistory h;
    const NumberSummary summary = buildNumberSummary(h.state);
    QVector<Row> white, power;
    for (int i = 5; i < summary.sections[0].lines.size(); ++i)
        white << rowOf(summary.sections[0].lines[i]);
    for (int i = 5; i < summary.sections[1].lines.size(); ++i)
        power << rowOf(summary.sections[1].lines[i]);

    // Every number once, in the order of the count ranking from rank 1 up.
    ASSERT_EQ(white.size(), 53);
    ASSERT_EQ(power.size(), 42);
    QSet<int> whiteNumbers, powerNumbers;
    for (int i = 0; i < 53; ++i) {
        whiteNumbers.insert(white[i].number);
        // The list counts from 0 and the ranking from 1, so row i is rank i + 1.
        EXPECT_EQ(white[i].number, h.state.WhiteByCount[i + 1].Number);
        if (i > 0) {
            EXPECT_LE(white[i - 1].count, white[i].count);
        }
    }
    for (int i = 0; i < 42; ++i) {
        powerNumbers.insert(power[i].number);
        EXPECT_EQ(power[i].number, h.state.PowerByCount[i + 1].Number);
    }
    EXPECT_EQ(whiteNumbers.size(), 53);
    EXPECT_EQ(powerNumbers.size(), 42);
    // The three drawings hold 13 different whites, so 40 have a count of 0 and one of them comes
    // first. Numbers 1 and 6 were drawn twice and share the last two places.
    EXPECT_EQ(white.first().count, 0);
    EXPECT_EQ(white.last().count, 2);

    // Every date belongs to the number on its line.
    auto whiteRow = [&](int n) {
        return *std::find_if(white.begin(), white.end(), [n](const Row &r) { return r.number == n; });
    };
    auto powerRow = [&](int n) {
        return *std::find_if(power.begin(), power.end(), [n](const Row &r) { return r.number == n; });
    };
    EXPECT_EQ(whiteRow(1).count, 2);
    EXPECT_EQ(whiteRow(1).date, "8/27/2005");
    // The drawing of 4 September 1996 still counts; just its date is printed as "Never". Number 1
    // was in it too but shows its later date of 2005.
    EXPECT_EQ(whiteRow(2).count, 1);
    EXPECT_EQ(whiteRow(2).date, "Never"); // last drawn before the cut-off
    EXPECT_EQ(whiteRow(7).date, "9/7/1996");
    EXPECT_EQ(whiteRow(52).count, 0);
    EXPECT_EQ(whiteRow(52).date, "Never");
    EXPECT_EQ(powerRow(1).date, "Never");
    EXPECT_EQ(powerRow(2).date, "9/7/1996");
    EXPECT_EQ(powerRow(42).date, "8/27/2005");
    EXPECT_EQ(powerRow(41).date, "Never");
}

TEST(NumberSummary, ASimulationChangesNothingPrinted)
{
    ScannedHistory h;
    const NumberSummary before = buildNumberSummary(h.state);
    // The simulated figures are made unlike the real ones: counts above 1000 and a ranking turned
    // round, with number 53 at rank 1. If the summary read any of these tables, its order or its
    // counts would change.
    for (int i = 1; i <= WhiteBallCount; ++i) {
        h.state.SimWhiteCounts[i] = 1000 + i;
        h.state.SimWhiteByCount[i] = {static_cast<qint16>(WhiteBallCount + 1 - i), 1000 + i};
    }
    for (int i = 1; i <= PowerBallCount; ++i) {
        h.state.SimPowerCounts[i] = 500 + i;
        h.state.SimPowerByCount[i] = {static_cast<qint16>(PowerBallCount + 1 - i), 500 + i};
    }
    h.state.SimGameCount = 54321;
    const NumberSummary after = buildNumberSummary(h.state);
    ASSERT_EQ(after.sections.size(), before.sections.size());
    for (int s = 0; s < before.sections.size(); ++s)
        EXPECT_EQ(after.sections[s].lines, before.sections[s].lines);
}

TEST(NumberSummary, IntegersCarryOneBlankEachSide)
{
    // The leading blank is the place of the sign, so a negative number has its minus there: "-5 "
    // and not " -5 ".
    const std::pair<qint64, const char *> cases[] = {
        {0, " 0 "}, {7, " 7 "}, {53, " 53 "}, {32767, " 32767 "}, {-5, "-5 "}};
    for (const auto &[value, text] : cases)
        EXPECT_EQ(printedInteger(value), text) << value;
}

TEST(NumberSummary, LineTextAndPages)
{
    EXPECT_EQ(summaryLineText({}), "");
    // Column 3 means two blanks in front.
    EXPECT_EQ(summaryLineText({{3, "x"}}), "  x");
    EXPECT_EQ(summaryLineText({{1, "abc"}, {2, "d"}}), "abc d"); // an overlapping item keeps a blank

    // 58 lines, as many as the white section has with its 5 fixed lines and 53 rows.
    SummarySection section;
    for (int i = 0; i < 58; ++i)
        section.lines.push_back({{1, QString::number(i)}});
    struct Case {
        int perPage;
        QVector<int> sizes;
    };
    // 25 to a page gives 25, 25 and a rest of 8; an exact fit of 58 adds no empty page. A page
    // size of 0 is treated as 1, which gives 58 pages of one line.
    const Case cases[] = {{100, {58}}, {58, {58}}, {25, {25, 25, 8}}, {57, {57, 1}}, {0, QVector<int>(58, 1)}};
    for (const Case &c : cases) {
        const auto pages = paginateSection(section, c.perPage);
        QVector<int> sizes;
        for (const auto &page : pages)
            sizes << page.size();
        EXPECT_EQ(sizes, c.sizes) << c.perPage;
        // With the sizes adding up to 58, the first and last texts show that the pages keep the
        // order and begin and end with the section.
        EXPECT_EQ(pages.first().first().first().text, "0");
        EXPECT_EQ(pages.last().last().first().text, "57");
    }
}
