#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace pbz {

// A set of a wheel's numbers as a bit mask over their indexes 0 to 29 (bit i: the i-th
// number, smallest first). Tickets, drawn combinations and guarantees are all such sets.
using PointSet = std::uint32_t;

inline constexpr int MaxWheelNumbers = 30;
inline constexpr int TicketWhites = 5;

namespace detail {

constexpr std::array<std::array<std::int64_t, 6>, 33> binomialTable()
{
    std::array<std::array<std::int64_t, 6>, 33> c{};
    for (int n = 0; n <= 32; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= 5; ++k)
            c[n][k] = n == 0 ? 0 : c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}

inline constexpr auto Binomials = binomialTable();

} // namespace detail

// C(n, k) for 0 <= n <= 32 and 0 <= k <= 5.
constexpr std::int64_t binomial(int n, int k)
{
    return detail::Binomials[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

inline int pointCount(PointSet s)
{
    return std::popcount(s);
}

// The position of a set among the sets of its size in colex order: the sum of C(p, i)
// over its points p, the i-th smallest (from 1). The sets of k points below 2^v take the
// ranks 0 to C(v, k) - 1, in the order nextSubset() walks them.
inline int subsetRank(PointSet s)
{
    int rank = 0;
    for (int i = 1; s != 0; ++i, s &= s - 1)
        rank += static_cast<int>(detail::Binomials[static_cast<std::size_t>(std::countr_zero(s))][i]);
    return rank;
}

// The next set with as many points, in colex order (Gosper's method). s must not be empty
// and its next set must fit 32 bits (true below 2^31).
inline PointSet nextSubset(PointSet s)
{
    const PointSet lowest = s & (~s + 1);
    const PointSet ripple = s + lowest;
    return (((ripple ^ s) >> 2) / lowest) | ripple;
}

// The first set of k points in colex order: {0, ..., k-1}.
constexpr PointSet firstSubset(int k)
{
    return k <= 0 ? 0 : (PointSet{1} << k) - 1;
}

// The set {0, ..., v-1}.
constexpr PointSet allPoints(int v)
{
    return v >= 32 ? ~PointSet{0} : (PointSet{1} << v) - 1;
}

// Calls f(subset) for every subset of `from` with k points (none when k exceeds its size),
// in the order of their lowest points. Sets of up to three points, and those one point
// short of `from`, are walked bit by bit (the search's hot loops ask for nothing else).
template <class F> void forEachSubset(PointSet from, int k, F &&f)
{
    const auto above = [](PointSet s, PointSet bit) { return s & ~((bit << 1) - 1); };
    switch (k) {
    case 0:
        f(PointSet{0});
        return;
    case 1:
        for (PointSet a = from; a != 0; a &= a - 1)
            f(a & (~a + 1));
        return;
    case 2:
        for (PointSet a = from; a != 0; a &= a - 1) {
            const PointSet pa = a & (~a + 1);
            for (PointSet b = above(from, pa); b != 0; b &= b - 1)
                f(pa | (b & (~b + 1)));
        }
        return;
    case 3:
        for (PointSet a = from; a != 0; a &= a - 1) {
            const PointSet pa = a & (~a + 1);
            for (PointSet b = above(from, pa); b != 0; b &= b - 1) {
                const PointSet pb = b & (~b + 1);
                for (PointSet c = above(from, pb); c != 0; c &= c - 1)
                    f(pa | pb | (c & (~c + 1)));
            }
        }
        return;
    default:
        break;
    }
    if (k == std::popcount(from) - 1) {
        for (PointSet a = from; a != 0; a &= a - 1)
            f(from & ~(a & (~a + 1)));
        return;
    }
    int points[32];
    int n = 0;
    for (PointSet m = from; m != 0; m &= m - 1)
        points[n++] = std::countr_zero(m);
    if (k < 0 || k > n)
        return;
    int index[32];
    for (int i = 0; i < k; ++i)
        index[i] = i;
    for (;;) {
        PointSet s = 0;
        for (int i = 0; i < k; ++i)
            s |= PointSet{1} << points[index[i]];
        f(s);
        int i = k - 1;
        while (i >= 0 && index[i] == n - k + i)
            --i;
        if (i < 0)
            return;
        ++index[i];
        for (int j = i + 1; j < k; ++j)
            index[j] = index[j - 1] + 1;
    }
}

// Calls f(set) for every set of `drawn` points below 2^v that meets `ticket` in at least
// `match` points: `match` or more of the ticket's points and the rest from outside it.
template <class F> void forEachHitBy(PointSet ticket, int v, int match, int drawn, F &&f)
{
    const PointSet outside = allPoints(v) & ~ticket;
    const int inTicket = pointCount(ticket);
    for (int i = match; i <= drawn && i <= inTicket; ++i)
        forEachSubset(ticket, i,
                      [&](PointSet in) { forEachSubset(outside, drawn - i, [&](PointSet out) { f(in | out); }); });
}

} // namespace pbz
