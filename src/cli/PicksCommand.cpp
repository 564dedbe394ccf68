#include "cli/SubcommandTable.h"
#include "cli/TicketCommands.h"

namespace pbz {

namespace {

QString checkPicks(const SubcommandArguments &arguments)
{
    return noArgumentsProblem(QStringLiteral("picks"), arguments);
}

int runPicks(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runPicksCommand(c.database, arguments.isSet(QStringLiteral("json")), c.out, c.err);
}

} // namespace

Subcommand picksCommand()
{
    Subcommand command;
    command.name = QStringLiteral("picks");
    command.usage = {QStringLiteral("picks [--json]")};
    command.summary = QStringLiteral("Every kept Quick Pick and Super Pick with its result.");
    command.options = {jsonOption()};
    command.check = checkPicks;
    command.run = runPicks;
    return command;
}

} // namespace pbz
