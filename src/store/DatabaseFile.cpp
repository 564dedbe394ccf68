#include "store/DatabaseFile.h"

#include "services/TextFormat.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace pbz {

namespace {

constexpr const char *BallColumns[6] = {"Ball1", "Ball2", "Ball3", "Ball4", "Ball5", "PowerBall"};

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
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

} // namespace

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString databaseFailureText(const QString &path, const std::exception &e, const QString &what)
{
    if (isBusy(e))
        return inUseMessage(path);
    return what.arg(quotedPath(path), reasonOf(e));
}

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

std::unique_ptr<SQLite::Database> openDrawingDatabase(const QString &path, bool writable, QString *error)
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
        setError(error,
                 databaseFailureText(path, e, QStringLiteral("The file %1 is not a readable drawing database: %2.")));
        return nullptr;
    }
}

std::unique_ptr<WriteTransaction> WriteTransaction::begin(const QString &path, QString *error, const QString &failure)
{
    std::unique_ptr<SQLite::Database> db = openDrawingDatabase(path, true, error);
    if (!db)
        return nullptr;
    std::unique_ptr<WriteTransaction> write(new WriteTransaction);
    write->m_transaction = std::make_unique<SQLite::Transaction>(*db, SQLite::TransactionBehavior::IMMEDIATE);
    write->m_db = std::move(db);
    // A file SQLite can only read (file mode, read-only header) still grants the write lock.
    if (sqlite3_db_readonly(write->m_db->getHandle(), "main") == 1) {
        setError(error,
                 failure.isEmpty()
                     ? QStringLiteral("The drawing database %1 is read-only.").arg(quotedPath(path))
                     : QStringLiteral("%1: the drawing database %2 is read-only.").arg(failure, quotedPath(path)));
        return nullptr;
    }
    return write;
}

WriteTransaction::~WriteTransaction()
{
    // The transaction goes before its connection.
    m_transaction.reset();
}

void WriteTransaction::commit()
{
    m_transaction->commit();
}

} // namespace pbz
