/*
 * Runs the patterns command inside the test process and checks its exit status, its output and its
 * error text. A bundled history of 817 drawings is stored in a temporary database, and its path is
 * passed as an argument to the command. Successful runs are parsed as JSON and checked against
 * totals that must hold for any seed, while the failing ones must keep standard output empty or
 * name the cause on standard error.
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
    // The 5 is the seed used by a run without --seed, which makes the "seed 5" text below
    // predictable.
    return pbz::testing::runCommand(arguments, 5);
}

} // namespace

TEST(PatternsCommand, JsonHoldsTheFiguresScriptsReadAndTheSeedRepeatsThem)
{
    SettingsScope settings;
    TestDatabase db(bundledDrawings(BundledHistory::Designed));
    const CommandRun run = runCommand({"--database", db.store.path(), "patterns", "--seed", "12", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    // toString() gives an empty string for a JSON number, so this also requires the seed to be
    // stored as text.
    EXPECT_EQ(json["seed"].toString(), "12");
    EXPECT_EQ(json["drawings"].toInt(), 817);
    const QJsonArray top = json["pairs"].toObject()["top"].toArray();
    // The size is asserted first because the entries at 0 and 19 are read next; their counts must
    // not rise from first to last.
    ASSERT_EQ(top.size(), 20);
    EXPECT_EQ(top[0].toObject()["numbers"].toArray().size(), 2);
    EXPECT_GE(top[0].toObject()["count"].toInt(), top[19].toObject()["count"].toInt());
    const double p = json["pairs"].toObject()["maxCountPValue"].toDouble();
    // A missing key would read as 0, so the lower bound catches that as well as a p-value of zero.
    EXPECT_GT(p, 0);
    EXPECT_LE(p, 1);
    const QJsonObject shapes = json["shapes"].toObject();
    const QJsonArray oddEven = shapes["oddEven"].toArray();
    // Five white balls can hold from 0 to 5 odd numbers, which makes six rows.
    ASSERT_EQ(oddEven.size(), 6);
    double expected = 0;
    int observed = 0;
    for (const QJsonValue &row : oddEven) {
        expected += row.toObject()["expected"].toDouble();
        observed += row.toObject()["observed"].toInt();
    }
    // A drawing belongs to exactly one odd-even row, so both columns must add up to the 817
    // drawings. The expected counts are fractions, hence the small tolerance.
    EXPECT_NEAR(expected, 817, 1e-9);
    EXPECT_EQ(observed, 817);
    // Presence is tested by key because a missing value would read as 0 and look like a real
    // count.
    EXPECT_TRUE(shapes["consecutive"].toObject().contains("observed"));
    EXPECT_TRUE(shapes["consecutive"].toObject().contains("expected"));
    // 5/49 then 5/53: the mean sum is 5 (W + 1) / 2 of each era, weighed by its drawings.
    EXPECT_NEAR(shapes["sum"].toObject()["expectedMean"].toDouble(), (515 * 125.0 + 302 * 135.0) / 817, 1e-9);
    const QJsonObject skips = json["skips"].toObject();
    EXPECT_EQ(skips["white"].toArray().size(), 53);
    EXPECT_EQ(skips["powerBall"].toArray().size(), 42);
    for (const char *key : {"number", "current", "chance"})
        EXPECT_TRUE(skips["white"].toArray()[0].toObject().contains(key)) << key;

    // The whole output is compared byte for byte, so anything that varies between runs, such as a
    // time, would break this.
    EXPECT_EQ(runCommand({"--database", db.store.path(), "patterns", "--seed", "12", "--json"}).out, run.out);
    // Without --seed the run names the seed it drew from.
    const CommandRun text = runCommand({"--database", db.store.path(), "patterns"});
    EXPECT_TRUE(
        text.out.startsWith("Compared with 2,000 fair histories drawn from seed 5. (\"--seed 5\" repeats them.)"))
        << text.out.left(120).toStdString();
}

TEST(PatternsCommand, SinceAndBadArguments)
{
    SettingsScope settings;
    TestDatabase db(bundledDrawings(BundledHistory::Designed));
    const CommandRun since =
        runCommand({"--database", db.store.path(), "patterns", "--since", "2002-10-09", "--seed", "1", "--json"});
    ASSERT_EQ(since.status, 0) << since.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(since.out).object();
    // These are the 302 drawings of the 5/53 period weighed in the mean sum above. The start date
    // falls on the change of rules, so one era remains.
    EXPECT_EQ(json["drawings"].toInt(), 302);
    EXPECT_EQ(json["since"].toString(), "2002-10-09");
    EXPECT_EQ(json["eras"].toArray().size(), 1);

    // A start date after the last drawing is no error: the status is 0 and the list of pairs is
    // empty.
    const CommandRun none = runCommand({"--database", db.store.path(), "patterns", "--since", "2030-01-01", "--json"});
    ASSERT_EQ(none.status, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(none.out).object()["pairs"].toObject()["top"].toArray().isEmpty());

    struct Case {
        QStringList arguments;
        const char *message;
    };
    // Messages are matched as fragments, so the "--seed" case fixes only that the option is named,
    // while the others fix their wording.
    const Case cases[] = {
        {{"patterns", "--since", "2002-13-01"},
         "--since needs a date as YYYY-MM-DD or M/D/YYYY (found \"2002-13-01\")"},
        {{"patterns", "--seed", "x"}, "--seed"},
        {{"patterns", "extra"}, "patterns takes no file (found \"extra\")"},
    };
    for (const Case &c : cases) {
        const CommandRun run = runCommand(QStringList{"--database", db.store.path()} + c.arguments);
        // Bad arguments end with status 2; the missing database below ends with 1, so a script can
        // tell them apart.
        EXPECT_EQ(run.status, 2) << c.message;
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    const CommandRun missing = runCommand({"--database", db.path("none.db"), "patterns"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("does not exist")) << missing.err.toStdString();
}
