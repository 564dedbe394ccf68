/*
 * Runs the built command-line program as a child process and checks what a user would see: exit
 * status, standard output, standard error and the files left behind. A test usually prepares a
 * temporary database, starts the program with chosen arguments, working folder and environment,
 * then compares the result with fixed text or with the same work done in this process through the
 * store, CSV and scan code. Status 0 stands for success, 1 for work that could not be done and 2
 * for arguments that could not be accepted. Error text starts with the program's name and is
 * mostly compared literally, so rewording a message means changing the tests too. Settings and
 * data folders are redirected through environment variables where a command would read the user's
 * own.
 */
#include "ProgramRun.h"
#include "cli/CommandLine.h"
#include "fakes/HttpTestServer.h"
#include "fakes/TestDatabase.h"
#include "platform/DatabaseGuard.h"
#include "services/Version.h"
#include "stats/PBMain.h"
#include "store/BundledHistory.h"
#include "store/DrawingCsv.h"
#include "store/PickStore.h"
#include "update/ResultsSources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <SQLiteCpp/SQLiteCpp.h>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Holds 21 drawings, from 1997-11-01 to 2005-07-02; several tests below repeat those figures, so
// they change together with the file. QV_TEST_DATA has to be a string literal set by the build, as
// it is joined to the path at compile time.
const QString MdbFixture = QStringLiteral(QV_TEST_DATA "/import/mdb-export.csv");

// n different drawings, valid on today's rules: every Wednesday and Saturday from
// 1997-11-01 on, several drawings a date.
// One drawing on each drawing day from 1998-01-03 on (a date holds one drawing), with
// numbers that fit every era's rules.
QVector<Drawing> manyDrawings(int n)
{
    // The numbers repeat after 26 drawings, so it is the date that sets one drawing apart from
    // another. The start date lies after the ten bundled drawings that the double-import test
    // stores first, which lets that test expect a plain sum of both.
    QVector<Drawing> drawings;
    for (QDate date(1998, 1, 3); drawings.size() < n; date = date.addDays(1)) {
        if (!storedEraOf(date).isDrawingDay(date))
            continue;
        // k runs from 0 to 25. The last step gives white balls 26 27 28 29 35 and Powerball 26, so
        // the whites stay distinct and ascending and the Powerball does not pass 26, the top of
        // the smallest Powerball range used in these tests.
        const int k = static_cast<int>(drawings.size()) % 26;
        drawings.push_back(makeDrawing(date, {1 + k, 2 + k, 3 + k, 4 + k, 10 + k}, 1 + k));
    }
    return drawings;
}

// Builds the JSON row that stats should print for one ball. A ball that was not drawn carries the
// zero date in the tallies and has to appear as null, not as a date string. Callers compare whole
// objects, so an extra or missing key fails as well as a wrong value.
QJsonObject ballRow(int number, int count, const QDate &lastDrawn)
{
    return QJsonObject{{"number", number},
                       {"count", count},
                       {"lastDrawn", lastDrawn > zeroDate() ? QJsonValue(lastDrawn.toString(Qt::ISODate))
                                                            : QJsonValue(QJsonValue::Null)}};
}

} // namespace

// Bad arguments have to be caught before any work starts: nothing on standard output, and one line
// on standard error that a script can show as it is.
TEST(CommandLine, BadArgumentsExitWithStatus2AndOneLine)
{
    // The rows cover an unknown command or option, too few or too many operands, an option without
    // its command or with the wrong one, an option without a usable value, one given twice, and
    // values that do not parse, such as month 13 or an ftp address. A new option should get a row
    // for each of these that applies to it.
    const QStringList cases[] = {
        {"frobnicate"},
        {"--bogus"},
        {"import"},
        {"stats", "extra.csv"},
        {"chances", "extra.csv"},
        {"export", "a.csv", "b.csv"},
        {"--json"},
        {"export", "--json"},
        {"stats", "--database"},
        {"--database", "", "stats"},
        {"check", "1", "2", "3", "4", "5"},
        {"check", "1", "2", "3", "4", "5", "6", "--since", "2026-13-01"},
        {"check", "1", "2", "3", "4", "5", "6", "--since", "2016-01-01", "--since", "2016-01-02"},
        {"backtest", "--seed", "1", "--seed", "2"},
        {"stats", "--since", "2020-01-01"},
        {"stats", "--power-play"},
        {"--double-play"},
        {"stats", "--seed", "3"},
        {"backtest", "--seed", "x"},
        {"picks", "extra"},
        {"--seed", "1"},
        {"update", "extra"},
        {"stats", "--from", "http://127.0.0.1/results.csv"},
        {"--from", "http://127.0.0.1/results.csv"},
        {"update", "--from", "ftp://127.0.0.1/results.csv"},
        {"update", "--from", "results.csv"},
    };
    // An existing, empty database in the working folder rules out the missing-database error,
    // which would end with status 1 and hide whether the arguments were judged at all.
    TestDatabase db;
    for (const QStringList &arguments : cases) {
        const ProgramRun run = runProgram(arguments, db.dir.path());
        const std::string name = arguments.join(' ').toStdString();
        EXPECT_EQ(run.status, 2) << name;
        EXPECT_TRUE(run.out.isEmpty()) << name;
        EXPECT_TRUE(run.err.startsWith("quorvane: ")) << name << ": " << run.err.toStdString();
        // Counting line ends rather than lines also requires that the message is terminated: a
        // text without its newline gives 0 and fails.
        EXPECT_EQ(run.err.count('\n'), 1) << name << ": " << run.err.toStdString();
    }
    EXPECT_TRUE(runProgram({"frobnicate"}).err.contains("unknown command \"frobnicate\""));
}

TEST(CommandLine, TheOptionsEveryQtProgramTakesAreLeftToQt)
{
    // One row for each shape a toolkit option can take: value in the next argument, value after an
    // equals sign, no value, and two options in a row. If a value such as "Fusion" were not
    // consumed with its option, it would be read as an unknown command.
    const QStringList cases[] = {
        {"-style", "Fusion"},
        {"--style=Fusion"},
        {"-reverse"},
        {"-platform", "offscreen", "-stylesheet", "a.qss"},
    };
    for (const QStringList &options : cases) {
        const std::string name = options.join(' ').toStdString();
        // The parser is asked directly, because starting the program with these options alone
        // would open its windows. The first list entry stands for the program name, as in argv.
        EXPECT_TRUE(CommandLine(QStringList{"quorvane"} + options).startsWindows()) << name;
        // Adding --version gives the process something to print and a reason to end, while the
        // toolkit options still pass through the real start-up.
        const ProgramRun run = runProgram(options + QStringList{"--version"});
        EXPECT_EQ(run.status, 0) << name << ": " << run.err.toStdString();
    }
    // Not a toolkit option: still refused.
    EXPECT_FALSE(CommandLine({"quorvane", "-stylez"}).startsWindows());
    // After "--" an argument is a file, whatever it looks like.
    EXPECT_EQ(runProgram({"import", "--", "-style"}).status, 1);
}

// On Linux, /dev/full can be opened but fails writes as a full disk does. Buffered output may meet
// that error only when it is flushed, so the exit status must be settled after the flush;
// otherwise a truncated export would be reported as a success.
TEST(CommandLine, OutputThatCannotBeWrittenIsAFailure)
{
    TestDatabase db(bundledHistory());
    for (const char *command : {"export", "stats"}) {
        // The third argument of runProgram names the file that receives standard output, so the
        // error arises in the program's own output and not in a file it was asked to write.
        const ProgramRun run = runProgram({QString::fromLatin1(command)}, db.dir.path(), QStringLiteral("/dev/full"));
        EXPECT_EQ(run.status, 1) << command;
        EXPECT_TRUE(run.err.contains("could not be written")) << command << ": " << run.err.toStdString();
    }
}

TEST(CommandLine, HelpAndVersion)
{
    const ProgramRun version = runProgram({"--version"});
    EXPECT_EQ(version.status, 0);
    // The whole version of the package.
    EXPECT_EQ(version.out,
              QStringLiteral("quorvane %1.%2.%3\n").arg(VersionMajor).arg(VersionMinor).arg(VersionRevision).toUtf8());

    const ProgramRun help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    // These pieces are matched letter for letter, so an option added to or renamed in the usage
    // text needs the same change here.
    for (const char *part : {"import FILE...", "export [FILE]", "stats [--json]", "--database <FILE>",
                             "check W1 W2 W3 W4 W5 PB [--since DATE] [--power-play] [--double-play] [--json]",
                             "picks [--json]", "backtest [--seed N] [--json]", "chances [--seed N] [--json]"})
        EXPECT_TRUE(help.out.contains(part)) << part;
}

// Feeds the same database to the program and to ScanHistory in this process, then compares the two
// number by number. The scan serves as the reference, so this shows that the command reports it
// faithfully, not that the scan itself is right.
TEST(CommandLine, StatsJsonAgreesWithTheScan)
{
    // The lambda is called on the spot so that the fixture's bytes can be passed straight to the
    // CSV reader. If the file cannot be opened it returns no bytes, and the fixed count of 21
    // below then fails.
    TestDatabase db(readDrawingsCsv([] {
                        QFile f(MdbFixture);
                        f.open(QIODevice::ReadOnly);
                        return f.readAll();
                    }())
                        .drawings);
    const ProgramRun run = runProgram({"--database", db.store.path(), "stats", "--json"});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError parseError;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &parseError).object();
    // A parse failure would leave an empty object, and its missing values would read as 0 or "".
    // Stopping here reports the real cause instead of a row of misleading mismatches.
    ASSERT_EQ(parseError.error, QJsonParseError::NoError) << parseError.errorString().toStdString();

    AnalysisState state;
    // The seed is fixed for this scan, but the child process draws its own random numbers.
    // Anything that depends on them can differ between the two, which is why the count ranking
    // below is checked by its rules and not by position.
    RandomSource random(7);
    ASSERT_TRUE(ScanHistory(state, db.store, QDate::currentDate(), random).ok);

    EXPECT_EQ(json["drawings"].toInt(), 21);
    EXPECT_EQ(json["firstDrawing"].toString(), "1997-11-01");
    EXPECT_EQ(json["lastDrawing"].toString(), "2005-07-02");
    EXPECT_EQ(json["skippedRows"].toInt(), 0);

    // The tallies are indexed by ball number and the by-date list by rank, both from 1, while the
    // JSON arrays start at 0; hence overdue[i - 1] against byDate[i]. An ASSERT in here leaves
    // just this lambda, so the Powerball check still runs after a failure for the white balls.
    auto check = [&](const char *key, auto &tallies, auto &byDate, int n) {
        const QJsonObject balls = json.value(QLatin1String(key)).toObject();
        const QJsonArray history = balls.value(QStringLiteral("history")).toArray();
        const QJsonArray overdue = balls.value(QStringLiteral("overdue")).toArray();
        ASSERT_EQ(history.size(), n) << key;
        ASSERT_EQ(overdue.size(), n) << key;
        // The overdue order is deterministic: exactly the scan's.
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(overdue[i - 1].toObject(), ballRow(byDate[i].Number, byDate[i].Count, byDate[i].LastDrawn))
                << key << " overdue rank " << i;
        // The count ranking: every number once, most drawn first, with the scan's tally.
        std::set<int> seen;
        // Starts above any count so that the first row passes; after that the counts may stay
        // level or fall. Balls with equal counts may come in either order.
        int previous = INT_MAX;
        for (const QJsonValue &value : history) {
            const QJsonObject v = value.toObject();
            const int number = v.value(QStringLiteral("number")).toInt();
            // This has to come before tallies[number] is read. A row without a number reads as 0
            // and stops here instead of being used as an index.
            ASSERT_TRUE(number >= 1 && number <= n) << key;
            // The array has n rows, each number lies in 1 to n, and none repeats, so together the
            // checks prove that every ball is present.
            EXPECT_TRUE(seen.insert(number).second) << key << " repeats " << number;
            EXPECT_EQ(v, ballRow(number, tallies[number].Count, tallies[number].LastDrawn)) << key;
            EXPECT_LE(v.value(QStringLiteral("count")).toInt(), previous) << key;
            previous = v.value(QStringLiteral("count")).toInt();
        }
    };
    check("whiteBalls", state.WhiteTallies, state.WhiteByDate, WhiteBallCount);
    check("powerBalls", state.PowerTallies, state.PowerByDate, PowerBallCount);

    const ProgramRun text = runProgram({"--database", db.store.path(), "stats"});
    EXPECT_EQ(text.status, 0);
    // Only the opening three lines of the text form are fixed; the tables after them may change
    // without touching this test.
    EXPECT_TRUE(text.out.startsWith("Drawings: 21\nFirst drawing: 1997-11-01\nLast drawing: 2005-07-02\n"))
        << text.out.toStdString();
}

// The ball ranges that stats reports follow the stored history, not the calendar: the last game
// found in the database decides how many numbers are listed.
TEST(CommandLine, StatsJsonNamesTheCurrentGame)
{
    struct Case {
        QVector<Drawing> drawings;
        int whiteMax, powerMax;
    };
    // The empty database falls back to 53 and 42, the same ranges as the Designed history. The
    // whole history ends in the game with 69 white balls and 26 Powerballs, so larger and smaller
    // ranges are both exercised.
    const Case cases[] = {
        {{}, 53, 42},
        {bundledDrawings(BundledHistory::Designed), 53, 42},
        {bundledDrawings(BundledHistory::Whole), 69, 26},
    };
    for (const Case &c : cases) {
        TestDatabase db(c.drawings);
        const ProgramRun run = runProgram({"--database", db.store.path(), "stats", "--json"});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QJsonObject json = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(json["drawings"].toInt(), c.drawings.size());
        EXPECT_EQ(json["whiteMax"].toInt(), c.whiteMax) << c.drawings.size();
        EXPECT_EQ(json["powerMax"].toInt(), c.powerMax) << c.drawings.size();
        // Both orders list every number of the current game, including those not drawn yet. With
        // an empty database that still means 53 and 42 rows, not empty arrays.
        for (const char *order : {"history", "overdue"}) {
            EXPECT_EQ(json["whiteBalls"].toObject()[order].toArray().size(), c.whiteMax) << order;
            EXPECT_EQ(json["powerBalls"].toObject()[order].toArray().size(), c.powerMax) << order;
        }
    }
}

TEST(CommandLine, ChancesJsonHoldsEveryFigure)
{
    // 60 drawings either side of the change from white balls 1-53 to 1-55.
    TestDatabase db(bundledDrawings(BundledHistory::Whole).mid(787, 60));
    // The chances command reads prizes from the settings folder. An empty one gives the built-in
    // prizes and price; with the developer's own settings the prize checks below could fail.
    QTemporaryDir config;
    const ProgramRun run = runProgram({"--database", db.store.path(), "chances", "--json"}, QString(), QString(),
                                      {{"XDG_CONFIG_HOME", config.path()}});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    EXPECT_EQ(json["drawings"].toInt(), 60);
    EXPECT_EQ(json["whiteMax"].toInt(), 55);
    EXPECT_EQ(json["fairHistories"].toInt(), 10000);
    const QJsonArray eras = json["eras"].toArray();
    ASSERT_EQ(eras.size(), 2);
    // The slice starts at index 787 and the new game at index 817, so 30 drawings fall on either
    // side. The second group therefore opens with the first drawing of the new game, 2005-08-31.
    EXPECT_EQ(eras[0].toObject()["drawings"].toInt(), 30);
    EXPECT_EQ(eras[1].toObject()["firstDrawing"].toString(), "2005-08-31");

    const QJsonObject whites = json["whiteBalls"].toObject();
    const QJsonArray expected = whites["expected"].toArray();
    ASSERT_EQ(expected.size(), 55);
    // Five of the white balls are drawn each time, so ball 1 is expected 30 × 5/53 = 2.830 times
    // in the first group and 30 × 5/55 = 2.727 times in the second, 5.557 in all. Using the
    // current range for all 60 drawings would give 5.455 and fail.
    EXPECT_NEAR(expected[0].toObject()["expected"].toDouble(), 30 * 5.0 / 53 + 30 * 5.0 / 55, 1e-9);
    // Ball 55 did not exist in the first group, so only the later 30 drawings could have held it.
    // Counting all 60 would make the newest numbers look drawn too rarely.
    EXPECT_EQ(expected[54].toObject()["couldBeDrawnIn"].toInt(), 30);
    const QJsonObject overdue = whites["overdue"].toArray()[0].toObject();
    for (const char *key :
         {"number", "waited", "lastDrawn", "thisNumberSimulated", "thisNumberFormula", "anyNumberSimulated"})
        EXPECT_TRUE(overdue.contains(key)) << key;
    const QJsonObject fairness = json["powerBalls"].toObject()["fairness"].toObject();
    // The Powerball range is 42 in both groups, so all 42 numbers can be compared although the
    // white range changed.
    EXPECT_EQ(fairness["numbersCompared"].toInt(), 42);
    // A probability of exactly 0 would claim that such a history is impossible, so the lower bound
    // is strict while 1 is allowed.
    EXPECT_GT(fairness["pValue"].toDouble(), 0);
    EXPECT_LE(fairness["pValue"].toDouble(), 1);
    EXPECT_EQ(whites["gaps"].toArray().size(), 20);

    const QJsonObject prizes = json["prizes"].toObject();
    EXPECT_EQ(prizes["tiers"].toArray().size(), 9);
    // The jackpot odds follow from the current game: 3,478,761 ways to choose 5 of 55 white balls,
    // times 42 Powerballs, make 146,107,962.
    EXPECT_DOUBLE_EQ(prizes["tiers"].toArray()[0].toObject()["odds"].toDouble(), 146'107'962.0);
    // No jackpot is set in the empty settings folder. It is reported as null, since a 0 would read
    // as a jackpot worth nothing.
    EXPECT_TRUE(prizes["jackpot"].isNull());
    EXPECT_EQ(prizes["ticketPrice"].toDouble(), 2);

    // The same seed gives the same figures.
    const QStringList seeded{"--database", db.store.path(), "chances", "--seed", "7", "--json"};
    const ProgramRun first = runProgram(seeded, QString(), QString(), {{"XDG_CONFIG_HOME", config.path()}});
    const ProgramRun again = runProgram(seeded, QString(), QString(), {{"XDG_CONFIG_HOME", config.path()}});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    // The outputs are compared byte for byte, so the order of keys and rows must not depend on
    // anything but the seed and the database, not on the clock or on timing between threads.
    EXPECT_EQ(first.out, again.out);

    // The text form holds the five sections.
    const ProgramRun text = runProgram({"--database", db.store.path(), "chances"}, QString(), QString(),
                                       {{"XDG_CONFIG_HOME", config.path()}});
    ASSERT_EQ(text.status, 0);
    for (const char *title : {"Expected against Observed", "Is the History Consistent with Fair Drawings?",
                              "How Overdue Is Overdue?", "Prize Odds", "Charts: Counts and Gaps"})
        EXPECT_TRUE(text.out.contains(title)) << title;
}

TEST(CommandLine, ImportAndExportThroughTheProgram)
{
    // With false as the second argument there is a folder and a path but no database file, which
    // is the state a new user starts from.
    TestDatabase folder({}, false);
    const QString named = quotedPath(folder.store.path());

    // A missing database is an error for export and stats, and is created by import.
    for (const char *command : {"export", "stats"}) {
        // QUORVANE_DATA leads the program to the empty test folder. Without it, the search could
        // go on to the developer's own database.
        const ProgramRun missing = runProgram({command}, QString(), QString(), {{"QUORVANE_DATA", folder.dir.path()}});
        EXPECT_EQ(missing.status, 1) << command;
        EXPECT_TRUE(missing.err.contains((named + " does not exist").toUtf8())) << missing.err.toStdString();
        EXPECT_TRUE(missing.err.contains("quorvane import FILE")) << missing.err.toStdString();
    }
    const ProgramRun imported =
        runProgram({"import", MdbFixture}, QString(), QString(), {{"QUORVANE_DATA", folder.dir.path()}});
    // The steps below build on this import: the export, the copy and the second import all use the
    // 21 drawings stored here, so the test stops if it failed.
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, "Created the drawing database " + named.toUtf8() + " with 21 drawings.\n");
    ASSERT_TRUE(folder.store.exists());

    // From here on the working folder holds Powerball.db, so the program works on it.

    const ProgramRun exported = runProgram({"export"}, folder.dir.path());
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    QVector<Drawing> drawings;
    ASSERT_TRUE(folder.store.readAll(&drawings, nullptr));
    // Standard output has to be exactly what the CSV writer produces. The empty standard error
    // checked next shows that an export to standard output brings no status message at all.
    EXPECT_EQ(exported.out, writeDrawingsCsv(drawings));
    EXPECT_TRUE(exported.err.isEmpty());

    // A relative target is taken from the program's working folder, which is why the file is
    // looked for next to the database.
    const ProgramRun toFile = runProgram({"export", "copy.csv"}, folder.dir.path());
    ASSERT_EQ(toFile.status, 0) << toFile.err.toStdString();
    QFile copy(folder.path("copy.csv"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), exported.out);

    // The export never overwrites the database.
    const ProgramRun overDatabase = runProgram({"export", "Powerball.db"}, folder.dir.path());
    EXPECT_EQ(overDatabase.status, 1);
    EXPECT_TRUE(folder.store.checkReadable(nullptr));

    // A file with a bad row: status 1, the row named, nothing imported.
    QFile bad(folder.path("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2005-08-31,1,2,3,4,5,6\n2005-08-31,1,2,3,4,0,6\n");
    bad.close();
    const ProgramRun refused = runProgram({"import", "bad.csv"}, folder.dir.path());
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("bad.csv, line 3: white ball 5 is 0, not a number from 1 to 55"))
        << refused.err.toStdString();
    ASSERT_TRUE(folder.store.readAll(&drawings, nullptr));
    EXPECT_EQ(drawings.size(), 21);

    // Importing the program's own export again skips every drawing and succeeds.
    const ProgramRun again = runProgram({"import", "copy.csv"}, folder.dir.path());
    // Repeating an import is a normal thing to do, so finding nothing to add ends with status 0
    // and not with an error.
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.out.contains("Skipped 21 drawings already stored.")) << again.out.toStdString();
}

// Which database a command works on: --database; else Powerball.db in QUORVANE_DATA; else
// in the working folder when it is there; else in the user's data folder, made on first use.
TEST(CommandLine, TheFirstDatabaseRuleThatHoldsIsUsed)
{
    QTemporaryDir root;
    // XDG_DATA_HOME moves the user's data folder under the temporary root. The program adds its
    // own folder below it, so the database is expected in data-home/quorvane. Neither folder
    // exists yet, and import has to make both.
    const QString home = root.filePath("data-home");
    const QString userFolder = home + "/quorvane";
    const QString empty = root.filePath("empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    // Runs stats and returns its first line, such as "Drawings: 2", which tells which database was
    // opened. When the run fails it returns the error text instead, so the failed comparison shows
    // the reason. Entries in extra replace the defaults with the same name.
    const auto drawings = [&](const QStringList &arguments, const QString &workingFolder,
                              const QMap<QString, QString> &extra = {}) {
        QMap<QString, QString> environment{{"XDG_DATA_HOME", home}};
        environment.insert(extra);
        const ProgramRun run = runProgram(QStringList(arguments) << "stats", workingFolder, QString(), environment);
        return run.status == 0 ? run.out.split('\n').front() : run.err;
    };

    // Nothing anywhere: import makes the user's data folder and the database in it, and
    // any working folder then finds that database.
    EXPECT_EQ(runProgram({"import", MdbFixture}, empty, QString(), {{"XDG_DATA_HOME", home}}).status, 0);
    EXPECT_TRUE(QFile::exists(userFolder + "/Powerball.db"));
    EXPECT_EQ(drawings({}, root.path()), "Drawings: 21");

    // The databases hold 1, 2 and 3 drawings and the user's own holds 21, so the count identifies
    // the one that was used. The lower-ranked databases stay in place while a higher rule is
    // tested; each result therefore shows precedence, not just that a database was found.
    TestDatabase working(bundledHistory().mid(0, 1));
    TestDatabase data(bundledHistory().mid(0, 2));
    TestDatabase option(bundledHistory().mid(0, 3));
    EXPECT_EQ(drawings({}, working.dir.path()), "Drawings: 1");
    EXPECT_EQ(drawings({}, working.dir.path(), {{"QUORVANE_DATA", data.dir.path()}}), "Drawings: 2");
    EXPECT_EQ(drawings({"--database", option.store.path()}, working.dir.path(), {{"QUORVANE_DATA", data.dir.path()}}),
              "Drawings: 3");
}

// Two processes import the same file into the same database at the same time. Whatever the timing,
// the drawings must be stored once and one process alone may claim to have added them.
TEST(CommandLine, TwoImportsAtOnceAddEveryDrawingOnce)
{
    const QVector<Drawing> input = manyDrawings(3000);
    // Into a database that exists, and into one that neither process finds.
    for (const bool exists : {true, false}) {
        // How far the two processes overlap is up to the system, so each situation is tried three
        // times to give different interleavings a chance. The large input keeps the imports busy
        // for longer, which makes an overlap likelier.
        for (int attempt = 1; attempt <= 3; ++attempt) {
            SCOPED_TRACE(QStringLiteral("database exists: %1, attempt %2").arg(exists).arg(attempt).toStdString());
            // A fresh database for each attempt, because drawings left by the attempt before would
            // make both processes skip everything.
            TestDatabase db(bundledHistory().mid(0, 10), exists);
            QFile csv(db.path("many.csv"));
            ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
            csv.write(writeDrawingsCsv(input));
            csv.close();

            const QStringList arguments{"--database", db.store.path(), "import", "many.csv"};
            // Both processes are started before either is waited for. Calling runProgram twice
            // would run them one after the other and test nothing about sharing.
            auto first = startProgram(arguments, db.dir.path());
            auto second = startProgram(arguments, db.dir.path());
            const ProgramRun runs[2] = {finish(*first), finish(*second)};

            // One of them added the drawings; the other found them stored, or found the
            // database in use and changed nothing.
            int added = 0;
            for (const ProgramRun &run : runs) {
                const QString out = QString::fromUtf8(run.out);
                // The winner reports "Added" when the database was there and "Created" when it
                // made the file itself. A process that finds no database at first may still lose
                // the race, and must then skip or give up rather than replace the new file.
                if (run.status == 0 &&
                    (out.startsWith("Added 3000 drawings") ||
                     (out.startsWith("Created the drawing database") && out.contains("with 3000 drawings"))))
                    ++added;
                else if (run.status == 0)
                    EXPECT_TRUE(out.contains("Skipped 3000 drawings already stored")) << out.toStdString();
                else
                    EXPECT_TRUE(run.err.contains("is in use by another program")) << run.err.toStdString();
            }
            // Two would mean that both claimed the same drawings; zero would mean that both gave
            // way to each other and the import was lost.
            EXPECT_EQ(added, 1) << runs[0].out.toStdString() << runs[1].out.toStdString();
            QVector<Drawing> stored;
            ASSERT_TRUE(db.store.readAll(&stored, nullptr));
            // The total is 3,010 when the database existed and 3,000 when it was created. It would
            // expose duplicates or a half-finished import even if both messages looked right.
            EXPECT_EQ(stored.size(), input.size() + (exists ? 10 : 0));
        }
    }
}

TEST(CommandLine, ExportWritesOnlyARegularFileOrANewPath)
{
    // Five drawings plus the one appended next make the six that the successful export reports at
    // the end.
    TestDatabase db(bundledHistory().mid(0, 5));
    ASSERT_TRUE(db.store.AppendDrawing(bundledHistory()[5], nullptr)); // makes the backup
    const QDir dir(db.dir.path());
    // Returns empty bytes when a file cannot be opened, so comparisons with a saved copy also
    // notice a file that has disappeared.
    auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray database = bytesOf(db.store.path());
    const QByteArray backup = bytesOf(db.store.backupPath());

    // What is not a regular file, or is the database under another name, is refused in
    // one line and stays as it was.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644), 0);
    // Binding is what creates the socket file in the folder. Nothing needs to listen on it, as
    // only the kind of file matters here.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(dir.filePath("socket"));
    // sun_path is a fixed-size array, and the strict comparison leaves room for the closing zero
    // byte that strcpy adds. A very long temporary path stops the test here instead of writing
    // past the array.
    ASSERT_LT(socketPath.size(), static_cast<qsizetype>(sizeof address.sun_path));
    std::strcpy(address.sun_path, socketPath.constData());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ASSERT_TRUE(dir.mkdir("folder"));
    // The symbolic and the hard link call for different detection. A symbolic link can be resolved
    // to the database's path, but a hard link is an equal name for the same file and comes to
    // light only by comparing file identity.
    ASSERT_TRUE(QFile::link(db.store.path(), dir.filePath("link-to-database")));
    ASSERT_TRUE(QFile::link(db.store.path() + "-wal", dir.filePath("link-to-wal"))); // not there yet
    ASSERT_EQ(::link(QFile::encodeName(db.store.backupPath()).constData(),
                     QFile::encodeName(dir.filePath("hard-link-to-backup")).constData()),
              0);
    struct Case {
        QString target;
        const char *reason;
    };
    // The last entry is of another kind: the target is acceptable in itself but its folder is
    // missing, so the attempt fails while writing and is matched by part of the message only.
    const Case refused[] = {
        {"/dev/null", "it is a device, not a regular file"},
        {dir.filePath("pipe"), "it is a named pipe, not a regular file"},
        {dir.filePath("socket"), "it is a socket, not a regular file"},
        {dir.filePath("folder"), "it is a folder, not a regular file"},
        {dir.filePath("link-to-database"), "it is the drawing database or its backup, or a link to one"},
        {dir.filePath("hard-link-to-backup"), "it is the drawing database or its backup, or a link to one"},
        {dir.filePath("link-to-wal"), "it is the drawing database or its backup, or a link to one"},
        {dir.filePath("no-such-folder/export.csv"), "could not be written"},
    };
    // The kind of file has to be found out before it is opened: opening a named pipe for writing
    // waits until someone reads it, so a late check would leave the program hanging on the pipe.
    for (const Case &c : refused) {
        SCOPED_TRACE(c.target.toStdString());
        QFileInfo before(c.target);
        const ProgramRun run = runProgram({"--database", db.store.path(), "export", c.target});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        // Refusals by kind share one sentence and are compared in full. The wording of a failed
        // write may contain more detail, so there just the fixed part is looked for.
        if (QByteArray(c.reason).startsWith("it is")) {
            EXPECT_EQ(run.err,
                      QStringLiteral("quorvane: Will not write to \"%1\": %2.\n").arg(c.target, c.reason).toUtf8());
        } else {
            EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        }
        const QFileInfo after(c.target);
        EXPECT_EQ(after.exists(), before.exists());
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
    }
    ::close(sock);
    // Checked once after all the refusals. Writing through either link would have changed the
    // database or its backup even though the link itself looked untouched.
    EXPECT_EQ(bytesOf(db.store.path()), database);
    EXPECT_EQ(bytesOf(db.store.backupPath()), backup);
    // Guards against an export that builds a new file and renames it over the target: with enough
    // rights, that would turn the device into an ordinary file.
    EXPECT_FALSE(QFileInfo("/dev/null").isFile());

    // A regular file is replaced and keeps its permissions; a new path is created.
    QVector<Drawing> stored;
    ASSERT_TRUE(db.store.readAll(&stored, nullptr));
    // Keeps the permission bits with the set-id and sticky bits, and drops the file type that
    // st_mode also holds. The struct starts zeroed, so a failed stat gives 0, which matches none
    // of the modes tested.
    auto modeOf = [](const QString &path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    // The modes are set with chmod because those of a newly created file also depend on the umask.
    // An export that swaps in a new file has to carry the old mode over; otherwise a private 0600
    // file could become readable to others.
    for (const mode_t mode : {0600, 0644, 0640}) {
        const QString file = dir.filePath("existing.csv");
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old content\n");
        old.close();
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        const ProgramRun run = runProgram({"--database", db.store.path(), "export", file});
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(bytesOf(file), writeDrawingsCsv(stored));
        EXPECT_EQ(modeOf(file), mode);
    }
    const ProgramRun fresh = runProgram({"--database", db.store.path(), "export", dir.filePath("new.csv")});
    EXPECT_EQ(fresh.status, 0) << fresh.err.toStdString();
    EXPECT_EQ(fresh.out, QStringLiteral("Exported 6 drawings to \"%1\".\n").arg(dir.filePath("new.csv")).toUtf8());
    EXPECT_EQ(bytesOf(dir.filePath("new.csv")), writeDrawingsCsv(stored));
}

namespace {

// The commands that read the prize table read it from a settings folder of the tests' own.
QMap<QString, QString> scratchSettings()
{
    static QTemporaryDir config;
    return {{QStringLiteral("XDG_CONFIG_HOME"), config.path()}};
}

} // namespace

// Ticket 1 2 3 4 5 PB 6 against drawings whose tiers were counted by hand.
TEST(CommandLine, CheckListsTheWinsTheTiersAndWhatPlayingCost)
{
    // The white balls are deliberately not in ascending order in some rows, since a match depends
    // on the numbers and not on their positions. Each row gives a different result for the ticket,
    // from the jackpot down to nothing.
    TestDatabase db({
        makeDrawing({2016, 1, 2}, {1, 2, 3, 4, 5}, 6),       // 5+PB
        makeDrawing({2016, 1, 6}, {9, 4, 3, 2, 1}, 6),       // 4+PB
        makeDrawing({2016, 1, 9}, {5, 4, 3, 10, 11}, 7),     // 3
        makeDrawing({2016, 1, 13}, {20, 21, 22, 23, 24}, 6), // PB only
        makeDrawing({2016, 1, 16}, {1, 20, 21, 22, 23}, 9),  // nothing
    });
    const ProgramRun json = runProgram({"--database", db.store.path(), "check", "1", "2", "3", "4", "5", "6", "--json"},
                                       QString(), QString(), scratchSettings());
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject r = QJsonDocument::fromJson(json.out).object();
    EXPECT_EQ(r["whiteMax"].toInt(), 69);
    EXPECT_EQ(r["drawingsPlayed"].toInt(), 5);
    // Without --since, play starts at the first stored drawing of the current game, here the first
    // row.
    EXPECT_EQ(r["since"].toString(), "2016-01-02");
    const QJsonArray wins = r["wins"].toArray();
    QStringList tiers;
    for (const QJsonValue &w : wins)
        tiers << w.toObject()["tier"].toString();
    EXPECT_EQ(tiers, (QStringList{"5+PB", "4+PB", "3", "PB only"}));
    // The jackpot varies, so it has no amount; it is counted under jackpotsWon and stays out of
    // the sums below.
    EXPECT_TRUE(wins[0].toObject()["prize"].isNull());
    EXPECT_EQ(wins[1].toObject()["prize"].toDouble(), 50000);
    EXPECT_EQ(wins[1].toObject()["whites"].toArray().size(), 5);
    EXPECT_EQ(r["tiers"].toArray().size(), 9);
    // The tiers run from the jackpot at index 0 to the Powerball alone at index 8, and all nine
    // are listed even when a tier has no win.
    EXPECT_EQ(r["tiers"].toArray()[8].toObject()["wins"].toInt(), 1);
    EXPECT_EQ(r["cost"].toDouble(), 10);
    // The fixed prizes are 50,000 for 4+PB, 7 for three white balls and 4 for the Powerball alone.
    // Five tickets at $2 cost 10, so the net is 50,011 - 10 = 50,001, with the jackpot left out.
    EXPECT_EQ(r["fixedPrizesWon"].toDouble(), 50011);
    EXPECT_EQ(r["jackpotsWon"].toInt(), 1);
    EXPECT_EQ(r["net"].toDouble(), 50001);

    // Checked like the entry dialog for the current game; a bad number is a bad argument.
    const ProgramRun bad = runProgram({"--database", db.store.path(), "check", "1", "2", "3", "4", "70", "6"});
    // The ticket's range comes from the game in the database, so 70 is refused because that game
    // ends at 69. It still counts as a bad argument, status 2, while a database without drawings
    // is a failure of the work, status 1.
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "quorvane: Ball # 5: Only Numbers from 1 - 69 are allowed! (see \"quorvane --help\")\n");
    TestDatabase empty;
    const ProgramRun none = runProgram({"--database", empty.store.path(), "check", "1", "2", "3", "4", "5", "6"});
    EXPECT_EQ(none.status, 1);
    EXPECT_TRUE(none.err.contains("holds no drawings")) << none.err.toStdString();

    // The date is written month first and printed back in ISO form. The start date is included: of
    // the three drawings from 2016-01-09 on, the first matches 3, 4 and 5 for $7, the second the
    // Powerball for $4, and the third nothing.
    const ProgramRun text =
        runProgram({"--database", db.store.path(), "check", "6", "5", "4", "3", "2", "6", "--since", "1/9/2016"},
                   QString(), QString(), scratchSettings());
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains("Drawings where it wins a prize, since 2016-01-09: 2\n")) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("  Tickets bought    3\n"));
    EXPECT_TRUE(text.out.contains("  Net               $5\n")) << text.out.toStdString(); // 4 + 7 - 6
}

// The latest bundled drawing, 2026-08-05 14 20 59 60 61 PB 25 (2x), played with both add-ons
// in every drawing of today's game.
TEST(CommandLine, CheckWithTheAddOnsPlaysEachWhereItWasSold)
{
    TestDatabase db(bundledDrawings(BundledHistory::Whole));
    const ProgramRun run = runProgram({"--database", db.store.path(), "check", "14", "20", "59", "60", "61", "25",
                                       "--power-play", "--double-play", "--json"},
                                      QString(), QString(), scratchSettings());
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject r = QJsonDocument::fromJson(run.out).object();
    const QJsonArray wins = r["wins"].toArray();
    // Wins are listed oldest first, so the jackpot on the latest drawing is the last entry.
    const QJsonObject last = wins.last().toObject();
    EXPECT_EQ(last["date"].toString(), "2026-08-05");
    EXPECT_EQ(last["tier"].toString(), "5+PB");
    EXPECT_EQ(last["powerPlayMultiplier"].toInt(), 2);
    // A multiplier was drawn, but the jackpot is not multiplied, so there is no Power Play amount
    // to show.
    EXPECT_TRUE(last["powerPlayPrize"].isNull());
    // Adds up the multiplied prizes independently of the program. The total it reports must use
    // the amounts paid with Power Play, not the base prizes, and must skip the jackpot.
    double fixed = 0;
    for (const QJsonValue &v : wins) {
        const QJsonObject w = v.toObject();
        if (w["tier"].toString() == "5+PB")
            continue;
        EXPECT_EQ(w["powerPlayPrize"].toDouble(), w["prize"].toDouble() * w["powerPlayMultiplier"].toInt())
            << w["date"].toString().toStdString();
        fixed += w["powerPlayPrize"].toDouble();
    }
    EXPECT_EQ(r["fixedPrizesWon"].toDouble(), fixed);
    // 1,390 drawings of 5/69 + 1/26 from 2015-10-07, 776 of them from 2021-08-23 with Double Play.
    EXPECT_EQ(r["drawingsPlayed"].toInt(), 1390);
    const QJsonObject doublePlay = r["doublePlay"].toObject();
    EXPECT_EQ(doublePlay["drawingsPlayed"].toInt(), 776);
    // Double Play numbers are stored for 17 of the 776 drawings, which leaves 759 whose result
    // cannot be told. They are reported as such instead of being counted as losses.
    EXPECT_EQ(doublePlay["drawingsNotKnown"].toInt(), 776 - 17);
    // A ticket costs $3 with Power Play, and Double Play adds $1 where it was sold: 4,170 + 776 =
    // $4,946. Drawings whose Double Play result is not known were still paid for.
    EXPECT_EQ(r["cost"].toDouble(), 1390 * 3 + 776);
    EXPECT_EQ(r["powerPlay"].toObject()["drawingsNotKnown"].toInt(), 0);
    EXPECT_EQ(r["net"].toDouble(), fixed + doublePlay["prizesWon"].toDouble() - r["cost"].toDouble());
}

// On the whole bundled history each drawing costs and pays what it did on its date.
TEST(CommandLine, CheckPricesAndPaysEachDrawingByItsDate)
{
    TestDatabase db(bundledDrawings(BundledHistory::Whole));
    const ProgramRun json =
        runProgram({"--database", db.store.path(), "check", "5", "11", "22", "33", "44", "7", "--json"}, QString(),
                   QString(), scratchSettings());
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject r = QJsonDocument::fromJson(json.out).object();
    // 1,483 drawings at $1 and 1,778 at $2 give 1,483 + 3,556 = $5,039. Charging today's price for
    // the whole history would give $6,522.
    EXPECT_EQ(r["cost"].toDouble(), 5'039);
    EXPECT_EQ(r["ticketPrices"].toArray(), (QJsonArray{QJsonObject{{"price", 1}, {"drawings", 1'483}},
                                                       QJsonObject{{"price", 2}, {"drawings", 1'778}}}));
    EXPECT_EQ(r["pricedAt"].toString(), "at the prize and price of each drawing's date");
    EXPECT_EQ(r["winsPrizeNotKnown"].toInt(), 0);
    // The text form has to state the same totals with thousands separators, so the sum and its
    // split by price are checked as one line.
    const ProgramRun text = runProgram({"--database", db.store.path(), "check", "5", "11", "22", "33", "44", "7"},
                                       QString(), QString(), scratchSettings());
    EXPECT_TRUE(text.out.contains("Played every drawing since 1997-11-01, at the prize and price of each drawing's "
                                  "date:\n"))
        << text.out.toStdString();
    EXPECT_TRUE(text.out.contains("  Cost              $5,039 (1,483 drawings at $1 and 1,778 at $2)\n"));

    // 2013-05-18 10 13 14 22 52 PB 11: Match 5, $1,000,000, and a fixed $2,000,000 with
    // Power Play, though no multiplier was drawn then.
    const ProgramRun played = runProgram(
        {"--database", db.store.path(), "check", "10", "13", "14", "22", "52", "3", "--power-play", "--json"},
        QString(), QString(), scratchSettings());
    // The ticket has the five white balls of 2013-05-18 but Powerball 3 instead of 11. Otherwise
    // the win would be a jackpot, which has no fixed amount to check.
    ASSERT_EQ(played.status, 0) << played.err.toStdString();
    const QJsonObject p = QJsonDocument::fromJson(played.out).object();
    // Stays empty if no win carries that date; the tier then reads as "" and the first check below
    // fails.
    QJsonObject match5;
    for (const QJsonValue &w : p["wins"].toArray())
        if (w.toObject()["date"].toString() == "2013-05-18")
            match5 = w.toObject();
    EXPECT_EQ(match5["tier"].toString(), "5");
    EXPECT_EQ(match5["prize"].toDouble(), 1'000'000);
    EXPECT_TRUE(match5["powerPlayMultiplier"].isNull());
    EXPECT_EQ(match5["powerPlayPrize"].toDouble(), 2'000'000);
    // The Power Play prize was a fixed sum, so a missing multiplier does not make the result
    // unknown.
    EXPECT_EQ(p["powerPlay"].toObject()["drawingsNotKnown"].toInt(), 0);
}

TEST(CommandLine, PicksAndBacktest)
{
    TestDatabase db(bundledHistory());
    // Listing before any pick was kept reads the database and writes nothing to it.
    const ProgramRun none =
        runProgram({"--database", db.store.path(), "picks"}, QString(), QString(), scratchSettings());
    EXPECT_EQ(none.status, 0) << none.err.toStdString();
    EXPECT_TRUE(none.err.isEmpty()) << none.err.toStdString();
    // The table for kept picks must not appear just because someone asked for a list. Its absence
    // here shows that the command copes without it.
    EXPECT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData"}));

    const PickStore picks(db.store.path());
    // Kept on a Monday, so it is meant for Wednesday 2005-08-31. The next pick, kept on Thursday
    // 2005-09-01, is for Saturday 2005-09-03. The game is passed in because the bundled history
    // ends before the change to 55 white balls.
    ASSERT_TRUE(picks.keep(PickKind::Quick, {1, 2, 3, 4, 5}, 6, Game{55, 42},
                           QDateTime(QDate(2005, 8, 29), QTime(10, 0)), nullptr, nullptr));
    ASSERT_TRUE(picks.keep(PickKind::Super, {7, 8, 9, 10, 11}, 12, Game{55, 42},
                           QDateTime(QDate(2005, 9, 1), QTime(10, 0)), nullptr, nullptr));
    // Shares 4 and 5 and the Powerball with the first pick, which makes the tier 2+PB, worth $7.
    // There is no drawing yet for the second pick, so it has to stay unscored, with null instead
    // of a losing tier.
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing({2005, 8, 31}, {5, 4, 30, 31, 32}, 6), nullptr));

    const ProgramRun listed =
        runProgram({"--database", db.store.path(), "picks", "--json"}, QString(), QString(), scratchSettings());
    ASSERT_EQ(listed.status, 0) << listed.err.toStdString();
    const QJsonArray array = QJsonDocument::fromJson(listed.out).object()["picks"].toArray();
    ASSERT_EQ(array.size(), 2);
    EXPECT_EQ(array[0].toObject()["kind"].toString(), "Quick Pick");
    EXPECT_EQ(array[0].toObject()["drawingDate"].toString(), "2005-08-31");
    EXPECT_EQ(array[0].toObject()["pickedAt"].toString(), "2005-08-29T10:00:00");
    EXPECT_TRUE(array[0].toObject()["scored"].toBool());
    EXPECT_EQ(array[0].toObject()["whitesMatched"].toInt(), 2);
    EXPECT_EQ(array[0].toObject()["tier"].toString(), "2+PB");
    EXPECT_EQ(array[0].toObject()["prize"].toDouble(), 7);
    EXPECT_EQ(array[1].toObject()["drawingDate"].toString(), "2005-09-03");
    EXPECT_FALSE(array[1].toObject()["scored"].toBool());
    EXPECT_TRUE(array[1].toObject()["tier"].isNull());
    const ProgramRun text =
        runProgram({"--database", db.store.path(), "picks"}, QString(), QString(), scratchSettings());
    EXPECT_TRUE(text.out.startsWith("Kept picks: 2 (1 waiting for the drawing)\n")) << text.out.toStdString();

    // A second database is needed because the drawing added above belongs to the new game. In that
    // database the current game would have a single drawing, far too few to backtest.
    TestDatabase history(bundledHistory());
    const QStringList backtest{"--database", history.store.path(), "backtest", "--seed", "9", "--json"};
    const ProgramRun first = runProgram(backtest);
    const ProgramRun again = runProgram(backtest);
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.out, again.out);
    const QJsonObject r = QJsonDocument::fromJson(first.out).object();
    // The seed is written as a string: JSON numbers are commonly read as doubles, which cannot
    // hold every 64-bit integer exactly, and a rounded seed would not repeat the run.
    EXPECT_EQ(r["seed"].toString(), "9");
    EXPECT_EQ(r["predictions"].toInt(), 202); // 302 drawings of the 1-53 game, less its first 100
    // The current game starts at index 515, and its first 100 drawings serve only as past data, so
    // the first prediction is for index 615.
    EXPECT_EQ(r["firstDrawing"].toString(), bundledHistory()[515 + 100].gameDate.toString(Qt::ISODate));
    // Each of five picked numbers has a chance of 5 in 53 of being drawn, so pure luck gives
    // 25/53, about 0.47 matches for a drawing.
    EXPECT_NEAR(r["chance"].toObject()["meanMatches"].toDouble(), 25.0 / 53, 1e-12);
    EXPECT_FALSE(r["verdict"].toString().isEmpty());
    EXPECT_NE(runProgram({"--database", history.store.path(), "backtest", "--seed", "10", "--json"}).out, first.out);

    // All 50 drawings belong to one game, so it is the minimum of more than 100 that stops the
    // run. The arguments were fine, hence status 1.
    TestDatabase small(bundledHistory().mid(0, 50));
    const ProgramRun refused = runProgram({"--database", small.store.path(), "backtest"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains("needs more than 100 drawings of the current game")) << refused.err.toStdString();
}

namespace {

// A fixture that cannot be read comes back empty, and the failure then shows in the test that
// serves it, since the expected row counts no longer match.
QByteArray updateFixture(const char *name)
{
    QFile f(QStringLiteral(QV_TEST_DATA "/update/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A data folder whose database the windows created from the bundled history, brought up
// to the served file's last drawing (six drawings made up for the tests, 8/8 to 8/19/2026).
TEST(CommandLine, UpdateBringsTheHistoryToTheServedFilesLastDrawingAndScoresThePicks)
{
    // The results come from a server on this machine, so the tests need no network and decide for
    // themselves what is published.
    HttpTestServer server;
    server.serve("/rows.csv", HttpTestServer::file(updateFixture("ny-powerball.csv")));
    QTemporaryDir data;
    const DrawingStore store(data.filePath("Powerball.db"));
    ASSERT_TRUE(store.create(bundledDrawings(BundledHistory::Whole), nullptr));
    // Kept the day before the first new drawing and matching four of its white balls and the
    // Powerball. It stays unscored until the update brings that drawing in.
    ASSERT_TRUE(PickStore(store.path())
                    .keep(PickKind::Quick, {2, 21, 30, 45, 1}, 18, Game{69, 26},
                          QDateTime(QDate(2026, 8, 7), QTime(10, 0)), nullptr, nullptr));
    QMap<QString, QString> environment = scratchSettings();
    environment.insert("QUORVANE_DATA", data.path());
    const QString url = server.url("/rows.csv").toString();
    // The text output and error messages name the source by host and port, while the JSON output
    // gives the full address. The port is taken from the running server, so it cannot be written
    // as fixed text.
    const QString source = QStringLiteral("127.0.0.1:%1").arg(server.port());

    const ProgramRun run = runProgram({"update", "--from", url}, QString(), QString(), environment);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // The served file has 11 rows: 5 overlap the stored history and 6 are newer. The overlap is
    // skipped without error, and the skipped count is part of the message.
    EXPECT_EQ(run.out, QStringLiteral("6 new drawings from 2026-08-08 to 2026-08-19 (source: %1).\nAdded 6 drawings to "
                                      "\"%2\". Skipped 5 drawings already stored.\n")
                           .arg(source, store.path())
                           .toUtf8());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // A separate process reads the picks, so the score must follow from what the update left in
    // the database and not from anything held in memory.
    const ProgramRun picks = runProgram({"picks", "--json"}, QString(), QString(), environment);
    const QJsonObject pick = QJsonDocument::fromJson(picks.out).object()["picks"].toArray()[0].toObject();
    EXPECT_EQ(pick["drawingDate"].toString(), "2026-08-08");
    EXPECT_TRUE(pick["scored"].toBool());
    EXPECT_EQ(pick["tier"].toString(), "4+PB");

    // Again, from QUORVANE_RESULTS_URL, as JSON: nothing new.
    environment.insert("QUORVANE_RESULTS_URL", url);
    // No --from this time, so the address has to come from the environment variable. All 11 rows
    // are now stored already, and the first and last new dates become null because there is no new
    // drawing to name.
    const ProgramRun again = runProgram({"update", "--json"}, QString(), QString(), environment);
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(again.out).object();
    EXPECT_EQ(json["source"].toString(), url);
    EXPECT_EQ(json["database"].toString(), store.path());
    EXPECT_EQ(json["rowsRead"].toInt(), 11);
    EXPECT_EQ(json["newDrawings"].toInt(), 0);
    EXPECT_EQ(json["alreadyStored"].toInt(), 11);
    EXPECT_TRUE(json["firstNew"].isNull());
    EXPECT_TRUE(json["lastNew"].isNull());
    EXPECT_EQ(json["lastDrawing"].toString(), "2026-08-19");
    EXPECT_EQ(json["failedSources"].toArray().size(), 0);
}

TEST(CommandLine, UpdateFailuresExitWith1InOneLineAndChangeNothing)
{
    HttpTestServer server;
    server.serve("/503", HttpTestServer::error(503, "Service Unavailable"));
    server.serve("/rows.csv", HttpTestServer::file(updateFixture("ny-powerball.csv")));
    QByteArray disagreeing = updateFixture("ny-powerball.csv");
    // Changes the Powerball of one stored drawing from 25 to 24. The newer rows in the file are
    // still valid, so this shows that one contradiction stops the whole update instead of letting
    // the rest through.
    disagreeing.replace("08/05/2026,14 20 59 60 61 25", "08/05/2026,14 20 59 60 61 24");
    server.serve("/conflict.csv", HttpTestServer::file(disagreeing));
    TestDatabase db(bundledDrawings(BundledHistory::Whole));
    const QByteArray before = fileBytes(db.store.path());
    const QString source = QStringLiteral("127.0.0.1:%1").arg(server.port());

    const struct {
        QString from;
        QString error;
    } cases[] = {
        {server.url("/503").toString(),
         QStringLiteral("Nothing was imported from %1: the server answered HTTP 503 Service Unavailable.").arg(source)},
        {server.url("/conflict.csv").toString(),
         QStringLiteral("The published results disagree with the stored history; nothing was imported: at %1, the "
                        "drawing of 2026-08-05 here is 14 20 59 60 61, Powerball 24, but the one stored for that "
                        "date is 14 20 59 60 61, Powerball 25.")
             .arg(source)},
    };
    for (const auto &c : cases) {
        // Although --json is given, a failure is reported as plain text on standard error. A
        // reader of standard output gets nothing rather than half an object.
        const ProgramRun run = runProgram({"--database", db.store.path(), "update", "--from", c.from, "--json"},
                                          QString(), QString(), scratchSettings());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, ("quorvane: " + c.error + "\n").toUtf8());
        EXPECT_TRUE(run.out.isEmpty());
        // Compares the raw bytes, which is stricter than comparing drawings. The missing backup
        // shows in addition that the update gave up before it prepared to write.
        EXPECT_EQ(fileBytes(db.store.path()), before);
        EXPECT_FALSE(QFile::exists(db.store.backupPath()));
    }

    // A database that does not exist is not made from the download alone.
    QTemporaryDir empty;
    const QString missing = empty.filePath("Powerball.db");
    const ProgramRun run = runProgram({"--database", missing, "update", "--from", server.url("/rows.csv").toString()},
                                      QString(), QString(), scratchSettings());
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("does not exist")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(missing));
    // The list has no /rows.csv, so a missing database is noticed before anything is downloaded.
    // It also shows that each failing address was asked once, without a retry.
    EXPECT_EQ(server.requests(), (QStringList{"/503", "/conflict.csv"}));
}

TEST(CommandLine, DataFolderProblemsAreNamedPlainly)
{
    QTemporaryDir root;
    // QUORVANE_DATA naming a folder that does not exist: said so, and nothing made.
    const QString missing = root.filePath("no-such-folder");
    // One command that could create a database and one that only reads. A mistyped folder name
    // must not make import create it, nor make either command fall back to another database.
    for (const QStringList &arguments : {QStringList{"import", MdbFixture}, QStringList{"stats"}}) {
        const ProgramRun run = runProgram(arguments, root.path(), QString(), {{"QUORVANE_DATA", missing}});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, QStringLiteral("quorvane: The folder \"%1\" named by QUORVANE_DATA does not exist.\n")
                               .arg(missing)
                               .toUtf8());
    }
    // --database in a folder that does not exist: import cannot create it there.
    const ProgramRun create = runProgram({"--database", missing + "/Powerball.db", "import", MdbFixture});
    EXPECT_EQ(create.status, 1);
    EXPECT_TRUE(create.err.contains(
        QStringLiteral("could not be created: the folder \"%1\" does not exist").arg(missing).toUtf8()))
        << create.err.toStdString();
    // "unable to open" is how SQLite words such a failure. The message must name the missing
    // folder instead, so the folder has to be examined rather than the library's text passed on.
    EXPECT_FALSE(create.err.contains("unable to open")) << create.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    // --database naming a folder.
    const QStringList commands[] = {{"stats"},
                                    {"export"},
                                    {"check", "1", "2", "3", "4", "5", "6"},
                                    {"picks"},
                                    {"backtest"},
                                    {"chances", "--seed", "1"},
                                    {"import", MdbFixture}};
    // Each command has valid arguments, so the path is the one thing left to complain about. A new
    // command that opens the database should be added to the list.
    for (const QStringList &command : commands) {
        const ProgramRun run = runProgram(QStringList{"--database", root.path()} + command);
        EXPECT_EQ(run.status, 1) << command.join(' ').toStdString();
        EXPECT_TRUE(
            run.err.contains(QStringLiteral("\"%1\" is a folder, not a database file").arg(root.path()).toUtf8()))
            << command.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
    }
}

TEST(CommandLine, AnUnwritableDataFolderIsSaidPlainly)
{
    // File modes do not bind root: as root the program runs as the user nobody.
    const bool root = ::geteuid() == 0;
    // setpriv starts a program under another user id. It is needed only when the tests run as
    // root, so an ordinary user can run this test without it.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (root && setpriv.isEmpty())
        GTEST_SKIP() << "running as root without setpriv";
    QTemporaryDir top;
    // QTemporaryDir makes its folder accessible to the owner alone. The user nobody has to pass
    // through it to reach the folders inside, or the program would fail for a different reason.
    ASSERT_EQ(::chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
    // The order matters: the database is created first and the folder is closed last, since an
    // ordinary user could not add a file afterwards. The database itself gets mode 0666, so the
    // folder is the only obstacle the program meets.
    const auto readOnlyFolder = [&](const QString &name, bool withDatabase) {
        const QString folder = top.filePath(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        if (withDatabase) {
            EXPECT_TRUE(DrawingStore(folder + "/Powerball.db").create(bundledHistory().mid(0, 5), nullptr));
            EXPECT_EQ(::chmod(QFile::encodeName(folder + "/Powerball.db").constData(), 0666), 0);
        }
        EXPECT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        return folder;
    };
    // Starts the program without runProgram, because as root it has to go through setpriv. It
    // expects status 1 for every folder it is given and returns the error text for the caller to
    // judge.
    const auto import = [&](const QString &folder) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // No such platform plugin exists, so a command that tried to start the graphical part
        // would fail at once. Import has to work without a display.
        env.insert("QT_QPA_PLATFORM", "no-such-platform");
        env.insert("QUORVANE_DATA", folder);
        env.insert("XDG_DATA_HOME", top.path());
        env.insert("XDG_CONFIG_HOME", top.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(top.path());
        const QStringList arguments{"import", MdbFixture};
        // User and group 65534 are nobody's. Clearing the supplementary groups matters too, since
        // a group kept from root could still grant access.
        if (root)
            process.start(setpriv,
                          QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", QV_BINARY_DIR "/quorvane"} +
                              arguments);
        else
            process.start(QV_BINARY_DIR "/quorvane", arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 1);
        return process.readAllStandardError();
    };

    // A new database, and an append (its backup copy), in a folder that takes no new file.
    const QString empty = readOnlyFolder("empty", false);
    const QString full = readOnlyFolder("with-database", true);
    // Taken before the failed import, so that the comparison at the end can show that the refused
    // append left the database as it was.
    const QByteArray before = [&] {
        QFile f(full + "/Powerball.db");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const QString &folder : {empty, full}) {
        SCOPED_TRACE(folder.toStdString());
        const QByteArray err = import(folder);
        EXPECT_TRUE(err.contains(QStringLiteral("the folder \"%1\" is not writable").arg(folder).toUtf8()))
            << err.toStdString();
        EXPECT_FALSE(err.contains("unable to open")) << err.toStdString();
    }
    EXPECT_TRUE(QDir(empty).isEmpty());
    QFile after(full + "/Powerball.db");
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);
    for (const QString &folder : {empty, full}) // so that the folders can be removed
        ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST(CommandLine, ChancesReportsTheSeedItDrewFrom)
{
    // Forty drawings are enough here; unlike backtest, this command is expected to run on a short
    // history.
    TestDatabase db(bundledHistory().mid(0, 40));
    const QStringList base{"--database", db.store.path(), "chances"};
    const ProgramRun json = runProgram(base + QStringList{"--json"}, QString(), QString(), scratchSettings());
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QString seed = QJsonDocument::fromJson(json.out).object()["seed"].toString();
    // A text that is not a number would give 0, which is also a possible seed, so the flag tells
    // whether the conversion worked.
    bool number = false;
    seed.toULongLong(&number);
    ASSERT_TRUE(number) << json.out.toStdString();
    // The seed repeats the run.
    const ProgramRun again =
        runProgram(base + QStringList{"--seed", seed, "--json"}, QString(), QString(), scratchSettings());
    EXPECT_EQ(again.out, json.out);

    // This run chooses a seed of its own, so the one from the JSON run does not apply. It has to
    // be read from the printed text, which shows that a user can repeat a run from either form.
    const ProgramRun text = runProgram(base, QString(), QString(), scratchSettings());
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    const QRegularExpression seedLine(QStringLiteral("fair histories drawn from seed (\\d+)"));
    const QRegularExpressionMatch m = seedLine.match(QString::fromUtf8(text.out));
    ASSERT_TRUE(m.hasMatch()) << text.out.toStdString();
    EXPECT_EQ(runProgram(base + QStringList{"--seed", m.captured(1)}, QString(), QString(), scratchSettings()).out,
              text.out);
}

TEST(CommandLine, TicketNumbersAreWholeNumbersAndOptionsComeOnce)
{
    TestDatabase db({makeDrawing({2016, 1, 2}, {1, 2, 3, 4, 5}, 6)});
    // "1.0" and "1e1" are whole in value but not written as whole numbers, and are refused for
    // their form. "-1" passes that step and fails on the range instead, so the message differs.
    // Texts are compared exactly, including the two spaces after "Ball # 1:" in the range message.
    struct Case {
        QStringList numbers;
        QString message;
    } const cases[] = {
        {{"1.0", "2", "3", "4", "5", "6"}, "Ball # 1: \"1.0\" is not a whole number"},
        {{"1", "2", "3", "4", "5", "06.0"}, "PowerBall: \"06.0\" is not a whole number"},
        {{"1", "2", "3", "4", "1e1", "6"}, "Ball # 5: \"1e1\" is not a whole number"},
        {{"-1", "2", "3", "4", "5", "6"}, "Ball # 1:  Only Numbers from 1 - 69 are allowed!"},
        {{"1", "2", "3", "4", "5", "-6"}, "PowerBall: Only PowerBall Numbers from 1 - 26 are allowed!"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runProgram(QStringList{"--database", db.store.path(), "check"} + c.numbers);
        EXPECT_EQ(run.status, 2) << c.numbers.join(' ').toStdString();
        EXPECT_EQ(run.err, QStringLiteral("quorvane: %1 (see \"quorvane --help\")\n").arg(c.message).toUtf8());
    }
    // Whole numbers as import reads them still pass.
    EXPECT_EQ(runProgram({"--database", db.store.path(), "check", "+1", "02", "3", "4", "5", "6"}, QString(), QString(),
                         scratchSettings())
                  .status,
              0);

    // Both dates are valid, so the repetition alone is the error. Silently taking the first or the
    // last would hide a mistake in a script.
    const ProgramRun twice = runProgram({"--database", db.store.path(), "check", "1", "2", "3", "4", "5", "6",
                                         "--since", "2016-01-01", "--since", "2017-01-01"});
    EXPECT_EQ(twice.status, 2);
    EXPECT_EQ(twice.err, "quorvane: --since is given twice (see \"quorvane --help\")\n");
}

TEST(CommandLine, PicksOnALockedDatabaseSaysItIsInUseOnce)
{
    TestDatabase db(bundledHistory());
    const PickStore picks(db.store.path());
    // With a pick stored, the command has something to read from the locked database; a database
    // without picks would take the path tested further up.
    ASSERT_TRUE(picks.keep(PickKind::Quick, {1, 2, 3, 4, 5}, 6, Game{55, 42},
                           QDateTime(QDate(2005, 8, 29), QTime(10, 0)), nullptr, nullptr));
    // In SQLite an exclusive transaction can shut out readers, while an immediate one reserves
    // writing and may still let others read. The command is expected to give the same answer under
    // both.
    for (const char *lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        execSql(db.store.path(), "SELECT 1"); // nothing pending
        SQLite::Database other(QFile::encodeName(db.store.path()).toStdString(), SQLite::OPEN_READWRITE);
        other.exec(lock);
        const ProgramRun run =
            runProgram({"--database", db.store.path(), "picks"}, QString(), QString(), scratchSettings());
        // The lock is released before the checks, so that a failed expectation cannot leave it in
        // the way of the next round.
        other.exec("ROLLBACK");
        EXPECT_EQ(run.status, 1);
        // Comparing the whole of standard error makes sure that the message appears once, even if
        // several steps of the command run into the lock.
        EXPECT_EQ(run.err, QStringLiteral("quorvane: The drawing database \"%1\" is in use by another program. Try "
                                          "again in a moment.\n")
                               .arg(db.store.path())
                               .toUtf8());
    }
}

TEST(CommandLine, EveryLineOfAWarningAboutStoredAddOnsNamesTheProgram)
{
    TestDatabase db(
        {makeDrawing({2026, 8, 8}, {2, 21, 30, 45, 69}, 18), makeDrawing({2026, 8, 10}, {7, 16, 38, 52, 64}, 26)});
    // Written with plain SQL because the point is to have stored multipliers that the program does
    // not accept, 99 and 7, one on each of the two dates.
    execSql(db.store.path(), "INSERT INTO DrawingAddOns (GameDate, PowerPlay) VALUES ('2026-08-08', 99), "
                             "('2026-08-10', 7)");
    for (const char *command : {"check", "chances"}) {
        SCOPED_TRACE(command);
        QStringList arguments{"--database", db.store.path(), command};
        // Only check needs a ticket; chances would refuse extra arguments.
        if (QByteArray(command) == "check")
            arguments << QStringList{"1", "2", "3", "4", "5", "6"};
        const ProgramRun run = runProgram(arguments, QString(), QString(), scratchSettings());
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        const QList<QByteArray> lines = run.err.trimmed().split('\n');
        // One warning for each of the two dates. Each line is tested for the prefix because a
        // message of several lines could easily carry it on the first alone. The status stays 0,
        // as the rest of the result can still be worked out.
        EXPECT_EQ(lines.size(), 2) << run.err.toStdString();
        for (const QByteArray &line : lines)
            EXPECT_TRUE(line.startsWith("quorvane: warning: the add-ons stored for 2026-08-")) << line.toStdString();
    }
}

TEST(CommandLine, KeptPrizesOutsideTheirRangeAreLeftOutWithAWarning)
{
    TestDatabase db({makeDrawing({2016, 1, 13}, {20, 21, 22, 23, 24}, 6)}); // PB only for the ticket below
    // This test writes settings, so it uses its own folder. Putting them into the shared one would
    // change the prizes for the other tests.
    QTemporaryDir config;
    ASSERT_TRUE(QDir().mkpath(config.filePath("quorvane")));
    QFile ini(config.filePath("quorvane/quorvane.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // tier8 is the Powerball-only tier, counted from 0, and is the one this ticket wins. The first
    // value is finite but far too large and the second is not finite, so both ways of being out of
    // range are covered.
    ini.write("[prizes]\ntier8=1e300\njackpot=inf\n");
    ini.close();
    const ProgramRun run = runProgram({"--database", db.store.path(), "check", "1", "2", "3", "4", "5", "6"}, QString(),
                                      QString(), {{"XDG_CONFIG_HOME", config.path()}});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    // Two warnings, one for each bad setting. The prize then falls back to the usual $4, which
    // shows that the bad value was dropped and not cut to some limit.
    EXPECT_EQ(run.err.count("quorvane: warning: The setting prizes/"), 2) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("  Fixed prizes won  $4\n")) << run.out.toStdString();
}
