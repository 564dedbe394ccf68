/*
 * Answers the stats subcommand by scanning the whole drawing history into one AnalysisState and
 * reporting from it. runStats must let ScanHistory finish before it asks for the four row lists,
 * because these are read from the state the scan fills. The same lists and dates then go out as
 * JSON or as text. Rows the scan skipped cause a warning on err and leave the exit status at 0,
 * while a missing database or a failed scan returns 1.
 */
#include "cli/CommandOutput.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "stats/NumberRows.h"
#include "stats/PBMain.h"
#include "store/DrawingStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pbz {

namespace {

// A date not later than zeroDate() stands for no date and gives an empty text.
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

// Makes one table with its title, after a blank line that sets it off from the text before. The
// rows keep the order in which they are given, so the caller's title has to match that order.
QString textRows(const QString &title, const QString &numberCaption, const QVector<NumberRow> &rows)
{
    QString text = QStringLiteral("\n%1\n%2  %3  %4\n")
                       .arg(title, numberCaption.leftJustified(9), QStringLiteral("Won").rightJustified(4),
                            QStringLiteral("Last drawn"));
    for (const NumberRow &r : rows) {
        // A number that has not come up holds a date no later than zeroDate(), which would mislead
        // if printed.
        const QString last = r.lastDrawn > zeroDate() ? r.lastDrawn.toString(Qt::ISODate) : QStringLiteral("never");
        // The number is set right in 6 places and then padded to the 9 of its caption: 7 becomes
        // five spaces, the digit and three spaces. The count fills the 4 places of "Won".
        text += QStringLiteral("%1  %2  %3\n")
                    .arg(QString::number(r.number).rightJustified(6).leftJustified(9))
                    .arg(r.count, 4)
                    .arg(last);
    }
    return text;
}

QString checkStats(const SubcommandArguments &arguments)
{
    return noArgumentsProblem(QStringLiteral("stats"), arguments);
}

int runStats(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    const DrawingStore store(c.database);
    if (!store.exists()) {
        tellError(c.err, missingDatabaseMessage(c.database));
        return 1;
    }
    AnalysisState state;
    // The command offers no --seed, so the run's own seed is used as it comes.
    RandomSource random(c.seed);
    const ScanResult scan = ScanHistory(state, store, c.today, random);
    if (!scan.ok) {
        tellError(c.err, scan.error);
        return 1;
    }
    if (scan.skipped > 0)
        tellError(
            c.err,
            QStringLiteral("warning: %1; the first one is %2").arg(rowsLeftOutText(scan.skipped), scan.firstSkipped));

    // With no drawings counted, the state's dates mean nothing. Both are then left invalid, which
    // gives null in the JSON, and the text says "none" instead of calling isoOrEmpty.
    const bool any = state.HistoryGameCount > 0;
    const QDate first = any ? state.FirstGameDate : QDate();
    const QDate last = any ? state.LastGameDate : QDate();
    const QVector<NumberRow> whiteHistory = whiteHistoryRows(state);
    const QVector<NumberRow> powerHistory = powerHistoryRows(state);
    const QVector<NumberRow> whiteOverdue = whiteOverdueRows(state);
    const QVector<NumberRow> powerOverdue = powerOverdueRows(state);

    if (arguments.isSet(QStringLiteral("json"))) {
        // The row lists are nested by ball and then by order, so "history" and "overdue" hold rows
        // of the same shape.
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
        c.out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
        return 0;
    }

    // The first arg call fills %1 with the count; the second fills both dates at once.
    QString text =
        QStringLiteral("Drawings: %1\nFirst drawing: %2\nLast drawing: %3\n")
            .arg(state.HistoryGameCount)
            .arg(any ? isoOrEmpty(first) : QStringLiteral("none"), any ? isoOrEmpty(last) : QStringLiteral("none"));
    text += textRows(QStringLiteral("White balls, most drawn first:"), QStringLiteral("Number"), whiteHistory);
    text += textRows(QStringLiteral("Powerballs, most drawn first:"), QStringLiteral("Powerball"), powerHistory);
    text += textRows(QStringLiteral("White balls, longest undrawn first:"), QStringLiteral("Number"), whiteOverdue);
    text += textRows(QStringLiteral("Powerballs, longest undrawn first:"), QStringLiteral("Powerball"), powerOverdue);
    c.out.write(text.toUtf8());
    return 0;
}

} // namespace

Subcommand statsCommand()
{
    Subcommand command;
    command.name = QStringLiteral("stats");
    command.usage = {QStringLiteral("stats [--json]")};
    command.summary = QStringLiteral("The drawing count, the first and last drawing dates, and every number's count "
                                     "and last-drawn date, most drawn first and longest undrawn first.");
    command.options = {jsonOption()};
    command.check = checkStats;
    command.run = runStats;
    return command;
}

} // namespace pbz
