#include "fakes/TestDatabase.h"
#include "store/BundledHistory.h"
#include "store/DrawingCsv.h"
#include "store/DrawingHistory.h"
#include "store/DrawingImport.h"

#include <QFile>
#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

const QDate Today(2026, 8, 20);

QVector<Drawing> stored(const DrawingStore &store)
{
    QVector<Drawing> drawings;
    EXPECT_TRUE(store.readAll(&drawings, nullptr));
    return drawings;
}

Drawing with(Drawing d, int multiplier, std::optional<DoublePlayNumbers> doublePlay = {})
{
    d.addOns = {multiplier, doublePlay};
    return d;
}

// GameData as a version of the program from before the add-ons reads it.
QStringList gameDataRows(const QString &path)
{
    SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, "SELECT GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall FROM GameData");
    QStringList rows;
    while (q.executeStep()) {
        QStringList values;
        for (int k = 0; k < 7; ++k)
            values << QString::fromStdString(q.getColumn(k).getString());
        rows << values.join(u',');
    }
    return rows;
}

// 2026-06-03: 14 16 38 55 64, Powerball 12; Power Play 3x; Double Play 26 28 31 56 64, 13.
const Drawing Jun3 = makeDrawing(QDate(2026, 6, 3), {14, 16, 38, 55, 64}, 12);
const DoublePlayNumbers Jun3DoublePlay{{26, 28, 31, 56, 64}, 13};
const Drawing Aug8 = makeDrawing(QDate(2026, 8, 8), {2, 21, 30, 45, 69}, 18);

} // namespace

TEST(DrawingAddOns, AddOnsThatBreakTheirDatesRulesRefuseTheRow)
{
    const QByteArray header = "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay,DPBall1,DPBall2,DPBall3,"
                              "DPBall4,DPBall5,DPPowerBall\n";
    struct Case {
        const char *row;
        const char *problem;
    };
    const Case cases[] = {
        {"2026-08-08,2,21,30,45,69,18,7,,,,,,", "the Power Play multiplier is 7, not one of 2, 3, 4, 5 and 10"},
        {"2003-01-04,1,2,3,4,5,6,6,,,,,,", "the Power Play multiplier is 6, not one of 2, 3, 4 and 5"},
        {"2001-03-10,1,2,3,4,5,6,7,,,,,,", "the Power Play multiplier is 7, not one of 1, 2, 3, 4 and 5"},
        {"2026-08-08,2,21,30,45,69,18,1,,,,,,",
         "the Power Play multiplier is 1, but 1x was drawn only from 2001-03-07 to 2002-10-05"},
        {"2002-10-09,1,2,3,4,5,6,1,,,,,,",
         "the Power Play multiplier is 1, but 1x was drawn only from 2001-03-07 to 2002-10-05"},
        {"2006-03-08,1,2,3,4,5,6,10,,,,,,", "the Power Play multiplier is 10, but 10x was first drawn on 2006-03-11"},
        {"2026-08-08,2,21,30,45,69,18,0,,,,,,", "PowerPlay \"0\" is not a Power Play multiplier"},
        {"2000-11-01,1,2,3,4,5,6,2,,,,,,",
         "a Power Play multiplier is given for 2000-11-01, before Power Play began on "
         "2001-03-07"},
        {"2013-01-02,1,2,3,4,5,6,2,,,,,,", "a Power Play multiplier is given for 2013-01-02, but none was drawn from "
                                           "2012-01-18 to 2014-01-18"},
        {"2021-08-21,1,2,3,4,5,6,2,1,2,3,4,5,6", "Double Play numbers are given for 2021-08-21, before Double Play "
                                                 "began on 2021-08-23"},
        {"2026-08-08,2,21,30,45,69,18,2,1,2,3,4,70,6",
         "in the Double Play drawing, white ball 5 is 70, not a number from 1 to 69"},
        {"2026-08-08,2,21,30,45,69,18,2,1,2,3,4,4,6", "in the Double Play drawing, white ball 5 repeats 4"},
        {"2026-08-08,2,21,30,45,69,18,2,1,2,3,4,5,27",
         "in the Double Play drawing, the Powerball is 27, not a number from 1 to 26"},
        {"2026-08-08,2,21,30,45,69,18,2,1,2,3,,5,6", "DPBall4 is empty"},
        {"2026-08-08,2,21,30,45,69,18,2x2,,,,,,", "PowerPlay \"2x2\" is not a Power Play multiplier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        TestDatabase db({Jun3});
        const QByteArray before = fileBytes(db.store.path());
        const QString file = writeFile(db, "bad.csv", header + c.row + "\n");
        const ImportResult result = importDrawings(db.store, {file}, Today);
        EXPECT_FALSE(result.ok);
        ASSERT_EQ(result.problems.size(), 1);
        EXPECT_EQ(result.problems[0].text(), file + ", line 2: " + c.problem);
        EXPECT_EQ(fileBytes(db.store.path()), before);
    }
    // 1x and 10x at the ends of the spans they were drawn in.
    for (const char *row : {"2001-03-07,1,2,3,4,5,6,1", "2002-10-05,1,2,3,4,5,6,1", "2006-03-11,1,2,3,4,5,6,10",
                            "2026-08-08,2,21,30,45,69,18,10"}) {
        SCOPED_TRACE(row);
        TestDatabase db;
        const QString file =
            writeFile(db, "good.csv", QByteArray("GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n") + row);
        const ImportResult result = importDrawings(db.store, {file}, Today);
        EXPECT_TRUE(result.ok) << result.summary().toStdString();
    }
}

TEST(DrawingAddOns, ThePublishedAddOnsMeetTheirRules)
{
    int multipliers = 0;
    for (const Drawing &d : bundledDrawings(BundledHistory::Whole)) {
        EXPECT_EQ(addOnsProblem(d), QString()) << d.gameDate.toString(Qt::ISODate).toStdString();
        multipliers += d.addOns.powerPlay != 0;
    }
    EXPECT_EQ(multipliers, 2702);
}

TEST(DrawingAddOns, ImportAddsWhatTheStoreLacksAndRefusesWhatDisagrees)
{
    TestDatabase db({Jun3, makeDrawing(QDate(2026, 8, 5), {14, 20, 59, 60, 61}, 25)});
    // New York's file knows the multiplier and the Double Play of a stored drawing (whites
    // in another order), and a new drawing with its multiplier.
    const QString ny = writeFile(db, "ny.csv",
                                 "Draw Date,Winning Numbers,Multiplier,double_play_winning_numbers\n"
                                 "08/08/2026,02 21 30 45 69 18,3,\n"
                                 "06/03/2026,64 16 38 55 14 12,3,26 28 31 56 64 13\n");
    const ImportResult added = importDrawings(db.store, {ny}, Today);
    ASSERT_TRUE(added.ok) << added.summary().toStdString();
    EXPECT_EQ(added.added, 1);
    EXPECT_EQ(added.addOnsAdded, 1);
    EXPECT_EQ(added.summary(),
              QStringLiteral("Added 1 drawing to \"%1\". Skipped 1 drawing already stored. Added the Power Play or "
                             "Double Play numbers of 1 drawing already stored.")
                  .arg(db.store.path()));
    const QVector<Drawing> after = stored(db.store);
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0], with(Jun3, 3, Jun3DoublePlay));
    EXPECT_EQ(after[2], with(Aug8, 3));

    // A second file that disagrees on a stored multiplier, or two rows of the input that
    // disagree, import nothing.
    const QByteArray before = fileBytes(db.store.path());
    const QString other = writeFile(db, "other.csv",
                                    "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n"
                                    "2026-08-08,2,21,30,45,69,18,2\n");
    const ImportResult conflict = importDrawings(db.store, {other}, Today);
    EXPECT_FALSE(conflict.ok);
    ASSERT_EQ(conflict.conflicts.size(), 1);
    EXPECT_EQ(conflict.conflicts[0].text(), other + ", line 2: the drawing of 2026-08-08 here has the Power Play "
                                                    "multiplier 2x, not 3x stored for that date");
    const QString twice = writeFile(db, "twice.csv",
                                    "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n"
                                    "2026-08-10,7,16,38,52,64,26,2\n"
                                    "2026-08-10,7,16,38,52,64,26,4\n");
    const ImportResult repeated = importDrawings(db.store, {twice}, Today);
    EXPECT_FALSE(repeated.ok);
    ASSERT_EQ(repeated.problems.size(), 1);
    EXPECT_EQ(repeated.problems[0].text(), twice + ", line 3: the drawing of 2026-08-10 here has the Power Play "
                                                   "multiplier 4x, not 2x that twice.csv, line 2 gives it");
    EXPECT_EQ(fileBytes(db.store.path()), before);

    // What the store holds is what export writes.
    EXPECT_EQ(readDrawingsCsv(writeDrawingsCsv(after)).drawings, after);
}

TEST(DrawingAddOns, ADatabaseOfAnEarlierVersionGainsThePublishedAddOnsAndStaysReadable)
{
    // A database as an earlier version made it: GameData alone, the bundled history.
    const QVector<Drawing> history = bundledDrawings(BundledHistory::Whole);
    TestDatabase db(numbersOnly(history));
    execSql(db.store.path(), QStringLiteral("DROP TABLE DrawingAddOns"));
    const QStringList gameData = gameDataRows(db.store.path());
    ASSERT_EQ(tableNames(db.store.path()), QStringList{"GameData"});

    // Read as it is, the history knows the published add-ons of its drawings already.
    QString error;
    const auto read = DrawingHistory::read(db.store, &error);
    ASSERT_TRUE(read) << error.toStdString();
    EXPECT_EQ(read->addOnsOn(QDate(2026, 6, 3))->doublePlay, Jun3DoublePlay);
    EXPECT_EQ(read->addOnsOn(QDate(2026, 8, 5))->powerPlay, 2);
    EXPECT_EQ(read->addOnsOn(QDate(2012, 6, 2)), nullptr);           // no multiplier was drawn
    EXPECT_EQ(tableNames(db.store.path()), QStringList{"GameData"}); // reading writes nothing

    // The first write gains the table with them; GameData is as an earlier version wrote
    // it, but for the appended row.
    ASSERT_TRUE(db.store.upgrade(&error)) << error.toStdString();
    EXPECT_EQ(tableNames(db.store.path()), (QStringList{"DrawingAddOns", "GameData"}));
    EXPECT_EQ(gameDataRows(db.store.path()), gameData);
    const QVector<Drawing> after = stored(db.store);
    EXPECT_EQ(after, history);
    SQLite::Database sql(QFile::encodeName(db.store.path()).toStdString(), SQLite::OPEN_READONLY);
    EXPECT_EQ(sql.execAndGet("SELECT count(*) FROM DrawingAddOns").getInt(), 2702);
    EXPECT_EQ(sql.execAndGet("SELECT count(*) FROM DrawingAddOns WHERE DPBall1 IS NOT NULL").getInt(), 17);

    // A stored multiplier that breaks its rules is left out with its reason; the drawing
    // counts.
    execSql(db.store.path(), QStringLiteral("UPDATE DrawingAddOns SET PowerPlay = 9 WHERE GameDate = '2026-08-05'"));
    const auto bad = DrawingHistory::read(db.store, &error);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->size(), history.size());
    ASSERT_EQ(bad->addOnsLeftOut().size(), 1);
    EXPECT_EQ(bad->leftOutWarnings(), QStringList{"warning: the add-ons stored for 2026-08-05 are not counted: the "
                                                  "Power Play multiplier is 9, not one of 2, 3, 4, 5 and 10"});
    EXPECT_EQ(bad->addOnsOn(QDate(2026, 8, 5))->powerPlay, 2); // the published one stands in
}

TEST(DrawingAddOns, AnAddOnAgainstOneTheProgramShowsIsAConflictInEveryKindOfDatabase)
{
    // 2026-08-05 was published with Power Play 2x; these files say 3x.
    const Drawing aug5 = makeDrawing(QDate(2026, 8, 5), {14, 20, 59, 60, 61}, 25);
    const QByteArray own = "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n"
                           "2026-08-05,14,20,59,60,61,25,3\n";
    const QByteArray ny = "Draw Date,Winning Numbers,Multiplier\n08/05/2026,14 20 59 60 61 25,3\n";
    struct Case {
        const char *name;
        bool exists;      // the database is there before the import
        bool earlier;     // as a version before the add-ons made it
        const char *from; // where the 2x the conflict names comes from
    };
    const Case cases[] = {
        {"made by an import of the numbers alone", true, false, "published"},
        {"of an earlier version", true, true, "stored"},
        {"created by the import", false, false, "published"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db({aug5}, c.exists);
        if (c.earlier)
            execSql(db.store.path(), QStringLiteral("DROP TABLE DrawingAddOns"));
        const QByteArray before = fileBytes(db.store.path());
        const QString file = writeFile(db, "three.csv", own);
        const QString why =
            QStringLiteral("the drawing of 2026-08-05 here has the Power Play multiplier 3x, not 2x %1 for that date")
                .arg(QLatin1String(c.from));
        const ImportResult imported = importDrawings(db.store, {file}, Today);
        EXPECT_FALSE(imported.ok);
        ASSERT_EQ(imported.conflicts.size(), 1) << imported.summary().toStdString();
        EXPECT_EQ(imported.conflicts[0].text(), file + ", line 2: " + why);
        // The update reads what it downloads through the same import.
        const ImportResult updated = importDrawingsData(db.store, "data.ny.gov", ny, Today);
        ASSERT_EQ(updated.conflicts.size(), 1) << updated.summary().toStdString();
        EXPECT_EQ(updated.conflicts[0].text(), "data.ny.gov, line 2: " + why);
        EXPECT_EQ(fileBytes(db.store.path()), before);
        EXPECT_EQ(db.store.exists(), c.exists);
        if (!c.exists)
            continue;
        // Enter Results refuses it too, and the published 2x is still what the history shows.
        QString error;
        EXPECT_FALSE(db.store.AppendDrawing(with(aug5, 3), &error));
        EXPECT_EQ(error,
                  QStringLiteral("The drawing of 2026-08-05 has the Power Play multiplier 3x, not 2x %1 for that "
                                 "date in \"%2\".")
                      .arg(QLatin1String(c.from), db.store.path()));
        EXPECT_EQ(fileBytes(db.store.path()), before);
        const auto history = DrawingHistory::read(db.store, &error);
        ASSERT_TRUE(history) << error.toStdString();
        EXPECT_EQ(history->addOnsOn(aug5.gameDate)->powerPlay, 2);
        // The published 2x itself is no conflict.
        const ImportResult same =
            importDrawings(db.store, {writeFile(db, "two.csv", QByteArray(own).replace(",3\n", ",2\n"))}, Today);
        EXPECT_TRUE(same.ok) << same.summary().toStdString();
        EXPECT_EQ(DrawingHistory::read(db.store, &error)->addOnsOn(aug5.gameDate)->powerPlay, 2);
    }
}

TEST(DrawingAddOns, AStoredMultiplierThatIsNoneOfItsDatesIsLeftOutWithItsReason)
{
    // The stored PowerPlay as SQL, and the value the reason names.
    struct Case {
        const char *sql;
        const char *reason;
    };
    const Case cases[] = {
        {"99", "the Power Play multiplier is 99, not one of 2, 3, 4, 5 and 10"},
        {"'abc'", "the Power Play multiplier is abc, not one of 2, 3, 4, 5 and 10"},
        {"2.5", "the Power Play multiplier is 2.5, not one of 2, 3, 4, 5 and 10"},
        {"'2.5'", "the Power Play multiplier is 2.5, not one of 2, 3, 4, 5 and 10"},
        {"0", "the Power Play multiplier is 0, not one of 2, 3, 4, 5 and 10"},
        {"1", "the Power Play multiplier is 1, but 1x was drawn only from 2001-03-07 to 2002-10-05"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TestDatabase db({Aug8});
        execSql(db.store.path(),
                QStringLiteral("INSERT INTO DrawingAddOns (GameDate, PowerPlay) VALUES ('2026-08-08', %1)")
                    .arg(QLatin1String(c.sql)));
        QString error;
        const auto history = DrawingHistory::read(db.store, &error);
        ASSERT_TRUE(history) << error.toStdString();
        EXPECT_EQ(history->size(), 1);
        ASSERT_EQ(history->addOnsLeftOut().size(), 1);
        EXPECT_EQ(history->addOnsLeftOut()[0].reason, QString::fromUtf8(c.reason));
        EXPECT_EQ(history->addOnsOn(Aug8.gameDate), nullptr);
    }
}

TEST(DrawingAddOns, TheFirstAppendOfThisVersionUpgradesInItsTransaction)
{
    TestDatabase db(numbersOnly(bundledDrawings(BundledHistory::Whole)));
    execSql(db.store.path(), QStringLiteral("DROP TABLE DrawingAddOns"));
    const QByteArray before = fileBytes(db.store.path());
    QString error;
    ASSERT_TRUE(db.store.AppendDrawing(with(Aug8, 3), &error)) << error.toStdString();
    EXPECT_EQ(fileBytes(db.store.backupPath()), before); // the backup is the earlier version's file
    const QVector<Drawing> after = stored(db.store);
    EXPECT_EQ(after.back(), with(Aug8, 3));
    EXPECT_EQ(after[after.size() - 2].addOns.powerPlay, 2); // 2026-08-05, published
}

TEST(DrawingAddOns, AnyGameDataTheHistoryReadsGetsItsAddOns)
{
    // GameData as other tools make it: without a rowid, and dates with a time of day.
    struct Case {
        const char *name;
        const char *schema;
        const char *date;
    };
    const Case cases[] = {
        {"without rowid",
         "CREATE TABLE GameData (GameDate TEXT PRIMARY KEY, Ball1 INTEGER, Ball2 INTEGER, Ball3 INTEGER, Ball4 "
         "INTEGER, "
         "Ball5 INTEGER, PowerBall INTEGER) WITHOUT ROWID",
         "2026-08-05"},
        {"a time of day",
         "CREATE TABLE GameData (GameDate TEXT, Ball1 TEXT, Ball2 TEXT, Ball3 TEXT, Ball4 TEXT, Ball5 TEXT, "
         "PowerBall TEXT)",
         "2026-08-05 00:00:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase db({}, false);
        {
            SQLite::Database sql(QFile::encodeName(db.store.path()).toStdString(),
                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            sql.exec(c.schema);
            sql.exec(QStringLiteral("INSERT INTO GameData VALUES ('%1', 14, 20, 59, 60, 61, 25)")
                         .arg(QLatin1String(c.date))
                         .toStdString());
        }
        QString error;
        ASSERT_TRUE(db.store.upgrade(&error)) << error.toStdString();
        // The published 2x first; then a file's 2x again adds nothing, and a 3x conflicts.
        const auto history = DrawingHistory::read(db.store, &error);
        ASSERT_TRUE(history) << error.toStdString();
        ASSERT_EQ(history->size(), 1);
        EXPECT_EQ(history->addOnsOn(QDate(2026, 8, 5))->powerPlay, 2);
        EXPECT_EQ(stored(db.store).value(0).addOns.powerPlay, 2);
        const QString same = writeFile(db, "same.csv",
                                       "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n"
                                       "2026-08-05,14,20,59,60,61,25,2\n");
        const ImportResult again = importDrawings(db.store, {same}, Today);
        EXPECT_TRUE(again.ok) << again.summary().toStdString();
        EXPECT_EQ(again.addOnsAdded, 0);
        const QString other = writeFile(db, "other.csv",
                                        "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n"
                                        "2026-08-05,14,20,59,60,61,25,3\n");
        EXPECT_EQ(importDrawings(db.store, {other}, Today).conflicts.size(), 1);
    }
}

TEST(DrawingAddOns, ADateKeepsItsAddOnsAndADoublePlayInAnotherOrderIsTheSame)
{
    TestDatabase db({with(Jun3, 3, Jun3DoublePlay)});
    const QByteArray before = fileBytes(db.store.path());

    // Enter Results allows a second row for a date, but not other add-ons for it.
    QString error;
    EXPECT_FALSE(db.store.AppendDrawing(with(Jun3, 2), &error));
    EXPECT_EQ(error, QStringLiteral("The drawing of 2026-06-03 has the Power Play multiplier 2x, not 3x stored for "
                                    "that date in \"%1\".")
                         .arg(db.store.path()));
    EXPECT_EQ(fileBytes(db.store.path()), before);

    // The Double Play whites in another order are the same drawing: nothing to add, no
    // conflict.
    const QString reordered = writeFile(db, "reordered.csv",
                                        "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay,DPBall1,DPBall2,"
                                        "DPBall3,DPBall4,DPBall5,DPPowerBall\n"
                                        "2026-06-03,14,16,38,55,64,12,3,64,56,31,28,26,13\n");
    const ImportResult result = importDrawings(db.store, {reordered}, Today);
    EXPECT_TRUE(result.ok) << result.summary().toStdString();
    EXPECT_EQ(result.addOnsAdded, 0);
    EXPECT_TRUE(result.conflicts.isEmpty());
    EXPECT_EQ(fileBytes(db.store.path()), before);
}
