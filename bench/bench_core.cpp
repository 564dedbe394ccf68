// The generator alone, one worker's loop, the workers on one and on every processor, and
// a naive peer, all compiled with the same flags and all timed on the wall clock. The
// first two arguments of each are the matrix: white balls 1 to W, Powerball 1 to P.

#include "sim/SimWorkers.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <memory>
#include <random>

using namespace pbz;

namespace {

constexpr std::int64_t MicroCount = 1'000'000;
constexpr std::int64_t FullCount = 100'000'000;

SimRanges rangesOf(const benchmark::State &st)
{
    return {static_cast<std::uint32_t>(st.range(0)), static_cast<std::uint32_t>(st.range(1))};
}

void matrices(benchmark::internal::Benchmark *b, std::int64_t count)
{
    b->Args({53, 42, count})->Args({69, 26, count});
}

// The raw generator: one 64-bit output (two 24-bit values) per item.
void BM_Generator(benchmark::State &st)
{
    RandomSource random(20050827);
    const std::int64_t count = st.range(0);
    for (auto _ : st) {
        std::uint64_t sink = 0;
        for (std::int64_t i = 0; i < count; ++i)
            sink ^= random.next();
        benchmark::DoNotOptimize(sink);
    }
    st.SetItemsProcessed(st.iterations() * count);
}
BENCHMARK(BM_Generator)->Arg(MicroCount * 3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The values of a drawing without its duplicate test or its counting, taken one by one
// through RandomSource::below() as the single-drawing code takes them: five white values
// and a Powerball value, mapped to their ranges.
void BM_Values(benchmark::State &st)
{
    RandomSource random(20050827);
    const SimRanges ranges = rangesOf(st);
    const std::int64_t count = st.range(2);
    for (auto _ : st) {
        std::uint32_t sink = 0;
        for (std::int64_t i = 0; i < count; ++i) {
            for (int j = 0; j < 5; ++j)
                sink += random.below(ranges.whiteMax);
            sink += random.below(ranges.powerMax);
        }
        benchmark::DoNotOptimize(sink);
    }
    st.SetItemsProcessed(st.iterations() * count);
}
BENCHMARK(BM_Values)->Apply([](auto *b) { matrices(b, MicroCount); }) -> UseRealTime() -> Unit(benchmark::kMillisecond);

// One worker's loop on the calling thread: the fastest kernel the processor has, and the
// plain one (the same drawings, one lane at a time).
void workerLoop(benchmark::State &st, SimKernel kernel)
{
    auto tally = std::make_unique<SimTally>();
    RandomSource random(20050827);
    SimStream stream = SimStream::split(random);
    const SimRanges ranges = rangesOf(st);
    const std::int64_t count = st.range(2);
    for (auto _ : st) {
        drawDrawings(*tally, stream, count, ranges, kernel);
        benchmark::DoNotOptimize(tally->whites.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * count);
}
void BM_WorkerLoop(benchmark::State &st)
{
    workerLoop(st, SimKernel::Fastest);
}
void BM_WorkerLoopPlain(benchmark::State &st)
{
    workerLoop(st, SimKernel::Plain);
}
BENCHMARK(BM_WorkerLoop)
    ->Apply([](auto *b) { matrices(b, MicroCount); }) -> UseRealTime() -> Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorkerLoopPlain)
    ->Apply([](auto *b) { matrices(b, MicroCount); }) -> UseRealTime() -> Unit(benchmark::kMillisecond);

// A run of the workers, without the window: started, waited for up to its end, stopped
// (one run per object: the counters are not merged). Arguments: the matrix, the number
// of workers, the drawings.
void BM_Workers(benchmark::State &st)
{
    const SimRanges ranges = rangesOf(st);
    SimWorkers workers(static_cast<int>(st.range(2)));
    RandomSource random(20050827);
    const std::int64_t count = st.range(3);
    // The processor time the run got, in processors: on a shared machine the other
    // programs' share shows here, beside the scaling.
    const auto processSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = processSeconds();
    for (auto _ : st) {
        workers.start(random, 0, count, ranges);
        workers.waitUntilDone();
        workers.stop();
        if (workers.completed() != count) {
            st.SkipWithError("the run did not end at its limit");
            break;
        }
        for (int i = 0; i < workers.count(); ++i)
            benchmark::DoNotOptimize(workers.tallyOf(i).games);
    }
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
    st.counters["processors_used"] = (processSeconds() - cpuStart) / wall.count();
    st.SetItemsProcessed(st.iterations() * count);
}
void workerCounts(benchmark::internal::Benchmark *b)
{
    const std::int64_t all = SimWorkers::defaultCount();
    for (const auto &[w, p] : {std::pair{53, 42}, std::pair{69, 26}}) {
        b->Args({w, p, 1, FullCount});
        if (all > 1)
            b->Args({w, p, all, FullCount});
    }
}
BENCHMARK(BM_Workers)->Apply(workerCounts)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The same counting written the ordinary way: std::mt19937, a float distribution, and a
// comparison with every earlier ball for the duplicate test.
void BM_NaivePeer(benchmark::State &st)
{
    std::mt19937 gen(20050827);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::array<std::int32_t, 71> whites{};
    std::array<std::int32_t, 71> powers{};
    std::int64_t games = 0;
    const int whiteMax = static_cast<int>(st.range(0));
    const int powerMax = static_cast<int>(st.range(1));
    const std::int64_t count = st.range(2);
    for (auto _ : st) {
        for (std::int64_t n = 0; n < count; ++n) {
            int balls[5];
            for (int j = 0; j < 5; ++j) {
                bool again;
                do {
                    balls[j] = static_cast<int>(uniform(gen) * static_cast<float>(whiteMax)) + 1;
                    again = false;
                    for (int k = 0; k < j; ++k)
                        if (balls[k] == balls[j])
                            again = true;
                } while (again);
                ++whites[balls[j]];
            }
            ++powers[static_cast<int>(uniform(gen) * static_cast<float>(powerMax)) + 1];
            ++games;
        }
        benchmark::DoNotOptimize(whites.data());
        benchmark::DoNotOptimize(powers.data());
        benchmark::DoNotOptimize(games);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * count);
}
BENCHMARK(BM_NaivePeer)
    ->Apply([](auto *b) { matrices(b, MicroCount); }) -> UseRealTime() -> Unit(benchmark::kMillisecond);

} // namespace
