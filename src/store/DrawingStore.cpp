#include "store/DrawingStore.h"

#include "store/BundledHistory.h"
#include "store/DatabaseBackup.h"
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

QString quotedPath(const QString &path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

QString inUseMessage(const QString &path)
{
    return QStringLiteral("The drawing database %1 is in use by another program. Try again in a moment.")
        .arg(quotedPath(path));
}

QString missingFileText(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("The drawing database %1 is a folder, not a database file.").arg(quotedPath(path));
    if (info.exists())
        return QStringLiteral("The drawing database %1 is not a regular file.").arg(quotedPath(path));
    return QStringLiteral("The drawing database %1 does not exist.").arg(quotedPath(path));
}

namespace {

constexpr const char *BallColumns[6] = {"Ball1", "Ball2", "Ball3", "Ball4", "Ball5", "PowerBall"};

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// Renames from to to only while to does not exist; errno EEXIST when it does.
bool moveIntoFreeName(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without renameat2: a hard link is as exclusive.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString reasonOf(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// True when SQLite gave up waiting for a lock that another connection holds.
bool isBusy(const std::exception &e)
{
    const auto *sqlite = dynamic_cast<const SQLite::Exception *>(&e);
    if (!sqlite)
        return false;
    const int code = sqlite->getErrorCode() & 0xFF;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The message for a failed operation: the database in use by another program, or
// `what` with the engine's reason.
QString failureText(const QString &path, const std::exception &e, const QString &what)
{
    if (isBusy(e))
        return inUseMessage(path);
    return what.arg(quotedPath(path), reasonOf(e));
}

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

// Opens the file (never creating it) and checks that it holds the table GameData with
// every column the program reads.
std::unique_ptr<SQLite::Database> openDatabase(const QString &path, bool writable, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        setError(error, missingFileText(path));
        return nullptr;
    }
    try {
        auto db = std::make_unique<SQLite::Database>(nativePath(path),
                                                     writable ? SQLite::OPEN_READWRITE : SQLite::OPEN_READONLY);
        db->setBusyTimeout(2000);
        SQLite::Statement columns(*db, "SELECT name FROM pragma_table_info('GameData')");
        QStringList names;
        while (columns.executeStep())
            names << QString::fromUtf8(columns.getColumn(0).getText()).toLower();
        if (names.isEmpty()) {
            setError(error, QStringLiteral("The file %1 is not a drawing database: it has no table GameData.")
                                .arg(quotedPath(path)));
            return nullptr;
        }
        QStringList needed{QStringLiteral("gamedate")};
        for (const char *c : BallColumns)
            needed << QString::fromLatin1(c).toLower();
        for (const QString &n : needed) {
            if (!names.contains(n)) {
                setError(error, QStringLiteral("The file %1 is not a drawing database: the table GameData has "
                                               "no column %2.")
                                    .arg(quotedPath(path), n));
                return nullptr;
            }
        }
        return db;
    } catch (const std::exception &e) {
        setError(error, failureText(path, e, QStringLiteral("The file %1 is not a readable drawing database: %2.")));
        return nullptr;
    }
}

} // namespace

namespace {

// A file SQLite can only read (file mode, read-only header) still grants the write lock:
// true, with the message, for such a file, before anything (the backup included) is touched.
bool refusedAsReadOnly(SQLite::Database &db, const QString &path, QString *error)
{
    if (sqlite3_db_readonly(db.getHandle(), "main") != 1)
        return false;
    setError(error, QStringLiteral("The drawing database %1 is read-only.").arg(quotedPath(path)));
    return true;
}

bool hasTable(SQLite::Database &db, const char *name)
{
    SQLite::Statement query(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    query.bind(1, name);
    return query.executeStep();
}

DrawingAddOns addOnsOf(SQLite::Statement &query, int first)
{
    DrawingAddOns addOns;
    if (const auto multiplier = wholeNumber(query.getColumn(first)))
        addOns.powerPlay = *multiplier;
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
QHash<QDate, DrawingAddOns> readStoredAddOns(SQLite::Database &db)
{
    QHash<QDate, DrawingAddOns> byDate;
    if (!hasTable(db, AddOnsTable))
        return byDate;
    SQLite::Statement query(db, "SELECT GameDate, PowerPlay, DPBall1, DPBall2, DPBall3, DPBall4, DPBall5, "
                                "DPPowerBall FROM DrawingAddOns");
    while (query.executeStep())
        if (const auto date = storedDate(query.getColumn(0)))
            byDate.insert(*date, addOnsOf(query, 1));
    return byDate;
}

} // namespace

QVector<StoredRow> readStoredRows(SQLite::Database &db)
{
    // GameData is read as it always was (in the engine's order, whatever its schema); the
    // add-ons are matched by the date each row's date reads as.
    const QHash<QDate, DrawingAddOns> addOns = readStoredAddOns(db);
    QVector<StoredRow> rows;
    SQLite::Statement query(db, "SELECT GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall FROM GameData");
    while (query.executeStep()) {
        StoredRow row;
        row.gameDate = storedDate(query.getColumn(0));
        for (int k = 0; k < 6; ++k)
            row.balls[k] = wholeNumber(query.getColumn(k + 1));
        if (row.gameDate && !addOns.isEmpty())
            row.addOns = addOns.value(*row.gameDate);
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

namespace {

void insertRows(SQLite::Database &db, const QVector<Drawing> &drawings)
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

} // namespace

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
    auto db = openDatabase(path, false, &error);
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
        result.error = failureText(path, e, QStringLiteral("The drawing database %1 could not be read: %2."));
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
    if (exists()) {
        setError(error, QStringLiteral("The drawing database %1 already exists.").arg(quotedPath(m_path)));
        return false;
    }
    // Build the database in a temporary file of this call's own and move it into place
    // only while the name is still free, so a failure never leaves a half-written
    // database behind and a database that another program created meanwhile is kept.
    const QString temp =
        m_path + QStringLiteral(".new-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    // The folder must take a new file: said plainly, where SQLite would only say that it
    // was "unable to open database file".
    const QString folder = QFileInfo(m_path).absolutePath();
    const QByteArray tempName = QFile::encodeName(temp);
    const int probe = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (probe < 0) {
        const int cause = errno;
        QString why;
        if (cause == ENOENT)
            why = QStringLiteral("the folder %1 does not exist").arg(quotedPath(folder));
        else if (cause == ENOTDIR)
            why = QStringLiteral("%1 is not a folder").arg(quotedPath(folder));
        else if (cause == EACCES || cause == EPERM || cause == EROFS)
            why = QStringLiteral("the folder %1 is not writable").arg(quotedPath(folder));
        else
            why = QString::fromLocal8Bit(std::strerror(cause));
        setError(error,
                 QStringLiteral("The drawing database %1 could not be created: %2.").arg(quotedPath(m_path), why));
        return false;
    }
    ::close(probe);
    try {
        {
            SQLite::Database db(nativePath(temp), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction transaction(db);
            db.exec("CREATE TABLE GameData (GameDate TEXT, Ball1 INTEGER, Ball2 INTEGER, Ball3 INTEGER, "
                    "Ball4 INTEGER, Ball5 INTEGER, PowerBall INTEGER)");
            createAddOnsTable(db);
            insertRows(db, drawings);
            transaction.commit();
        }
        const QString kept = keptBackupPath();
        if (!kept.isEmpty() && !QFile::rename(backupPath(), kept)) {
            QFile::remove(temp);
            setError(error, QStringLiteral("The drawing database %1 could not be created: the backup copy %2 could "
                                           "not be kept as %3.")
                                .arg(quotedPath(m_path), quotedPath(backupPath()), quotedPath(kept)));
            return false;
        }
        if (keptBackup)
            *keptBackup = kept;
        if (!moveIntoFreeName(temp, m_path)) {
            const int cause = errno;
            QFile::remove(temp);
            setError(error, cause == EEXIST
                                ? QStringLiteral("The drawing database %1 already exists.").arg(quotedPath(m_path))
                                : QStringLiteral("The drawing database %1 could not be created: %2.")
                                      .arg(quotedPath(m_path), QString::fromLocal8Bit(std::strerror(cause))));
            return false;
        }
        announce(static_cast<int>(drawings.size()), 0, 0, true);
        return true;
    } catch (const std::exception &e) {
        QFile::remove(temp);
        setError(
            error,
            QStringLiteral("The drawing database %1 could not be created: %2.").arg(quotedPath(m_path), reasonOf(e)));
        return false;
    }
}

bool DrawingStore::checkReadable(QString *error) const
{
    return openDatabase(m_path, false, error) != nullptr;
}

bool DrawingStore::ScanDrawings(const std::function<void(const StoredRow &)> &visitor, QString *error) const
{
    auto db = openDatabase(m_path, false, error);
    if (!db)
        return false;
    try {
        // Read everything first, so a read error half-way visits nothing.
        for (const StoredRow &row : readStoredRows(*db))
            visitor(row);
        return true;
    } catch (const std::exception &e) {
        setError(error, failureText(m_path, e, QStringLiteral("The drawing database %1 could not be read: %2.")));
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
            // ones stored for its date is not added.
            for (const Drawing &d : drawings) {
                for (const Drawing &s : stored) {
                    if (s.gameDate != d.gameDate)
                        continue;
                    if (const QString clash = addOnsDisagreement(d.addOns, s.addOns); !clash.isEmpty()) {
                        if (why)
                            *why = QStringLiteral("The drawing of %1 has %2 stored for that date in %3.")
                                       .arg(d.gameDate.toString(Qt::ISODate), clash, quotedPath(m_path));
                        return false;
                    }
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
    auto db = openDatabase(m_path, true, error);
    if (!db)
        return false;
    try {
        // IMMEDIATE takes the write lock before anything is read: nobody else can change
        // the table between what choose sees, the backup and the insert.
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
        if (refusedAsReadOnly(*db, m_path, error))
            return false;
        // A database of an earlier version gains the add-ons table with the published
        // add-ons of its drawings, in this same transaction.
        const bool upgraded = !hasTable(*db, AddOnsTable);
        if (upgraded)
            addBundledAddOns(*db);
        QVector<Drawing> stored;
        for (const StoredRow &row : readStoredRows(*db))
            if (const auto d = drawingOf(row))
                stored.push_back(*d);
        QVector<Drawing> toAdd, addOns;
        if (!choose(stored, &toAdd, &addOns, error))
            return false;
        if (toAdd.isEmpty() && addOns.isEmpty()) {
            if (upgraded) {
                transaction.commit();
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
        if (!backup.make(*db, error))
            return false;
        insertRows(*db, toAdd);
        if (!addOns.isEmpty())
            storeAddOns(*db, addOns);
        const int scored = m_shared->afterAppend ? m_shared->afterAppend(*db) : 0;
        transaction.commit();
        announce(static_cast<int>(toAdd.size()), static_cast<int>(addOns.size()) + (upgraded ? 1 : 0), scored, false);
        return true;
    } catch (const std::exception &e) {
        setError(error, failureText(m_path, e, QStringLiteral("The drawing could not be added to %1: %2.")));
        return false;
    }
}

bool DrawingStore::upgrade(QString *error) const
{
    auto db = openDatabase(m_path, true, error);
    if (!db)
        return false;
    try {
        if (hasTable(*db, AddOnsTable))
            return true;
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
        if (refusedAsReadOnly(*db, m_path, error))
            return false;
        // Looked at again under the write lock: another program may have made it meanwhile.
        if (hasTable(*db, AddOnsTable))
            return true;
        addBundledAddOns(*db);
        transaction.commit();
        // The drawings now show their published add-ons.
        announce(0, 1, 0, false);
        return true;
    } catch (const std::exception &e) {
        setError(error, failureText(m_path, e, QStringLiteral("The drawing database %1 could not be updated: %2.")));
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
