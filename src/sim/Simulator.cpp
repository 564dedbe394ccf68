#include "sim/Simulator.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pbz {

namespace {

// One drawing from the stream's next lane.
template <bool Folded>
inline void drawOne(qint32 *whiteCounts, qint32 *powerCounts, SimStream &stream, SimRanges ranges)
{
    RandomSource &lane = stream.lanes[static_cast<std::size_t>(stream.nextLane)];
    const std::uint64_t x1 = lane.next();
    const std::uint64_t x2 = lane.next();
    const std::uint64_t x3 = lane.next();
    detail::drawFromOutputs<Folded>(whiteCounts, powerCounts, ranges, x1, x2, x3, stream.redraws);
    stream.nextLane = (stream.nextLane + 1) % SimStream::Lanes;
}

// `quads` times four drawings, one from each lane in lane order, starting at lane 0.
template <bool Folded>
void drawQuadsPlain(qint32 *whiteCounts, qint32 *powerCounts, SimStream &stream, qint64 quads, SimRanges ranges)
{
    std::array<RandomSource, SimStream::Lanes> lanes = stream.lanes;
    RandomSource redraws = stream.redraws;
    for (qint64 n = 0; n < quads; ++n) {
        for (RandomSource &lane : lanes) {
            const std::uint64_t x1 = lane.next();
            const std::uint64_t x2 = lane.next();
            const std::uint64_t x3 = lane.next();
            detail::drawFromOutputs<Folded>(whiteCounts, powerCounts, ranges, x1, x2, x3, redraws);
        }
    }
    stream.lanes = lanes;
    stream.redraws = redraws;
}

#if defined(__x86_64__)
bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Counts of drawings without a repeated white value, kept by pairs so that a drawing
// costs three increments rather than six: the white pairs (ball 1, ball 2) and (ball 3, ball 4) in one table, (ball 5,
// Powerball) in another. 16-bit cells keep both tables in the first-level cache; a cell grows by at most 2 per drawing,
// so they are added to the counts every PairChunk drawings.
struct PairCounts {
    static constexpr qint64 PairChunk = 32'000;
    static_assert(2 * PairChunk <= 0xFFFF);
    std::array<std::uint16_t, MaxWhiteBall * MaxWhiteBall> whitePairs{};
    std::array<std::uint16_t, MaxWhiteBall * MaxPowerBall> whiteWithPower{};

    // Adds the cells to the counts (addressed from 0) and clears them.
    void flushInto(qint32 *whiteCounts, qint32 *powerCounts, SimRanges ranges)
    {
        const std::uint32_t n = ranges.whiteMax;
        const std::uint32_t m = ranges.powerMax;
        for (std::uint32_t a = 0; a < n; ++a) {
            qint32 rowSum = 0;
            for (std::uint32_t b = 0; b < n; ++b) {
                const qint32 cell = whitePairs[a * n + b];
                rowSum += cell;
                whiteCounts[b] += cell;
            }
            for (std::uint32_t p = 0; p < m; ++p) {
                const qint32 cell = whiteWithPower[a * m + p];
                rowSum += cell;
                powerCounts[p] += cell;
            }
            whiteCounts[a] += rowSum;
        }
        std::fill_n(whitePairs.begin(), n * n, std::uint16_t{0});
        std::fill_n(whiteWithPower.begin(), n * m, std::uint16_t{0});
    }
};

// drawQuadsPlain with the four lanes stepped at once in the 64-bit elements of AVX2
// registers, their values mapped there too, and the lanes with a repeated white value
// found there; those drawings are drawn on one by one as the plain loop draws them, the
// others counted by pairs.
template <bool Folded>
__attribute__((target("avx2"))) void drawQuadsAvx2(qint32 *whiteCounts, qint32 *powerCounts, SimStream &stream,
                                                   qint64 quads, SimRanges ranges)
{
    if (quads == 0)
        return;
    alignas(32) std::uint64_t words[4][SimStream::Lanes];
    for (int lane = 0; lane < SimStream::Lanes; ++lane) {
        const std::array<std::uint64_t, 4> state = stream.lanes[static_cast<std::size_t>(lane)].state();
        for (int i = 0; i < 4; ++i)
            words[i][lane] = state[static_cast<std::size_t>(i)];
    }
    __m256i s0 = _mm256_load_si256(reinterpret_cast<const __m256i *>(words[0]));
    __m256i s1 = _mm256_load_si256(reinterpret_cast<const __m256i *>(words[1]));
    __m256i s2 = _mm256_load_si256(reinterpret_cast<const __m256i *>(words[2]));
    __m256i s3 = _mm256_load_si256(reinterpret_cast<const __m256i *>(words[3]));
    const __m256i whiteMax = _mm256_set1_epi64x(ranges.whiteMax);
    const __m256i powerMax = _mm256_set1_epi64x(ranges.powerMax);
    const __m256i low24 = _mm256_set1_epi64x(0xFFFFFF);
    RandomSource redraws = stream.redraws;
    PairCounts pairs;
    constexpr qint64 ChunkQuads = PairCounts::PairChunk / SimStream::Lanes;
    // The drawings with a repeated white value, in drawing order, drawn on in a pass of
    // their own: they take the redraws' values in the order the plain loop takes them.
    constexpr int QueueSize = 256;
    std::array<std::uint64_t, QueueSize> queue;
    int queued = 0;
    const auto drawQueue = [&] {
        for (int i = 0; i < queued; ++i) {
            const std::uint64_t b = queue[static_cast<std::size_t>(i)];
            const auto value = [b](int v) { return static_cast<std::uint32_t>((b >> (8 * v)) & 0xFF); };
            detail::countDrawing<Folded>(whiteCounts, powerCounts, ranges.whiteMax, value(0), value(1), value(2),
                                         value(3), value(4), value(5), redraws);
        }
        queued = 0;
    };

    for (qint64 done = 0; done < quads;) {
        const qint64 chunkEnd = done + std::min(ChunkQuads, quads - done);
        for (; done < chunkEnd; ++done) {
            // Three outputs of every lane, as RandomSource::next() makes them, and their
            // six values mapped as firstValue() and secondValue() map them.
            __m256i mapped[6];
            for (int k = 0; k < 3; ++k) {
                const __m256i x = _mm256_add_epi64(s0, s3);
                const __m256i t = _mm256_slli_epi64(s1, 17);
                s2 = _mm256_xor_si256(s2, s0);
                s3 = _mm256_xor_si256(s3, s1);
                s1 = _mm256_xor_si256(s1, s2);
                s0 = _mm256_xor_si256(s0, s3);
                s2 = _mm256_xor_si256(s2, t);
                s3 = _mm256_or_si256(_mm256_slli_epi64(s3, 45), _mm256_srli_epi64(s3, 19));

                const __m256i first = _mm256_srli_epi64(x, 40);
                const __m256i second = _mm256_and_si256(_mm256_srli_epi64(x, 16), low24);
                mapped[2 * k] = _mm256_srli_epi64(_mm256_mul_epu32(first, whiteMax), 24);
                mapped[2 * k + 1] = _mm256_srli_epi64(_mm256_mul_epu32(second, k < 2 ? whiteMax : powerMax), 24);
            }
            // The lanes whose five white values are not all different: every pair
            // compared at once.
            __m256i same = _mm256_setzero_si256();
            for (int a = 0; a < 4; ++a)
                for (int b = a + 1; b < 5; ++b)
                    same = _mm256_or_si256(same, _mm256_cmpeq_epi64(mapped[a], mapped[b]));
            const int repeats = _mm256_movemask_pd(_mm256_castsi256_pd(same));
            // The cells of the pairs, and the six values packed a byte each for a drawing
            // that is drawn on; element 2k of a row is lane k's.
            alignas(32) std::uint32_t cells[3][2 * SimStream::Lanes];
            alignas(32) std::uint64_t packed[SimStream::Lanes];
            _mm256_store_si256(reinterpret_cast<__m256i *>(cells[0]),
                               _mm256_add_epi64(_mm256_mul_epu32(mapped[0], whiteMax), mapped[1]));
            _mm256_store_si256(reinterpret_cast<__m256i *>(cells[1]),
                               _mm256_add_epi64(_mm256_mul_epu32(mapped[2], whiteMax), mapped[3]));
            _mm256_store_si256(reinterpret_cast<__m256i *>(cells[2]),
                               _mm256_add_epi64(_mm256_mul_epu32(mapped[4], powerMax), mapped[5]));
            __m256i bytes = mapped[0];
            for (int v = 1; v < 6; ++v)
                bytes = _mm256_or_si256(bytes, _mm256_slli_epi64(mapped[v], 8 * v));
            _mm256_store_si256(reinterpret_cast<__m256i *>(packed), bytes);
            // Without a branch: a drawing with a repeated value adds nothing here and
            // joins the queue, the others add their pairs and leave the queue as it is.
            for (int lane = 0; lane < SimStream::Lanes; ++lane) {
                const int e = 2 * lane;
                const std::uint16_t repeat = (repeats >> lane) & 1;
                pairs.whitePairs[cells[0][e]] += 1 - repeat;
                pairs.whitePairs[cells[1][e]] += 1 - repeat;
                pairs.whiteWithPower[cells[2][e]] += 1 - repeat;
                queue[queued] = packed[lane];
                queued += repeat;
            }
            if (queued > QueueSize - SimStream::Lanes) [[unlikely]]
                drawQueue();
        }
        drawQueue();
        pairs.flushInto(whiteCounts, powerCounts, ranges);
    }

    _mm256_store_si256(reinterpret_cast<__m256i *>(words[0]), s0);
    _mm256_store_si256(reinterpret_cast<__m256i *>(words[1]), s1);
    _mm256_store_si256(reinterpret_cast<__m256i *>(words[2]), s2);
    _mm256_store_si256(reinterpret_cast<__m256i *>(words[3]), s3);
    for (int lane = 0; lane < SimStream::Lanes; ++lane)
        stream.lanes[static_cast<std::size_t>(lane)].setState(
            {words[0][lane], words[1][lane], words[2][lane], words[3][lane]});
    stream.redraws = redraws;
}
#endif

template <bool Folded>
void drawBlock(SimTally &tally, SimStream &stream, qint64 count, SimRanges ranges, SimKernel kernel)
{
    qint32 *const whiteCounts = tally.whites.data() + 1;
    qint32 *const powerCounts = tally.powers.data() + 1;
    qint64 left = count;
    // One at a time up to lane 0, four at a time, and the rest one at a time.
    while (left > 0 && stream.nextLane != 0) {
        drawOne<Folded>(whiteCounts, powerCounts, stream, ranges);
        --left;
    }
    const qint64 quads = left / SimStream::Lanes;
#if defined(__x86_64__)
    if (kernel == SimKernel::Fastest && hasAvx2())
        drawQuadsAvx2<Folded>(whiteCounts, powerCounts, stream, quads, ranges);
    else
        drawQuadsPlain<Folded>(whiteCounts, powerCounts, stream, quads, ranges);
#else
    (void)kernel;
    drawQuadsPlain<Folded>(whiteCounts, powerCounts, stream, quads, ranges);
#endif
    left -= quads * SimStream::Lanes;
    while (left > 0) {
        drawOne<Folded>(whiteCounts, powerCounts, stream, ranges);
        --left;
    }
    tally.games += count;
}

} // namespace

void drawDrawings(SimTally &tally, SimStream &stream, qint64 count, SimRanges ranges, SimKernel kernel)
{
    if (ranges.whiteMax <= 64)
        drawBlock<false>(tally, stream, count, ranges, kernel);
    else
        drawBlock<true>(tally, stream, count, ranges, kernel);
}

bool beginSimulationRun(AnalysisState &state)
{
    const bool reset = state.SimStopRequested;
    if (reset) {
        state.SimGameCount = 0;
        state.SimWhiteCounts.fill(0);
        state.SimPowerCounts.fill(0);
        state.SimStopRequested = false;
    }
    if (state.SimGameCount == 0)
        state.simGame = state.currentGame;
    return reset;
}

void addTally(AnalysisState &state, const SimTally &tally, SimRanges ranges)
{
    Q_ASSERT(ranges.whiteMax < state.SimWhiteCounts.size() && ranges.powerMax < state.SimPowerCounts.size());
    for (std::uint32_t w = 1; w <= ranges.whiteMax; ++w)
        state.SimWhiteCounts[w] += tally.whites[w];
    for (std::uint32_t p = 1; p <= ranges.powerMax; ++p)
        state.SimPowerCounts[p] += tally.powers[p];
    state.SimGameCount += tally.games;
}

} // namespace pbz
