/*
 * Builds Steiner systems as an exact cover over the orbits of a permutation group, and shrinks a
 * wheel by one point. steinerSystemInOrbits() rejects impossible counts, numbers the orbits of
 * t-sets as columns and turns each usable orbit of tickets into a row of ExactCover. A randomised
 * backtracking search picks the rows, which are then expanded into single tickets. Sets are looked
 * up by colex rank, so the walk over the sets and the rank arrays must stay in step.
 */
#include "wheels/ExactDesign.h"

#include "services/RandomSource.h"
#include "wheels/PointGroup.h"

#include <algorithm>
#include <climits>

namespace pbz {

namespace {

// Exact cover by dancing links (Knuth's Algorithm X on doubly linked lists): columns are
// the orbits of t-sets, rows the orbits of tickets, each linked to the columns it meets.
class ExactCover {
public:
    // Node 0 is the root and nodes 1 to columns are the headers, linked in a ring; a header whose
    // up and down are itself is an empty column. The row nodes are numbered after the headers.
    explicit ExactCover(int columns)
    {
        for (int c = 0; c <= columns; ++c) {
            m_left.push_back(c - 1);
            m_right.push_back(c + 1);
            m_up.push_back(c);
            m_down.push_back(c);
            m_column.push_back(c);
            m_row.push_back(-1);
        }
        m_left[0] = columns;
        m_right[static_cast<std::size_t>(columns)] = 0;
        m_size.assign(static_cast<std::size_t>(columns) + 1, 0);
    }

    // A row meeting the columns given (numbered from 0).
    void addRow(int row, const std::vector<int> &columns)
    {
        int first = -1;
        for (const int c0 : columns) {
            const int c = c0 + 1;
            const int n = static_cast<int>(m_left.size());
            m_column.push_back(c);
            m_row.push_back(row);
            // The node goes in at the bottom of its column. The old last node is reached through
            // the header's m_up, so that link changes last.
            m_up.push_back(m_up[at(c)]);
            m_down.push_back(c);
            m_down[at(m_up[at(c)])] = n;
            m_up[at(c)] = n;
            ++m_size[at(c)];
            if (first < 0) {
                m_left.push_back(n);
                m_right.push_back(n);
                first = n;
            } else {
                m_left.push_back(m_left[at(first)]);
                m_right.push_back(first);
                m_right[at(m_left[at(first)])] = n;
                m_left[at(first)] = n;
            }
        }
    }

    // Searches for rows that meet every column exactly once; true with them in chosen().
    bool solve(RandomSource &random, std::uint64_t nodeLimit, const std::function<bool()> &stopped)
    {
        m_nodes = 0;
        m_limit = nodeLimit;
        m_stopped = &stopped;
        m_gaveUp = false;
        m_chosen.clear();
        // Success returns with columns still unlinked, so the object serves for one solution; a
        // failed search has put every link back.
        return search(random);
    }

    const std::vector<int> &chosen() const { return m_chosen; }

private:
    static std::size_t at(int i) { return static_cast<std::size_t>(i); }

    // Takes column c out of the header ring and every row that meets it out of the other columns.
    // The removed nodes keep their own links, which lets uncover() put them back, and c's own list
    // stays whole for search() to walk.
    void cover(int c)
    {
        m_left[at(m_right[at(c)])] = m_left[at(c)];
        m_right[at(m_left[at(c)])] = m_right[at(c)];
        for (int i = m_down[at(c)]; i != c; i = m_down[at(i)])
            for (int j = m_right[at(i)]; j != i; j = m_right[at(j)]) {
                m_up[at(m_down[at(j)])] = m_up[at(j)];
                m_down[at(m_up[at(j)])] = m_down[at(j)];
                --m_size[at(m_column[at(j)])];
            }
    }

    // Undoes cover() in exactly the opposite order, up and left, header last. Covered columns must
    // be uncovered last in, first out, or the neighbours a node remembers are no longer the right
    // ones.
    void uncover(int c)
    {
        for (int i = m_up[at(c)]; i != c; i = m_up[at(i)])
            for (int j = m_left[at(i)]; j != i; j = m_left[at(j)]) {
                ++m_size[at(m_column[at(j)])];
                m_up[at(m_down[at(j)])] = j;
                m_down[at(m_up[at(j)])] = j;
            }
        m_left[at(m_right[at(c)])] = c;
        m_right[at(m_left[at(c)])] = c;
    }

    bool search(RandomSource &random)
    {
        if (m_right[0] == 0)
            return true;
        // m_gaveUp stays set, so the levels above try no more rows and only restore their links.
        // The caller is asked at nodes 4096, 8192 and so on.
        if (++m_nodes > m_limit || ((m_nodes & 4095) == 0 && (*m_stopped)()))
            m_gaveUp = true;
        if (m_gaveUp)
            return false;
        int c = 0;
        int fewest = INT_MAX;
        for (int j = m_right[0]; j != 0; j = m_right[at(j)])
            if (m_size[at(j)] < fewest) {
                fewest = m_size[at(j)];
                c = j;
            }
        if (fewest == 0)
            return false;
        cover(c);
        std::vector<int> rows;
        for (int r = m_down[at(c)]; r != c; r = m_down[at(r)])
            rows.push_back(r);
        // The upper 32 random bits times i, shifted down by 32, give an index from 0 to i-1: upper
        // bits of 2^31 with i = 3 give 1.5, cut to 1.
        for (std::size_t i = rows.size(); i > 1; --i) // Fisher-Yates
            std::swap(rows[i - 1], rows[static_cast<std::size_t>((random.next() >> 32) * i >> 32)]);
        for (const int r : rows) {
            m_chosen.push_back(m_row[at(r)]);
            // Covering the row's other columns removes the rows that would meet one of them a
            // second time; c is covered already.
            for (int j = m_right[at(r)]; j != r; j = m_right[at(j)])
                cover(m_column[at(j)]);
            if (search(random))
                return true;
            for (int j = m_left[at(r)]; j != r; j = m_left[at(j)])
                uncover(m_column[at(j)]);
            m_chosen.pop_back();
            if (m_gaveUp)
                break;
        }
        uncover(c);
        return false;
    }

    std::vector<int> m_left, m_right, m_up, m_down, m_column, m_row, m_size;
    std::vector<int> m_chosen;
    std::uint64_t m_nodes = 0;
    std::uint64_t m_limit = 0;
    const std::function<bool()> *m_stopped = nullptr;
    bool m_gaveUp = false;
};

// The distinct images of a set under the group, sorted.
std::vector<PointSet> orbitOf(PointSet s, const PointGroup &group)
{
    std::vector<PointSet> images;
    images.reserve(static_cast<std::size_t>(group.order()));
    for (int g = 0; g < group.order(); ++g)
        images.push_back(group.image(s, g));
    std::sort(images.begin(), images.end());
    images.erase(std::unique(images.begin(), images.end()), images.end());
    return images;
}

// Calls f(first, images) once for each orbit of the sets of k of the points 0 to v-1: its
// first set in colex order and all its images.
template <class F> void forEachOrbit(int v, int k, const PointGroup &group, F &&f)
{
    const auto sets = static_cast<std::size_t>(binomial(v, k));
    std::vector<char> seen(sets, 0);
    PointSet s = firstSubset(k);
    // nextSubset() walks the sets in the order subsetRank() numbers them, so rank and s belong
    // together. After the last rank no step is taken, as it would leave the v points.
    for (std::size_t rank = 0; rank < sets; ++rank, s = rank < sets ? nextSubset(s) : s) {
        if (seen[rank])
            continue;
        const std::vector<PointSet> images = orbitOf(s, group);
        for (const PointSet x : images)
            seen[static_cast<std::size_t>(subsetRank(x))] = 1;
        f(s, images);
    }
}

} // namespace

bool steinerCountsAdmit(int v, int k, int t)
{
    if (t < 2 || t >= k || k > v || v > 32)
        return false;
    // One test is not enough: S(2, 5, 20) passes i = 0 with 190 / 10 = 19 but fails i = 1 with 19
    // / 4. Passing them all is necessary, not sufficient.
    for (int i = 0; i < t; ++i)
        if (binomial(v - i, t - i) % binomial(k - i, t - i) != 0)
            return false;
    return true;
}

std::vector<PointSet> steinerSystemInOrbits(int v, int k, int t, const PointGroup &group, std::uint64_t seed,
                                            std::uint64_t nodeLimit, const std::function<bool()> &stopped)
{
    // One point more than a wheel may have is accepted, so that withoutLastPoint() can still make
    // a wheel of the largest size from it.
    if (!steinerCountsAdmit(v, k, t) || v > MaxWheelNumbers + 1)
        return {};
    // The orbits of the t-sets: each set's orbit number, and each orbit's size.
    std::vector<int> tOrbit(static_cast<std::size_t>(binomial(v, t)), -1);
    std::vector<int> tOrbitSize;
    forEachOrbit(v, t, group, [&](PointSet, const std::vector<PointSet> &images) {
        // The orbit's number is the count of sizes stored so far, so its size is pushed only after
        // its sets are numbered.
        for (const PointSet x : images)
            tOrbit[static_cast<std::size_t>(subsetRank(x))] = static_cast<int>(tOrbitSize.size());
        tOrbitSize.push_back(static_cast<int>(images.size()));
    });
    // The orbits of tickets that meet each orbit of t-sets they touch exactly once per set:
    // an orbit of n tickets touching an orbit of m t-sets h times (from one ticket) meets
    // each of those sets n h / m times, which must be 1.
    ExactCover cover(static_cast<int>(tOrbitSize.size()));
    std::vector<PointSet> representative;
    std::vector<std::pair<int, int>> hits; // (orbit, times)
    std::vector<int> columns;
    forEachOrbit(v, k, group, [&](PointSet ticket, const std::vector<PointSet> &images) {
        hits.clear();
        // With v = 7, k = 3, t = 2 and one cycle of 7, the pairs form three orbits of 7, by
        // difference 1, 2 and 3. Ticket {0, 1, 3} touches each once, 7 x 1 = 7, and its row alone
        // solves the cover; {0, 1, 2} touches difference 1 twice, 14, and is dropped.
        forEachSubset(ticket, t, [&](PointSet sub) {
            const int o = tOrbit[static_cast<std::size_t>(subsetRank(sub))];
            const auto it = std::find_if(hits.begin(), hits.end(), [o](const auto &h) { return h.first == o; });
            if (it == hits.end())
                hits.push_back({o, 1});
            else
                ++it->second;
        });
        const auto n = static_cast<int>(images.size());
        if (std::any_of(hits.begin(), hits.end(),
                        [&](const auto &h) { return n * h.second != tOrbitSize[static_cast<std::size_t>(h.first)]; }))
            return;
        columns.clear();
        for (const auto &h : hits)
            columns.push_back(h.first);
        // Each orbit stands once in columns, as the links need, and the row number is the index
        // the ticket gets in representative.
        cover.addRow(static_cast<int>(representative.size()), columns);
        representative.push_back(ticket);
    });
    RandomSource random(seed);
    if (!cover.solve(random, nodeLimit, stopped))
        return {};
    std::vector<PointSet> design;
    // Different orbits share no ticket and no row is chosen twice, so the design has no repeats to
    // remove.
    for (const int row : cover.chosen())
        for (const PointSet x : orbitOf(representative[static_cast<std::size_t>(row)], group))
            design.push_back(x);
    std::sort(design.begin(), design.end());
    return design;
}

std::vector<PointSet> withoutLastPoint(const std::vector<PointSet> &wheel, int v)
{
    const PointSet last = PointSet{1} << v;
    std::vector<PointSet> smaller;
    smaller.reserve(wheel.size());
    for (PointSet ticket : wheel) {
        if ((ticket & last) != 0) {
            ticket &= ~last;
            // The lowest set bit of lacking is the point added: with v = 6 the ticket {0, 2, 6}
            // becomes {0, 1, 2}.
            const PointSet lacking = allPoints(v) & ~ticket;
            ticket |= lacking & (~lacking + 1);
        }
        smaller.push_back(ticket);
    }
    // The exchange can make two tickets equal, so the result may be smaller than the wheel given.
    std::sort(smaller.begin(), smaller.end());
    smaller.erase(std::unique(smaller.begin(), smaller.end()), smaller.end());
    return smaller;
}

} // namespace pbz
