#include "cli/CommandOutput.h"
#include "cli/CommandSupport.h"
#include "cli/SubcommandTable.h"
#include "services/TextFormat.h"
#include "store/DrawingHistory.h"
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

// What the check's figures are priced at, in the text and the JSON.
const char *const PricedAt = "at the prize and price of each drawing's date";

QJsonObject jsonWin(const TicketWin &w, const QJsonValue &prize, const std::array<int, 5> &whites, int powerBall)
{
    return QJsonObject{{QStringLiteral("date"), jsonDate(w.drawing.gameDate)},
                       {QStringLiteral("whites"), jsonWhites(whites)},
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
            {QStringLiteral("ticket"), QJsonObject{{QStringLiteral("whites"), jsonWhites(r.ticket.whites)},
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
        writeJsonDocument(out, root);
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

QString checkCheck(const SubcommandArguments &arguments)
{
    if (arguments.positional().size() != 6)
        return QStringLiteral("check needs six numbers: five white balls and the Powerball (found %1)")
            .arg(arguments.positional().size());
    if (arguments.isSet(QStringLiteral("since")) && !commandDate(arguments.value(QStringLiteral("since"))).isValid())
        return QStringLiteral("--since needs a date as YYYY-MM-DD or M/D/YYYY (found \"%1\")")
            .arg(arguments.value(QStringLiteral("since")));
    return {};
}

int runCheck(const SubcommandArguments &arguments, const SubcommandContext &c)
{
    return runCheckCommand(
        c.database, arguments.positional(), commandDate(arguments.value(QStringLiteral("since"))),
        TicketAddOns{arguments.isSet(QStringLiteral("power-play")), arguments.isSet(QStringLiteral("double-play"))},
        arguments.isSet(QStringLiteral("json")), c.out, c.err);
}

} // namespace

Subcommand checkCommand()
{
    Subcommand command;
    command.name = QStringLiteral("check");
    command.usage = {QStringLiteral("check W1 W2 W3 W4 W5 PB [--since DATE] [--power-play] [--double-play] [--json]")};
    command.summary = QStringLiteral(
        "Every stored drawing where the ticket wins a prize, the wins per tier, and what playing it in every drawing "
        "since DATE cost and won, with the add-ons if asked.");
    command.options = {
        {QStringLiteral("since"), QStringLiteral("DATE"),
         QStringLiteral("Play the ticket from this date on (YYYY-MM-DD or M/D/YYYY; default: the first stored "
                        "drawing).")},
        {QStringLiteral("power-play"), QString(),
         QStringLiteral("Play Power Play too ($1 more a drawing from 2001-03-07 on): every prize but the jackpot "
                        "times the drawing's multiplier.")},
        {QStringLiteral("double-play"), QString(),
         QStringLiteral("Play Double Play too ($1 more a drawing from 2021-08-23 on): the numbers against the Double "
                        "Play drawing, with its own prizes.")},
        jsonOption(),
    };
    command.check = checkCheck;
    command.run = runCheck;
    return command;
}

} // namespace pbz
