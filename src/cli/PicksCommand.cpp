/*
 * Answers the picks subcommand. runPicks hands the parsed arguments to runPicksCommand, which
 * makes sure the database is there, has the pick store score the waiting picks, and then reads the
 * list, so that it shows the newest results. The list goes to out as JSON or as a text table,
 * after every step that can fail; a failure on the way writes its message to err and returns 1.
 * picksCommand ties the check and the run function together as the command's row in the table.
 */
#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "store/DrawingHistory.h"
#include "store/PickStore.h"
#include "tickets/KeptPickText.h"
#include "tickets/Money.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace pbz {

namespace {

int runPicksCommand(const QString &database, bool json, QIODevice &out, QIODevice &err)
{
    const PickStore picks(database);
    if (!DrawingStore(database).exists()) {
        tellError(err, missingDatabaseMessage(database));
        return 1;
    }
    // The path must name a regular file before scoring is tried; a folder, for example, ends the
    // run here.
    if (!QFileInfo(database).isFile()) {
        tellError(err, missingFileText(database));
        return 1;
    }
    QString error;
    // Scoring comes before list, so a pick whose drawing has been stored since the last run
    // already shows its result. A failure here does not end the run by itself: unless the database
    // is in use, it becomes a warning and the picks are listed as they stand.
    if (!picks.scorePending(&error)) {
        // Waiting a second time to list would only say the same again.
        if (error == inUseMessage(database)) {
            tellError(err, error);
            return 1;
        }
        tellError(err, QStringLiteral("warning: %1").arg(error));
    }
    QVector<KeptPick> kept;
    if (!picks.list(&kept, &error)) {
        tellError(err, error);
        return 1;
    }
    const PrizeTable prizes = loadPrizes(err);

    if (json) {
        QJsonArray array;
        for (const KeptPick &p : kept) {
            // A pick without a tier gets null for it, both while it waits and when it won nothing;
            // the "scored" field tells the two apart.
            const auto tier = keptPickTier(p);
            const QJsonValue prize = jsonAmount(keptPickPrize(p, prizes));
            QJsonObject pick{
                {QStringLiteral("id"), p.id},
                {QStringLiteral("pickedAt"), p.pickedAt.toString(Qt::ISODate)},
                {QStringLiteral("kind"), pickKindName(p.kind)},
                {QStringLiteral("drawingDate"), jsonDate(p.drawingDate)},
                {QStringLiteral("whites"), jsonWhites(p.whites)},
                {QStringLiteral("powerBall"), p.powerBall},
                {QStringLiteral("scored"), p.scored()},
                {QStringLiteral("drawn"),
                 p.drawn ? QJsonValue(QJsonObject{{QStringLiteral("whites"), jsonWhites(p.drawn->whites)},
                                                  {QStringLiteral("powerBall"), p.drawn->powerBall}})
                         : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("whitesMatched"), p.whitesMatched ? QJsonValue(*p.whitesMatched) : QJsonValue()},
                {QStringLiteral("powerBallMatched"), p.powerMatched ? QJsonValue(*p.powerMatched) : QJsonValue()},
                {QStringLiteral("tier"), tier ? QJsonValue(prizeTierName(*tier)) : QJsonValue()},
                {QStringLiteral("prize"), prize},
            };
            // What it would have won with each add-on its drawing sold, where that is known.
            if (p.scored() && p.drawn && powerPlaySold(p.drawingDate)) {
                // A multiplier of 0 means that none is stored for the drawing, and is written as
                // null.
                const int multiplier = p.drawn->addOns.powerPlay;
                const auto withPowerPlay = keptPickPowerPlayPrize(p, prizes);
                // Without a tier the prize is a plain 0, because no multiplier could change it.
                // With a tier the amount may still be null, which means not known rather than
                // nothing won.
                pick.insert(QStringLiteral("powerPlay"),
                            QJsonObject{{QStringLiteral("multiplier"), multiplier == 0 ? QJsonValue() : multiplier},
                                        {QStringLiteral("prize"), !tier ? QJsonValue(0) : jsonAmount(withPowerPlay)}});
            }
            if (p.scored() && p.drawn && doublePlaySold(p.drawingDate)) {
                // Starts as null and stays so when the drawing sold Double Play but its numbers
                // are not stored. A pick that is not scored, or whose drawing did not sell it, has
                // no "doublePlay" key at all.
                QJsonValue doublePlay;
                if (const auto &dp = p.drawn->addOns.doublePlay) {
                    // The Double Play tier is worked out apart from the main one, so a pick can
                    // win in either drawing alone. The tier's enum value is the index into the
                    // prize array, and no tier gives 0.
                    const auto dpTier = keptPickDoublePlayTier(p);
                    doublePlay = QJsonObject{
                        {QStringLiteral("whites"), jsonWhites(dp->whites)},
                        {QStringLiteral("powerBall"), dp->powerBall},
                        {QStringLiteral("tier"), dpTier ? QJsonValue(prizeTierName(*dpTier)) : QJsonValue()},
                        {QStringLiteral("prize"),
                         dpTier ? drawingPrizes(p.drawingDate, prizes).doublePlay[static_cast<int>(*dpTier)] : 0.0}};
                }
                pick.insert(QStringLiteral("doublePlay"), doublePlay);
            }
            array.append(pick);
        }
        writeJsonDocument(out, QJsonObject{{QStringLiteral("picks"), array}});
        return 0;
    }

    const auto waiting = std::count_if(kept.begin(), kept.end(), [](const KeptPick &p) { return !p.scored(); });
    QString text = QStringLiteral("Kept picks: %1 (%2 waiting for the drawing)\n").arg(kept.size()).arg(waiting);
    if (!kept.isEmpty()) {
        // The add-on columns only when a pick's drawing sold an add-on.
        const bool addOns = std::any_of(kept.begin(), kept.end(), [&](const KeptPick &p) {
            return !keptPickPowerPlayText(p, prizes).isEmpty() || !keptPickDoublePlayText(p, prizes).isEmpty();
        });
        // Lays out one row, for the header and the picks alike, so the widths are set in one
        // place. It expects nine cells; the last two are left out when no pick has add-on text.
        const auto line = [&](const QStringList &cells) {
            QString l = QStringLiteral("  %1  %2  %3  %4  %5  %6  %7")
                            .arg(cells[0].leftJustified(19), cells[1].leftJustified(10), cells[2].leftJustified(10),
                                 cells[3].leftJustified(21), cells[4].leftJustified(21), cells[5].leftJustified(7),
                                 addOns ? cells[6].leftJustified(23) : cells[6]);
            // The result cell is padded only when more columns follow it.
            if (addOns)
                l += QStringLiteral("  %1  %2").arg(cells[7].leftJustified(15), cells[8]);
            // Trimming drops the blanks that empty last cells leave behind, but takes the indent
            // too, so the indent is put back.
            return l.trimmed().prepend(QStringLiteral("  ")) + u'\n';
        };
        text += line({QStringLiteral("Picked"), QStringLiteral("Kind"), QStringLiteral("Drawing"),
                      QStringLiteral("Numbers"), QStringLiteral("Drawn"), QStringLiteral("Matched"),
                      QStringLiteral("Result"), QStringLiteral("With Power Play"), QStringLiteral("Double Play")});
        // A scored pick must carry both match values, since they are read here without a test of
        // their own.
        for (const KeptPick &p : kept)
            text += line({p.pickedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), pickKindName(p.kind),
                          p.drawingDate.toString(Qt::ISODate), numbersText(p.whites, p.powerBall),
                          p.drawn ? numbersText(p.drawn->whites, p.drawn->powerBall) : QStringLiteral("-"),
                          p.scored() ? matchText(*p.whitesMatched, *p.powerMatched) : QStringLiteral("-"),
                          keptPickResultText(p, prizes), keptPickPowerPlayText(p, prizes),
                          keptPickDoublePlayText(p, prizes)});
    }
    out.write(text.toUtf8());
    return 0;
}

QString checkPicks(const SubcommandArguments &arguments)
{
    return noArgumentsProblem(QStringLiteral("picks"), arguments);
}

int runPicks(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runPicksCommand(c.database, arguments.isSet(QStringLiteral("json")), c.out, c.err);
}

} // namespace

Subcommand picksCommand()
{
    Subcommand command;
    command.name = QStringLiteral("picks");
    command.usage = {QStringLiteral("picks [--json]")};
    command.summary = QStringLiteral("Every kept Quick Pick and Super Pick with its result.");
    command.options = {jsonOption()};
    command.check = checkPicks;
    command.run = runPicks;
    return command;
}

} // namespace pbz
