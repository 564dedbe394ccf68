#include "store/SaveTarget.h"

#include "store/DrawingStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pbz {

namespace {

// Where writing to `path` lands: its symbolic links followed to the end (also to a file
// that does not exist yet), as QSaveFile follows them, in a folder named canonically.
QString resolvedPath(const QString &path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

// What a file that is not a regular one is, as the refusals name it.
QString fileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

QString notRegular(mode_t mode)
{
    return QStringLiteral("it is %1, not a regular file").arg(fileKind(mode));
}

QString byteCount(qint64 bytes)
{
    QLocale grouped = QLocale::c();
    grouped.setNumberOptions({});
    return grouped.toString(bytes);
}

QString tooLarge(qint64 size, qint64 maxBytes)
{
    return size > maxBytes ? QStringLiteral("the file is too large (%1 bytes; at most %2 are read)")
                                 .arg(byteCount(size), byteCount(maxBytes))
                           : QStringLiteral("the file is too large (more than %1 bytes)").arg(byteCount(maxBytes));
}

QString notWritten(const QString &target, const QString &reason)
{
    return QStringLiteral("The file %1 could not be written: %2.").arg(quotedPath(target), reason);
}

} // namespace

QStringList databaseFiles(const QString &databasePath)
{
    return {databasePath, DrawingStore(databasePath).backupPath(), databasePath + QStringLiteral("-journal"),
            databasePath + QStringLiteral("-wal"), databasePath + QStringLiteral("-shm")};
}

QString saveTargetRefusal(const QString &target, const QStringList &protectedFiles)
{
    const QByteArray path = QFile::encodeName(target);
    struct stat st {};
    const bool exists = ::stat(path.constData(), &st) == 0;
    const int cause = errno;
    if (!exists && cause != ENOENT)
        return notWritten(target, QString::fromLocal8Bit(std::strerror(cause)));
    if (exists && !S_ISREG(st.st_mode))
        return QStringLiteral("Will not write to %1: %2.").arg(quotedPath(target), notRegular(st.st_mode));
    const QString lands = resolvedPath(target);
    for (const QString &file : protectedFiles) {
        struct stat other {};
        const bool sameFile = exists && ::stat(QFile::encodeName(file).constData(), &other) == 0 &&
                              other.st_dev == st.st_dev && other.st_ino == st.st_ino;
        if (sameFile || resolvedPath(file) == lands)
            return QStringLiteral("Will not write to %1: it is the drawing database or its backup, or a link to one.")
                .arg(quotedPath(target));
    }
    return {};
}

bool saveUserFile(const QString &target, const QByteArray &data, const QStringList &protectedFiles, QString *error)
{
    QString problem = saveTargetRefusal(target, protectedFiles);
    if (problem.isEmpty()) {
        QSaveFile file(target);
        file.setDirectWriteFallback(false);
        if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
            return true;
        problem = notWritten(target, file.errorString());
    }
    if (error)
        *error = problem;
    return false;
}

QString openUserFile(QFile &file, const QString &path, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a named pipe waits for a writer, maybe for ever; the
    // kind of file is then told by the descriptor itself, so nothing can be swapped in
    // between the look and the open.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int cause = errno;
        struct stat st {};
        if (cause == ENOENT)
            return QStringLiteral("the file does not exist");
        if (::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
            return notRegular(st.st_mode); // a socket cannot be opened at all
        return QStringLiteral("the file cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(cause)));
    }
    struct stat st {};
    QString refusal;
    if (::fstat(fd, &st) != 0)
        refusal = QStringLiteral("the file cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (!S_ISREG(st.st_mode))
        refusal = notRegular(st.st_mode);
    else if (st.st_size > maxBytes)
        refusal = tooLarge(st.st_size, maxBytes);
    else if (const int flags = ::fcntl(fd, F_GETFL); flags == -1 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == -1)
        refusal = QStringLiteral("the file cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        refusal = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
    else
        return {};
    ::close(fd);
    return refusal;
}

bool readUserFile(const QString &path, qint64 maxBytes, QByteArray *contents, QString *reason)
{
    QFile file;
    QString refusal = openUserFile(file, path, maxBytes);
    if (refusal.isEmpty()) {
        QByteArray bytes;
        while (bytes.size() <= maxBytes) {
            const QByteArray block = file.read(std::min<qint64>(64 * 1024, maxBytes + 1 - bytes.size()));
            if (block.isEmpty())
                break;
            bytes += block;
        }
        if (file.error() != QFileDevice::NoError)
            refusal = QStringLiteral("the file cannot be read: %1").arg(file.errorString());
        else if (bytes.size() > maxBytes)
            refusal = tooLarge(-1, maxBytes);
        else if (contents)
            *contents = std::move(bytes);
    }
    if (refusal.isEmpty())
        return true;
    if (reason)
        *reason = refusal;
    return false;
}

} // namespace pbz
