#pragma once

#include <QString>

namespace pbz {

// Where the drawing database lives, and why.
struct DatabaseLocation {
    enum class Source { Option, Environment, WorkingFolder, UserDataFolder };
    QString path; // the database file: as given for --database, else an absolute path
    Source source = Source::UserDataFolder;
};

// The drawing database, by the first rule that holds:
//   1. databaseOption (--database FILE), when not empty: that file, as given;
//   2. dataFolder (QUORVANE_DATA), when not empty: Powerball.db in that folder;
//   3. workingFolder, when it holds Powerball.db: that file;
//   4. Powerball.db in userDataFolder (QStandardPaths::AppDataLocation).
// A relative QUORVANE_DATA is taken from workingFolder. Looks at the file system only to see
// whether the working folder holds Powerball.db; creates nothing.
DatabaseLocation locateDatabase(const QString &databaseOption, const QString &dataFolder, const QString &workingFolder,
                                const QString &userDataFolder);

// Creates the user's data folder when the database lives there and the folder is missing.
// Returns false when it could not be created; the store's own message then names the file.
bool makeDataFolder(const DatabaseLocation &location);

} // namespace pbz
