/*
 * Checks the table of subcommands, the refusal of bad arguments and the help texts, mostly by
 * running CommandLine inside the test process. runLine turns a list of arguments into a LineRun,
 * and expectUsageError holds the shape a refused command line must have. Many tests loop over
 * subcommandTable(), so a command or option added there is covered without a new test. The last
 * tests also start the built program and read the source of the manual page.
 */
#include "ProgramRun.h"
#include "cli/CommandLine.h"
#include "cli/SubcommandTable.h"
#include "fakes/TestDatabase.h"

#include <QBuffer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

struct LineRun {
    int status = -1;
    QString out;
    QString err;
};

// The command line run in this process, on a database that holds one drawing.
LineRun runLine(const QStringList &arguments)
{
    // Static, so the database is built on the first call and shared by the later ones in this
    // process. A command that changed it would change what the following runs see.
    static const TestDatabase db({makeDrawing({2016, 1, 2}, {1, 2, 3, 4, 5}, 6)});
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    LineRun run;
    // --database stands before the caller's arguments, so a caller that adds its own gives the
    // option twice. The date is fixed to keep the result independent of the day the test runs.
    run.status = CommandLine(QStringList{"quorvane", "--database", db.store.path()} + arguments)
                     .run(out, err, QDate(2026, 8, 6), 1);
    run.out = QString::fromUtf8(out.data());
    run.err = QString::fromUtf8(err.data());
    return run;
}

// A bad argument: status 2, nothing on standard output, one line on standard error.
void expectUsageError(const LineRun &run, const QString &message, const std::string &name)
{
    EXPECT_EQ(run.status, 2) << name;
    EXPECT_TRUE(run.out.isEmpty()) << name;
    // Counting line ends refuses both an empty error and one followed by further text such as a
    // usage. The message itself is compared only at its start, so callers can pass just the part
    // that matters.
    EXPECT_EQ(run.err.count(u'\n'), 1) << name << ": " << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("quorvane: ") + message))
        << name << ": " << run.err.toStdString() << " does not start with " << message.toStdString();
}

// The shortest way to give an option: the name, and "1" after it if it takes a value. The value
// need not suit the option, because the callers expect a refusal that does not concern the value.
QStringList optionArguments(const SubcommandOption &option)
{
    QStringList arguments{QStringLiteral("--") + option.name};
    if (option.takesValue())
        arguments << QStringLiteral("1");
    return arguments;
}

} // namespace

// The parser knows each option once for all commands: a name must mean the same everywhere.
TEST(Subcommands, TheTableIsConsistent)
{
    // Starts with the options that belong to no single command, so a command that declares one of
    // these names must agree with them too.
    QMap<QString, bool> takesValue{{"database", true}, {"help", false}, {"version", false}};
    QStringList names;
    for (const Subcommand &command : subcommandTable()) {
        EXPECT_FALSE(names.contains(command.name)) << command.name.toStdString();
        names << command.name;
        EXPECT_TRUE(command.run) << command.name.toStdString();
        EXPECT_FALSE(command.usage.isEmpty()) << command.name.toStdString();
        for (const SubcommandOption &option : command.options) {
            const std::string name = (command.name + " --" + option.name).toStdString();
            // The first command with a name records whether it takes a value, and later ones are
            // compared with that. If --json took no value in one command and a value in another,
            // the second would fail here.
            if (takesValue.contains(option.name)) {
                EXPECT_EQ(takesValue[option.name], option.takesValue()) << name;
            }
            takesValue.insert(option.name, option.takesValue());
            EXPECT_FALSE(option.description.isEmpty()) << name;
        }
    }
}

TEST(Subcommands, EveryOptionOfEveryCommandGivenTwiceIsRefused)
{
    for (const Subcommand &command : subcommandTable()) {
        for (const SubcommandOption &option : command.options) {
            // For update and its option --from this gives "update --from 1 --from 1", which must
            // be refused for the repetition and not for the value 1.
            const QStringList twice = QStringList{command.name} + optionArguments(option) + optionArguments(option);
            expectUsageError(runLine(twice), QStringLiteral("--%1 is given twice").arg(option.name),
                             twice.join(u' ').toStdString());
        }
    }
    // One --database is enough here, because runLine has already put the first in front.
    expectUsageError(runLine({"stats", "--database", "a.db"}), "--database is given twice", "--database twice");
}

TEST(Subcommands, AnOptionOfAnotherCommandIsNamedAsSuch)
{
    for (const Subcommand &command : subcommandTable()) {
        for (const Subcommand &other : subcommandTable()) {
            for (const SubcommandOption &option : other.options) {
                // An option both commands have is valid here, so there is nothing to refuse.
                if (command.option(option.name))
                    continue;
                const QStringList arguments = QStringList{command.name} + optionArguments(option);
                const LineRun run = runLine(arguments);
                expectUsageError(run, QStringLiteral("--%1 belongs to the ").arg(option.name),
                                 arguments.join(u' ').toStdString());
                // If several commands share the option, the loop comes here once for each of them
                // with the same arguments. The message must therefore name all its owners, not
                // just the first one found.
                EXPECT_TRUE(run.err.contains(other.name)) << run.err.toStdString();
            }
        }
    }
}

TEST(Subcommands, ABadValueIsBlamedOnItsOwnOption)
{
    // Complete without the option under test: the cases append one bad option to it, so that
    // option is the only thing left to complain about. The same holds for value below.
    const QStringList wheel{"wheel", "1", "2", "3", "4", "5", "6", "--guarantee", "3/3"};
    const QStringList value{"value", "--jackpot", "1000000"};
    // Many values begin with a dash, such as "-1" after --seed. The parser has to take them as the
    // value of the option before them; read as options of their own, they would give a different
    // message.
    struct Case {
        QStringList arguments;
        QString message; // how the one line starts after "quorvane: "
    } const cases[] = {
        {wheel + QStringList{"--time-limit", "-1"}, "--time-limit needs a number of seconds"},
        {wheel + QStringList{"--time-limit", "soon"}, "--time-limit needs a number of seconds"},
        {wheel + QStringList{"--power-ball", "-3"}, "--power-ball needs"},
        {wheel + QStringList{"--power-ball", "0"}, "--power-ball needs"},
        {wheel + QStringList{"--power-ball", "7,x"}, "--power-ball needs"},
        {wheel + QStringList{"--seed", "-1"}, "--seed needs a whole number"},
        {{"wheel", "1", "2", "3", "4", "5", "6", "--guarantee", "-3/3"}, "a guarantee is written T/M"},
        {{"backtest", "--seed", "-1"}, "--seed needs a whole number"},
        {{"chances", "--seed", "many"}, "--seed needs a whole number"},
        {{"check", "1", "2", "3", "4", "5", "6", "--since", "-1"}, "--since needs a date"},
        {{"value", "--jackpot", "-5"}, "--jackpot: \"-5\" is not an advertised jackpot"},
        {value + QStringList{"--cash", "-1"}, "--cash: \"-1\" is not a cash value"},
        {value + QStringList{"--sales", "-1"}, "--sales: \"-1\" is not a number of tickets"},
        {value + QStringList{"--tax", "-5"}, "--tax: \"-5\" is not a tax rate"},
        {{"update", "--from", "-1"}, "--from needs an http or https address"},
    };
    for (const Case &c : cases)
        expectUsageError(runLine(c.arguments), c.message, c.arguments.join(u' ').toStdString());
}

TEST(Subcommands, EachCommandsHelpIsItsUsageAlone)
{
    for (const Subcommand &command : subcommandTable()) {
        const std::string name = command.name.toStdString();
        // The help can be asked for in three ways: "help NAME", "NAME --help" and "-h NAME". This
        // first output is the reference for the other two.
        const LineRun help = runLine({"help", command.name});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_TRUE(help.err.isEmpty()) << name;
        EXPECT_EQ(runLine({command.name, "--help"}).out, help.out) << name;
        EXPECT_EQ(runLine({"-h", command.name}).out, help.out) << name;
        EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: quorvane "))) << name;
        for (const SubcommandOption &option : command.options)
            EXPECT_TRUE(help.out.contains(QStringLiteral("--") + option.name))
                << name << " --" << option.name.toStdString();
        // No other command's usage.
        EXPECT_FALSE(help.out.contains(QStringLiteral("Commands:"))) << name;
        for (const Subcommand &other : subcommandTable()) {
            if (other.name != command.name) {
                // The bracket before the name limits the search to usage lines, where the name
                // follows an optional part, as in "quorvane [--database FILE] update". The bare
                // name may well occur in a description.
                EXPECT_FALSE(help.out.contains(QStringLiteral("] %1 ").arg(other.name)))
                    << name << " shows " << other.name.toStdString();
            }
        }
        EXPECT_TRUE(help.out.contains(QStringLiteral("man quorvane"))) << name;
        EXPECT_FALSE(help.out.contains(QStringLiteral("README"))) << name;
    }
}

TEST(Subcommands, TheOverviewListsEveryCommand)
{
    const LineRun overview = runLine({"help"});
    EXPECT_EQ(overview.status, 0);
    EXPECT_EQ(runLine({"--help"}).out, overview.out);
    // section(' ', 0, 1) keeps the first two words of a usage form, so "a b c" is looked for as "a
    // b". The line break and two spaces in front require it to start an indented line of its own.
    for (const Subcommand &command : subcommandTable())
        for (const QString &form : command.usage)
            EXPECT_TRUE(overview.out.contains(QStringLiteral("\n  ") + form.section(u' ', 0, 1))) << form.toStdString();
    EXPECT_TRUE(overview.out.contains(QStringLiteral("quorvane help COMMAND")));
    EXPECT_TRUE(overview.out.contains(QStringLiteral("man quorvane")));
    EXPECT_FALSE(overview.out.contains(QStringLiteral("README")));
    for (const QString &line : overview.out.split(u'\n'))
        EXPECT_LE(line.size(), 90) << line.toStdString();
}

TEST(Subcommands, HelpForNoSuchCommandIsABadArgument)
{
    // An unknown name is refused wherever it stands, and a request for help does not hide the
    // mistake. The last case shows that help itself accepts no option of another command.
    expectUsageError(runLine({"help", "frobnicate"}), "unknown command \"frobnicate\"", "help frobnicate");
    expectUsageError(runLine({"frobnicate", "--help"}), "unknown command \"frobnicate\"", "frobnicate --help");
    expectUsageError(runLine({"frobnicate"}), "unknown command \"frobnicate\"", "frobnicate");
    expectUsageError(runLine({"help", "stats", "check"}), "help takes one command at most", "help stats check");
    expectUsageError(runLine({"help", "--json"}), "--json belongs to the", "help --json");
}

// Through the built program too: what a user types.
TEST(Subcommands, TheProgramPrintsOneCommandsHelp)
{
    // Compares two runs of the built program with each other, and then the first line with the
    // exact usage.
    const ProgramRun help = runProgram({"help", "update"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(runProgram({"update", "--help"}).out, help.out);
    EXPECT_TRUE(help.out.startsWith("Usage: quorvane [--database FILE] update [--from URL] [--json]\n"))
        << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty());
}

// The manual page's synopsis names every option of every command, on that command's lines.
TEST(Subcommands, TheManualPageSynopsisNamesEveryOption)
{
    QFile page(QStringLiteral(QV_SOURCE_DIR "/dist/quorvane.1.in"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    const qsizetype from = text.indexOf(QStringLiteral(".SH SYNOPSIS"));
    // The search starts one character further on, because ".SH SYNOPSIS" itself begins with ".SH "
    // and would be found again, leaving an empty section.
    const qsizetype to = text.indexOf(QStringLiteral(".SH "), from + 1);
    ASSERT_GE(from, 0);
    const QStringList forms = text.mid(from, to - from).split(QStringLiteral("\n.br\n"));
    for (const Subcommand &command : subcommandTable()) {
        // Multiline mode lets ^ and $ match at each line of a form. The space or line end after
        // the name keeps a command from matching a longer name that begins with its own.
        const QRegularExpression names(QStringLiteral("^\\.B (quorvane )?%1( |$)").arg(command.name),
                                       QRegularExpression::MultilineOption);
        QString synopsis;
        // A command may have several forms, so they are joined first: an option counts as named if
        // it stands in one of them.
        for (const QString &form : forms)
            if (names.match(form).hasMatch())
                synopsis += form;
        const std::string name = command.name.toStdString();
        ASSERT_FALSE(synopsis.isEmpty()) << name;
        // Taken by value because replace() changes the name in place, and the table must stay as
        // it is. The page writes a hyphen as "\-", so time-limit is looked for as
        // "\-\-time\-limit".
        for (SubcommandOption option : command.options)
            EXPECT_TRUE(synopsis.contains(QStringLiteral("\\-\\-") + option.name.replace(u'-', QStringLiteral("\\-"))))
                << name << " --" << option.name.toStdString();
        // Checked in both directions: the synopsis must show --database for a command that uses
        // the database and must leave it out for one that does not.
        EXPECT_EQ(synopsis.contains(QStringLiteral("\\-\\-database")), command.usesDatabase) << name;
    }
}
