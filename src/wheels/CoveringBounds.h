#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace pbz {

// The Schönheim lower bound on the number of blocks of k points that cover every set of t
// of v points: ceil(v/k ceil((v-1)/(k-1) ... ceil((v-t+1)/(k-t+1)))). Valid for a wheel
// "t if t" (a covering design) only; 0 when the arguments make no sense.
std::int64_t schonheimBound(int v, int k, int t);

// The smallest known wheel "T if M" of v numbers with five-number tickets: its size, where
// it comes from, and whether no smaller one can exist.
struct WheelRecord {
    int size = 0;
    QString source;
    bool optimal = false;
};

// The best known wheel for v numbers and "T if M", from the table the program ships
// (coverings "T if T" for v = 6 to 30, and the published lotto designs), or for T = 1 and
// "5 if 5", whose smallest sizes follow from counting; none when the program knows none.
std::optional<WheelRecord> wheelRecord(int v, int match, int drawn);

// The size of the smallest known covering of every t-set of v numbers by tickets of five
// numbers, or 0 when the program does not know it.
int bestKnownCoveringSize(int v, int t);

} // namespace pbz
