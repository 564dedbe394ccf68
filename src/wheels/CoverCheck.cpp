#include "wheels/CoverCheck.h"

#include <algorithm>

namespace pbz {

CoverCheck checkCover(int points, const std::vector<PointSet> &tickets, int match, int drawn, int listLimit,
                      PointSet required)
{
    CoverCheck check;
    check.points = points;
    check.match = match;
    check.drawn = drawn;
    check.required = required;
    const int keys = pointCount(required);
    if (points < 1 || points > MaxWheelNumbers || match < 1 || match > drawn || drawn > points || keys > drawn ||
        (required & ~allPoints(points)) != 0)
        return check;
    const std::int64_t all = binomial(points, drawn);
    check.combinations = binomial(points - keys, drawn - keys);

    // met[rank] holds the set of that rank once a ticket is seen to meet it.
    std::vector<PointSet> met(static_cast<std::size_t>(all), 0);
    for (const PointSet ticket : tickets) {
        if ((ticket & ~allPoints(points)) != 0)
            continue; // a ticket with a number outside the wheel meets nothing here
        forEachHitBy(ticket, points, match, drawn, [&](PointSet s) {
            if (pointCount(s & ticket) >= match && pointCount(s) == drawn)
                met[static_cast<std::size_t>(subsetRank(s))] = s;
        });
    }

    PointSet s = firstSubset(drawn);
    for (std::int64_t rank = 0; rank < all; ++rank, s = nextSubset(s)) {
        if ((s & required) != required || met[static_cast<std::size_t>(rank)] == s)
            continue;
        ++check.missed;
        if (static_cast<int>(check.firstMissed.size()) < listLimit)
            check.firstMissed.push_back(s);
    }
    return check;
}

std::vector<GuaranteeLevel> guaranteesMet(int points, const std::vector<PointSet> &tickets, int listLimit)
{
    std::vector<GuaranteeLevel> levels;
    for (int drawn = 1; drawn <= std::min(TicketWhites, points); ++drawn) {
        GuaranteeLevel level;
        level.drawn = drawn;
        // From the strongest down: the first that holds is the answer, the one before it
        // the misses to show.
        for (int match = drawn; match >= 1; --match) {
            CoverCheck check = checkCover(points, tickets, match, drawn, listLimit);
            if (check.holds()) {
                level.match = match;
                break;
            }
            level.fails = std::move(check);
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

} // namespace pbz
