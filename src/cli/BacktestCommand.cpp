#include "cli/SubcommandTable.h"
#include "cli/TicketCommands.h"
#include "tickets/Backtest.h"

namespace pbz {

namespace {

QString checkBacktest(const SubcommandArguments &arguments)
{
    if (QString problem = noArgumentsProblem(QStringLiteral("backtest"), arguments); !problem.isEmpty())
        return problem;
    return seedProblem(arguments);
}

int runBacktest(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runBacktestCommand(c.database, seedOr(arguments, BacktestDefaultSeed),
                              arguments.isSet(QStringLiteral("json")), c.out, c.err);
}

} // namespace

Subcommand backtestCommand()
{
    Subcommand command;
    command.name = QStringLiteral("backtest");
    command.usage = {QStringLiteral("backtest [--seed N] [--json]")};
    command.summary = QStringLiteral("Super Pick against Quick Pick on every drawing of the current game after its "
                                     "first 100, with 95% intervals and what chance gives.");
    command.options = {
        seedOption(QStringLiteral("The seed of the random picks (default 1). The same seed gives the same figures.")),
        jsonOption(),
    };
    command.check = checkBacktest;
    command.run = runBacktest;
    return command;
}

} // namespace pbz
