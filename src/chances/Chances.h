#pragma once

#include "services/RandomSource.h"
#include "store/Drawing.h"
#include "store/DrawingHistory.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QVector>
#include <atomic>
#include <cmath>
#include <functional>
#include <optional>

namespace pbz {

// What pure chance gives for the counts and waits of a drawing history, era by era: in a
// drawing of an era with white balls 1 to W and Powerballs 1 to P, every white number of
// that era is drawn with probability 5/W and every Powerball with probability 1/P.

// The drawings of one rule era in the history, in a row.
struct EraStretch {
    const RuleEra *era = nullptr;
    QDate first;
    QDate last;
    int drawings = 0;
};

// One number of the history: what it did and what chance expected of it.
struct NumberChance {
    int number = 0;
    int drawn = 0;         // drawings that held it
    int exposure = 0;      // drawings in which it could be drawn (of eras whose range holds it)
    double expected = 0;   // the sum of its probability over those drawings
    double variance = 0;   // the sum of p(1 - p) over them
    int waited = 0;        // drawings since it was last drawn, counting only those it could be drawn in
                           // (its whole exposure when it was never drawn)
    QDate lastDrawn;       // invalid when never drawn
    double waitChance = 1; // the product of (1 - p) over the drawings it waited: (1 - 5/W)^g within one era

    double difference() const { return drawn - expected; }
    double zScore() const { return variance > 0 ? difference() / std::sqrt(variance) : 0; }
};

// Gaps between two draws of a number, counted as the drawings missed in between (only
// those it could be drawn in): how many the history shows in a range of lengths, and how
// many fair drawings give, the geometric law era by era started at each draw.
struct GapBin {
    int from = 0;
    int to = 0; // inclusive; -1 for the last, open bin
    int seen = 0;
    double expected = 0;
};

// The white balls or the Powerballs of a history.
struct BallChances {
    int range = 0;                 // the numbers of the current game: 1 to range
    QVector<NumberChance> numbers; // every number that could be drawn in some drawing of the history, from 1
    double chiSquare = 0;          // sum over those numbers of (drawn - expected)^2 / expected
    QVector<GapBin> gaps;
};

// A drawing history as the chances see it.
struct ChancesHistory {
    QVector<EraStretch> stretches; // oldest first
    QVector<int> stretchOf;        // the stretch of each drawing, oldest first
    int drawings = 0;
    int skipped = 0; // drawings left out: a ball outside its date's era, or no valid date
    Game game = DesignGame;
    BallChances white;
    BallChances power;
};

// Everything chance predicts for the drawings of `history`, and what they show; the rows
// the history leaves out are counted in `skipped`.
ChancesHistory analyseHistory(const DrawingHistory &history);

// How fair histories of the same shape (the same eras, in the same order, with the same
// numbers of drawings), made by the simulator's drawing, compare with the history.
struct SimulatedBalls {
    int chiAtLeast = 0;             // fair histories whose chi-square is at least the history's
    int fairAtOrBelow005 = 0;       // fair histories whose own p-value, among the others, is 0.05 or less
    QVector<double> fairChiSquares; // the chi-square of each fair history, ascending
    QVector<int> waitAtLeast;       // per number of the current game (index number - 1): histories in
                                    // which it waited at least as long as it has in the history
    QVector<int> someAtLeast;       // per number: histories in which some number of the current game
                                    // waited at least as long as this number has
};

struct SimulatedChances {
    int histories = 0;
    SimulatedBalls white;
    SimulatedBalls power;

    // The share of fair histories at least as uneven as the history, the history counted
    // among them: (1 + at least) / (1 + histories).
    double pValue(const SimulatedBalls &balls) const { return (1.0 + balls.chiAtLeast) / (1.0 + histories); }
    double share(int count) const { return histories > 0 ? double(count) / histories : 0; }
};

// The number of fair histories the window and the command simulate.
constexpr int DefaultFairHistories = 10'000;

// Simulates `histories` fair histories shaped as `history`, each drawing made by the
// simulator's drawAndCount with the ranges of its era, on `threads` threads (0: every
// processor), history i from the i-th stream split from `random` (runFairHistories): the
// same seed gives the same figures on any number of threads. Calls `progress` with the
// number done now and then (from the calling thread). Returns nothing when `cancel` is
// set before the last history is done.
std::optional<SimulatedChances> simulateFairHistories(const ChancesHistory &history, int histories,
                                                      RandomSource &random,
                                                      const std::function<void(int done)> &progress = {},
                                                      const std::atomic<bool> *cancel = nullptr, int threads = 0);

} // namespace pbz
