/*
 * Starts the built program as a separate process with the wheel command and checks its status, its
 * error line and its tickets, as JSON or as text. The promise of a wheel is not taken from the
 * program's own report alone: one test counts again that the tickets cover the combinations, and
 * another feeds printed tickets back through --check. Most runs share one database of the whole
 * history, while the refused inputs use an earlier history whose smaller game moves the limits.
 */
#include "ProgramRun.h"
#include "fakes/TestDatabase.h"
#include "store/DrawingCsv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The built program, with no display and settings of its own, on the given arguments.
ProgramRun runWheel(const QStringList &arguments)
{
    // Static, so all runs share one settings folder that lasts until the tests end, and the user's
    // own settings stay out of it.
    static QTemporaryDir config;
    return runProgram(arguments, QString(), QString(), {{QStringLiteral("XDG_CONFIG_HOME"), config.path()}});
}

// The whole bundled history, 1997 to 2026: its current game is 5/69 + 1/26.
const TestDatabase &wholeHistory()
{
    // Filled on the first call and then shared, which saves an import for each test; the tests
    // must therefore only read it.
    static const TestDatabase db([] {
        QFile file(QStringLiteral(QV_SOURCE_DIR "/assets/powerball-1997-2026.csv"));
        QVector<Drawing> drawings;
        // A file that cannot be opened leaves the list empty and the database without drawings,
        // with no failure at this point.
        if (file.open(QIODevice::ReadOnly))
            parseDrawingsCsv(file.readAll(), &drawings, nullptr);
        return drawings;
    }());
    return db;
}

// Kept as texts because they go straight into the argument list. Twelve numbers hold 12 × 11 × 10
// / 6 = 220 groups of three, the count in the messages below.
const QStringList Twelve{"3", "7", "11", "19", "23", "29", "31", "37", "41", "43", "47", "53"};

QStringList wheelArguments(const TestDatabase &db, const QStringList &rest)
{
    return QStringList{"--database", db.store.path(), "wheel"} + rest;
}

QJsonObject json(const ProgramRun &run)
{
    // Output that is not JSON gives an empty object, so the checks on its keys fail.
    return QJsonDocument::fromJson(run.out).object();
}

} // namespace

TEST(WheelCommand, TheAddOnsAddADollarATicketToTheCost)
{
    const ProgramRun run = runWheel(wheelArguments(
        wholeHistory(), QStringList{"1", "2", "3", "4", "5", "6", "--guarantee", "5/5", "--power-play", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject root = json(run);
    // Six numbers hold six groups of five, each leaving one number out, and 5/5 needs a ticket for
    // each. The cost is 6 × ($2 + $1) = $18.
    EXPECT_EQ(root["ticketCount"].toInt(), 6);
    EXPECT_EQ(root["pricePerTicket"].toDouble(), 3);
    EXPECT_EQ(root["cost"].toDouble(), 18);
    EXPECT_EQ(root["costText"].toString(), "6 tickets × $3 ($2 and $1 for Power Play) = $18.");
    const ProgramRun check = runWheel({"wheel", "--check", "tickets.txt", "--double-play"});
    EXPECT_EQ(check.status, 2);
}

TEST(WheelCommand, TwelveNumbersThreeIfThreeInTwentyNineTicketsChecked)
{
    ASSERT_GT(wholeHistory().store.path().size(), 0);
    const ProgramRun run =
        runWheel(wheelArguments(wholeHistory(), Twelve + QStringList{"--guarantee", "3/3", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject root = json(run);
    const QJsonArray tickets = root["tickets"].toArray();
    // An upper limit and not an exact count, so a search that finds a smaller wheel still passes;
    // the later checks use the actual size.
    EXPECT_LE(tickets.size(), 29);
    EXPECT_EQ(root["ticketCount"].toInt(), tickets.size());
    EXPECT_EQ(root["checked"].toString(), "checked: every one of the 220 combinations of 3 of your numbers");
    EXPECT_EQ(root["missed"].toInt(), 0);
    EXPECT_GE(root["checkSeconds"].toDouble(), 0.0);
    // The Schönheim bound rounds up from the inside: 10/3 gives 4, 11 × 4 / 4 gives 11, and 12 ×
    // 11 / 5 = 26.4 gives 27. The best known 29 lies above it, so it is not reported as optimal.
    EXPECT_EQ(root["lowerBound"].toInt(), 27);
    EXPECT_EQ(root["lowerBoundKind"].toString(), "Schönheim");
    EXPECT_EQ(root["bestKnown"].toInt(), 29);
    EXPECT_EQ(root["bestKnownSource"].toString(), "LJCR table (2026-03-19 copy)");
    EXPECT_FALSE(root["bestKnownOptimal"].toBool());
    // Of the 11,238,513 drawings of 5 of 69, 380,127 have 3 or more of the twelve.
    EXPECT_DOUBLE_EQ(root["conditionOdds"].toDouble(), 11238513.0 / 380127.0);
    // The 380,127 are 220 × 1,596 drawings with exactly three of the numbers, 495 × 57 with four
    // and 792 with five. 11,238,513 / 380,127 is about 29.57, printed as 29.6.
    EXPECT_EQ(root["conditionText"].toString(), "The guarantee comes into play only when at least 3 of the 5 white "
                                                "numbers drawn are among your 12 numbers: 1 in 29.6 drawings.");
    EXPECT_TRUE(root["keys"].toArray().isEmpty());
    EXPECT_FALSE(root["cancelled"].toBool());
    EXPECT_EQ(root["cost"].toDouble(), 2.0 * tickets.size());
    EXPECT_TRUE(root["note"].toString().contains("does not change the chance of a prize per dollar"));

    // Every three of the twelve are on some ticket, counted here again.
    QVector<QSet<int>> sets;
    for (const QJsonValue &t : tickets) {
        QSet<int> whites;
        for (const QJsonValue &w : t.toObject()["whites"].toArray()) {
            EXPECT_TRUE(Twelve.contains(QString::number(w.toInt())));
            whites << w.toInt();
        }
        // A set drops duplicates, so a size of 5 also proves that no number stands twice on the
        // ticket.
        EXPECT_EQ(whites.size(), 5);
        // Without --power-ball the key is still written, with null as its value.
        EXPECT_TRUE(t.toObject()["powerBall"].isNull());
        sets << whites;
    }
    // The loops keep a < b < c and so visit each of the 220 groups once. contains() with a set
    // asks whether all three numbers are on the ticket, and each group found on no ticket adds 1.
    int uncovered = 0;
    for (int a = 0; a < 12; ++a)
        for (int b = a + 1; b < 12; ++b)
            for (int c = b + 1; c < 12; ++c) {
                const QSet<int> three{Twelve[a].toInt(), Twelve[b].toInt(), Twelve[c].toInt()};
                uncovered +=
                    std::none_of(sets.begin(), sets.end(), [&](const QSet<int> &t) { return t.contains(three); });
            }
    EXPECT_EQ(uncovered, 0);
}

TEST(WheelCommand, KeyNumbersGoOnEveryTicketAndTheGuaranteeSaysSo)
{
    const ProgramRun run =
        runWheel(wheelArguments(wholeHistory(), Twelve + QStringList{"--guarantee", "3/3", "--key", "7", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonObject root = json(run);
    EXPECT_EQ(root["keys"].toArray(), (QJsonArray{7}));
    for (const QJsonValue &t : root["tickets"].toArray())
        EXPECT_TRUE(t.toObject()["whites"].toArray().contains(7));
    // With 7 fixed, a group of three needs two of the other eleven numbers: 11 × 10 / 2 = 55.
    EXPECT_EQ(root["checked"].toString(),
              "checked: every one of the 55 combinations of 3 of your numbers that hold the key number");
    EXPECT_TRUE(root["guarantee"].toObject()["text"].toString().startsWith(
        "Every ticket holds the key number 7. When it is among the 5 white numbers drawn"));
    // With 7 drawn: 55 x 1,596 + 165 x 57 + 330 = 97,515 of the drawings.
    EXPECT_DOUBLE_EQ(root["conditionOdds"].toDouble(), 11238513.0 / 97515.0);
    // The table's 29 is for a wheel without key numbers, so no figure may be quoted here.
    EXPECT_TRUE(root["bestKnown"].isNull());
}

TEST(WheelCommand, SpreadsThePowerBallsAndSaysWhatTheGuaranteeCovers)
{
    const ProgramRun spread = runWheel(
        wheelArguments(wholeHistory(), Twelve + QStringList{"--guarantee", "3/3", "--power-ball", "7,26,1", "--json"}));
    ASSERT_EQ(spread.status, 0) << spread.err.toStdString();
    // QMap keeps its keys sorted, so the option "7,26,1" is compared as 1, 7, 26, and last() and
    // first() are the ticket counts of 26 and 1.
    QMap<int, int> count;
    for (const QJsonValue &t : json(spread)["tickets"].toArray())
        ++count[t.toObject()["powerBall"].toInt()];
    EXPECT_EQ(count.keys(), (QList<int>{1, 7, 26}));
    EXPECT_LE(count.last() - count.first(), 1);
    EXPECT_TRUE(json(spread)["powerBallText"].toString().contains("white numbers only"));

    const ProgramRun text =
        runWheel(wheelArguments(wholeHistory(), Twelve + QStringList{"--guarantee", "3/3", "--power-ball", "9"}));
    ASSERT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains("Every ticket carries the Powerball 9"));
    // The text is cut before the time the check took, which differs from run to run.
    EXPECT_TRUE(text.out.contains("Checked: every one of the 220 combinations of 3 of your numbers, in "));
    EXPECT_TRUE(text.out.contains(" × $2 = $"));
}

TEST(WheelCommand, BadInputGetsOneLineAndStatus2)
{
    // The 1997-2005 history: its current game has white numbers 1 to 53 and Powerballs 1 to 42.
    const TestDatabase early(bundledHistory());
    // Left empty on purpose: "none.txt" is a missing file in it, and the folder itself stands for
    // a path that cannot be read as a file.
    QTemporaryDir dir;
    const QString folder = dir.path();
    // Consecutive numbers: numbers(49, 6) is 49 to 54, whose last is the first one past the 53 of
    // this game.
    const auto numbers = [](int from, int count) {
        QStringList n;
        for (int i = 0; i < count; ++i)
            n << QString::number(from + i);
        return n;
    };
    struct Case {
        QStringList arguments;
        const char *message;
    };
    // Counts of 5 and 31 lie just outside the allowed 6 to 30, and Powerball 43 just past 42. With
    // the keys 1, 2 and 3 on every ticket, a guarantee of three would say nothing new, so T has to
    // be more than the number of keys.
    const Case cases[] = {
        {numbers(1, 5) + QStringList{"--guarantee", "3/3"}, "wheel needs 6 to 30 white numbers (found 5)"},
        {numbers(1, 31) + QStringList{"--guarantee", "3/3"}, "wheel needs 6 to 30 white numbers (found 31)"},
        {numbers(1, 6) + QStringList{"6", "--guarantee", "3/3"}, "the white number 6 is given more than once"},
        {numbers(49, 6) + QStringList{"--guarantee", "3/3"},
         "the white number 54 is not in the current game (white numbers 1 to 53)"},
        {numbers(1, 8) + QStringList{"--guarantee", "4/3"}, "cannot be more than M"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/6"}, "M in the guarantee T/M must be 1 to 5"},
        {numbers(1, 8) + QStringList{"--guarantee", "0/3"}, "T in the guarantee T/M must be at least 1"},
        {numbers(1, 8) + QStringList{"--guarantee", "three"}, "a guarantee is written T/M"},
        {numbers(1, 8), "wheel needs a guarantee"},
        {numbers(1, 7) + QStringList{"x", "--guarantee", "3/3"}, "the white number \"x\" is not a whole number"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/3", "--power-ball", "43"},
         "the Powerball 43 is not in the current game (Powerballs 1 to 42)"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/3", "--power-ball", "4,x"}, "--power-ball needs whole numbers"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/3", "--time-limit", "0"}, "--time-limit needs a number"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/3", "--key", "9"},
         "the key number 9 is not among your white numbers"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/3", "--key", "x"}, "--key needs white numbers of yours"},
        {numbers(1, 8) + QStringList{"--guarantee", "3/3", "--key", "1,2,3"},
         "T in the guarantee T/M must be more than 3"},
        {{"--check", folder + "/none.txt"}, "could not be read"},
        {{"--check", folder}, "could not be read"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runWheel(wheelArguments(early, c.arguments));
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(run.status, 2);
        // The message has to be one line, with nothing on standard output that a script could take
        // for tickets.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    const ProgramRun elsewhere = runWheel({"--database", early.store.path(), "stats", "--guarantee", "3/3"});
    EXPECT_EQ(elsewhere.status, 2);
    EXPECT_TRUE(elsewhere.err.contains("--guarantee belongs to the wheel command"));
}

TEST(WheelCommand, ChecksATicketsFileAndFindsWhatItMisses)
{
    const ProgramRun built = runWheel(wheelArguments(wholeHistory(), Twelve + QStringList{"--guarantee", "3/3"}));
    ASSERT_EQ(built.status, 0);
    QStringList lines;
    // Ticket lines are told from the other text by their indent of four spaces and more than five
    // fields: a running number and then the white numbers. section() from field 1 drops the
    // running number, since a tickets file holds only the numbers.
    for (const QByteArray &line : built.out.split('\n'))
        if (line.startsWith("    ") && line.trimmed().split(' ').size() > 5)
            lines << QString::fromUtf8(line.trimmed()).section(u' ', 1, -1, QString::SectionSkipEmpty);
    // Guards the filter above: if the layout of the text changed, too few lines would pass, and
    // the test stops here.
    ASSERT_GE(lines.size(), 20);

    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QStringList &tickets) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(("# a wheel\n" + tickets.join(u'\n') + u'\n').toUtf8());
        return file.fileName();
    };
    const ProgramRun whole = runWheel({"wheel", "--check", write("whole.txt", lines), "--json"});
    ASSERT_EQ(whole.status, 0) << whole.err.toStdString();
    // The file states no guarantee, so the program reports one level for each of 1 to 5 matches,
    // and index 2 is the level of 3. The twelve numbers are likewise gathered from the tickets.
    const QJsonArray levels = json(whole)["guarantees"].toArray();
    ASSERT_EQ(levels.size(), 5);
    EXPECT_EQ(levels[2].toObject()["match"].toInt(), 3);
    EXPECT_EQ(json(whole)["numbers"].toArray().size(), 12);

    // Without its first ticket the wheel leaves some groups of three uncovered, while "2 if 3"
    // still holds. The status stays 0, because a missed combination is a result of the check and
    // not an error.
    const ProgramRun fewer = runWheel({"wheel", "--check", write("fewer.txt", lines.mid(1))});
    ASSERT_EQ(fewer.status, 0);
    EXPECT_TRUE(fewer.out.contains("\"2 if 3\": met; \"3 if 3\" misses ")) << fewer.out.toStdString();

    const ProgramRun broken = runWheel({"wheel", "--check", write("broken.txt", {"1 2 3 4 5", "1 2 3"})});
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.err.contains("line 3: a ticket is five white numbers")) << broken.err.toStdString();
}
