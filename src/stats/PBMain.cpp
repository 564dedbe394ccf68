#include "stats/PBMain.h"

#include "store/DrawingHistory.h"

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

void SetHistoryTallies(AnalysisState &state, const SpanTallies &tallies)
{
    const auto copy = [](auto &into, const auto &from) {
        for (std::size_t n = 1; n < from.size(); ++n)
            into[n] = NumberTally{static_cast<qint16>(from[n].count),
                                  from[n].lastDrawn.isValid() ? from[n].lastDrawn : zeroDate()};
    };
    copy(state.WhiteTallies, tallies.white);
    copy(state.PowerTallies, tallies.power);
}

ScanResult ScanHistory(AnalysisState &state, const DrawingHistory &history, const QDate &today, RandomSource &random)
{
    ScanResult result;
    result.skipped = history.skipped();
    if (result.skipped > 0)
        result.firstSkipped = history.leftOut().front().description();
    // Counts are 16-bit; every tally is at most the number of drawings.
    if (history.size() > DrawingStore::MaxDrawings) {
        result.error = QStringLiteral("The drawing database holds %1 drawings; at most %2 can be counted.")
                           .arg(history.size())
                           .arg(groupedCount(DrawingStore::MaxDrawings));
        return result;
    }

    AnalysisState next = state;
    next.WhiteByDate.fill(DateRank{});
    next.PowerByDate.fill(DateRank{});
    SetHistoryTallies(next, history.tallies(0, history.size()));
    next.FirstGameDate = history.isEmpty() ? today : std::min(today, history.first());
    if (!history.isEmpty())
        next.LastGameDate = std::max(next.LastGameDate, history.last());
    next.HistoryGameCount = static_cast<qint16>(history.size());
    RankTallies(next, history.isEmpty() ? QDate() : history.last(), random);

    state = std::move(next);
    result.ok = true;
    return result;
}

ScanResult ScanHistory(AnalysisState &state, const DrawingStore &store, const QDate &today, RandomSource &random)
{
    ScanResult result;
    const std::optional<DrawingHistory> history = DrawingHistory::read(store, &result.error);
    if (!history)
        return result;
    return ScanHistory(state, *history, today, random);
}

} // namespace pbz
