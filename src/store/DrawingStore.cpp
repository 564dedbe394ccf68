#include "store/DrawingStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>

namespace pbz {

QString quotedPath(const QString &path)
{
    return QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

namespace {

constexpr const char *BallColumns[6] = {"Ball1", "Ball2", "Ball3", "Ball4", "Ball5", "PowerBall"};

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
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
        setError(error, QStringLiteral("The drawing database %1 does not exist.").arg(quotedPath(path)));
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
        setError(
            error,
            QStringLiteral("The file %1 is not a readable drawing database: %2.").arg(quotedPath(path), reasonOf(e)));
        return nullptr;
    }
}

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
}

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
        result.error =
            QStringLiteral("The drawing database %1 could not be read: %2.").arg(quotedPath(path), reasonOf(e));
    }
    return result;
}

} // namespace

DrawingStore::DrawingStore(QString path)
    : m_path(std::move(path))
{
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
    // Build the database in a temporary file and move it into place, so a failure
    // never leaves a half-written database behind.
    const QString temp = m_path + QStringLiteral(".new");
    QFile::remove(temp);
    try {
        {
            SQLite::Database db(nativePath(temp), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction transaction(db);
            db.exec("CREATE TABLE GameData (GameDate TEXT, Ball1 INTEGER, Ball2 INTEGER, Ball3 INTEGER, "
                    "Ball4 INTEGER, Ball5 INTEGER, PowerBall INTEGER)");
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
        if (!QFile::rename(temp, m_path)) {
            QFile::remove(temp);
            setError(error, QStringLiteral("The drawing database %1 could not be created.").arg(quotedPath(m_path)));
            return false;
        }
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
        std::vector<StoredRow> rows;
        SQLite::Statement query(*db, "SELECT GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall FROM GameData");
        while (query.executeStep()) {
            StoredRow row;
            row.gameDate = storedDate(query.getColumn(0));
            for (int k = 0; k < 6; ++k)
                row.balls[k] = wholeNumber(query.getColumn(k + 1));
            rows.push_back(row);
        }
        for (const StoredRow &row : rows)
            visitor(row);
        return true;
    } catch (const std::exception &e) {
        setError(error,
                 QStringLiteral("The drawing database %1 could not be read: %2.").arg(quotedPath(m_path), reasonOf(e)));
        return false;
    }
}

bool DrawingStore::AppendDrawing(const Drawing &drawing, QString *error) const
{
    return appendDrawings({drawing}, error);
}

namespace {

// Copies the database file byte for byte to a temporary file renamed over the backup.
bool copyFileToBackup(QFile &source, const QString &backupPath, QString *error)
{
    QSaveFile backup(backupPath);
    backup.setDirectWriteFallback(false);
    if (!backup.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("The backup copy %1 could not be made: %2.")
                            .arg(quotedPath(backupPath), backup.errorString()));
        return false;
    }
    source.seek(0);
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            break;
        if (backup.write(chunk) != chunk.size())
            break;
    }
    if (source.error() != QFileDevice::NoError || !backup.commit()) {
        const QString reason = source.error() != QFileDevice::NoError ? source.errorString() : backup.errorString();
        setError(error,
                 QStringLiteral("The backup copy %1 could not be made: %2.").arg(quotedPath(backupPath), reason));
        return false;
    }
    return true;
}

// For a database in write-ahead-log mode the file alone misses committed rows. A second
// connection reads the last committed state (a reader is not blocked by our write lock,
// and nobody else can commit while we hold it) and SQLite's backup API copies it.
bool sqliteBackup(const QString &path, const QString &backupPath, QString *error)
{
    const QString temp = backupPath + QStringLiteral(".new");
    QFile::remove(temp);
    sqlite3 *source = nullptr;
    sqlite3 *target = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_open_v2(QFile::encodeName(temp).constData(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup *copy = sqlite3_backup_init(target, "main", source, "main");
        if (copy) {
            sqlite3_backup_step(copy, -1);
            rc = sqlite3_backup_finish(copy);
        } else {
            rc = sqlite3_errcode(target);
        }
    }
    QString reason = QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_close(target);
    sqlite3_close(source);
    if (rc == SQLITE_OK &&
        ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(backupPath).constData()) != 0) {
        rc = SQLITE_IOERR;
        reason = QString::fromLocal8Bit(strerror(errno));
    }
    if (rc != SQLITE_OK) {
        QFile::remove(temp);
        setError(error,
                 QStringLiteral("The backup copy %1 could not be made: %2.").arg(quotedPath(backupPath), reason));
        return false;
    }
    return true;
}

} // namespace

bool DrawingStore::appendDrawings(const QVector<Drawing> &drawings, QString *error) const
{
    // The byte copy reads the file through a handle of its own. It is opened before the
    // connection and closed after it: on POSIX, closing any handle of a file drops every
    // lock the process holds on it, so it must not close while a transaction is open.
    QFile source(m_path);
    auto db = openDatabase(m_path, true, error);
    if (!db)
        return false;
    if (!source.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("The backup copy %1 could not be made: %2.")
                            .arg(quotedPath(backupPath()), source.errorString()));
        return false;
    }
    try {
        // IMMEDIATE takes the write lock first: nobody else can change the file between
        // the copy and the insert, so the backup is the database just before this append.
        SQLite::Transaction transaction(*db, SQLite::TransactionBehavior::IMMEDIATE);
        // A file SQLite can only read (file mode, read-only header) still grants the write
        // lock; refuse before the backup is touched.
        if (sqlite3_db_readonly(db->getHandle(), "main") == 1) {
            setError(error, QStringLiteral("The drawing database %1 is read-only.").arg(quotedPath(m_path)));
            return false;
        }
        const bool wal =
            QString::fromStdString(db->execAndGet("PRAGMA journal_mode").getString()) == QLatin1String("wal");
        if (!(wal ? sqliteBackup(m_path, backupPath(), error) : copyFileToBackup(source, backupPath(), error)))
            return false;

        insertRows(*db, drawings);
        transaction.commit();
        return true;
    } catch (const std::exception &e) {
        setError(error,
                 QStringLiteral("The drawing could not be added to %1: %2.").arg(quotedPath(m_path), reasonOf(e)));
        return false;
    }
}

bool DrawingStore::readAll(QVector<Drawing> *drawings, QString *error, int *unreadable) const
{
    QVector<Drawing> result;
    int leftOut = 0;
    const bool ok = ScanDrawings(
        [&](const StoredRow &row) {
            if (!row.gameDate) {
                ++leftOut;
                return;
            }
            Drawing d;
            d.gameDate = *row.gameDate;
            for (int k = 0; k < 6; ++k) {
                if (!row.balls[k]) {
                    ++leftOut;
                    return;
                }
                (k < 5 ? d.whites[k] : d.powerBall) = *row.balls[k];
            }
            result.push_back(d);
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
