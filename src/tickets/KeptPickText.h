#pragma once

#include "stats/PrizeTiers.h"
#include "store/PickStore.h"
#include "tickets/TicketCheck.h"

#include <QLocale>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace pbz {

// Five white numbers and a Powerball as the ticket windows and commands write them:
// "5 12 23 34 45 PB 7".
QString numbersText(const std::array<int, 5> &whites, int powerBall);

// What matched: "3+PB", "2", "0" (white numbers, "+PB" when the Powerball matched).
QString matchText(int whites, bool powerBall);

// What a tier paid: "$100", "jackpot" (never valued), or "prize not known" where no
// source gives the amount (`amount` empty below the jackpot).
QString prizeText(PrizeTier tier, const std::optional<double> &amount);

// The prize of a main win on its drawing's date, as prizeText writes it.
QString winPrizeText(const TicketWin &win);

// The drawings played at each price: "1,483 drawings at $1 and 1,778 at $2", "1 drawing
// at $2"; counts grouped by `locale`.
QString ticketPricesText(const QVector<PricedDrawings> &prices, const QLocale &locale);

// Of a check, the sentence on wins whose prize is not known, left out of the totals;
// empty when there are none.
QString prizesNotKnownText(const TicketCheckResult &result, const QLocale &locale);

// The tier a scored pick won, if any.
std::optional<PrizeTier> keptPickTier(const KeptPick &pick);

// The dollars a scored pick won at the prizes of its drawing's date (`prizes`, the
// user's table, for today's period): 0 for no prize; none while it waits, for the
// jackpot and for a prize not known.
std::optional<double> keptPickPrize(const KeptPick &pick, const PrizeTable &prizes);

// The result column of a kept pick: "waiting for the drawing", "no prize", "$4",
// "jackpot", "prize not known", at the prizes of its drawing's date.
QString keptPickResultText(const KeptPick &pick, const PrizeTable &prizes);

// What a main win of a ticket checked with Power Play paid: "$14 (2x)", "$200 (fixed)"
// (a fixed Power Play prize), "jackpot", "not known" (it depends on a multiplier that is
// not stored), or "not sold yet" (before Power Play's first drawing).
QString powerPlayWinText(const TicketWin &win);

// What a scored pick's prize would have been with Power Play: "$8 (2x)", "jackpot", "no
// prize", or "not known" when its drawing has no stored multiplier; empty while it waits
// or when its drawing sold no Power Play.
QString keptPickPowerPlayText(const KeptPick &pick, const PrizeTable &prizes);
// The prize the pick would have won with Power Play; none when not known, not sold, waiting or no prize.
std::optional<double> keptPickPowerPlayPrize(const KeptPick &pick, const PrizeTable &prizes);

// What the pick would have won with Double Play against its drawing's Double Play drawing:
// "$10 (PB only)", "no prize", or "not known" when none is stored; empty while it waits or
// when its drawing had no Double Play.
QString keptPickDoublePlayText(const KeptPick &pick, const PrizeTable &prizes);
// The tier the pick wins in its drawing's Double Play drawing, if one is stored and it wins.
std::optional<PrizeTier> keptPickDoublePlayTier(const KeptPick &pick);

} // namespace pbz
