#pragma once

#include <QFile>
#include <QString>

namespace SQLite {
class Database;
}

namespace pbz {

// The backup copy of the drawing database, made while the caller holds the write lock
// on it, so that the copy is the database as it is just before the caller's change.
// The copy goes to a temporary file renamed over the backup: a failed copy keeps the
// previous backup whole.
//
// Construct it before the connection that holds the lock is opened, and let it outlive
// that connection: it keeps a handle of the database file for the byte copy, and on
// POSIX closing any handle of a file drops every lock the process holds on it.
class DatabaseBackup {
public:
    DatabaseBackup(const QString &databasePath, const QString &backupPath);

    // Copies the database to the backup. A database in rollback-journal mode is copied
    // byte for byte; one in write-ahead-log mode, whose file alone may miss committed
    // rows, through SQLite's backup of its last committed state. `locked` is the
    // connection holding the write lock. False with error set (naming the backup) when
    // the copy failed.
    bool make(SQLite::Database &locked, QString *error);

private:
    bool copyBytes(QString *error);
    bool copyCommittedState(QString *error);

    QString m_databasePath;
    QString m_backupPath;
    QFile m_source;
};

} // namespace pbz
