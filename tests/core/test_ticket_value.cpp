#include "tickets/TicketValue.h"
#include "tickets/TicketValueText.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace pbz;

namespace {

// Today's game: 292,201,338 tickets. Worked out by hand, prize × winning tickets after a
// 37% tax on prizes above $600:
//   base fixed prizes: 630,000×25 + 31,500×320 + 100×8,000 + 100×20,160 + 7×504,000
//                      + 7×416,640 + 4×3,176,880 + 4×7,624,512 = 78,296,048
//   Double Play:       6,300,000×1 + 315,000×25 + 31,500×320 + 500×8,000 + 500×20,160
//                      + 20×504,000 + 20×416,640 + 10×3,176,880 + 10×7,624,512 = 164,761,720
// Power Play's extra over the base prizes, per tier: Match 5 630,000 (2,000,000 after tax
// less 630,000); 4+PB 31,500 × (mean multiplier - 1), the mean 119/43 with the 10x ball and
// 109/42 without; the $100 and $7 prizes untaxed except $100 × 10x = $1,000 (630 after tax).
constexpr double Tickets = 292'201'338;
constexpr double FixedReturn = 78'296'048 / Tickets;
// The same before tax, the "about $0.32" the lottery publishes: 1,000,000×25 + 50,000×320
// + 100×8,000 + 100×20,160 + 7×504,000 + 7×416,640 + 4×3,176,880 + 4×7,624,512.
constexpr double FixedFaceValue = 93'466'048 / Tickets;
constexpr double DoublePlayReturn = 164'761'720 / Tickets;
constexpr double PowerPlayWithTen = 0.4313950009;
constexpr double PowerPlayWithoutTen = 0.3953638244;

TicketValueInputs inputs(double jackpot, std::optional<double> cash = {}, std::optional<double> sales = {},
                         double tax = DefaultTaxRate)
{
    TicketValueInputs in;
    in.jackpot = jackpot;
    in.cashValue = cash;
    in.ticketsSold = sales;
    in.taxRate = tax;
    return in;
}

} // namespace

TEST(TicketValue, FiguresOfTwoJackpotsWithAndWithoutSharing)
{
    struct Case {
        const char *name;
        TicketValueInputs in;
        double ticketsSold;
        double afterTax;     // the cash value less 37%
        double otherWinners; // tickets sold / 292,201,338
        double shareFactor;  // (1 - e^-m) / m
        bool tenTimes;
    };
    const Case cases[] = {
        // Cash 45% = $45,000,000; sales 10,000,000 + 0.15 × 100,000,000.
        {"$100M estimated", inputs(100e6), 25e6, 28'350'000, 25e6 / Tickets, 0.9584156350, true},
        {"$100M, no other tickets", inputs(100e6, {}, 0.0), 0, 28'350'000, 0, 1, true},
        {"$500M estimated", inputs(500e6), 85e6, 141'750'000, 85e6 / Tickets, 0.8676869351, false},
        {"$500M, cash and sales given", inputs(500e6, 230e6, 200e6), 200e6, 144'900'000, 200e6 / Tickets, 0.7241293638,
         false},
        {"$500M, cash given, no other tickets", inputs(500e6, 230e6, 0.0), 0, 144'900'000, 0, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ticketValueInputError(c.in), QString());
        const TicketValue v = ticketValue(c.in);
        EXPECT_EQ(v.cashEstimated, !c.in.cashValue);
        EXPECT_EQ(v.salesEstimated, !c.in.ticketsSold);
        EXPECT_DOUBLE_EQ(v.ticketsSold, c.ticketsSold);
        EXPECT_NEAR(v.jackpotAfterTax, c.afterTax, 1e-6);
        EXPECT_NEAR(v.otherWinners, c.otherWinners, 1e-12);
        EXPECT_NEAR(v.shareFactor, c.shareFactor, 1e-9);
        EXPECT_EQ(v.tenTimesInPlay, c.tenTimes);

        const double jackpotReturn = c.afterTax * c.shareFactor / Tickets;
        EXPECT_NEAR(v.jackpotReturn, jackpotReturn, 1e-9);
        EXPECT_NEAR(v.base.expectedReturn, FixedReturn + jackpotReturn, 1e-9);
        // The base ticket's two parts, the fixed prizes before tax as published.
        EXPECT_NEAR(v.fixedReturn, FixedReturn, 1e-9);
        EXPECT_NEAR(v.fixedFaceValue, FixedFaceValue, 1e-9);
        EXPECT_NEAR(v.powerPlay.expectedReturn, c.tenTimes ? PowerPlayWithTen : PowerPlayWithoutTen, 1e-9);
        EXPECT_NEAR(v.doublePlay.expectedReturn, DoublePlayReturn, 1e-9);
        EXPECT_NEAR(v.whole.expectedReturn, v.base.expectedReturn + v.powerPlay.expectedReturn + DoublePlayReturn,
                    1e-12);
        EXPECT_EQ(v.base.price, 2);
        EXPECT_EQ(v.powerPlay.price, 1);
        EXPECT_EQ(v.doublePlay.price, 1);
        EXPECT_EQ(v.whole.price, 4);
        EXPECT_NEAR(v.base.net(), v.base.expectedReturn - 2, 1e-12);
    }
    // The two jackpots' base tickets, rounded as the command shows them.
    EXPECT_EQ(perTicketText(ticketValue(inputs(100e6)).base.expectedReturn), "$0.3609");
    EXPECT_EQ(perTicketText(ticketValue(inputs(500e6)).base.net()), "-$1.3111");
}

TEST(TicketValue, TheShareOfOneWinningTicketIsExactForTinyMeans)
{
    EXPECT_EQ(expectedShareOfOne(0), 1);
    // 1 - m/2 + m²/6: a naive (1 - exp(-m)) / m loses every digit here.
    for (const double m : {1e-15, 1e-10, 1e-6}) {
        SCOPED_TRACE(m);
        EXPECT_NEAR(expectedShareOfOne(m), 1 - m / 2 + m * m / 6, 4e-16);
    }
    EXPECT_NEAR(expectedShareOfOne(1), 1 - std::exp(-1.0), 1e-15);
    EXPECT_NEAR(expectedShareOfOne(50), 1.0 / 50, 1e-15);
}

TEST(TicketValue, BreakEvenJackpotsFoundOrShownNeverReached)
{
    // Sales growing with the jackpot: the base ticket breaks even (checked against a search
    // of the same figures by hand), the whole ticket never: its expected return only
    // approaches 78,296,048/292,201,338 + 0.63 × 0.45 / 0.15 + Power Play + Double Play.
    const TicketValue estimated = ticketValue(inputs(500e6));
    ASSERT_TRUE(estimated.baseBreakEven.jackpot);
    EXPECT_NEAR(*estimated.baseBreakEven.jackpot, 5'071'581'808, 1);
    const double baseAtBreakEven = ticketValue(inputs(*estimated.baseBreakEven.jackpot)).base.expectedReturn;
    const double baseJustBelow = ticketValue(inputs(*estimated.baseBreakEven.jackpot - 1)).base.expectedReturn;
    EXPECT_GE(baseAtBreakEven, 2);
    EXPECT_LT(baseJustBelow, 2);
    EXPECT_FALSE(estimated.wholeBreakEven.jackpot);
    ASSERT_TRUE(estimated.wholeBreakEven.limit);
    EXPECT_NEAR(*estimated.wholeBreakEven.limit, FixedReturn + 1.89 + PowerPlayWithoutTen + DoublePlayReturn, 1e-9);
    EXPECT_TRUE(estimated.wholeBreakEven.sentence.contains("never reaches its price of $4"))
        << estimated.wholeBreakEven.sentence.toStdString();
    // The break-even point is the same from any jackpot with the same rules.
    EXPECT_EQ(ticketValue(inputs(100e6)).baseBreakEven.jackpot, estimated.baseBreakEven.jackpot);

    // At 50% tax even the base ticket never breaks even: 0.2497 + 0.5 × 0.45 / 0.15 < $2.
    const TicketValue taxed = ticketValue(inputs(500e6, {}, {}, 0.5));
    EXPECT_FALSE(taxed.baseBreakEven.jackpot);
    ASSERT_TRUE(taxed.baseBreakEven.limit);
    EXPECT_NEAR(*taxed.baseBreakEven.limit, 1.7497115465, 1e-9);

    // Fixed sales: the expected return grows in a straight line, so it is solved by hand:
    // (2 - fixed) × 292,201,338 / (0.46 × 0.63 × share factor at 200,000,000 tickets).
    const TicketValue fixedSales = ticketValue(inputs(500e6, 230e6, 200e6));
    const double factor = expectedShareOfOne(200e6 / Tickets);
    const double baseBreakEven = (2 - FixedReturn) * Tickets / (0.46 * 0.63 * factor);
    const double wholeBreakEven =
        (4 - FixedReturn - PowerPlayWithoutTen - DoublePlayReturn) * Tickets / (0.46 * 0.63 * factor);
    ASSERT_TRUE(fixedSales.baseBreakEven.jackpot && fixedSales.wholeBreakEven.jackpot);
    EXPECT_NEAR(*fixedSales.baseBreakEven.jackpot, baseBreakEven, 1);
    EXPECT_NEAR(*fixedSales.wholeBreakEven.jackpot, wholeBreakEven, 1);
    EXPECT_TRUE(fixedSales.baseBreakEven.sentence.contains("200,000,000 tickets sold, as given"));

    // Sales so large that the jackpot is shared past the largest jackpot taken.
    const TicketValue crowded = ticketValue(inputs(500e6, {}, MaxTicketsSold));
    EXPECT_FALSE(crowded.baseBreakEven.jackpot);
    EXPECT_FALSE(crowded.baseBreakEven.limit);
    EXPECT_TRUE(crowded.baseBreakEven.sentence.contains("up to $10,000,000,000"));

    // Fixed prizes that alone pay the price: even at no jackpot.
    TicketValueInputs generous = inputs(100e6);
    generous.prizes.fixed[static_cast<int>(PrizeTier::PowerOnly)] = 100;
    EXPECT_EQ(ticketValue(generous).baseBreakEven.jackpot, 0.0);
}

TEST(TicketValue, TaxIsTakenOnlyAboveSixHundredDollarsInEveryPart)
{
    EXPECT_EQ(afterTax(600, 0.37), 600);
    EXPECT_NEAR(afterTax(601, 0.37), 378.63, 1e-9);
    // Untaxed, Double Play's return is its plain prizes times their chances.
    const TicketValue untaxed = ticketValue(inputs(100e6, {}, {}, 0));
    double plain = 0;
    for (int i = 0; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        plain += PrizeTable{}.doublePlayPrize(tier) * winningTickets(tier, 69, 26) / Tickets;
    }
    EXPECT_NEAR(untaxed.doublePlay.expectedReturn, plain, 1e-12);
    EXPECT_NEAR(untaxed.jackpotAfterTax, 45e6, 1e-6);
}

TEST(TicketValue, RatesCountsAndInputsAreCheckedAsTyped)
{
    struct RateCase {
        const char *text;
        std::optional<double> rate;
    };
    const RateCase rates[] = {
        {"37", 0.37},  {"37%", 0.37}, {"0.37", 0.37},  {" 24 % ", 0.24}, {"0", 0.0},  {"100", 1.0},
        {"100%", 1.0}, {"1", 0.01},   {"0.5%", 0.005}, {"37.5", 0.375},  {"101", {}}, {"100.5%", {}},
        {"-5", {}},    {"abc", {}},   {"", {}},        {"37%%", {}},     {"1e2", {}}, {"3 7", {}},
    };
    for (const RateCase &c : rates) {
        SCOPED_TRACE(c.text);
        const std::optional<double> rate = parseTaxRate(QString::fromLatin1(c.text));
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_NEAR(*rate, *c.rate, 1e-12);
        }
    }

    const QLocale c = QLocale::c();
    EXPECT_EQ(parseTicketCount("85000000", c), 85e6);
    EXPECT_EQ(parseTicketCount("85,000,000", c), 85e6);
    EXPECT_EQ(parseTicketCount("0", c), 0.0);
    for (const char *bad : {"$5", "1.5", "-1", "10000000001", "many", ""})
        EXPECT_FALSE(parseTicketCount(QString::fromLatin1(bad), c)) << bad;

    struct InputCase {
        const char *name;
        TicketValueInputs in;
        const char *fault; // a part of the message, or "" for good inputs
    };
    const InputCase checks[] = {
        {"good", inputs(500e6, 500e6, 0.0, 1), ""},
        {"no jackpot", inputs(0), "from $1 to $10,000,000,000"},
        {"jackpot under a dollar", inputs(0.999), "from $1 to $10,000,000,000"},
        {"jackpot too large", inputs(2e10), "from $1 to $10,000,000,000"},
        {"cash above the jackpot", inputs(500e6, 500e6 + 1), "is more than the advertised jackpot"},
        {"negative sales", inputs(500e6, {}, -1.0), "tickets sold"},
        {"tax above 100%", inputs(500e6, {}, {}, 1.5), "tax rate"},
        {"NaN tax", inputs(500e6, {}, {}, std::nan("")), "tax rate"},
    };
    for (const InputCase &check : checks) {
        SCOPED_TRACE(check.name);
        const QString fault = ticketValueInputError(check.in);
        if (*check.fault == '\0')
            EXPECT_EQ(fault, QString());
        else
            EXPECT_TRUE(fault.contains(QString::fromLatin1(check.fault))) << fault.toStdString();
    }
}

// The window's boxes and the value command's options take their inputs through these
// readers: one check and one message for both.
TEST(TicketValue, TypedInputsAreReadByOneCheckWithOneMessage)
{
    const QLocale c = QLocale::c();
    using Reader = std::function<std::optional<double>(const QString &, QString *)>;
    const Reader jackpot = [&](const QString &t, QString *e) { return readJackpot(t, c, e); };
    const Reader cash = [&](const QString &t, QString *e) { return readCashValue(t, c, e); };
    const Reader sales = [&](const QString &t, QString *e) { return readTicketsSold(t, c, e); };
    const Reader tax = [](const QString &t, QString *e) { return readTaxRate(t, e); };
    struct Case {
        const char *name;
        const Reader *read;
        const char *text;
        std::optional<double> value;
        const char *message; // the whole message for a refused text
    };
    const Case cases[] = {
        {"jackpot", &jackpot, "$500,000,000", 500e6, ""},
        {"jackpot of a dollar", &jackpot, "1", 1.0, ""},
        {"jackpot under a dollar",
         &jackpot,
         "0.001",
         {},
         "\"0.001\" is not an advertised jackpot. The jackpot is an amount of dollars from $1 to $10,000,000,000, "
         "such as $500,000,000."},
        {"jackpot of 99 cents", &jackpot, "$0.99", {}, "\"$0.99\" is not an advertised jackpot."},
        {"jackpot of $0", &jackpot, "0", {}, "\"0\" is not an advertised jackpot."},
        {"jackpot too large", &jackpot, "$10,000,000,001", {}, "\"$10,000,000,001\" is not an advertised jackpot."},
        {"jackpot not a number", &jackpot, " lots ", {}, "\"lots\" is not an advertised jackpot."},
        {"empty jackpot", &jackpot, "", {}, "\"\" is not an advertised jackpot."},
        {"cash", &cash, "230,000,000", 230e6, ""},
        {"cash of $0", &cash, "0", 0.0, ""},
        {"cash too large",
         &cash,
         "1e300",
         {},
         "\"1e300\" is not a cash value. The cash value is an amount of dollars from $0 to $10,000,000,000; without "
         "one it is estimated at 45% of the jackpot."},
        {"sales", &sales, "200,000,000", 200e6, ""},
        {"sales not whole",
         &sales,
         "2.5",
         {},
         "\"2.5\" is not a number of tickets. The tickets sold are a whole number from 0 to 10,000,000,000; without "
         "one they are estimated from the jackpot."},
        {"sales in dollars", &sales, "$100", {}, "\"$100\" is not a number of tickets."},
        {"tax", &tax, "30", 0.30, ""},
        {"tax above 100%",
         &tax,
         "120%",
         {},
         "\"120%\" is not a tax rate. The tax rate is from 0 to 100%, such as 37, 37% or 0.37."},
    };
    for (const Case &t : cases) {
        SCOPED_TRACE(t.name);
        QString error;
        const std::optional<double> value = (*t.read)(QString::fromLatin1(t.text), &error);
        ASSERT_EQ(value.has_value(), t.value.has_value()) << error.toStdString();
        if (value) {
            EXPECT_NEAR(*value, *t.value, 1e-12);
            EXPECT_TRUE(error.isEmpty());
        } else {
            EXPECT_TRUE(error.startsWith(QString::fromLatin1(t.message))) << error.toStdString();
        }
    }
}

// The prize odds' face value and the value after tax are one computation: at face value
// (no tax, the jackpot whole, no other ticket) it is the prizes times their chances.
TEST(TicketValue, FaceValueIsThePrizesTimesTheirChances)
{
    for (const std::optional<double> jackpot : {std::optional<double>(), std::optional<double>(500e6)}) {
        PrizeTable prizes;
        prizes.jackpot = jackpot;
        const TicketValueInputs in = ticketValueInputs(prizes, 69, 26, {});
        EXPECT_EQ(in.jackpot, jackpot.value_or(0));
        const TicketValue face = ticketValue(faceValueInputs(in));
        EXPECT_NEAR(face.base.net(), expectedTicketValue(prizes, 69, 26), 1e-12);
        for (int i = 0; i < PrizeTierCount; ++i) {
            const auto tier = static_cast<PrizeTier>(i);
            EXPECT_NEAR(face.tierReturns[i], prizes.amount(tier).value_or(0) / tierOdds(tier, 69, 26), 1e-12) << i;
        }
        const TicketValue after = ticketValue(in);
        double sum = 0;
        for (const double r : after.tierReturns)
            sum += r;
        EXPECT_NEAR(sum, after.base.expectedReturn, 1e-12);
    }
}
