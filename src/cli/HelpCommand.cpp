#include "cli/SubcommandHelp.h"
#include "cli/SubcommandTable.h"

namespace pbz {

namespace {

QString checkHelp(const SubcommandArguments &arguments)
{
    const QStringList &names = arguments.positional();
    if (names.size() > 1)
        return QStringLiteral("help takes one command at most (found \"%1\")").arg(names.join(u' '));
    if (!names.isEmpty() && !findSubcommand(names.front()))
        return QStringLiteral("unknown command \"%1\"").arg(names.front());
    return {};
}

int runHelp(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    const QStringList &names = arguments.positional();
    c.out.write((names.isEmpty() ? overviewHelp() : commandHelp(*findSubcommand(names.front()))).toUtf8());
    return 0;
}

} // namespace

Subcommand helpCommand()
{
    Subcommand command;
    command.name = QStringLiteral("help");
    command.usage = {QStringLiteral("help [COMMAND]")};
    command.summary = QStringLiteral("This overview, or the usage and options of COMMAND alone (as \"quorvane "
                                     "COMMAND --help\" shows them).");
    command.check = checkHelp;
    command.run = runHelp;
    command.usesDatabase = false;
    return command;
}

} // namespace pbz
