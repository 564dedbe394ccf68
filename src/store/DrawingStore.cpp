#include "store/DrawingStore.h"

#include "store/BundledHistory.h"
#include "store/DatabaseBackup.h"
#include "store/DatabaseCreation.h"
#include "store/DatabaseFile.h"
#include "store/DrawingRules.h"
#include "store/HistoryNotifier.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <SQLiteCpp/SQLiteCpp.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace pbz {

namespace {

std::optional<int> wholeNumber(const SQLite::Column &column)
{
    switch (column.getType()) {
    case SQLITE_INTEGER: {
        const long long v = column.getInt64();
        if (v < -32768 || v > 32767)
            return std::nullopt;
        return static_cast<int>(v);
    }
    case SQLITE_FLOAT: {
        const double d = column.getDouble();
        if (!(d >= -32768 && d <= 32767) || d != static_cast<double>(static_cast<int>(d)))
            return std::nullopt;
        return static_cast<int>(d);
    }
    case SQLITE_TEXT: {
        bool ok = false;
        const int v = QString::fromUtf8(column.getText()).trimmed().toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

QString valueText(const SQLite::Column &column)
{
    if (column.isNull())
        return {};
    if (const auto v = wholeNumber(column))
        return QString::number(*v);
    return QString::fromUtf8(column.getText());
}

std::optional<QDate> storedDate(const SQLite::Column &column)
{
    if (column.getType() != SQLITE_TEXT)
        return std::nullopt;
    const QDate d = QDate::fromString(QString::fromUtf8(column.getText()), Qt::ISODate);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool hasTable(SQLite::Database &db, const char *name)
{
    SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    query.bind(1, name);
    return query.executeStep();
}

DrawingAddOns addOnsOf(SQLite::Statement &query, int first, QString *powerPlayText)
{
    DrawingAddOns addOns;
    const SQLite::Column multiplier = query.getColumn(first);
    if (const auto value = wholeNumber(multiplier); value && *value != 0)
        addOns.powerPlay = *value;
    else if (!multiplier.isNull())
        *powerPlayText = QString::fromUtf8(multiplier.getText());
    DoublePlayNumbers doublePlay;
    for (int k = 0; k < 6; ++k) {
        const auto v = wholeNumber(query.getColumn(first + 1 + k));
        if (!v)
            return addOns;
        (k < 5 ? doublePlay.whites[k] : doublePlay.powerBall) = *v;
    }
    addOns.doublePlay = doublePlay;
    return addOns;
}

// The stored add-ons by date (as storedDate reads a date), when the table is there.
// With the text of each stored PowerPlay that is no multiplier at all, by date.
QHash<QDate, DrawingAddOns> readStoredAddOns(SQLite::Database &db, QHash<QDate, QString> *powerPlayTexts)
{
    QHash<QDate, DrawingAddOns> byDate;
    if (!hasTable(db, AddOnsTable))
        return byDate;
    SQLite::Statement query(db, "SELECT GameDate, PowerPlay, DPBall1, DPBall2, DPBall3, DPBall4, DPBall5, "
                                "DPPowerBall FROM DrawingAddOns");
    while (query.executeStep())
        if (const auto date = storedDate(query.getColumn(0))) {
            QString text;
            byDate.insert(*date, addOnsOf(query, 1, &text));
            if (!text.isEmpty())
                powerPlayTexts->insert(*date, text);
        }
    return byDate;
}

} // namespace

QVector<StoredRow> readStoredRows(SQLite::Database &db)
{
    // GameData is read as it always was (in the engine's order, whatever its schema); the
    // add-ons are matched by the date each row's date reads as.
    QHash<QDate, QString> powerPlayTexts;
    const QHash<QDate, DrawingAddOns> addOns = readStoredAddOns(db, &powerPlayTexts);
    QVector<StoredRow> rows;
    SQLite::Statement query(db, "SELECT GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall FROM GameData");
    while (query.executeStep()) {
        StoredRow row;
        row.gameDate = storedDate(query.getColumn(0));
        for (int k = 0; k < 6; ++k)
            row.balls[k] = wholeNumber(query.getColumn(k + 1));
        if (row.gameDate && !addOns.isEmpty()) {
            row.addOns = addOns.value(*row.gameDate);
            row.powerPlayText = powerPlayTexts.value(*row.gameDate);
        }
        rows.push_back(row);
    }
    return rows;
}

void createAddOnsTable(SQLite::Database &db)
{
    db.exec("CREATE TABLE IF NOT EXISTS DrawingAddOns (GameDate TEXT PRIMARY KEY, PowerPlay INTEGER, "
            "DPBall1 INTEGER, DPBall2 INTEGER, DPBall3 INTEGER, DPBall4 INTEGER, DPBall5 INTEGER, "
            "DPPowerBall INTEGER)");
}

void storeAddOns(SQLite::Database &db, const QVector<Drawing> &drawings)
{
    createAddOnsTable(db);
    SQLite::Statement upsert(db, "INSERT INTO DrawingAddOns (GameDate, PowerPlay, DPBall1, DPBall2, DPBall3, DPBall4, "
                                 "DPBall5, DPPowerBall) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT(GameDate) DO "
                                 "UPDATE SET PowerPlay = coalesce(excluded.PowerPlay, PowerPlay), "
                                 "DPBall1 = coalesce(excluded.DPBall1, DPBall1), "
                                 "DPBall2 = coalesce(excluded.DPBall2, DPBall2), "
                                 "DPBall3 = coalesce(excluded.DPBall3, DPBall3), "
                                 "DPBall4 = coalesce(excluded.DPBall4, DPBall4), "
                                 "DPBall5 = coalesce(excluded.DPBall5, DPBall5), "
                                 "DPPowerBall = coalesce(excluded.DPPowerBall, DPPowerBall)");
    for (const Drawing &d : drawings) {
        if (d.addOns.isEmpty())
            continue;
        upsert.bind(1, d.gameDate.toString(Qt::ISODate).toStdString());
        if (d.addOns.powerPlay != 0)
            upsert.bind(2, d.addOns.powerPlay);
        else
            upsert.bind(2);
        for (int k = 0; k < 6; ++k) {
            if (!d.addOns.doublePlay)
                upsert.bind(k + 3);
            else
                upsert.bind(k + 3, k < 5 ? d.addOns.doublePlay->whites[k] : d.addOns.doublePlay->powerBall);
        }
        upsert.exec();
        upsert.reset();
    }
}

void insertDrawings(SQLite::Database &db, const QVector<Drawing> &drawings)
{
    SQLite::Statement insert(db, "INSERT INTO GameData (GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)");
    for (const Drawing &d : drawings) {
        insert.bind(1, d.gameDate.toString(Qt::ISODate).toStdString());
        for (int k = 0; k < 5; ++k)
            insert.bind(k + 2, d.whites[k]);
        insert.bind(7, d.powerBall);
        insert.exec();
        insert.reset();
    }
    storeAddOns(db, drawings);
}

std::optional<Drawing> drawingOf(const StoredRow &row)
{
    if (!row.gameDate)
        return std::nullopt;
    Drawing d;
    d.gameDate = *row.gameDate;
    d.addOns = row.addOns;
    for (int k = 0; k < 6; ++k) {
        if (!row.balls[k])
            return std::nullopt;
        (k < 5 ? d.whites[k] : d.powerBall) = *row.balls[k];
    }
    return d;
}

namespace {

LookupResult lookUp(const QString &path, const QDate &date)
{
    LookupResult result;
    QString error;
    auto db = openDrawingDatabase(path, false, &error);
    if (!db) {
        result.status = LookupResult::Status::Failed;
        result.error = error;
        return result;
    }
    try {
        SQLite::Statement query(*db, "SELECT Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall FROM GameData "
                                     "WHERE GameDate = ? ORDER BY rowid LIMIT 1");
        query.bind(1, date.toString(Qt::ISODate).toStdString());
        if (!query.executeStep())
            return result;
        for (int k = 0; k < 6; ++k)
            result.balls[k] = valueText(query.getColumn(k));
        result.status = LookupResult::Status::Found;
    } catch (const std::exception &e) {
        result.status = LookupResult::Status::Failed;
        result.error = databaseFailureText(path, e, QStringLiteral("The drawing database %1 could not be read: %2."));
    }
    return result;
}

} // namespace

struct DrawingStore::Shared {
    HistoryNotifier notifier;
    AfterAppend afterAppend;
};

DrawingStore::DrawingStore(QString path)
    : m_path(std::move(path))
    , m_shared(std::make_shared<Shared>())
{
}

HistoryNotifier *DrawingStore::notifier() const
{
    return &m_shared->notifier;
}

void DrawingStore::setAfterAppend(AfterAppend hook) const
{
    m_shared->afterAppend = std::move(hook);
}

void DrawingStore::announce(int drawingsAdded, int addOnsAdded, int picksScored, bool created) const
{
    HistoryChange change;
    change.drawingsAdded = drawingsAdded;
    change.addOnsAdded = addOnsAdded;
    change.picksScored = picksScored;
    change.created = created;
    m_shared->notifier.announce(change);
}

QString DrawingStore::backupPath() const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".bak"));
}

bool DrawingStore::exists() const
{
    return QFileInfo::exists(m_path);
}

QString DrawingStore::keptBackupPath() const
{
    if (!QFileInfo::exists(backupPath()))
        return {};
    for (int n = 1;; ++n) {
        const QString candidate = backupPath() + QStringLiteral(".%1").arg(n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool DrawingStore::create(const QVector<Drawing> &drawings, QString *error, QString *keptBackup) const
{
    if (!createDrawingDatabase(m_path, drawings, backupPath(), keptBackupPath(), error, keptBackup))
        return false;
    announce(static_cast<int>(drawings.size()), 0, 0, true);
    return true;
}

bool DrawingStore::checkReadable(QString *error) const
{
    return openDrawingDatabase(m_path, false, error) != nullptr;
}

bool DrawingStore::ScanDrawings(const std::function<void(const StoredRow &)> &visitor, QString *error) const
{
    auto db = openDrawingDatabase(m_path, false, error);
    if (!db)
        return false;
    try {
        // Read everything first, so a read error half-way visits nothing.
        for (const StoredRow &row : readStoredRows(*db))
            visitor(row);
        return true;
    } catch (const std::exception &e) {
        setError(error,
                 databaseFailureText(m_path, e, QStringLiteral("The drawing database %1 could not be read: %2.")));
        return false;
    }
}

bool DrawingStore::AppendDrawing(const Drawing &drawing, QString *error) const
{
    return appendDrawings({drawing}, error);
}

bool DrawingStore::appendDrawings(const QVector<Drawing> &drawings, QString *error) const
{
    return appendChosen(
        [&](const QVector<Drawing> &stored, QVector<Drawing> *toAdd, QVector<Drawing> *, QString *why) {
            // A date's add-ons are kept once: a drawing whose add-ons say otherwise than the
            // ones the program shows for its date (stored, or published) is not added.
            for (const Drawing &d : drawings) {
                QString clash;
                bool dateStored = false;
                for (const Drawing &s : stored) {
                    if (s.gameDate != d.gameDate)
                        continue;
                    dateStored = true;
                    if (clash.isEmpty())
                        clash = shownAddOnsDisagreement(d.addOns, s);
                }
                if (!dateStored) {
                    Drawing numbers = d;
                    numbers.addOns = {};
                    clash = shownAddOnsDisagreement(d.addOns, numbers);
                }
                if (!clash.isEmpty()) {
                    if (why)
                        *why = QStringLiteral("The drawing of %1 has %2 in %3.")
                                   .arg(d.gameDate.toString(Qt::ISODate), clash, quotedPath(m_path));
                    return false;
                }
            }
            *toAdd = drawings;
            return true;
        },
        error);
}

bool DrawingStore::appendChosen(const AppendChooser &choose, QString *error) const
{
    DatabaseBackup backup(m_path, backupPath());
    try {
        // The write lock comes before anything is read: nobody else can change the table
        // between what choose sees, the backup and the insert.
        const std::unique_ptr<WriteTransaction> write = WriteTransaction::begin(m_path, error);
        if (!write)
            return false;
        SQLite::Database &db = write->db();
        // A database of an earlier version gains the add-ons table with the published
        // add-ons of its drawings, in this same transaction.
        const bool upgraded = !hasTable(db, AddOnsTable);
        if (upgraded)
            addBundledAddOns(db);
        QVector<Drawing> stored;
        for (const StoredRow &row : readStoredRows(db))
            if (const auto d = drawingOf(row))
                stored.push_back(*d);
        QVector<Drawing> toAdd, addOns;
        if (!choose(stored, &toAdd, &addOns, error))
            return false;
        if (toAdd.isEmpty() && addOns.isEmpty()) {
            if (upgraded) {
                write->commit();
                announce(0, 1, 0, false);
            }
            return true;
        }
        const qint64 total = static_cast<qint64>(stored.size()) + toAdd.size();
        if (total > MaxDrawings) {
            setError(error, QStringLiteral("The drawing database %1 would hold %2 drawings; the history can count at "
                                           "most %3.")
                                .arg(quotedPath(m_path))
                                .arg(total)
                                .arg(groupedCount(MaxDrawings)));
            return false;
        }
        if (!backup.make(db, error))
            return false;
        insertDrawings(db, toAdd);
        if (!addOns.isEmpty())
            storeAddOns(db, addOns);
        const int scored = m_shared->afterAppend ? m_shared->afterAppend(db) : 0;
        write->commit();
        announce(static_cast<int>(toAdd.size()), static_cast<int>(addOns.size()) + (upgraded ? 1 : 0), scored, false);
        return true;
    } catch (const std::exception &e) {
        setError(error, databaseFailureText(m_path, e, QStringLiteral("The drawing could not be added to %1: %2.")));
        return false;
    }
}

bool DrawingStore::upgrade(QString *error) const
{
    {
        // A database that has the table is left as it is, also one that cannot be written.
        const auto db = openDrawingDatabase(m_path, false, error);
        if (!db)
            return false;
        try {
            if (hasTable(*db, AddOnsTable))
                return true;
        } catch (const std::exception &e) {
            setError(error,
                     databaseFailureText(m_path, e, QStringLiteral("The drawing database %1 could not be read: %2.")));
            return false;
        }
    }
    try {
        const std::unique_ptr<WriteTransaction> write = WriteTransaction::begin(m_path, error);
        if (!write)
            return false;
        SQLite::Database &db = write->db();
        // Looked at again under the write lock: another program may have made it meanwhile.
        if (hasTable(db, AddOnsTable))
            return true;
        addBundledAddOns(db);
        write->commit();
        // The drawings now show their published add-ons.
        announce(0, 1, 0, false);
        return true;
    } catch (const std::exception &e) {
        setError(error,
                 databaseFailureText(m_path, e, QStringLiteral("The drawing database %1 could not be updated: %2.")));
        return false;
    }
}

bool DrawingStore::readAll(QVector<Drawing> *drawings, QString *error, int *unreadable) const
{
    QVector<Drawing> result;
    int leftOut = 0;
    const bool ok = ScanDrawings(
        [&](const StoredRow &row) {
            if (const auto d = drawingOf(row))
                result.push_back(*d);
            else
                ++leftOut;
        },
        error);
    if (!ok)
        return false;
    std::stable_sort(result.begin(), result.end(),
                     [](const Drawing &a, const Drawing &b) { return a.gameDate < b.gameDate; });
    *drawings = std::move(result);
    if (unreadable)
        *unreadable = leftOut;
    return true;
}

LookupResult DrawingStore::FindDrawingOnDate(const QDate &date) const
{
    return lookUp(m_path, date);
}

LookupResult DrawingStore::FetchDrawingByDateText(const QString &text, const QString &dateFormat,
                                                  const QLocale &locale) const
{
    const QDate date = locale.toDate(text, dateFormat);
    if (!date.isValid()) {
        // Not a date in the format the lists write: no drawing, but a broken database
        // still gets its message.
        LookupResult result;
        QString error;
        if (!checkReadable(&error)) {
            result.status = LookupResult::Status::Failed;
            result.error = error;
        }
        return result;
    }
    return lookUp(m_path, date);
}

} // namespace pbz
