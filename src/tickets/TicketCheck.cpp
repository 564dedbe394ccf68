#include "tickets/TicketCheck.h"

#include "store/PickStore.h"
#include "store/WholeNumber.h"

namespace pbz {

EntryCheck checkTicketBoxes(const EntryTexts &texts, const Game &game)
{
    // Box by box, the first that is not a whole number (read as an import reads one) or
    // fails the entry dialog's range check; then the dialog's duplicate check.
    const EntryCheck dialog = checkEntryBoxes(texts, game);
    for (int box = 0; box < 6; ++box) {
        if (!parseWholeNumber(texts[box])) {
            EntryCheck check;
            check.problem = EntryCheck::Problem::Range;
            check.box = box;
            check.message = QStringLiteral("%1 \"%2\" is not a whole number")
                                .arg(box < 5 ? QStringLiteral("Ball # %1:").arg(box + 1) : QStringLiteral("PowerBall:"),
                                     texts[box].trimmed());
            return check;
        }
        if (dialog.problem == EntryCheck::Problem::Range && dialog.box == box)
            return dialog;
    }
    return dialog;
}

std::optional<Ticket> readTicket(const EntryTexts &texts, const Game &game, QString *message)
{
    const EntryCheck check = checkTicketBoxes(texts, game);
    if (message)
        *message = check.message;
    if (!check.passed())
        return std::nullopt;
    const Drawing numbers = entryDrawing(QDate(), texts);
    return Ticket{numbers.whites, numbers.powerBall};
}

bool fitsGame(const Ticket &ticket, const Game &game)
{
    return pbz::fitsGame(ticket.whites, ticket.powerBall, game);
}

std::optional<TicketWin> ticketWin(const Ticket &ticket, const Drawing &drawing, const std::array<int, 5> &whites,
                                   int powerBall)
{
    const int matched = whiteMatches(ticket.whites, whites);
    const bool power = ticket.powerBall == powerBall;
    const std::optional<PrizeTier> tier = prizeTierFor(matched, power);
    if (!tier)
        return std::nullopt;
    TicketWin win;
    win.drawing = drawing;
    win.whitesMatched = matched;
    win.powerMatched = power;
    win.tier = *tier;
    return win;
}

TicketCheckResult checkTicket(const QVector<Drawing> &drawings, const Ticket &ticket, const QDate &since,
                              const PrizeTable &prizes, TicketAddOns addOns)
{
    TicketCheckResult result;
    result.ticket = ticket;
    result.addOns = addOns;
    result.since = since.isValid() ? since : (drawings.isEmpty() ? QDate() : drawings.front().gameDate);
    for (const Drawing &d : drawings) {
        if (since.isValid() && d.gameDate < since)
            continue;
        if (!fitsGame(ticket, storedEraOf(d.gameDate).game)) {
            ++result.unplayable;
            continue;
        }
        const DrawingPrizes paid = drawingPrizes(d.gameDate, prizes);
        ++result.played;
        if (!result.first.isValid())
            result.first = d.gameDate;
        result.last = d.gameDate;
        result.cost += paid.ticketPrice;
        const auto priced = std::find_if(result.prices.begin(), result.prices.end(),
                                         [&](const PricedDrawings &p) { return p.price == paid.ticketPrice; });
        if (priced == result.prices.end())
            result.prices.push_back({paid.ticketPrice, 1});
        else
            ++priced->drawings;

        const bool powerPlay = addOns.powerPlay && paid.powerPlayPrice.has_value();
        const int multiplier = d.addOns.powerPlay;
        if (powerPlay) {
            ++result.powerPlayPlayed;
            result.powerPlayCost += *paid.powerPlayPrice;
            bool multiplies = false;
            for (int i = 1; i < PrizeTierCount; ++i)
                multiplies = multiplies || paid.powerPlayMultiplies(static_cast<PrizeTier>(i));
            if (multiplies && multiplier == 0)
                ++result.powerPlayNotKnown;
        }
        if (addOns.doublePlay && paid.doublePlayPrice) {
            ++result.doublePlayPlayed;
            result.doublePlayCost += *paid.doublePlayPrice;
            if (const auto &dp = d.addOns.doublePlay) {
                if (auto win = ticketWin(ticket, d, dp->whites, dp->powerBall)) {
                    const int t = static_cast<int>(win->tier);
                    win->prize = paid.doublePlay[t];
                    result.doublePlayWins.push_back(*win);
                    ++result.doublePlayTierWins[t];
                    result.doublePlayPrizes += paid.doublePlay[t];
                }
            } else {
                ++result.doublePlayNotKnown;
            }
        }
        std::optional<TicketWin> win = ticketWin(ticket, d, d.whites, d.powerBall);
        if (!win)
            continue;
        const int t = static_cast<int>(win->tier);
        ++result.tierWins[t];
        if (powerPlay)
            win->multiplier = multiplier;
        if (win->tier == PrizeTier::FivePlusPower) {
            ++result.jackpots;
        } else if (!paid.prize(win->tier)) {
            ++result.winsNotKnown;
            ++result.tierWinsNotKnown[t];
        } else {
            win->prize = paid.prize(win->tier);
            double prize = *win->prize;
            if (powerPlay) {
                win->powerPlayPrize = paid.powerPlayPrize(win->tier, multiplier);
                if (win->powerPlayPrize) {
                    result.powerPlayExtra += *win->powerPlayPrize - prize;
                    prize = *win->powerPlayPrize;
                } else {
                    ++result.powerPlayWinsNotKnown;
                }
            }
            result.fixedPrizes += prize;
            result.tierPrizes[t] += prize;
        }
        result.wins.push_back(*win);
    }
    result.addOnCost = result.powerPlayCost + result.doublePlayCost;
    result.cost += result.addOnCost;
    result.net = result.fixedPrizes + result.doublePlayPrizes - result.cost;
    return result;
}

} // namespace pbz
