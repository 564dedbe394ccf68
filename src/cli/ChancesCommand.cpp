#include "cli/ChancesCommand.h"

#include "chances/ChancesReport.h"
#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "store/DrawingStore.h"

#include <QJsonDocument>

namespace pbz {

int runChancesCommand(const QString &database, quint64 seed, bool json, QIODevice &out, QIODevice &err)
{
    DrawingHistory drawings;
    if (!readHistory(database, &drawings, err))
        return 1;
    const ChancesHistory history = analyseHistory(drawings);
    const int skipped = history.skipped;
    RandomSource random(seed);
    const SimulatedChances simulated = *simulateFairHistories(history, DefaultFairHistories, random);
    const PrizeTable prizes = loadPrizes(err);

    if (json) {
        QJsonObject root = chancesJson(history, simulated, prizes);
        root[QStringLiteral("skippedRows")] = skipped;
        // As text: it may not fit a JSON number. --seed with it repeats the run.
        root[QStringLiteral("seed")] = QString::number(seed);
        out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return 0;
    }
    const ChancesReport report = buildChancesReport(history, &simulated, prizes, QString(), QLocale::c());
    // The seed, given or not, so that the run can be repeated with --seed.
    QString text =
        QStringLiteral("Compared with %1 fair histories drawn from seed %2 (\"--seed %2\" repeats them).\n\n")
            .arg(groupedCount(simulated.histories, QLocale::c()))
            .arg(seed);
    bool first = true;
    for (const SummarySection &section : chancesSummary(report, QLocale::c()).sections) {
        if (!first)
            text += u'\n';
        first = false;
        for (const SummaryLine &line : section.lines)
            text += summaryLineText(line) + u'\n';
    }
    out.write(text.toUtf8());
    return 0;
}

namespace {

QString checkChances(const SubcommandArguments &arguments)
{
    if (QString problem = noArgumentsProblem(QStringLiteral("chances"), arguments); !problem.isEmpty())
        return problem;
    return seedProblem(arguments);
}

int runChances(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runChancesCommand(c.database, seedOr(arguments, c.seed), arguments.isSet(QStringLiteral("json")), c.out,
                             c.err);
}

} // namespace

Subcommand chancesCommand()
{
    Subcommand command;
    command.name = QStringLiteral("chances");
    command.usage = {QStringLiteral("chances [--seed N] [--json]")};
    command.summary = QStringLiteral(
        "Every number's count and wait against what fair drawings give, era by era, tested on 10,000 simulated fair "
        "histories; the prize odds and the expected value of a ticket.");
    command.options = {
        seedOption(QStringLiteral("The seed of the fair histories (default: a new one each run). The same seed gives "
                                  "the same figures.")),
        jsonOption(),
    };
    command.check = checkChances;
    command.run = runChances;
    return command;
}

} // namespace pbz
