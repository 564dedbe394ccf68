#include "fakes/TestDatabase.h"
#include "services/RandomSource.h"
#include "store/BundledHistory.h"
#include "store/DrawingHistory.h"
#include "store/DrawingImport.h"
#include "store/PickStore.h"
#include "tickets/Backtest.h"
#include "tickets/BacktestText.h"
#include "tickets/KeptPickText.h"
#include "tickets/Money.h"
#include "tickets/TicketCheck.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// White balls 1 to 69 and Powerball 1 to 26. DesignGame serves as the contrast where a narrower
// range is needed.
constexpr Game Today{69, 26};

// Wednesdays and Saturdays from `first` on (a Wednesday or a Saturday), `count` of them.
QVector<QDate> drawingDays(QDate first, int count)
{
    // Walks day by day and keeps only matching days, so `first` is itself included when it is one.
    // From Saturday, January 2, 2016, a count of 3 gives January 2, 6 and 9.
    QVector<QDate> days;
    for (QDate d = first; days.size() < count; d = d.addDays(1))
        if (d.dayOfWeek() == Qt::Wednesday || d.dayOfWeek() == Qt::Saturday)
            days << d;
    return days;
}

// Drawings of today's game on those days, with numbers from a seeded generator.
QVector<Drawing> randomDrawings(const QVector<QDate> &days, quint64 seed)
{
    // All numbers come from this one generator in a fixed order, so the same days and seed give
    // the same drawings; an extra call anywhere would change everything after it.
    RandomSource random(seed);
    QVector<Drawing> drawings;
    for (const QDate &day : days) {
        Drawing d;
        d.gameDate = day;
        for (int k = 0; k < 5; ++k) {
            // Draws again until the number differs from the k whites already placed. Only those k
            // are searched, because the later places do not hold numbers of this drawing yet.
            int w;
            do
                w = static_cast<int>(random.below(69)) + 1;
            while (std::find(d.whites.begin(), d.whites.begin() + k, w) != d.whites.begin() + k);
            d.whites[k] = w;
        }
        // Not compared with the whites: the Powerball has its own range and may equal one of them.
        d.powerBall = static_cast<int>(random.below(26)) + 1;
        drawings << d;
    }
    return drawings;
}

// A failed read is recorded as a test failure here but does not stop the caller, which goes on
// with whatever was read.
QVector<KeptPick> listed(const PickStore &store)
{
    QVector<KeptPick> picks;
    QString error;
    EXPECT_TRUE(store.list(&picks, &error)) << error.toStdString();
    return picks;
}

} // namespace

// Ticket 1 2 3 4 5 PB 6 against a fixture whose every drawing was counted by hand.
TEST(CheckTicket, CountsEveryTierByHandAndValuesOnlyFixedPrizes)
{
    const QVector<Drawing> drawings{
        makeDrawing({2016, 1, 2}, {1, 2, 3, 4, 5}, 6),       // 5+PB: the ticket itself
        makeDrawing({2016, 1, 6}, {9, 4, 3, 2, 1}, 6),       // 4+PB
        makeDrawing({2016, 1, 9}, {5, 4, 3, 10, 11}, 7),     // 3
        makeDrawing({2016, 1, 13}, {20, 21, 22, 23, 24}, 6), // PB only
        makeDrawing({2016, 1, 16}, {1, 20, 21, 22, 23}, 9),  // 1 white: nothing
        makeDrawing({2016, 1, 20}, {1, 2, 30, 31, 32}, 6),   // 2+PB
        makeDrawing({2016, 1, 23}, {1, 2, 30, 31, 32}, 8),   // 2 whites: nothing
        makeDrawing({2016, 1, 27}, {1, 2, 3, 4, 5}, 7),      // 5
    };
    const PrizeTable prizes;
    const Ticket ticket{{1, 2, 3, 4, 5}, 6};
    // A null date sets no lower bound, so checking starts at the first drawing, which `since` then
    // reports.
    const TicketCheckResult all = checkTicket(drawings, ticket, QDate(), prizes);

    EXPECT_EQ(all.since, QDate(2016, 1, 2));
    EXPECT_EQ(all.played, 8);
    EXPECT_EQ(all.unplayable, 0);
    // Each listed tier occurs once and all others stay 0; the comparison of the whole array
    // therefore also catches a win booked under a wrong tier.
    std::array<int, PrizeTierCount> expected{};
    for (PrizeTier t : {PrizeTier::FivePlusPower, PrizeTier::Five, PrizeTier::FourPlusPower, PrizeTier::Three,
                        PrizeTier::TwoPlusPower, PrizeTier::PowerOnly})
        expected[static_cast<int>(t)] = 1;
    EXPECT_EQ(all.tierWins, expected);
    // Six of eight win: one white alone and two whites without the Powerball pay nothing.
    ASSERT_EQ(all.prizeWins(), 6);
    // The ticket equal to a drawing is the jackpot on that date and nowhere else.
    EXPECT_EQ(all.wins[0].drawing.gameDate, QDate(2016, 1, 2));
    EXPECT_EQ(all.wins[0].tier, PrizeTier::FivePlusPower);
    EXPECT_EQ(all.jackpots, 1);
    EXPECT_EQ(all.wins[1].whitesMatched, 4);
    EXPECT_TRUE(all.wins[1].powerMatched);
    // Eight drawings at $2 each.
    EXPECT_DOUBLE_EQ(all.cost, 16);
    // The jackpot has no fixed amount and is counted in `jackpots` only. The rest is 5 whites, 4
    // plus Powerball, 3 whites, 2 plus Powerball and the Powerball alone, 1,050,018 together.
    EXPECT_DOUBLE_EQ(all.fixedPrizes, 1'000'000 + 50'000 + 7 + 7 + 4);
    EXPECT_DOUBLE_EQ(all.net, 1'050'018 - 16);

    // From 1/9/2016 on: six drawings, 3, PB only, 2+PB and 5.
    const TicketCheckResult since = checkTicket(drawings, ticket, QDate(2016, 1, 9), prizes);
    EXPECT_EQ(since.played, 6);
    EXPECT_EQ(since.first, QDate(2016, 1, 9));
    EXPECT_EQ(since.jackpots, 0);
    // The same sum without the 50,000, as the drawing with 4 whites and the Powerball lies before
    // the start date.
    EXPECT_DOUBLE_EQ(since.fixedPrizes, 1'000'000 + 7 + 7 + 4);
    EXPECT_DOUBLE_EQ(since.cost, 12);
}

TEST(CheckTicket, DrawingsOfRulesTheTicketDoesNotFitAreNotPlayed)
{
    const QVector<Drawing> drawings{
        makeDrawing({2003, 9, 6}, {5, 12, 23, 34, 45}, 7), // 1-53 and 1-42: 60 cannot be played
        makeDrawing({2016, 1, 2}, {5, 12, 23, 34, 60}, 7), // today's game
    };
    // The ticket shares four whites and the Powerball with the 2003 drawing. If that drawing were
    // wrongly played, it would show up as a second win.
    const TicketCheckResult r = checkTicket(drawings, Ticket{{5, 12, 23, 34, 60}, 7}, QDate(), PrizeTable{});
    // A drawing whose rules exclude the ticket is counted apart, not as a played drawing that
    // lost.
    EXPECT_EQ(r.played, 1);
    EXPECT_EQ(r.unplayable, 1);
    ASSERT_EQ(r.prizeWins(), 1);
    EXPECT_EQ(r.wins[0].drawing.gameDate, QDate(2016, 1, 2));
    EXPECT_EQ(r.jackpots, 1);
}

// The published drawings of `from` to `to` with their add-ons.
QVector<Drawing> publishedBetween(const QDate &from, const QDate &to)
{
    QVector<Drawing> out;
    for (const Drawing &d : bundledDrawings(BundledHistory::Whole))
        if (d.gameDate >= from && d.gameDate <= to)
            out << d;
    return out;
}

TEST(CheckTicket, PowerPlayMultipliesByTheDrawingsMultiplierAndCostsADollarMore)
{
    // 2022-12-12 (4x) 16 31 50 55 61 PB 9: nothing. 2022-12-14 (10x) 36 51 59 66 68 PB 25:
    // four whites, $100 times 10. 2022-12-17 (2x) 33 56 64 66 68 PB 12: 2+PB, $7 times 2.
    const QVector<Drawing> december = publishedBetween(QDate(2022, 12, 12), QDate(2022, 12, 17));
    ASSERT_EQ(december.size(), 3);
    const Ticket ticket{{36, 51, 66, 68, 1}, 12};
    const PrizeTable prizes;
    const TicketCheckResult plain = checkTicket(december, ticket, QDate(), prizes);
    EXPECT_EQ(plain.fixedPrizes, 107);
    EXPECT_EQ(plain.cost, 6);
    const TicketCheckResult r = checkTicket(december, ticket, QDate(), prizes, {true, false});
    ASSERT_EQ(r.wins.size(), 2);
    EXPECT_EQ(r.wins[0].multiplier, 10);
    EXPECT_EQ(r.wins[0].powerPlayPrize, 1000);
    EXPECT_EQ(r.wins[1].multiplier, 2);
    EXPECT_EQ(r.wins[1].powerPlayPrize, 14);
    EXPECT_EQ(r.fixedPrizes, 1014);
    EXPECT_EQ(r.powerPlayExtra, 907);
    EXPECT_EQ(r.powerPlayPlayed, 3);
    EXPECT_EQ(r.cost, 9);
    EXPECT_EQ(r.net, 1005);

    // With Double Play too: $4 a drawing; the Double Play drawings of December 2022 were
    // not published, so they are counted apart.
    const TicketCheckResult both = checkTicket(december, ticket, QDate(), prizes, {true, true});
    EXPECT_EQ(both.cost, 12);
    EXPECT_EQ(both.doublePlayPlayed, 3);
    EXPECT_EQ(both.doublePlayNotKnown, 3);

    // 2022-12-14 typed in without its multiplier: the 4 is counted at $100 apart, its
    // Power Play prize not known.
    QVector<Drawing> typedIn = {december[1]};
    typedIn[0].addOns = {};
    const TicketCheckResult unknown = checkTicket(typedIn, ticket, QDate(), prizes, {true, false});
    EXPECT_EQ(unknown.powerPlayNotKnown, 1);
    EXPECT_EQ(unknown.powerPlayWinsNotKnown, 1);
    EXPECT_EQ(unknown.fixedPrizes, 100);
    EXPECT_EQ(unknown.wins[0].multiplier, 0);
    EXPECT_EQ(unknown.wins[0].powerPlayPrize, std::nullopt);
    EXPECT_EQ(powerPlayWinText(unknown.wins[0]), "not known");

    // Match 5 pays $2,000,000 with Power Play whatever the multiplier; the jackpot is never
    // multiplied; before 2001-03-07 Power Play was not sold.
    Drawing five = makeDrawing(QDate(2026, 8, 5), {14, 20, 59, 60, 61}, 25);
    five.addOns.powerPlay = 3;
    const TicketCheckResult match5 =
        checkTicket({five}, Ticket{{61, 60, 59, 20, 14}, 1}, QDate(), prizes, {true, false});
    EXPECT_EQ(match5.fixedPrizes, 2'000'000);
    const TicketCheckResult jackpot =
        checkTicket({five}, Ticket{{61, 60, 59, 20, 14}, 25}, QDate(), prizes, {true, false});
    EXPECT_EQ(jackpot.jackpots, 1);
    EXPECT_EQ(jackpot.fixedPrizes, 0);
    EXPECT_EQ(jackpot.wins[0].multiplier, 3);
    const TicketCheckResult early =
        checkTicket(bundledHistory().mid(0, 10), Ticket{{1, 2, 3, 4, 5}, 6}, QDate(), prizes, {true, true});
    EXPECT_EQ(early.powerPlayPlayed, 0);
    EXPECT_EQ(early.cost, 10); // $1 a ticket in 1997
}

// Real drawings of every period, each won at Match 5, 4+PB or the Powerball alone, paid what
// was published for that date, with Power Play by the rule of each of its five periods.
TEST(CheckTicket, RealWinsOfEveryPeriodPayTheirPublishedPrizes)
{
    struct Case {
        QDate date;
        std::array<int, 5> whites;
        int powerBall;
        PrizeTier tier;
        double prize;
        std::optional<double> powerPlayPrize; // none: Power Play not sold yet
        double cost;                          // one ticket with Power Play where it was sold
    };
    const Case cases[] = {
        // 1998-03-07 21 30 32 36 42 PB 33: $1 a ticket, no Power Play.
        {{1998, 3, 7}, {21, 30, 32, 36, 42}, 1, PrizeTier::Five, 100'000, std::nullopt, 1},
        {{1998, 3, 7}, {21, 30, 32, 36, 1}, 33, PrizeTier::FourPlusPower, 5'000, std::nullopt, 1},
        {{1998, 3, 7}, {1, 2, 3, 4, 5}, 33, PrizeTier::PowerOnly, 3, std::nullopt, 1},
        // 2001-06-09 (3x) 20 23 37 42 43 PB 27: every prize times the multiplier, Match 5 too.
        {{2001, 6, 9}, {20, 23, 37, 42, 43}, 1, PrizeTier::Five, 100'000, 300'000, 2},
        // 2004-05-05 (3x) 9 16 21 25 32 PB 8.
        {{2004, 5, 5}, {9, 16, 21, 25, 32}, 1, PrizeTier::Five, 100'000, 300'000, 2},
        {{2004, 5, 5}, {9, 16, 21, 25, 1}, 8, PrizeTier::FourPlusPower, 5'000, 15'000, 2},
        // 2007-02-03 (5x) 12 13 20 33 42 PB 37: the 2005 prizes.
        {{2007, 2, 3}, {12, 13, 20, 33, 42}, 1, PrizeTier::Five, 200'000, 1'000'000, 2},
        {{2007, 2, 3}, {12, 13, 20, 33, 1}, 37, PrizeTier::FourPlusPower, 10'000, 50'000, 2},
        // 2010-07-14 (3x) 20 21 23 38 42 PB 6: Match 5 with Power Play a fixed $1,000,000.
        {{2010, 7, 14}, {20, 21, 23, 38, 42}, 1, PrizeTier::Five, 200'000, 1'000'000, 2},
        {{2010, 7, 14}, {20, 21, 23, 38, 1}, 6, PrizeTier::FourPlusPower, 10'000, 30'000, 2},
        // 2012-01-14 (5x), the last $1 drawing: the Powerball alone $3.
        {{2012, 1, 14}, {2, 3, 4, 5, 6}, 1, PrizeTier::PowerOnly, 3, 15, 2},
        // 2012-01-18 and 2013-05-18, no multiplier drawn: $2 a ticket, Power Play's fixed prizes.
        {{2012, 1, 18}, {1, 2, 3, 4, 5}, 28, PrizeTier::PowerOnly, 4, 12, 3},
        {{2013, 5, 18}, {10, 13, 14, 22, 52}, 3, PrizeTier::Five, 1'000'000, 2'000'000, 3},
        {{2013, 5, 18}, {10, 13, 14, 22, 1}, 11, PrizeTier::FourPlusPower, 10'000, 40'000, 3},
        {{2013, 5, 18}, {10, 13, 1, 2, 3}, 11, PrizeTier::TwoPlusPower, 7, 14, 3},
        // 2014-06-07 (2x) 28 30 35 58 59 PB 15: multiplied again, Match 5 a fixed $2,000,000.
        {{2014, 6, 7}, {28, 30, 35, 58, 59}, 1, PrizeTier::Five, 1'000'000, 2'000'000, 3},
        {{2014, 6, 7}, {28, 30, 35, 58, 1}, 15, PrizeTier::FourPlusPower, 10'000, 20'000, 3},
        // 2017-03-04 (3x) 2 18 19 22 63 PB 19: today's prizes.
        {{2017, 3, 4}, {2, 18, 19, 22, 63}, 1, PrizeTier::Five, 1'000'000, 2'000'000, 3},
        {{2017, 3, 4}, {2, 18, 19, 22, 1}, 19, PrizeTier::FourPlusPower, 50'000, 150'000, 3},
    };
    const PrizeTable prizes;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString() + " " + prizeTierName(c.tier).toStdString());
        const QVector<Drawing> drawn = publishedBetween(c.date, c.date);
        ASSERT_EQ(drawn.size(), 1);
        const Ticket ticket{c.whites, c.powerBall};
        const TicketCheckResult plain = checkTicket(drawn, ticket, QDate(), prizes);
        ASSERT_EQ(plain.wins.size(), 1);
        EXPECT_EQ(plain.wins[0].tier, c.tier);
        EXPECT_EQ(plain.wins[0].prize, c.prize);
        EXPECT_EQ(plain.fixedPrizes, c.prize);
        const TicketCheckResult r = checkTicket(drawn, ticket, QDate(), prizes, {true, false});
        EXPECT_EQ(r.wins[0].powerPlayPrize, c.powerPlayPrize);
        EXPECT_EQ(r.fixedPrizes, c.powerPlayPrize.value_or(c.prize));
        EXPECT_EQ(r.powerPlayNotKnown, 0);
        EXPECT_EQ(r.cost, c.cost);
    }
}

// The user's prize table prices today's period only; earlier ones keep what was published.
TEST(CheckTicket, ThePrizeTableIsTodaysPeriodsAndEarlierOnesKeepTheirOwn)
{
    PrizeTable prizes;
    prizes.fixed[static_cast<int>(PrizeTier::Five)] = 3'000'000;
    prizes.ticketPrice = 5;
    const QVector<Drawing> drawn =
        publishedBetween(QDate(2014, 6, 7), QDate(2014, 6, 7)) + publishedBetween(QDate(2017, 3, 4), QDate(2017, 3, 4));
    const TicketCheckResult r2014 = checkTicket(drawn, Ticket{{28, 30, 35, 58, 59}, 1}, QDate(), prizes);
    EXPECT_EQ(r2014.fixedPrizes, 1'000'000);
    const TicketCheckResult r2017 = checkTicket(drawn, Ticket{{2, 18, 19, 22, 63}, 1}, QDate(), prizes);
    EXPECT_EQ(r2017.fixedPrizes, 3'000'000);
    EXPECT_EQ(r2014.cost, 2 + 5);
    ASSERT_EQ(r2014.prices.size(), 2);
    EXPECT_EQ(ticketPricesText(r2014.prices, QLocale::c()), "1 drawing at $2 and 1 at $5");
}

// A ticket played in every bundled drawing since 1997 costs what each drawing's ticket cost.
TEST(CheckTicket, ATicketPlayedSince1997CostsEachDrawingsPrice)
{
    const QVector<Drawing> all = bundledDrawings(BundledHistory::Whole);
    const Ticket ticket{{5, 11, 22, 33, 44}, 7};
    const TicketCheckResult r = checkTicket(all, ticket, QDate(), PrizeTable{});
    EXPECT_EQ(r.played, 3'261);
    ASSERT_EQ(r.prices.size(), 2);
    EXPECT_EQ(r.prices[0].price, 1);
    EXPECT_EQ(r.prices[0].drawings, 1'483); // 1997-11-01 to 2012-01-14
    EXPECT_EQ(r.prices[1].price, 2);
    EXPECT_EQ(r.prices[1].drawings, 1'778); // from 2012-01-18
    EXPECT_EQ(r.cost, 5'039);
    EXPECT_EQ(ticketPricesText(r.prices, QLocale::c()), "1,483 drawings at $1 and 1,778 at $2");
    // Power Play $1 more from 2001-03-07, Double Play $1 more from 2021-08-23.
    const TicketCheckResult both = checkTicket(all, ticket, QDate(2012, 1, 1), PrizeTable{}, {true, true});
    const int from2012 = 1'778 + 4; // 2012-01-04 to 2012-01-14 at $1
    EXPECT_EQ(both.played, from2012);
    EXPECT_EQ(both.powerPlayPlayed, from2012);
    EXPECT_GT(both.doublePlayPlayed, 0);
    EXPECT_EQ(both.cost, 4 * 1 + 1'778 * 2 + from2012 + both.doublePlayPlayed);
}

// Below the jackpot the prizes of 1992 to 1997 are not known: a win there is listed with its
// tier and no amount, and the totals say they leave it out.
TEST(CheckTicket, AWinOfAPeriodWhosePrizesAreNotKnownHasNoAmount)
{
    const QVector<Drawing> drawings{
        makeDrawing({1995, 6, 7}, {1, 2, 3, 4, 45}, 6),    // 4+PB, 1992-1997 rules (1 to 45)
        makeDrawing({1995, 6, 10}, {1, 2, 3, 4, 9}, 6),    // the jackpot: counted as ever
        makeDrawing({1998, 3, 7}, {1, 20, 30, 40, 41}, 6), // 1+PB: $4
    };
    const TicketCheckResult r = checkTicket(drawings, Ticket{{1, 2, 3, 4, 9}, 6}, QDate(), PrizeTable{});
    ASSERT_EQ(r.wins.size(), 3);
    EXPECT_EQ(r.wins[0].tier, PrizeTier::FourPlusPower);
    EXPECT_EQ(r.wins[0].prize, std::nullopt);
    EXPECT_EQ(winPrizeText(r.wins[0]), "prize not known");
    EXPECT_EQ(winPrizeText(r.wins[1]), "jackpot");
    EXPECT_EQ(winPrizeText(r.wins[2]), "$4");
    EXPECT_EQ(r.jackpots, 1);
    EXPECT_EQ(r.winsNotKnown, 1);
    EXPECT_EQ(r.tierWinsNotKnown[static_cast<int>(PrizeTier::FourPlusPower)], 1);
    EXPECT_EQ(r.fixedPrizes, 4);
    EXPECT_EQ(r.cost, 3);
    EXPECT_EQ(prizesNotKnownText(r, QLocale::c()),
              "Prize not known: 1 win in drawings whose prizes below the jackpot no source gives (1992-04-22 to "
              "1997-10-29) is listed without an amount and left out of the prizes won.");

    KeptPick pick;
    pick.drawingDate = drawings[0].gameDate;
    pick.whites = {1, 2, 3, 4, 9};
    pick.powerBall = 6;
    pick.whitesMatched = 4;
    pick.powerMatched = true;
    pick.drawn = drawings[0];
    EXPECT_EQ(keptPickResultText(pick, PrizeTable{}), "prize not known");
    EXPECT_EQ(keptPickPrize(pick, PrizeTable{}), std::nullopt);
}

TEST(CheckTicket, DoublePlayPlaysTheNumbersAgainstItsOwnDrawingWithItsOwnPrizes)
{
    // 2026-06-03: 14 16 38 55 64 PB 12 (3x); Double Play 26 28 31 56 64 PB 13.
    const QVector<Drawing> june3 = publishedBetween(QDate(2026, 6, 3), QDate(2026, 6, 3));
    ASSERT_EQ(june3.size(), 1);
    PrizeTable prizes;
    struct Case {
        Ticket ticket;
        std::optional<PrizeTier> doublePlayTier;
        double doublePlayPrize;
        std::optional<PrizeTier> mainTier;
    };
    const Case cases[] = {
        {{{26, 28, 31, 14, 16}, 13}, PrizeTier::ThreePlusPower, 500, std::nullopt},
        {{{64, 56, 31, 28, 26}, 13}, PrizeTier::FivePlusPower, 10'000'000, std::nullopt},
        {{{14, 16, 38, 55, 64}, 12}, std::nullopt, 0, PrizeTier::FivePlusPower},
        {{{1, 2, 3, 4, 64}, 13}, PrizeTier::OnePlusPower, 10, std::nullopt},
        {{{1, 2, 3, 4, 5}, 26}, std::nullopt, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(numbersText(c.ticket.whites, c.ticket.powerBall).toStdString());
        const TicketCheckResult r = checkTicket(june3, c.ticket, QDate(), prizes, {false, true});
        EXPECT_EQ(r.doublePlayPlayed, 1);
        EXPECT_EQ(r.doublePlayNotKnown, 0);
        ASSERT_EQ(r.doublePlayWins.size(), c.doublePlayTier ? 1 : 0);
        if (c.doublePlayTier) {
            EXPECT_EQ(r.doublePlayWins[0].tier, *c.doublePlayTier);
        }
        EXPECT_EQ(r.doublePlayPrizes, c.doublePlayPrize);
        ASSERT_EQ(r.wins.size(), c.mainTier ? 1 : 0);
        EXPECT_EQ(r.cost, 3);
        EXPECT_EQ(r.net, r.fixedPrizes + c.doublePlayPrize - 3);
    }
    // Its prizes are its own table's.
    prizes.doublePlay[static_cast<int>(PrizeTier::ThreePlusPower)] = 600;
    EXPECT_EQ(checkTicket(june3, cases[0].ticket, QDate(), prizes, {false, true}).doublePlayPrizes, 600);
}

TEST(KeptPickText, AScoredPickSaysWhatEachAddOnWouldHaveWon)
{
    // 2026-06-03: 14 16 38 55 64 PB 12 (3x); Double Play 26 28 31 56 64 PB 13.
    const Drawing june3 = publishedBetween(QDate(2026, 6, 3), QDate(2026, 6, 3)).front();
    const auto scored = [&](std::array<int, 5> whites, int powerBall, const Drawing &drawn) {
        KeptPick pick;
        pick.drawingDate = drawn.gameDate;
        pick.whites = whites;
        pick.powerBall = powerBall;
        pick.whitesMatched = whiteMatches(whites, drawn.whites);
        pick.powerMatched = powerBall == drawn.powerBall;
        pick.drawn = drawn;
        return pick;
    };
    const PrizeTable prizes;
    struct Case {
        KeptPick pick;
        const char *result, *powerPlay, *doublePlay;
    };
    Drawing typedIn = june3;
    typedIn.addOns = {};
    KeptPick waiting;
    waiting.drawingDate = june3.gameDate;
    const Case cases[] = {
        {scored({14, 16, 38, 1, 2}, 12, june3), "$100", "$300 (3x)", "no prize"},
        {scored({14, 16, 38, 55, 64}, 1, june3), "$1,000,000", "$2,000,000 (fixed)", "no prize"},
        {scored({26, 28, 31, 56, 64}, 13, june3), "no prize", "no prize", "$10,000,000 (5+PB)"},
        {scored({1, 2, 3, 4, 64}, 13, june3), "no prize", "no prize", "$10 (1+PB)"},
        {scored({1, 2, 3, 4, 5}, 26, june3), "no prize", "no prize", "no prize"},
        {scored({14, 16, 38, 1, 2}, 12, typedIn), "$100", "not known", "not known"},
        {waiting, "waiting for the drawing", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(numbersText(c.pick.whites, c.pick.powerBall).toStdString());
        EXPECT_EQ(keptPickResultText(c.pick, prizes), c.result);
        EXPECT_EQ(keptPickPowerPlayText(c.pick, prizes), c.powerPlay);
        EXPECT_EQ(keptPickDoublePlayText(c.pick, prizes), c.doublePlay);
    }
    // Before Power Play and Double Play were sold, nothing is said of them.
    const Drawing early = bundledHistory().front();
    const KeptPick old = scored(early.whites, early.powerBall, early);
    EXPECT_EQ(keptPickResultText(old, prizes), "jackpot");
    EXPECT_EQ(keptPickPowerPlayText(old, prizes), "");
    EXPECT_EQ(keptPickDoublePlayText(old, prizes), "");
}

TEST(CheckTicket, NumbersAreWholeNumbersCheckedLikeTheEntryDialogForTheCurrentGame)
{
    struct Case {
        EntryTexts texts;
        QString message; // empty: accepted
    } const cases[] = {
        {{"5", "12", "23", "34", "69", "26"}, ""},
        {{"5", "12", "23", "34", "70", "26"}, "Ball # 5: Only Numbers from 1 - 69 are allowed!"},
        {{"0", "12", "23", "34", "45", "7"}, "Ball # 1:  Only Numbers from 1 - 69 are allowed!"},
        {{"5", "12", "23", "34", "45", "27"}, "PowerBall: Only PowerBall Numbers from 1 - 26 are allowed!"},
        {{"5", "ab", "23", "34", "45", "7"}, "Ball # 2: \"ab\" is not a whole number"},
        {{"5", "12", "23", "05", "45", "7"}, "You entered a duplicate number - please correct the error"},
    };
    for (const Case &c : cases) {
        QString message;
        const auto ticket = readTicket(c.texts, Today, &message);
        EXPECT_EQ(message, c.message) << c.texts[4].toStdString();
        EXPECT_EQ(ticket.has_value(), c.message.isEmpty());
    }
    QString message;
    EXPECT_FALSE(readTicket({"5", "12", "23", "34", "54", "7"}, DesignGame, &message));
}

TEST(Money, DollarsWithGroupsAndCentsOnlyWhenThereAreAny)
{
    // Whole amounts show no cents, others show two digits, and the minus goes before the dollar
    // sign. An amount that rounds to zero must lose its sign too, so -0.001 does not become "-$0".
    EXPECT_EQ(dollarText(4), "$4");
    EXPECT_EQ(dollarText(1'000'000), "$1,000,000");
    EXPECT_EQ(dollarText(-6522), "-$6,522");
    EXPECT_EQ(dollarText(2.5), "$2.50");
    EXPECT_EQ(dollarText(-0.001), "$0");
}

TEST(PickStore, TheDrawingOfAPickIsTheNextDrawingDayNotYetStored)
{
    // The answer is the first drawing day that is not before the pick day and is later than the
    // latest stored drawing. For a pick on September 1 with September 10 already stored, the
    // second condition decides and gives Wednesday, September 14.
    struct Case {
        QDate pickDay, latestStored, expected;
    } const cases[] = {
        {{2005, 9, 1}, {2005, 8, 31}, {2005, 9, 3}},   // Thursday: Saturday
        {{2005, 8, 31}, {2005, 8, 27}, {2005, 8, 31}}, // a Wednesday not yet stored: that day
        {{2005, 8, 31}, {2005, 8, 31}, {2005, 9, 3}},  // its drawing stored: the next
        {{2021, 8, 22}, {2021, 8, 21}, {2021, 8, 23}}, // the first Monday drawing
        {{2021, 8, 16}, {2021, 8, 14}, {2021, 8, 18}}, // Mondays before it are no drawing days
        {{2026, 8, 6}, {}, {2026, 8, 8}},              // nothing stored
        {{2005, 9, 1}, {2005, 9, 10}, {2005, 9, 14}},  // a drawing stored ahead of today
    };
    for (const Case &c : cases)
        EXPECT_EQ(pickDrawingDate(c.pickDay, c.latestStored), c.expected) << c.pickDay.toString().toStdString();
}

TEST(PickStore, PicksSurviveAReopenAndAreScoredWhenTheirDrawingIsAppended)
{
    TestDatabase db({makeDrawing({2005, 8, 31}, {1, 2, 3, 4, 5}, 6)});
    scorePicksOnAppend(db.store);
    const QDateTime thursday(QDate(2005, 9, 1), QTime(9, 30, 15));
    {
        const PickStore store(db.store.path());
        KeptPick kept;
        QString error;
        ASSERT_TRUE(store.keep(PickKind::Quick, {9, 8, 7, 6, 5}, 4, Game{55, 42}, thursday, &kept, &error))
            << error.toStdString();
        EXPECT_EQ(kept.drawingDate, QDate(2005, 9, 3));
        ASSERT_TRUE(
            store.keep(PickKind::Super, {10, 20, 30, 40, 50}, 4, Game{55, 42}, thursday.addSecs(60), nullptr, &error));
    }
    // A new connection, as after a restart.
    const PickStore reopened(db.store.path());
    QVector<KeptPick> picks = listed(reopened);
    ASSERT_EQ(picks.size(), 2);
    EXPECT_EQ(picks[0].kind, PickKind::Quick);
    EXPECT_EQ(picks[0].pickedAt, thursday);
    EXPECT_EQ(picks[0].whites, (std::array<int, 5>{9, 8, 7, 6, 5}));
    EXPECT_EQ(picks[1].kind, PickKind::Super);
    EXPECT_FALSE(picks[0].scored());

    // Another date's drawing scores nothing; the pick's own drawing scores both.
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing({2005, 9, 7}, {9, 8, 7, 1, 2}, 4), nullptr));
    EXPECT_FALSE(listed(reopened)[0].scored());
    QString error;
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing({2005, 9, 3}, {5, 6, 11, 12, 13}, 4), &error))
        << error.toStdString();
    picks = listed(reopened);
    ASSERT_TRUE(picks[0].scored());
    EXPECT_EQ(*picks[0].whitesMatched, 2);
    EXPECT_TRUE(*picks[0].powerMatched);
    ASSERT_TRUE(picks[0].drawn.has_value());
    EXPECT_EQ(picks[0].drawn->whites, (std::array<int, 5>{5, 6, 11, 12, 13}));
    EXPECT_EQ(*picks[1].whitesMatched, 0);

    // Deleting one leaves the other and every drawing.
    ASSERT_TRUE(reopened.remove({picks[0].id}, &error));
    picks = listed(reopened);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].kind, PickKind::Super);
    QVector<Drawing> drawings;
    db.store.readAll(&drawings, nullptr);
    EXPECT_EQ(drawings.size(), 3);
}

TEST(PickStore, AnImportScoresThePicksOfItsDates)
{
    TestDatabase db({makeDrawing({2005, 8, 31}, {1, 2, 3, 4, 5}, 6)});
    scorePicksOnAppend(db.store);
    const PickStore store(db.store.path());
    ASSERT_TRUE(store.keep(PickKind::Quick, {1, 2, 3, 40, 41}, 9, Game{55, 42},
                           QDateTime(QDate(2005, 9, 1), QTime(8, 0)), nullptr, nullptr));
    const QString csv = db.path(QStringLiteral("new.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2005-09-03,41,40,3,22,23,8\n");
    f.close();
    const ImportResult result = importDrawings(db.store, {csv}, QDate(2005, 9, 4));
    ASSERT_TRUE(result.ok) << result.summary().toStdString();
    const QVector<KeptPick> picks = listed(store);
    ASSERT_TRUE(picks[0].scored());
    EXPECT_EQ(*picks[0].whitesMatched, 3);
    EXPECT_FALSE(*picks[0].powerMatched);
}

TEST(PickStore, ADatabaseWithoutTheTableOpensAndGetsIt)
{
    const QVector<Drawing> drawings{makeDrawing({2005, 8, 27}, {1, 2, 3, 4, 5}, 6),
                                    makeDrawing({2005, 8, 31}, {7, 8, 9, 10, 11}, 12)};
    TestDatabase db(drawings);
    ASSERT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData"}));
    const PickStore store(db.store.path());
    EXPECT_TRUE(listed(store).isEmpty()); // read without the table: no picks, nothing written
    EXPECT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData"}));

    // An append to an old database works and leaves it without the table.
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing({2005, 9, 3}, {1, 2, 3, 4, 6}, 6), nullptr));
    EXPECT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData"}));

    QString error;
    ASSERT_TRUE(store.prepare(&error)) << error.toStdString();
    EXPECT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData", "KeptPicks"}));
    QVector<Drawing> after;
    ASSERT_TRUE(db.store.readAll(&after, &error));
    EXPECT_EQ(after.size(), 3);
    EXPECT_TRUE(store.prepare(&error)); // once there, left alone
}

TEST(PickStore, AReadOnlyDatabaseListsItsPicksAndRefusesNewOnes)
{
    TestDatabase db({makeDrawing({2005, 8, 31}, {1, 2, 3, 4, 5}, 6)});
    const PickStore store(db.store.path());
    ASSERT_TRUE(store.keep(PickKind::Quick, {9, 8, 7, 6, 5}, 4, Game{55, 42}, QDateTime(QDate(2005, 9, 1), QTime(8, 0)),
                           nullptr, nullptr));
    {
        // A write version above 2 in the file header makes SQLite refuse every write, for
        // any user (file modes do not bind root).
        QFile f(db.store.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18));
        ASSERT_EQ(f.write(QByteArray(1, '\x03')), 1);
    }
    QString error;
    EXPECT_FALSE(store.keep(PickKind::Super, {1, 2, 3, 4, 5}, 6, Game{55, 42},
                            QDateTime(QDate(2005, 9, 1), QTime(8, 1)), nullptr, &error));
    EXPECT_TRUE(error.contains("read-only")) << error.toStdString();
    EXPECT_EQ(listed(store).size(), 1);
    EXPECT_FALSE(store.remove({listed(store)[0].id}, &error));
    EXPECT_EQ(listed(store).size(), 1);
}

TEST(Backtest, NeedsMoreThanTheWarmUpDrawingsOfTheCurrentGame)
{
    // 2015-era drawings before 100 of today's game: the older ones do not count.
    QVector<Drawing> drawings = randomDrawings(drawingDays(QDate(2015, 9, 2), 2), 1);
    for (Drawing &d : drawings) {
        d.whites = {1, 2, 3, 4, 5};
        d.powerBall = 1; // 1-59 and 1-35 era
    }
    drawings += randomDrawings(drawingDays(QDate(2015, 10, 7), 100), 2);
    const DrawingHistory history = DrawingHistory::fromDrawings(drawings);
    EXPECT_EQ(history.currentGameStart(), 2);
    const BacktestResult r = runBacktest(history, 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "The backtest needs more than 100 drawings of the current game (white balls 1 to 69, "
                       "Powerball 1 to 26); the database holds 100.");
}

TEST(Backtest, TheSameSeedGivesTheSameFiguresAndChanceIsTheGamesOwn)
{
    const QVector<Drawing> drawings = randomDrawings(drawingDays(QDate(2016, 1, 2), 260), 7);
    const BacktestResult a = runBacktest(DrawingHistory::fromDrawings(drawings), 42);
    const BacktestResult b = runBacktest(DrawingHistory::fromDrawings(drawings), 42);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    EXPECT_EQ(a.predictions, 160);
    EXPECT_EQ(a.first, drawings[100].gameDate);
    EXPECT_EQ(a.last, drawings.back().gameDate);
    EXPECT_EQ(a.superPick.meanMatches, b.superPick.meanMatches);
    EXPECT_EQ(a.quickPick.tierHits, b.quickPick.tierHits);
    EXPECT_EQ(a.matchesDifferenceInterval.low, b.matchesDifferenceInterval.low);
    EXPECT_EQ(a.verdict, b.verdict);
    for (int i = 0; i < a.predictions; ++i) {
        EXPECT_EQ(a.details[i].superWhites, b.details[i].superWhites);
        EXPECT_EQ(a.details[i].quickWhites, b.details[i].quickWhites);
    }
    const BacktestResult other = runBacktest(DrawingHistory::fromDrawings(drawings), 43);
    int samePicks = 0;
    for (int i = 0; i < a.predictions; ++i)
        samePicks += a.details[i].quickWhites == other.details[i].quickWhites;
    EXPECT_LT(samePicks, 3);

    EXPECT_DOUBLE_EQ(a.chanceMatches, 25.0 / 69);
    EXPECT_NEAR(1 / a.chanceHitRate, 24.87, 0.01);
    // The figures agree with the predictions they come from.
    int superHits = 0;
    double quickMatches = 0;
    for (const BacktestPrediction &p : a.details) {
        superHits += prizeTierFor(p.superMatches, p.superPowerMatched).has_value();
        quickMatches += p.quickMatches;
        EXPECT_EQ(p.superMatches, whiteMatches(p.superWhites, p.drawn.whites));
    }
    EXPECT_EQ(a.superPick.prizeHits, superHits);
    EXPECT_DOUBLE_EQ(a.quickPick.meanMatches, quickMatches / a.predictions);
    EXPECT_TRUE(a.superPick.matchesInterval.contains(a.superPick.meanMatches));
    EXPECT_TRUE(a.superPick.hitInterval.contains(a.superPick.hitRate));
}

// Later drawings that would change every Super Pick if they were seen: 60 drawings
// of 1 2 3 4 5 PB 1 after the fixture. The picks for the fixture's own drawings must stay
// as they were, and a pick must not change with the drawing on its own date either.
TEST(Backtest, APickNeverSeesADrawingOnOrAfterItsDate)
{
    const QVector<Drawing> base = randomDrawings(drawingDays(QDate(2016, 1, 2), 180), 11);
    QVector<Drawing> flooded = base;
    for (const QDate &day : drawingDays(base.back().gameDate.addDays(1), 60))
        flooded << makeDrawing(day, {1, 2, 3, 4, 5}, 1);
    QVector<Drawing> otherLast = base;
    otherLast.back().whites = {60, 61, 62, 63, 64};
    otherLast.back().powerBall = 20;

    const BacktestResult a = runBacktest(DrawingHistory::fromDrawings(base), 5);
    const BacktestResult b = runBacktest(DrawingHistory::fromDrawings(flooded), 5);
    const BacktestResult c = runBacktest(DrawingHistory::fromDrawings(otherLast), 5);
    ASSERT_EQ(a.predictions, 80);
    ASSERT_EQ(b.predictions, 140);
    for (int i = 0; i < a.predictions; ++i) {
        EXPECT_EQ(a.details[i].superWhites, b.details[i].superWhites) << i;
        EXPECT_EQ(a.details[i].superPower, b.details[i].superPower) << i;
        EXPECT_EQ(a.details[i].quickWhites, b.details[i].quickWhites) << i;
        EXPECT_EQ(a.details[i].superWhites, c.details[i].superWhites) << i;
    }
    // Seen, the flood fills the pools: the later picks are made of 1 to 5 and PB 1.
    int floodNumbers = 0;
    for (int i = b.predictions - 20; i < b.predictions; ++i)
        for (int w : b.details[i].superWhites)
            floodNumbers += w <= 5;
    EXPECT_GT(floodNumbers, 20); // about 7 by chance
}

TEST(Backtest, ProgressCountsEveryDrawingAndCanCancel)
{
    const QVector<Drawing> drawings = randomDrawings(drawingDays(QDate(2016, 1, 2), 150), 3);
    QVector<int> seen;
    const BacktestResult done = runBacktest(DrawingHistory::fromDrawings(drawings), 1, [&](int n, int total) {
        EXPECT_EQ(total, 50);
        seen << n;
        return true;
    });
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(seen.size(), 50);
    EXPECT_EQ(seen.back(), 50);
    const BacktestResult cancelled =
        runBacktest(DrawingHistory::fromDrawings(drawings), 1, [](int n, int) { return n < 10; });
    EXPECT_FALSE(cancelled.ok);
    EXPECT_TRUE(cancelled.cancelled);
}

TEST(Backtest, AHandfulOfPredictionsIsTooFewToTell)
{
    // Random drawings of today's game: neither method can do better than chance, so every
    // difference the verdict claims is false.
    for (const int n : {1, 2, 5, 10}) {
        const QVector<Drawing> drawings = randomDrawings(drawingDays(QDate(2016, 1, 2), BacktestWarmup + n), 11);
        for (quint64 seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(QStringLiteral("%1 predictions, seed %2").arg(n).arg(seed).toStdString());
            const BacktestResult r = runBacktest(DrawingHistory::fromDrawings(drawings), seed);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            EXPECT_EQ(r.predictions, n);
            EXPECT_TRUE(r.verdict.contains("too few drawings to tell")) << r.verdict.toStdString();
            EXPECT_FALSE(r.verdict.contains("than chance gives") || r.verdict.contains("than Quick Pick"))
                << r.verdict.toStdString();
            EXPECT_TRUE(r.verdict.startsWith(n == 1 ? "Over 1 drawing, " : QStringLiteral("Over %1 drawings, ").arg(n)))
                << r.verdict.toStdString();
        }
    }

    // Where the normal interval of the mean matches holds (Cochran's rule on the skewness of
    // one pick's matches), the verdict says what the intervals show.
    EXPECT_EQ(backtestMinimumPredictions(Today), 45);
    EXPECT_EQ(backtestMinimumPredictions(Game{53, 42}), 30);
    for (const int n : {44, 45}) {
        const QVector<Drawing> drawings = randomDrawings(drawingDays(QDate(2016, 1, 2), BacktestWarmup + n), 11);
        const BacktestResult r = runBacktest(DrawingHistory::fromDrawings(drawings), 1);
        EXPECT_EQ(r.verdict.contains("too few drawings to tell"), n < 45) << r.verdict.toStdString();
        // Below the minimum no interval is shown: a dash and why, never "0.00 to 0.00".
        const QVector<BacktestFigureRow> rows = backtestFigureRows(r);
        EXPECT_EQ(rows[1].superPick == QStringLiteral("\u2014"), n < 45) << rows[1].superPick.toStdString();
        EXPECT_EQ(rows[3].quickPick == QStringLiteral("\u2014"), n < 45);
        if (n == 44) {
            EXPECT_TRUE(r.verdict.endsWith("the 95% intervals hold from 45 drawings on.")) << r.verdict.toStdString();
            EXPECT_EQ(rows[1].chance, "fewer than 45 drawings: the 95% intervals hold from 45 on");
            EXPECT_TRUE(backtestDifferenceText(r).endsWith(
                "(no 95% interval: fewer than 45 drawings: the 95% intervals hold from 45 on)"));
        }
    }
    // One prediction: its one drawing, in the words of one.
    const QVector<Drawing> one = randomDrawings(drawingDays(QDate(2016, 1, 2), BacktestWarmup + 1), 11);
    const BacktestResult single = runBacktest(DrawingHistory::fromDrawings(one), 1);
    EXPECT_EQ(backtestDrawingsText(single.predictions, QLocale::c()), "1 drawing");
    for (const BacktestFigureRow &row : backtestFigureRows(single))
        EXPECT_FALSE(row.superPick.contains(" to ") || row.quickPick.contains(" to ")) << row.caption.toStdString();
}

TEST(Backtest, TheVerdictSaysWhatTheIntervalsShow)
{
    // Filled in by hand without running a backtest, so the wording is tested against chosen
    // intervals alone.
    BacktestResult r;
    r.predictions = 1290;
    r.game = Today;
    r.chanceMatches = 25.0 / 69;
    r.chanceHitRate = 0.0402;
    for (MethodFigures *m : {&r.superPick, &r.quickPick}) {
        m->meanMatches = 0.36;
        m->matchesInterval = {0.33, 0.39};
        m->hitRate = 0.04;
        m->hitInterval = {0.03, 0.05};
    }
    // Both difference intervals include 0, and each method's intervals include the chance values
    // 0.362 and 0.0402, so the text may claim nothing.
    r.matchesDifferenceInterval = {-0.03, 0.05};
    r.hitDifferenceInterval = {-0.02, 0.01};
    EXPECT_EQ(backtestVerdict(r),
              "Over 1,290 drawings, Super Pick matched 0.36 white numbers a drawing and Quick Pick 0.36 (0.36 by "
              "chance), and won a prize in 4.0% and 4.0% of them (4.0% by chance): no difference larger than chance.");

    // Now 0.41 to 0.49 lies above the 0.362 of chance, and the difference of 0.05 to 0.13 lies
    // above 0. The verdict must report these as two separate findings.
    r.superPick.meanMatches = 0.45;
    r.superPick.matchesInterval = {0.41, 0.49};
    r.matchesDifference = 0.09;
    r.matchesDifferenceInterval = {0.05, 0.13};
    const QString found = backtestVerdict(r);
    EXPECT_TRUE(found.contains("Super Pick matched more white numbers than Quick Pick (95% interval of the "
                               "difference 0.05 to 0.13)"))
        << found.toStdString();
    EXPECT_TRUE(found.contains("Super Pick matched more white numbers than chance gives (95% interval 0.41 to 0.49)"));
    EXPECT_TRUE(found.endsWith("turns up by chance alone in about 26% of runs."));
}

TEST(PickStore, PicksThatCannotBeScoredNeverStopAnAppend)
{
    TestDatabase db({makeDrawing({2005, 8, 31}, {1, 2, 3, 4, 5}, 6)});
    // A table of that name that is not ours: scoring it fails.
    execSql(db.store.path(), QStringLiteral("CREATE TABLE KeptPicks (Something TEXT)"));
    QString error;
    // Saving the drawing takes priority: a failure to score picks must not undo the append or turn
    // its result into false.
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing({2005, 9, 3}, {1, 2, 3, 4, 6}, 6), &error)) << error.toStdString();
    QVector<Drawing> drawings;
    db.store.readAll(&drawings, nullptr);
    EXPECT_EQ(drawings.size(), 2);
    // Called directly, the same scoring does report its failure, so the problem can still be seen.
    EXPECT_FALSE(PickStore(db.store.path()).scorePending(&error));
    EXPECT_TRUE(error.contains("could not be scored")) << error.toStdString();
}

// A table made by `sqlite3 .import` has text columns; the history reads their numbers,
// and the kept picks are scored from the same reading, exactly where `check` counts.
TEST(PickStore, APickIsScoredWhereverTheHistoryCountsItsDrawing)
{
    TestDatabase db({makeDrawing({2015, 10, 7}, {18, 30, 40, 48, 52}, 9)});
    const PickStore store(db.store.path());
    ASSERT_TRUE(store.keep(PickKind::Quick, {1, 2, 3, 4, 5}, 6, Game{69, 26},
                           QDateTime(QDate(2015, 10, 8), QTime(8, 0)), nullptr, nullptr));
    execSql(db.store.path(), "DROP TABLE GameData; CREATE TABLE GameData (GameDate TEXT, Ball1 TEXT, Ball2 TEXT, "
                             "Ball3 TEXT, Ball4 TEXT, Ball5 TEXT, PowerBall TEXT);"
                             "INSERT INTO GameData VALUES ('2015-10-07', '18', '30', '40', '48', '52', '9'),"
                             "('2015-10-10', '1', '2', '3', '4', '5', '6');");
    const std::optional<DrawingHistory> history = DrawingHistory::read(db.store, nullptr);
    ASSERT_TRUE(history);
    ASSERT_EQ(history->size(), 2);
    const TicketCheckResult check = checkTicket(history->drawings(), Ticket{{1, 2, 3, 4, 5}, 6}, QDate(), PrizeTable{});
    EXPECT_EQ(check.jackpots, 1);

    ASSERT_TRUE(store.scorePending(nullptr));
    const QVector<KeptPick> picks = listed(store);
    ASSERT_EQ(picks.size(), 1);
    EXPECT_EQ(picks[0].drawingDate, QDate(2015, 10, 10));
    ASSERT_TRUE(picks[0].scored());
    EXPECT_EQ(*picks[0].whitesMatched, 5);
    EXPECT_TRUE(*picks[0].powerMatched);
}

// A stored row that breaks its date's rules (here a repeated white ball) is left out
// and reported by every reader: not counted, no prize, no pick scored against it.
TEST(DrawingHistory, ARowThatBreaksItsRulesIsLeftOutWithItsReason)
{
    TestDatabase db({makeDrawing({2026, 8, 5}, {14, 20, 59, 60, 61}, 25)});
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2026-08-12', 7, 7, 7, 7, 7, 1),"
                             "('2026-08-15', NULL, 1, 2, 3, 4, 5), ('2026-08-17', 1, 2, 3, 4, 70, 5)");
    const std::optional<DrawingHistory> history = DrawingHistory::read(db.store, nullptr);
    ASSERT_TRUE(history);
    EXPECT_EQ(history->size(), 1);
    ASSERT_EQ(history->skipped(), 3);
    EXPECT_EQ(history->leftOut()[0].reason, "white ball 2 repeats 7");
    EXPECT_EQ(history->leftOut()[0].description(), "8/12/2026: 7-7-7-7-7-1");
    EXPECT_EQ(history->leftOut()[1].reason, "a ball number is empty or not a whole number");
    EXPECT_EQ(history->leftOut()[2].reason, "white ball 5 is 70, not a number from 1 to 69");
    EXPECT_EQ(history->tallies(0, history->size()).white[7].count, 0);
    const TicketCheckResult check = checkTicket(history->drawings(), Ticket{{7, 1, 2, 3, 4}, 1}, QDate(), PrizeTable{});
    EXPECT_TRUE(check.wins.isEmpty());
}

// A pick is kept only for a drawing of the rules it was drawn by; otherwise the refusal
// says why and nothing is stored.
TEST(PickStore, APickIsNotKeptForADrawingOfOtherRules)
{
    TestDatabase db({makeDrawing({2005, 8, 27}, {1, 2, 3, 4, 5}, 6)});
    const PickStore store(db.store.path());
    QString error, refusal;
    EXPECT_FALSE(store.keep(PickKind::Quick, {1, 2, 3, 4, 53}, 42, DesignGame,
                            QDateTime(QDate(2005, 8, 29), QTime(8, 0)), nullptr, &error, &refusal));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(refusal, "A Quick Pick was not kept: it was drawn from white balls 1 to 53, Powerball 1 to 42, but the "
                       "drawing of 8/31/2005 it would play has white balls 1 to 55, Powerball 1 to 42. Load a history "
                       "that reaches that drawing's rules first.");
    EXPECT_TRUE(listed(store).isEmpty());
    // A pick of that drawing's rules is kept.
    EXPECT_TRUE(store.keep(PickKind::Quick, {1, 2, 3, 4, 55}, 42, Game{55, 42},
                           QDateTime(QDate(2005, 8, 29), QTime(8, 0)), nullptr, &error, &refusal));
    EXPECT_EQ(listed(store).size(), 1);
}
