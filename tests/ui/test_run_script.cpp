#include "fakes/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pbz::testing;

namespace {

// scripts/run in a copy of the checkout whose installer, build tool and program are
// stand-ins: the program writes down the data folder and working folder it was started with.
struct RunScript {
    // Must stay the first member: home and work are initialised from it, in declaration order. Its
    // destructor deletes the folder.
    QTemporaryDir root;
    QString home = root.filePath("home");
    QString work = root.filePath("work");

    RunScript()
    {
        for (const char *folder : {"scripts", "build", "bin", "home", "work"})
            QDir(root.path()).mkpath(folder);
        QFile::copy(QStringLiteral(QV_SOURCE_DIR "/scripts/run"), root.filePath("scripts/run"));
        stub("scripts/install-deps", "exit 0");
        stub("bin/cmake", "exit 0");
        // Without a colon the expansion gives "unset" only when the variable does not exist; set
        // but empty, it would give "data=". The first echo truncates the file, so the report of a
        // second run replaces the first one instead of growing it.
        stub("build/quorvane",
             "echo \"data=${QUORVANE_DATA-unset}\" > \"$HOME/started\"; echo \"cwd=$(pwd)\" >> \"$HOME/started\"");
    }
    void stub(const QString &name, const QByteArray &body)
    {
        const QString path = root.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs the script; its standard error.
    QByteArray run()
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        // Both are dropped so that values from the machine running the test do not reach the
        // script.
        env.remove("XDG_DATA_HOME");
        env.remove("QUORVANE_DATA");
        env.insert("DISPLAY", ":99");
        env.insert("PATH", root.filePath("bin") + ":" + env.value("PATH"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work);
        process.start("bash", {root.filePath("scripts/run")});
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardError();
    }
};

} // namespace

TEST(RunScript, StartsTheProgramOnItsOwnDefaultDatabase)
{
    RunScript script;
    EXPECT_EQ(script.run(), "");
    EXPECT_EQ(fileBytes(script.home + "/started"), "data=unset\ncwd=" + QFile::encodeName(script.work) + "\n");
    EXPECT_FALSE(QFileInfo::exists(script.home + "/PowerBall"));

    // A database an earlier version kept in ~/PowerBall is named, and left where it is.
    QDir(script.home).mkpath("PowerBall");
    {
        QFile old(script.home + "/PowerBall/Powerball.db");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("history");
    }
    const QByteArray said = script.run();
    EXPECT_TRUE(said.contains("PowerBall/Powerball.db is no longer used")) << said.toStdString();
    EXPECT_TRUE(said.contains(".local/share/quorvane/Powerball.db")) << said.toStdString();
    EXPECT_EQ(fileBytes(script.home + "/PowerBall/Powerball.db"), "history");
    EXPECT_EQ(fileBytes(script.home + "/started"), "data=unset\ncwd=" + QFile::encodeName(script.work) + "\n");
}
