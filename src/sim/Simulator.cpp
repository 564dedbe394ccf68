#include "sim/Simulator.h"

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

// drawQuadsPlain with the four lanes stepped at once in the 64-bit elements of AVX2
// registers, and their values mapped there too; the drawings themselves are counted one
// by one, as the plain loop counts them.
template <bool Folded>
__attribute__((target("avx2"))) void drawQuadsAvx2(qint32 *whiteCounts, qint32 *powerCounts, SimStream &stream,
                                                   qint64 quads, SimRanges ranges)
{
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

    for (qint64 n = 0; n < quads; ++n) {
        // Three outputs of every lane, as RandomSource::next() makes them, and their six
        // values mapped as firstValue() and secondValue() map them; element 2k of a row
        // of `values` is lane k's.
        alignas(32) std::uint32_t values[6][2 * SimStream::Lanes];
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
            const __m256i secondRange = k < 2 ? whiteMax : powerMax;
            _mm256_store_si256(reinterpret_cast<__m256i *>(values[2 * k]),
                               _mm256_srli_epi64(_mm256_mul_epu32(first, whiteMax), 24));
            _mm256_store_si256(reinterpret_cast<__m256i *>(values[2 * k + 1]),
                               _mm256_srli_epi64(_mm256_mul_epu32(second, secondRange), 24));
        }
        for (int lane = 0; lane < SimStream::Lanes; ++lane) {
            const int e = 2 * lane;
            detail::countDrawing<Folded>(whiteCounts, powerCounts, ranges.whiteMax, values[0][e], values[1][e],
                                         values[2][e], values[3][e], values[4][e], values[5][e], redraws);
        }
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
