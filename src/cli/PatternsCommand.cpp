#include "cli/PatternsCommand.h"

#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
#include "patterns/PatternsReport.h"
#include "services/TextFormat.h"
#include "store/DrawingStore.h"

#include <QJsonDocument>

namespace pbz {

int runPatternsCommand(const QString &database, const QDate &since, quint64 seed, bool json, QIODevice &out,
                       QIODevice &err)
{
    DrawingHistory drawings;
    if (!readHistory(database, &drawings, err))
        return 1;
    const PatternsHistory history = analysePatterns(drawings, since);
    RandomSource random(seed);
    const SimulatedPatterns simulated = *simulatePatterns(history, DefaultPatternHistories, random);
    // The line-up from the stream after the fair histories'.
    RandomSource lineupRandom = random.split();
    const Lineup lineup = drawLineup(history, lineupRandom);

    if (json) {
        out.write(QJsonDocument(patternsJson(history, simulated, seed, lineup)).toJson(QJsonDocument::Indented));
        return 0;
    }
    const PatternsReport report = buildPatternsReport(history, &simulated, seed, QString(), QLocale::c());
    // The seed, given or not, so that the run can be repeated with --seed.
    QString text = QStringLiteral("%1 (\"--seed %2\" repeats them.)\n\n").arg(report.seedLine).arg(seed);
    bool first = true;
    for (const SummarySection &section : patternsSummary(report).sections) {
        if (!first)
            text += u'\n';
        first = false;
        // The history and seed lines stand once, above every table.
        for (const SummaryLine &line : section.lines)
            text += summaryLineText(line) + u'\n';
    }
    text += QStringLiteral("\nThe line-up (the real frequency chart among %1 fair ones) is in the window: Analysis > "
                           "Patterns.\n")
                .arg(LineupSize - 1);
    out.write(text.toUtf8());
    return 0;
}

namespace {

QString checkPatterns(const SubcommandArguments &arguments)
{
    if (QString problem = noArgumentsProblem(QStringLiteral("patterns"), arguments); !problem.isEmpty())
        return problem;
    if (arguments.isSet(QStringLiteral("since")) && !commandDate(arguments.value(QStringLiteral("since"))).isValid())
        return QStringLiteral("--since needs a date as YYYY-MM-DD or M/D/YYYY (found \"%1\")")
            .arg(arguments.value(QStringLiteral("since")));
    return seedProblem(arguments);
}

int runPatterns(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    const QDate since =
        arguments.isSet(QStringLiteral("since")) ? commandDate(arguments.value(QStringLiteral("since"))) : QDate();
    return runPatternsCommand(c.database, since, seedOr(arguments, c.seed), arguments.isSet(QStringLiteral("json")),
                              c.out, c.err);
}

} // namespace

Subcommand patternsCommand()
{
    Subcommand command;
    command.name = QStringLiteral("patterns");
    command.usage = {QStringLiteral("patterns [--since DATE] [--seed N] [--json]")};
    command.summary = QStringLiteral(
        "The pairs drawn together, the waits since each number was drawn and the shapes of the drawings (sum, odd and "
        "even, low and high, numbers in a row, decades, last digits, repeats), each beside its exact expectation era "
        "by era and tested on 2,000 simulated fair histories.");
    command.options = {
        {QStringLiteral("since"), QStringLiteral("DATE"),
         QStringLiteral("Look at the drawings from this date on (YYYY-MM-DD or M/D/YYYY; default: every stored "
                        "drawing).")},
        seedOption(QStringLiteral("The seed of the fair histories (default: a new one each run). The same seed gives "
                                  "the same figures on any number of processors.")),
        jsonOption(),
    };
    command.check = checkPatterns;
    command.run = runPatterns;
    return command;
}

} // namespace pbz
