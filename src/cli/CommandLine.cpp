#include "cli/CommandLine.h"

#include "cli/ChancesCommand.h"
#include "cli/CommandOutput.h"
#include "cli/TicketCommands.h"
#include "cli/UpdateCommand.h"
#include "cli/ValueCommand.h"
#include "cli/WheelCommand.h"
#include "services/TextFormat.h"
#include "services/Version.h"
#include "stats/NumberRows.h"
#include "stats/PBMain.h"
#include "store/DrawingCsv.h"
#include "store/DrawingImport.h"
#include "store/DrawingStore.h"
#include "store/PickStore.h"
#include "store/SaveTarget.h"
#include "tickets/Backtest.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

QString isoOrEmpty(const QDate &date)
{
    return date > zeroDate() ? date.toString(Qt::ISODate) : QString();
}

QJsonArray jsonRows(const QVector<NumberRow> &rows)
{
    QJsonArray array;
    for (const NumberRow &r : rows)
        array.append(QJsonObject{{QStringLiteral("number"), r.number},
                                 {QStringLiteral("count"), r.count},
                                 {QStringLiteral("lastDrawn"), jsonDate(r.lastDrawn)}});
    return array;
}

QString textRows(const QString &title, const QString &numberCaption, const QVector<NumberRow> &rows)
{
    QString text = QStringLiteral("\n%1\n%2  %3  %4\n")
                       .arg(title, numberCaption.leftJustified(9), QStringLiteral("Won").rightJustified(4),
                            QStringLiteral("Last drawn"));
    for (const NumberRow &r : rows) {
        const QString last = r.lastDrawn > zeroDate() ? r.lastDrawn.toString(Qt::ISODate) : QStringLiteral("never");
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(QString::number(r.number).rightJustified(6).leftJustified(9))
                    .arg(r.count, 4)
                    .arg(last);
    }
    return text;
}

} // namespace

CommandLine::CommandLine(const QStringList &arguments)
    : m_databaseOption(QStringLiteral("database"),
                       QStringLiteral("The drawing database (default: Powerball.db in $QUORVANE_DATA; else in the "
                                      "working folder when it is there; else in ~/.local/share/quorvane)."),
                       QStringLiteral("FILE"))
    , m_jsonOption(QStringLiteral("json"),
                   QStringLiteral("stats, check, picks, backtest, chances, update, wheel, value: write JSON instead of "
                                  "text."))
    , m_sinceOption(QStringLiteral("since"),
                    QStringLiteral("check: play the ticket from this date on (YYYY-MM-DD or M/D/YYYY; default: the "
                                   "first stored drawing)."),
                    QStringLiteral("DATE"))
    , m_seedOption(QStringLiteral("seed"),
                   QStringLiteral("backtest: the seed of the random picks (default 1); chances: the seed of the "
                                  "fair histories (default: a new one each run). The same seed gives the same "
                                  "figures. wheel: the seed of the search (default 1)."),
                   QStringLiteral("N"))
    , m_fromOption(QStringLiteral("from"),
                   QStringLiteral("update: download the results from this http or https address instead of the "
                                  "sources in the settings."),
                   QStringLiteral("URL"))
    , m_guaranteeOption(QStringLiteral("guarantee"),
                        QStringLiteral("wheel: \"T if M\": if M of the drawn white numbers are among yours, a "
                                       "ticket holds T of them (1 <= T <= M <= 5)."),
                        QStringLiteral("T/M"))
    , m_powerBallOption(QStringLiteral("power-ball"),
                        QStringLiteral("wheel: the Powerball of every ticket, or several spread over the tickets."),
                        QStringLiteral("P[,P...]"))
    , m_timeLimitOption(QStringLiteral("time-limit"),
                        QStringLiteral("wheel: how long to search for fewer tickets (default 5 seconds)."),
                        QStringLiteral("SECONDS"))
    , m_checkOption(QStringLiteral("check"),
                    QStringLiteral("wheel: the guarantees the tickets of FILE (one a line) meet."),
                    QStringLiteral("FILE"))
    , m_powerPlayOption(QStringLiteral("power-play"),
                        QStringLiteral("check: play Power Play too ($1 more a drawing from 2001-03-07 on): every "
                                       "prize but the jackpot times the drawing's multiplier. wheel: the cost "
                                       "with it."))
    , m_doublePlayOption(QStringLiteral("double-play"),
                         QStringLiteral("check: play Double Play too ($1 more a drawing from 2021-08-23 on): the "
                                        "numbers against the Double Play drawing, with its own prizes. wheel: the "
                                        "cost with it."))
    , m_jackpotOption(QStringLiteral("jackpot"), QStringLiteral("value: the advertised jackpot in dollars."),
                      QStringLiteral("DOLLARS"))
    , m_cashOption(QStringLiteral("cash"),
                   QStringLiteral("value: the jackpot's cash value in dollars (default: estimated at 45% of the "
                                  "advertised jackpot)."),
                   QStringLiteral("DOLLARS"))
    , m_salesOption(QStringLiteral("sales"),
                    QStringLiteral("value: the tickets sold for the drawing (default: estimated from the jackpot)."),
                    QStringLiteral("TICKETS"))
    , m_taxOption(QStringLiteral("tax"),
                  QStringLiteral("value: the tax rate on the jackpot and every prize above $600 (default 37%): "
                                 "37% or 37 for 37 percent; a number below 1, such as 0.37, is a fraction."),
                  QStringLiteral("RATE"))
    , m_helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."))
    , m_versionOption(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                      QStringLiteral("Show the program's version."))
{
    m_parser.setApplicationDescription(
        QStringLiteral("PowerBall Zentrope: keeps the Powerball drawing history and ranks its numbers.\n"
                       "Without a command the program starts its windows.\n\n"
                       "Commands:\n"
                       "  import FILE...  Append the drawings of CSV files (the program's export,\n"
                       "                  \"mdb-export Powerball.mdb GameData\" output, New York State's\n"
                       "                  open data, the Texas Lottery's powerball.csv or the results\n"
                       "                  site's CSV) to the database.\n"
                       "  export [FILE]   Write every stored drawing as CSV, oldest first (standard\n"
                       "                  output without FILE).\n"
                       "  stats [--json]  The drawing count, the first and last drawing dates, and every\n"
                       "                  number's count and last-drawn date, most drawn first and\n"
                       "                  longest undrawn first.\n"
                       "  check W1 W2 W3 W4 W5 PB [--since DATE] [--power-play] [--double-play] [--json]\n"
                       "                  Every stored drawing where the ticket wins a prize, the wins per\n"
                       "                  tier, and what playing it in every drawing since DATE cost and won,\n"
                       "                  with the add-ons if asked.\n"
                       "  picks [--json]  Every kept Quick Pick and Super Pick with its result.\n"
                       "  backtest [--seed N] [--json]\n"
                       "                  Super Pick against Quick Pick on every drawing of the current game\n"
                       "                  after its first 100, with 95% intervals and what chance gives.\n"
                       "  chances [--seed N] [--json]\n"
                       "                  Every number's count and wait against what fair drawings give,\n"
                       "                  era by era, tested on 10,000 simulated fair histories; the prize\n"
                       "                  odds and the expected value of a ticket.\n"
                       "  update [--from URL] [--json]\n"
                       "                  Download the published results (New York State's open data, else\n"
                       "                  the Texas Lottery's file; see the README to change them) and add\n"
                       "                  the new drawings with the checks of import.\n"
                       "  wheel N1 ... Nv --guarantee T/M [--power-ball P[,P...]] [--seed N]\n"
                       "        [--time-limit SECONDS] [--power-play] [--double-play] [--json]\n"
                       "                  The fewest tickets found for 6 to 30 white numbers such that if M\n"
                       "                  of the drawn white numbers are among them, a ticket holds T;\n"
                       "                  checked against every combination of M of the numbers.\n"
                       "  wheel --check FILE [--json]\n"
                       "                  The guarantees the tickets of FILE meet for the numbers they use.\n"
                       "  value --jackpot DOLLARS [--cash DOLLARS] [--sales TICKETS] [--tax RATE] [--json]\n"
                       "                  What the base ticket, Power Play, Double Play and the whole ticket\n"
                       "                  return on average at that jackpot, after tax and shared jackpots,\n"
                       "                  the jackpot at which they would pay their price, and the\n"
                       "                  assumptions."));
    // "-platform" is one unknown option, not eight unknown letters.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_databaseOption);
    m_parser.addOption(m_jsonOption);
    m_parser.addOption(m_sinceOption);
    m_parser.addOption(m_seedOption);
    m_parser.addOption(m_fromOption);
    m_parser.addOption(m_guaranteeOption);
    m_parser.addOption(m_powerBallOption);
    m_parser.addOption(m_timeLimitOption);
    m_parser.addOption(m_checkOption);
    m_parser.addOption(m_powerPlayOption);
    m_parser.addOption(m_doublePlayOption);
    m_parser.addOption(m_jackpotOption);
    m_parser.addOption(m_cashOption);
    m_parser.addOption(m_salesOption);
    m_parser.addOption(m_taxOption);
    m_parser.addOption(m_helpOption);
    m_parser.addOption(m_versionOption);
    m_parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("import, export, stats, check, picks, backtest, chances, update, wheel or value."),
        QStringLiteral("[command]"));
    m_parser.addPositionalArgument(QStringLiteral("files"),
                                   QStringLiteral("The command's files (check: its six numbers; wheel: its white "
                                                  "numbers)."),
                                   QStringLiteral("[FILE...]"));

    const QStringList withValue{QStringLiteral("database"), QStringLiteral("since"), QStringLiteral("seed"),
                                QStringLiteral("jackpot"),  QStringLiteral("cash"),  QStringLiteral("sales"),
                                QStringLiteral("tax")};
    if (!m_parser.parse(negativeNumbersAsArguments(withoutToolkitOptions(arguments), withValue))) {
        m_error = m_parser.errorText();
        if (m_error.endsWith(u'.'))
            m_error.chop(1);
        return;
    }
    if (m_parser.isSet(m_helpOption) || m_parser.isSet(m_versionOption))
        return;
    for (const QString &name : withValue) {
        if (m_parser.values(name).size() > 1) {
            m_error = QStringLiteral("--%1 is given twice").arg(name);
            return;
        }
    }
    if (m_parser.isSet(m_databaseOption) && m_parser.value(m_databaseOption).isEmpty()) {
        m_error = QStringLiteral("--database needs a file name");
        return;
    }
    m_location = locateDatabase(m_parser.value(m_databaseOption), qEnvironmentVariable("QUORVANE_DATA"),
                                QDir::currentPath(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    m_database = m_location.path;
    const QStringList positional = m_parser.positionalArguments();
    if (positional.isEmpty()) {
        if (m_parser.isSet(m_jsonOption))
            m_error = QStringLiteral(
                "--json belongs to the stats, check, picks, backtest, chances, update, wheel and value commands");
        else if (m_parser.isSet(m_fromOption))
            m_error = QStringLiteral("--from belongs to the update command");
        else if (m_parser.isSet(m_sinceOption))
            m_error = QStringLiteral("--since belongs to the check command");
        else if (const QString option = addOnOptionGiven(); !option.isEmpty())
            m_error = QStringLiteral("%1 belongs to the check and wheel commands").arg(option);
        else if (m_parser.isSet(m_seedOption))
            m_error = QStringLiteral("--seed belongs to the backtest, chances and wheel commands");
        else if (const QString option = wheelOptionGiven(); !option.isEmpty())
            m_error = QStringLiteral("%1 belongs to the wheel command").arg(option);
        else if (const QString option = valueOptionGiven(); !option.isEmpty())
            m_error = QStringLiteral("%1 belongs to the value command").arg(option);
        else
            m_startsWindows = true;
        return;
    }
    m_command = positional.front();
    m_files = positional.mid(1);
    if (m_command == QLatin1String("import")) {
        if (m_files.isEmpty())
            m_error = QStringLiteral("import needs at least one CSV file");
    } else if (m_command == QLatin1String("export")) {
        if (m_files.size() > 1)
            m_error = QStringLiteral("export takes at most one file");
        else if (!m_files.isEmpty() && m_files.front().isEmpty())
            m_error = QStringLiteral("export needs a file name that is not empty");
    } else if (m_command == QLatin1String("stats") || m_command == QLatin1String("picks") ||
               m_command == QLatin1String("backtest") || m_command == QLatin1String("chances") ||
               m_command == QLatin1String("update") || m_command == QLatin1String("value")) {
        if (!m_files.isEmpty())
            m_error = QStringLiteral("%1 takes no file (found \"%2\")").arg(m_command, m_files.front());
    } else if (m_command == QLatin1String("wheel")) {
        // The command checks its own numbers and options.
    } else if (m_command == QLatin1String("check")) {
        if (m_files.size() != 6)
            m_error = QStringLiteral("check needs six numbers: five white balls and the Powerball (found %1)")
                          .arg(m_files.size());
    } else {
        m_error = QStringLiteral("unknown command \"%1\"").arg(m_command);
    }
    static const QStringList jsonCommands{
        QStringLiteral("stats"),   QStringLiteral("check"),  QStringLiteral("picks"), QStringLiteral("backtest"),
        QStringLiteral("chances"), QStringLiteral("update"), QStringLiteral("wheel"), QStringLiteral("value")};
    if (m_error.isEmpty() && !jsonCommands.contains(m_command) && m_parser.isSet(m_jsonOption))
        m_error =
            QStringLiteral("--json belongs to the stats, check, picks, backtest, chances, update, wheel and value "
                           "commands");
    if (m_error.isEmpty() && m_parser.isSet(m_fromOption) && m_command != QLatin1String("update"))
        m_error = QStringLiteral("--from belongs to the update command");
    if (m_error.isEmpty() && m_command != QLatin1String("wheel"))
        if (const QString option = wheelOptionGiven(); !option.isEmpty())
            m_error = QStringLiteral("%1 belongs to the wheel command").arg(option);
    if (m_error.isEmpty() && m_command != QLatin1String("check") && m_command != QLatin1String("wheel"))
        if (const QString option = addOnOptionGiven(); !option.isEmpty())
            m_error = QStringLiteral("%1 belongs to the check and wheel commands").arg(option);
    if (m_error.isEmpty() && m_command != QLatin1String("value"))
        if (const QString option = valueOptionGiven(); !option.isEmpty())
            m_error = QStringLiteral("%1 belongs to the value command").arg(option);
    if (m_error.isEmpty() && m_parser.isSet(m_sinceOption)) {
        if (m_command != QLatin1String("check"))
            m_error = QStringLiteral("--since belongs to the check command");
        else if (!commandDate(m_parser.value(m_sinceOption)).isValid())
            m_error = QStringLiteral("--since needs a date as YYYY-MM-DD or M/D/YYYY (found \"%1\")")
                          .arg(m_parser.value(m_sinceOption));
    }
    if (m_error.isEmpty() && m_parser.isSet(m_seedOption)) {
        bool ok = false;
        m_parser.value(m_seedOption).toULongLong(&ok);
        if (m_command != QLatin1String("backtest") && m_command != QLatin1String("chances") &&
            m_command != QLatin1String("wheel"))
            m_error = QStringLiteral("--seed belongs to the backtest, chances and wheel commands");
        else if (!ok)
            m_error = QStringLiteral("--seed needs a whole number from 0 to 18446744073709551615 (found \"%1\")")
                          .arg(m_parser.value(m_seedOption));
    }
}

QString CommandLine::addOnOptionGiven() const
{
    for (const QCommandLineOption *option : {&m_powerPlayOption, &m_doublePlayOption})
        if (m_parser.isSet(*option))
            return QStringLiteral("--%1").arg(option->names().front());
    return {};
}

QString CommandLine::wheelOptionGiven() const
{
    for (const QCommandLineOption *option :
         {&m_guaranteeOption, &m_powerBallOption, &m_timeLimitOption, &m_checkOption})
        if (m_parser.isSet(*option))
            return QStringLiteral("--%1").arg(option->names().front());
    return {};
}

QString CommandLine::valueOptionGiven() const
{
    for (const QCommandLineOption *option : {&m_jackpotOption, &m_cashOption, &m_salesOption, &m_taxOption})
        if (m_parser.isSet(*option))
            return QStringLiteral("--%1").arg(option->names().front());
    return {};
}

ValueArguments CommandLine::valueArguments() const
{
    const auto value = [this](const QCommandLineOption &option) {
        return m_parser.isSet(option) ? std::optional<QString>(m_parser.value(option)) : std::nullopt;
    };
    ValueArguments arguments;
    arguments.jackpot = value(m_jackpotOption);
    arguments.cash = value(m_cashOption);
    arguments.sales = value(m_salesOption);
    arguments.tax = value(m_taxOption);
    arguments.json = m_parser.isSet(m_jsonOption);
    return arguments;
}

WheelArguments CommandLine::wheelArguments() const
{
    const auto value = [this](const QCommandLineOption &option) {
        return m_parser.isSet(option) ? std::optional<QString>(m_parser.value(option)) : std::nullopt;
    };
    WheelArguments arguments;
    arguments.numbers = m_files;
    arguments.guarantee = value(m_guaranteeOption);
    arguments.powerBalls = value(m_powerBallOption);
    arguments.timeLimit = value(m_timeLimitOption);
    arguments.checkFile = value(m_checkOption);
    if (m_parser.isSet(m_seedOption))
        arguments.seed = m_parser.value(m_seedOption).toULongLong();
    arguments.powerPlay = m_parser.isSet(m_powerPlayOption);
    arguments.doublePlay = m_parser.isSet(m_doublePlayOption);
    arguments.json = m_parser.isSet(m_jsonOption);
    return arguments;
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
    if (m_parser.isSet(m_helpOption)) {
        out.write(m_parser.helpText().toUtf8());
        return Success;
    }
    if (m_parser.isSet(m_versionOption)) {
        writeLine(out, QStringLiteral("%1 %2").arg(QLatin1String(ProgramName), QLatin1String(VersionText)));
        return Success;
    }
    if (m_location.source == DatabaseLocation::Source::Environment) {
        // Never created for the user: a folder that is not there is a mistake to point out.
        const QFileInfo folder(QFileInfo(m_database).absolutePath());
        if (!folder.isDir()) {
            tellError(err, QStringLiteral("The folder %1 named by QUORVANE_DATA %2.")
                               .arg(quotedPath(folder.filePath()), folder.exists() ? QStringLiteral("is not a folder")
                                                                                   : QStringLiteral("does not exist")));
            return Failure;
        }
    }
    if (m_command == QLatin1String("import"))
        return runImport(out, err, today);
    if (m_command == QLatin1String("export"))
        return runExport(out, err);
    if (m_command == QLatin1String("stats"))
        return runStats(out, err, today, seed);
    const bool json = m_parser.isSet(m_jsonOption);
    if (m_command == QLatin1String("check"))
        return runCheckCommand(m_database, m_files, commandDate(m_parser.value(m_sinceOption)),
                               TicketAddOns{m_parser.isSet(m_powerPlayOption), m_parser.isSet(m_doublePlayOption)},
                               json, out, err);
    if (m_command == QLatin1String("picks"))
        return runPicksCommand(m_database, json, out, err);
    if (m_command == QLatin1String("backtest"))
        return runBacktestCommand(
            m_database, m_parser.isSet(m_seedOption) ? m_parser.value(m_seedOption).toULongLong() : BacktestDefaultSeed,
            json, out, err);
    if (m_command == QLatin1String("wheel"))
        return runWheelCommand(m_database, wheelArguments(), out, err);
    if (m_command == QLatin1String("chances"))
        return runChancesCommand(m_database,
                                 m_parser.isSet(m_seedOption) ? m_parser.value(m_seedOption).toULongLong() : seed, json,
                                 out, err);
    if (m_command == QLatin1String("value"))
        return runValueCommand(m_database, valueArguments(), out, err);
    if (m_command == QLatin1String("update"))
        return runUpdateCommand(m_database, m_parser.isSet(m_fromOption) ? m_parser.value(m_fromOption) : QString(),
                                json, today, out, err);
    return usageError(err, QStringLiteral("no command given"));
}

int CommandLine::runImport(QIODevice &out, QIODevice &err, const QDate &today) const
{
    makeDataFolder(m_location);
    const DrawingStore store(m_database);
    scorePicksOnAppend(store);
    const ImportResult result = importDrawings(store, m_files, today);
    if (!result.ok) {
        for (const ImportProblem &p : result.problems)
            writeLine(err, p.text());
        if (result.moreProblems > 0)
            writeLine(err, QStringLiteral("... and %1 more problems").arg(result.moreProblems));
        for (const ImportProblem &c : result.conflicts)
            writeLine(err, c.text());
        tellError(err, result.summary());
        return Failure;
    }
    writeLine(out, result.summary());
    return Success;
}

int CommandLine::runExport(QIODevice &out, QIODevice &err) const
{
    const DrawingStore store(m_database);
    if (!store.exists()) {
        tellError(err, missingDatabaseMessage(m_database));
        return Failure;
    }
    QString error;
    QVector<Drawing> drawings;
    int unreadable = 0;
    if (!store.readAll(&drawings, &error, &unreadable)) {
        tellError(err, error);
        return Failure;
    }
    const QByteArray csv = writeDrawingsCsv(drawings);

    if (m_files.isEmpty()) {
        out.write(csv);
    } else {
        const QString target = m_files.front();
        if (QString error; !saveUserFile(target, csv, databaseFiles(store.path()), &error)) {
            tellError(err, error);
            return Failure;
        }
        writeLine(out, QStringLiteral("Exported %1 to %2.")
                           .arg(drawings.size() == 1 ? QStringLiteral("1 drawing")
                                                     : QStringLiteral("%1 drawings").arg(drawings.size()),
                                quotedPath(target)));
    }
    if (unreadable > 0)
        tellError(err, QStringLiteral("warning: %1 stored rows with an empty or unreadable date or ball were left out")
                           .arg(unreadable));
    return Success;
}

int CommandLine::runStats(QIODevice &out, QIODevice &err, const QDate &today, quint64 seed) const
{
    const DrawingStore store(m_database);
    if (!store.exists()) {
        tellError(err, missingDatabaseMessage(m_database));
        return Failure;
    }
    AnalysisState state;
    RandomSource random(seed);
    const ScanResult scan = ScanHistory(state, store, today, random);
    if (!scan.ok) {
        tellError(err, scan.error);
        return Failure;
    }
    if (scan.skipped > 0)
        tellError(err, QStringLiteral("warning: %1 stored rows were left out because a date or a ball number is "
                                      "empty or out of range; the first one is %2")
                           .arg(scan.skipped)
                           .arg(scan.firstSkipped));

    const bool any = state.HistoryGameCount > 0;
    const QDate first = any ? state.FirstGameDate : QDate();
    const QDate last = any ? state.LastGameDate : QDate();
    const QVector<NumberRow> whiteHistory = whiteHistoryRows(state);
    const QVector<NumberRow> powerHistory = powerHistoryRows(state);
    const QVector<NumberRow> whiteOverdue = whiteOverdueRows(state);
    const QVector<NumberRow> powerOverdue = powerOverdueRows(state);

    if (m_parser.isSet(m_jsonOption)) {
        const QJsonObject root{
            {QStringLiteral("drawings"), state.HistoryGameCount},
            {QStringLiteral("firstDrawing"), first.isValid() ? jsonDate(first) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("lastDrawing"), last.isValid() ? jsonDate(last) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("skippedRows"), scan.skipped},
            {QStringLiteral("whiteMax"), state.currentGame.whiteMax},
            {QStringLiteral("powerMax"), state.currentGame.powerMax},
            {QStringLiteral("whiteBalls"), QJsonObject{{QStringLiteral("history"), jsonRows(whiteHistory)},
                                                       {QStringLiteral("overdue"), jsonRows(whiteOverdue)}}},
            {QStringLiteral("powerBalls"), QJsonObject{{QStringLiteral("history"), jsonRows(powerHistory)},
                                                       {QStringLiteral("overdue"), jsonRows(powerOverdue)}}},
        };
        out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return Success;
    }

    QString text =
        QStringLiteral("Drawings: %1\nFirst drawing: %2\nLast drawing: %3\n")
            .arg(state.HistoryGameCount)
            .arg(any ? isoOrEmpty(first) : QStringLiteral("none"), any ? isoOrEmpty(last) : QStringLiteral("none"));
    text += textRows(QStringLiteral("White balls, most drawn first:"), QStringLiteral("Number"), whiteHistory);
    text += textRows(QStringLiteral("Powerballs, most drawn first:"), QStringLiteral("Powerball"), powerHistory);
    text += textRows(QStringLiteral("White balls, longest undrawn first:"), QStringLiteral("Number"), whiteOverdue);
    text += textRows(QStringLiteral("Powerballs, longest undrawn first:"), QStringLiteral("Powerball"), powerOverdue);
    out.write(text.toUtf8());
    return Success;
}

} // namespace pbz
