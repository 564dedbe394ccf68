#include "fakes/TestDatabase.h"
#include "store/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

// The four rules, each with every later rule's condition also true, so the first one wins.
TEST(DataFolder, TheFirstRuleThatHoldsNamesTheDatabase)
{
    QTemporaryDir root;
    const QString work = root.filePath("work");
    const QString user = root.filePath("home/.local/share/quorvane");
    const QString data = root.filePath("data");
    ASSERT_TRUE(touchFile(work + "/Powerball.db"));
    using Source = DatabaseLocation::Source;

    const DatabaseLocation option = locateDatabase("mine.db", data, work, user);
    EXPECT_EQ(option.path, "mine.db"); // as the user typed it, read from the working folder
    EXPECT_EQ(option.source, Source::Option);

    const DatabaseLocation environment = locateDatabase("", data, work, user);
    EXPECT_EQ(environment.path, data + "/Powerball.db");
    EXPECT_EQ(environment.source, Source::Environment);
    // A relative QUORVANE_DATA is a folder below the working folder.
    EXPECT_EQ(locateDatabase("", "sub/dir", work, user).path, work + "/sub/dir/Powerball.db");

    const DatabaseLocation working = locateDatabase("", "", work, user);
    EXPECT_EQ(working.path, work + "/Powerball.db");
    EXPECT_EQ(working.source, Source::WorkingFolder);

    ASSERT_TRUE(QFile::remove(work + "/Powerball.db"));
    const DatabaseLocation fallback = locateDatabase("", "", work, user);
    EXPECT_EQ(fallback.path, user + "/Powerball.db");
    EXPECT_EQ(fallback.source, Source::UserDataFolder);
}

// Only the user's data folder is made, and only when it is the database's folder.
TEST(DataFolder, OnlyTheUserDataFolderIsCreated)
{
    QTemporaryDir root;
    const QString user = root.filePath("home/.local/share/quorvane");
    const QString data = root.filePath("data");

    EXPECT_TRUE(makeDataFolder(locateDatabase("", data, root.path(), user)));
    EXPECT_FALSE(QFileInfo::exists(data));
    EXPECT_FALSE(QFileInfo::exists(user));

    EXPECT_TRUE(makeDataFolder(locateDatabase("", "", root.path(), user)));
    EXPECT_TRUE(QFileInfo(user).isDir());
    EXPECT_TRUE(makeDataFolder(locateDatabase("", "", root.path(), user))); // again: nothing to do

    // A file where the folder should be: reported, nothing else touched.
    ASSERT_TRUE(touchFile(root.filePath("blocked")));
    EXPECT_FALSE(makeDataFolder(locateDatabase("", "", root.path(), root.filePath("blocked/quorvane"))));
}
