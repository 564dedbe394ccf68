/*
 * Runs the value command inside the test process and checks its exit status, standard output and
 * standard error. Refused arguments go through one table, where each case must give status 2, a
 * single error line and an untouched database. Accepted ones are read back as JSON, or as text for
 * an empty database, and compared with figures worked out separately. The game behind the figures
 * comes from the stored drawings, so the choice of database decides the expected odds.
 */
#include "CommandRun.h"
#include "fakes/TestDatabase.h"
#include "store/BundledHistory.h"
#include "support/SettingsScope.h"

#include <QBuffer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The command line run in this process, as main() runs it.
CommandRun runCommand(const QStringList &arguments)
{
    // The full name is needed: inside this function the plain name finds only the one-argument
    // version being defined.
    return pbz::testing::runCommand(arguments, 1);
}

} // namespace

TEST(ValueCommand, BadArgumentsExitWithStatus2InOneLineAndChangeNothing)
{
    SettingsScope settings;
    // Twenty drawings are enough, because no case gets as far as printing a figure.
    TestDatabase db(bundledDrawings(BundledHistory::Whole).mid(0, 20));
    const QByteArray before = fileBytes(db.store.path());
    struct Case {
        QStringList arguments;
        const char *message; // a part of the line
    };
    const QString jackpot = QStringLiteral("500000000");
    // Limits are tried from just outside: $0.99 below the least jackpot of $1, $10,000,000,001
    // above the greatest, and -1 and 101 around a tax of 0 to 100. The cash value of $600,000,000
    // is refused only in relation to the jackpot of $500,000,000. The last rows give an option to
    // a command that does not take it, or to no command at all.
    const Case cases[] = {
        {{"value"}, "value needs the advertised jackpot: --jackpot DOLLARS"},
        {{"value", "--jackpot"}, "Missing value after '--jackpot'"},
        // The window's checks and messages, blamed on the option.
        {{"value", "--jackpot", "lots"},
         "--jackpot: \"lots\" is not an advertised jackpot. The jackpot is an amount of dollars from $1 to "
         "$10,000,000,000, such as $500,000,000."},
        {{"value", "--jackpot", "-5"}, "--jackpot: \"-5\" is not an advertised jackpot."},
        {{"value", "--jackpot", "1e300"}, "--jackpot: \"1e300\" is not an advertised jackpot."},
        {{"value", "--jackpot", "$10,000,000,001"}, "--jackpot: \"$10,000,000,001\" is not an advertised jackpot."},
        {{"value", "--jackpot", "0"}, "--jackpot: \"0\" is not an advertised jackpot."},
        // Under a dollar, which read as "$0".
        {{"value", "--jackpot", "0.001"}, "--jackpot: \"0.001\" is not an advertised jackpot."},
        {{"value", "--jackpot", "$0.99"}, "--jackpot: \"$0.99\" is not an advertised jackpot."},
        {{"value", "--jackpot", jackpot, "--cash", "half"}, "--cash: \"half\" is not a cash value."},
        {{"value", "--jackpot", jackpot, "--cash", "600000000"},
         "--cash: The cash value of $600,000,000 is more than the advertised jackpot of $500,000,000"},
        {{"value", "--jackpot", jackpot, "--sales", "2.5"}, "--sales: \"2.5\" is not a number of tickets."},
        {{"value", "--jackpot", jackpot, "--sales", "-1"}, "--sales: \"-1\" is not a number of tickets."},
        {{"value", "--jackpot", jackpot, "--sales", "$100"}, "--sales: \"$100\" is not a number of tickets."},
        {{"value", "--jackpot", jackpot, "--tax", "101"},
         "--tax: \"101\" is not a tax rate. The tax rate is from 0 to 100%"},
        {{"value", "--jackpot", jackpot, "--tax", "-1"}, "--tax: \"-1\" is not a tax rate."},
        {{"value", "--jackpot", jackpot, "--tax", "37%%"}, "--tax: \"37%%\" is not a tax rate."},
        {{"value", "--jackpot", "1", "--jackpot", "2"}, "--jackpot is given twice"},
        {{"value", "extra", "--jackpot", jackpot}, "value takes no file (found \"extra\")"},
        {{"value", "--jackpot", jackpot, "--seed", "1"}, "--seed belongs to the backtest, chances, patterns and wheel"},
        {{"stats", "--jackpot", jackpot}, "--jackpot belongs to the value command"},
        {{"chances", "--tax", "37"}, "--tax belongs to the value command"},
        {{"--sales", "100"}, "--sales belongs to the value command"},
        {{"export", "--json"},
         "--json belongs to the stats, check, picks, backtest, chances, patterns, update, wheel and value"},
    };
    for (const Case &c : cases) {
        // The database goes in front of the command's name, so the cases hold only what they are
        // about, and the trace below prints just that.
        const QStringList arguments = QStringList{"--database", db.store.path()} + c.arguments;
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandRun run = runCommand(arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.startsWith("quorvane: ")) << run.err.toStdString();
        // Exactly one line break means that the message is one line and no usage text follows it.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // Compared once after the loop, so a difference tells that some case wrote to the file but not
    // which.
    EXPECT_EQ(fileBytes(db.store.path()), before);

    // A missing database is said as chances says it, and not created.
    const QString missing = db.path("none/Powerball.db");
    const CommandRun run = runCommand({"--database", missing, "value", "--jackpot", jackpot});
    // Status 1 and not 2: the arguments are well formed, and the run fails on the file. The folder
    // "none" does not exist either.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("does not exist")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(ValueCommand, JsonHoldsEveryInputFigureAndAssumption)
{
    SettingsScope settings;
    TestDatabase db(bundledDrawings(BundledHistory::Whole));
    const CommandRun run = runCommand({"--database", db.store.path(), "value", "--jackpot", "$100,000,000", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Output that is not JSON gives an empty object here, so the checks below fail instead of
    // crashing.
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["whiteMax"].toInt(), 69);
    EXPECT_EQ(json["powerMax"].toInt(), 26);
    // Ways to draw 5 of 69, 11,238,513, times 26 Powerballs = 292,201,338.
    EXPECT_EQ(json["jackpotOdds"].toDouble(), 292'201'338);
    EXPECT_TRUE(json["tenTimesInPlay"].toBool());
    // The tickets sold over the odds: 25,000,000 / 292,201,338 is about 0.0856 other winners.
    EXPECT_NEAR(json["otherWinnersExpected"].toDouble(), 25e6 / 292'201'338, 1e-12);

    const QJsonObject inputs = json["inputs"].toObject();
    EXPECT_EQ(inputs["jackpot"].toDouble(), 100e6);
    // Without --cash the cash value is estimated at 45% of the jackpot, and the flag beside it
    // says so. The tickets sold are handled the same way.
    EXPECT_EQ(inputs["cashValue"].toDouble(), 45e6);
    EXPECT_TRUE(inputs["cashValueEstimated"].toBool());
    EXPECT_EQ(inputs["ticketsSold"].toDouble(), 25e6);
    EXPECT_TRUE(inputs["ticketsSoldEstimated"].toBool());
    EXPECT_EQ(inputs["taxRate"].toDouble(), 0.37);
    EXPECT_EQ(inputs["ticketPrice"].toDouble(), 2);
    EXPECT_EQ(inputs["addOnPrice"].toDouble(), 1);

    // The figures worked out by hand in the core tests.
    const QJsonObject parts = json["parts"].toObject();
    // The whole is the sum of the three parts, in price (2 + 1 + 1 = 4) and in return (0.3609 +
    // 0.4314 + 0.5639 = 1.3562). The net is the return less the price, about -2.64 for the whole.
    const struct {
        const char *part;
        double price;
        double expected;
    } figures[] = {{"base", 2, 0.3609399326},
                   {"powerPlay", 1, 0.4313950009},
                   {"doublePlay", 1, 0.5638636740},
                   {"whole", 4, 1.3561986075}};
    for (const auto &f : figures) {
        SCOPED_TRACE(f.part);
        const QJsonObject part = parts[f.part].toObject();
        EXPECT_EQ(part["price"].toDouble(), f.price);
        EXPECT_NEAR(part["expectedReturn"].toDouble(), f.expected, 1e-9);
        EXPECT_NEAR(part["expectedNet"].toDouble(), f.expected - f.price, 1e-9);
    }
    const QJsonObject base = json["breakEven"].toObject()["base"].toObject();
    EXPECT_NEAR(base["jackpot"].toDouble(), 5'071'581'808, 1);
    // isNull() is false for a key that is absent, so the key has to be present and hold null.
    EXPECT_TRUE(base["reason"].isNull());
    // The other form of the answer: with no break-even jackpot, that key is null and the limit and
    // the reason explain it. The return of the whole ticket stays under about $3.12, below its
    // price of $4.
    const QJsonObject whole = json["breakEven"].toObject()["whole"].toObject();
    EXPECT_TRUE(whole["jackpot"].isNull());
    EXPECT_NEAR(whole["limit"].toDouble(), 3.1171798922, 1e-9);
    EXPECT_TRUE(whole["reason"].toString().contains("never reaches its price of $4"));
    EXPECT_EQ(json["assumptions"].toArray().size(), 8);

    // Given values are said to be given; the rate reads as typed.
    const CommandRun given = runCommand({"--database", db.store.path(), "value", "--jackpot", "500000000", "--cash",
                                         "230000000", "--sales", "0", "--tax", "24%", "--json"});
    ASSERT_EQ(given.status, 0) << given.err.toStdString();
    const QJsonObject g = QJsonDocument::fromJson(given.out).object();
    EXPECT_FALSE(g["inputs"].toObject()["cashValueEstimated"].toBool());
    EXPECT_FALSE(g["inputs"].toObject()["ticketsSoldEstimated"].toBool());
    // A percentage is typed and a fraction is reported: "24%" becomes 0.24. A single percent sign
    // is accepted, where "37%%" is refused above.
    EXPECT_EQ(g["inputs"].toObject()["taxRate"].toDouble(), 0.24);
    // With no other tickets sold nobody can share the jackpot, so the factor is exactly 1.
    EXPECT_EQ(g["shareFactor"].toDouble(), 1);
    EXPECT_FALSE(g["tenTimesInPlay"].toBool());

    // An empty database: the design's game.
    TestDatabase empty;
    // An empty database is no error: the run ends with status 0 and falls back to a game of 53
    // white balls and 42 Powerballs.
    const CommandRun design = runCommand({"--database", empty.store.path(), "value", "--jackpot", "20000000"});
    ASSERT_EQ(design.status, 0) << design.err.toStdString();
    EXPECT_TRUE(design.out.contains("five white balls from 1 to 53, a Powerball from 1 to 42"));
    // The line breaks on both sides match a heading only as a whole line, so "Jackpot" inside a
    // sentence does not count.
    for (const char *heading : {"Inputs", "Jackpot", "Expected return by part", "Break-even jackpot", "Assumptions"})
        EXPECT_TRUE(design.out.contains(QByteArray("\n") + heading + "\n")) << heading;
}
