#pragma once

#include "stats/PrizeTiers.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace pbz {

// The cash value (the lump sum paid instead of the advertised annuity) as a share of the
// advertised jackpot, when no cash value is given: an estimate.
inline constexpr double DefaultCashRatio = 0.45;
// The tax rate taken off the jackpot and every prize above TaxFreePrizeLimit, unless told.
inline constexpr double DefaultTaxRate = 0.37;
// Prizes up to this amount are counted whole; above it the tax rate is taken off.
inline constexpr double TaxFreePrizeLimit = 600;
// The tickets sold for a drawing when not given: SalesBase plus SalesPerJackpotDollar for
// each dollar of the advertised jackpot. A straight line rising with the jackpot, so that
// the expected return rises with the jackpot too and its break-even point is one number.
inline constexpr double SalesBase = 10'000'000;
inline constexpr double SalesPerJackpotDollar = 0.15;
// The most tickets the program takes for a drawing.
inline constexpr double MaxTicketsSold = 10'000'000'000.0;
// The smallest advertised jackpot the program takes: below a dollar an amount is a slip.
inline constexpr double MinJackpot = 1;
// The 10x Power Play ball is drawn only while the advertised jackpot is at most this.
inline constexpr double TenTimesJackpotLimit = 150'000'000;

// The Power Play multipliers and how many of the drawn balls carry each: 42 balls without
// the 10x ball, 43 with it.
struct PowerPlayBall {
    int multiplier;
    int balls;        // without the 10x ball
    int ballsWithTen; // with it
};
inline constexpr std::array<PowerPlayBall, 5> PowerPlayBalls{{
    {2, 24, 24},
    {3, 13, 13},
    {4, 3, 3},
    {5, 2, 2},
    {10, 0, 1},
}};

// What the figures are computed from.
struct TicketValueInputs {
    int whiteRange = 69;
    int powerRange = 26;
    double jackpot = 0;                // the advertised jackpot, MinJackpot or more; 0: none (counts as nothing)
    std::optional<double> cashValue;   // the lump sum, at most the jackpot; else estimated
    std::optional<double> ticketsSold; // for the drawing; else estimated from the jackpot
    double taxRate = DefaultTaxRate;   // from 0 to 1
    PrizeTable prizes;                 // the fixed prizes, Double Play's and the ticket price
};

// The inputs of a ticket's value that are neither the prize table's nor the game's: none
// is estimated unless left out.
struct TicketValueAssumptions {
    std::optional<double> cashValue;
    std::optional<double> ticketsSold;
    double taxRate = DefaultTaxRate;
};

// The inputs for the prize table (its jackpot, 0 while none is entered), the game and the
// assumptions.
TicketValueInputs ticketValueInputs(const PrizeTable &prizes, int whiteRange, int powerRange,
                                    const TicketValueAssumptions &assumptions);

// One part of a ticket: what it costs and what it pays back on average, after tax.
struct PartValue {
    double price = 0;
    double expectedReturn = 0;
    double net() const { return expectedReturn - price; }
};

// The advertised jackpot at which a part's expected return first reaches its price, or
// none with the reason in a sentence.
struct BreakEven {
    std::optional<double> jackpot;
    // Without a break-even jackpot: what the expected return approaches as the jackpot
    // grows without end, when that is below the price (sales estimated); none when it
    // merely stays below the price up to MaxDollarAmount.
    std::optional<double> limit;
    QString sentence;
};

// Every figure of a ticket's value at one jackpot.
struct TicketValue {
    TicketValueInputs inputs;
    double cashValue = 0;
    bool cashEstimated = false;
    double cashRatio = 0; // cash value over advertised jackpot, used at every jackpot of the search
    double ticketsSold = 0;
    bool salesEstimated = false;
    double jackpotChance = 0;   // of one ticket: 1 in possibleTickets
    double jackpotAfterTax = 0; // the cash value after tax
    double otherWinners = 0;    // the expected number of other winning tickets (λ)
    double shareFactor = 1;     // what share of the jackpot one winning ticket expects: E[1/(1+K)]
    double jackpotShare = 0;    // jackpotAfterTax × shareFactor
    double jackpotReturn = 0;   // jackpotChance × jackpotShare
    double fixedReturn = 0;     // the base ticket's other prizes, after tax
    double fixedFaceValue = 0;  // the same before tax: the figure the lottery publishes
    // What each tier of the base ticket returns, the jackpot's (jackpotReturn) first.
    std::array<double, PrizeTierCount> tierReturns{};
    bool tenTimesInPlay = false;
    PartValue base;       // the ticket itself
    PartValue powerPlay;  // the extra the add-on pays over the base prizes
    PartValue doublePlay; // the second drawing's own prizes
    PartValue whole;      // the ticket with both add-ons
    BreakEven baseBreakEven;
    BreakEven wholeBreakEven;
    QStringList assumptions;
};

// The first fault of the inputs in a sentence (a jackpot under MinJackpot, a cash value
// above the jackpot, a rate outside 0 to 100%, ...), or an empty text.
QString ticketValueInputError(const TicketValueInputs &inputs);

// The inputs as typed, checked alike for the window and the value command: each gives the
// value, or none with *error set to one sentence that quotes the text and says what is
// taken. An empty text is refused too; where an input may be left out, the caller asks
// first.
std::optional<double> readJackpot(const QString &text, const QLocale &locale, QString *error);
std::optional<double> readCashValue(const QString &text, const QLocale &locale, QString *error);
std::optional<double> readTicketsSold(const QString &text, const QLocale &locale, QString *error);
std::optional<double> readTaxRate(const QString &text, QString *error);

// The figures of good inputs (see ticketValueInputError). A jackpot of 0 counts the
// jackpot as nothing, as the prize odds do while none is entered.
TicketValue ticketValue(const TicketValueInputs &inputs);

// The same inputs at face value: every prize whole and untaxed, the jackpot paid at its
// advertised amount and never shared (no tax, a cash value of the whole jackpot, no other
// ticket sold). ticketValue() of them is what the prizes say a ticket returns.
TicketValueInputs faceValueInputs(TicketValueInputs inputs);

// E[1/(1+K)] for K ~ Poisson(lambda): (1 - e^-lambda) / lambda, exact for tiny lambda and 1
// at lambda = 0.
double expectedShareOfOne(double lambda);

// SalesBase + SalesPerJackpotDollar × jackpot.
double estimatedTicketsSold(double jackpot);

// A prize after tax: whole up to TaxFreePrizeLimit, less `taxRate` above it.
double afterTax(double prize, double taxRate);

// Whether the 10x Power Play ball is drawn at this advertised jackpot.
bool tenTimesInPlay(double jackpot);

// A tax rate as typed: "37%" is a percentage; a plain number is a fraction of the prize
// below 1 ("0.37") and a percentage from 1 up ("37"). None for anything else or a rate
// outside 0 to 100%. The result is a fraction from 0 to 1.
std::optional<double> parseTaxRate(const QString &text);

// A number of tickets as typed: a whole number, thousands separators allowed, from 0 to
// MaxTicketsSold. None for anything else.
std::optional<double> parseTicketCount(const QString &text, const QLocale &locale);

} // namespace pbz
