#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace pbz {

// The files of the drawing database at `databasePath` that no file a user names may
// replace: the database, its backup, and SQLite's journal, write-ahead log and
// shared-memory files beside it.
QStringList databaseFiles(const QString &databasePath);

// Why a file the user named may not be written, or an empty string when it may. Only a
// regular file (links followed) or a path that does not exist yet may be written, and
// never one of `protectedFiles` under any name: not through a symbolic link (also one to
// where a protected file would be), nor a hard link. Every command that writes a file
// the user chose asks here first, so they all refuse alike and say so alike.
QString saveTargetRefusal(const QString &target, const QStringList &protectedFiles);

// Writes `data` to `target` when saveTargetRefusal allows it: into a temporary file
// renamed over the target, so a failed write leaves an earlier file whole (a file that is
// replaced keeps its permissions). Returns false with `error` set to the refusal or to
// what failed.
bool saveUserFile(const QString &target, const QByteArray &data, const QStringList &protectedFiles, QString *error);

// Opens a file the user named for reading, never waiting: only a regular file (links
// followed) of at most `maxBytes` bytes is opened; a folder, a named pipe, a device or a
// socket is refused at once, so a pipe with no writer cannot hold the program. Every
// command that reads a file the user chose opens it here. Returns an empty string when
// `file` is open, else why not in one clause ("the file does not exist", "it is a named
// pipe, not a regular file", "the file is too large (...)"). A file that grows while it is
// read is the caller's to bound.
QString openUserFile(QFile &file, const QString &path, qint64 maxBytes);

// Reads a whole file the user named through openUserFile, and no more than `maxBytes`
// even when it grows meanwhile. False with `reason` set (one clause) when it cannot.
bool readUserFile(const QString &path, qint64 maxBytes, QByteArray *contents, QString *reason);

} // namespace pbz
