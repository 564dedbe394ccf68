#pragma once

#include "wheels/PointSets.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace pbz {

// What one search for a small wheel works on and when it stops.
struct CoverSearchSettings {
    int points = 0;                // v: the numbers are the points 0 to v-1
    int match = 0;                 // T
    int drawn = 0;                 // M: every set of M points must meet a ticket in T or more
    int ticketSize = TicketWhites; // the points of a ticket (fewer where key numbers take the rest)
    std::uint64_t seed = 1;
    int threads = 1; // the searches of the portfolio run on this many threads
    // The search stops at the deadline, when *cancel turns true, or once it holds a wheel
    // of `target` tickets or fewer (a lower bound, or the best size known).
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    int target = 1;
    const std::atomic<bool> *cancel = nullptr;
    // Without a deadline: the steps of each search of the portfolio. The result then
    // depends on the seed alone, whatever the number of threads.
    std::uint64_t moveLimit = 0;
    // When set, the steps the searches took are added to it.
    std::atomic<std::uint64_t> *stepsTaken = nullptr;
    // Called with each smaller wheel found (the first greedy one first), one call at a time,
    // on a searching thread.
    std::function<void(const std::vector<PointSet> &tickets)> found;
};

// Builds a wheel "T if M" by a portfolio of searches that share the smallest wheel found.
// Each search builds a wheel greedily (each ticket the one that meets the most sets still
// unmet), then, with one ticket fewer than the smallest it held, searches locally on the
// unmet sets: tickets trade one number at a time until no set is unmet, and again with one
// fewer. The first searches run side by side from the start: plain ones with several kinds
// of moves, one in the orbits of each of several groups of the numbers (rotations, equal
// cycles, affine maps), and for "T if T", where the counts allow one on v - 2 to v + 1
// numbers, an exact search for a Steiner system in a group's orbits, with numbers then
// dropped or added. The rest of the time refines the smallest wheel found, from the latest
// one each time. Returns the smallest wheel found, also when
// cancelled or stopped (nothing when cancelled before the first wheel is whole). The
// caller checks it (checkCover) before use. Needs 1 <= T <= M <= ticketSize <= 5,
// ticketSize <= v <= 30, and a deadline or a step limit.
std::vector<PointSet> searchCover(const CoverSearchSettings &settings);

} // namespace pbz
