#include "stats/PrizeTiers.h"
#include "store/PrizeEras.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace pbz;

TEST(PrizeTiers, OddsOfEachTierForTodaysGameAndTheDesignsGame)
{
    struct Case {
        int whites, power;
        std::array<double, PrizeTierCount> odds; // "1 in N", the jackpot first
        double anyPrize;
    };
    const Case cases[] = {
        {69, 26, {292'201'338, 11'688'053.52, 913'129.18, 36'525.17, 14'494.11, 579.76, 701.33, 91.98, 38.32}, 24.87},
        {53, 42, {120'526'770, 2'939'677.32, 502'194.88, 12'248.66, 10'685.00, 260.61, 696.85, 123.88, 70.39}, 36.06},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.whites);
        for (int i = 0; i < PrizeTierCount; ++i)
            EXPECT_NEAR(tierOdds(static_cast<PrizeTier>(i), c.whites, c.power), c.odds[i], 0.01) << i;
        EXPECT_NEAR(anyPrizeOdds(c.whites, c.power), c.anyPrize, 0.005);
    }
}

TEST(PrizeTiers, MatchesGiveTheirTierAndNothingBelowTwoWhitesWithoutThePowerball)
{
    EXPECT_EQ(prizeTierFor(5, true), PrizeTier::FivePlusPower);
    EXPECT_EQ(prizeTierFor(3, false), PrizeTier::Three);
    EXPECT_EQ(prizeTierFor(0, true), PrizeTier::PowerOnly);
    EXPECT_EQ(prizeTierFor(2, false), std::nullopt);
    EXPECT_EQ(prizeTierFor(0, false), std::nullopt);
    EXPECT_EQ(prizeTierName(PrizeTier::TwoPlusPower), "2+PB");
    EXPECT_EQ(prizeTierName(PrizeTier::PowerOnly), "PB only");
}

TEST(PrizeTiers, ExpectedValueAndTheTableKeptBetweenRuns)
{
    QTemporaryDir dir;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    QCoreApplication::setOrganizationName(QStringLiteral("quorvane-test"));
    QCoreApplication::setApplicationName(QStringLiteral("quorvane-test"));

    PrizeTable prizes = PrizeTable::load();
    EXPECT_FALSE(prizes.jackpot.has_value());
    EXPECT_EQ(prizes.ticketPrice, 2);
    // Today's fixed prizes alone return about 32 cents of a $2 ticket.
    EXPECT_NEAR(expectedTicketValue(prizes, 69, 26), 0.3199 - 2, 0.001);

    prizes.jackpot = 100'000'000;
    prizes.fixed[static_cast<int>(PrizeTier::PowerOnly)] = 8;
    prizes.save();
    const PrizeTable again = PrizeTable::load();
    EXPECT_EQ(again.jackpot, 100'000'000);
    EXPECT_EQ(again.prize(PrizeTier::PowerOnly), 8);
}

TEST(PrizeTiers, KeptAmountsOutsideTheirRangeFallBackToTheDefaults)
{
    QTemporaryDir dir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    struct Case {
        const char *key;
        const char *value;
    } const cases[] = {
        {"jackpot", "1e300"}, {"jackpot", "1e19"},      {"tier1", "inf"},       {"tier4", "-5"},
        {"tier8", "1e300"},   {"tier8", "10000000001"}, {"ticketPrice", "nan"}, {"ticketPrice", "0"},
    };
    const PrizeTable defaults;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, "quorvane", "quorvane");
            settings.clear();
            settings.setValue(QStringLiteral("prizes/%1").arg(QLatin1String(c.key)), QString::fromLatin1(c.value));
        }
        QStringList problems;
        const PrizeTable read = PrizeTable::load(&problems);
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].startsWith(
            QStringLiteral("The setting prizes/%1 = \"%2\" in \"").arg(QLatin1String(c.key), QLatin1String(c.value))))
            << problems[0].toStdString();
        EXPECT_TRUE(problems[0].contains("$10,000,000,000")) << problems[0].toStdString();
        EXPECT_EQ(read.jackpot, defaults.jackpot);
        EXPECT_EQ(read.fixed, defaults.fixed);
        EXPECT_EQ(read.ticketPrice, defaults.ticketPrice);
    }
    // The top of the range itself is an amount.
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "quorvane", "quorvane");
        settings.clear();
        settings.setValue("prizes/jackpot", "10000000000");
    }
    EXPECT_EQ(PrizeTable::load().jackpot, 10'000'000'000.0);
}

// The shipped table: every period of the rule eras, its price, prizes and Power Play rule.
TEST(PrizeEras, TheShippedTableHoldsEveryPeriodAsPublished)
{
    const PrizeHistory &published = publishedPrizes();
    ASSERT_EQ(published.eras.size(), 9);
    // Each rule era's first drawing begins a period of the same game.
    for (const RuleEra &rule : RuleEras) {
        SCOPED_TRACE(rule.firstDrawing().toString(Qt::ISODate).toStdString());
        const PrizeEra *era = prizeEraOf(rule.firstDrawing());
        ASSERT_NE(era, nullptr);
        EXPECT_EQ(era->game, rule.game);
    }
    EXPECT_EQ(prizeEraOf(QDate(1992, 4, 21)), nullptr);
    // A day between two periods belongs to the earlier one.
    EXPECT_EQ(prizeEraOf(QDate(2012, 1, 16))->ticketPrice, 1);
    EXPECT_EQ(prizeEraOf(QDate(2012, 1, 18))->ticketPrice, 2);

    // Power Play is sold exactly where the rule eras say, and no tier waits for a multiplier
    // where none was drawn.
    for (const PrizeEra &era : published.eras) {
        SCOPED_TRACE(era.first.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(era.powerPlayPrice.has_value(), powerPlaySold(era.first));
        EXPECT_EQ(era.prizesKnown(), era.first >= QDate(1997, 11, 1));
        EXPECT_EQ(era.powerPlayRule(PrizeTier::FivePlusPower).kind,
                  era.powerPlayPrice ? PowerPlayRule::Kind::NotMultiplied : PowerPlayRule::Kind::NotSold);
        if (!multiplierDrawn(era.first) && era.powerPlayPrice) {
            for (int i = 1; i < PrizeTierCount; ++i)
                EXPECT_EQ(era.powerPlay[i].kind, PowerPlayRule::Kind::Fixed) << i;
        }
    }
    const PrizeEra &fixed = *prizeEraOf(QDate(2013, 1, 5));
    std::array<double, PrizeTierCount> withPowerPlay{};
    for (int i = 1; i < PrizeTierCount; ++i)
        withPowerPlay[i] = fixed.powerPlay[i].fixed;
    EXPECT_EQ(withPowerPlay, (std::array<double, PrizeTierCount>{0, 2'000'000, 40'000, 200, 200, 14, 14, 12, 12}));
    EXPECT_EQ(prizeEraOf(QDate(2010, 1, 2))->powerPlayRule(PrizeTier::Five),
              (PowerPlayRule{PowerPlayRule::Kind::Fixed, 1'000'000}));
    EXPECT_EQ(prizeEraOf(QDate(2008, 1, 2))->powerPlayRule(PrizeTier::Five).kind, PowerPlayRule::Kind::Multiplied);
    EXPECT_EQ(prizeEraOf(QDate(2015, 10, 7))->tenTimesJackpotLimit, 150'000'000);
    EXPECT_EQ(prizeEraOf(QDate(2015, 10, 3))->tenTimesJackpotLimit, std::nullopt);

    // The prize table's defaults are today's published prizes; Power Play and Double Play
    // cost what the table says.
    const PrizeEra &today = *currentPrizeEra();
    const PrizeTable defaults;
    EXPECT_EQ(today.ticketPrice, defaults.ticketPrice);
    for (int i = 1; i < PrizeTierCount; ++i)
        EXPECT_EQ(today.prizes[i], defaults.fixed[i]) << i;
    EXPECT_EQ(today.powerPlayRule(PrizeTier::Five).fixed, PowerPlayMatchFive);
    EXPECT_EQ(today.powerPlayPrice, AddOnPrice);
    ASSERT_TRUE(published.doublePlay);
    EXPECT_EQ(published.doublePlay->first, doublePlayFirstDrawing());
    EXPECT_EQ(published.doublePlay->price, AddOnPrice);
    for (int i = 0; i < PrizeTierCount - 1; ++i)
        EXPECT_EQ(published.doublePlay->prizes[i], defaults.doublePlay[i]) << i;
    // The Powerball alone: $7 by one source, $10 by another; the default takes $10.
    EXPECT_EQ(published.doublePlay->prizes[PrizeTierCount - 1], 7);
    EXPECT_EQ(defaults.doublePlay[PrizeTierCount - 1], 10);
}

TEST(PrizeEras, DrawingPrizesTakeTheUsersTableOnlyForTodaysPeriod)
{
    PrizeTable mine;
    mine.fixed[static_cast<int>(PrizeTier::PowerOnly)] = 5;
    mine.ticketPrice = 3;
    const DrawingPrizes now = drawingPrizes(QDate(2026, 8, 5), mine);
    EXPECT_TRUE(now.today);
    EXPECT_EQ(now.ticketPrice, 3);
    EXPECT_EQ(now.prize(PrizeTier::PowerOnly), 5);
    EXPECT_EQ(now.powerPlayPrize(PrizeTier::PowerOnly, 10), 50);
    EXPECT_EQ(now.powerPlayPrize(PrizeTier::PowerOnly, 0), std::nullopt); // no multiplier stored
    EXPECT_EQ(now.powerPlayPrize(PrizeTier::FivePlusPower, 2), std::nullopt);
    EXPECT_EQ(now.doublePlayPrice, 1);
    const DrawingPrizes y2013 = drawingPrizes(QDate(2013, 1, 5), mine);
    EXPECT_FALSE(y2013.today);
    EXPECT_EQ(y2013.ticketPrice, 2);
    EXPECT_EQ(y2013.prize(PrizeTier::PowerOnly), 4);
    EXPECT_EQ(y2013.powerPlayPrize(PrizeTier::PowerOnly, 0), 12);
    EXPECT_EQ(y2013.doublePlayPrice, std::nullopt);
    const DrawingPrizes y1999 = drawingPrizes(QDate(1999, 1, 2), mine);
    EXPECT_EQ(y1999.ticketPrice, 1);
    EXPECT_EQ(y1999.powerPlayPrice, std::nullopt);
    EXPECT_EQ(y1999.powerPlayPrize(PrizeTier::Four, 5), std::nullopt);
    // Before the game began a stored row takes the first period's rules: nothing known below the jackpot.
    const DrawingPrizes early = drawingPrizes(QDate(1990, 1, 3), mine);
    EXPECT_EQ(early.ticketPrice, 1);
    EXPECT_EQ(early.prize(PrizeTier::PowerOnly), std::nullopt);
    EXPECT_FALSE(early.prizeKnown(PrizeTier::PowerOnly));
    EXPECT_TRUE(early.prizeKnown(PrizeTier::FivePlusPower));
}

TEST(PrizeEras, ATableThatBreaksItsFormIsRefusedWithTheLine)
{
    const QByteArray header = "first_date,last_date,white_max,power_max,price,tier,prize,power_play_price,"
                              "power_play_rule\n";
    QByteArray good = header;
    const char *const tiers[] = {"5+PB", "5", "4+PB", "4", "3+PB", "3", "2+PB", "1+PB", "0+PB"};
    for (int i = 0; i < 9; ++i)
        good += QByteArray("2020-01-01,,69,26,2,") + tiers[i] +
                (i == 0 ? ",jackpot (min 1),1,not multiplied\n" : ",4,1,\"x random 2,3\"\n");
    QString error;
    const auto parsed = parsePrizeHistory(good, &error);
    ASSERT_TRUE(parsed) << error.toStdString();
    EXPECT_EQ(parsed->eras[0].jackpotMinimum, 1);
    EXPECT_FALSE(parsed->doublePlay);

    struct Case {
        QByteArray from, to;
        const char *error;
    };
    const Case cases[] = {
        {"first_date", "date", "line 1: the header first_date,last_date,... is missing"},
        {"2,4+PB,4,1", "2,4+PB,four,1", "line 4: the prize \"four\" is no amount"},
        {"2,3+PB,4,1,\"x random 2,3\"", "2,3+PB,4,1,doubled", "line 6: the Power Play rule \"doubled\" is not known"},
        {"2020-01-01,,69,26,2,2+PB,4,1,\"x random 2,3\"\n", "",
         "line 8: the tiers of a period are not 5+PB to 0+PB in order"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.to.toStdString());
        QByteArray broken = good;
        broken.replace(broken.indexOf(c.from), c.from.size(), c.to);
        const auto result = parsePrizeHistory(broken, &error);
        EXPECT_FALSE(result);
        EXPECT_EQ(error, c.error);
    }
}
