#include "stats/PrizeTiers.h"

#include "services/ProgramSettings.h"
#include "store/DrawingStore.h"

#include <QSettings>
#include <cmath>

namespace pbz {

namespace {

double choose(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    double result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

struct TierMatch {
    int whites;
    bool powerBall;
};

constexpr std::array<TierMatch, PrizeTierCount> Matches{
    {{5, true}, {5, false}, {4, true}, {4, false}, {3, true}, {3, false}, {2, true}, {1, true}, {0, true}}};

} // namespace

QString prizeTierName(PrizeTier tier)
{
    const TierMatch m = Matches[static_cast<int>(tier)];
    if (m.whites == 0)
        return QStringLiteral("PB only");
    return m.powerBall ? QStringLiteral("%1+PB").arg(m.whites) : QString::number(m.whites);
}

std::optional<PrizeTier> prizeTierFor(int whites, bool powerBall)
{
    for (int i = 0; i < PrizeTierCount; ++i)
        if (Matches[i].whites == whites && Matches[i].powerBall == powerBall)
            return static_cast<PrizeTier>(i);
    return std::nullopt;
}

double winningTickets(PrizeTier tier, int whiteRange, int powerRange)
{
    const TierMatch m = Matches[static_cast<int>(tier)];
    return choose(5, m.whites) * choose(whiteRange - 5, 5 - m.whites) * (m.powerBall ? 1 : powerRange - 1);
}

double possibleTickets(int whiteRange, int powerRange)
{
    return choose(whiteRange, 5) * powerRange;
}

double tierOdds(PrizeTier tier, int whiteRange, int powerRange)
{
    return possibleTickets(whiteRange, powerRange) / winningTickets(tier, whiteRange, powerRange);
}

double anyPrizeOdds(int whiteRange, int powerRange)
{
    double winning = 0;
    for (int i = 0; i < PrizeTierCount; ++i)
        winning += winningTickets(static_cast<PrizeTier>(i), whiteRange, powerRange);
    return possibleTickets(whiteRange, powerRange) / winning;
}

QString dollarRangeText()
{
    return QStringLiteral("$0 to %1").arg(maxDollarText());
}

bool isDollarAmount(double amount)
{
    return amount >= 0 && amount <= MaxDollarAmount; // false for NaN
}

QString maxDollarText()
{
    return QStringLiteral("$") + groupedCount(static_cast<qint64>(MaxDollarAmount));
}

std::array<double, PrizeTierCount> PrizeTable::defaultFixed()
{
    std::array<double, PrizeTierCount> fixed{};
    for (int i = 1; i < PrizeTierCount; ++i)
        fixed[i] = settingRow(QStringLiteral("prizes/tier%1").arg(i)).defaultValue.toDouble();
    return fixed;
}

std::array<double, PrizeTierCount> PrizeTable::defaultDoublePlay()
{
    std::array<double, PrizeTierCount> doublePlay{};
    for (int i = 0; i < PrizeTierCount; ++i)
        doublePlay[i] = settingRow(QStringLiteral("prizes/doublePlay%1").arg(i)).defaultValue.toDouble();
    return doublePlay;
}

double PrizeTable::defaultTicketPrice()
{
    return settingRow(QStringLiteral("prizes/ticketPrice")).defaultValue.toDouble();
}

PrizeTable PrizeTable::load(QStringList *problems)
{
    PrizeTable table;
    QSettings settings = programSettings();
    settings.beginGroup(QStringLiteral("prizes"));
    // A kept amount that is not one (edited by hand, or kept by an earlier version) is left
    // out: the default stands, and `problems` says which and why.
    const auto read = [&](const QString &key, bool positive) -> std::optional<double> {
        if (!settings.contains(key))
            return std::nullopt;
        const QString text = settings.value(key).toString();
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (ok && isDollarAmount(value) && (!positive || value > 0))
            return value;
        if (problems)
            *problems << QStringLiteral("The setting prizes/%1 = \"%2\" in %3 is not an amount %4; %5.")
                             .arg(key, text, quotedPath(settings.fileName()),
                                  positive ? QStringLiteral("more than $0 and no more than %1").arg(maxDollarText())
                                           : QStringLiteral("from ") + dollarRangeText(),
                                  key == QLatin1String("jackpot") ? QStringLiteral("the jackpot is left empty")
                                                                  : QStringLiteral("the default is used"));
        return std::nullopt;
    };
    if (const auto jackpot = read(QStringLiteral("jackpot"), false); jackpot && *jackpot > 0)
        table.jackpot = jackpot;
    for (int i = 1; i < PrizeTierCount; ++i)
        if (const auto value = read(QStringLiteral("tier%1").arg(i), false))
            table.fixed[i] = *value;
    for (int i = 0; i < PrizeTierCount; ++i)
        if (const auto value = read(QStringLiteral("doublePlay%1").arg(i), false))
            table.doublePlay[i] = *value;
    if (const auto price = read(QStringLiteral("ticketPrice"), true))
        table.ticketPrice = *price;
    return table;
}

void PrizeTable::save() const
{
    QSettings settings = programSettings();
    settings.beginGroup(QStringLiteral("prizes"));
    if (jackpot)
        settings.setValue(QStringLiteral("jackpot"), *jackpot);
    else
        settings.remove(QStringLiteral("jackpot"));
    for (int i = 1; i < PrizeTierCount; ++i)
        settings.setValue(QStringLiteral("tier%1").arg(i), fixed[i]);
    for (int i = 0; i < PrizeTierCount; ++i)
        settings.setValue(QStringLiteral("doublePlay%1").arg(i), doublePlay[i]);
    settings.setValue(QStringLiteral("ticketPrice"), ticketPrice);
}

double PrizeTable::powerPlayPrize(PrizeTier tier, int multiplier) const
{
    return tier == PrizeTier::Five ? PowerPlayMatchFive : prize(tier) * multiplier;
}

bool DrawingPrizes::powerPlayMultiplies(PrizeTier tier) const
{
    return powerPlayPrice && era && era->powerPlayRule(tier).kind == PowerPlayRule::Kind::Multiplied;
}

std::optional<double> DrawingPrizes::powerPlayPrize(PrizeTier tier, int multiplier) const
{
    if (!powerPlayPrice || !era)
        return std::nullopt;
    const PowerPlayRule &rule = era->powerPlayRule(tier);
    switch (rule.kind) {
    case PowerPlayRule::Kind::Fixed:
        return rule.fixed;
    case PowerPlayRule::Kind::Multiplied:
        if (multiplier <= 0 || !prize(tier))
            return std::nullopt;
        return *prize(tier) * multiplier;
    case PowerPlayRule::Kind::NotSold:
    case PowerPlayRule::Kind::NotMultiplied:
        break;
    }
    return std::nullopt;
}

DrawingPrizes drawingPrizes(const QDate &date, const PrizeTable &today)
{
    DrawingPrizes d;
    const PrizeHistory &published = publishedPrizes();
    d.era = prizeEraOf(date);
    if (!d.era && !published.eras.isEmpty() && date.isValid())
        d.era = &published.eras.front();
    if (!d.era)
        return d;
    d.today = d.era == currentPrizeEra();
    d.ticketPrice = d.today ? today.ticketPrice : d.era->ticketPrice;
    for (int i = 1; i < PrizeTierCount; ++i)
        d.fixed[i] = d.today ? std::optional<double>(today.fixed[i]) : d.era->prizes[i];
    d.powerPlayPrice = d.era->powerPlayPrice;
    if (published.doublePlay && date >= published.doublePlay->first) {
        d.doublePlayPrice = published.doublePlay->price;
        d.doublePlay = d.today ? today.doublePlay : published.doublePlay->prizes;
    }
    return d;
}

std::optional<double> parseDollarAmount(const QString &text, const QLocale &locale)
{
    QString t = text.trimmed();
    if (t.startsWith(u'$'))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    double value = locale.toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok) {
        // "1,000,000" under a locale that does not group with commas.
        QLocale grouping = QLocale::c();
        grouping.setNumberOptions(QLocale::DefaultNumberOptions);
        value = grouping.toDouble(t, &ok);
    }
    if (!ok || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

double expectedTicketValue(const PrizeTable &prizes, int whiteRange, int powerRange)
{
    const double all = possibleTickets(whiteRange, powerRange);
    double value = 0;
    for (int i = 0; i < PrizeTierCount; ++i) {
        const auto tier = static_cast<PrizeTier>(i);
        const double amount = tier == PrizeTier::FivePlusPower ? prizes.jackpot.value_or(0) : prizes.prize(tier);
        value += amount * winningTickets(tier, whiteRange, powerRange) / all;
    }
    return value - prizes.ticketPrice;
}

} // namespace pbz
