#include "ProgramRun.h"
#include "fakes/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Runs the built program with `input` on its standard input (then closed), for at most
// a few seconds: one that is still running then is stopped and counts as not ended.
ProgramRun runBriefly(const QStringList &arguments, const QByteArray &input = {})
{
    static QTemporaryDir config;
    const auto process = startProgram(arguments, QString(), QString(), {{"XDG_CONFIG_HOME", config.path()}});
    process->write(input);
    process->closeWriteChannel();
    ProgramRun run;
    if (!process->waitForFinished(10000)) {
        process->kill();
        process->waitForFinished();
        return run;
    }
    run.status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.out = process->readAllStandardOutput();
    run.err = process->readAllStandardError();
    return run;
}

} // namespace

TEST(BoundedInputs, WhatIsNoTicketsFileIsRefusedInOneShortLine)
{
    TestDatabase db;
    ASSERT_EQ(::mkfifo(QFile::encodeName(db.path("pipe")).constData(), 0644), 0);
    QFile huge(db.path("huge.txt"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(300LL * 1024 * 1024)); // a hole, no disk used
    huge.close();
    const QString endless = writeFile(db, "endless.txt", QByteArray(4'000'000, '7'));

    const struct {
        QString file;
        QByteArray input;
        QString reason;
    } cases[] = {
        {"/dev/zero", {}, " could not be read: it is a device, not a regular file"},
        {db.path("pipe"), {}, " could not be read: it is a named pipe, not a regular file"},
        {"/dev/stdin", QByteArray("1 2 3 4 5\n").repeated(1000),
         " could not be read: it is a named pipe, not a regular file"},
        {db.path("huge.txt"),
         {},
         " could not be read: the file is too large (314,572,800 bytes; at most 8,388,608 are read)"},
        {endless, {}, ": line 1: the line is longer than 1,000 characters, far more than a ticket"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const ProgramRun run = runBriefly({"wheel", "--check", c.file}, c.input);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.left(300).toStdString();
        EXPECT_LT(run.err.size(), 300);
        EXPECT_TRUE(run.err.contains(QStringLiteral("the tickets file \"%1\"%2").arg(c.file, c.reason).toUtf8()))
            << run.err.left(300).toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

TEST(BoundedInputs, ImportRefusesAPipeWithNoWriterAtOnce)
{
    TestDatabase db;
    ASSERT_EQ(::mkfifo(QFile::encodeName(db.path("pipe")).constData(), 0644), 0);
    const QByteArray before = fileBytes(db.store.path());
    const ProgramRun run = runBriefly({"--database", db.store.path(), "import", db.path("pipe")});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("%1: it is a named pipe, not a regular file").arg(db.path("pipe")).toUtf8()))
        << run.err.toStdString();
    EXPECT_EQ(fileBytes(db.store.path()), before);
}

TEST(BoundedInputs, AnAddressWithoutAServerIsSaidPlainly)
{
    const ProgramRun run = runBriefly({"update", "--from", "http://"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "quorvane: --from needs an http or https address (\"http://\" is an address that names no "
                       "server) (see \"quorvane --help\")\n");
}
