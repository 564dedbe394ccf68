#pragma once

#include "stats/PrizeTiers.h"
#include "store/PickStore.h"

#include <QString>
#include <array>
#include <optional>

namespace pbz {

// Five white numbers and a Powerball as the ticket windows and commands write them:
// "5 12 23 34 45 PB 7".
QString numbersText(const std::array<int, 5> &whites, int powerBall);

// What matched: "3+PB", "2", "0" (white numbers, "+PB" when the Powerball matched).
QString matchText(int whites, bool powerBall);

// The prize of a tier from the table: "$100", or "jackpot" (never valued).
QString tierPrizeText(PrizeTier tier, const PrizeTable &prizes);

// The tier a scored pick won, if any.
std::optional<PrizeTier> keptPickTier(const KeptPick &pick);

// The result column of a kept pick: "waiting for the drawing", "no prize", "$4",
// "jackpot".
QString keptPickResultText(const KeptPick &pick, const PrizeTable &prizes);

} // namespace pbz
