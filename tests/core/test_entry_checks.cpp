/*
 * Tests how texts typed into the entry boxes are checked, stored and confirmed, down to the exact
 * wording of the messages. Six texts go through checkEntryBoxes first, which reports a range
 * problem before a duplicate. Texts that pass go on to entryDrawing, which keeps whole numbers,
 * and to entryConfirmationText, which keeps the typing as it was. The add-on boxes have a check of
 * their own, whose rules depend on the drawing's date. The tests share one constant set of good
 * texts and no changing state, so they do not depend on their order.
 */
#include "entry/EntryChecks.h"
#include "fakes/TestDatabase.h"
#include "store/DrawingRules.h"

#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// Indexes 0 to 4 are the white balls and 5 is the Powerball. The whites are distinct and all six
// are in range, so when a test replaces one text, a failure comes from that box.
const EntryTexts Good{"5", "12", "23", "34", "45", "7"};

// Works on its own copy, so Good stays as it is and calls can be nested to spoil two boxes. The
// box counts from 0.
EntryTexts with(EntryTexts texts, int box, const QString &text)
{
    texts[box] = text;
    return texts;
}

} // namespace

TEST(EntryChecks, EachBoxPassesOnlyANumberInItsRange)
{
    struct Case {
        int box;
        const char *text;
        bool passes;
    };
    // The limits are tried on both sides: 53 passes and 54 fails for a white ball, while 43 passes
    // in box 4 and fails in box 5, where the Powerball ends at 42. A leading plus, leading zero,
    // outer space or trailing point is accepted, but a leading point, an exponent or an inner
    // space is not.
    const Case cases[] = {
        {0, "53", true},  {4, "53", true},  {5, "42", true},  {2, "1", true},    {3, " 7", true},
        {1, "+7", true},  {1, "7.", true},  {1, "07", true},  {5, "1 ", true},   {4, "43", true},
        {0, "54", false}, {4, "54", false}, {2, "0", false},  {5, "43", false},  {5, "0", false},
        {1, "", false},   {1, "?", false},  {3, "ab", false}, {1, " ", false},   {1, "-1", false},
        {1, ".5", false}, {1, "+", false},  {1, ".", false},  {1, "1e1", false}, {1, "5 5", false},
    };
    for (const Case &c : cases) {
        const EntryCheck check = checkEntryBoxes(with(Good, c.box, QString::fromLatin1(c.text)));
        // The label counts boxes from 1, so box 0 is shown as Text1.
        const std::string label = "Text" + std::to_string(c.box + 1) + " = \"" + c.text + "\"";
        if (c.passes) {
            EXPECT_TRUE(check.passed()) << label << ": " << check.message.toStdString();
        } else {
            EXPECT_EQ(check.problem, EntryCheck::Problem::Range) << label;
            EXPECT_EQ(check.box, c.box) << label;
            EXPECT_EQ(check.message, boxRangeMessage(c.box)) << label;
        }
    }
}

TEST(EntryChecks, MessagesAreTheBoxesOwnAndTheFirstFailingBoxWins)
{
    // The comparison is exact, spaces included: the first four messages have two spaces after the
    // colon, the last two have one.
    const char *const expected[6] = {
        "Ball # 1:  Only Numbers from 1 - 53 are allowed!",
        "Ball # 2:  Only Numbers from 1 - 53 are allowed!",
        "Ball # 3:  Only Numbers from 1 - 53 are allowed!",
        "Ball # 4:  Only Numbers from 1 - 53 are allowed!",
        "Ball # 5: Only Numbers from 1 - 53 are allowed!",
        "PowerBall: Only PowerBall Numbers from 1 - 42 are allowed!",
    };
    for (int box = 0; box < 6; ++box)
        EXPECT_EQ(checkEntryBoxes(with(Good, box, "?")).message, expected[box]) << box;

    // Bad Text2 and Text6: only Text2 is reported.
    const EntryCheck both = checkEntryBoxes(with(with(Good, 1, "ab"), 5, "99"));
    EXPECT_EQ(both.box, 1);
    EXPECT_EQ(both.message, expected[1]);
    // The range checks come before the duplicate check.
    EXPECT_EQ(checkEntryBoxes(EntryTexts{"7", "7", "3", "4", "5", "43"}).box, 5);
}

TEST(EntryChecks, DuplicatesAreFoundOnWholeNumbers)
{
    struct Case {
        EntryTexts texts;
        bool duplicate;
    };
    // Texts that differ can still be duplicates: "7" and "07" are both 7, as are "7." and "+7". A
    // comparison of the texts would miss them.
    const Case cases[] = {
        {{"1", "7", "3", "07", "5", "9"}, true},
        {{"7.", "2", "3", "4", "+7", "9"}, true},
        {{"1", "2", "3", "4", " 4", "9"}, true},
        {{"1", "2", "3", "4", "7", "7"}, false}, // a white may equal the Powerball
        {{"53", "52", "51", "50", "49", "42"}, false},
    };
    for (const Case &c : cases) {
        const EntryCheck check = checkEntryBoxes(c.texts);
        EXPECT_EQ(check.problem, c.duplicate ? EntryCheck::Problem::Duplicate : EntryCheck::Problem::None)
            << c.texts[0].toStdString() << "," << c.texts[4].toStdString();
        if (c.duplicate) {
            EXPECT_EQ(check.message, "You entered a duplicate number - please correct the error");
            // A duplicate involves two boxes, so no single one is named and the index is -1.
            EXPECT_EQ(check.box, -1);
        }
    }
}

TEST(EntryChecks, StoredDrawingHoldsWholeNumbersAndConfirmationTheTexts)
{
    const QDate sat(2003, 9, 6);
    // Each of these spellings but "34" and "7" differs from its plain number. The drawing must
    // hold 5, 12, 23, 34, 45, while the confirmation repeats "+5", "12.", " 23" and "045"
    // unchanged.
    const EntryTexts typed{"+5", "12.", " 23", "34", "045", "7"};
    EXPECT_EQ(entryDrawing(sat, typed), makeDrawing(sat, {5, 12, 23, 34, 45}, 7));
    EXPECT_EQ(entryConfirmationText(typed, sat, QLocale(QLocale::English, QLocale::UnitedStates)),
              "The drawing of +5-12.- 23-34-045 PB-7  for 9/6/2003 has been added\r\r"
              "Would you like to enter another drawing result?");
    EXPECT_EQ(entryConfirmationText(Good, sat, QLocale::c()),
              "The drawing of 5-12-23-34-45 PB-7  for 9/6/2003 has been added\r\r"
              "Would you like to enter another drawing result?");
}

TEST(EntryChecks, EveryTextThatPassesStoresAValidDrawing)
{
    // All texts of up to two characters over the characters that matter: whatever
    // passes the box checks must make a drawing that the store's rules accept.
    const QString alphabet = QStringLiteral(" +-.0123456789a?");
    // Starts with the empty text; the 16 characters then add 16 single and 256 double texts, 273
    // in all.
    QStringList texts{QString()};
    for (QChar a : alphabet) {
        texts << QString(a);
        for (QChar b : alphabet)
            texts << QString(a) + b;
    }
    const QDate sat(2005, 8, 27);
    int passedWhite = 0;
    int passedPower = 0;
    for (const QString &t : texts) {
        // The other whites are 50 to 53, so a text worth 1 to 49 passes fully, and one worth 50 to
        // 53 is in range but a duplicate.
        const EntryTexts asWhite{t, "50", "51", "52", "53", "1"};
        const EntryCheck white = checkEntryBoxes(asWhite);
        // Duplicates are let through on purpose, so that passedWhite counts the whole range 1 to
        // 53 and not just 1 to 49.
        if (white.problem != EntryCheck::Problem::Range) {
            ++passedWhite;
            const int n = boxWholeNumber(t);
            EXPECT_TRUE(n >= 1 && n <= 53) << '"' << t.toStdString() << '"';
            EXPECT_EQ(white.passed(), n < 50) << '"' << t.toStdString() << '"'; // 50 to 53 repeat another box
        }
        if (white.passed()) {
            EXPECT_EQ(drawingProblem(entryDrawing(sat, asWhite), sat), "") << '"' << t.toStdString() << '"';
        }
        // A Powerball may equal a white ball, so the whites 1 to 5 rule out no value of the text
        // and passed() alone decides the count.
        const EntryTexts asPower{"1", "2", "3", "4", "5", t};
        if (checkEntryBoxes(asPower).passed()) {
            ++passedPower;
            EXPECT_EQ(drawingProblem(entryDrawing(sat, asPower), sat), "") << '"' << t.toStdString() << '"';
        }
    }
    // "1".."9", "01".."09", "10".."53", " 1".." 9", "1 ".."9 ", "+1".."+9", "1.".."9."
    EXPECT_EQ(passedWhite, 9 + 9 + 44 + 9 + 9 + 9 + 9);
    // Differs from the white count just in the two-digit numbers: "10" to "42" are 33 texts,
    // against 44 for "10" to "53". The totals are 87 and 98.
    EXPECT_EQ(passedPower, 9 + 9 + 33 + 9 + 9 + 9 + 9);
}

TEST(EntryChecks, TheAddOnBoxesAreOptionalAndCheckedByTheirDatesRules)
{
    const QDate today(2026, 8, 5); // Power Play and Double Play
    const QDate noMultiplier(2013, 1, 5);
    struct Case {
        QDate date;
        AddOnTexts texts;
        int box;
        const char *message;
    };
    // Box 0 is the multiplier, 1 to 5 are the Double Play whites and 6 its Powerball; box -1 with
    // an empty message means a pass. Double Play is all or nothing: with box 3 left empty among
    // filled ones, box 3 is reported. Its duplicate is reported at the second occurrence, so 28 in
    // boxes 2 and 4 gives 4.
    const Case cases[] = {
        {today, {"", "", "", "", "", "", ""}, -1, ""},
        {today, {" 10 ", "", "", "", "", "", ""}, -1, ""},
        {today, {"2", "26", "28", "31", "56", "64", "13"}, -1, ""},
        {today, {"6", "", "", "", "", "", ""}, 0, "Power Play: Only the multipliers 2, 3, 4, 5 and 10 are allowed!"},
        {today, {"2.0", "", "", "", "", "", ""}, 0, "Power Play: Only the multipliers 2, 3, 4, 5 and 10 are allowed!"},
        // 1x only from 2001-03-07 to 2002-10-05, 10x from 2006-03-11 on.
        {today, {"1", "", "", "", "", "", ""}, 0, "Power Play: Only the multipliers 2, 3, 4, 5 and 10 are allowed!"},
        {QDate(2002, 10, 5), {"1", "", "", "", "", "", ""}, -1, ""},
        {QDate(2002, 10, 5),
         {"10", "", "", "", "", "", ""},
         0,
         "Power Play: Only the multipliers 1, 2, 3, 4 and 5 are allowed!"},
        {QDate(2006, 3, 8),
         {"10", "", "", "", "", "", ""},
         0,
         "Power Play: Only the multipliers 2, 3, 4 and 5 are allowed!"},
        {QDate(2006, 3, 11), {"10", "", "", "", "", "", ""}, -1, ""},
        {noMultiplier, {"2", "", "", "", "", "", ""}, 0, "Power Play: no multiplier was drawn on 1/5/2013"},
        {today,
         {"", "26", "28", "", "56", "64", "13"},
         3,
         "Double Play Ball # 3: Only Numbers from 1 - 69 are allowed!"},
        {today,
         {"", "26", "28", "31", "56", "70", "13"},
         5,
         "Double Play Ball # 5: Only Numbers from 1 - 69 are allowed!"},
        {today,
         {"", "26", "28", "31", "56", "64", "27"},
         6,
         "Double Play PowerBall: Only PowerBall Numbers from 1 - 26 are allowed!"},
        {today,
         {"", "26", "28", "31", "28", "64", "13"},
         4,
         "You entered a duplicate Double Play number - please correct the error"},
        {QDate(2021, 8, 21), {"", "1", "2", "3", "4", "5", "6"}, 1, "Double Play: it was first drawn on 8/23/2021"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.texts.front().toStdString() + " " + c.texts[1].toStdString());
        const AddOnCheck check = checkAddOnBoxes(c.texts, c.date);
        EXPECT_EQ(check.box, c.box);
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
    }
    const AddOnCheck both = checkAddOnBoxes({"3", "26", "28", "31", "56", "64", "13"}, today);
    // The check also hands back the parsed numbers, which the confirmation text below is made
    // from.
    EXPECT_EQ(both.addOns, (DrawingAddOns{3, DoublePlayNumbers{{26, 28, 31, 56, 64}, 13}}));
    EXPECT_EQ(addOnConfirmationText(both.addOns), "\rPower Play 3x, Double Play 26-28-31-56-64 PB-13");
    EXPECT_EQ(addOnConfirmationText({}), "");
}
