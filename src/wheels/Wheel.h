#pragma once

#include "store/RuleEras.h"
#include "wheels/CoverCheck.h"

#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace pbz {

inline constexpr int MinWheelNumbers = 6;
inline constexpr int DefaultWheelSeconds = 5;

// "T if M": if M of the five white numbers drawn are among the wheel's numbers, at least
// one ticket holds T of them (1 <= T <= M <= 5).
struct WheelGuarantee {
    int match = 3; // T
    int drawn = 3; // M

    friend bool operator==(const WheelGuarantee &, const WheelGuarantee &) = default;
};

// Reads "T/M" (as "3/3" or "4/5"); none, with the message, for anything else or a
// guarantee that cannot be.
std::optional<WheelGuarantee> parseWheelGuarantee(const QString &text, QString *error);

// Why a guarantee cannot be (T above M, M above 5, T below 1), or an empty text.
QString wheelGuaranteeError(const WheelGuarantee &guarantee);

// What the player asks for: white numbers of the current game, the guarantee, and the
// Powerballs to play (none, one on every ticket, or several spread over the tickets).
struct WheelRequest {
    QVector<int> numbers;
    WheelGuarantee guarantee;
    QVector<int> powerBalls;
    QVector<int> keys; // key numbers: among `numbers`, on every ticket (fewer than T)
    int whiteMax = 0;  // the current game's white numbers 1 to whiteMax, for conditionOdds (0: not known)
    std::uint64_t seed = 1;
    int timeLimitMs = DefaultWheelSeconds * 1000;
    int threads = 1; // the searches of the portfolio run on this many threads
    // Without a time limit (0): the steps of each search, so that the wheel depends on the
    // seed alone.
    std::uint64_t moveLimit = 0;
};

// Why the request cannot be built for `game` (6 to 30 white numbers, each once and in the
// game's range; Powerballs each once and in range; a guarantee that can be; key numbers
// each once, among the numbers and fewer than T), or an empty text. Names the first fault.
QString wheelRequestError(const WheelRequest &request, const Game &game);

// One ticket: five white numbers, ascending, and its Powerball (0 when none was chosen).
struct WheelTicket {
    std::array<int, 5> whites{};
    int powerBall = 0;

    friend bool operator==(const WheelTicket &, const WheelTicket &) = default;
};

// A built wheel, with the proof of its guarantee.
struct Wheel {
    QVector<int> numbers; // ascending
    WheelGuarantee guarantee;
    QVector<int> powerBalls; // as chosen
    QVector<int> keys;       // on every ticket, ascending (none: a plain wheel)
    QVector<WheelTicket> tickets;
    std::int64_t lowerBound = 0;   // no wheel is smaller (0 when the program knows none)
    bool schonheim = false;        // lowerBound is the Schönheim bound ("T if T")
    int bestKnown = 0;             // the smallest known (0 when not known)
    QString bestKnownSource;       // where that size comes from
    bool bestKnownOptimal = false; // no smaller wheel can exist
    double conditionOdds = 0;      // 1 in this many drawings meets the guarantee's condition (0: not known)
    bool cancelled = false;        // the search was cancelled: the best wheel found by then
    CoverCheck check;              // the exhaustive check the wheel passed (over the wheel's indexes)
    double searchSeconds = 0;
    double checkSeconds = 0;
};

// The Powerball of each of `tickets` tickets: none (0) without a list, else the list in
// turn, so each is on as many tickets as the others or one more.
QVector<int> spreadPowerBalls(const QVector<int> &powerBalls, int tickets);

// The lower bound and the best known size of a wheel "T if M" of v numbers.
// With K key numbers the wheel is that of "T-K if M-K" on the other numbers, with tickets of
// 5-K of them; no best size is known for those.
struct WheelBounds {
    std::int64_t lowerBound = 0;
    bool schonheim = false;
    int bestKnown = 0;
    QString bestKnownSource;
    bool bestKnownOptimal = false;
};
WheelBounds wheelBounds(int v, const WheelGuarantee &guarantee, int keys = 0);

// N in "1 in N": of every drawing of 5 white numbers from 1 to whiteMax, the share that has
// the K key numbers and at least M of the five among v chosen numbers, as 1/N, counted
// exactly. 0 when no drawing does or the arguments make no sense.
double conditionOdds(int v, int drawn, int keys, int whiteMax);

enum class WheelStatus { Built, Cancelled, Failed };

struct WheelBuild {
    WheelStatus status = WheelStatus::Failed;
    Wheel wheel;   // when Built
    QString error; // when Failed
};

// Builds the wheel of a request that wheelRequestError accepts: the searches run on
// request.threads threads until the time limit, *cancel, or a wheel as small as the lower
// bound or the best known size; the smallest wheel found is then checked against every
// set of M of the numbers (that holds the key numbers). A wheel that fails the check is
// never returned (Failed, with the reason). `progress` is called, one call at a time from
// the searching threads, with the size of each smaller wheel found. Cancelled keeps the
// smallest wheel found by then, checked the same way (no tickets when none was whole).
WheelBuild buildWheel(const WheelRequest &request, const std::atomic<bool> *cancel = nullptr,
                      const std::function<void(int tickets)> &progress = {});

// The guarantees any set of tickets meets for the numbers it uses.
struct TicketSetCheck {
    QVector<int> numbers; // every white number on a ticket, ascending
    int tickets = 0;
    std::vector<GuaranteeLevel> levels; // by M from 1; misses as sets of indexes into `numbers`
    double seconds = 0;
};

// Checks the tickets (five different white numbers each, any order); none, with the
// message, when there are none or they use more than 30 numbers.
std::optional<TicketSetCheck> checkTicketSet(const QVector<std::array<int, 5>> &tickets, QString *error);

// The numbers of a set of indexes into `numbers`, ascending.
QVector<int> numbersOf(PointSet set, const QVector<int> &numbers);

} // namespace pbz
