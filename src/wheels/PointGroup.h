#pragma once

#include "wheels/PointSets.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pbz {

// A group of permutations of the points 0 to v-1, every element kept as lookup tables so
// that the image of a set costs four table reads. A wheel made of whole orbits of a group
// (each ticket with every image of it) is searched for through one ticket per orbit, a
// much smaller problem; many of the best known coverings are of this kind. The trivial
// group (order 1) is no symmetry at all.
class PointGroup {
public:
    PointGroup() = default;

    // The group the permutations generate (each a list of the v images), or the trivial
    // group when it would have more than maxOrder elements or a list is no permutation.
    static PointGroup generatedBy(int v, const std::vector<std::vector<int>> &generators, std::string name,
                                  int maxOrder = 1200);

    int order() const { return m_tables.empty() ? 1 : static_cast<int>(m_tables.size()); }
    const std::string &name() const { return m_name; }

    // The image of a set under the element g (0: the identity).
    PointSet image(PointSet s, int g) const
    {
        if (g == 0 || m_tables.empty())
            return s;
        const Table &t = m_tables[static_cast<std::size_t>(g)];
        return t[0][s & 0xff] | t[1][(s >> 8) & 0xff] | t[2][(s >> 16) & 0xff] | t[3][(s >> 24) & 0xff];
    }

private:
    using Table = std::array<std::array<PointSet, 256>, 4>;
    std::vector<Table> m_tables;
    std::string m_name = "none";
};

// The groups tried for v points: one cycle of v to v-10 points (the rest fixed; at least
// seven points in a cycle that fixes more than four), two to six
// equal cycles with at most three points fixed, the dihedral groups of the long cycles, and
// the affine maps x -> a x + b modulo n on one to three blocks of n points (at most three
// fixed), for one unit a of each multiplicative order. Small groups first.
std::vector<std::shared_ptr<const PointGroup>> wheelGroups(int v);

} // namespace pbz
