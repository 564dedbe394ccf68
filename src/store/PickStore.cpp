#include "store/PickStore.h"

#include "store/DatabaseFile.h"
#include "store/DrawingHistory.h"
#include "store/DrawingStore.h"
#include "store/HistoryNotifier.h"
#include "store/RuleEras.h"

#include <QFile>
#include <QFileInfo>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

namespace pbz {

namespace {

constexpr const char *CreateTable = "CREATE TABLE IF NOT EXISTS KeptPicks ("
                                    "PickId INTEGER PRIMARY KEY, PickedAt TEXT NOT NULL, Kind TEXT NOT NULL, "
                                    "DrawingDate TEXT NOT NULL, Ball1 INTEGER NOT NULL, Ball2 INTEGER NOT NULL, "
                                    "Ball3 INTEGER NOT NULL, Ball4 INTEGER NOT NULL, Ball5 INTEGER NOT NULL, "
                                    "PowerBall INTEGER NOT NULL, WhitesMatched INTEGER, PowerMatched INTEGER)";

QString failure(const QString &path, const char *what, const std::exception &e)
{
    // Another program holding the database: said as every command says it.
    if (const auto *sqlite = dynamic_cast<const SQLite::Exception *>(&e)) {
        const int code = sqlite->getErrorCode() & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            return inUseMessage(path);
    }
    return QStringLiteral("The picks kept in %1 could not be %2: %3.")
        .arg(quotedPath(path), QLatin1String(what), QString::fromUtf8(e.what()));
}

bool hasTable(SQLite::Database &db)
{
    return db.tableExists(PickStore::TableName);
}

std::unique_ptr<SQLite::Database> openFile(const QString &path, bool writable, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, missingFileText(path));
        return nullptr;
    }
    auto db = std::make_unique<SQLite::Database>(QFile::encodeName(path).toStdString(),
                                                 writable ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY);
    db->setBusyTimeout(2000);
    if (!db->tableExists("GameData")) {
        setError(
            error,
            QStringLiteral("The file %1 is not a drawing database: it has no table GameData.").arg(quotedPath(path)));
        return nullptr;
    }
    return db;
}

bool readOnly(SQLite::Database &db)
{
    return sqlite3_db_readonly(db.getHandle(), "main") == 1;
}

// Scores the unscored picks whose drawing the history counts; throws on a failing
// statement. A pick is scored against the first drawing stored on its date, exactly when
// the history counts that drawing.
int scoreOn(SQLite::Database &db)
{
    const DrawingHistory history = DrawingHistory::read(db);
    SQLite::Statement pending(db, "SELECT PickId, DrawingDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall "
                                  "FROM KeptPicks WHERE WhitesMatched IS NULL OR PowerMatched IS NULL");
    struct Score {
        qint64 id;
        int whites;
        bool power;
    };
    std::vector<Score> scores;
    while (pending.executeStep()) {
        const QDate date = QDate::fromString(QString::fromUtf8(pending.getColumn(1).getText()), Qt::ISODate);
        const Drawing *drawn = history.drawingOn(date);
        if (!drawn)
            continue;
        std::array<int, 5> pick{};
        for (int k = 0; k < 5; ++k)
            pick[k] = pending.getColumn(2 + k).getInt();
        scores.push_back({pending.getColumn(0).getInt64(), whiteMatches(pick, drawn->whites),
                          pending.getColumn(7).getInt() == drawn->powerBall});
    }
    SQLite::Statement update(db, "UPDATE KeptPicks SET WhitesMatched = ?, PowerMatched = ? WHERE PickId = ?");
    for (const Score &s : scores) {
        update.bind(1, s.whites);
        update.bind(2, s.power ? 1 : 0);
        update.bind(3, static_cast<std::int64_t>(s.id));
        update.exec();
        update.reset();
    }
    return static_cast<int>(scores.size());
}

} // namespace

QString pickKindName(PickKind kind)
{
    switch (kind) {
    case PickKind::Super:
        return QStringLiteral("Super Pick");
    case PickKind::Wheel:
        return QStringLiteral("Wheel");
    case PickKind::Quick:
        break;
    }
    return QStringLiteral("Quick Pick");
}

QDate pickDrawingDate(const QDate &pickDay, const QDate &latestStored)
{
    QDate day = pickDay;
    if (latestStored.isValid() && day <= latestStored)
        day = latestStored.addDays(1);
    for (;; day = day.addDays(1))
        if (storedEraOf(day).isDrawingDay(day))
            return day;
}

int whiteMatches(const std::array<int, 5> &whites, const std::array<int, 5> &drawn)
{
    return static_cast<int>(std::count_if(
        whites.begin(), whites.end(), [&](int w) { return std::find(drawn.begin(), drawn.end(), w) != drawn.end(); }));
}

PickStore::PickStore(const DrawingStore &store)
    : m_path(store.path())
    , m_notifier(store.notifier())
{
}

PickStore::PickStore(QString databasePath)
    : m_path(std::move(databasePath))
{
}

void PickStore::announce(bool changed, int scored) const
{
    if (!m_notifier)
        return;
    HistoryChange change;
    change.picksChanged = changed;
    change.picksScored = scored;
    m_notifier->announce(change);
}

bool PickStore::prepare(QString *error) const
{
    try {
        {
            auto db = openFile(m_path, false, error);
            if (!db)
                return false;
            if (hasTable(*db))
                return true;
        }
        auto db = openFile(m_path, true, error);
        if (!db)
            return false;
        if (readOnly(*db)) {
            setError(error, QStringLiteral("The drawing database %1 is read-only.").arg(quotedPath(m_path)));
            return false;
        }
        db->exec(CreateTable);
        return true;
    } catch (const std::exception &e) {
        setError(error, failure(m_path, "prepared", e));
        return false;
    }
}

bool PickStore::keep(PickKind kind, const std::array<int, 5> &whites, int powerBall, const Game &game,
                     const QDateTime &pickedAt, KeptPick *kept, QString *error, QString *refusal) const
{
    QVector<KeptPick> stored;
    if (!keepPicks(kind, {{whites, powerBall}}, game, pickedAt, &stored, QStringLiteral("The pick could not be kept"),
                   error, refusal))
        return false;
    if (kept)
        *kept = stored.front();
    return true;
}

bool PickStore::keepAll(PickKind kind, const QVector<std::pair<std::array<int, 5>, int>> &picks, const Game &game,
                        const QDateTime &pickedAt, QString *error, QString *refusal) const
{
    return keepPicks(kind, picks, game, pickedAt, nullptr, QStringLiteral("The picks could not be kept"), error,
                     refusal);
}

bool PickStore::keepPicks(PickKind kind, const QVector<std::pair<std::array<int, 5>, int>> &picks, const Game &game,
                          const QDateTime &pickedAt, QVector<KeptPick> *kept, const QString &failure, QString *error,
                          QString *refusal) const
{
    try {
        const std::unique_ptr<WriteTransaction> write = WriteTransaction::begin(m_path, error, failure);
        if (!write)
            return false;
        SQLite::Database *db = &write->db();
        db->exec(CreateTable);
        const QDate latest = DrawingHistory::read(*db).last();
        const QDate drawingDate = pickDrawingDate(pickedAt.date(), latest);
        if (const Game rules = storedEraOf(drawingDate).game; !(rules == game)) {
            if (refusal)
                *refusal = QStringLiteral("%1 was not kept: it was drawn from %2, but the drawing of %3 it would "
                                          "play has %4. Load a history that reaches that drawing's rules first.")
                               .arg(kind == PickKind::Wheel ? QStringLiteral("A wheel")
                                                            : QStringLiteral("A ") + pickKindName(kind),
                                    gameText(game.whiteMax, game.powerMax), statusBarDateText(drawingDate),
                                    gameText(rules.whiteMax, rules.powerMax));
            return false;
        }

        SQLite::Statement insert(*db, "INSERT INTO KeptPicks (PickedAt, Kind, DrawingDate, Ball1, Ball2, Ball3, "
                                      "Ball4, Ball5, PowerBall) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const auto &[whites, powerBall] : picks) {
            insert.bind(1, pickedAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString());
            insert.bind(2, pickKindName(kind).toStdString());
            insert.bind(3, drawingDate.toString(Qt::ISODate).toStdString());
            for (int k = 0; k < 5; ++k)
                insert.bind(4 + k, whites[k]);
            insert.bind(9, powerBall);
            insert.exec();
            insert.reset();
            if (kept) {
                KeptPick pick;
                pick.id = db->getLastInsertRowid();
                pick.pickedAt = pickedAt;
                pick.kind = kind;
                pick.drawingDate = drawingDate;
                pick.whites = whites;
                pick.powerBall = powerBall;
                kept->push_back(pick);
            }
        }
        write->commit();
        announce(true, 0);
        return true;
    } catch (const std::exception &e) {
        setError(error, QStringLiteral("%1 in %2: %3.").arg(failure, quotedPath(m_path), QString::fromUtf8(e.what())));
        return false;
    }
}

bool PickStore::scorePending(QString *error) const
{
    try {
        auto db = openFile(m_path, true, error);
        if (!db)
            return false;
        // No picks kept yet: nothing to score, and listing them writes nothing.
        if (!hasTable(*db))
            return true;
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
        const int scored = scoreOn(*db);
        transaction.commit();
        announce(false, scored);
        return true;
    } catch (const std::exception &e) {
        setError(error, failure(m_path, "scored", e));
        return false;
    }
}

bool PickStore::list(QVector<KeptPick> *picks, QString *error) const
{
    try {
        auto db = openFile(m_path, false, error);
        if (!db)
            return false;
        QVector<KeptPick> result;
        if (hasTable(*db)) {
            const DrawingHistory history = DrawingHistory::read(*db);
            SQLite::Statement query(*db, "SELECT PickId, PickedAt, Kind, DrawingDate, Ball1, Ball2, Ball3, Ball4, "
                                         "Ball5, PowerBall, WhitesMatched, PowerMatched FROM KeptPicks "
                                         "ORDER BY PickedAt, PickId");
            while (query.executeStep()) {
                KeptPick pick;
                pick.id = query.getColumn(0).getInt64();
                pick.pickedAt = QDateTime::fromString(QString::fromUtf8(query.getColumn(1).getText()), Qt::ISODate);
                const QString kind = QString::fromUtf8(query.getColumn(2).getText());
                pick.kind = kind == pickKindName(PickKind::Super)   ? PickKind::Super
                            : kind == pickKindName(PickKind::Wheel) ? PickKind::Wheel
                                                                    : PickKind::Quick;
                pick.drawingDate = QDate::fromString(QString::fromUtf8(query.getColumn(3).getText()), Qt::ISODate);
                for (int k = 0; k < 5; ++k)
                    pick.whites[k] = query.getColumn(4 + k).getInt();
                pick.powerBall = query.getColumn(9).getInt();
                if (!query.getColumn(10).isNull() && !query.getColumn(11).isNull()) {
                    pick.whitesMatched = query.getColumn(10).getInt();
                    pick.powerMatched = query.getColumn(11).getInt() != 0;
                    if (const Drawing *drawn = history.drawingOn(pick.drawingDate))
                        pick.drawn = *drawn;
                }
                result.push_back(pick);
            }
        }
        *picks = std::move(result);
        return true;
    } catch (const std::exception &e) {
        setError(error, failure(m_path, "read", e));
        return false;
    }
}

bool PickStore::remove(const QVector<qint64> &ids, QString *error) const
{
    try {
        {
            auto db = openFile(m_path, false, error);
            if (!db)
                return false;
            if (!hasTable(*db))
                return true;
        }
        const std::unique_ptr<WriteTransaction> write =
            WriteTransaction::begin(m_path, error, QStringLiteral("The picks could not be deleted"));
        if (!write)
            return false;
        SQLite::Database *db = &write->db();
        SQLite::Statement del(*db, "DELETE FROM KeptPicks WHERE PickId = ?");
        for (qint64 id : ids) {
            del.bind(1, static_cast<std::int64_t>(id));
            del.exec();
            del.reset();
        }
        write->commit();
        announce(!ids.isEmpty(), 0);
        return true;
    } catch (const std::exception &e) {
        setError(error, failure(m_path, "deleted", e));
        return false;
    }
}

int scoreKeptPicks(SQLite::Database &db) noexcept
{
    try {
        if (!hasTable(db))
            return 0;
        db.exec("SAVEPOINT score_kept_picks");
        try {
            const int scored = scoreOn(db);
            db.exec("RELEASE score_kept_picks");
            return scored;
        } catch (const std::exception &) {
            db.exec("ROLLBACK TO score_kept_picks");
            db.exec("RELEASE score_kept_picks");
        }
    } catch (...) {
        // The picks stay unscored; scorePending scores them when they are next listed.
    }
    return 0;
}

void scorePicksOnAppend(const DrawingStore &store)
{
    store.setAfterAppend(&scoreKeptPicks);
}

} // namespace pbz
