#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "store/DrawingHistory.h"
#include "tickets/Backtest.h"
#include "tickets/BacktestText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include "tickets/Backtest.h"

namespace pbz {

namespace {

int runBacktestCommand(const QString &database, quint64 seed, bool json, QIODevice &out, QIODevice &err)
{
    DrawingHistory history;
    if (!readHistory(database, &history, err))
        return 1;
    const BacktestResult r = runBacktest(history, seed);
    if (!r.ok) {
        tellError(err, r.error);
        return 1;
    }
    const double chancePower = 1.0 / r.game.powerMax;

    if (json) {
        // Below the predictions the intervals need, every bound is null.
        const bool intervals = backtestIntervalsHold(r);
        const auto bound = [&](double value) { return intervals ? QJsonValue(value) : QJsonValue(); };
        const auto method = [&](const MethodFigures &m) {
            QJsonObject tiers;
            for (int i = 0; i < PrizeTierCount; ++i)
                tiers.insert(prizeTierName(static_cast<PrizeTier>(i)), m.tierHits[i]);
            return QJsonObject{{QStringLiteral("meanMatches"), m.meanMatches},
                               {QStringLiteral("meanMatchesLow"), bound(m.matchesInterval.low)},
                               {QStringLiteral("meanMatchesHigh"), bound(m.matchesInterval.high)},
                               {QStringLiteral("prizeHits"), m.prizeHits},
                               {QStringLiteral("hitRate"), m.hitRate},
                               {QStringLiteral("hitRateLow"), bound(m.hitInterval.low)},
                               {QStringLiteral("hitRateHigh"), bound(m.hitInterval.high)},
                               {QStringLiteral("powerBallHits"), m.powerHits},
                               {QStringLiteral("tierHits"), tiers}};
        };
        writeJsonDocument(out,
                          QJsonObject{
                              {QStringLiteral("seed"), QString::number(r.seed)},
                              {QStringLiteral("whiteMax"), r.game.whiteMax},
                              {QStringLiteral("powerMax"), r.game.powerMax},
                              {QStringLiteral("warmup"), r.warmup},
                              {QStringLiteral("predictions"), r.predictions},
                              {QStringLiteral("firstDrawing"), jsonDate(r.first)},
                              {QStringLiteral("lastDrawing"), jsonDate(r.last)},
                              {QStringLiteral("superPick"), method(r.superPick)},
                              {QStringLiteral("quickPick"), method(r.quickPick)},
                              {QStringLiteral("chance"), QJsonObject{{QStringLiteral("meanMatches"), r.chanceMatches},
                                                                     {QStringLiteral("hitRate"), r.chanceHitRate},
                                                                     {QStringLiteral("powerBallRate"), chancePower}}},
                              {QStringLiteral("difference"),
                               QJsonObject{{QStringLiteral("meanMatches"), r.matchesDifference},
                                           {QStringLiteral("meanMatchesLow"), bound(r.matchesDifferenceInterval.low)},
                                           {QStringLiteral("meanMatchesHigh"), bound(r.matchesDifferenceInterval.high)},
                                           {QStringLiteral("hitRate"), r.hitDifference},
                                           {QStringLiteral("hitRateLow"), bound(r.hitDifferenceInterval.low)},
                                           {QStringLiteral("hitRateHigh"), bound(r.hitDifferenceInterval.high)}}},
                              {QStringLiteral("verdict"), r.verdict},
                          });
        return 0;
    }

    QString text = QStringLiteral("Backtest of Super Pick against Quick Pick, seed %1\n").arg(r.seed);
    text += QStringLiteral("Current game: %1\n").arg(gameText(r.game));
    text += QStringLiteral("Drawings predicted: %1, %2 to %3 (the game's first %4 drawings only feed the history)\n\n")
                .arg(grouped(r.predictions))
                .arg(r.first.toString(Qt::ISODate), r.last.toString(Qt::ISODate))
                .arg(r.warmup);
    const auto row = [](const BacktestFigureRow &f) {
        return QStringLiteral("  %1  %2  %3  %4\n")
            .arg(f.caption.leftJustified(32), f.superPick.leftJustified(16), f.quickPick.leftJustified(16), f.chance);
    };
    text += row({QString(), QStringLiteral("Super Pick"), QStringLiteral("Quick Pick"), QStringLiteral("Chance")});
    for (const BacktestFigureRow &f : backtestFigureRows(r))
        text += row(f);
    text += QStringLiteral("  (chance: the share, or the count expected in %1)\n\n")
                .arg(backtestDrawingsText(r.predictions, QLocale::c()));
    text += backtestDifferenceText(r) + QLatin1Char('\n');
    text += QStringLiteral("\n%1\n").arg(r.verdict);
    out.write(text.toUtf8());
    return 0;
}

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
