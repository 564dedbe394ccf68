#pragma once

#include "store/PrizeEras.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <optional>

namespace pbz {

// "5+PB", "5", ..., "PB only".
QString prizeTierName(PrizeTier tier);

// The tier a ticket wins with `whites` white numbers matched and the Powerball matched or
// not; none for a ticket that wins nothing (0, 1 or 2 whites without the Powerball).
std::optional<PrizeTier> prizeTierFor(int whites, bool powerBall);

// How many of the `whiteRange` over 5 times `powerRange` possible tickets win `tier` in a
// game of five white balls from 1 to whiteRange and one Powerball from 1 to powerRange.
double winningTickets(PrizeTier tier, int whiteRange, int powerRange);

// Every possible ticket of that game: C(whiteRange, 5) × powerRange.
double possibleTickets(int whiteRange, int powerRange);

// The odds of a tier as N in "1 in N", and of any prize at all.
double tierOdds(PrizeTier tier, int whiteRange, int powerRange);
double anyPrizeOdds(int whiteRange, int powerRange);

// The largest amount of dollars the program takes for a prize, the jackpot or the ticket
// price: $10 billion, above any jackpot yet paid. Past it an amount is a slip ("1e300")
// that would turn every figure made of it into nonsense.
inline constexpr double MaxDollarAmount = 10'000'000'000.0;

// "$10,000,000,000" and "$0 to $10,000,000,000", for messages.
QString maxDollarText();
QString dollarRangeText();

// Whether `amount` lies from $0 to MaxDollarAmount (false for NaN and infinities).
bool isDollarAmount(double amount);

// What each tier pays and what a ticket costs, in dollars, in today's period of the game
// (the defaults are its published prizes; Double Play's Powerball alone $10, as one source
// gives it, where another says $7). Earlier periods pay their published prizes
// (drawingPrizes). The
// jackpot has no fixed amount: unset until the user enters one. Kept between runs with
// QSettings ("prizes/..." in ~/.config/quorvane/quorvane.ini).
struct PrizeTable {
    // The defaults, from the settings table (ProgramSettings.h).
    static std::array<double, PrizeTierCount> defaultFixed();
    static std::array<double, PrizeTierCount> defaultDoublePlay();
    static double defaultTicketPrice();

    std::optional<double> jackpot;
    // Indexed by PrizeTier; the jackpot's entry is unused.
    std::array<double, PrizeTierCount> fixed = defaultFixed();
    double ticketPrice = defaultTicketPrice();
    // What Double Play pays, indexed by PrizeTier: every tier fixed, the top one too.
    std::array<double, PrizeTierCount> doublePlay = defaultDoublePlay();

    double prize(PrizeTier tier) const { return fixed[static_cast<int>(tier)]; }
    double doublePlayPrize(PrizeTier tier) const { return doublePlay[static_cast<int>(tier)]; }
    // What a tier other than the jackpot pays with Power Play when `multiplier` was drawn:
    // Match 5 a fixed PowerPlayMatchFive, every other prize times the multiplier.
    double powerPlayPrize(PrizeTier tier, int multiplier) const;
    // What a tier pays: the jackpot amount for the jackpot (none until entered), else its
    // fixed prize.
    std::optional<double> amount(PrizeTier tier) const
    {
        return tier == PrizeTier::FivePlusPower ? jackpot : std::optional<double>(prize(tier));
    }
    // The kept table. A kept value that is no amount of dollars, or lies outside
    // dollarRangeText() (a ticket price of $0 too), is left out for its default, and
    // `problems` gets a sentence naming it.
    static PrizeTable load(QStringList *problems = nullptr);
    void save() const;
};

// What each add-on (Power Play, Double Play) adds to the price of a ticket, per drawing.
inline constexpr double AddOnPrice = 1;
// What Match 5 pays with Power Play, whatever the multiplier.
inline constexpr double PowerPlayMatchFive = 2'000'000;

// What a ticket cost and paid on one drawing date: the published prices and prizes of the
// period holding it, and in today's period the user's table in their place (its fixed
// prizes, ticket price and Double Play prizes; Power Play's rule stays the published one).
struct DrawingPrizes {
    const PrizeEra *era = nullptr; // nullptr only without a prize table: then no prize is known
    bool today = false;            // the user's table stands in for the published prizes
    double ticketPrice = 0;
    std::array<std::optional<double>, PrizeTierCount> fixed{}; // the jackpot's entry is empty
    std::optional<double> powerPlayPrice;                      // empty where Power Play was not sold
    std::optional<double> doublePlayPrice;                     // empty where Double Play was not sold
    std::array<double, PrizeTierCount> doublePlay{};

    // What a tier paid: none for the jackpot (never valued) or a prize no source gives.
    std::optional<double> prize(PrizeTier tier) const { return fixed[static_cast<int>(tier)]; }
    bool prizeKnown(PrizeTier tier) const { return tier == PrizeTier::FivePlusPower || prize(tier).has_value(); }
    // Whether what `tier` paid with Power Play depends on the multiplier drawn.
    bool powerPlayMultiplies(PrizeTier tier) const;
    // What `tier` paid with Power Play when `multiplier` was drawn (0: none known): the
    // period's fixed Power Play prize, or the prize times the multiplier. None for the
    // jackpot, where Power Play was not sold, for a prize not known, and for a multiplied
    // tier without a multiplier.
    std::optional<double> powerPlayPrize(PrizeTier tier, int multiplier) const;
};

// The prices and prizes of a drawing of `date`. `today` (the user's table) holds for
// today's period; a date before the game's first drawing takes the first period's.
DrawingPrizes drawingPrizes(const QDate &date, const PrizeTable &today);

// An amount of dollars as a user types it: digits with the locale's (or a plain) decimal
// point and thousands separators, a leading "$" and blanks allowed. None for anything
// else, a negative amount included.
std::optional<double> parseDollarAmount(const QString &text, const QLocale &locale);

// The expected value of one ticket in dollars: the sum over the tiers of prize × chance,
// less the price. Without a jackpot amount the jackpot counts as nothing.
double expectedTicketValue(const PrizeTable &prizes, int whiteRange, int powerRange);

} // namespace pbz
