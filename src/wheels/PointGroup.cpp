/*
 * Generates permutation groups from a few generators and lists the ones worth trying for a wheel
 * of v points. wheelGroups() writes down generators for cycles, equal cycles, dihedral and affine
 * groups, and generatedBy() closes each list under composition and turns every element into byte
 * tables for PointGroup::image(). A group that cannot be built comes back trivial, and
 * wheelGroups() drops it.
 */
#include "wheels/PointGroup.h"

#include <algorithm>
#include <map>
#include <numeric>

namespace pbz {

namespace {

using Permutation = std::vector<int>;

Permutation compose(const Permutation &a, const Permutation &b) // a after b
{
    Permutation c(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        c[i] = a[static_cast<std::size_t>(b[i])];
    return c;
}

bool isPermutation(const Permutation &p, int v)
{
    if (static_cast<int>(p.size()) != v)
        return false;
    std::vector<bool> seen(static_cast<std::size_t>(v), false);
    for (const int x : p) {
        if (x < 0 || x >= v || seen[static_cast<std::size_t>(x)])
            return false;
        seen[static_cast<std::size_t>(x)] = true;
    }
    // v values in range without a repeat must be all v of them.
    return true;
}

Permutation identity(int v)
{
    Permutation p(static_cast<std::size_t>(v));
    for (int i = 0; i < v; ++i)
        p[static_cast<std::size_t>(i)] = i;
    return p;
}

// The multiplicative order of a modulo p.
int orderModulo(int a, int p)
{
    // a must be prime to p, or its powers never come back to 1 and the loop does not end. For 2
    // modulo 7 they run 2, 4, 1: order 3.
    int x = a % p, k = 1;
    while (x != 1) {
        x = x * a % p;
        ++k;
    }
    return k;
}

} // namespace

PointGroup PointGroup::generatedBy(int v, const std::vector<std::vector<int>> &generators, std::string name,
                                   int maxOrder)
{
    // The early returns below hand this object back without tables, which order() and image()
    // treat as the trivial group.
    PointGroup group;
    if (v < 1 || v > MaxWheelNumbers)
        return group;
    for (const Permutation &g : generators)
        if (!isPermutation(g, v))
            return group;
    // Closure by breadth-first products with the generators.
    std::vector<Permutation> elements{identity(v)};
    std::map<Permutation, int> known{{elements[0], 0}};
    // elements grows while it is walked, until no product is new. Products with the generators are
    // enough, because in a finite group every inverse is a power.
    for (std::size_t i = 0; i < elements.size(); ++i)
        for (const Permutation &g : generators) {
            Permutation p = compose(g, elements[i]);
            if (known.count(p))
                continue;
            if (static_cast<int>(elements.size()) >= maxOrder)
                return group;
            // The map takes its copy before p is moved into the list.
            known.emplace(p, static_cast<int>(elements.size()));
            elements.push_back(std::move(p));
        }
    if (elements.size() == 1)
        return group;
    group.m_name = std::move(name);
    group.m_tables.resize(elements.size());
    // Element 0 is the identity, as image() expects. Each entry holds the images of up to eight
    // points of one byte, so that the union of four entries is the whole image; points from v
    // upwards have no image and vanish.
    for (std::size_t e = 0; e < elements.size(); ++e)
        for (int byte = 0; byte < 4; ++byte)
            for (int bits = 0; bits < 256; ++bits) {
                PointSet image = 0;
                for (int b = 0; b < 8; ++b) {
                    const int point = byte * 8 + b;
                    if ((bits >> b & 1) != 0 && point < v)
                        image |= PointSet{1} << elements[e][static_cast<std::size_t>(point)];
                }
                group.m_tables[e][static_cast<std::size_t>(byte)][static_cast<std::size_t>(bits)] = image;
            }
    return group;
}

std::vector<std::shared_ptr<const PointGroup>> wheelGroups(int v)
{
    std::vector<std::pair<std::string, std::vector<Permutation>>> wanted;
    // Equal cycles: `cycles` blocks of `length` points each turn one step together.
    const auto blocks = [&](int length, int cycles) {
        Permutation p = identity(v);
        for (int j = 0; j < cycles; ++j)
            for (int i = 0; i < length; ++i)
                p[static_cast<std::size_t>(j * length + i)] = j * length + (i + 1) % length;
        return p;
    };
    // With v = 9 the first test takes the cycles of 9, 8 and 7 points, the second those of 6 and
    // 5.
    for (int fixed = 0; fixed <= 10; ++fixed)
        if (v - fixed >= 7 || (fixed <= 4 && v - fixed >= 5))
            wanted.push_back({"cycle " + std::to_string(v - fixed), {blocks(v - fixed, 1)}});
    for (int cycles = 2; cycles <= 6; ++cycles)
        for (int fixed = 0; fixed <= 3; ++fixed)
            if ((v - fixed) % cycles == 0 && (v - fixed) / cycles >= 3)
                wanted.push_back({std::to_string(cycles) + " cycles of " + std::to_string((v - fixed) / cycles),
                                  {blocks((v - fixed) / cycles, cycles)}});
    for (int fixed = 0; fixed <= 2; ++fixed) {
        const int n = v - fixed;
        if (n < 5)
            continue;
        Permutation mirror = identity(v);
        // Point x goes to -x modulo n: with n = 7, 1 and 6 change places and 0 stays. Together
        // with the turn this gives 2n elements.
        for (int i = 0; i < n; ++i)
            mirror[static_cast<std::size_t>(i)] = (n - i) % n;
        wanted.push_back({"dihedral " + std::to_string(n), {blocks(n, 1), mirror}});
    }
    // Affine maps on one or more blocks of n points, the same map on each.
    for (int copies = 1; copies <= 3; ++copies)
        for (int fixed = 0; fixed <= 3; ++fixed) {
            if ((v - fixed) % copies != 0)
                continue;
            const int p = (v - fixed) / copies;
            if (p < 5)
                continue;
            // One unit of each multiplicative order d: the maps x -> a x + b for the powers of a.
            std::map<int, int> generatorOfOrder;
            // emplace() keeps the first unit of each order: modulo 7, the units 2, 3 and 6 stand
            // for the orders 3, 6 and 2, while 4 and 5 add nothing.
            for (int a = 2; a < p; ++a)
                if (std::gcd(a, p) == 1)
                    generatorOfOrder.emplace(orderModulo(a, p), a);
            for (const auto &[d, a] : generatorOfOrder) {
                if (d < 2)
                    continue;
                Permutation scale = identity(v);
                // All blocks are scaled alike and turn together, so the group has p x d elements
                // however many copies there are.
                for (int j = 0; j < copies; ++j)
                    for (int x = 0; x < p; ++x)
                        scale[static_cast<std::size_t>(j * p + x)] = j * p + x * a % p;
                wanted.push_back({(copies > 1 ? std::to_string(copies) + " x " : std::string()) + "affine " +
                                      std::to_string(p) + " x" + std::to_string(d),
                                  {blocks(p, copies), scale}});
            }
        }
    std::vector<std::shared_ptr<const PointGroup>> groups;
    for (auto &[name, generators] : wanted) {
        PointGroup g = PointGroup::generatedBy(v, generators, name);
        if (g.order() > 1)
            groups.push_back(std::make_shared<const PointGroup>(std::move(g)));
    }
    // Groups of equal order stay in the sequence they were listed in above.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto &a, const auto &b) { return a->order() < b->order(); });
    return groups;
}

} // namespace pbz
