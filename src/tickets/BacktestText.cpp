#include "tickets/BacktestText.h"

#include "services/TextFormat.h"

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

QString backtestDrawingsText(int drawings, const QLocale &locale)
{
    return drawings == 1 ? QStringLiteral("1 drawing")
                         : QStringLiteral("%1 drawings").arg(groupedCount(drawings, locale));
}

QString backtestNoIntervalReason(const BacktestResult &r)
{
    if (backtestIntervalsHold(r))
        return {};
    const int minimum = backtestMinimumPredictions(r.game);
    return QStringLiteral("fewer than %1 drawings: the 95% intervals hold from %1 on").arg(minimum);
}

QString percentText(double rate)
{
    return fixed(rate * 100, 1) + QLatin1Char('%');
}

QVector<BacktestFigureRow> backtestFigureRows(const BacktestResult &r)
{
    // Below the predictions the intervals need, no interval: a dash, and why in the chance column.
    const QString reason = backtestNoIntervalReason(r);
    const QString none = QStringLiteral("\u2014");
    const auto matches = [&](const Interval &i) { return reason.isEmpty() ? matchesInterval(i) : none; };
    const auto rate = [&](const Interval &i) { return reason.isEmpty() ? rateInterval(i) : none; };
    const auto share = [&](int count) {
        return QStringLiteral("%1 (%2)").arg(count).arg(percentText(static_cast<double>(count) / r.predictions));
    };
    QVector<BacktestFigureRow> rows{
        {QStringLiteral("White numbers matched a drawing"), fixed(r.superPick.meanMatches, 3),
         fixed(r.quickPick.meanMatches, 3), fixed(r.chanceMatches, 3)},
        {QStringLiteral("    95% interval"), matches(r.superPick.matchesInterval), matches(r.quickPick.matchesInterval),
         reason},
        {QStringLiteral("Drawings with a prize"), share(r.superPick.prizeHits), share(r.quickPick.prizeHits),
         percentText(r.chanceHitRate)},
        {QStringLiteral("    95% interval"), rate(r.superPick.hitInterval), rate(r.quickPick.hitInterval), reason},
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
    if (const QString reason = backtestNoIntervalReason(r); !reason.isEmpty())
        return QStringLiteral("Super Pick less Quick Pick, drawing by drawing: %1 white numbers, %2 points of prize "
                              "hits (no 95% interval: %3)")
            .arg(fixed(r.matchesDifference, 3), fixed(r.hitDifference * 100, 1), reason);
    return QStringLiteral("Super Pick less Quick Pick, drawing by drawing: %1 white numbers (95% interval %2), %3 "
                          "points of prize hits (95% interval %4 to %5)")
        .arg(fixed(r.matchesDifference, 3), matchesInterval(r.matchesDifferenceInterval),
             fixed(r.hitDifference * 100, 1), fixed(r.hitDifferenceInterval.low * 100, 1),
             fixed(r.hitDifferenceInterval.high * 100, 1));
}

} // namespace pbz
