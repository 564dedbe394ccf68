#include "wheels/CoverSearch.h"

#include "services/RandomSource.h"
#include "wheels/CoveringBounds.h"
#include "wheels/ExactDesign.h"
#include "wheels/PointGroup.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <mutex>
#include <thread>

namespace pbz {

namespace {

using Clock = std::chrono::steady_clock;

// A uniform integer in [0, n) for 0 < n < 2^32.
std::uint32_t randomBelow(RandomSource &random, std::size_t n)
{
    return static_cast<std::uint32_t>(((random.next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

PointSet lowestPoint(PointSet s)
{
    return s & (~s + 1);
}

// The tickets of a wheel under construction and, for every class of sets of M points (a
// set and its turns under the symmetry; each set alone without one), how many times its
// tickets meet a set of the class in T points or more, and the class's weight: how long it
// has stayed unmet. A class is met when any of its sets is met by a ticket, so with a
// symmetry the wheel is the tickets with all their turns. The unmet classes are kept in a
// list, for drawing one at random.
class Coverage {
public:
    Coverage(int v, int t, int m, const PointGroup &symmetry)
        : m_v(v)
        , m_t(t)
        , m_m(m)
        , m_all(allPoints(v))
        , m_symmetry(symmetry)
    {
        const auto n = static_cast<std::size_t>(binomial(v, m));
        std::vector<PointSet> representatives;
        if (symmetry.order() > 1) {
            m_classOf.assign(n, -1);
            PointSet s = firstSubset(m);
            for (std::size_t r = 0; r < n; ++r, s = nextSubset(s)) {
                if (m_classOf[r] >= 0)
                    continue;
                const int c = static_cast<int>(representatives.size());
                representatives.push_back(s);
                for (int g = 0; g < symmetry.order(); ++g)
                    m_classOf[static_cast<std::size_t>(subsetRank(symmetry.image(s, g)))] = c;
            }
        } else {
            PointSet s = firstSubset(m);
            for (std::size_t r = 0; r < n; ++r, s = nextSubset(s))
                representatives.push_back(s);
        }
        const std::size_t classes = representatives.size();
        m_count.assign(classes, 0);
        m_weight.assign(classes, 1);
        m_where.resize(classes);
        m_unmet.reserve(classes);
        for (std::size_t c = 0; c < classes; ++c) {
            m_where[c] = static_cast<int>(c);
            m_unmet.push_back({representatives[c], static_cast<int>(c)});
        }
    }

    const PointGroup &symmetry() const { return m_symmetry; }
    const std::vector<PointSet> &tickets() const { return m_tickets; }
    std::size_t unmetCount() const { return m_unmet.size(); }
    PointSet unmetAt(std::size_t i) const { return m_unmet[i].set; }

    void add(PointSet ticket)
    {
        m_tickets.push_back(ticket);
        forEachHitBy(ticket, m_v, m_t, m_m, [&](PointSet s) { meet(s); });
    }

    // Takes out a ticket; the last one takes its place.
    void removeAt(std::size_t i)
    {
        const PointSet ticket = m_tickets[i];
        m_tickets[i] = m_tickets.back();
        m_tickets.pop_back();
        forEachHitBy(ticket, m_v, m_t, m_m, [&](PointSet s) { unmeet(s); });
    }

    // How many unmet sets the ticket would meet (gain), and the weight of the sets that
    // only it meets (weighedLoss).
    int gain(PointSet ticket) const
    {
        int n = 0;
        forEachHitBy(ticket, m_v, m_t, m_m, [&](PointSet s) { n += count(s) == 0; });
        return n;
    }
    std::int64_t weighedLoss(PointSet ticket) const
    {
        std::int64_t n = 0;
        forEachHitBy(ticket, m_v, m_t, m_m, [&](PointSet s) {
            const std::size_t r = rankOf(s);
            if (m_count[r] == 1)
                n += m_weight[r];
        });
        return n;
    }

    // The change in the weight of the unmet sets when the ticket trades its point `out`
    // for `in`. Only sets meeting it in exactly T points change: those holding `out` and
    // not `in` may become unmet, the same with `in` for `out` may become met.
    std::int64_t tradeDelta(PointSet ticket, PointSet out, PointSet in) const
    {
        std::int64_t d = 0;
        forEachTraded(ticket, out, in, [&](PointSet base) {
            const std::size_t lost = rankOf(base | out);
            const std::size_t won = rankOf(base | in);
            if (m_count[lost] == 1)
                d += m_weight[lost];
            if (m_count[won] == 0)
                d -= m_weight[won];
        });
        return d;
    }

    // For a wheel "T if T" and a ticket missing one point `in` of an unmet set: the
    // weighed change of trading each of its points for `in`, in delta[point]. Faster than
    // tradeDelta point by point: each T-set and (T-1)-set of the ticket is looked up once.
    // `lost` holds, by point, the weight of the ticket's sets of T points that only it
    // meets and that hold the point (soleLosses), the part that does not depend on `in`.
    void coveringDeltas(PointSet ticket, PointSet in, const std::int64_t *lost, std::int64_t *delta) const
    {
        std::int64_t wonWithout[MaxWheelNumbers] = {};
        std::int64_t won = 0;
        for (PointSet p = ticket; p != 0; p &= p - 1)
            delta[std::countr_zero(p)] = lost[std::countr_zero(p)];
        forEachSubset(ticket, m_t - 1, [&](PointSet a) {
            const std::size_t r = rankOf(a | in);
            if (m_count[r] != 0)
                return;
            won += m_weight[r];
            for (PointSet p = a; p != 0; p &= p - 1)
                wonWithout[std::countr_zero(p)] += m_weight[r];
        });
        // Trading p for `in` wins the sets a + in with p not in a.
        for (PointSet p = ticket; p != 0; p &= p - 1) {
            const int i = std::countr_zero(p);
            delta[i] -= won - wonWithout[i];
        }
    }

    void soleLosses(PointSet ticket, std::int64_t *lost) const
    {
        for (PointSet p = ticket; p != 0; p &= p - 1)
            lost[std::countr_zero(p)] = 0;
        forEachSubset(ticket, m_t, [&](PointSet x) {
            const std::size_t r = rankOf(x);
            if (m_count[r] == 1)
                for (PointSet p = x; p != 0; p &= p - 1)
                    lost[std::countr_zero(p)] += m_weight[r];
        });
    }

    void trade(std::size_t i, PointSet out, PointSet in)
    {
        const PointSet ticket = m_tickets[i];
        forEachTraded(ticket, out, in, [&](PointSet base) {
            unmeet(base | out);
            meet(base | in);
        });
        m_tickets[i] = (ticket & ~out) | in;
    }

    // Every unmet set weighs one more.
    void weighUnmet()
    {
        for (const Unmet &u : m_unmet)
            ++m_weight[static_cast<std::size_t>(u.rank)];
    }

    // Every weight halved (at least 1), so old pulls fade.
    void easeWeights()
    {
        for (std::int64_t &w : m_weight)
            w = std::max<std::int64_t>(1, w / 2);
    }

private:
    struct Unmet {
        PointSet set; // one set of the class
        int rank;     // the class
    };

    // The class of a set: its rank without a symmetry.
    std::size_t rankOf(PointSet s) const
    {
        const auto r = static_cast<std::size_t>(subsetRank(s));
        return m_classOf.empty() ? r : static_cast<std::size_t>(m_classOf[r]);
    }
    int count(PointSet s) const { return m_count[rankOf(s)]; }

    template <class F> void forEachTraded(PointSet ticket, PointSet out, PointSet in, F &&f) const
    {
        const PointSet outside = m_all & ~(ticket | in);
        forEachSubset(ticket & ~out, m_t - 1,
                      [&](PointSet a) { forEachSubset(outside, m_m - m_t, [&](PointSet c) { f(a | c); }); });
    }

    void meet(PointSet s)
    {
        const std::size_t r = rankOf(s);
        if (m_count[r]++ != 0)
            return;
        const auto i = static_cast<std::size_t>(m_where[r]);
        const Unmet last = m_unmet.back();
        m_unmet[i] = last;
        m_where[static_cast<std::size_t>(last.rank)] = static_cast<int>(i);
        m_unmet.pop_back();
        m_where[r] = -1;
    }

    void unmeet(PointSet s)
    {
        const std::size_t r = rankOf(s);
        if (--m_count[r] != 0)
            return;
        m_where[r] = static_cast<int>(m_unmet.size());
        m_unmet.push_back({s, static_cast<int>(r)});
    }

    int m_v, m_t, m_m;
    PointSet m_all;
    const PointGroup &m_symmetry;
    std::vector<int> m_classOf; // by rank; empty without a symmetry
    std::vector<PointSet> m_tickets;
    std::vector<std::int32_t> m_count;
    std::vector<std::int64_t> m_weight;
    std::vector<int> m_where; // index in m_unmet, -1 when met
    std::vector<Unmet> m_unmet;
};

// How one search of the portfolio moves.
struct Moves {
    int noise = 0;           // in 1024ths: the chance that a step makes a random trade of a closest ticket
    int easeEvery = 0;       // steps between halvings of the weights (0: never)
    bool randomDrop = false; // drops a ticket at random, not the one whose loss weighs least
};

// One search of the portfolio: a group (or none), its moves, and where it starts.
struct Task {
    std::shared_ptr<const PointGroup> group; // none: no symmetry
    Moves moves;
    bool fromBest = false; // starts from the smallest wheel found so far
    bool mustFinish = false;
    int designPoints = 0; // when not 0: a Steiner system on that many points (v - 2 to v + 1)
    int index = 0; // its place in the schedule: among equal wheels the earlier task's is kept
    Clock::duration slice{};
};

// What the searches of one portfolio share: the settings and the smallest wheel found.
// A task that reaches the target stops every later task (with a deadline, every task), so
// that with a step limit the result is that of running the tasks one after another.
class Portfolio {
public:
    explicit Portfolio(const CoverSearchSettings &settings)
        : s(settings)
        , timed(settings.deadline != Clock::time_point::max())
    {
    }

    bool stopped(int index) const
    {
        return (s.cancel && s.cancel->load(std::memory_order_relaxed)) ||
               index > m_stopAbove.load(std::memory_order_relaxed);
    }

    // Keeps a whole wheel (sorted, without repeats) when it is smaller than the best, or as
    // small and found by an earlier task.
    void offer(std::vector<PointSet> wheel, int index)
    {
        const std::lock_guard lock(m_lock);
        if (index > m_stopAbove.load())
            return;
        const bool smaller = m_best.empty() || wheel.size() < m_best.size();
        if (!smaller && (wheel.size() > m_best.size() || index >= m_bestIndex))
            return;
        m_best = std::move(wheel);
        m_bestIndex = index;
        m_bestSize = static_cast<int>(m_best.size());
        if (static_cast<int>(m_best.size()) <= s.target)
            m_stopAbove = timed ? -1 : std::min(m_stopAbove.load(), index);
        if (smaller && s.found)
            s.found(m_best);
    }

    // The size of the smallest wheel found (INT_MAX before the first).
    int bestSize() const { return m_bestSize.load(std::memory_order_relaxed); }

    std::vector<PointSet> best() const
    {
        const std::lock_guard lock(m_lock);
        return m_best;
    }

    const CoverSearchSettings &s;
    const bool timed;

private:
    mutable std::mutex m_lock;
    std::vector<PointSet> m_best;
    int m_bestIndex = INT_MAX;
    std::atomic<int> m_stopAbove{INT_MAX};
    std::atomic<int> m_bestSize{INT_MAX};
};

// One search: from a greedy wheel (or a given one), with one ticket fewer than the smallest
// wheel it has held, a local search on the weight of the unmet sets. Each step draws an
// unmet set, and among the tickets closest to meeting it (one point short, as a rule)
// makes the trade of one point that lowers the weight the most, or raises it the least;
// then every set still unmet weighs one more, so a set that stays unmet pulls ever harder
// and the search does not circle in one place. The ticket traded last is not traded again
// at once. With a group the tickets stand for their orbits.
class Search {
public:
    Search(Portfolio &portfolio, const Task &task, const PointGroup &group, std::uint64_t seed,
           Clock::time_point deadline, std::uint64_t stepLimit)
        : m_portfolio(portfolio)
        , m_s(portfolio.s)
        , m_task(task)
        , m_random(seed)
        , m_cover(m_s.points, m_s.match, m_s.drawn, group)
        , m_deadline(deadline)
        , m_stepLimit(stepLimit)
    {
    }

    // Runs until the task's deadline or step limit, the target, or a stop.
    void run(const std::vector<PointSet> &start)
    {
        if (start.empty()) {
            if (!greedy())
                return;
        } else {
            for (const PointSet t : start)
                m_cover.add(t);
        }
        keepBest();
        while (!reached()) {
            if (m_cover.unmetCount() == 0) {
                keepBest();
                if (reached() || m_cover.tickets().size() <= 1)
                    break;
                dropTicket();
                continue;
            }
            step();
            ++m_steps;
            if (m_task.moves.easeEvery > 0 && m_steps % static_cast<std::uint64_t>(m_task.moves.easeEvery) == 0)
                m_cover.easeWeights();
            if ((m_steps % StepsBetweenLooks == 0 || m_stepLimit != 0) && stopped())
                break;
        }
    }

    std::uint64_t steps() const { return m_steps; }
    int heldSize() const { return m_heldSize; }

private:
    static constexpr int StepsBetweenLooks = 16;

    bool reached() const { return m_heldSize > 0 && m_heldSize <= m_s.target; }

    bool stopped() const
    {
        if (m_stepLimit != 0 && m_steps >= m_stepLimit)
            return true;
        // A refining search whose wheel another search has beaten starts again from that one.
        if (m_task.fromBest && m_stepLimit == 0 && m_portfolio.bestSize() < m_heldSize)
            return true;
        return m_portfolio.stopped(m_task.index) || Clock::now() >= m_deadline;
    }

    // Offers the wheel held (every image of every ticket) when it has fewer tickets than
    // any this search held before.
    void keepBest()
    {
        if (m_held != 0 && m_cover.tickets().size() >= m_held)
            return;
        m_held = m_cover.tickets().size();
        const PointGroup &group = m_cover.symmetry();
        std::vector<PointSet> wheel;
        for (const PointSet t : m_cover.tickets())
            for (int g = 0; g < group.order(); ++g)
                wheel.push_back(group.image(t, g));
        std::sort(wheel.begin(), wheel.end());
        wheel.erase(std::unique(wheel.begin(), wheel.end()), wheel.end());
        m_heldSize = static_cast<int>(wheel.size());
        m_portfolio.offer(std::move(wheel), m_task.index);
    }

    // Each ticket in turn: an unmet set drawn at random, T of its points (those that meet
    // the most unmet sets), completed one point at a time with the point that meets the
    // most unmet sets. False when stopped (or, unless the task must finish, past the
    // deadline) before the wheel is whole.
    bool greedy()
    {
        const PointSet all = allPoints(m_s.points);
        while (m_cover.unmetCount() > 0) {
            if ((s_cancelled() || m_portfolio.stopped(m_task.index)) ||
                (!m_task.mustFinish && Clock::now() >= m_deadline))
                return false;
            const PointSet unmet = m_cover.unmetAt(randomBelow(m_random, m_cover.unmetCount()));
            PointSet ticket = 0;
            int bestGain = -1;
            forEachSubset(unmet, m_s.match, [&](PointSet start) {
                const int g = m_cover.gain(start);
                if (g > bestGain) {
                    bestGain = g;
                    ticket = start;
                }
            });
            while (pointCount(ticket) < m_s.ticketSize) {
                PointSet chosen = 0;
                bestGain = -1;
                std::size_t ties = 0;
                for (PointSet rest = all & ~ticket; rest != 0; rest &= rest - 1) {
                    const PointSet p = lowestPoint(rest);
                    const int g = m_cover.gain(ticket | p);
                    if (g > bestGain)
                        ties = 0;
                    if (g >= bestGain && randomBelow(m_random, ++ties) == 0) {
                        bestGain = g;
                        chosen = p;
                    }
                }
                ticket |= chosen;
            }
            m_cover.add(ticket);
        }
        return true;
    }

    bool s_cancelled() const { return m_s.cancel && m_s.cancel->load(std::memory_order_relaxed); }

    // Takes out the ticket whose loss weighs least (or one at random).
    void dropTicket()
    {
        const std::vector<PointSet> &tickets = m_cover.tickets();
        std::size_t chosen = 0;
        if (m_task.moves.randomDrop) {
            chosen = randomBelow(m_random, tickets.size());
        } else {
            std::int64_t least = std::numeric_limits<std::int64_t>::max();
            std::size_t ties = 0;
            for (std::size_t i = 0; i < tickets.size(); ++i) {
                const std::int64_t loss = m_cover.weighedLoss(tickets[i]);
                if (loss < least)
                    ties = 0;
                if (loss <= least && randomBelow(m_random, ++ties) == 0) {
                    least = loss;
                    chosen = i;
                }
            }
        }
        m_cover.removeAt(chosen);
        m_lastTraded = NoTicket;
        m_tradedAt.resize(tickets.size() + 1);
        m_tradedAt[chosen] = m_tradedAt.back();
        m_tradedAt.pop_back();
    }

    // One step: an unmet set (with a group, the image of it closest to a ticket).
    void step()
    {
        const PointSet drawn = m_cover.unmetAt(randomBelow(m_random, m_cover.unmetCount()));
        const std::vector<PointSet> &tickets = m_cover.tickets();
        const PointGroup &group = m_cover.symmetry();
        m_tradedAt.resize(tickets.size());
        // The images of the set, each worked out once for all the tickets.
        m_images.resize(static_cast<std::size_t>(group.order()));
        for (int g = 0; g < group.order(); ++g)
            m_images[static_cast<std::size_t>(g)] = group.image(drawn, g);
        int closest = -1;
        m_candidates.clear();
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            if (i == m_lastTraded)
                continue;
            for (int g = 0; g < group.order(); ++g) {
                const int shared = pointCount(tickets[i] & m_images[static_cast<std::size_t>(g)]);
                if (shared > closest) {
                    closest = shared;
                    m_candidates.clear();
                }
                if (shared == closest)
                    m_candidates.push_back({i, g});
            }
        }
        if (m_candidates.empty())
            return; // a wheel of one ticket, traded last

        Move best;
        if (m_task.moves.noise > 0 && randomBelow(m_random, 1024) < static_cast<std::uint32_t>(m_task.moves.noise)) {
            const auto &[i, g] = m_candidates[randomBelow(m_random, m_candidates.size())];
            const PointSet unmet = m_images[static_cast<std::size_t>(g)];
            best = {i, randomPoint(tickets[i] & ~unmet), randomPoint(unmet & ~tickets[i]), 0};
        } else {
            const bool covering = m_s.match == m_s.drawn && closest == m_s.match - 1;
            // The candidates of one ticket are next to each other: its sole losses are
            // worked out once for all of them.
            std::int64_t lost[MaxWheelNumbers];
            std::size_t lostOf = NoTicket;
            for (const auto &[i, g] : m_candidates) {
                const PointSet ticket = tickets[i];
                const PointSet unmet = m_images[static_cast<std::size_t>(g)];
                if (covering) {
                    const PointSet in = unmet & ~ticket;
                    if (lostOf != i) {
                        m_cover.soleLosses(ticket, lost);
                        lostOf = i;
                    }
                    std::int64_t delta[MaxWheelNumbers];
                    m_cover.coveringDeltas(ticket, in, lost, delta);
                    for (PointSet outs = ticket & ~unmet; outs != 0; outs &= outs - 1)
                        consider(best, {i, lowestPoint(outs), in, delta[std::countr_zero(outs)]});
                } else {
                    for (PointSet outs = ticket & ~unmet; outs != 0; outs &= outs - 1)
                        for (PointSet ins = unmet & ~ticket; ins != 0; ins &= ins - 1) {
                            const PointSet out = lowestPoint(outs);
                            const PointSet in = lowestPoint(ins);
                            consider(best, {i, out, in, m_cover.tradeDelta(ticket, out, in)});
                        }
                }
            }
        }
        if (best.out == 0 || best.in == 0)
            return;
        m_cover.trade(best.ticket, best.out, best.in);
        m_lastTraded = best.ticket;
        m_tradedAt[best.ticket] = m_steps + 1;
        m_cover.weighUnmet();
    }

    PointSet randomPoint(PointSet s)
    {
        if (s == 0)
            return 0;
        for (auto skip = randomBelow(m_random, static_cast<std::size_t>(pointCount(s))); skip > 0; --skip)
            s &= s - 1;
        return lowestPoint(s);
    }

    struct Move {
        std::size_t ticket = 0;
        PointSet out = 0;
        PointSet in = 0;
        std::int64_t delta = std::numeric_limits<std::int64_t>::max();
    };

    // Keeps the move that weighs least; among equals, one of the ticket traded longest ago,
    // and among those one at random.
    void consider(Move &best, const Move &move)
    {
        const auto key = [&](const Move &m) { return std::pair(m.delta, m_tradedAt[m.ticket]); };
        const bool first = best.delta == std::numeric_limits<std::int64_t>::max();
        if (!first && key(move) > key(best))
            return;
        if (first || key(move) < key(best))
            m_ties = 0;
        if (randomBelow(m_random, ++m_ties) == 0)
            best = move;
    }

    static constexpr std::size_t NoTicket = std::numeric_limits<std::size_t>::max();

    Portfolio &m_portfolio;
    const CoverSearchSettings &m_s;
    const Task &m_task;
    RandomSource m_random;
    Coverage m_cover;
    Clock::time_point m_deadline;
    std::uint64_t m_stepLimit;
    std::size_t m_held = 0; // the fewest tickets (orbits) this search held with nothing unmet
    int m_heldSize = 0;     // the size of that wheel
    std::vector<std::pair<std::size_t, int>> m_candidates; // a ticket and an image of the unmet set
    std::vector<PointSet> m_images;                        // the images of the unmet set of the step
    std::vector<std::uint64_t> m_tradedAt;                 // the step each ticket last traded at
    std::size_t m_lastTraded = NoTicket;
    std::size_t m_ties = 0;
    std::uint64_t m_steps = 0;
};

// A seed of its own for each task.
std::uint64_t taskSeed(std::uint64_t seed, int index)
{
    return seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(index + 1));
}

// The moves of the plain searches, in turn: the weighted search as it is, with a little
// noise, with weights that fade, with tickets dropped at random.
Moves plainMoves(int i)
{
    static const Moves variants[] = {{0, 0, false}, {24, 0, false}, {0, 50000, false}, {8, 0, true}};
    return variants[static_cast<std::size_t>(i) % std::size(variants)];
}

// A wheel for every point below v from one for the points below `from`: each point added
// gets a wheel "T-1 if T-1" of tickets one point shorter on the points before it, each
// ticket given the new point, for the sets of T points that hold it (C(v,k,t) <=
// C(v-1,k,t) + C(v-1,k-1,t-1)). Each shorter wheel is searched for with a quarter of the
// time left (at least until `deadline`), or with `steps` steps. Nothing when stopped.
std::vector<PointSet> withPointsAdded(std::vector<PointSet> wheel, int from, Portfolio &portfolio, const Task &task,
                                      Clock::time_point deadline, std::uint64_t steps)
{
    const CoverSearchSettings &s = portfolio.s;
    for (int added = from; added < s.points; ++added) {
        CoverSearchSettings shorter;
        shorter.points = added;
        shorter.match = s.match - 1;
        shorter.drawn = s.drawn - 1;
        shorter.ticketSize = s.ticketSize - 1;
        shorter.seed = taskSeed(s.seed, task.index);
        shorter.target = static_cast<int>(schonheimBound(shorter.points, shorter.ticketSize, shorter.match));
        shorter.cancel = s.cancel;
        shorter.stepsTaken = s.stepsTaken;
        if (portfolio.timed) {
            const Clock::time_point now = Clock::now();
            shorter.deadline = std::min(s.deadline, std::max(deadline, now + (s.deadline - now) / 4));
        } else {
            shorter.moveLimit = steps;
        }
        const std::vector<PointSet> tickets = searchCover(shorter);
        if (tickets.empty() || portfolio.stopped(task.index))
            return {};
        for (const PointSet ticket : tickets)
            wheel.push_back(ticket | PointSet{1} << added);
    }
    std::sort(wheel.begin(), wheel.end());
    return wheel;
}

// A Steiner system on task.designPoints points, in the orbits of the groups of that many
// points, the largest first (the fewer the orbits, the smaller the exact cover), each given
// a bounded search. Where one exists it is often found in milliseconds. On v points no wheel
// can be smaller; on v + 1 the last point is dropped; on v - 1 or v - 2 the missing points
// are added. Returns the size of the wheel offered (0: none).
int runDesignTask(Portfolio &portfolio, const Task &task, Clock::time_point deadline, std::uint64_t steps)
{
    constexpr std::uint64_t NodesPerGroup = 20000;
    const CoverSearchSettings &s = portfolio.s;
    const std::function<bool()> stopped = [&] { return portfolio.stopped(task.index) || Clock::now() >= deadline; };
    const auto groups = wheelGroups(task.designPoints);
    for (auto group = groups.rbegin(); group != groups.rend() && !stopped(); ++group) {
        std::vector<PointSet> wheel = steinerSystemInOrbits(task.designPoints, s.ticketSize, s.match, **group,
                                                            taskSeed(s.seed, task.index), NodesPerGroup, stopped);
        if (wheel.empty())
            continue;
        if (task.designPoints > s.points)
            wheel = withoutLastPoint(wheel, s.points);
        else
            wheel = withPointsAdded(std::move(wheel), task.designPoints, portfolio, task, deadline, steps);
        const auto size = static_cast<int>(wheel.size());
        if (size > 0)
            portfolio.offer(std::move(wheel), task.index);
        return size;
    }
    return 0;
}

// One local search of the portfolio. Built twice: with the processor's population count
// where it has one (every x86-64 processor since about 2008), and without; the loader picks
// the one that runs here. Everything the search calls is inlined into each, so both keep
// their own loops. Returns the size of the smallest wheel the task held (0: none).
[[gnu::target_clones("popcnt", "default"), gnu::flatten]] int runSearchTask(Portfolio &portfolio, const Task &task,
                                                                            Clock::time_point deadline,
                                                                            std::uint64_t steps)
{
    static const PointGroup none;
    const std::vector<PointSet> start = task.fromBest ? portfolio.best() : std::vector<PointSet>{};
    Search search(portfolio, task, task.group ? *task.group : none, taskSeed(portfolio.s.seed, task.index), deadline,
                  steps);
    search.run(start);
    if (portfolio.s.stepsTaken)
        *portfolio.s.stepsTaken += search.steps();
    return search.heldSize();
}

// Runs one task of the schedule: the size of the smallest wheel it held (0: none).
int runTask(Portfolio &portfolio, const Task &task, Clock::time_point deadline, std::uint64_t steps)
{
    return task.designPoints != 0 ? runDesignTask(portfolio, task, deadline, steps)
                                  : runSearchTask(portfolio, task, deadline, steps);
}

// The systems the counts allow that complete searches have shown not to exist: S(4,5,15)
// and S(4,5,17). Looking for them would only take a share of the time; the others are
// looked for.
bool provedAbsent(int w, int k, int t)
{
    return k == 5 && t == 4 && (w == 15 || w == 17);
}

// Whether a Steiner system on w points can give a wheel near the Schonheim bound: with
// points to add, the fewest tickets it could give (the system, and for each point added the
// Schonheim bound of its shorter wheel) at most an eighth above the bound for v. Further
// above it the local searches do better, and the shorter wheels would take their time.
bool designWorthAdding(int w, const CoverSearchSettings &s)
{
    const int k = s.ticketSize;
    const int t = s.match;
    std::int64_t fewest = binomial(w, t) / binomial(k, t);
    for (int added = w; added < s.points; ++added)
        fewest += schonheimBound(added, k - 1, t - 1);
    return 8 * fewest <= 9 * schonheimBound(s.points, k, t);
}

// The schedule's first round: for a wheel "T if T" where the counts allow a Steiner system
// on v - 2 to v + 1 points, a search for one; then plain searches with each kind of move from
// greedy wheels, and a search in the orbits of each group.
std::vector<Task> firstRound(const CoverSearchSettings &s)
{
    std::vector<Task> tasks;
    if (s.match == s.drawn)
        for (const int w : {s.points, s.points + 1, s.points - 1, s.points - 2})
            if (steinerCountsAdmit(w, s.ticketSize, s.match) && !provedAbsent(w, s.ticketSize, s.match) &&
                designWorthAdding(w, s)) {
                Task t;
                t.designPoints = w;
                tasks.push_back(t);
            }
    const std::size_t firstPlain = tasks.size();
    const auto plain = [&](int variant) {
        Task t;
        t.moves = plainMoves(variant);
        tasks.push_back(t);
    };
    plain(0);
    plain(1);
    for (auto &group : wheelGroups(s.points)) {
        Task t;
        t.group = group;
        tasks.push_back(t);
    }
    plain(2);
    plain(3);
    for (std::size_t i = 0; i < tasks.size(); ++i)
        tasks[i].index = static_cast<int>(i);
    tasks[firstPlain].mustFinish = true; // there is always a wheel, however early the deadline
    return tasks;
}

// Runs the tasks on up to `threads` threads, each thread taking the next task not begun.
template <class F> void onThreads(int threads, std::size_t tasks, F &&run)
{
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        for (std::size_t i = next++; i < tasks; i = next++)
            run(i);
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < std::min<int>(threads, static_cast<int>(tasks)); ++i)
        helpers.emplace_back(worker);
    worker();
    for (std::thread &t : helpers)
        t.join();
}

// With a deadline: the first round shares up to two fifths of the time among its tasks
// (no task more than three seconds); then two threads in three refine the smallest wheel
// found (from the smallest of the moment, with moves and a seed of their own) and the
// third runs again the first-round searches that did best, with new seeds, until the deadline
// (with fewer than three threads, the first runs each of them once before it refines).
// With a step limit: each first-round task takes that many steps, then four refining tasks
// from the smallest wheel of the first round.
std::vector<PointSet> runPortfolio(const CoverSearchSettings &settings)
{
    Portfolio portfolio(settings);
    std::vector<Task> tasks = firstRound(settings);
    const int threads = std::max(1, settings.threads);
    const Clock::time_point start = Clock::now();

    if (!portfolio.timed) {
        onThreads(threads, tasks.size(), [&](std::size_t i) {
            if (!portfolio.stopped(tasks[i].index))
                runTask(portfolio, tasks[i], Clock::time_point::max(), std::max<std::uint64_t>(1, settings.moveLimit));
        });
        constexpr int Refiners = 4;
        std::vector<Task> refine(Refiners);
        for (int i = 0; i < Refiners; ++i) {
            refine[static_cast<std::size_t>(i)].fromBest = true;
            refine[static_cast<std::size_t>(i)].moves = plainMoves(i);
            refine[static_cast<std::size_t>(i)].index = static_cast<int>(tasks.size()) + i;
        }
        onThreads(threads, refine.size(), [&](std::size_t i) {
            if (!portfolio.stopped(refine[i].index))
                runTask(portfolio, refine[i], Clock::time_point::max(), std::max<std::uint64_t>(1, settings.moveLimit));
        });
        return portfolio.best();
    }

    const Clock::duration limit = settings.deadline - start;
    const double perThread = static_cast<double>(tasks.size()) / threads;
    const Clock::duration slice =
        std::clamp<Clock::duration>(std::chrono::duration_cast<Clock::duration>(limit * 0.4 / std::max(1.0, perThread)),
                                    std::chrono::milliseconds(20), std::chrono::seconds(3));
    std::atomic<std::size_t> next{0};
    std::atomic<int> refineIndex{static_cast<int>(tasks.size())};
    // The size each first-round task reached (INT_MAX: not yet), to run the best again.
    std::vector<std::atomic<int>> reached(tasks.size());
    for (std::atomic<int> &r : reached)
        r = INT_MAX;
    // The first-round task of a later round: one of the three whose wheels were smallest.
    const auto rerun = [&](std::size_t round) -> const Task & {
        std::vector<std::pair<int, std::size_t>> ranked;
        for (std::size_t i = 0; i < tasks.size(); ++i)
            if (!tasks[i].mustFinish && tasks[i].designPoints == 0)
                ranked.push_back({reached[i].load(), i});
        const std::size_t take = std::min<std::size_t>(3, ranked.size());
        std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(take), ranked.end());
        return tasks[ranked[round % take].second];
    };
    const auto worker = [&](int thread) {
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            if (portfolio.stopped(0))
                return;
            // A Steiner system, where one exists, is found in milliseconds on a fast processor;
            // its search gets a tenth of the time at least, for slower ones.
            const Clock::duration share = tasks[i].designPoints != 0 ? std::max(slice, limit / 10) : slice;
            const int size = runTask(portfolio, tasks[i], std::min(settings.deadline, Clock::now() + share), 0);
            if (size > 0)
                reached[i] = size;
        }
        // Then one thread in three (none of fewer than three) runs again, with new seeds and
        // a slice each, the three searches of the first round whose wheels were smallest
        // (in its orbits where it had a group); the others refine the smallest
        // wheel of the moment, until the deadline or until another search beats its wheel.
        const bool again = threads >= 3 && thread % 3 == 2 && tasks.size() > 1;
        // With fewer than three threads there is no such thread: the first runs those three
        // once each, a tenth of the time limit apiece, before it refines.
        if (threads < 3 && thread == 0 && tasks.size() > 1)
            for (std::size_t round = 0; round < 3 && !portfolio.stopped(0) && Clock::now() < settings.deadline;
                 ++round) {
                Task t;
                t.index = refineIndex++;
                t.group = rerun(round).group;
                t.moves = rerun(round).moves;
                runTask(portfolio, t, std::min(settings.deadline, Clock::now() + limit / 10), 0);
            }
        for (std::size_t round = static_cast<std::size_t>(thread);
             !portfolio.stopped(0) && Clock::now() < settings.deadline; ++round) {
            Task t;
            t.index = refineIndex++;
            if (!again) {
                t.fromBest = true;
                t.moves = plainMoves(t.index);
                runTask(portfolio, t, settings.deadline, 0);
            } else {
                const Task &first = rerun(round);
                t.group = first.group;
                t.moves = first.moves;
                runTask(portfolio, t, std::min(settings.deadline, Clock::now() + slice), 0);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i)
        helpers.emplace_back(worker, i);
    worker(0);
    for (std::thread &t : helpers)
        t.join();
    return portfolio.best();
}

} // namespace

std::vector<PointSet> searchCover(const CoverSearchSettings &settings)
{
    if (settings.match < 1 || settings.match > settings.drawn || settings.drawn > settings.ticketSize ||
        settings.ticketSize > TicketWhites || settings.drawn > settings.points ||
        settings.ticketSize > settings.points || settings.points > MaxWheelNumbers)
        return {};
    return runPortfolio(settings);
}

} // namespace pbz
