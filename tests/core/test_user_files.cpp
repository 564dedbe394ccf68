/*
 * Checks how files named by a user are read: what is not a regular file, or is over a bound, must
 * be refused with an exact message and without blocking. The first two tests build a folder of
 * awkward files and run each read on a second thread under a time limit, so a read that hangs
 * becomes a failed assertion. The last test needs no files and feeds byte arrays straight to the
 * ticket parser, just past its limits and then exactly at one.
 */
#include "fakes/TestDatabase.h"
#include "store/DrawingImport.h"
#include "store/SaveTarget.h"
#include "wheels/WheelText.h"

#include <QFile>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Runs `work` on a thread of its own and says whether it ended within a few seconds. A
// read still waiting on the named pipe `fifo` by then is let go by a writer that opens it
// and leaves, so the test ends either way.
bool endsWithoutWaiting(const std::function<void()> &work, const QString &fifo)
{
    std::packaged_task<void()> task(work);
    std::future<void> done = task.get_future();
    // The future has to be taken before this move, which leaves `task` without its shared state.
    std::thread thread(std::move(task));
    const bool inTime = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!inTime) {
        // O_NONBLOCK keeps this open from hanging in turn: with no reader on the pipe it fails at
        // once. With one, the open and close give the reader end of file.
        const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    }
    // Joined even after a timeout, because `work` holds references to the caller's locals and
    // destroying a joinable thread would terminate the program.
    thread.join();
    return inTime;
}

// A named pipe, a socket, a folder and a sparse file far over a bound, in the database's
// folder; their paths by name.
struct OddFiles {
    TestDatabase db;
    int socket = -1;

    OddFiles()
    {
        ::mkfifo(QFile::encodeName(db.path("pipe")).constData(), 0644);
        socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(db.path("socket"));
        // Strictly less leaves room for the closing zero byte, which the zeroed `address` already
        // supplies.
        if (socketPath.size() < static_cast<qsizetype>(sizeof address.sun_path)) {
            std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
            ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address);
        }
        QDir(db.dir.path()).mkdir("folder");
        QFile huge(db.path("huge.txt"));
        if (huge.open(QIODevice::WriteOnly))
            huge.resize(100LL * 1024 * 1024); // a hole: no disk used
        writeFile(db, "tickets.txt", "1 2 3 4 5\n6 7 8 9 10\n");
        QFile::link(db.path("tickets.txt"), db.path("link-to-tickets.txt"));
    }
    ~OddFiles() { ::close(socket); }
};

} // namespace

TEST(UserFiles, OnlyARegularFileOfABoundedSizeIsReadAndNothingWaits)
{
    OddFiles files;
    // The huge file is 100 * 1024 * 1024 = 104,857,600 bytes against a bound of 1024 * 1024 =
    // 1,048,576. The link is expected to read like its target.
    const struct {
        QString path;
        const char *reason; // empty when the file is read
    } cases[] = {
        {files.db.path("tickets.txt"), ""},
        {files.db.path("link-to-tickets.txt"), ""},
        {files.db.path("nowhere.txt"), "the file does not exist"},
        {files.db.path("pipe"), "it is a named pipe, not a regular file"},
        {files.db.path("socket"), "it is a socket, not a regular file"},
        {files.db.path("folder"), "it is a folder, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {files.db.path("huge.txt"), "the file is too large (104,857,600 bytes; at most 1,048,576 are read)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray contents;
        QString reason;
        bool read = false;
        ASSERT_TRUE(endsWithoutWaiting([&] { read = readUserFile(c.path, 1024 * 1024, &contents, &reason); },
                                       files.db.path("pipe")));
        EXPECT_EQ(read, *c.reason == '\0');
        EXPECT_EQ(reason.toStdString(), c.reason);
        // A refused read must leave `contents` empty, not partly filled.
        EXPECT_EQ(contents, read ? QByteArray("1 2 3 4 5\n6 7 8 9 10\n") : QByteArray());
    }
}

TEST(UserFiles, TheImportRefusesAPipeWithNoWriterAtOnce)
{
    OddFiles files;
    // Taken before the import, so the last check can show that a refused import left the store's
    // file byte for byte the same.
    const QByteArray before = fileBytes(files.db.store.path());
    ImportResult result;
    ASSERT_TRUE(endsWithoutWaiting([&] { result = importDrawings(files.db.store, {files.db.path("pipe")}, {}); },
                                   files.db.path("pipe")));
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(result.problems.size(), 1);
    EXPECT_EQ(result.problems[0].text(), files.db.path("pipe") + ": it is a named pipe, not a regular file");
    EXPECT_EQ(fileBytes(files.db.store.path()), before);
}

TEST(UserFiles, ATicketsFileHasBoundedLinesAndTickets)
{
    const QByteArray ticket = "1 2 3 4 5\n";
    // The 1,001 sevens are one over the line limit. The line of fours has 6 + 900 = 906
    // characters, so it passes that limit and fails as a ticket; its quote is cut to 6 + 51
    // characters plus three dots, 60 in all. Escape and bell characters must not reach the
    // message.
    const struct {
        const char *name;
        QByteArray contents;
        QString error;
    } cases[] = {
        {"a line without an end", QByteArray(5'000'000, 'x'),
         "line 1: the line is longer than 1,000 characters, far more than a ticket"},
        {"a long line after tickets", ticket + ticket + QByteArray(1001, '7') + '\n',
         "line 3: the line is longer than 1,000 characters, far more than a ticket"},
        {"too many tickets", ticket.repeated(MaxTicketFileTickets + 1),
         "line 200001: more than 200,000 tickets, far more than any wheel"},
        {"a long line that is no ticket", "1 2 3 " + QByteArray(900, '4') + '\n',
         "line 1: a ticket is five white numbers and an optional Powerball (found \"1 2 3 " + QString(51, u'4') +
             "...\")"},
        {"control characters", ticket + "1 2 3 4 \x1b[2J\x07\n", "line 2: \"[2J\" is not a ball number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        EXPECT_FALSE(readTicketFile(c.contents, &error));
        EXPECT_EQ(error.toStdString(), c.error.toStdString());
    }
    QString error;
    // Exactly the maximum is accepted, which with the one-more case above pins the limit from both
    // sides.
    const auto most = readTicketFile(ticket.repeated(MaxTicketFileTickets), &error);
    ASSERT_TRUE(most) << error.toStdString();
    EXPECT_EQ(most->size(), MaxTicketFileTickets);
}
