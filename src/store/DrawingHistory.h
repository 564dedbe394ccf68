#pragma once

#include "store/Drawing.h"
#include "store/DrawingStore.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace SQLite {
class Database;
}

namespace pbz {

// A stored row the history leaves out, and why.
struct LeftOutRow {
    StoredRow row;
    QString reason;

    // The row as the status messages show it: "M/D/YYYY: 1-2-3-4-5-6", "(empty)" for a
    // missing value and "(no valid date)" for a date that cannot be read.
    QString description() const;
};

// How often a number was drawn in a span of drawings, and when last (invalid: never).
struct BallTally {
    int count = 0;
    QDate lastDrawn;
};

// The tallies of a span of drawings, indexed by number from 1.
struct SpanTallies {
    std::array<BallTally, MaxWhiteBall + 1> white{};
    std::array<BallTally, MaxPowerBall + 1> power{};
};

// The stored drawings, read one way for every analysis: the rows that count (a valid date
// and balls that fit the rules of the date's era, fitsEra) sorted oldest first, rows of
// one date in the order they were stored; each with its era; the rows left out with
// their reasons; the current game and where its run of drawings starts; the tallies of
// any span.
class DrawingHistory {
public:
    // An empty history: no drawings, the design's game.
    DrawingHistory() = default;

    // The history of rows in the order the database stores them.
    static DrawingHistory fromRows(const QVector<StoredRow> &rows);
    // The history of drawings already read (any order); those that break their era's
    // rules are left out as stored rows would be.
    static DrawingHistory fromDrawings(const QVector<Drawing> &drawings);

    // Reads the store. Nothing, with the store's error text, when the database is missing
    // or cannot be read.
    static std::optional<DrawingHistory> read(const DrawingStore &store, QString *error);
    // Reads the drawings of an open connection (inside the caller's transaction); throws
    // on a failing statement.
    static DrawingHistory read(SQLite::Database &db);

    const QVector<Drawing> &drawings() const { return m_drawings; }
    int size() const { return static_cast<int>(m_drawings.size()); }
    bool isEmpty() const { return m_drawings.isEmpty(); }
    const Drawing &operator[](int index) const { return m_drawings[index]; }
    const RuleEra &eraAt(int index) const { return *m_eras[index]; }

    const QVector<LeftOutRow> &leftOut() const { return m_leftOut; }
    int skipped() const { return static_cast<int>(m_leftOut.size()); }
    // Every row read: those that count and those left out.
    int rowsRead() const { return size() + skipped(); }

    // The first and the latest drawing's dates (invalid when empty).
    QDate first() const;
    QDate last() const;

    // The game of the latest drawing's era; the design's game while there is none.
    Game currentGame() const { return m_currentGame; }
    // The index of the first drawing of the current game: the start of the run of latest
    // drawings whose era has the current game's ranges (size() when empty).
    int currentGameStart() const { return m_currentGameStart; }

    // The first drawing stored on `date` (in stored order), or nullptr.
    const Drawing *drawingOn(const QDate &date) const;
    // The add-ons of that drawing, or nullptr when none is known.
    const DrawingAddOns *addOnsOn(const QDate &date) const;
    // The drawings that count but whose stored add-ons break their rules (addOnsProblem):
    // the add-ons are left out, each with its reason; the drawing counts without them.
    const QVector<LeftOutRow> &addOnsLeftOut() const { return m_addOnsLeftOut; }

    // Adds the numbers of drawings from..to-1 to `tallies`.
    void addTallies(int from, int to, SpanTallies &tallies) const;
    // The tallies of drawings from..to-1.
    SpanTallies tallies(int from, int to) const;

    // The warnings the commands print when rows or add-ons were left out, one line each
    // (each to be prefixed with the program's name); empty when none was.
    QStringList leftOutWarnings() const;

private:
    void finish();

    QVector<Drawing> m_drawings;
    QVector<const RuleEra *> m_eras;
    QVector<LeftOutRow> m_leftOut;
    QVector<LeftOutRow> m_addOnsLeftOut;
    Game m_currentGame = DesignGame;
    int m_currentGameStart = 0;
};

} // namespace pbz
