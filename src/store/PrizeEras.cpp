#include "store/PrizeEras.h"

#include "store/CsvTokenizer.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace pbz {

namespace {

constexpr std::array<const char *, PrizeTierCount> TierNames{"5+PB", "5",    "4+PB", "4",   "3+PB",
                                                             "3",    "2+PB", "1+PB", "0+PB"};

std::optional<PrizeTier> tierNamed(const QString &name)
{
    for (int i = 0; i < PrizeTierCount; ++i)
        if (name == QLatin1String(TierNames[i]))
            return static_cast<PrizeTier>(i);
    return std::nullopt;
}

// The whole number a field starts with ("7 (nj.com says 10)" is 7); none for an empty field
// or one that starts otherwise.
std::optional<double> leadingAmount(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^(\\d+)(?:\\s|\\(|$)"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble();
}

// "jackpot (min 2000000)", "jackpot (min 40000000; ...)": the starting jackpot.
std::optional<double> jackpotMinimum(const QString &text)
{
    static const QRegularExpression min(QStringLiteral("min (\\d+)"));
    const QRegularExpressionMatch m = min.match(text);
    return m.hasMatch() ? std::optional<double>(m.captured(1).toDouble()) : std::nullopt;
}

std::optional<PowerPlayRule> powerPlayRule(const QString &text)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("none"))
        return PowerPlayRule{};
    if (t == QLatin1String("not multiplied"))
        return PowerPlayRule{PowerPlayRule::Kind::NotMultiplied, 0};
    if (t.startsWith(QLatin1String("fixed "))) {
        if (const auto amount = leadingAmount(t.mid(6)))
            return PowerPlayRule{PowerPlayRule::Kind::Fixed, *amount};
        return std::nullopt;
    }
    if (t.startsWith(QLatin1String("x ")))
        return PowerPlayRule{PowerPlayRule::Kind::Multiplied, 0};
    return std::nullopt;
}

std::optional<double> tenTimesLimit(const QString &text)
{
    static const QRegularExpression limit(QStringLiteral("1x10 when advertised jackpot <= (\\d+)"));
    const QRegularExpressionMatch m = limit.match(text);
    return m.hasMatch() ? std::optional<double>(m.captured(1).toDouble()) : std::nullopt;
}

QString fieldText(const CsvRecord &record, int i)
{
    return QString::fromUtf8(record.field(i)).trimmed();
}

} // namespace

bool PrizeEra::prizesKnown() const
{
    return std::all_of(prizes.begin() + 1, prizes.end(), [](const std::optional<double> &p) { return p.has_value(); });
}

std::optional<PrizeHistory> parsePrizeHistory(const QByteArray &csv, QString *error)
{
    QByteArray bytes = csv;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvTokenizer tokenizer(buffer);
    CsvRecord record;
    PrizeHistory history;
    DoublePlayPrizes doublePlay;
    int doublePlayTiers = 0;
    int eraTiers = PrizeTierCount; // rows read of the last period
    const auto fail = [&](const QString &why) -> std::optional<PrizeHistory> {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(record.line).arg(why);
        return std::nullopt;
    };
    bool header = true;
    while (tokenizer.next(&record)) {
        if (record.isBlank())
            continue;
        if (!record.error.isEmpty())
            return fail(record.error);
        if (record.keptFields() != 9)
            return fail(QStringLiteral("%1 fields, not 9").arg(record.keptFields()));
        if (header) {
            if (fieldText(record, 0) != QLatin1String("first_date"))
                return fail(QStringLiteral("the header first_date,last_date,... is missing"));
            header = false;
            continue;
        }
        const QDate first = QDate::fromString(fieldText(record, 0), Qt::ISODate);
        const QString lastText = fieldText(record, 1);
        const QDate last = QDate::fromString(lastText, Qt::ISODate);
        if (!first.isValid() || (!lastText.isEmpty() && (!last.isValid() || last < first)))
            return fail(QStringLiteral("the dates \"%1\" to \"%2\" are no period").arg(fieldText(record, 0), lastText));
        const std::optional<double> price = leadingAmount(fieldText(record, 4));
        if (!price)
            return fail(QStringLiteral("the price \"%1\" is no amount").arg(fieldText(record, 4)));
        QString tierText = fieldText(record, 5);
        const QString prizeText = fieldText(record, 6);
        const QString ruleText = fieldText(record, 8);

        if (tierText.startsWith(QLatin1String("DP "))) {
            const std::optional<PrizeTier> tier = tierNamed(tierText.mid(3));
            const std::optional<double> prize = leadingAmount(prizeText);
            if (!tier || !prize)
                return fail(QStringLiteral("the Double Play tier \"%1\" or its prize \"%2\" is not known")
                                .arg(tierText, prizeText));
            if (static_cast<int>(*tier) != doublePlayTiers)
                return fail(QStringLiteral("the Double Play tiers are not in order 5+PB to 0+PB"));
            doublePlay.first = first;
            doublePlay.price = *price;
            doublePlay.prizes[doublePlayTiers++] = *prize;
            continue;
        }

        const std::optional<PrizeTier> tier = tierNamed(tierText);
        if (!tier)
            return fail(QStringLiteral("the tier \"%1\" is none of 5+PB to 0+PB").arg(tierText));
        const int index = static_cast<int>(*tier);
        if (index == 0 ? eraTiers != PrizeTierCount : index != eraTiers)
            return fail(QStringLiteral("the tiers of a period are not 5+PB to 0+PB in order"));
        eraTiers = index + 1;
        if (index == 0) {
            PrizeEra era;
            era.first = first;
            era.last = last;
            era.ticketPrice = *price;
            era.jackpotMinimum = jackpotMinimum(prizeText);
            bool whiteOk = false, powerOk = false;
            era.game = Game{fieldText(record, 2).toInt(&whiteOk), fieldText(record, 3).toInt(&powerOk)};
            if (!whiteOk || !powerOk)
                return fail(QStringLiteral("the ball ranges are not whole numbers"));
            if (!history.eras.isEmpty() && history.eras.back().first >= first)
                return fail(QStringLiteral("the periods are not oldest first"));
            history.eras.push_back(era);
        }
        if (history.eras.isEmpty() || history.eras.back().first != first || history.eras.back().last != last)
            return fail(QStringLiteral("the tier %1 comes before its period's 5+PB row").arg(tierText));
        PrizeEra &era = history.eras.back();
        const std::optional<PowerPlayRule> rule = powerPlayRule(ruleText);
        if (!rule)
            return fail(QStringLiteral("the Power Play rule \"%1\" is not known").arg(ruleText));
        if (index != 0) {
            if (!prizeText.isEmpty()) {
                era.prizes[index] = leadingAmount(prizeText);
                if (!era.prizes[index])
                    return fail(QStringLiteral("the prize \"%1\" is no amount").arg(prizeText));
            }
            if (!era.tenTimesJackpotLimit)
                era.tenTimesJackpotLimit = tenTimesLimit(ruleText);
        }
        era.powerPlay[index] = *rule;
        const QString ppPrice = fieldText(record, 7);
        if (!ppPrice.isEmpty()) {
            era.powerPlayPrice = leadingAmount(ppPrice);
            if (!era.powerPlayPrice)
                return fail(QStringLiteral("the Power Play price \"%1\" is no amount").arg(ppPrice));
        }
    }
    if (!tokenizer.textError().isEmpty())
        return fail(tokenizer.textError());
    if (eraTiers != PrizeTierCount || history.eras.isEmpty())
        return fail(QStringLiteral("the last period has %1 tiers, not 9").arg(history.eras.isEmpty() ? 0 : eraTiers));
    for (const PrizeEra &era : history.eras)
        if (era.powerPlayPrice.has_value() != (era.powerPlay[1].kind != PowerPlayRule::Kind::NotSold)) {
            if (error)
                *error = QStringLiteral("the period from %1 has a Power Play price but no rule, or a rule but no "
                                        "price")
                             .arg(era.first.toString(Qt::ISODate));
            return std::nullopt;
        }
    if (doublePlayTiers == PrizeTierCount)
        history.doublePlay = doublePlay;
    else if (doublePlayTiers != 0)
        return fail(QStringLiteral("Double Play has %1 tiers, not 9").arg(doublePlayTiers));
    return history;
}

const PrizeHistory &publishedPrizes()
{
    static const PrizeHistory published = [] {
        QFile file(QStringLiteral(":/data/powerball-prizes-by-era.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return PrizeHistory{};
        return parsePrizeHistory(file.readAll()).value_or(PrizeHistory{});
    }();
    return published;
}

const PrizeEra *prizeEraOf(const QDate &date)
{
    if (!date.isValid())
        return nullptr;
    const PrizeEra *found = nullptr;
    for (const PrizeEra &era : publishedPrizes().eras) {
        if (date < era.first)
            break;
        found = &era;
    }
    return found;
}

const PrizeEra *currentPrizeEra()
{
    const QVector<PrizeEra> &eras = publishedPrizes().eras;
    return eras.isEmpty() ? nullptr : &eras.back();
}

} // namespace pbz
