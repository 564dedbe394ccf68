#pragma once

#include "wheels/PointSets.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace pbz {

class PointGroup;

// Whether the counts allow a Steiner system S(t, k, v), k points a ticket and every set of
// t points on exactly one ticket: for each i < t, the tickets through i given points,
// C(v-i, t-i) / C(k-i, t-i), must be a whole number. Only for 2 <= t < k <= v.
bool steinerCountsAdmit(int v, int k, int t);

// A Steiner system S(t, k, v) on the points 0 to v-1 made of whole orbits of `group`, or
// nothing. An exact cover: every orbit of t-sets must be met exactly once by the orbits of
// tickets chosen (dancing links, the orbit of t-sets with the fewest tickets left first,
// the tickets of each in an order drawn from `seed`). Gives up after `nodeLimit` nodes, or
// when `stopped` says so (asked every few thousand nodes). Returns every ticket, sorted.
// Such a system is a wheel "t if t" at the Schonheim bound, the fewest tickets possible.
std::vector<PointSet> steinerSystemInOrbits(int v, int k, int t, const PointGroup &group, std::uint64_t seed,
                                            std::uint64_t nodeLimit, const std::function<bool()> &stopped);

// A wheel for the points 0 to v-1 from one on v + 1 points: every ticket holding the point
// v takes instead the lowest point it lacks. Each set of points below v is still met where
// it was. Sorted, without repeats.
std::vector<PointSet> withoutLastPoint(const std::vector<PointSet> &wheel, int v);

} // namespace pbz
