#pragma once

#include "wheels/PointSets.h"

#include <cstdint>
#include <vector>

namespace pbz {

// The exhaustive check of a guarantee "match if drawn" for tickets over the points 0 to
// points-1: every set of `drawn` points that holds the `required` points is looked at, and
// those no ticket meets in at least `match` points are counted.
struct CoverCheck {
    int points = 0;
    int match = 0;
    int drawn = 0;
    PointSet required = 0;             // the points every set looked at holds (the key numbers)
    std::int64_t combinations = 0;     // every set looked at: C(points - r, drawn - r) of r required
    std::int64_t missed = 0;           // those no ticket meets in `match` points or more
    std::vector<PointSet> firstMissed; // the first of them in colex order, up to the limit asked

    bool holds() const { return combinations > 0 && missed == 0; }
};

// Checks "match if drawn" for the tickets (each a set of points below 2^points). Needs
// 1 <= match <= drawn <= points <= 30; anything else checks nothing (combinations 0, so it
// does not hold). A set counts as met only after its meeting with a ticket is counted
// again bit by bit, and every set of `drawn` points is then walked in order and looked
// up, so no error in the bookkeeping can make a miss pass.
// With `required` points, only the sets holding them all are looked at (none required:
// every set); more required points than `drawn` checks nothing.
CoverCheck checkCover(int points, const std::vector<PointSet> &tickets, int match, int drawn, int listLimit = 10,
                      PointSet required = 0);

// The strongest guarantee the tickets meet for each number of drawn points.
struct GuaranteeLevel {
    int drawn = 0;
    int match = 0;    // the largest match with "match if drawn" met; 0 when not even 1 is
    CoverCheck fails; // the check of "match + 1 if drawn" (combinations 0 when match == drawn)
};

// For drawn = 1 to min(5, points): the largest match met, and the misses of the next one.
std::vector<GuaranteeLevel> guaranteesMet(int points, const std::vector<PointSet> &tickets, int listLimit = 10);

} // namespace pbz
