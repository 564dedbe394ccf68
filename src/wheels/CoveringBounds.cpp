/*
 * Gives two sizes for a wheel: a lower bound worked out from the counts alone, and the smallest
 * size known, taken from formulas where T is 1 or 5 and otherwise from a table in the Qt
 * resources. The table is parsed on the first lookup that needs it and only read afterwards, so no
 * setup call is needed.
 */
#include "wheels/CoveringBounds.h"

#include "wheels/PointSets.h"

#include <QFile>
#include <QMap>
#include <QStringList>

namespace pbz {

namespace {

using RecordKey = std::array<int, 3>; // v, T, M

// The shipped table, read once: "v,k,t,m,best_known,schonheim_bound,optimal,source"; rows
// without a size or for other ticket sizes are skipped.
const QMap<RecordKey, WheelRecord> &shippedRecords()
{
    // Initialised once, even when threads race to the first call. If the file can't be opened, the
    // empty table stays for the whole run.
    static const QMap<RecordKey, WheelRecord> records = [] {
        QMap<RecordKey, WheelRecord> table;
        QFile file(QStringLiteral(":/data/wheel-records.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return table;
        bool header = true;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine()).trimmed();
            if (header || line.isEmpty()) {
                header = false;
                continue;
            }
            const QStringList f = line.split(u',');
            if (f.size() < 8 || f[1].toInt() != TicketWhites)
                continue;
            bool ok = false;
            const int size = f[4].toInt(&ok);
            if (!ok || size <= 0)
                continue;
            // The source comes last and may hold commas, so its pieces are joined again. A later
            // row with the same key replaces an earlier one.
            table.insert({f[0].toInt(), f[2].toInt(), f[3].toInt()},
                         WheelRecord{size, f.mid(7).join(u','), f[6] == QLatin1String("yes")});
        }
        return table;
    }();
    return records;
}

} // namespace

std::int64_t schonheimBound(int v, int k, int t)
{
    if (k < 1 || t < 1 || t > k || k > v)
        return 0;
    // Innermost first: ceil((v-t+1)/(k-t+1)), then outward.
    std::int64_t bound = 1;
    // Adding den - 1 rounds the division up. For v=7, k=3, t=2: ceil(6/2) = 3, then ceil(7*3/3) =
    // 7.
    for (int i = t - 1; i >= 0; --i) {
        const std::int64_t num = v - i;
        const std::int64_t den = k - i;
        bound = (num * bound + den - 1) / den;
    }
    return bound;
}

std::optional<WheelRecord> wheelRecord(int v, int match, int drawn)
{
    if (v < TicketWhites || v > MaxWheelNumbers || match < 1 || match > drawn || drawn > TicketWhites)
        return std::nullopt;
    // One ticket for each five numbers, after leaving M-1 off; and every ticket of five.
    if (match == 1)
        return WheelRecord{(v - drawn + 1 + TicketWhites - 1) / TicketWhites,
                           QStringLiteral("all but %1 of the numbers on some ticket").arg(drawn - 1), true};
    // The range check above leaves M = 5 as the only case here.
    if (match == TicketWhites)
        return WheelRecord{static_cast<int>(binomial(v, TicketWhites)), QStringLiteral("every ticket of five"), true};
    const auto found = shippedRecords().constFind({v, match, drawn});
    if (found == shippedRecords().constEnd())
        return std::nullopt;
    return *found;
}

int bestKnownCoveringSize(int v, int t)
{
    // With M equal to T, a wheel is a covering design; 0 means no size is known.
    const std::optional<WheelRecord> record = wheelRecord(v, t, t);
    return record ? record->size : 0;
}

} // namespace pbz
