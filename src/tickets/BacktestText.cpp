#include "tickets/BacktestText.h"

#include <QLocale>

namespace pbz {

namespace {

QString fixed(double value, int decimals)
{
    return QLocale::c().toString(value, 'f', decimals);
}

QString matchesInterval(const Interval &i)
{
    return QStringLiteral("%1 to %2").arg(fixed(i.low, 2), fixed(i.high, 2));
}

QString rateInterval(const Interval &i)
{
    return QStringLiteral("%1 to %2").arg(percentText(i.low), percentText(i.high));
}

} // namespace

QString percentText(double rate)
{
    return fixed(rate * 100, 1) + QLatin1Char('%');
}

QVector<BacktestFigureRow> backtestFigureRows(const BacktestResult &r)
{
    const auto share = [&](int count) {
        return QStringLiteral("%1 (%2)").arg(count).arg(percentText(static_cast<double>(count) / r.predictions));
    };
    QVector<BacktestFigureRow> rows{
        {QStringLiteral("White numbers matched a drawing"), fixed(r.superPick.meanMatches, 3),
         fixed(r.quickPick.meanMatches, 3), fixed(r.chanceMatches, 3)},
        {QStringLiteral("    95% interval"), matchesInterval(r.superPick.matchesInterval),
         matchesInterval(r.quickPick.matchesInterval), QString()},
        {QStringLiteral("Drawings with a prize"), share(r.superPick.prizeHits), share(r.quickPick.prizeHits),
         percentText(r.chanceHitRate)},
        {QStringLiteral("    95% interval"), rateInterval(r.superPick.hitInterval),
         rateInterval(r.quickPick.hitInterval), QString()},
        {QStringLiteral("Powerball matched"), share(r.superPick.powerHits), share(r.quickPick.powerHits),
         percentText(1.0 / r.game.powerMax)},
    };
    for (int i = 0; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        rows.push_back({QStringLiteral("Prize %1").arg(prizeTierName(tier)), QString::number(r.superPick.tierHits[i]),
                        QString::number(r.quickPick.tierHits[i]),
                        fixed(r.predictions / tierOdds(tier, r.game.whiteMax, r.game.powerMax), 2)});
    }
    return rows;
}

QString backtestDifferenceText(const BacktestResult &r)
{
    return QStringLiteral("Super Pick less Quick Pick, drawing by drawing: %1 white numbers (95% interval %2), %3 "
                          "points of prize hits (95% interval %4 to %5)")
        .arg(fixed(r.matchesDifference, 3), matchesInterval(r.matchesDifferenceInterval),
             fixed(r.hitDifference * 100, 1), fixed(r.hitDifferenceInterval.low * 100, 1),
             fixed(r.hitDifferenceInterval.high * 100, 1));
}

} // namespace pbz
