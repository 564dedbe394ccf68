// The core loop, the generator alone and a naive peer, all compiled with the same flags.

#include "sim/Simulator.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace pbz;

namespace {

constexpr std::int64_t MicroCount = 1'000'000;

// Runs `count` drawings from zero in blocks, as a run does, without the progress step.
void runCoreLoop(AnalysisState &state, RandomSource &random, qint64 count)
{
    state.SimGameCount = 0;
    state.SimWhiteCounts.fill(0);
    state.SimPowerCounts.fill(0);
    while (state.SimGameCount < count)
        simulateDrawings(state, random, nextSimulationStop(state.SimGameCount, count));
}

void BM_CoreLoop(benchmark::State &st)
{
    auto state = std::make_unique<AnalysisState>();
    RandomSource random(20050827);
    const qint64 count = st.range(0);
    for (auto _ : st) {
        runCoreLoop(*state, random, count);
        benchmark::DoNotOptimize(state->SimWhiteCounts.data());
        benchmark::DoNotOptimize(state->SimPowerCounts.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * count);
    st.SetLabel("drawings");
}
BENCHMARK(BM_CoreLoop)->Arg(MicroCount)->Unit(benchmark::kMillisecond);
// The same count as the full run through the window.
BENCHMARK(BM_CoreLoop)->Arg(100'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same loop on today's game (white balls 1 to 69, Powerball 1 to 26).
void BM_CoreLoopTodaysGame(benchmark::State &st)
{
    auto state = std::make_unique<AnalysisState>();
    state->simGame = RuleEras.back().game;
    RandomSource random(20260805);
    const qint64 count = st.range(0);
    for (auto _ : st) {
        runCoreLoop(*state, random, count);
        benchmark::DoNotOptimize(state->SimWhiteCounts.data());
        benchmark::DoNotOptimize(state->SimPowerCounts.data());
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * count);
    st.SetLabel("drawings");
}
BENCHMARK(BM_CoreLoopTodaysGame)->Arg(MicroCount)->Unit(benchmark::kMillisecond);

// The raw generator: one 32-bit value per item.
void BM_Generator(benchmark::State &st)
{
    RandomSource random(20050827);
    const std::int64_t count = st.range(0);
    for (auto _ : st) {
        std::uint32_t sink = 0;
        for (std::int64_t i = 0; i < count; ++i)
            sink ^= random.next();
        benchmark::DoNotOptimize(sink);
    }
    st.SetItemsProcessed(st.iterations() * count);
    st.SetLabel("values");
}
BENCHMARK(BM_Generator)->Arg(MicroCount * 6)->Unit(benchmark::kMillisecond);

// The same counting written the ordinary way: std::mt19937, a float distribution, and a
// comparison with every earlier ball for the duplicate test.
void BM_NaivePeer(benchmark::State &st)
{
    std::mt19937 gen(20050827);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    std::array<std::int32_t, 55> whites{};
    std::array<std::int32_t, 44> powers{};
    std::int64_t games = 0;
    const std::int64_t count = st.range(0);
    for (auto _ : st) {
        for (std::int64_t n = 0; n < count; ++n) {
            int balls[5];
            for (int j = 0; j < 5; ++j) {
                bool again;
                do {
                    balls[j] = static_cast<int>(uniform(gen) * 53) + 1;
                    again = false;
                    for (int k = 0; k < j; ++k)
                        if (balls[k] == balls[j])
                            again = true;
                } while (again);
                ++whites[balls[j]];
            }
            ++powers[static_cast<int>(uniform(gen) * 42) + 1];
            ++games;
        }
        benchmark::DoNotOptimize(whites.data());
        benchmark::DoNotOptimize(powers.data());
        benchmark::DoNotOptimize(games);
        benchmark::ClobberMemory();
    }
    st.SetItemsProcessed(st.iterations() * count);
    st.SetLabel("drawings");
}
BENCHMARK(BM_NaivePeer)->Arg(MicroCount)->Unit(benchmark::kMillisecond);

} // namespace
