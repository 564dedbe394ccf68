#include "tickets/KeptPickText.h"

#include "tickets/Money.h"

#include <QStringList>

namespace pbz {

QString numbersText(const std::array<int, 5> &whites, int powerBall)
{
    QStringList parts;
    for (int w : whites)
        parts << QString::number(w);
    return parts.join(u' ') + QStringLiteral(" PB ") + QString::number(powerBall);
}

QString matchText(int whites, bool powerBall)
{
    return QString::number(whites) + (powerBall ? QStringLiteral("+PB") : QString());
}

QString tierPrizeText(PrizeTier tier, const PrizeTable &prizes)
{
    return tier == PrizeTier::FivePlusPower ? QStringLiteral("jackpot") : dollarText(prizes.prize(tier));
}

std::optional<PrizeTier> keptPickTier(const KeptPick &pick)
{
    if (!pick.scored())
        return std::nullopt;
    return prizeTierFor(*pick.whitesMatched, *pick.powerMatched);
}

QString keptPickResultText(const KeptPick &pick, const PrizeTable &prizes)
{
    if (!pick.scored())
        return QStringLiteral("waiting for the drawing");
    const auto tier = keptPickTier(pick);
    return tier ? tierPrizeText(*tier, prizes) : QStringLiteral("no prize");
}

} // namespace pbz
