/*
 * Holds what several subcommands share: the lookup of an option by name, the common options, and
 * the checks that return an empty text when the arguments are good.
 */
#include "cli/Subcommand.h"

namespace pbz {

const SubcommandOption *Subcommand::option(const QString &optionName) const
{
    for (const SubcommandOption &o : options)
        if (o.name == optionName)
            return &o;
    return nullptr;
}

SubcommandOption jsonOption()
{
    return {QStringLiteral("json"), QString(), QStringLiteral("Write JSON instead of text.")};
}

SubcommandOption seedOption(const QString &description)
{
    return {QStringLiteral("seed"), QStringLiteral("N"), description};
}

QString seedProblem(const SubcommandArguments &arguments)
{
    if (!arguments.isSet(QStringLiteral("seed")))
        return {};
    bool ok = false;
    // The conversion fails on text that is not a number and on one too large for 64 bits.
    arguments.value(QStringLiteral("seed")).toULongLong(&ok);
    if (ok)
        return {};
    return QStringLiteral("--seed needs a whole number from 0 to 18446744073709551615 (found \"%1\")")
        .arg(arguments.value(QStringLiteral("seed")));
}

// Counts on seedProblem having accepted the value: text that does not convert would silently give
// seed 0 here, not the fallback.
quint64 seedOr(const SubcommandArguments &arguments, quint64 fallback)
{
    return arguments.isSet(QStringLiteral("seed")) ? arguments.value(QStringLiteral("seed")).toULongLong() : fallback;
}

QString noArgumentsProblem(const QString &command, const SubcommandArguments &arguments)
{
    if (arguments.positional().isEmpty())
        return {};
    return QStringLiteral("%1 takes no file (found \"%2\")").arg(command, arguments.positional().front());
}

} // namespace pbz
