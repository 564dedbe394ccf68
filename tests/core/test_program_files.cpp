#include "fakes/TestDatabase.h"
#include "services/ProgramFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

// The shipped files: beside the program (the build folder), else in share/quorvane of the
// tree the program is installed in, wherever that tree lies.
TEST(ProgramFiles, FoundBesideTheProgramThenInTheInstalledTree)
{
    QTemporaryDir root;
    const QString bin = root.filePath("usr/bin");
    const QString share = root.filePath("usr/share/quorvane");
    QDir().mkpath(bin);
    EXPECT_EQ(programFileFolders(bin), (QStringList{bin, share}));

    EXPECT_EQ(findProgramFile("pbhelp.htm", bin), QString());
    EXPECT_EQ(programFilePath("pbhelp.htm", bin), share + "/pbhelp.htm"); // named where it belongs
    ASSERT_TRUE(touchFile(share + "/pbhelp.htm"));
    EXPECT_EQ(findProgramFile("pbhelp.htm", bin), share + "/pbhelp.htm");
    ASSERT_TRUE(touchFile(bin + "/pbhelp.htm"));
    EXPECT_EQ(findProgramFile("pbhelp.htm", bin), bin + "/pbhelp.htm");
    EXPECT_EQ(programFilePath("pbhelp.htm", bin), bin + "/pbhelp.htm");

    QDir().mkpath(share + "/ballpop.wav"); // a folder is not the file
    EXPECT_EQ(findProgramFile("ballpop.wav", bin), QString());
    EXPECT_EQ(findProgramFile("", bin), QString());
    EXPECT_EQ(findProgramFile("pbhelp.htm", QString()), QString());
}
