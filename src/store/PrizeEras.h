#pragma once

#include "store/RuleEras.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <optional>

namespace pbz {

// The nine prize tiers of a ticket (five white numbers and a Powerball), the jackpot first.
enum class PrizeTier {
    FivePlusPower,
    Five,
    FourPlusPower,
    Four,
    ThreePlusPower,
    Three,
    TwoPlusPower,
    OnePlusPower,
    PowerOnly
};
inline constexpr int PrizeTierCount = 9;

// How one tier paid with Power Play in one period of the game.
struct PowerPlayRule {
    enum class Kind {
        NotSold,       // no Power Play on those drawings
        NotMultiplied, // the jackpot: the same with or without it
        Multiplied,    // the tier's prize times the multiplier drawn
        Fixed,         // a fixed amount with Power Play, whatever was drawn (or when nothing was)
    };
    Kind kind = Kind::NotSold;
    double fixed = 0; // the amount, for Fixed

    friend bool operator==(const PowerPlayRule &, const PowerPlayRule &) = default;
};

// The prices and prizes of one period of the game, from its first drawing to its last, as
// published: the ticket, every tier but the jackpot, and Power Play.
struct PrizeEra {
    QDate first;
    QDate last; // invalid while the period is today's
    Game game;
    double ticketPrice = 0;
    std::optional<double> jackpotMinimum; // the advertised starting jackpot
    // Indexed by PrizeTier. The jackpot's entry is always empty (it is never fixed); so is
    // a tier whose prize no source gives.
    std::array<std::optional<double>, PrizeTierCount> prizes{};
    std::optional<double> powerPlayPrice; // empty where Power Play was not sold
    std::array<PowerPlayRule, PrizeTierCount> powerPlay{};
    // The 10x multiplier is in play only while the advertised jackpot is at most this.
    std::optional<double> tenTimesJackpotLimit;

    std::optional<double> prize(PrizeTier tier) const { return prizes[static_cast<int>(tier)]; }
    const PowerPlayRule &powerPlayRule(PrizeTier tier) const { return powerPlay[static_cast<int>(tier)]; }
    // Whether every tier below the jackpot has a published prize.
    bool prizesKnown() const;
};

// Double Play, from its first drawing on: its price and its own prizes, every tier fixed.
struct DoublePlayPrizes {
    QDate first;
    double price = 0;
    std::array<double, PrizeTierCount> prizes{};
};

// Every period of the game, oldest first, and Double Play's prizes.
struct PrizeHistory {
    QVector<PrizeEra> eras;
    std::optional<DoublePlayPrizes> doublePlay;
};

// Reads the prize table as shipped in assets/powerball-prizes-by-era.csv: header
// first_date,last_date,white_max,power_max,price,tier,prize,power_play_price,power_play_rule,
// nine rows a period (tiers 5+PB down to 0+PB), then the Double Play rows ("DP 5+PB" ...).
// An amount may carry a remark after it ("7 (nj.com says 10)": the first figure counts);
// an empty prize is not known. The Power Play rule is "none", "not multiplied", "fixed N"
// or a multiplier ("x ..."), with "+1x10 when advertised jackpot <= N" where 10x is limited.
// Empty, with `error` naming the line and the fault, when the table breaks that form.
std::optional<PrizeHistory> parsePrizeHistory(const QByteArray &csv, QString *error = nullptr);

// The shipped table, read once. Empty (every prize not known) only if the shipped file
// were broken, which a test rules out.
const PrizeHistory &publishedPrizes();

// The period whose rules hold on `date`: the last to begin on or before it (a day between
// two periods belongs to the earlier). Nullptr for an invalid date or one before the
// game's first drawing.
const PrizeEra *prizeEraOf(const QDate &date);

// Today's period: the last one, whose prizes the user may edit. Nullptr only without a table.
const PrizeEra *currentPrizeEra();

} // namespace pbz
