#include "fakes/TestDatabase.h"
#include "store/DrawingCsv.h"
#include "store/DrawingStore.h"

#include <QFile>
#include <QFileDevice>
#include <SQLiteCpp/SQLiteCpp.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

int rowCount(const DrawingStore &store)
{
    int n = 0;
    store.ScanDrawings([&](const StoredRow &) { ++n; }, nullptr);
    return n;
}

const Drawing Sep6 = makeDrawing(QDate(2003, 9, 6), {5, 12, 23, 34, 45}, 7);
const Drawing Sep10 = makeDrawing(QDate(2003, 9, 10), {1, 2, 3, 4, 5}, 42);

} // namespace

TEST(DrawingStore, EmptyTableVisitsNothingAndFindsNothing)
{
    TestDatabase db;
    EXPECT_EQ(rowCount(db.store), 0);
    EXPECT_EQ(db.store.FindDrawingOnDate(QDate(2003, 9, 6)).status, LookupResult::Status::NotFound);
}

TEST(DrawingStore, LookupsReturnTheFirstOfTwoRowsOnOneDate)
{
    const Drawing second = makeDrawing(Sep6.gameDate, {9, 8, 7, 6, 5}, 4);
    TestDatabase db({Sep10, Sep6, second});
    const LookupResult found = db.store.FindDrawingOnDate(Sep6.gameDate);
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.balls, (std::array<QString, 6>{"5", "12", "23", "34", "45", "7"}));

    const LookupResult byText = db.store.FetchDrawingByDateText(QStringLiteral("9/6/2003"), QStringLiteral("M/d/yyyy"));
    ASSERT_TRUE(byText.found());
    EXPECT_EQ(byText.balls, found.balls);
}

TEST(DrawingStore, TextThatNamesNoDrawingIsNotFound)
{
    TestDatabase db({Sep6});
    for (const char *text : {"Never", "", "12/30/1899", "9/7/2003", "9/6/2003' OR 1=1 --", "#9/6/2003#"}) {
        const LookupResult r = db.store.FetchDrawingByDateText(QString::fromLatin1(text), QStringLiteral("M/d/yyyy"));
        EXPECT_EQ(r.status, LookupResult::Status::NotFound) << text;
    }
    EXPECT_EQ(rowCount(db.store), 1);
}

TEST(DrawingStore, AppendKeepsTheDatabaseBeforeItAsBackup)
{
    TestDatabase db({Sep6});
    const QByteArray before = fileBytes(db.store.path());
    QString error;
    ASSERT_TRUE(db.store.AppendDrawing(Sep10, &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(db.store.backupPath()), before);
    EXPECT_EQ(rowCount(db.store), 2);
    EXPECT_TRUE(db.store.FindDrawingOnDate(Sep10.gameDate).found());

    // The next append replaces the backup with the database holding both.
    const QByteArray afterFirst = fileBytes(db.store.path());
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing(QDate(2003, 9, 13), {1, 2, 3, 4, 6}, 1), &error));
    EXPECT_EQ(fileBytes(db.store.backupPath()), afterFirst);
}

TEST(DrawingStore, MissingFileIsReportedAndNeverCreated)
{
    TestDatabase db({}, false);
    QString error;
    EXPECT_FALSE(db.store.ScanDrawings([](const StoredRow &) {}, &error));
    EXPECT_TRUE(error.contains("Powerball.db")) << error.toStdString();
    EXPECT_FALSE(db.store.AppendDrawing(Sep6, &error));
    EXPECT_EQ(db.store.FindDrawingOnDate(Sep6.gameDate).status, LookupResult::Status::Failed);
    EXPECT_FALSE(db.store.exists());
    EXPECT_FALSE(QFile::exists(db.store.backupPath()));
}

TEST(DrawingStore, DamagedFilesAreReportedAndLeftAlone)
{
    struct Case {
        const char *name;
        QByteArray content;
        const char *reasonPart;
    };
    const Case cases[] = {
        {"text file", "this is not a database\n", "not a readable drawing database"},
        {"empty file", "", "no table GameData"},
    };
    for (const Case &c : cases) {
        TestDatabase db({}, false);
        QFile f(db.store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        QString error;
        EXPECT_FALSE(db.store.ScanDrawings([](const StoredRow &) {}, &error)) << c.name;
        EXPECT_TRUE(error.contains(c.reasonPart)) << c.name << ": " << error.toStdString();
        EXPECT_FALSE(db.store.AppendDrawing(Sep6, &error)) << c.name;
        EXPECT_EQ(fileBytes(db.store.path()), c.content) << c.name;
        EXPECT_FALSE(QFile::exists(db.store.backupPath())) << c.name;
    }
}

// Runs `append` with the folder's write permission taken away. Root ignores folder
// modes, so as root the append runs in a child process as the user nobody.
bool appendWithoutFolderWrites(const QString &folder, const std::function<bool(QString *)> &append, QString *error)
{
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto readOnly = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther |
                          QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    QFile::setPermissions(folder, readOnly);
    bool appended = false;
    if (geteuid() != 0) {
        appended = append(error);
    } else {
        int pipeFds[2];
        if (pipe(pipeFds) != 0)
            return true; // reported as a failed expectation by the caller
        const pid_t child = fork();
        if (child == 0) {
            close(pipeFds[0]);
            if (setgid(65534) != 0 || setuid(65534) != 0)
                _exit(2);
            QString childError;
            const bool ok = append(&childError);
            const QByteArray text = childError.toUtf8();
            [[maybe_unused]] const auto written = write(pipeFds[1], text.constData(), static_cast<size_t>(text.size()));
            _exit(ok ? 1 : 0);
        }
        close(pipeFds[1]);
        QByteArray text;
        char buffer[512];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        appended = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        *error = QString::fromUtf8(text);
    }
    QFile::setPermissions(folder, owner);
    return appended;
}

TEST(DrawingStore, FailedBackupAppendsNothingAndKeepsThePreviousBackup)
{
    TestDatabase db({Sep6});
    ASSERT_TRUE(db.store.AppendDrawing(Sep10, nullptr));
    const QByteArray previousBackup = fileBytes(db.store.backupPath());
    const QByteArray before = fileBytes(db.store.path());
    // The database itself stays writable; only its folder (where the backup goes) is not.
    QFile::setPermissions(db.store.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                               QFileDevice::WriteOther);

    QString error;
    const bool appended = appendWithoutFolderWrites(
        db.dir.path(),
        [&](QString *e) {
            return db.store.AppendDrawing(makeDrawing(QDate(2003, 9, 13), {1, 2, 3, 4, 6}, 1), e);
        },
        &error);

    EXPECT_FALSE(appended);
    EXPECT_TRUE(error.contains("Powerball.bak")) << error.toStdString();
    EXPECT_EQ(fileBytes(db.store.path()), before);
    EXPECT_EQ(fileBytes(db.store.backupPath()), previousBackup);
}

TEST(DrawingStore, BackupThatCannotBeReplacedAppendsNothing)
{
    // A folder in the way of the backup fails the copy for any user, root included.
    TestDatabase db({Sep6});
    ASSERT_TRUE(QDir(db.dir.path()).mkdir(QStringLiteral("Powerball.bak")));
    const QByteArray before = fileBytes(db.store.path());
    QString error;
    EXPECT_FALSE(db.store.AppendDrawing(Sep10, &error));
    EXPECT_TRUE(error.contains("Powerball.bak")) << error.toStdString();
    EXPECT_EQ(fileBytes(db.store.path()), before);
    EXPECT_EQ(rowCount(db.store), 1);
}

TEST(DrawingStore, ReadOnlyDatabaseAppendsNothingAndKeepsTheBackup)
{
    TestDatabase db({Sep6});
    ASSERT_TRUE(db.store.AppendDrawing(Sep10, nullptr));
    const QByteArray previousBackup = fileBytes(db.store.backupPath());
    {
        // A write version above 2 in the file header makes SQLite refuse every write, for
        // any user (file modes do not bind root).
        QFile f(db.store.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite) && f.seek(18));
        ASSERT_EQ(f.write(QByteArray(1, '\x03')), 1);
    }
    const QByteArray before = fileBytes(db.store.path());
    QString error;
    EXPECT_FALSE(db.store.AppendDrawing(makeDrawing(QDate(2003, 9, 13), {1, 2, 3, 4, 6}, 1), &error));
    EXPECT_TRUE(error.contains("read-only")) << error.toStdString();
    EXPECT_EQ(fileBytes(db.store.path()), before);
    EXPECT_EQ(fileBytes(db.store.backupPath()), previousBackup);
}

TEST(DrawingStore, ADatabaseLockedByAnotherProgramIsInUseNotUnreadable)
{
    TestDatabase db({Sep6});
    ASSERT_TRUE(db.store.AppendDrawing(Sep10, nullptr));
    const QByteArray previousBackup = fileBytes(db.store.backupPath());
    const QByteArray before = fileBytes(db.store.path());
    const QString inUse = QStringLiteral("The drawing database \"%1\" is in use by another program. Try again in a "
                                         "moment.")
                              .arg(db.store.path());

    // EXCLUSIVE keeps readers out too; IMMEDIATE only other writers.
    for (const char *lock : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        SQLite::Database other(QFile::encodeName(db.store.path()).toStdString(), SQLite::OPEN_READWRITE);
        other.exec(lock);
        QString error;
        EXPECT_FALSE(db.store.AppendDrawing(makeDrawing(QDate(2003, 9, 13), {1, 2, 3, 4, 6}, 1), &error));
        EXPECT_EQ(error, inUse);
        if (QByteArray(lock) == "BEGIN EXCLUSIVE") {
            error.clear();
            EXPECT_FALSE(db.store.ScanDrawings([](const StoredRow &) {}, &error));
            EXPECT_EQ(error, inUse);
        }
        other.exec("ROLLBACK");
    }
    EXPECT_EQ(fileBytes(db.store.path()), before);
    EXPECT_EQ(fileBytes(db.store.backupPath()), previousBackup);
}

TEST(DrawingStore, BackupOfAWriteAheadLogDatabaseHoldsEveryCommittedRow)
{
    TestDatabase db({Sep6});
    // Another program switched the file to WAL and still holds it open, so its committed
    // row lives in the log, not yet in the database file.
    SQLite::Database other(QFile::encodeName(db.store.path()).toStdString(), SQLite::OPEN_READWRITE);
    other.exec("PRAGMA journal_mode=WAL");
    other.exec("INSERT INTO GameData VALUES ('2003-09-10', 1, 2, 3, 4, 5, 42)");

    QString error;
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing(QDate(2003, 9, 13), {1, 2, 3, 4, 6}, 1), &error))
        << error.toStdString();
    EXPECT_EQ(rowCount(DrawingStore(db.store.backupPath())), 2);
    EXPECT_EQ(rowCount(db.store), 3);
}

TEST(DrawingStore, FetchReadsTheLocalesOwnDigits)
{
    TestDatabase db({Sep6});
    const QLocale arabic(QLocale::Arabic, QLocale::Egypt);
    const QString text = arabic.toString(Sep6.gameDate, QStringLiteral("d/M/yyyy"));
    EXPECT_TRUE(db.store.FetchDrawingByDateText(text, QStringLiteral("d/M/yyyy"), arabic).found())
        << text.toStdString();
}

TEST(DrawingStore, BundledHistoryIsTheRealDrawings)
{
    const QVector<Drawing> history = bundledHistory();
    ASSERT_EQ(history.size(), 817);
    EXPECT_EQ(history.front(), makeDrawing(QDate(1997, 11, 1), {37, 28, 33, 22, 25}, 20));
    EXPECT_EQ(history.back().gameDate, QDate(2005, 8, 27));

    TestDatabase db(history);
    EXPECT_EQ(rowCount(db.store), 817);
    QVector<Drawing> read;
    ASSERT_TRUE(db.store.readAll(&read, nullptr));
    EXPECT_EQ(read, history);
}

TEST(DrawingStore, CreatingBesideAnOldBackupKeepsThatBackup)
{
    TestDatabase db({Sep6, Sep10});
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing(QDate(2003, 9, 13), {1, 2, 3, 4, 6}, 1), nullptr));
    const QByteArray oldBackup = fileBytes(db.store.backupPath());
    QFile::remove(db.store.path()); // the database is lost; its backup is the user's history

    QString kept;
    ASSERT_TRUE(db.store.create({Sep6}, nullptr, &kept));
    EXPECT_EQ(kept, db.store.backupPath() + ".1");
    EXPECT_EQ(fileBytes(kept), oldBackup);
    ASSERT_TRUE(db.store.AppendDrawing(Sep10, nullptr));
    EXPECT_EQ(fileBytes(kept), oldBackup);
    EXPECT_EQ(rowCount(DrawingStore(kept)), 2);
}

TEST(DrawingStore, ReadAllCountsTheRowsItLeavesOut)
{
    TestDatabase db({Sep10, Sep6});
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2003-09-13', 1, NULL, 3, 4, 5, 1);"
                             "INSERT INTO GameData VALUES ('not a date', 1, 2, 3, 4, 5, 1);");
    QVector<Drawing> read;
    int unreadable = -1;
    ASSERT_TRUE(db.store.readAll(&read, nullptr, &unreadable));
    EXPECT_EQ(read, (QVector<Drawing>{Sep6, Sep10})); // oldest first
    EXPECT_EQ(unreadable, 2);
}

TEST(DrawingStore, AFullDatabaseTakesNoFurtherDrawing)
{
    TestDatabase db;
    execSql(db.store.path(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32766) "
                             "INSERT INTO GameData SELECT '1998-01-03', 1, 2, 3, 4, 5, 6 FROM n");
    QString error;
    ASSERT_TRUE(db.store.AppendDrawing(Sep6, &error)) << error.toStdString(); // the 32,767th
    const QByteArray full = fileBytes(db.store.path());
    const QByteArray backup = fileBytes(db.store.backupPath());

    EXPECT_FALSE(db.store.AppendDrawing(Sep10, &error));
    EXPECT_EQ(error, QStringLiteral("The drawing database \"%1\" would hold 32768 drawings; the history can count at "
                                    "most 32,767.")
                         .arg(db.store.path()));
    EXPECT_EQ(fileBytes(db.store.path()), full);
    EXPECT_EQ(fileBytes(db.store.backupPath()), backup);
}

TEST(DrawingStore, LookUpsGiveTheAddOnsTheHistoryShows)
{
    // 2021-08-23 has its multiplier (3x) published; the Double Play drawing is only stored.
    Drawing monday = makeDrawing(QDate(2021, 8, 23), {17, 36, 47, 60, 61}, 15);
    monday.addOns.doublePlay = DoublePlayNumbers{{1, 2, 3, 4, 5}, 6};
    Drawing stored = makeDrawing(QDate(2024, 1, 10), {1, 2, 3, 4, 5}, 6);
    stored.addOns.powerPlay = 4;
    const Drawing none = makeDrawing(QDate(2024, 1, 13), {1, 2, 3, 4, 6}, 7);
    TestDatabase db({monday, stored, none, Sep6});

    const LookupResult found = db.store.FindDrawingOnDate(monday.gameDate);
    ASSERT_TRUE(found.found());
    EXPECT_EQ(found.gameDate, monday.gameDate);
    EXPECT_EQ(found.addOns.powerPlay, 3);
    EXPECT_EQ(found.addOns.doublePlay, monday.addOns.doublePlay);
    EXPECT_EQ(db.store.FetchDrawingByDateText("1/10/2024", "M/d/yyyy").addOns, stored.addOns);
    EXPECT_TRUE(db.store.FindDrawingOnDate(none.gameDate).addOns.isEmpty());

    // A stored multiplier that breaks its date's rules is not shown; the published one is.
    execSql(db.store.path(), "UPDATE DrawingAddOns SET PowerPlay = 'abc' WHERE GameDate = '2021-08-23'");
    execSql(db.store.path(), "UPDATE DrawingAddOns SET PowerPlay = 7 WHERE GameDate = '2024-01-10'");
    EXPECT_EQ(db.store.FindDrawingOnDate(monday.gameDate).addOns.powerPlay, 3);
    EXPECT_TRUE(db.store.FindDrawingOnDate(stored.gameDate).addOns.isEmpty());
}
