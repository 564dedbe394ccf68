/*
 * Works out what a ticket pays back on average at a given jackpot, and the jackpot at which that
 * average first covers its price. Typed texts go through the read functions, which hand back a
 * number or an error sentence; the numbers are gathered with the prize table into one set of
 * inputs. ticketValue() then derives every figure from those inputs alone: the jackpot's part
 * after cash share, tax and sharing, the fixed prizes, and the two add-ons. It does not check its
 * inputs, so ticketValueInputError() belongs before it. The break-even search reruns the same
 * formulas at other jackpots, which is why the cash share and the sales rule are kept as rules and
 * not only as amounts.
 */
#include "tickets/TicketValue.h"

#include "tickets/Money.h"
#include "tickets/TicketValueText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace pbz {

namespace {

// The chance of one ticket, as winning tickets over possible tickets. The base prizes, Power Play
// and Double Play all use it with the same ranges, so a change here moves every expected return.
double tierChance(PrizeTier tier, int whiteRange, int powerRange)
{
    return winningTickets(tier, whiteRange, powerRange) / possibleTickets(whiteRange, powerRange);
}

// What Power Play adds on average over the base prizes, with or without the 10x ball.
double powerPlayExtra(const TicketValueInputs &in, bool withTen)
{
    // The number of balls in the drum is the divisor of the average below: the table gives 43 with
    // the 10x ball and 42 without it.
    int balls = 0;
    for (const PowerPlayBall &b : PowerPlayBalls)
        balls += withTen ? b.ballsWithTen : b.balls;
    double extra = 0;
    // Starts at 1 because tier 0 is the jackpot, which Power Play does not multiply.
    for (int i = 1; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        const double base = afterTax(in.prizes.prize(tier), in.taxRate);
        // Tax is taken from each multiplied prize before averaging, not from the average, because
        // multiplying can lift a prize over the tax-free limit: $100 is kept whole, but paid as
        // $1,000 it leaves $630 at a rate of 0.37.
        double multiplied = 0;
        for (const PowerPlayBall &b : PowerPlayBalls)
            multiplied += (withTen ? b.ballsWithTen : b.balls) *
                          afterTax(in.prizes.powerPlayPrize(tier, b.multiplier), in.taxRate);
        // The base prize is subtracted because the base ticket already counts it; without that,
        // the whole ticket would count each fixed prize twice.
        extra += tierChance(tier, in.whiteRange, in.powerRange) * (multiplied / balls - base);
    }
    return extra;
}

// The smallest advertised jackpot in whole dollars from $0 to MaxDollarAmount at which
// value() reaches price. value() never falls between two of `breaks` (the points where the tax or the 10x
// ball changes), so each stretch is searched by halving.
std::optional<double> firstJackpotReaching(const std::function<double(double)> &value, double price,
                                           std::vector<double> breaks)
{
    // The fixed prizes alone can cover the price, and then no jackpot is needed.
    if (value(0) >= price)
        return 0.0;
    // Adding the upper bound closes the last stretch, so the search covers the full range even
    // when no break is given.
    breaks.push_back(MaxDollarAmount);
    std::sort(breaks.begin(), breaks.end());
    double from = 0;
    for (const double to : breaks) {
        // Passes over repeated breaks, which would make an empty stretch, and breaks beyond the
        // largest amount, which a very small cash share can produce.
        if (to <= from || to > MaxDollarAmount)
            continue;
        // Testing only the end of the stretch is enough because the value does not fall inside it,
        // so its end is its highest point. This relies on the caller listing every jackpot at
        // which the value can drop.
        if (value(to) >= price) {
            // The smallest whole dollar that reaches the price: value(low) < price <= value(high).
            double low = std::floor(from);
            double high = to;
            while (high - low > 1) {
                const double middle = std::floor(low + (high - low) / 2);
                (value(middle) >= price ? high : low) = middle;
            }
            return high;
        }
        // The value at this break is still below the price, so the next stretch can start from it.
        // Just past the break the value may be lower still, when the tax sets in or the 10x ball
        // leaves.
        from = to;
    }
    return std::nullopt;
}

// Picks one of three outcomes in order: a break-even jackpot was found, the return levels off at a
// known limit, or it merely stays below the price within the searched range. The jackpot and the
// limit must therefore be set before this is called.
QString breakEvenSentence(const QString &part, double price, const BreakEven &b, const TicketValueInputs &in)
{
    // Estimated sales are quoted at the break-even jackpot, not at the jackpot of the inputs,
    // since that is the figure the search used there.
    if (b.jackpot) {
        const QString sales = in.ticketsSold
                                  ? QStringLiteral("%1 tickets sold, as given").arg(ticketCountText(*in.ticketsSold))
                                  : QStringLiteral("%1 tickets sold, as estimated at that jackpot")
                                        .arg(ticketCountText(estimatedTicketsSold(*b.jackpot)));
        return QStringLiteral("%1 expected return reaches its price of %2 at an advertised jackpot of %3 (with "
                              "the same cash share and tax, and %4).")
            .arg(part, dollarText(price), dollarText(*b.jackpot), sales);
    }
    if (b.limit)
        return QStringLiteral("%1 expected return never reaches its price of %2: the larger the jackpot, the "
                              "more tickets are sold and the more often it is shared, so the expected return only "
                              "approaches %3.")
            .arg(part, dollarText(price), perTicketText(*b.limit));
    return QStringLiteral("%1 expected return stays below its price of %2 at every advertised jackpot up to %3.")
        .arg(part, dollarText(price), dollarText(MaxDollarAmount));
}

} // namespace

// The average of 1/(1+K) when K other winners follow a Poisson law. With a mean of 1 a winner
// expects about 0.632 of the jackpot.
double expectedShareOfOne(double lambda)
{
    // With no other winner expected the formula would be 0/0; its limit there is the whole
    // jackpot.
    if (lambda <= 0)
        return 1;
    // expm1 keeps its precision near zero. For a mean of 1e-20, 1 - exp(-m) would round to 0 and
    // give a share of 0 instead of 1.
    return -std::expm1(-lambda) / lambda;
}

// At a jackpot of $100,000,000 this gives 10,000,000 + 15,000,000 = 25,000,000 tickets.
double estimatedTicketsSold(double jackpot)
{
    return SalesBase + SalesPerJackpotDollar * jackpot;
}

// Above the limit the rate applies to the entire prize, not just the excess: at 0.37, $600 stays
// $600 but $601 becomes $378.63. That drop is why the break-even search must treat the limit as a
// break.
double afterTax(double prize, double taxRate)
{
    return prize > TaxFreePrizeLimit ? prize * (1 - taxRate) : prize;
}

// The limit itself still counts as in play, so the break at that jackpot belongs to the stretch
// below it.
bool tenTimesInPlay(double jackpot)
{
    return jackpot <= TenTimesJackpotLimit;
}

// Returns at the first fault, so later checks may rely on earlier ones: the cash value is compared
// with the jackpot only once both are known to be valid amounts.
QString ticketValueInputError(const TicketValueInputs &in)
{
    // Written as a negated comparison so that a NaN fails too. A jackpot of 0 is refused here,
    // although ticketValue() accepts it as no jackpot entered.
    if (!(in.jackpot >= MinJackpot) || !isDollarAmount(in.jackpot))
        return QStringLiteral("The advertised jackpot must be from %1 to %2.")
            .arg(dollarText(MinJackpot), dollarText(MaxDollarAmount));
    if (in.cashValue && !isDollarAmount(*in.cashValue))
        return QStringLiteral("The cash value must be an amount from %1.").arg(dollarRangeText());
    if (in.cashValue && *in.cashValue > in.jackpot)
        return QStringLiteral("The cash value of %1 is more than the advertised jackpot of %2; the cash value is "
                              "the smaller lump sum paid instead of the annuity.")
            .arg(dollarText(*in.cashValue), dollarText(in.jackpot));
    if (in.ticketsSold && !(*in.ticketsSold >= 0 && *in.ticketsSold <= MaxTicketsSold))
        return QStringLiteral("The tickets sold must be a whole number from 0 to %1.")
            .arg(ticketCountText(MaxTicketsSold));
    if (!(in.taxRate >= 0 && in.taxRate <= 1))
        return QStringLiteral("The tax rate must be from 0 to 100%.");
    return {};
}

// The error text is written only on failure; on success *error keeps whatever it held before.
std::optional<double> readJackpot(const QString &text, const QLocale &locale, QString *error)
{
    const std::optional<double> amount = parseDollarAmount(text, locale);
    if (amount && *amount >= MinJackpot && isDollarAmount(*amount))
        return amount;
    *error = QStringLiteral("\"%1\" is not an advertised jackpot. The jackpot is an amount of dollars from %2 to "
                            "%3, such as $500,000,000.")
                 .arg(text.trimmed(), dollarText(MinJackpot), dollarText(MaxDollarAmount));
    return std::nullopt;
}

// Checks the amount on its own. That it does not exceed the jackpot is checked in
// ticketValueInputError(), where both are known.
std::optional<double> readCashValue(const QString &text, const QLocale &locale, QString *error)
{
    const std::optional<double> amount = parseDollarAmount(text, locale);
    if (amount && isDollarAmount(*amount))
        return amount;
    *error = QStringLiteral("\"%1\" is not a cash value. The cash value is an amount of dollars from %2; without "
                            "one it is estimated at %3 of the jackpot.")
                 .arg(text.trimmed(), dollarRangeText(), shareText(DefaultCashRatio));
    return std::nullopt;
}

std::optional<double> readTicketsSold(const QString &text, const QLocale &locale, QString *error)
{
    if (const std::optional<double> count = parseTicketCount(text, locale))
        return count;
    *error = QStringLiteral("\"%1\" is not a number of tickets. The tickets sold are a whole number from 0 to %2; "
                            "without one they are estimated from the jackpot.")
                 .arg(text.trimmed(), ticketCountText(MaxTicketsSold));
    return std::nullopt;
}

std::optional<double> readTaxRate(const QString &text, QString *error)
{
    if (const std::optional<double> rate = parseTaxRate(text))
        return rate;
    *error = QStringLiteral("\"%1\" is not a tax rate. The tax rate is from 0 to 100%, such as 37, 37% or 0.37.")
                 .arg(text.trimmed());
    return std::nullopt;
}

// Cash value and sales are passed on still unset when they were left out, so that ticketValue()
// can estimate them and report that it did.
TicketValueInputs ticketValueInputs(const PrizeTable &prizes, int whiteRange, int powerRange,
                                    const TicketValueAssumptions &assumptions)
{
    TicketValueInputs in;
    in.whiteRange = whiteRange;
    in.powerRange = powerRange;
    in.jackpot = prizes.jackpot.value_or(0);
    in.cashValue = assumptions.cashValue;
    in.ticketsSold = assumptions.ticketsSold;
    in.taxRate = assumptions.taxRate;
    in.prizes = prizes;
    return in;
}

// The cash value has to be set, not cleared, or it would be estimated at 0.45 of the jackpot. Zero
// tickets sold makes the expected number of other winners 0 and so the share 1.
TicketValueInputs faceValueInputs(TicketValueInputs in)
{
    in.taxRate = 0;
    in.cashValue = in.jackpot;
    in.ticketsSold = 0;
    return in;
}

TicketValue ticketValue(const TicketValueInputs &in)
{
    TicketValue v;
    v.inputs = in;
    const int w = in.whiteRange;
    const int p = in.powerRange;
    v.cashEstimated = !in.cashValue;
    v.cashValue = in.cashValue.value_or(in.jackpot * DefaultCashRatio);
    // The ratio is what the search applies to other jackpots. A given cash value with a jackpot of
    // 0 has no ratio, so 1 is used, which also avoids dividing by zero; face value inputs without
    // a jackpot take this path.
    v.cashRatio = !in.cashValue ? DefaultCashRatio : in.jackpot > 0 ? *in.cashValue / in.jackpot : 1;
    v.salesEstimated = !in.ticketsSold;
    v.ticketsSold = in.ticketsSold.value_or(estimatedTicketsSold(in.jackpot));
    v.jackpotChance = tierChance(PrizeTier::FivePlusPower, w, p);
    v.jackpotAfterTax = afterTax(v.cashValue, in.taxRate);
    // With ranges of 69 and 26 there are 292,201,338 possible tickets, so 25,000,000 sold give
    // about 0.0856 other winners and a share factor near 0.958.
    v.otherWinners = v.ticketsSold * v.jackpotChance;
    v.shareFactor = expectedShareOfOne(v.otherWinners);
    v.jackpotShare = v.jackpotAfterTax * v.shareFactor;
    v.jackpotReturn = v.jackpotChance * v.jackpotShare;
    v.tierReturns[0] = v.jackpotReturn;
    for (int i = 1; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        v.tierReturns[i] = tierChance(tier, w, p) * afterTax(in.prizes.prize(tier), in.taxRate);
        v.fixedReturn += v.tierReturns[i];
        // Summed without tax beside the taxed return, so the two differ only by prizes above the
        // tax-free limit.
        v.fixedFaceValue += tierChance(tier, w, p) * in.prizes.prize(tier);
    }
    double doublePlay = 0;
    // Starts at 0, unlike the loop above: Double Play's top tier pays a fixed prize that is not
    // shared, so it is averaged like the others.
    for (int i = 0; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        doublePlay += tierChance(tier, w, p) * afterTax(in.prizes.doublePlayPrize(tier), in.taxRate);
    }
    // Both figures are needed whatever the current jackpot is, because the search tries jackpots
    // on both sides of the 10x limit.
    const double extraWithTen = powerPlayExtra(in, true);
    const double extraWithout = powerPlayExtra(in, false);
    v.tenTimesInPlay = tenTimesInPlay(in.jackpot);

    v.base = {in.prizes.ticketPrice, v.fixedReturn + v.jackpotReturn};
    v.powerPlay = {AddOnPrice, v.tenTimesInPlay ? extraWithTen : extraWithout};
    v.doublePlay = {AddOnPrice, doublePlay};
    v.whole = {v.base.price + v.powerPlay.price + v.doublePlay.price,
               v.base.expectedReturn + v.powerPlay.expectedReturn + v.doublePlay.expectedReturn};

    // The same cash share, tax and rule for the tickets sold at any other jackpot.
    const auto baseAt = [&](double jackpot) {
        // Given sales stay the same at every jackpot tried; otherwise they are estimated anew for
        // each, so a larger jackpot is also shared more.
        const double sold = in.ticketsSold.value_or(estimatedTicketsSold(jackpot));
        const double chance = v.jackpotChance;
        return v.fixedReturn + chance * afterTax(v.cashRatio * jackpot, in.taxRate) * expectedShareOfOne(sold * chance);
    };
    const auto wholeAt = [&](double jackpot) {
        return baseAt(jackpot) + (tenTimesInPlay(jackpot) ? extraWithTen : extraWithout) + doublePlay;
    };
    std::vector<double> taxBreak;
    // Tax starts when the cash value, not the advertised jackpot, passes the limit: at a ratio of
    // 0.45 that is a jackpot of about $1,333.33. A ratio of 0 never gets there and would divide by
    // zero.
    if (v.cashRatio > 0)
        taxBreak.push_back(TaxFreePrizeLimit / v.cashRatio);
    std::vector<double> wholeBreaks = taxBreak;
    // Only the whole ticket includes Power Play, so only its value can drop where the 10x ball
    // leaves.
    wholeBreaks.push_back(TenTimesJackpotLimit);
    v.baseBreakEven.jackpot = firstJackpotReaching(baseAt, v.base.price, taxBreak);
    v.wholeBreakEven.jackpot = firstJackpotReaching(wholeAt, v.whole.price, wholeBreaks);
    // With sales growing with the jackpot, the jackpot's part tends to (1 - tax) × cash
    // share / SalesPerJackpotDollar: when that leaves a part below its price, it never
    // breaks even at any jackpot.
    if (!in.ticketsSold) {
        // For very large jackpots the sharing factor nears one over the expected other winners,
        // and the jackpot chance cancels out. With a tax of 0.37 and a cash share of 0.45 the
        // limit is 0.63 × 0.45 / 0.15 = $1.89 per ticket. With given sales there is no such limit,
        // as the return keeps growing.
        const double jackpotLimit = (1 - in.taxRate) * v.cashRatio / SalesPerJackpotDollar;
        const double baseLimit = v.fixedReturn + jackpotLimit;
        // Uses the extra without the 10x ball, since the limit concerns jackpots far above the one
        // at which that ball is withdrawn.
        const double wholeLimit = baseLimit + extraWithout + doublePlay;
        // A limit above the price is not recorded: the return would then reach the price at some
        // jackpot beyond the searched range, so "never" would be untrue.
        if (!v.baseBreakEven.jackpot && baseLimit <= v.base.price)
            v.baseBreakEven.limit = baseLimit;
        if (!v.wholeBreakEven.jackpot && wholeLimit <= v.whole.price)
            v.wholeBreakEven.limit = wholeLimit;
    }
    v.baseBreakEven.sentence =
        breakEvenSentence(QStringLiteral("The base ticket's"), v.base.price, v.baseBreakEven, in);
    v.wholeBreakEven.sentence = breakEvenSentence(QStringLiteral("With Power Play and Double Play, the whole ticket's"),
                                                  v.whole.price, v.wholeBreakEven, in);

    const QString odds = ticketCountText(possibleTickets(w, p));
    v.assumptions = {
        QStringLiteral("The odds are those of the current game: five white balls from 1 to %1 and a Powerball "
                       "from 1 to %2, a jackpot chance of 1 in %3. Double Play has the same odds.")
            .arg(w)
            .arg(p)
            .arg(odds),
        v.cashEstimated
            ? QStringLiteral("The jackpot is taken as its cash value, the lump sum paid instead of the advertised "
                             "annuity. Not given, it is estimated at %1 of the advertised jackpot: %2. This is an "
                             "estimate; the real share follows interest rates.")
                  .arg(shareText(DefaultCashRatio), dollarText(v.cashValue))
            : QStringLiteral("The jackpot is taken as its cash value of %1, as given: %2 of the advertised "
                             "jackpot, the same share at every jackpot of the break-even search.")
                  .arg(dollarText(v.cashValue), shareText(v.cashRatio)),
        QStringLiteral("A tax of %1 is taken off the jackpot and off every prize above %2, in the base game, "
                       "Power Play and Double Play alike; prizes of %2 or less are counted whole. Real taxes "
                       "depend on where the winner lives and on the rest of their income.")
            .arg(shareText(in.taxRate), dollarText(TaxFreePrizeLimit)),
        v.salesEstimated
            ? QStringLiteral("Not given, the tickets sold for the drawing are estimated from the advertised "
                             "jackpot as %1 plus %2 for each dollar of it: %3. This is an estimate; real sales "
                             "depend on more than the jackpot.")
                  .arg(ticketCountText(SalesBase), QString::number(SalesPerJackpotDollar),
                       ticketCountText(v.ticketsSold))
            : QStringLiteral("%1 tickets are sold for the drawing, as given, and as many at every jackpot of the "
                             "break-even search.")
                  .arg(ticketCountText(v.ticketsSold)),
        QStringLiteral("Every other ticket is taken as picked at random, so the number of other jackpot winners "
                       "follows a Poisson law with a mean of the tickets sold times the jackpot chance (%1 here), "
                       "and a winning ticket expects the jackpot after tax times (1 - e^-m)/m of it. Numbers "
                       "people like to pick are shared more often than that.")
            .arg(QString::number(v.otherWinners, 'f', 4)),
        QStringLiteral("Power Play multiplies every prize but the jackpot by the multiplier drawn, and Match 5 "
                       "pays a fixed %1 with it. The multiplier is drawn from 43 balls with a 10x ball while the "
                       "advertised jackpot is %2 or less, else from 42 balls: %3. Its expected return is what it "
                       "adds over the base prizes.")
            .arg(dollarText(PowerPlayMatchFive), dollarText(TenTimesJackpotLimit),
                 v.tenTimesInPlay ? QStringLiteral("the 10x ball is in play at this jackpot")
                                  : QStringLiteral("the 10x ball is not in play at this jackpot")),
        QStringLiteral("Double Play is a second drawing of the same numbers with fixed prizes of its own; none "
                       "of them is shared."),
        QStringLiteral("An expected return is what a part pays back on average over a very great many tickets, "
                       "not what one ticket pays: nearly every ticket wins less than its price."),
    };
    return v;
}

std::optional<double> parseTaxRate(const QString &text)
{
    // Takes no sign, so negative rates do not match, and only a point as the decimal mark,
    // whatever the user's locale.
    static const QRegularExpression number(QStringLiteral("^([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\s*(%?)$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const double value = m.captured(1).toDouble();
    // A percent sign decides first, then the size: "0.5%" gives 0.005, "0.5" gives 0.5, and "1"
    // gives 0.01, not the whole prize.
    const double rate = !m.captured(2).isEmpty() || value >= 1 ? value / 100 : value;
    // Catches what the pattern lets through, such as "150", which becomes 1.5.
    if (!(rate >= 0 && rate <= 1))
        return std::nullopt;
    return rate;
}

std::optional<double> parseTicketCount(const QString &text, const QLocale &locale)
{
    // The dollar parser is reused below for its handling of separators, so an amount of money has
    // to be turned away first.
    if (text.trimmed().startsWith(u'$'))
        return std::nullopt;
    const std::optional<double> n = parseDollarAmount(text, locale);
    // A fraction such as 2.5 is refused, not rounded.
    if (!n || *n != std::floor(*n) || *n > MaxTicketsSold)
        return std::nullopt;
    return n;
}

} // namespace pbz
