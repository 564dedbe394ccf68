#pragma once

#include "entry/EntryChecks.h"
#include "stats/PrizeTiers.h"
#include "store/Drawing.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace pbz {

// A ticket: five different white numbers and a Powerball, in the order given.
struct Ticket {
    std::array<int, 5> whites{};
    int powerBall = 0;
};

// Checks six texts (five white numbers, then the Powerball) of a ticket for `game`: box by
// box, each must be a whole number as an import reads one ("7", "07", "+7"; not "7.0")
// and lie in the entry dialog's range; then the dialog's duplicate check. The first
// failing box and its message, the dialog's own where it has one.
EntryCheck checkTicketBoxes(const EntryTexts &texts, const Game &game);

// Reads a ticket with checkTicketBoxes: `message` is empty and the ticket set when the
// texts pass, else `message` says why not.
std::optional<Ticket> readTicket(const EntryTexts &texts, const Game &game, QString *message);

// Whether every number of the ticket lies in the ranges of `game` (a ticket of today's
// game could not be played under older rules with fewer balls).
bool fitsGame(const Ticket &ticket, const Game &game);

// The add-ons a ticket is played with, each $1 more a drawing where it was sold.
struct TicketAddOns {
    bool powerPlay = false;
    bool doublePlay = false;
};

// One stored drawing where the ticket wins a prize (in the main drawing or, for a
// Double Play win, in that drawing's Double Play drawing).
struct TicketWin {
    Drawing drawing;
    int whitesMatched = 0;
    bool powerMatched = false;
    PrizeTier tier = PrizeTier::PowerOnly;
    // What the tier paid on that drawing's date; none for the jackpot (never valued) and
    // for a prize no source gives.
    std::optional<double> prize;
    // With Power Play, of a main win where it was sold: the multiplier drawn (0: none
    // stored) and what the tier paid with it; none for the jackpot, and where it depends
    // on a multiplier that is not stored ("not known").
    int multiplier = 0;
    std::optional<double> powerPlayPrize;
};

// The tier a ticket wins against five white balls and a Powerball, if any, and the match.
std::optional<TicketWin> ticketWin(const Ticket &ticket, const Drawing &drawing, const std::array<int, 5> &whites,
                                   int powerBall);

// How many drawings were played at one ticket price.
struct PricedDrawings {
    double price = 0;
    int drawings = 0;
};

// A ticket checked against every drawing on or after `since`, as if it had been played
// in each of them at the prize and price of each drawing's date.
struct TicketCheckResult {
    Ticket ticket;
    QDate since;             // the first day counted: the given date, or the first drawing's
    QDate first, last;       // the first and the last drawing played (invalid when none)
    int played = 0;          // drawings the ticket was played in: one ticket each
    int unplayable = 0;      // drawings on or after `since` under rules the ticket does not fit
    QVector<TicketWin> wins; // oldest first
    std::array<int, PrizeTierCount> tierWins{};
    // Dollars won in each tier (with Power Play, when played), and the wins of each tier
    // whose prize is not known, left out of every total.
    std::array<double, PrizeTierCount> tierPrizes{};
    std::array<int, PrizeTierCount> tierWinsNotKnown{};
    int winsNotKnown = 0;           // main wins below the jackpot whose prize is not known
    QVector<PricedDrawings> prices; // the drawings played at each ticket price, first played first
    double cost = 0;                // every ticket at its date's price, and the add-ons
    double fixedPrizes = 0; // every prize of the main drawings won but the jackpot (with Power Play's, when played)
    int jackpots = 0;       // counted, never valued
    double net = 0;         // fixedPrizes + doublePlayPrizes - cost

    TicketAddOns addOns;
    // Power Play: the drawings it was bought for (from its first drawing on), those of
    // them whose prizes depend on a multiplier that is not stored ("Power Play not
    // known"), the prize wins whose Power Play prize is not known (valued at the plain
    // prize), and what Power Play added to the fixed prizes.
    int powerPlayPlayed = 0;
    int powerPlayNotKnown = 0;
    int powerPlayWinsNotKnown = 0;
    double powerPlayExtra = 0;
    double powerPlayCost = 0;
    // Double Play: the drawings it was bought for (from its first drawing on), those of
    // them without a stored Double Play drawing, its wins (oldest first) and prizes.
    int doublePlayPlayed = 0;
    int doublePlayNotKnown = 0;
    QVector<TicketWin> doublePlayWins;
    std::array<int, PrizeTierCount> doublePlayTierWins{};
    double doublePlayPrizes = 0;
    double doublePlayCost = 0;
    double addOnCost = 0; // each add-on of each drawing it was bought for, at its price

    int prizeWins() const { return static_cast<int>(wins.size()); }
};

// Checks `ticket` against the drawings (oldest first) dated on or after `since` (every
// drawing when `since` is invalid), each at the prices and prizes of its date
// (drawingPrizes; `prizes`, the user's table, for today's period). A drawing of an era
// whose ranges the ticket does not fit is not played and is counted in `unplayable`. A
// ticket equal to a drawing (white numbers in any order, the same Powerball) wins the
// jackpot there. A win whose prize is not known is listed without an amount and counted
// in `winsNotKnown`. With the add-ons, each drawing where an add-on was sold costs its
// price more: Power Play pays its period's rule (the prize times the drawing's multiplier,
// or a fixed amount), and Double Play plays the same numbers against the drawing's Double
// Play drawing with its own prizes.
TicketCheckResult checkTicket(const QVector<Drawing> &drawings, const Ticket &ticket, const QDate &since,
                              const PrizeTable &prizes, TicketAddOns addOns = {});

} // namespace pbz
