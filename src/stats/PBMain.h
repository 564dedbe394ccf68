#pragma once

#include "services/RandomSource.h"
#include "stats/DateText.h"

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace pbz {

class DrawingStore;

constexpr int WhiteBallCount = 53;
constexpr int PowerBallCount = 42;

// Tables are indexed from 1, as ball numbers are; element 0 is never used.
template <class T, int N> using Table = std::array<T, N + 1>;

struct NumberTally {
    qint16 Count = 0;
    QDate LastDrawn = zeroDate();
};

struct CountRank {
    qint16 Number = 0;
    qint32 Count = 0;
};

struct DateRank {
    qint16 Number = 0;
    qint32 Count = 0;
    QDate LastDrawn = zeroDate();
};

// The tables, scalars and flags that the commands of the main window share.
struct AnalysisState {
    Table<NumberTally, WhiteBallCount> WhiteTallies{};
    Table<NumberTally, PowerBallCount> PowerTallies{};
    Table<CountRank, WhiteBallCount> WhiteByCount{};
    Table<CountRank, PowerBallCount> PowerByCount{};
    Table<DateRank, WhiteBallCount> WhiteByDate{};
    Table<DateRank, PowerBallCount> PowerByDate{};
    Table<QString, WhiteBallCount> WhiteLastDrawnText{};
    Table<QString, PowerBallCount> PowerLastDrawnText{};

    Table<qint32, WhiteBallCount> SimWhiteCounts{};
    Table<qint32, PowerBallCount> SimPowerCounts{};
    Table<CountRank, WhiteBallCount> SimWhiteByCount{};
    Table<CountRank, PowerBallCount> SimPowerByCount{};

    QDate FirstGameDate = zeroDate();
    QDate LastGameDate = zeroDate();
    qint16 HistoryGameCount = 0;
    QString SelectedGameDate;
    qint64 SimGameCount = 0;

    bool HistoryLoaded = false;
    bool HistoryStale = false;
    bool SimStopRequested = false;
    bool SimLimitReached = false;
    bool SimActive = false;
};

// A random whole number in low..high inclusive: floor((high - low + 1) * r) + low.
qint16 RandomInRange(RandomSource &random, int low, int high);

// Quicksort with a random pivot: rows low..high of a 1-based table in ascending Count.
// Not stable; rows move whole.
void RankByCount(int low, int high, std::span<CountRank> rows, RandomSource &random);

// Exchange sort: rows 1..n of a 1-based table in ascending LastDrawn. Deterministic.
void SortByLastDrawn(std::span<DateRank> rows, int n);

// What a scan found besides the tables.
struct ScanResult {
    bool ok = false;
    QString error;        // set when !ok: nothing in the state changed
    int skipped = 0;      // rows left out for an empty or out-of-range value
    QString firstSkipped; // a description of the first such row
};

// Reads every drawing through the store and rewrites the history half of the state.
// The scan works on a copy and replaces the state only when it succeeds, so a failed
// scan (unreadable database, more than 32,767 drawings) changes nothing.
ScanResult ScanHistory(AnalysisState &state, const DrawingStore &store, const QDate &today, RandomSource &random);

// Whether a Load History click must scan before it shows the tables.
inline bool needsScan(const AnalysisState &state)
{
    return !state.HistoryLoaded || state.HistoryStale;
}

} // namespace pbz
