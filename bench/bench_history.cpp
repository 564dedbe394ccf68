// What noticing another program's writes costs: one look at the database file when nothing
// changed (the watcher does it every half second and whenever a window is activated), and
// the follower's one read of the history after a change, on the bundled history.

#include "fakes/TestDatabase.h"
#include "store/BundledHistory.h"
#include "store/DrawingHistory.h"
#include "store/HistoryNotifier.h"
#include "store/HistoryWatcher.h"

#include <benchmark/benchmark.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

void BM_WatcherLookWhenNothingChanged(benchmark::State &st)
{
    TestDatabase db(bundledDrawings(BundledHistory::Whole));
    HistoryWatcher watcher(db.store.path(), db.store.notifier());
    for (auto _ : st)
        benchmark::DoNotOptimize(watcher.checkNow());
}
BENCHMARK(BM_WatcherLookWhenNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_HistoryReadAfterAChange(benchmark::State &st)
{
    TestDatabase db(bundledDrawings(BundledHistory::Whole));
    for (auto _ : st)
        benchmark::DoNotOptimize(DrawingHistory::read(db.store, nullptr));
}
BENCHMARK(BM_HistoryReadAfterAChange)->Unit(benchmark::kMillisecond);

} // namespace
