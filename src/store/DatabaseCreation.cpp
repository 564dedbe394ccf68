#include "store/DatabaseCreation.h"

#include "services/TextFormat.h"
#include "store/DatabaseFile.h"
#include "store/DrawingStore.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <SQLiteCpp/SQLiteCpp.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace pbz {

bool createDrawingDatabase(const QString &path, const QVector<Drawing> &drawings, const QString &backupPath,
                           const QString &keptBackupPath, QString *error, QString *keptBackup)
{
    if (QFileInfo::exists(path)) {
        setError(error, QStringLiteral("The drawing database %1 already exists.").arg(quotedPath(path)));
        return false;
    }
    // Build the database in a temporary file of this call's own and move it into place
    // only while the name is still free, so a failure never leaves a half-written
    // database behind and a database that another program created meanwhile is kept.
    const QString temp =
        path + QStringLiteral(".new-%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
    // The folder must take a new file: said plainly, where SQLite would only say that it
    // was "unable to open database file".
    const QString folder = QFileInfo(path).absolutePath();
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
        setError(error, QStringLiteral("The drawing database %1 could not be created: %2.").arg(quotedPath(path), why));
        return false;
    }
    ::close(probe);
    try {
        {
            SQLite::Database db(QFile::encodeName(temp).toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            SQLite::Transaction transaction(db);
            db.exec("CREATE TABLE GameData (GameDate TEXT, Ball1 INTEGER, Ball2 INTEGER, Ball3 INTEGER, "
                    "Ball4 INTEGER, Ball5 INTEGER, PowerBall INTEGER)");
            createAddOnsTable(db);
            insertDrawings(db, drawings);
            transaction.commit();
        }
        const QString kept = keptBackupPath;
        if (!kept.isEmpty() && !QFile::rename(backupPath, kept)) {
            QFile::remove(temp);
            setError(error, QStringLiteral("The drawing database %1 could not be created: the backup copy %2 could "
                                           "not be kept as %3.")
                                .arg(quotedPath(path), quotedPath(backupPath), quotedPath(kept)));
            return false;
        }
        if (keptBackup)
            *keptBackup = kept;
        if (!moveIntoFreeName(temp, path)) {
            const int cause = errno;
            QFile::remove(temp);
            setError(error, cause == EEXIST
                                ? QStringLiteral("The drawing database %1 already exists.").arg(quotedPath(path))
                                : QStringLiteral("The drawing database %1 could not be created: %2.")
                                      .arg(quotedPath(path), QString::fromLocal8Bit(std::strerror(cause))));
            return false;
        }
        return true;
    } catch (const std::exception &e) {
        QFile::remove(temp);
        setError(error, QStringLiteral("The drawing database %1 could not be created: %2.")
                            .arg(quotedPath(path), QString::fromUtf8(e.what())));
        return false;
    }
}

} // namespace pbz
