#include "cli/CommandLine.h"

#include "cli/CommandOutput.h"
#include "cli/SubcommandHelp.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "services/Version.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace pbz {

namespace {

constexpr const char *ProgramName = "quorvane";

// The arguments without the options every Qt program takes (-style Fusion, -reverse,
// --platform=xcb, ...): the application object reads those from the same command line.
QStringList withoutToolkitOptions(const QStringList &arguments)
{
    static const QStringList withValue{"platform",        "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                       "display",         "geometry",           "title",         "name",
                                       "style",           "stylesheet"};
    static const QStringList flags{"reverse", "widgetcount", "nograb", "dograb", "sync"};
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--")) {
            kept << arguments.mid(i);
            break;
        }
        if (!argument.startsWith(u'-')) {
            kept << argument;
            continue;
        }
        const QString word = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = word.indexOf(u'=');
        const QString name = equals < 0 ? word : word.left(equals);
        if (withValue.contains(name)) {
            if (equals < 0)
                ++i; // the value follows
        } else if (!flags.contains(name) || equals >= 0) {
            kept << argument;
        }
    }
    return kept;
}

// The command's own arguments that read as negative numbers ("check -1 ...") are
// arguments, not options: they are put after a "--", behind every option and its value.
QStringList negativeNumbersAsArguments(const QStringList &arguments, const QStringList &optionsWithValue)
{
    static const QRegularExpression negativeNumber(QStringLiteral("^-[0-9.]"));
    QStringList options = arguments.mid(0, 1);
    QStringList positional;
    bool moved = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1String("--")) {
            positional << arguments.mid(i + 1);
            break;
        }
        if (negativeNumber.match(argument).hasMatch()) {
            positional << argument;
            moved = true;
        } else if (argument.size() > 1 && argument.startsWith(u'-')) {
            options << argument;
            const QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
            if (optionsWithValue.contains(name) && i + 1 < arguments.size())
                options << arguments[++i];
        } else {
            positional << argument;
        }
    }
    return moved ? options + QStringList{QStringLiteral("--")} + positional : arguments;
}

bool isGlobal(const QString &name)
{
    return name == QLatin1String("database") || name == QLatin1String("help") || name == QLatin1String("h") ||
           name == QLatin1String("version") || name == QLatin1String("v");
}

// "the A command", "the A and B commands", "the A, B and C commands".
QString commandsText(const QStringList &names)
{
    if (names.size() == 1)
        return QStringLiteral("the %1 command").arg(names.front());
    return QStringLiteral("the %1 and %2 commands")
        .arg(names.mid(0, names.size() - 1).join(QStringLiteral(", ")), names.back());
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
{
    // Every command's options are known to the parser, so that one given to the wrong
    // command is named as such rather than as unknown.
    QStringList withValue;
    const auto add = [&](const SubcommandOption &option) {
        QStringList names{option.name};
        if (option.name == QLatin1String("help") || option.name == QLatin1String("version"))
            names.prepend(option.name.left(1));
        QCommandLineOption parserOption(names, option.description);
        if (option.takesValue()) {
            parserOption.setValueName(option.valueName);
            withValue << option.name;
        }
        m_parser.addOption(parserOption);
    };
    add(databaseOption());
    add(helpOption());
    add(versionOption());
    QStringList known{QStringLiteral("database"), QStringLiteral("help"), QStringLiteral("version")};
    for (const Subcommand &command : subcommandTable())
        for (const SubcommandOption &option : command.options)
            if (!known.contains(option.name)) {
                known << option.name;
                add(option);
            }
    // "-platform" is one unknown option, not eight unknown letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);

    if (!m_parser.parse(negativeNumbersAsArguments(withoutToolkitOptions(arguments), withValue))) {
        m_error = m_parser.errorText();
        if (m_error.endsWith(u'.'))
            m_error.chop(1);
        return;
    }
    const QStringList positional = m_parser.positionalArguments();
    m_help = m_parser.isSet(QStringLiteral("help"));
    m_version = m_parser.isSet(QStringLiteral("version"));
    if (m_help) {
        // "quorvane CMD --help" is that command's help; an unknown CMD is a bad argument.
        if (!positional.isEmpty()) {
            m_command = findSubcommand(positional.front());
            if (!m_command)
                m_error = QStringLiteral("unknown command \"%1\"").arg(positional.front());
        }
        return;
    }
    if (m_version)
        return;
    QStringList seen;
    for (const QString &name : m_parser.optionNames()) {
        if (seen.contains(name)) {
            m_error = QStringLiteral("--%1 is given twice").arg(name);
            return;
        }
        seen << name;
    }
    if (m_parser.isSet(QStringLiteral("database")) && m_parser.value(QStringLiteral("database")).isEmpty()) {
        m_error = QStringLiteral("--database needs a file name");
        return;
    }
    m_location = locateDatabase(m_parser.value(QStringLiteral("database")), qEnvironmentVariable("QUORVANE_DATA"),
                                QDir::currentPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    m_database = m_location.path;
    if (positional.isEmpty()) {
        m_error = misplacedOption(nullptr);
        m_startsWindows = m_error.isEmpty();
        return;
    }
    m_command = findSubcommand(positional.front());
    if (!m_command) {
        m_error = QStringLiteral("unknown command \"%1\"").arg(positional.front());
        return;
    }
    QHash<QString, QString> options;
    for (const QString &name : m_parser.optionNames())
        if (!isGlobal(name))
            options.insert(name, m_parser.value(name));
    m_arguments = SubcommandArguments(positional.mid(1), options);
    m_error = misplacedOption(m_command);
    if (m_error.isEmpty() && m_command->check)
        m_error = m_command->check(m_arguments);
}

QString CommandLine::misplacedOption(const Subcommand *command) const
{
    for (const QString &name : m_parser.optionNames()) {
        if (isGlobal(name) || (command && command->option(name)))
            continue;
        QStringList owners;
        for (const Subcommand &c : subcommandTable())
            if (c.option(name))
                owners << c.name;
        return QStringLiteral("--%1 belongs to %2").arg(name, commandsText(owners));
    }
    return {};
}

int CommandLine::usageError(QIODevice &err, const QString &message) const
{
    tellError(err, QStringLiteral("%1 (see \"%2 --help\")").arg(message, QLatin1String(ProgramName)));
    return UsageError;
}

int CommandLine::run(QIODevice &out, QIODevice &err, const QDate &today, quint64 seed)
{
    if (!m_error.isEmpty())
        return usageError(err, m_error);
    if (m_help) {
        out.write((m_command ? commandHelp(*m_command) : overviewHelp()).toUtf8());
        return Success;
    }
    if (m_version) {
        writeLine(out, QStringLiteral("%1 %2").arg(QLatin1String(ProgramName), QLatin1String(VersionText)));
        return Success;
    }
    if (!m_command)
        return usageError(err, QStringLiteral("no command given"));
    if (m_command->usesDatabase && m_location.source == DatabaseLocation::Source::Environment) {
        // Never created for the user: a folder that is not there is a mistake to point out.
        const QFileInfo folder(QFileInfo(m_database).absolutePath());
        if (!folder.isDir()) {
            tellError(err, QStringLiteral("The folder %1 named by QUORVANE_DATA %2.")
                               .arg(quotedPath(folder.filePath()), folder.exists() ? QStringLiteral("is not a folder")
                                                                                   : QStringLiteral("does not exist")));
            return Failure;
        }
    }
    const SubcommandContext context{out, err, m_database, m_location, today, seed};
    return m_command->run(m_arguments, context);
}

} // namespace pbz
