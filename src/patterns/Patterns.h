#pragma once

#include "services/RandomSource.h"
#include "store/DrawingHistory.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

namespace pbz {

// The patterns players look for in a drawing history, each beside what fair drawings give
// era by era: in a drawing of an era with white balls 1 to W and Powerballs 1 to P, the five
// whites are any five of 1 to W with the same chance and the Powerball any of 1 to P.

// The drawings of one rule era in the history, in a row.
struct PatternStretch {
    const RuleEra *era = nullptr;
    QDate first;
    QDate last;
    int drawings = 0;
};

// One pair of white numbers, a < b.
struct PairFigure {
    int a = 0;
    int b = 0;
    int count = 0;       // drawings that held both
    double expected = 0; // the sum of 20 / (W (W - 1)) over the drawings where both exist
    double variance = 0; // the sum of q (1 - q) over them, q that chance
    double excess() const { return count - expected; }
};

struct PairsFigures {
    int span = 0;                               // the largest white range of the history's eras
    QVector<PairFigure> pairs;                  // every pair of 1..span, by (a, b)
    QVector<PairFigure> top;                    // the most frequent: count, then excess, down; then by numbers
    int maxCount = 0;                           // the count of the most frequent pair
    int pairsAtMax = 0;                         // how many pairs share it
    const PairFigure &pair(int a, int b) const; // a < b <= span
};

// How long a number has waited: the drawings since it was last drawn, counting only those in
// which it could be drawn, and the chance of a wait at least that long in fair drawings.
struct WaitFigure {
    int number = 0;
    int current = 0;   // its whole exposure when never drawn
    QDate lastDrawn;   // invalid when never drawn
    double chance = 1; // the product of (1 - 5/W), or (1 - 1/P), over the drawings waited
};

// Waits between two draws of a number (the drawings missed in between, counting only those
// it could be drawn in) in a range of lengths: how many the history shows, and how many fair
// drawings give on average.
struct WaitBin {
    int from = 0;
    int to = 0; // inclusive; -1 for the last, open bin
    int seen = 0;
    double expected = 0;
};

struct WaitsFigures {
    QVector<WaitFigure> numbers; // 1 to the current game's range
    QVector<WaitBin> bins;
    int waits = 0;        // waits seen in all
    double chiSquare = 0; // over the bins
};

// The shapes of a drawing the window and the command show, in this order.
enum class ShapeKind { Sum, OddEven, LowHigh, Consecutive, Decades, LastDigits, Repeats };
constexpr int ShapeCount = 7;

// One value a shape takes, or one range of them: how many drawings (or, for decades and last
// digits, white balls) show it, and how many fair drawings give on average.
struct ShapeRow {
    int value = 0; // the shape's value (for the sum, the bin's first sum)
    QString label;
    int observed = 0;
    double expected = 0;
};

// Rows merged until each expects at least 5, for the chi-square.
struct ShapeBin {
    int firstRow = 0;
    int lastRow = 0;
    int observed = 0;
    double expected = 0;
};

struct ShapeFigures {
    ShapeKind kind = ShapeKind::Sum;
    QVector<ShapeRow> rows;
    QVector<ShapeBin> bins;
    int counted = 0; // drawings counted (the repeats leave out the first)
    double chiSquare = 0;
    double observedMean = 0; // the mean value per drawing (not for decades and last digits)
    double expectedMean = 0;
};

// A drawing history as the patterns see it.
struct PatternsHistory {
    QVector<PatternStretch> stretches; // oldest first
    QVector<int> stretchOf;            // the stretch of each drawing
    QVector<Drawing> drawings;         // oldest first
    int skipped = 0;                   // rows left out of the history
    QDate since;                       // the first date asked for; invalid for the whole history
    Game game = DesignGame;            // the current game
    PairsFigures pairs;
    WaitsFigures whiteWaits;
    WaitsFigures powerWaits;
    std::array<ShapeFigures, ShapeCount> shapes;
    QVector<double> whiteExpected; // per white number from 1: its expected count (the line-up's line)
    QVector<int> whiteCounts;      // per white number from 1: its count
};

// The patterns of `history` from `since` on (every drawing when invalid).
PatternsHistory analysePatterns(const DrawingHistory &history, const QDate &since = QDate());

// The number of fair histories the window and the command simulate: a p-value near 0.05
// within about 0.005 (one standard error), in well under a second on two processors.
constexpr int DefaultPatternHistories = 2'000;
// The charts of the line-up: the real one among LineupSize - 1 fair ones.
constexpr int LineupSize = 20;

// What fair histories of the same eras and length give, each drawing made by the simulator's
// drawAndCount with its era's ranges.
struct SimulatedPatterns {
    int histories = 0;
    int maxPairAtLeast = 0;                     // fair histories whose most frequent pair reached the history's
    QVector<int> fairMaxPairs;                  // the most frequent pair's count in each fair history, by index
    QVector<int> topPairAtLeast;                // per pair of `top`: histories in which that one pair reached its count
    std::array<int, ShapeCount> shapeAtLeast{}; // histories whose chi-square is at least the history's
    int whiteWaitsAtLeast = 0;
    int powerWaitsAtLeast = 0;

    // The share of fair histories at least as far from chance, the history counted among
    // them: (1 + at least) / (1 + histories).
    double pValue(int atLeast) const { return (1.0 + atLeast) / (1.0 + histories); }
};

// The line-up: LineupSize frequency charts of the white balls, the real history's at
// `real` (0-based), the others from fair histories.
struct Lineup {
    int real = 0;
    QVector<QVector<int>> counts; // per chart, per white number from 1
};

// Simulates `histories` fair histories shaped as `history` on `threads` threads (0: every
// processor), history i from the i-th stream split from `random`; then draws the line-up
// from the next stream. Calls `progress` now and then from the calling thread. Nothing when
// `cancel` is set before the end.
std::optional<SimulatedPatterns> simulatePatterns(const PatternsHistory &history, int histories, RandomSource &random,
                                                  const std::function<void(int done)> &progress = {},
                                                  const std::atomic<bool> *cancel = nullptr, int threads = 0);

// The line-up of `history`, its fair charts and the real chart's place drawn from `random`.
Lineup drawLineup(const PatternsHistory &history, RandomSource &random);

// The exact distributions of one game, for tests and the independent check: the chance of
// each value of a shape in one drawing (for decades and last digits, the expected white
// balls per drawing). `previous` is how many of the previous drawing's whites the game's
// range holds (the repeats only).
QVector<double> shapeDistribution(ShapeKind kind, const Game &game, int previous = 5);

} // namespace pbz
