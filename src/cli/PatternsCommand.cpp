#include "cli/PatternsCommand.h"

#include "cli/CommandOutput.h"
#include "patterns/PatternsReport.h"
#include "services/TextFormat.h"
#include "store/DrawingStore.h"

#include <QJsonDocument>

namespace pbz {

int runPatternsCommand(const QString &database, const QDate &since, quint64 seed, bool json, QIODevice &out,
                       QIODevice &err)
{
    const DrawingStore store(database);
    if (!store.exists()) {
        tellError(err, missingDatabaseMessage(database));
        return 1;
    }
    QString error;
    const std::optional<DrawingHistory> drawings = DrawingHistory::read(store, &error);
    if (!drawings) {
        tellError(err, error);
        return 1;
    }
    if (drawings->skipped() > 0)
        tellError(err, drawings->leftOutWarning());
    const PatternsHistory history = analysePatterns(*drawings, since);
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

} // namespace pbz
