#pragma once

#include "store/Drawing.h"
#include "store/RuleEras.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <array>
#include <memory>
#include <optional>
#include <utility>

namespace SQLite {
class Database;
}

namespace pbz {

class DrawingStore;
class HistoryNotifier;

// How a kept pick was made: a Quick Pick, a Super Pick, or a ticket of a wheel.
enum class PickKind { Quick, Super, Wheel };

// "Quick Pick", "Super Pick" or "Wheel", as stored and shown.
QString pickKindName(PickKind kind);

// One pick shown in the main window, kept for the drawing it was made for.
struct KeptPick {
    qint64 id = 0;
    QDateTime pickedAt;
    PickKind kind = PickKind::Quick;
    QDate drawingDate;
    std::array<int, 5> whites{}; // in the order shown
    int powerBall = 0;
    // Set once the drawing of drawingDate is stored and the pick scored against it.
    std::optional<int> whitesMatched;
    std::optional<bool> powerMatched;
    // The drawing it was scored against (the first stored on its date), when scored.
    std::optional<Drawing> drawn;

    bool scored() const { return whitesMatched.has_value() && powerMatched.has_value(); }
};

// The drawing a pick made on `pickDay` plays: the first drawing day of its date's rules
// on or after pickDay and later than `latestStored` (a drawing already stored is over).
QDate pickDrawingDate(const QDate &pickDay, const QDate &latestStored);

// How many of the pick's white numbers the drawing holds, in any order.
int whiteMatches(const std::array<int, 5> &whites, const std::array<int, 5> &drawn);

// The picks kept in the drawing database, in the table KeptPicks beside GameData (which
// it never changes). The table is created when missing; a database without it is a
// drawing database all the same. Every operation opens its own connection; failures
// return false with an error text that names the file and the reason.
class PickStore {
public:
    static constexpr const char *TableName = "KeptPicks";

    // The picks of the store's database; every write is announced through its notifier.
    explicit PickStore(const DrawingStore &store);
    // The picks of a database file, announced to nobody (a command that runs and ends).
    explicit PickStore(QString databasePath);

    // Creates the table when it is missing. Fails on a database that cannot be written
    // and lacks the table.
    bool prepare(QString *error) const;

    // Keeps a pick drawn by the rules of `game`, made at pickedAt, for the drawing
    // pickDrawingDate names (the latest drawing the history counts, read in the same
    // transaction); the table is created when missing. `kept`, when given, receives the
    // stored pick. A drawing of other rules than the pick's is never its drawing: then
    // nothing is kept and `refusal` says why (`error` stays empty).
    bool keep(PickKind kind, const std::array<int, 5> &whites, int powerBall, const Game &game,
              const QDateTime &pickedAt, KeptPick *kept, QString *error, QString *refusal = nullptr) const;

    // Keeps several picks of one kind made at pickedAt, all for the same drawing, in one
    // transaction: all of them or, on failure, none.
    bool keepAll(PickKind kind, const QVector<std::pair<std::array<int, 5>, int>> &picks, const Game &game,
                 const QDateTime &pickedAt, QString *error, QString *refusal = nullptr) const;

    // Scores every kept pick not yet scored whose drawing is stored.
    bool scorePending(QString *error) const;

    // Every kept pick, oldest first, with its score and drawing where it has them. A
    // database without the table has none.
    bool list(QVector<KeptPick> *picks, QString *error) const;

    // Deletes the picks with these ids; GameData is not touched.
    bool remove(const QVector<qint64> &ids, QString *error) const;

private:
    bool keepPicks(PickKind kind, const QVector<std::pair<std::array<int, 5>, int>> &picks, const Game &game,
                   const QDateTime &pickedAt, QVector<KeptPick> *kept, const QString &failure, QString *error,
                   QString *refusal) const;

    void announce(bool changed, int scored) const;

    QString m_path;
    HistoryNotifier *m_notifier = nullptr;
};

// Scores, on an open connection inside the caller's transaction, the kept picks whose
// drawing is now stored, and returns how many. Meant for the append of drawings: it never
// throws, and when the table is missing or scoring fails it changes nothing and returns 0
// (scorePending catches up).
int scoreKeptPicks(SQLite::Database &db) noexcept;

// Makes every append of `store` (and of its copies) score the kept picks of the appended
// drawings in its own transaction, so the journal never lags the history it is read with.
void scorePicksOnAppend(const DrawingStore &store);

} // namespace pbz
