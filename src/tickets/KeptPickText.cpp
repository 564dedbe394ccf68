#include "tickets/KeptPickText.h"

#include "tickets/Money.h"
#include "tickets/TicketCheck.h"

#include "services/TextFormat.h"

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

QString prizeText(PrizeTier tier, const std::optional<double> &amount)
{
    if (tier == PrizeTier::FivePlusPower)
        return QStringLiteral("jackpot");
    return amount ? dollarText(*amount) : QStringLiteral("prize not known");
}

QString winPrizeText(const TicketWin &win)
{
    return prizeText(win.tier, win.prize);
}

namespace {

// "$14 (2x)" for a prize multiplied on `date`, "$200 (fixed)" for a fixed Power Play prize.
QString powerPlayAmountText(const QDate &date, PrizeTier tier, double amount, int multiplier)
{
    const PrizeEra *era = prizeEraOf(date);
    const bool multiplied = era && era->powerPlayRule(tier).kind == PowerPlayRule::Kind::Multiplied;
    return multiplied ? QStringLiteral("%1 (%2x)").arg(dollarText(amount)).arg(multiplier)
                      : QStringLiteral("%1 (fixed)").arg(dollarText(amount));
}

} // namespace

QString ticketPricesText(const QVector<PricedDrawings> &prices, const QLocale &locale)
{
    QStringList parts;
    for (const PricedDrawings &p : prices) {
        const QString count = groupedCount(p.drawings, locale);
        parts << (parts.isEmpty()
                      ? QStringLiteral("%1 %2 at %3")
                            .arg(count, p.drawings == 1 ? QStringLiteral("drawing") : QStringLiteral("drawings"),
                                 dollarText(p.price))
                      : QStringLiteral("%1 at %2").arg(count, dollarText(p.price)));
    }
    if (parts.size() < 2)
        return parts.join(QString());
    const QString last = parts.takeLast();
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString prizesNotKnownText(const TicketCheckResult &r, const QLocale &locale)
{
    if (r.winsNotKnown == 0)
        return {};
    QStringList spans;
    for (const PrizeEra &era : publishedPrizes().eras)
        if (!era.prizesKnown())
            spans << (era.last.isValid() ? QStringLiteral("%1 to %2")
                                               .arg(era.first.toString(Qt::ISODate), era.last.toString(Qt::ISODate))
                                         : QStringLiteral("from %1").arg(era.first.toString(Qt::ISODate)));
    const bool one = r.winsNotKnown == 1;
    return QStringLiteral("Prize not known: %1 in drawings whose prizes below the jackpot no source gives (%2) %3 "
                          "listed without an amount and left out of the prizes won.")
        .arg(one ? QStringLiteral("1 win") : QStringLiteral("%1 wins").arg(groupedCount(r.winsNotKnown, locale)),
             spans.join(QStringLiteral(", ")), one ? QStringLiteral("is") : QStringLiteral("are"));
}

std::optional<PrizeTier> keptPickTier(const KeptPick &pick)
{
    if (!pick.scored())
        return std::nullopt;
    return prizeTierFor(*pick.whitesMatched, *pick.powerMatched);
}

std::optional<double> keptPickPrize(const KeptPick &pick, const PrizeTable &prizes)
{
    if (!pick.scored())
        return std::nullopt;
    const auto tier = keptPickTier(pick);
    if (!tier)
        return 0.0;
    return drawingPrizes(pick.drawingDate, prizes).prize(*tier);
}

QString keptPickResultText(const KeptPick &pick, const PrizeTable &prizes)
{
    if (!pick.scored())
        return QStringLiteral("waiting for the drawing");
    const auto tier = keptPickTier(pick);
    return tier ? prizeText(*tier, keptPickPrize(pick, prizes)) : QStringLiteral("no prize");
}

QString powerPlayWinText(const TicketWin &win)
{
    if (!powerPlaySold(win.drawing.gameDate))
        return QStringLiteral("not sold yet");
    if (win.tier == PrizeTier::FivePlusPower)
        return QStringLiteral("jackpot");
    if (!win.powerPlayPrize)
        return QStringLiteral("not known");
    return powerPlayAmountText(win.drawing.gameDate, win.tier, *win.powerPlayPrize, win.multiplier);
}

std::optional<double> keptPickPowerPlayPrize(const KeptPick &pick, const PrizeTable &prizes)
{
    if (!pick.scored() || !pick.drawn || !powerPlaySold(pick.drawingDate))
        return std::nullopt;
    const auto tier = keptPickTier(pick);
    if (!tier || *tier == PrizeTier::FivePlusPower)
        return std::nullopt;
    return drawingPrizes(pick.drawingDate, prizes).powerPlayPrize(*tier, pick.drawn->addOns.powerPlay);
}

QString keptPickPowerPlayText(const KeptPick &pick, const PrizeTable &prizes)
{
    if (!pick.scored() || !pick.drawn || !powerPlaySold(pick.drawingDate))
        return {};
    const auto tier = keptPickTier(pick);
    if (!tier)
        return QStringLiteral("no prize");
    if (*tier == PrizeTier::FivePlusPower)
        return QStringLiteral("jackpot");
    const DrawingPrizes paid = drawingPrizes(pick.drawingDate, prizes);
    const int multiplier = pick.drawn->addOns.powerPlay;
    const std::optional<double> amount = paid.powerPlayPrize(*tier, multiplier);
    if (!amount)
        return QStringLiteral("not known");
    return powerPlayAmountText(pick.drawingDate, *tier, *amount, multiplier);
}

std::optional<PrizeTier> keptPickDoublePlayTier(const KeptPick &pick)
{
    if (!pick.scored() || !pick.drawn || !pick.drawn->addOns.doublePlay)
        return std::nullopt;
    const DoublePlayNumbers &dp = *pick.drawn->addOns.doublePlay;
    const auto win = ticketWin(Ticket{pick.whites, pick.powerBall}, *pick.drawn, dp.whites, dp.powerBall);
    return win ? std::optional<PrizeTier>(win->tier) : std::nullopt;
}

QString keptPickDoublePlayText(const KeptPick &pick, const PrizeTable &prizes)
{
    if (!pick.scored() || !pick.drawn || !doublePlaySold(pick.drawingDate))
        return {};
    if (!pick.drawn->addOns.doublePlay)
        return QStringLiteral("not known");
    const auto tier = keptPickDoublePlayTier(pick);
    if (!tier)
        return QStringLiteral("no prize");
    const DrawingPrizes paid = drawingPrizes(pick.drawingDate, prizes);
    return QStringLiteral("%1 (%2)").arg(dollarText(paid.doublePlay[static_cast<int>(*tier)]), prizeTierName(*tier));
}

} // namespace pbz
