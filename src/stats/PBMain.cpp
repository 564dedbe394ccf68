#include "stats/PBMain.h"

#include "store/DrawingStore.h"

#include <limits>
#include <utility>

namespace pbz {

qint16 RandomInRange(RandomSource &random, int low, int high)
{
    return static_cast<qint16>(static_cast<int>(random.below(static_cast<std::uint32_t>(high - low + 1))) + low);
}

void RankByCount(int low, int high, std::span<CountRank> rows, RandomSource &random)
{
    if (low >= high)
        return;
    if (high - low == 1) {
        if (rows[low].Count > rows[high].Count)
            std::swap(rows[low], rows[high]);
        return;
    }
    const int p = RandomInRange(random, low, high);
    std::swap(rows[high], rows[p]);
    const qint32 pivot = rows[high].Count;

    int i = low;
    int j = high;
    do {
        i = low;
        j = high;
        while (i < j && rows[i].Count <= pivot)
            ++i;
        while (j > i && rows[j].Count >= pivot)
            --j;
        if (i < j)
            std::swap(rows[i], rows[j]);
    } while (i < j);
    std::swap(rows[i], rows[high]);

    if (i - low < high - i) {
        RankByCount(low, i - 1, rows, random);
        RankByCount(i + 1, high, rows, random);
    } else {
        RankByCount(i + 1, high, rows, random);
        RankByCount(low, i - 1, rows, random);
    }
}

void SortByLastDrawn(std::span<DateRank> rows, int n)
{
    for (int i = 1; i <= n; ++i)
        for (int j = i + 1; j <= n; ++j)
            if (rows[i].LastDrawn > rows[j].LastDrawn)
                std::swap(rows[i], rows[j]);
}

namespace {

QString describeRow(const StoredRow &row)
{
    QStringList values;
    for (const auto &v : row.balls)
        values << (v ? QString::number(*v) : QStringLiteral("(empty)"));
    const QString date = row.gameDate ? statusBarDateText(*row.gameDate) : QStringLiteral("(no valid date)");
    return QStringLiteral("%1: %2").arg(date, values.join(QLatin1Char('-')));
}

// A row counts when it has a date and every ball lies in the ranges of its date's era.
bool rowIsUsable(const StoredRow &row)
{
    if (!row.gameDate || *row.gameDate <= zeroDate())
        return false;
    const Game game = storedEraOf(*row.gameDate).game;
    for (int k = 0; k < 6; ++k) {
        const int max = k < 5 ? game.whiteMax : game.powerMax;
        if (!row.balls[k] || *row.balls[k] < 1 || *row.balls[k] > max)
            return false;
    }
    return true;
}

} // namespace

void RankTallies(AnalysisState &state, const QDate &latest, RandomSource &random)
{
    state.currentGame = gameOf(latest);
    const int whites = state.currentGame.whiteMax;
    const int powers = state.currentGame.powerMax;

    // Rows past the current game's range keep no stale ranks from an earlier game.
    state.WhiteByCount.fill(CountRank{});
    state.PowerByCount.fill(CountRank{});
    for (int n = 1; n <= whites; ++n)
        state.WhiteByCount[n] = CountRank{static_cast<qint16>(n), state.WhiteTallies[n].Count};
    for (int n = 1; n <= powers; ++n)
        state.PowerByCount[n] = CountRank{static_cast<qint16>(n), state.PowerTallies[n].Count};
    RankByCount(1, whites, state.WhiteByCount, random);
    RankByCount(1, powers, state.PowerByCount, random);

    state.WhiteByDate.fill(DateRank{});
    state.PowerByDate.fill(DateRank{});
    for (int n = 1; n <= whites; ++n)
        state.WhiteByDate[n] =
            DateRank{static_cast<qint16>(n), state.WhiteTallies[n].Count, state.WhiteTallies[n].LastDrawn};
    for (int n = 1; n <= powers; ++n)
        state.PowerByDate[n] =
            DateRank{static_cast<qint16>(n), state.PowerTallies[n].Count, state.PowerTallies[n].LastDrawn};
    SortByLastDrawn(state.WhiteByDate, whites);
    SortByLastDrawn(state.PowerByDate, powers);
}

ScanResult ScanHistory(AnalysisState &state, const DrawingStore &store, const QDate &today, RandomSource &random)
{
    ScanResult result;
    AnalysisState next = state;

    next.WhiteTallies.fill(NumberTally{});
    next.PowerTallies.fill(NumberTally{});
    next.WhiteByDate.fill(DateRank{});
    next.PowerByDate.fill(DateRank{});
    next.FirstGameDate = today;
    int games = 0;
    QDate latest;

    const bool read = store.ScanDrawings(
        [&](const StoredRow &row) {
            if (!rowIsUsable(row)) {
                if (result.skipped++ == 0)
                    result.firstSkipped = describeRow(row);
                return;
            }
            const QDate gameDate = *row.gameDate;
            for (int k = 0; k < 5; ++k) {
                NumberTally &tally = next.WhiteTallies[*row.balls[k]];
                tally.Count = static_cast<qint16>(tally.Count + 1);
                if (gameDate > tally.LastDrawn) {
                    tally.LastDrawn = gameDate;
                    if (tally.LastDrawn > next.LastGameDate)
                        next.LastGameDate = tally.LastDrawn;
                }
            }
            NumberTally &power = next.PowerTallies[*row.balls[5]];
            power.Count = static_cast<qint16>(power.Count + 1);
            if (gameDate > power.LastDrawn)
                power.LastDrawn = gameDate;
            ++games;
            if (!latest.isValid() || gameDate > latest)
                latest = gameDate;
            if (gameDate < next.FirstGameDate)
                next.FirstGameDate = gameDate;
        },
        &result.error);
    if (!read)
        return result;

    // Counts are 16-bit; every tally is at most the number of drawings.
    if (games > std::numeric_limits<qint16>::max()) {
        result.error =
            QStringLiteral("The drawing database holds %1 drawings; at most 32,767 can be counted.").arg(games);
        return result;
    }
    next.HistoryGameCount = static_cast<qint16>(games);
    RankTallies(next, latest, random);

    state = std::move(next);
    result.ok = true;
    return result;
}

} // namespace pbz
