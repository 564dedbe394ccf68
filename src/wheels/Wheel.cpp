/*
 * Validates wheel requests, builds wheels through the cover search and measures the guarantees of
 * a given set of tickets. buildWheel() sorts the numbers, takes the key numbers out, hands the
 * smaller problem to searchCover(), puts the keys back and has checkCover() confirm the full
 * tickets before it fills in the result. Bounds, odds and Powerballs are worked out by separate
 * functions and added to it. Sets of numbers travel as bit masks over a sorted list, so a mask
 * must be read back with the list it was made from.
 */
#include "wheels/Wheel.h"

#include "wheels/CoverSearch.h"
#include "wheels/CoveringBounds.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

namespace pbz {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The index of `number` in the ascending `numbers`.
int indexOf(const QVector<int> &numbers, int number)
{
    // The number must be in the list; otherwise this is only the place where it would be inserted.
    return static_cast<int>(std::lower_bound(numbers.begin(), numbers.end(), number) - numbers.begin());
}

} // namespace

std::optional<WheelGuarantee> parseWheelGuarantee(const QString &text, QString *error)
{
    // Three digits at most keep toInt() from overflowing. The range is left to
    // wheelGuaranteeError(), so 0/3 passes here and is refused there.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,3})\\s*/\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        if (error)
            *error = QStringLiteral("a guarantee is written T/M, such as 3/3 or 4/5 (found \"%1\")").arg(text);
        return std::nullopt;
    }
    const WheelGuarantee guarantee{m.captured(1).toInt(), m.captured(2).toInt()};
    if (const QString fault = wheelGuaranteeError(guarantee); !fault.isEmpty()) {
        if (error)
            *error = fault;
        return std::nullopt;
    }
    return guarantee;
}

QString wheelGuaranteeError(const WheelGuarantee &g)
{
    // M is judged before T, so 7/9 is reported as a fault of M. An empty string means the
    // guarantee is valid.
    if (g.drawn < 1 || g.drawn > TicketWhites)
        return QStringLiteral(
                   "a drawing has five white numbers, so M in the guarantee T/M must be 1 to 5 (found %1/%2)")
            .arg(g.match)
            .arg(g.drawn);
    if (g.match < 1)
        return QStringLiteral("T in the guarantee T/M must be at least 1 (found %1/%2)").arg(g.match).arg(g.drawn);
    if (g.match > g.drawn)
        return QStringLiteral("T in the guarantee T/M cannot be more than M: no ticket can match more of the drawn "
                              "numbers than are among yours (found %1/%2)")
            .arg(g.match)
            .arg(g.drawn);
    return {};
}

QString wheelRequestError(const WheelRequest &request, const Game &game)
{
    const auto count = static_cast<int>(request.numbers.size());
    if (count < MinWheelNumbers || count > MaxWheelNumbers)
        return QStringLiteral("a wheel needs %1 to %2 white numbers (found %3)")
            .arg(MinWheelNumbers)
            .arg(MaxWheelNumbers)
            .arg(count);
    // One set serves the white numbers, the Powerballs and the keys in turn. It is cleared between
    // them, because a Powerball may equal a white number.
    QSet<int> seen;
    for (const int n : request.numbers) {
        if (n < 1 || n > game.whiteMax)
            return QStringLiteral("the white number %1 is not in the current game (white numbers 1 to %2)")
                .arg(n)
                .arg(game.whiteMax);
        if (seen.contains(n))
            return QStringLiteral("the white number %1 is given more than once").arg(n);
        seen.insert(n);
    }
    if (const QString fault = wheelGuaranteeError(request.guarantee); !fault.isEmpty())
        return fault;
    seen.clear();
    for (const int p : request.powerBalls) {
        if (p < 1 || p > game.powerMax)
            return QStringLiteral("the Powerball %1 is not in the current game (Powerballs 1 to %2)")
                .arg(p)
                .arg(game.powerMax);
        if (seen.contains(p))
            return QStringLiteral("the Powerball %1 is given more than once").arg(p);
        seen.insert(p);
    }
    seen.clear();
    for (const int k : request.keys) {
        if (!request.numbers.contains(k))
            return QStringLiteral("the key number %1 is not among your white numbers").arg(k);
        if (seen.contains(k))
            return QStringLiteral("the key number %1 is given more than once").arg(k);
        seen.insert(k);
    }
    // buildWheel() subtracts the keys from T and M, and T must stay at least 1: two keys with 2/3
    // would leave nothing to search for.
    if (!request.keys.isEmpty() && request.keys.size() >= request.guarantee.match)
        return QStringLiteral("with %1 key number%2 on every ticket, T in the guarantee T/M must be more than %1 "
                              "(found %3/%4)")
            .arg(request.keys.size())
            .arg(request.keys.size() == 1 ? QString() : QStringLiteral("s"))
            .arg(request.guarantee.match)
            .arg(request.guarantee.drawn);
    return {};
}

QVector<int> spreadPowerBalls(const QVector<int> &powerBalls, int tickets)
{
    // The Powerballs are dealt in turn: three of them over five tickets go first, second, third,
    // first, second. Without any, each ticket keeps 0.
    QVector<int> spread(tickets, 0);
    if (!powerBalls.isEmpty())
        for (int i = 0; i < tickets; ++i)
            spread[i] = powerBalls[i % powerBalls.size()];
    return spread;
}

WheelBounds wheelBounds(int v, const WheelGuarantee &g, int keys)
{
    WheelBounds bounds;
    // The wheel of the other numbers: "T-K if M-K" with tickets of 5-K.
    const int points = v - keys, match = g.match - keys, drawn = g.drawn - keys, size = TicketWhites - keys;
    if (match < 1 || match > drawn || size < match || points < size)
        return bounds;
    // Example for the second branch: with 1 if 3 over 10 numbers, two may stay off the tickets, so
    // 8 must be on them and (8 + 4) / 5 gives 2 tickets. A guarantee such as 2 if 3 fits neither
    // branch and gets no lower bound here.
    if (match == drawn) {
        bounds.lowerBound = schonheimBound(points, size, match);
        bounds.schonheim = true;
    } else if (match == 1) {
        // Fewer numbers than M may stay off every ticket, no more.
        bounds.lowerBound = (points - drawn + 1 + size - 1) / size;
    }
    // The records are for tickets of five free numbers, so they say nothing about the smaller
    // tickets left when keys are taken out.
    if (keys == 0)
        if (const std::optional<WheelRecord> record = wheelRecord(v, g.match, g.drawn)) {
            bounds.bestKnown = record->size;
            bounds.bestKnownSource = record->source;
            bounds.bestKnownOptimal = record->optimal;
        }
    return bounds;
}

double conditionOdds(int v, int drawn, int keys, int whiteMax)
{
    // 0 stands for no odds, here for arguments out of range and below for a condition no drawing
    // can meet, such as three drawn among two numbers.
    if (whiteMax < TicketWhites || v < 1 || v > whiteMax || keys < 0 || keys > v || keys > TicketWhites || drawn < 0 ||
        drawn > TicketWhites)
        return 0;
    // C(n, k) for the game's range (at most C(99, 5), well inside 64 bits).
    const auto choose = [](int n, int k) -> std::int64_t {
        if (k < 0 || n < 0 || k > n)
            return 0;
        std::int64_t c = 1;
        // After step i, c is C(n-k+i, i), so the division leaves no remainder: C(5, 2) runs 4,
        // then 4 x 5 / 2 = 10.
        for (int i = 1; i <= k; ++i)
            c = c * (n - k + i) / i;
        return c;
    };
    // j of the five drawn among the v numbers: the K keys, j-K of the others, 5-j outside.
    std::int64_t meeting = 0;
    // j starts no lower than the number of keys, since all of them must be drawn. For 3 of 10
    // numbers out of 69 without keys the sum is 120 x 1711 + 210 x 59 + 252 = 217962, and 11238513
    // / 217962 is odds of about 1 in 51.6.
    for (int j = std::max(drawn, keys); j <= TicketWhites; ++j)
        meeting += choose(v - keys, j - keys) * choose(whiteMax - v, TicketWhites - j);
    if (meeting == 0)
        return 0;
    return static_cast<double>(choose(whiteMax, TicketWhites)) / static_cast<double>(meeting);
}

WheelBuild buildWheel(const WheelRequest &request, const std::atomic<bool> *cancel,
                      const std::function<void(int)> &progress)
{
    WheelBuild build;
    // Sorting gives the masks their meaning, bit i being the i-th smallest number, and puts
    // repeats side by side for adjacent_find().
    QVector<int> numbers = request.numbers;
    std::sort(numbers.begin(), numbers.end());
    QVector<int> keys = request.keys;
    std::sort(keys.begin(), keys.end());
    const auto v = static_cast<int>(numbers.size());
    const auto k = static_cast<int>(keys.size());
    const WheelGuarantee g = request.guarantee;
    const bool keysFit = std::all_of(keys.begin(), keys.end(), [&](int key) { return numbers.contains(key); }) &&
                         std::adjacent_find(keys.begin(), keys.end()) == keys.end() && (k == 0 || k < g.match);
    // This must come before the subtractions and shifts below, which rely on these ranges. Whether
    // the numbers belong to the game is not asked here but in wheelRequestError().
    if (v < MinWheelNumbers || v > MaxWheelNumbers || !wheelGuaranteeError(g).isEmpty() || !keysFit ||
        std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end()) {
        build.error = QStringLiteral("the wheel's numbers, key numbers or guarantee are not valid");
        return build;
    }
    const WheelBounds bounds = wheelBounds(v, g, k);
    // The search works on the numbers other than the keys; each ticket gets the keys back.
    QVector<int> others;
    PointSet keySet = 0;
    for (int i = 0; i < v; ++i) {
        if (keys.contains(numbers[i]))
            keySet |= PointSet{1} << i;
        else
            others.push_back(numbers[i]);
    }

    const Clock::time_point start = Clock::now();
    CoverSearchSettings settings;
    // With one key, 4/5 over 12 numbers is searched as 3 if 4 over 11 numbers with tickets of
    // four.
    settings.points = v - k;
    settings.match = g.match - k;
    settings.drawn = g.drawn - k;
    settings.ticketSize = TicketWhites - k;
    settings.seed = request.seed;
    settings.threads = std::max(1, request.threads);
    // With neither a time nor a move limit the deadline is the start itself, so some limit is
    // always set. A move limit alone sets no deadline.
    if (request.timeLimitMs > 0 || request.moveLimit == 0)
        settings.deadline = start + std::chrono::milliseconds(std::max(0, request.timeLimitMs));
    settings.moveLimit = request.moveLimit;
    // The larger of the best known size and the lower bound, or 1 when neither is known.
    settings.target = static_cast<int>(std::max<std::int64_t>({1, bounds.lowerBound, bounds.bestKnown}));
    settings.cancel = cancel;
    if (progress)
        settings.found = [&](const std::vector<PointSet> &tickets) { progress(static_cast<int>(tickets.size())); };
    const std::vector<PointSet> found = searchCover(settings);
    build.wheel.searchSeconds = secondsSince(start);

    // Cancelled: the smallest wheel found so far is still checked and kept.
    const bool cancelled = cancel && cancel->load();
    // The flag was read once, so the status and the wheel's own mark agree even when the caller
    // cancels during the check.
    if (found.empty()) {
        if (cancelled)
            build.status = WheelStatus::Cancelled;
        else
            build.error = QStringLiteral("no wheel was found");
        return build;
    }
    // Each ticket over the indexes of all the numbers, the keys included.
    std::vector<PointSet> sets;
    // Bits of reduced count over others, bits of s over numbers. If the numbers begin 2, 5, 9 and
    // 5 is a key, bit 1 of reduced means 9, which is bit 2 of s.
    for (const PointSet reduced : found) {
        PointSet s = keySet;
        for (PointSet r = reduced; r != 0; r &= r - 1)
            s |= PointSet{1} << numbers.indexOf(others[std::countr_zero(r)]);
        sets.push_back(s);
    }
    std::sort(sets.begin(), sets.end());
    sets.erase(std::unique(sets.begin(), sets.end()), sets.end());

    const Clock::time_point checkStart = Clock::now();
    // The check takes the full tickets and the guarantee as requested, so it also tests the way
    // the keys were put back. Five points each are needed because the whites are copied into an
    // array of five below.
    const bool fiveEach = std::all_of(sets.begin(), sets.end(), [](PointSet s) { return pointCount(s) == 5; });
    CoverCheck check = checkCover(v, sets, g.match, g.drawn, 10, keySet);
    const double checkSeconds = secondsSince(checkStart);
    if (!check.holds() || !fiveEach) {
        build.error = QStringLiteral("the wheel found failed its check (%1 of the %2 combinations of %3 of your "
                                     "numbers missed), so it is not shown")
                          .arg(fiveEach ? check.missed : check.combinations)
                          .arg(check.combinations)
                          .arg(g.drawn);
        return build;
    }

    Wheel &wheel = build.wheel;
    wheel.numbers = numbers;
    wheel.guarantee = g;
    wheel.powerBalls = request.powerBalls;
    wheel.keys = keys;
    for (const PointSet s : sets) {
        WheelTicket ticket;
        const QVector<int> whites = numbersOf(s, numbers);
        std::copy(whites.begin(), whites.end(), ticket.whites.begin());
        wheel.tickets.push_back(ticket);
    }
    // Tickets now go by their lowest numbers, not by mask: indexes {0, 1, 2, 3, 9} make a larger
    // mask than {1, 2, 3, 4, 5} but come first here. The Powerballs are dealt afterwards, so that
    // they alternate in this final order.
    std::sort(wheel.tickets.begin(), wheel.tickets.end(),
              [](const WheelTicket &a, const WheelTicket &b) { return a.whites < b.whites; });
    const QVector<int> powerBalls = spreadPowerBalls(request.powerBalls, static_cast<int>(wheel.tickets.size()));
    for (qsizetype i = 0; i < wheel.tickets.size(); ++i)
        wheel.tickets[i].powerBall = powerBalls[i];
    wheel.lowerBound = bounds.lowerBound;
    wheel.schonheim = bounds.schonheim;
    wheel.bestKnown = bounds.bestKnown;
    wheel.bestKnownSource = bounds.bestKnownSource;
    wheel.bestKnownOptimal = bounds.bestKnownOptimal;
    wheel.conditionOdds = conditionOdds(v, g.drawn, k, request.whiteMax);
    wheel.cancelled = cancelled;
    wheel.check = std::move(check);
    wheel.checkSeconds = checkSeconds;
    build.status = cancelled ? WheelStatus::Cancelled : WheelStatus::Built;
    return build;
}

QVector<int> numbersOf(PointSet set, const QVector<int> &numbers)
{
    QVector<int> result;
    // Bits are taken lowest first, so an ascending list gives an ascending result. Each bit must
    // be an index into numbers.
    for (; set != 0; set &= set - 1)
        result.push_back(numbers[std::countr_zero(set)]);
    return result;
}

std::optional<TicketSetCheck> checkTicketSet(const QVector<std::array<int, 5>> &tickets, QString *error)
{
    if (tickets.isEmpty()) {
        if (error)
            *error = QStringLiteral("there are no tickets to check");
        return std::nullopt;
    }
    TicketSetCheck result;
    for (const auto &t : tickets)
        for (const int n : t)
            result.numbers.push_back(n);
    // Sorted and without repeats, as indexOf() needs: tickets 1 2 3 4 5 and 1 2 3 4 9 give the
    // list 1 2 3 4 5 9, in which 9 becomes bit 5.
    std::sort(result.numbers.begin(), result.numbers.end());
    result.numbers.erase(std::unique(result.numbers.begin(), result.numbers.end()), result.numbers.end());
    if (result.numbers.size() > MaxWheelNumbers) {
        if (error)
            *error = QStringLiteral("the tickets use %1 different white numbers; the check takes at most %2")
                         .arg(result.numbers.size())
                         .arg(MaxWheelNumbers);
        return std::nullopt;
    }
    std::vector<PointSet> sets;
    for (const auto &t : tickets) {
        PointSet s = 0;
        for (const int n : t)
            s |= PointSet{1} << indexOf(result.numbers, n);
        sets.push_back(s);
    }
    // Repeated tickets count here, unlike in buildWheel(), which removes them.
    result.tickets = static_cast<int>(tickets.size());
    const Clock::time_point start = Clock::now();
    result.levels = guaranteesMet(static_cast<int>(result.numbers.size()), sets);
    result.seconds = secondsSince(start);
    return result;
}

} // namespace pbz
