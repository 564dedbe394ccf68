#include "fakes/TestDatabase.h"
#include "store/DrawingCsv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

QByteArray fixture(const char *name)
{
    QFile f(QStringLiteral(QV_TEST_DATA "/import/") + QString::fromLatin1(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bundled drawings on the given dates, in that order, without their add-ons.
QVector<Drawing> bundledOn(const QVector<QDate> &dates)
{
    QVector<Drawing> out;
    const QVector<Drawing> all = bundledHistory();
    for (const QDate &date : dates)
        for (const Drawing &d : all)
            if (d.gameDate == date)
                out.push_back(d);
    return numbersOnly(out);
}

const Drawing Sep6 = makeDrawing(QDate(2003, 9, 6), {5, 12, 23, 34, 45}, 7);

} // namespace

TEST(DrawingCsv, ReadsEverySpellingOfTheFormats)
{
    struct Case {
        const char *name;
        QByteArray text;
    };
    const Case cases[] = {
        {"own format, LF", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2003-09-06,5,12,23,34,45,7\n"},
        {"no final line end", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2003-09-06,5,12,23,34,45,7"},
        {"BOM and CRLF",
         "\xEF\xBB\xBFGameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\r\n2003-09-06,5,12,23,34,45,7\r\n"},
        {"CR only", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\r2003-09-06,5,12,23,34,45,7\r"},
        {"M/D/YYYY", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n9/6/2003,5,12,23,34,45,7\n"},
        {"mdb-export, quoted",
         "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n\"09/06/03 00:00:00\",5,12,23,34,45,7\n"},
        {"mdb-export -Q", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n09/06/03 00:00:00,5,12,23,34,45,7\n"},
        {"short date column", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n\"09/06/03\",5,12,23,34,45,7\n"},
        {"ISO date and time",
         "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2003-09-06 00:00:00,5,12,23,34,45,7\n"},
        {"every field quoted, spaces", "\"GameDate\", \"Ball1\",\"Ball2\",\"Ball3\",\"Ball4\",\"Ball5\",\"PowerBall\"\n"
                                       " \"2003-09-06\" , \" 5\",\"12\",\"23\",\"34\",\"45\",\"7\"\n"},
        {"blank and empty lines",
         "\n  \nGameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n\n,,,,,,\n2003-09-06,5,12,23,34,45,7\n\n"},
        {"other order, case, extra column",
         "ID,powerball,GAMEDATE,Ball5,Ball4,Ball3,Ball2,Ball1,Notes\n"
         "17,7,2003-09-06,45,34,23,12,5,\"said \"\"lucky\"\", twice\nover two lines\"\n"},
    };
    for (const Case &c : cases) {
        const CsvDrawings read = readDrawingsCsv(c.text);
        EXPECT_TRUE(read.ok()) << c.name << ": " << read.fileError.toStdString();
        EXPECT_EQ(read.drawings, QVector<Drawing>{Sep6}) << c.name;
    }
}

TEST(DrawingCsv, TwoDigitYearsFallIn1930To2029)
{
    const CsvDrawings read = readDrawingsCsv("GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n"
                                             "\"11/01/97 00:00:00\",1,2,3,4,5,6\n"
                                             "\"01/05/00 00:00:00\",1,2,3,4,5,6\n"
                                             "\"12/29/29 00:00:00\",1,2,3,4,5,6\n"
                                             "\"01/02/30 00:00:00\",1,2,3,4,5,6\n");
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.drawings.size(), 4);
    EXPECT_EQ(read.drawings[0].gameDate, QDate(1997, 11, 1));
    EXPECT_EQ(read.drawings[1].gameDate, QDate(2000, 1, 5));
    EXPECT_EQ(read.drawings[2].gameDate, QDate(2029, 12, 29));
    EXPECT_EQ(read.drawings[3].gameDate, QDate(1930, 1, 2));
}

TEST(DrawingCsv, MdbExportFixturesReadAsTheirDrawings)
{
    // mdb-export's default output (dates quoted, "%x %X" in the C locale) and its -Q form.
    for (const char *name : {"mdb-export.csv", "mdb-export-noquote.csv", "spreadsheet.csv"}) {
        const CsvDrawings read = readDrawingsCsv(fixture(name));
        ASSERT_TRUE(read.ok()) << name << ": " << read.fileError.toStdString();
        ASSERT_GT(read.drawings.size(), 5) << name;
        QVector<QDate> dates;
        for (const Drawing &d : read.drawings)
            dates << d.gameDate;
        EXPECT_EQ(read.drawings, bundledOn(dates)) << name;
    }
    const CsvDrawings mdb = readDrawingsCsv(fixture("mdb-export.csv"));
    EXPECT_EQ(mdb.drawings.front().gameDate, QDate(1997, 11, 1));
    EXPECT_EQ(mdb.drawings.back().gameDate, QDate(2005, 7, 2));
    EXPECT_EQ(mdb.lines.front(), 2);
}

TEST(DrawingCsv, EveryBadRowIsListedWithItsLine)
{
    const QByteArray text = "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n" // 1
                            "2003-09-06,5,12,23,34,45,7\n"                       // 2
                            "2003-09-10,5,12,23,34,45\n"                         // 3
                            "2003-09-13,5,,23,34,45,7\n"                         // 4
                            "\n"                                                 // 5
                            "2003-02-30,5,12,23,34,x,7\n"                        // 6
                            "13/01/2003,5,12,23,34,45,7\n"                       // 7
                            "\"2003-09-17\"x,5,12,23,34,45,7\n"                  // 8
                            "2003-09-20,5,12,23,34,45,99999999999\n"             // 9
                            "2003-09-24,5,12,23,34,45,7\n"                       // 10
                            "\"2003-09-27,5,12,23,34,45,7\n"                     // 11
                            "2003-10-01,5,12,23,34,45,7\n";
    const CsvDrawings read = readDrawingsCsv(text);
    EXPECT_TRUE(read.fileError.isEmpty());
    EXPECT_EQ(read.lines, (QVector<int>{2, 10}));
    struct Expected {
        int line;
        const char *reasonPart;
    };
    const Expected expected[] = {
        {3, "the row has 6 fields; the header has 7"},
        {4, "Ball2 is empty"},
        {6, "GameDate \"2003-02-30\" is not a date"},
        {7, "GameDate \"13/01/2003\" is not a date"},
        {8, "field 1 has text after its closing quote"},
        {9, "PowerBall \"99999999999\" is not a whole number"},
        {11, "a quoted field is not closed"},
    };
    ASSERT_EQ(read.rowErrors.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(read.rowErrors[i].line, expected[i].line);
        EXPECT_TRUE(read.rowErrors[i].reason.contains(QString::fromUtf8(expected[i].reasonPart)))
            << read.rowErrors[i].reason.toStdString();
    }
    // Both problems of line 6 are named.
    EXPECT_TRUE(read.rowErrors[2].reason.contains("Ball5 \"x\" is not a whole number"));

    QVector<Drawing> untouched{Sep6};
    QString error;
    EXPECT_FALSE(parseDrawingsCsv(text, &untouched, &error));
    EXPECT_TRUE(error.startsWith("line 3: ")) << error.toStdString();
    EXPECT_EQ(untouched, QVector<Drawing>{Sep6});
}

TEST(DrawingCsv, InputThatIsNoDrawingCsvGetsOneClearError)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *reasonPart;
    };
    const Case cases[] = {
        {"empty", "", "the file is empty"},
        {"blank", "\xEF\xBB\xBF \r\n\n", "the file is empty"},
        {"binary", QByteArray("GameDate,Ball1\n\x01\x00\x02", 18), "not a text file"},
        {"UTF-16", "\xFF\xFEG\0a\0m\0e\0", "UTF-16"},
        {"Latin-1", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2003-09-06,5,12,23,34,45,7 caf\xE9\n",
         "not UTF-8 text (line 2"},
        {"Access file", QByteArray("\x00\x01\x00\x00Standard Jet DB\x00\x01\x00\x00\x00", 24), "Access database"},
        {"SQLite file", QByteArray("SQLite format 3\x00\x10\x00", 18), "SQLite database"},
        {"no header", "2003-09-06,5,12,23,34,45,7\n",
         "fits none of the kinds of file the program reads (the program's own CSV, New York State open data"},
        {"other CSV", "Name,Score\nAnn,12\n", "fits none of the kinds of file"},
        {"semicolons, no format", "Name;Score\nAnn;12\n", "fits none of the kinds of file"},
        {"column twice", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,ball1\n", "names the column Ball1 twice"},
        {"unclosed quote in header", "\"GameDate,Ball1\n", "not closed"},
    };
    for (const Case &c : cases) {
        const CsvDrawings read = readDrawingsCsv(c.bytes);
        EXPECT_TRUE(read.fileError.contains(QString::fromUtf8(c.reasonPart)))
            << c.name << ": " << read.fileError.toStdString();
        EXPECT_TRUE(read.drawings.isEmpty() && read.rowErrors.isEmpty()) << c.name;
    }
}

TEST(DrawingCsv, WriteReadRoundTripKeepsEveryDrawing)
{
    EXPECT_EQ(writeDrawingsCsv({Sep6, makeDrawing(QDate(1997, 11, 1), {37, 28, 33, 22, 25}, 20)}),
              "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n"
              "2003-09-06,5,12,23,34,45,7\n"
              "1997-11-01,37,28,33,22,25,20\n");
    EXPECT_EQ(writeDrawingsCsv({}), "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n");

    const QVector<Drawing> history = bundledHistory();
    const CsvDrawings read = readDrawingsCsv(writeDrawingsCsv(history));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.drawings, history);
    EXPECT_TRUE(readDrawingsCsv(writeDrawingsCsv({})).ok());
}

TEST(DrawingCsv, PublishedResultFilesReadAsTheirDrawings)
{
    // Rows as the files hold them (any date order), drawings as stored, with the
    // multiplier and the Double Play drawing where the file has them; other columns are
    // ignored.
    const Drawing oct3 = makeDrawing(QDate(2015, 10, 3), {6, 26, 33, 44, 46}, 4);
    const Drawing oct7 = makeDrawing(QDate(2015, 10, 7), {18, 30, 40, 48, 52}, 9);
    const auto with = [](Drawing d, int multiplier, std::optional<DoublePlayNumbers> doublePlay = {}) {
        d.addOns = {multiplier, doublePlay};
        return d;
    };
    const Drawing oct7pp = with(oct7, 3);
    const Drawing jun3 =
        with(makeDrawing(QDate(2026, 6, 3), {14, 16, 38, 55, 64}, 12), 3, DoublePlayNumbers{{26, 28, 31, 56, 64}, 13});
    const Drawing oct10 = makeDrawing(QDate(2015, 10, 10), {12, 27, 29, 43, 68}, 1);
    const Drawing feb3 = makeDrawing(QDate(2010, 2, 3), {17, 22, 36, 37, 52}, 24);
    const Drawing jan18 = makeDrawing(QDate(2012, 1, 18), {6, 29, 34, 44, 50}, 28);
    const Drawing aug23 = makeDrawing(QDate(2021, 8, 23), {17, 36, 47, 60, 61}, 15);
    const Drawing aug3 = makeDrawing(QDate(2026, 8, 3), {8, 30, 41, 48, 54}, 4);
    const Drawing aug5 = makeDrawing(QDate(2026, 8, 5), {14, 20, 59, 60, 61}, 25);
    struct Case {
        const char *file;
        QString format;
        QVector<Drawing> drawings;
        QVector<int> lines;
    };
    const Case cases[] = {
        {"ny-open-data.csv", "New York State open data", {oct10, feb3, oct7pp, jan18}, {2, 3, 4, 5}},
        {"ny-open-data-quoted.csv", "New York State open data", {aug5, aug23, aug3, jun3}, {2, 3, 4, 5}},
        {"texas-powerball.csv", "Texas Lottery powerball.csv", {feb3, jan18, oct7pp, aug23}, {1, 2, 3, 4}},
        {"results-site.csv", "results site CSV", {oct7pp, oct10, aug5}, {2, 3, 4}},
        {"numbered-columns.csv", "numbered columns (draw_date,n1..n5,bonus)", {with(aug5, 2), with(aug3, 2)}, {2, 3}},
        {"texas-with-header.csv", "Texas Lottery powerball.csv", {feb3, jan18}, {2, 3}},
        // Newest first, whites in drawn order, with and without the header and Power Play.
        {"results-site-text.txt",
         "results site text",
         {with(makeDrawing(QDate(2005, 8, 27), {8, 39, 31, 44, 22}, 11), 5),
          with(makeDrawing(QDate(2005, 8, 24), {35, 9, 26, 11, 51}, 32), 5),
          with(makeDrawing(QDate(2005, 8, 20), {27, 13, 28, 29, 49}, 36), 4),
          with(makeDrawing(QDate(2005, 8, 17), {8, 43, 53, 30, 3}, 15), 5)},
         {2, 3, 4, 6}},
        {"results-site-text-no-pp.txt",
         "results site text",
         {makeDrawing(QDate(1998, 1, 10), {17, 9, 7, 44, 20}, 25),
          makeDrawing(QDate(1998, 1, 7), {18, 4, 30, 37, 3}, 23), makeDrawing(QDate(1998, 1, 3), {4, 9, 27, 7, 32}, 6)},
         {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const CsvDrawings read = readDrawingsCsv(fixture(c.file));
        ASSERT_TRUE(read.ok()) << read.fileError.toStdString()
                               << (read.rowErrors.isEmpty() ? "" : read.rowErrors[0].reason.toStdString());
        EXPECT_EQ(read.format, c.format);
        EXPECT_EQ(read.drawings, c.drawings);
        EXPECT_EQ(read.lines, c.lines);
    }
    // Our own format holds the same drawing as every other format, add-ons and all.
    EXPECT_EQ(readDrawingsCsv(writeDrawingsCsv({oct3})).format, "the program's own CSV");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(readDrawingsCsv(writeDrawingsCsv(c.drawings)).drawings, c.drawings);
    }
}

TEST(DrawingCsv, BadRowsOfThePublishedFormatsNameTheirProblem)
{
    struct Case {
        const char *name;
        QByteArray text;
        const char *reason; // of the row on line 2 (line 1 for Texas)
    };
    const Case cases[] = {
        {"NY, five numbers", "Draw Date,Winning Numbers,Multiplier\n10/07/2015,18 30 40 48 52,3\n",
         "Winning Numbers \"18 30 40 48 52\" does not hold 6 numbers separated by spaces"},
        {"NY, a letter", "Draw Date,Winning Numbers,Multiplier\n10/07/2015,18 30 4O 48 52 09,3\n",
         "Winning Numbers (number 3) \"4O\" is not a whole number"},
        {"NY, bad date", "Draw Date,Winning Numbers,Multiplier\n10/32/2015,18 30 40 48 52 09,3\n",
         "Draw Date \"10/32/2015\" is not a date (MM/DD/YYYY)"},
        {"NY, missing field", "Draw Date,Winning Numbers,Multiplier\n10/07/2015,18 30 40 48 52 09\n",
         "the row has 2 fields; the header has 3"},
        {"results site, commas", "date,white_balls,red_ball,power_play\n10/07/2015,18|30|40|48,9,3X\n",
         "white_balls \"18|30|40|48\" does not hold 5 numbers separated by \"|\""},
        {"results site, empty red ball", "date,white_balls,red_ball,power_play\n10/07/2015,18|30|40|48|52,,3X\n",
         "red_ball is empty"},
        {"Texas, no such date", "Powerball,2,30,2010,17,22,36,37,52,24,\n", "2/30/2010 is not a date"},
        {"Texas, white ball", "Powerball,2,3,2010,17,22,x,37,52,24,\n", "white ball 3 \"x\" is not a whole number"},
        {"results text, six values", "Draw Date WB1 WB2 WB3 WB4 WB5 PB PP\n08/27/2005  08 39 31 44 22\n",
         "the line has 6 values; a results line has a date, five white balls, the Powerball and perhaps the Power "
         "Play"},
        {"results text, Power Play", "Draw Date WB1 WB2 WB3 WB4 WB5 PB PP\n08/27/2005  08 39 31 44 22 11 five\n",
         "the Power Play \"five\" is not a multiplier"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvDrawings read = readDrawingsCsv(c.text);
        ASSERT_TRUE(read.fileError.isEmpty()) << read.fileError.toStdString();
        ASSERT_EQ(read.rowErrors.size(), 1);
        EXPECT_EQ(read.rowErrors[0].reason, QString::fromUtf8(c.reason));
    }
    // A Texas file is known by its rows; a stray row of another game is a bad row.
    const CsvDrawings texas = readDrawingsCsv("Powerball,2,3,2010,17,22,36,37,52,24,\n"
                                              "Mega Millions,2,5,2010,1,2,3,4,5,6,\n");
    ASSERT_EQ(texas.rowErrors.size(), 1);
    EXPECT_EQ(texas.rowErrors[0].line, 2);
    EXPECT_EQ(texas.rowErrors[0].reason, "the row does not start with \"Powerball\"");
}

TEST(DrawingCsv, AMultiplierOfZeroIsABadRowButTheResultsSitesZeroXIsNone)
{
    struct Case {
        const char *name;
        QByteArray text;
        const char *reason; // of the row on line 2 (line 1 for Texas); empty: read, without a multiplier
    };
    const Case cases[] = {
        {"own", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,PowerPlay\n2026-08-05,14,20,59,60,61,25,0\n",
         "PowerPlay \"0\" is not a Power Play multiplier"},
        {"New York", "Draw Date,Winning Numbers,Multiplier\n08/05/2026,14 20 59 60 61 25,0\n",
         "Multiplier \"0\" is not a Power Play multiplier"},
        {"Texas", "Powerball,8,5,2026,14,20,59,60,61,25,0\n", "the Power Play \"0\" is not a Power Play multiplier"},
        {"numbered columns", "draw_date,n1,n2,n3,n4,n5,bonus,multiplier\n2026-08-05,14,20,59,60,61,25,0\n",
         "multiplier \"0\" is not a Power Play multiplier"},
        {"results text", "08/05/2026  14 20 59 60 61 25 0\n", "the Power Play \"0\" is not a multiplier"},
        {"results site", "date,white_balls,red_ball,power_play\n08/05/2026,14|20|59|60|61,25,0\n",
         "power_play \"0\" is not a Power Play multiplier"},
        {"results site, 0X", "date,white_balls,red_ball,power_play\n08/05/2026,14|20|59|60|61,25,0X\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CsvDrawings read = readDrawingsCsv(c.text);
        ASSERT_TRUE(read.fileError.isEmpty()) << read.fileError.toStdString();
        if (*c.reason == 0) {
            ASSERT_TRUE(read.rowErrors.isEmpty()) << read.rowErrors[0].reason.toStdString();
            ASSERT_EQ(read.drawings.size(), 1);
            EXPECT_TRUE(read.drawings[0].addOns.isEmpty());
            continue;
        }
        ASSERT_EQ(read.rowErrors.size(), 1);
        EXPECT_EQ(read.rowErrors[0].reason, QString::fromUtf8(c.reason));
    }
}

TEST(DrawingCsv, ReadsAStreamAcrossItsBlocks)
{
    // Rows long enough to cross several blocks, one quoted field spanning a block
    // boundary, and a two-byte character cut by a boundary.
    QByteArray text = "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall,Notes\n";
    QVector<Drawing> expected;
    for (int i = 0; text.size() < 3 * CsvTokenizer::BlockBytes; ++i) {
        const Drawing d = makeDrawing(QDate(2003, 9, 6).addDays(7 * (i % 100)), {1, 2, 3, 4, 5 + i % 40}, 1 + i % 42);
        expected << d;
        text += writeDrawingsCsv({d}).split('\n')[1] + ",\"caf\xC3\xA9, \"\"a\"\"\nb\"\n";
    }
    const CsvDrawings read = readDrawingsCsv(text);
    ASSERT_TRUE(read.ok()) << read.fileError.toStdString()
                           << (read.rowErrors.isEmpty() ? "" : read.rowErrors[0].reason.toStdString());
    EXPECT_EQ(read.drawings, expected);
    EXPECT_EQ(read.lines.back(), 2 + 2 * (expected.size() - 1));

    // A byte that breaks the text far into the input refuses the whole input, naming its line.
    for (const QByteArray &bad : {QByteArray("\xFF", 1), QByteArray("\0", 1)}) {
        const CsvDrawings broken = readDrawingsCsv(text + "2003-09-06,5,12,23,34,45,7," + bad + "\n");
        EXPECT_TRUE(broken.drawings.isEmpty() && broken.rowErrors.isEmpty());
        EXPECT_EQ(broken.fileError, bad[0] == '\0' ? QStringLiteral("not a text file")
                                                   : QStringLiteral("not UTF-8 text (line %1 holds a byte that is "
                                                                    "not UTF-8); save it as UTF-8")
                                                         .arg(2 + 2 * expected.size()));
    }
}

TEST(DrawingCsv, OverlongFieldsAreCutAndNamed)
{
    // An unclosed quote swallows the rest of the input; its field is kept only up to
    // the limit, whatever the size of the input.
    const QByteArray longText(5 * CsvRecord::MaxFieldBytes, 'x');
    const CsvDrawings unclosed =
        readDrawingsCsv("GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n\"2003-09-06," + longText + "\n");
    ASSERT_EQ(unclosed.rowErrors.size(), 1);
    EXPECT_EQ(unclosed.rowErrors[0].reason, "a quoted field is not closed before the end of the file");

    const CsvDrawings tooLong = readDrawingsCsv(
        "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n2003-09-06,5,12,23,34,45," + longText + "\n");
    ASSERT_EQ(tooLong.rowErrors.size(), 1);
    EXPECT_EQ(tooLong.rowErrors[0].reason, "field 7 is longer than 1024 characters");
}

// The same formats saved with semicolons or tabs between the fields read the same.
TEST(DrawingCsv, SemicolonsAndTabsSeparateFieldsWhereTheFirstLineHasNoComma)
{
    const Drawing aug5 = makeDrawing(QDate(2026, 8, 5), {14, 20, 59, 60, 61}, 25);
    const QByteArray files[] = {
        "GameDate;Ball1;Ball2;Ball3;Ball4;Ball5;PowerBall\n2026-08-05;14;20;59;60;61;25\n",
        "Draw Date\tWinning Numbers\tMultiplier\n08/05/2026\t14 20 59 60 61 25\t2\n",
        "Powerball\t8\t5\t2026\t14\t20\t59\t60\t61\t25\t2\n",
        "08/05/2026\t14\t20\t59\t60\t61\t25\n",
    };
    for (const QByteArray &file : files) {
        SCOPED_TRACE(file.toStdString());
        const CsvDrawings read = readDrawingsCsv(file);
        ASSERT_TRUE(read.ok()) << read.fileError.toStdString()
                               << (read.rowErrors.isEmpty() ? "" : read.rowErrors[0].reason.toStdString());
        EXPECT_EQ(numbersOnly(read.drawings), QVector<Drawing>{aug5});
    }
}
