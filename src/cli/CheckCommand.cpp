#include "cli/SubcommandTable.h"
#include "cli/TicketCommands.h"

namespace pbz {

namespace {

QString checkCheck(const SubcommandArguments &arguments)
{
    if (arguments.positional().size() != 6)
        return QStringLiteral("check needs six numbers: five white balls and the Powerball (found %1)")
            .arg(arguments.positional().size());
    if (arguments.isSet(QStringLiteral("since")) && !commandDate(arguments.value(QStringLiteral("since"))).isValid())
        return QStringLiteral("--since needs a date as YYYY-MM-DD or M/D/YYYY (found \"%1\")")
            .arg(arguments.value(QStringLiteral("since")));
    return {};
}

int runCheck(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runCheckCommand(
        c.database, arguments.positional(), commandDate(arguments.value(QStringLiteral("since"))),
        TicketAddOns{arguments.isSet(QStringLiteral("power-play")), arguments.isSet(QStringLiteral("double-play"))},
        arguments.isSet(QStringLiteral("json")), c.out, c.err);
}

} // namespace

Subcommand checkCommand()
{
    Subcommand command;
    command.name = QStringLiteral("check");
    command.usage = {QStringLiteral("check W1 W2 W3 W4 W5 PB [--since DATE] [--power-play] [--double-play] [--json]")};
    command.summary = QStringLiteral(
        "Every stored drawing where the ticket wins a prize, the wins per tier, and what playing it in every drawing "
        "since DATE cost and won, with the add-ons if asked.");
    command.options = {
        {QStringLiteral("since"), QStringLiteral("DATE"),
         QStringLiteral("Play the ticket from this date on (YYYY-MM-DD or M/D/YYYY; default: the first stored "
                        "drawing).")},
        {QStringLiteral("power-play"), QString(),
         QStringLiteral("Play Power Play too ($1 more a drawing from 2001-03-07 on): every prize but the jackpot "
                        "times the drawing's multiplier.")},
        {QStringLiteral("double-play"), QString(),
         QStringLiteral("Play Double Play too ($1 more a drawing from 2021-08-23 on): the numbers against the Double "
                        "Play drawing, with its own prizes.")},
        jsonOption(),
    };
    command.check = checkCheck;
    command.run = runCheck;
    return command;
}

} // namespace pbz
