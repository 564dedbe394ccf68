#include "cli/TicketCommands.h"

#include "cli/CommandOutput.h"
#include "services/TextFormat.h"
#include "store/DrawingHistory.h"
#include "store/PickStore.h"
#include "tickets/Backtest.h"
#include "tickets/BacktestText.h"
#include "tickets/KeptPickText.h"
#include "tickets/Money.h"
#include "tickets/TicketCheck.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace pbz {

namespace {

QString grouped(qint64 value)
{
    return groupedCount(value, QLocale::c());
}

QJsonArray jsonNumbers(const std::array<int, 5> &whites)
{
    QJsonArray array;
    for (int w : whites)
        array.append(w);
    return array;
}

// An amount in JSON: dollars, or null where there is none (the jackpot, a prize not known).
QJsonValue jsonAmount(const std::optional<double> &amount)
{
    return amount ? QJsonValue(*amount) : QJsonValue(QJsonValue::Null);
}

// What the check's figures are priced at, in the text and the JSON.
const char *const PricedAt = "at the prize and price of each drawing's date";

void writeJson(QIODevice &out, const QJsonObject &root)
{
    out.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

QString gameText(const Game &game)
{
    return pbz::gameText(game.whiteMax, game.powerMax);
}

} // namespace

bool readHistory(const QString &database, DrawingHistory *history, QIODevice &err)
{
    const DrawingStore store(database);
    if (!store.exists()) {
        tellError(err, missingDatabaseMessage(database));
        return false;
    }
    QString error;
    std::optional<DrawingHistory> read = DrawingHistory::read(store, &error);
    if (!read) {
        tellError(err, error);
        return false;
    }
    *history = std::move(*read);
    for (const QString &warning : history->leftOutWarnings())
        tellError(err, warning);
    return true;
}

QDate commandDate(const QString &text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, QStringLiteral("M/d/yyyy"));
    return date;
}

namespace {

QJsonObject jsonWin(const TicketWin &w, const QJsonValue &prize, const std::array<int, 5> &whites, int powerBall)
{
    return QJsonObject{{QStringLiteral("date"), jsonDate(w.drawing.gameDate)},
                       {QStringLiteral("whites"), jsonNumbers(whites)},
                       {QStringLiteral("powerBall"), powerBall},
                       {QStringLiteral("whitesMatched"), w.whitesMatched},
                       {QStringLiteral("powerBallMatched"), w.powerMatched},
                       {QStringLiteral("tier"), prizeTierName(w.tier)},
                       {QStringLiteral("prize"), prize}};
}

QString drawingsCount(int n)
{
    return n == 1 ? QStringLiteral("1 drawing") : QStringLiteral("%1 drawings").arg(grouped(n));
}

} // namespace

int runCheckCommand(const QString &database, const QStringList &numbers, const QDate &since, TicketAddOns addOns,
                    bool json, QIODevice &out, QIODevice &err)
{
    DrawingHistory history;
    if (!readHistory(database, &history, err))
        return 1;
    if (history.isEmpty()) {
        tellError(err, QStringLiteral("the drawing database %1 holds no drawings to check the ticket against")
                           .arg(quotedPath(database)));
        return 1;
    }
    EntryTexts texts;
    for (int k = 0; k < 6; ++k)
        texts[k] = numbers.value(k);
    QString message;
    const std::optional<Ticket> ticket = readTicket(texts, history.currentGame(), &message);
    if (!ticket)
        return tellUsageError(err, message);

    const PrizeTable prizes = loadPrizes(err);
    const TicketCheckResult r = checkTicket(history.drawings(), *ticket, since, prizes, addOns);

    if (json) {
        QJsonArray wins;
        for (const TicketWin &w : r.wins) {
            QJsonObject win = jsonWin(w, jsonAmount(w.prize), w.drawing.whites, w.drawing.powerBall);
            if (addOns.powerPlay && powerPlaySold(w.drawing.gameDate)) {
                win.insert(QStringLiteral("powerPlayMultiplier"),
                           w.multiplier == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(w.multiplier));
                win.insert(QStringLiteral("powerPlayPrize"), jsonAmount(w.powerPlayPrize));
            }
            wins.append(win);
        }
        QJsonArray tiers;
        for (int i = 0; i < PrizeTierCount; ++i) {
            const auto tier = static_cast<PrizeTier>(i);
            tiers.append(QJsonObject{
                {QStringLiteral("tier"), prizeTierName(tier)},
                {QStringLiteral("wins"), r.tierWins[i]},
                {QStringLiteral("prizesWon"), tier == PrizeTier::FivePlusPower ? QJsonValue() : r.tierPrizes[i]},
                {QStringLiteral("winsPrizeNotKnown"), r.tierWinsNotKnown[i]}});
        }
        QJsonArray prices;
        for (const PricedDrawings &p : r.prices)
            prices.append(QJsonObject{{QStringLiteral("price"), p.price}, {QStringLiteral("drawings"), p.drawings}});
        QJsonObject root{
            {QStringLiteral("ticket"), QJsonObject{{QStringLiteral("whites"), jsonNumbers(r.ticket.whites)},
                                                   {QStringLiteral("powerBall"), r.ticket.powerBall}}},
            {QStringLiteral("whiteMax"), history.currentGame().whiteMax},
            {QStringLiteral("powerMax"), history.currentGame().powerMax},
            {QStringLiteral("since"), jsonDate(r.since)},
            {QStringLiteral("firstPlayed"), jsonDate(r.first)},
            {QStringLiteral("lastPlayed"), jsonDate(r.last)},
            {QStringLiteral("drawingsPlayed"), r.played},
            {QStringLiteral("drawingsNotPlayable"), r.unplayable},
            {QStringLiteral("wins"), wins},
            {QStringLiteral("tiers"), tiers},
            {QStringLiteral("pricedAt"), QLatin1String(PricedAt)},
            {QStringLiteral("ticketPrices"), prices},
            {QStringLiteral("cost"), r.cost},
            {QStringLiteral("fixedPrizesWon"), r.fixedPrizes},
            {QStringLiteral("winsPrizeNotKnown"), r.winsNotKnown},
            {QStringLiteral("jackpotsWon"), r.jackpots},
            {QStringLiteral("net"), r.net},
        };
        if (addOns.powerPlay)
            root.insert(QStringLiteral("powerPlay"),
                        QJsonObject{{QStringLiteral("drawingsPlayed"), r.powerPlayPlayed},
                                    {QStringLiteral("cost"), r.powerPlayCost},
                                    {QStringLiteral("drawingsNotKnown"), r.powerPlayNotKnown},
                                    {QStringLiteral("winsNotKnown"), r.powerPlayWinsNotKnown},
                                    {QStringLiteral("addedToFixedPrizes"), r.powerPlayExtra}});
        if (addOns.doublePlay) {
            QJsonArray dpWins;
            for (const TicketWin &w : r.doublePlayWins)
                dpWins.append(jsonWin(w, jsonAmount(w.prize), w.drawing.addOns.doublePlay->whites,
                                      w.drawing.addOns.doublePlay->powerBall));
            QJsonArray dpTiers;
            for (int i = 0; i < PrizeTierCount; ++i) {
                const auto tier = static_cast<PrizeTier>(i);
                dpTiers.append(QJsonObject{{QStringLiteral("tier"), prizeTierName(tier)},
                                           {QStringLiteral("wins"), r.doublePlayTierWins[i]},
                                           {QStringLiteral("prize"), prizes.doublePlayPrize(tier)}});
            }
            root.insert(QStringLiteral("doublePlay"),
                        QJsonObject{{QStringLiteral("drawingsPlayed"), r.doublePlayPlayed},
                                    {QStringLiteral("cost"), r.doublePlayCost},
                                    {QStringLiteral("drawingsNotKnown"), r.doublePlayNotKnown},
                                    {QStringLiteral("wins"), dpWins},
                                    {QStringLiteral("tiers"), dpTiers},
                                    {QStringLiteral("prizesWon"), r.doublePlayPrizes}});
        }
        writeJson(out, root);
        return 0;
    }

    const QString sinceText = r.since.isValid() ? r.since.toString(Qt::ISODate) : QStringLiteral("the start");
    QStringList played;
    if (addOns.powerPlay)
        played << QStringLiteral("Power Play");
    if (addOns.doublePlay)
        played << QStringLiteral("Double Play");
    QString text =
        QStringLiteral("Ticket %1 (%2)%3\n\n")
            .arg(numbersText(r.ticket.whites, r.ticket.powerBall), gameText(history.currentGame()),
                 played.isEmpty() ? QString() : QStringLiteral(", with ") + played.join(QStringLiteral(" and ")));
    text += QStringLiteral("Drawings where it wins a prize, since %1: %2\n").arg(sinceText).arg(r.prizeWins());
    if (!r.wins.isEmpty()) {
        const auto row = [&](const QString &date, const QString &drawn, const QString &tier, const QString &prize,
                             const QString &powerPlay) {
            QString line = QStringLiteral("  %1  %2  %3  %4")
                               .arg(date.leftJustified(10), drawn.leftJustified(21), tier.leftJustified(7), prize);
            if (addOns.powerPlay)
                line = line.leftJustified(56) + QStringLiteral("  ") + powerPlay;
            return line.trimmed().prepend(QStringLiteral("  ")) + u'\n';
        };
        text += row(QStringLiteral("Date"), QStringLiteral("Drawn"), QStringLiteral("Tier"), QStringLiteral("Prize"),
                    QStringLiteral("With Power Play"));
        for (const TicketWin &w : r.wins)
            text += row(w.drawing.gameDate.toString(Qt::ISODate), numbersText(w.drawing.whites, w.drawing.powerBall),
                        prizeTierName(w.tier), winPrizeText(w), powerPlayWinText(w));
    }
    text += QStringLiteral("\nWins per tier:\n  %1  %2  %3\n")
                .arg(QStringLiteral("Tier").leftJustified(7), QStringLiteral("Wins").rightJustified(6),
                     QStringLiteral("Won").rightJustified(12));
    for (int i = 0; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        QString won = tier == PrizeTier::FivePlusPower ? QStringLiteral("jackpot") : dollarText(r.tierPrizes[i]);
        QString line = QStringLiteral("  %1  %2  %3")
                           .arg(prizeTierName(tier).leftJustified(7))
                           .arg(r.tierWins[i], 6)
                           .arg(won.rightJustified(12));
        if (r.tierWinsNotKnown[i] > 0)
            line += QStringLiteral("  (%1 prize not known)").arg(r.tierWinsNotKnown[i]);
        text += line + u'\n';
    }
    if (addOns.doublePlay) {
        text += QStringLiteral("\nDouble Play drawings where it wins a prize, since %1: %2\n")
                    .arg(sinceText)
                    .arg(r.doublePlayWins.size());
        if (!r.doublePlayWins.isEmpty()) {
            text += QStringLiteral("  %1  %2  %3  %4\n")
                        .arg(QStringLiteral("Date").leftJustified(10),
                             QStringLiteral("Double Play drawn").leftJustified(21),
                             QStringLiteral("Tier").leftJustified(7), QStringLiteral("Prize"));
            for (const TicketWin &w : r.doublePlayWins) {
                const DoublePlayNumbers &dp = *w.drawing.addOns.doublePlay;
                text += QStringLiteral("  %1  %2  %3  %4\n")
                            .arg(w.drawing.gameDate.toString(Qt::ISODate),
                                 numbersText(dp.whites, dp.powerBall).leftJustified(21),
                                 prizeTierName(w.tier).leftJustified(7), winPrizeText(w));
            }
        }
        text += QStringLiteral("Double Play drawings known: %1 of the %2 played.\n")
                    .arg(grouped(r.doublePlayPlayed - r.doublePlayNotKnown), grouped(r.doublePlayPlayed));
    }
    text += QStringLiteral("\nPlayed every drawing since %1, %2:\n").arg(sinceText, QLatin1String(PricedAt));
    text += QStringLiteral("  Tickets bought    %1\n").arg(grouped(r.played));
    text += QStringLiteral("  Cost              %1").arg(dollarText(r.cost));
    QStringList costParts;
    if (!r.prices.isEmpty())
        costParts << ticketPricesText(r.prices, QLocale::c());
    if (addOns.powerPlay)
        costParts
            << QStringLiteral("Power Play %1 in %2").arg(dollarText(r.powerPlayCost), drawingsCount(r.powerPlayPlayed));
    if (addOns.doublePlay)
        costParts << QStringLiteral("Double Play %1 in %2")
                         .arg(dollarText(r.doublePlayCost), drawingsCount(r.doublePlayPlayed));
    if (!costParts.isEmpty())
        text += QStringLiteral(" (%1)").arg(costParts.join(QStringLiteral("; ")));
    text += u'\n';
    text += QStringLiteral("  Fixed prizes won  %1").arg(dollarText(r.fixedPrizes));
    if (addOns.powerPlay)
        text += QStringLiteral(" (Power Play added %1)").arg(dollarText(r.powerPlayExtra));
    text += u'\n';
    if (addOns.doublePlay)
        text += QStringLiteral("  Double Play won   %1\n").arg(dollarText(r.doublePlayPrizes));
    text += QStringLiteral("  Jackpots won      %1 (counted, not valued)\n").arg(r.jackpots);
    text += QStringLiteral("  Net               %1\n").arg(dollarText(r.net));
    if (const QString notKnown = prizesNotKnownText(r, QLocale::c()); !notKnown.isEmpty())
        text += notKnown + u'\n';
    if (const PrizeEra *today = currentPrizeEra())
        text += QStringLiteral("Drawings from %1 on are priced by your prize table; earlier ones by the published "
                               "prizes of their date.\n")
                    .arg(today->first.toString(Qt::ISODate));
    if (addOns.powerPlay && r.powerPlayNotKnown > 0)
        text +=
            QStringLiteral("Power Play not known: %1 with no multiplier stored; %2 in them %3 counted at the "
                           "plain prize.\n")
                .arg(drawingsCount(r.powerPlayNotKnown))
                .arg(r.powerPlayWinsNotKnown == 1 ? QStringLiteral("the 1 prize won")
                                                  : QStringLiteral("the %1 prizes won").arg(r.powerPlayWinsNotKnown))
                .arg(r.powerPlayWinsNotKnown == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (addOns.doublePlay && r.doublePlayNotKnown > 0)
        text += QStringLiteral("Double Play not known: %1 with no Double Play drawing stored; what it won there is not "
                               "counted, its cost is.\n")
                    .arg(drawingsCount(r.doublePlayNotKnown));
    if (r.unplayable > 0)
        text += QStringLiteral("%1 drawings under earlier rules, whose ranges these numbers do not fit, were not "
                               "played.\n")
                    .arg(grouped(r.unplayable));
    out.write(text.toUtf8());
    return 0;
}

int runPicksCommand(const QString &database, bool json, QIODevice &out, QIODevice &err)
{
    const PickStore picks(database);
    if (!DrawingStore(database).exists()) {
        tellError(err, missingDatabaseMessage(database));
        return 1;
    }
    if (!QFileInfo(database).isFile()) {
        tellError(err, missingFileText(database));
        return 1;
    }
    QString error;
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
            const auto tier = keptPickTier(p);
            const QJsonValue prize = jsonAmount(keptPickPrize(p, prizes));
            QJsonObject pick{
                {QStringLiteral("id"), p.id},
                {QStringLiteral("pickedAt"), p.pickedAt.toString(Qt::ISODate)},
                {QStringLiteral("kind"), pickKindName(p.kind)},
                {QStringLiteral("drawingDate"), jsonDate(p.drawingDate)},
                {QStringLiteral("whites"), jsonNumbers(p.whites)},
                {QStringLiteral("powerBall"), p.powerBall},
                {QStringLiteral("scored"), p.scored()},
                {QStringLiteral("drawn"),
                 p.drawn ? QJsonValue(QJsonObject{{QStringLiteral("whites"), jsonNumbers(p.drawn->whites)},
                                                  {QStringLiteral("powerBall"), p.drawn->powerBall}})
                         : QJsonValue(QJsonValue::Null)},
                {QStringLiteral("whitesMatched"), p.whitesMatched ? QJsonValue(*p.whitesMatched) : QJsonValue()},
                {QStringLiteral("powerBallMatched"), p.powerMatched ? QJsonValue(*p.powerMatched) : QJsonValue()},
                {QStringLiteral("tier"), tier ? QJsonValue(prizeTierName(*tier)) : QJsonValue()},
                {QStringLiteral("prize"), prize},
            };
            // What it would have won with each add-on its drawing sold, where that is known.
            if (p.scored() && p.drawn && powerPlaySold(p.drawingDate)) {
                const int multiplier = p.drawn->addOns.powerPlay;
                const auto withPowerPlay = keptPickPowerPlayPrize(p, prizes);
                pick.insert(QStringLiteral("powerPlay"),
                            QJsonObject{{QStringLiteral("multiplier"), multiplier == 0 ? QJsonValue() : multiplier},
                                        {QStringLiteral("prize"), !tier ? QJsonValue(0) : jsonAmount(withPowerPlay)}});
            }
            if (p.scored() && p.drawn && doublePlaySold(p.drawingDate)) {
                QJsonValue doublePlay;
                if (const auto &dp = p.drawn->addOns.doublePlay) {
                    const auto dpTier = keptPickDoublePlayTier(p);
                    doublePlay = QJsonObject{
                        {QStringLiteral("whites"), jsonNumbers(dp->whites)},
                        {QStringLiteral("powerBall"), dp->powerBall},
                        {QStringLiteral("tier"), dpTier ? QJsonValue(prizeTierName(*dpTier)) : QJsonValue()},
                        {QStringLiteral("prize"),
                         dpTier ? drawingPrizes(p.drawingDate, prizes).doublePlay[static_cast<int>(*dpTier)] : 0.0}};
                }
                pick.insert(QStringLiteral("doublePlay"), doublePlay);
            }
            array.append(pick);
        }
        writeJson(out, QJsonObject{{QStringLiteral("picks"), array}});
        return 0;
    }

    const auto waiting = std::count_if(kept.begin(), kept.end(), [](const KeptPick &p) { return !p.scored(); });
    QString text = QStringLiteral("Kept picks: %1 (%2 waiting for the drawing)\n").arg(kept.size()).arg(waiting);
    if (!kept.isEmpty()) {
        // The add-on columns only when a pick's drawing sold an add-on.
        const bool addOns = std::any_of(kept.begin(), kept.end(), [&](const KeptPick &p) {
            return !keptPickPowerPlayText(p, prizes).isEmpty() || !keptPickDoublePlayText(p, prizes).isEmpty();
        });
        const auto line = [&](const QStringList &cells) {
            QString l = QStringLiteral("  %1  %2  %3  %4  %5  %6  %7")
                            .arg(cells[0].leftJustified(19), cells[1].leftJustified(10), cells[2].leftJustified(10),
                                 cells[3].leftJustified(21), cells[4].leftJustified(21), cells[5].leftJustified(7),
                                 addOns ? cells[6].leftJustified(23) : cells[6]);
            if (addOns)
                l += QStringLiteral("  %1  %2").arg(cells[7].leftJustified(15), cells[8]);
            return l.trimmed().prepend(QStringLiteral("  ")) + u'\n';
        };
        text += line({QStringLiteral("Picked"), QStringLiteral("Kind"), QStringLiteral("Drawing"),
                      QStringLiteral("Numbers"), QStringLiteral("Drawn"), QStringLiteral("Matched"),
                      QStringLiteral("Result"), QStringLiteral("With Power Play"), QStringLiteral("Double Play")});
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
        writeJson(out, QJsonObject{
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

} // namespace pbz
