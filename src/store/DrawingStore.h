#pragma once

#include "store/Drawing.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace pbz {

class HistoryNotifier;

// A row as stored. A value that is missing (NULL), not a whole number, or a date that
// cannot be read is std::nullopt; the scan decides what to do with such a row.
struct StoredRow {
    std::optional<QDate> gameDate;
    std::array<std::optional<int>, 6> balls; // Ball1..Ball5, PowerBall
    // The add-ons stored for the row's date; a value that is missing or not a whole number
    // is not known (a Double Play drawing only with all six numbers).
    DrawingAddOns addOns;
    // The stored PowerPlay as text when it is there but no multiplier at all ("abc",
    // "2.5", "0"): not known, and reported as a stored 99 is. Empty otherwise.
    QString powerPlayText;
};

// The table of the drawings' add-ons: one row per drawing date, beside GameData (which
// keeps its design, so an older version of the program still reads the database).
inline constexpr const char *AddOnsTable = "DrawingAddOns";

// Every row of the table GameData of an open connection, in the engine's order, with the
// add-ons of its date when the database has the add-ons table. Throws on a failing
// statement.
QVector<StoredRow> readStoredRows(SQLite::Database &db);

// Creates the add-ons table when it is missing (inside the caller's transaction).
void createAddOnsTable(SQLite::Database &db);

// Stores the add-ons of these drawings (those that have any), creating the table when
// missing: a value known here replaces the one stored for the date, one not known here
// leaves it. Throws on a failing statement.
void storeAddOns(SQLite::Database &db, const QVector<Drawing> &drawings);

// Inserts the drawings into GameData in their order, and their add-ons (inside the
// caller's transaction). Throws on a failing statement.
void insertDrawings(SQLite::Database &db, const QVector<Drawing> &drawings);

// The drawing of a row whose values are all present, or nothing.
std::optional<Drawing> drawingOf(const StoredRow &row);

// Result of a look-up by date: the six ball values as text (white balls first).
struct LookupResult {
    enum class Status { Found, NotFound, Failed };
    Status status = Status::NotFound;
    std::array<QString, 6> balls;
    QString error; // set when status is Failed

    bool found() const { return status == Status::Found; }
};

// The drawing database: an SQLite file with one table GameData(GameDate TEXT as
// YYYY-MM-DD, Ball1..Ball5, PowerBall INTEGER), and its backup copy beside it.
// Every operation opens its own connection for its length; no operation ever creates
// the file except create(). Failures return false (or Status::Failed) and set an error
// text that names the file and the reason; a database that another program holds locked
// for longer than two seconds gets inUseMessage().
class DrawingStore {
public:
    static constexpr const char *DefaultFileName = "Powerball.db";
    // The most drawings the history scan can count (its counts are 16-bit).
    static constexpr int MaxDrawings = std::numeric_limits<qint16>::max();

    // Picks, from the drawings stored now (with their add-ons), the drawings to append and
    // the stored drawings whose add-ons to add: fills toAdd and addOns (both left empty,
    // nothing is written) and returns true, or returns false with error set to write
    // nothing.
    using AppendChooser = std::function<bool(const QVector<Drawing> &stored, QVector<Drawing> *toAdd,
                                             QVector<Drawing> *addOns, QString *error)>;

    // Runs inside an append's write transaction, after its rows and add-ons are stored;
    // returns how many kept picks it scored. It must not throw.
    using AfterAppend = std::function<int(SQLite::Database &db)>;

    // path: the database file; the backup is the same name with ".bak" in its folder.
    explicit DrawingStore(QString path = QString::fromLatin1(DefaultFileName));

    // The notifier every write of this store (and of its copies) announces to, on the
    // thread that made the store.
    HistoryNotifier *notifier() const;
    // What every append of this store and its copies runs before it commits.
    void setAfterAppend(AfterAppend hook) const;

    const QString &path() const { return m_path; }
    QString backupPath() const;
    bool exists() const;

    // Creates a new database file holding the given drawings and their add-ons. Fails, writing nothing,
    // when the file already exists (also when another program creates it meanwhile) or
    // cannot be written. A backup left beside the missing
    // database may be the user's only copy of their history: it is moved to
    // keptBackupPath() first, never overwritten by a later append.
    bool create(const QVector<Drawing> &drawings, QString *error, QString *keptBackup = nullptr) const;

    // Where create() keeps an existing backup: the backup's name with ".1", ".2", ...,
    // the first that is free. Empty when there is no backup.
    QString keptBackupPath() const;

    // Checks that the file opens as a drawing database with the table GameData.
    bool checkReadable(QString *error) const;

    // Visits every row in the engine's order. Returns false (having visited nothing)
    // when the file is missing or not a readable drawing database.
    bool ScanDrawings(const std::function<void(const StoredRow &)> &visitor, QString *error) const;

    // Copies the file to the backup and appends one row (and its add-ons), inside one write transaction:
    // the backup equals the database as it was just before this append. The copy goes
    // to a temporary file renamed over the backup, so a failed copy keeps the previous
    // backup whole and appends nothing. Refuses a drawing past MaxDrawings.
    bool AppendDrawing(const Drawing &drawing, QString *error) const;

    // Appends many drawings in one transaction after one backup copy (see AppendDrawing).
    bool appendDrawings(const QVector<Drawing> &drawings, QString *error) const;

    // Appends what choose picks, in one write transaction: the write lock is taken before
    // the stored drawings (those readAll() would return, in engine order) are read and
    // handed to choose, so what choose checks against is what its drawings are added to,
    // whatever other programs do meanwhile. Then, unless choose picked nothing, the
    // backup copy, the insert as in AppendDrawing and the add-ons. Refuses, appending nothing, when
    // the table would then hold more than MaxDrawings drawings. The after-append hook runs
    // in the same transaction.
    bool appendChosen(const AppendChooser &choose, QString *error) const;

    // Gives a database of an earlier version the add-ons table, holding the published
    // add-ons of its drawings (addBundledAddOns); GameData is not touched, and a database
    // that has the table is left as it is. False with error set when the file cannot be
    // written (it is still read as before, without stored add-ons).
    bool upgrade(QString *error) const;

    // Every stored drawing with valid values, oldest first (rows in engine order
    // among equal dates).
    // `unreadable`, when given, counts the rows left out for an empty or unreadable value.
    bool readAll(QVector<Drawing> *drawings, QString *error, int *unreadable = nullptr) const;

    // The first row (engine order) with this GameDate.
    LookupResult FindDrawingOnDate(const QDate &date) const;

    // As FindDrawingOnDate, for a date written as text by the locale in the given QDate
    // format (the locale's own digits included). Text that is no date in that format
    // ("Never", "") is NotFound; it never reaches SQL.
    LookupResult FetchDrawingByDateText(const QString &text, const QString &dateFormat,
                                        const QLocale &locale = QLocale()) const;

private:
    // Shared by every copy of the store: one notifier, one after-append hook.
    struct Shared;

    void announce(int drawingsAdded, int addOnsAdded, int picksScored, bool created) const;

    QString m_path;
    std::shared_ptr<Shared> m_shared;
};

} // namespace pbz
