#pragma once

#include <QString>
#include <memory>

namespace SQLite {
class Database;
class Transaction;
} // namespace SQLite

namespace pbz {

// Opens the drawing database (never creating it) and checks that it holds the table
// GameData with every column the program reads; nullptr with *error set (a missing file,
// another kind of file, no drawing table, the database in use) when it does not.
std::unique_ptr<SQLite::Database> openDrawingDatabase(const QString &path, bool writable, QString *error);

// The message for a failed operation: the database in use by another program
// (inUseMessage), or `what` with %1 the quoted path and %2 the engine's reason.
QString databaseFailureText(const QString &path, const std::exception &e, const QString &what);

// Sets *error when error is given.
void setError(QString *error, const QString &text);

// Renames from to to only while to does not exist; errno EEXIST when it does.
bool moveIntoFreeName(const QString &from, const QString &to);

// One write to the drawing database: the file opened for writing and checked as
// openDrawingDatabase() does, the write lock taken before anything is read (BEGIN
// IMMEDIATE), so what the write looks at is what it changes, and a file SQLite can only
// read refused before anything is touched. Rolled back unless commit() is called. Throws
// what SQLite throws once the file is open (a lock held too long, a failing statement).
class WriteTransaction {
public:
    // nullptr with *error set when the file cannot be written. `failure`, when given,
    // leads the read-only message ("The picks could not be kept: the drawing database
    // ... is read-only.").
    static std::unique_ptr<WriteTransaction> begin(const QString &path, QString *error,
                                                   const QString &failure = QString());
    ~WriteTransaction();

    SQLite::Database &db() { return *m_db; }
    void commit();

private:
    WriteTransaction() = default;

    std::unique_ptr<SQLite::Database> m_db;
    std::unique_ptr<SQLite::Transaction> m_transaction;
};

} // namespace pbz
