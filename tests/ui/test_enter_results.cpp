/*
 * Drives the dialog for entering a drawing result through clicks, key presses and direct widget
 * calls, then checks the messages, the focus, the box texts and the database behind it. A test
 * normally clicks a calendar day to get a date accepted, fills the six boxes and presses UpdateDB,
 * which validates, backs up and appends. The clock and the message boxes are fakes, so an answer
 * has to be set before the click that raises the question. Shown messages pile up in one list,
 * which is why tests clear it between steps. HistoryStale in the shared analysis state links an
 * append to the history the main form shows.
 */
#include "EntryTestSupport.h"
#include "entry/ui/frmEnterResults.h"
#include "entry/ui/frmSearchResults.h"
#include "store/DrawingHistory.h"
#include "widgets/ClickableImage.h"
#include "widgets/LoadedWindows.h"
#include "widgets/ProgressLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <SQLiteCpp/SQLiteCpp.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

const QDate Wednesday(2005, 8, 31); // the day before the fixture's today
const QString WednesdayText = QStringLiteral("8/31/2005");

// Opens the dialog the way a user does, from the main form's button, and keeps a plain pointer to
// it. The pointer dangles once the dialog has been closed and deleted, so a test that closes it
// must go back to form->enterResultsWindow().
struct EnterResultsTest : EntryFixture {
    frmEnterResults *dialog = nullptr;

    void SetUp() override
    {
        // The base set-up has to run first because the click below needs the form. If the
        // assertion fails, GoogleTest skips the test body, so tests can use dialog without
        // checking it.
        EntryFixture::SetUp();
        QTest::mouseClick(button(*form, "EnterResults"), Qt::LeftButton);
        dialog = form->enterResultsWindow();
        ASSERT_NE(dialog, nullptr);
    }
    // Fixes the order the other helpers rely on: indexes 0 to 4 are the five balls and index 5 is
    // the PowerBall.
    std::array<QLineEdit *, 6> boxes() const
    {
        return {dialog->Text1, dialog->Text2, dialog->Text3, dialog->Text4, dialog->Text5, dialog->Text6};
    }
    QStringList boxTexts() const
    {
        QStringList out;
        for (QLineEdit *box : boxes())
            out << box->text();
        return out;
    }
    // Needs at least six texts, since the loop indexes 0 to 5 whatever the list holds. setText
    // replaces the content without key events, so Enter handling is not exercised here.
    void type(const QStringList &texts)
    {
        for (int k = 0; k < 6; ++k)
            boxes()[k]->setText(texts[k]);
    }
};

} // namespace

TEST_F(EnterResultsTest, OpensOnTodayAndShowingItAgainKeepsItsContents)
{
    EXPECT_EQ(dialog->windowTitle(), "Enter Drawing Results - PowerBall");
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->MonthView1->selectedDate(), QDate(2005, 9, 1));
    EXPECT_EQ(dialog->Label6->text(), "");
    // The constructor makes a list of six "?" entries, one for each box.
    EXPECT_EQ(boxTexts(), QStringList(6, "?"));
    EXPECT_EQ(dialog->Text1->maxLength(), 2);
    EXPECT_FALSE(dialog->UpdateDB->isEnabled());
    // focusWidget() on the dialog gives the child that holds or would get the focus, so the check
    // does not depend on the window being active on the desktop.
    EXPECT_EQ(dialog->focusWidget(), dialog->quitform);
    EXPECT_EQ(dialog->Image1->toolTip(), "Click here to visit the Powerball home page");
    EXPECT_TRUE(windows.inLoadOrder().contains(dialog));

    // An accepted date and a half-filled box give the open dialog some state. The second press of
    // the button must return the same window with both still in place, not a new or reloaded one.
    clickDay(dialog->MonthView1, Wednesday);
    dialog->Text3->setText("12");
    QTest::mouseClick(button(*form, "EnterResults"), Qt::LeftButton);
    EXPECT_EQ(form->enterResultsWindow(), dialog);
    EXPECT_EQ(dialog->Text3->text(), "12");
    EXPECT_EQ(dialog->Label6->text(), WednesdayText);

    // Cancel unloads it; opening it again starts afresh.
    QTest::mouseClick(dialog->quitform, Qt::LeftButton);
    // From here on dialog points to a deleted object, so the remaining checks fetch the window
    // from the form again.
    deleteClosedWindows();
    EXPECT_EQ(form->enterResultsWindow(), nullptr);
    QTest::mouseClick(button(*form, "EnterResults"), Qt::LeftButton);
    ASSERT_NE(form->enterResultsWindow(), nullptr);
    EXPECT_EQ(form->enterResultsWindow()->Label6->text(), "");
    EXPECT_FALSE(form->enterResultsWindow()->UpdateDB->isEnabled());
    // The fixture's database starts with 817 drawings; opening, cancelling and reopening must not
    // add one or raise a message.
    EXPECT_EQ(rowCount(), 817);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

// Runs a table of dates against the fixture's today, 9/1/2005. The future Sunday breaks both rules
// and expects the future message, which pins down that the date is compared with today before its
// weekday is looked at.
TEST_F(EnterResultsTest, DateClicksAreCheckedAgainstToday)
{
    const QString futureMessage = "Drawing Date must be today or earlier!";
    const QString weekdayMessage = "You chose a date that wasn't a Wednesday or a Saturday\r\n"
                                   "      Please Click on the correct date in the calendar";
    struct Case {
        QDate date;
        QString message; // empty: accepted
    };
    const Case cases[] = {
        {QDate(2005, 9, 7), futureMessage},   // a future Wednesday
        {QDate(2005, 9, 4), futureMessage},   // a future Sunday
        {QDate(2005, 8, 28), weekdayMessage}, // a past Sunday
        {QDate(2005, 8, 29), weekdayMessage}, // a past Monday
        {QDate(2005, 9, 1), weekdayMessage},  // today, a Thursday
        {QDate(2005, 8, 27), ""},             // a past Saturday
        {Wednesday, ""},
    };
    for (const Case &c : cases) {
        const std::string label = c.date.toString(Qt::ISODate).toStdString();
        fakes.messages.shown.clear();
        // The "5" is a marker: an accepted date empties Text1, a refused one must leave it alone.
        dialog->Text1->setText("5");
        // The dialog is shared by the whole table, so its label and button state carry over from
        // case to case. They are read before the click to let a refused date be compared with what
        // was there.
        const QString label6 = dialog->Label6->text();
        const bool enabled = dialog->UpdateDB->isEnabled();
        clickDay(dialog->MonthView1, c.date);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(fakes.messages.shown.isEmpty()) << label;
            EXPECT_EQ(dialog->Label6->text(), c.date.toString("M/d/yyyy")) << label;
            EXPECT_EQ(dialog->Text1->text(), "") << label;
            EXPECT_EQ(dialog->focusWidget(), dialog->Text1) << label;
            EXPECT_TRUE(dialog->UpdateDB->isEnabled()) << label;
        } else {
            // A fatal assertion, because the next lines index shown[0] and would run past an empty
            // list.
            ASSERT_EQ(fakes.messages.shown.size(), 1) << label;
            EXPECT_EQ(fakes.messages.shown[0].text, c.message) << label;
            EXPECT_FALSE(fakes.messages.shown[0].question) << label;
            EXPECT_EQ(dialog->focusWidget(), dialog->quitform) << label;
            EXPECT_EQ(dialog->Label6->text(), label6) << label;
            EXPECT_EQ(dialog->Text1->text(), "5") << label;
            EXPECT_EQ(dialog->UpdateDB->isEnabled(), enabled) << label;
        }
    }

    // Today is accepted when it is a drawing day.
    fakes.clock.todayValue = Wednesday;
    fakes.messages.shown.clear();
    // The table ended with Label6 already showing 8/31/2005. Moving to 8/27 first makes the last
    // check meaningful: the label can only read 8/31/2005 again if the second click was accepted.
    clickDay(dialog->MonthView1, QDate(2005, 8, 27));
    clickDay(dialog->MonthView1, Wednesday);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    EXPECT_EQ(dialog->Label6->text(), WednesdayText);
}

// Each attempt breaks one more rule further down the chain: ball range, PowerBall range, then
// duplicates. One press gives one message, for the first rule that fails.
TEST_F(EnterResultsTest, BoxesAreCheckedInOrderAndTheFailingBoxGetsTheFocus)
{
    clickDay(dialog->MonthView1, QDate(2005, 8, 27)); // a Saturday of the 1-53 game

    // Bad Text2 and Text6: only the Text2 message; Text2 is emptied, Text6 keeps its text.
    type({"5", "ab", "23", "34", "45", "99"});
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.texts(), QStringList{"Ball # 2:  Only Numbers from 1 - 53 are allowed!"});
    EXPECT_EQ(dialog->focusWidget(), dialog->Text2);
    EXPECT_EQ(boxTexts(), (QStringList{"5", "", "23", "34", "45", "99"}));

    // A failing Text1 keeps its text.
    fakes.messages.shown.clear();
    // Zero lies just below the range. Text1 differs from the other boxes tested here, which are
    // emptied when they fail.
    type({"0", "12", "23", "34", "45", "7"});
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.texts(), QStringList{"Ball # 1:  Only Numbers from 1 - 53 are allowed!"});
    EXPECT_EQ(dialog->focusWidget(), dialog->Text1);
    EXPECT_EQ(dialog->Text1->text(), "0");

    fakes.messages.shown.clear();
    // The five balls are valid, so the check gets as far as Text6, where 43 is one above the
    // PowerBall limit of 42 for this date.
    type({"5", "12", "23", "34", "45", "43"});
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.texts(), QStringList{"PowerBall: Only PowerBall Numbers from 1 - 42 are allowed!"});
    EXPECT_EQ(dialog->focusWidget(), dialog->Text6);
    EXPECT_EQ(dialog->Text6->text(), "");

    // "7" and "07" are a duplicate: the message, and the focus stays where it was.
    fakes.messages.shown.clear();
    type({"5", "7", "23", "07", "45", "7"});
    dialog->Text3->setFocus();
    // click() triggers the button without a mouse press. A simulated press would move the focus to
    // the button and hide whether the dialog left it on Text3.
    dialog->UpdateDB->click();
    ASSERT_EQ(fakes.messages.texts(), QStringList{"You entered a duplicate number - please correct the error"});
    EXPECT_EQ(dialog->focusWidget(), dialog->Text3);
    EXPECT_EQ(boxTexts(), (QStringList{"5", "7", "23", "07", "45", "7"}));

    // None of the four refused attempts may have reached the store: no row, no backup file and no
    // request to reload the history.
    EXPECT_EQ(rowCount(), 817);
    EXPECT_FALSE(QFile::exists(db.store.backupPath()));
    EXPECT_FALSE(form->state().HistoryStale);
}

TEST_F(EnterResultsTest, EnterMovesThroughTheBoxesAndOnToEnterResultsOnceADateIsAccepted)
{
    // Before a date is accepted, Enter in Text6 leaves the focus there.
    dialog->Text6->setFocus();
    // This "7" is still in Text6 when the date is accepted, so the loop below also shows that
    // arriving there gives an empty box instead of old text.
    dialog->Text6->setText("7");
    QTest::keyClick(dialog->Text6, Qt::Key_Return);
    EXPECT_EQ(dialog->focusWidget(), dialog->Text6);
    EXPECT_EQ(dialog->Text6->text(), "7");

    clickDay(dialog->MonthView1, Wednesday);
    ASSERT_EQ(dialog->focusWidget(), dialog->Text1);
    for (const char *number : {"5", "12", "23", "34", "45", "7"}) {
        // The box is remembered before typing because Return moves the focus. The digits and the
        // Return must go to the same box, and the next round picks up wherever the focus landed.
        // An old "?" left in place would also use up one of the two characters allowed.
        QWidget *box = dialog->focusWidget();
        ASSERT_TRUE(qobject_cast<QLineEdit *>(box)) << number;
        EXPECT_EQ(qobject_cast<QLineEdit *>(box)->text(), "") << number; // moving on lands in an empty box
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
    }
    EXPECT_EQ(dialog->focusWidget(), dialog->UpdateDB);
    EXPECT_EQ(boxTexts(), (QStringList{"5", "12", "23", "34", "45", "7"}));

    // Enter on the focused button appends; No closes the dialog.
    fakes.messages.answers = {false};
    QTest::keyClick(dialog->UpdateDB, Qt::Key_Return);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].question);
    EXPECT_EQ(rowCount(), 818);
    EXPECT_FALSE(dialog->isVisible());
    // The closed dialog has to be deleted before the form can report that it has no such window.
    deleteClosedWindows();
    EXPECT_EQ(form->enterResultsWindow(), nullptr);
}

TEST_F(EnterResultsTest, AppendStoresWholeNumbersOnTheAcceptedDateAndYesResetsTheBoxes)
{
    // The file's bytes before the append; the backup must match them exactly, which shows that it
    // was taken before the new row was written.
    const QByteArray before = fileContents(db.store.path());
    clickDay(dialog->MonthView1, Wednesday);
    // A refused click afterwards leaves the accepted date in Label6: the row takes it.
    clickDay(dialog->MonthView1, QDate(2005, 8, 28));
    fakes.messages.shown.clear();
    // Loosely typed numbers that still count as whole: "+5" is stored as 5, " 3" as 3 and "7." as
    // 7. The confirmation repeats the text as typed, while the row must hold integers.
    type({"+5", "12", " 3", "34", "45", "7."});
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);

    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].question);
    EXPECT_EQ(fakes.messages.shown[0].text, "The drawing of +5-12- 3-34-45 PB-7.  for 8/31/2005 has been added\r\r"
                                            "Would you like to enter another drawing result?");
    EXPECT_TRUE(form->state().HistoryStale);
    EXPECT_EQ(fileContents(db.store.backupPath()), before);

    // A separate connection reads what was really committed to the file, independently of the
    // store's own code.
    SQLite::Database check(QFile::encodeName(db.store.path()).toStdString());
    // The highest rowid picks the row just appended. typeof() tells a stored integer from text
    // that merely looks like one, which getInt() would convert silently.
    SQLite::Statement row(check, "SELECT GameDate, Ball1, Ball2, Ball3, Ball4, Ball5, PowerBall, typeof(Ball1), "
                                 "typeof(PowerBall) FROM GameData WHERE rowid = (SELECT max(rowid) FROM GameData)");
    ASSERT_TRUE(row.executeStep());
    EXPECT_EQ(row.getColumn(0).getString(), "2005-08-31");
    EXPECT_EQ(row.getColumn(1).getInt(), 5);
    // Columns count from 0 with GameDate first, so column 3 is Ball3, the one typed with a leading
    // space.
    EXPECT_EQ(row.getColumn(3).getInt(), 3);
    EXPECT_EQ(row.getColumn(6).getInt(), 7);
    EXPECT_EQ(row.getColumn(7).getString(), "integer");
    EXPECT_EQ(row.getColumn(8).getString(), "integer");

    // Yes: Text1 empty with the focus, the others "?", the date kept.
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(boxTexts(), (QStringList{"", "?", "?", "?", "?", "?"}));
    EXPECT_EQ(dialog->focusWidget(), dialog->Text1);
    EXPECT_EQ(dialog->Label6->text(), WednesdayText);
    EXPECT_TRUE(dialog->UpdateDB->isEnabled());

    // Pressing Enter Results at once fails on Text1 (8/31/2005 began the 1-55 game).
    fakes.messages.shown.clear();
    // Yes left Text1 empty, so a second press straight after an append is stopped by the range
    // check and the same drawing cannot be added twice; the count stays at 818.
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    EXPECT_EQ(fakes.messages.texts(), QStringList{"Ball # 1:  Only Numbers from 1 - 55 are allowed!"});
    EXPECT_EQ(rowCount(), 818);
}

// Checks that an append reaches the two readers of the data. The history is loaded before the
// append on purpose: only then is there an older copy of 817 games that HistoryStale must cause to
// be replaced.
TEST_F(EnterResultsTest, AnAppendedDrawingIsFoundByTheNextSearchAndTheNextShowHistory)
{
    QTest::mouseClick(button(*form, "History"), Qt::LeftButton);
    ASSERT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 817");

    clickDay(dialog->MonthView1, Wednesday);
    type({"1", "2", "3", "4", "5", "6"});
    fakes.messages.answers = {false};
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    EXPECT_TRUE(form->state().HistoryStale);

    action(*form, "mnuByDate")->trigger();
    auto *search = form->searchResultsWindow();
    ASSERT_NE(search, nullptr);
    // Searching for the date just appended proves that the search sees the new row. The numbers 1
    // to 6 are all different, so a mix-up between Text5 and Text6 would show.
    clickDay(search->MonthView1, Wednesday);
    QTest::mouseClick(search->SearchDB, Qt::LeftButton);
    EXPECT_EQ(search->Label2->text(), "Here are the Winning Numbers for:  8/31/2005");
    EXPECT_EQ(search->Text5->text(), "5");
    EXPECT_EQ(search->Text6->text(), "6");

    // A simulated click on a disabled button does nothing, so the button is enabled explicitly
    // before the history is asked for a second time.
    button(*form, "History")->setEnabled(true);
    QTest::mouseClick(button(*form, "History"), Qt::LeftButton);
    EXPECT_EQ(control<ProgressLabel>(*form, QStringLiteral("Games"))->text(), "History Games: 818");
    EXPECT_EQ(statusPanel(*form, 2)->text(), "Last Game in History: 8/31/2005 ");
}

namespace {

// Marks an SQLite file read-only for every user, root included: a file-format write
// version above 2 makes the engine refuse every write to it.
void markReadOnly(const QString &path)
{
    // The assertions in this helper only leave the helper itself, not the test that calls it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Offset 18 in the SQLite header is the write version. The read version in the next byte is
    // left alone, so the file can still be opened and read, and only writing fails.
    ASSERT_TRUE(f.seek(18));
    ASSERT_EQ(f.write(QByteArray(1, '\x03')), 1);
}

} // namespace

// Breaks the append in four ways, each with its own database, and requires the same outcome: one
// message giving the reason, unchanged files and a dialog that still holds the input.
TEST_F(EnterResultsTest, AFailedAppendSaysWhyAndChangesNothing)
{
    enum class Fault { ReadOnly, Locked, WriteLocked, BackupInTheWay };
    struct Case {
        Fault fault;
        const char *reasonPart;
    };
    // Another program holding the database locked (readers too, or only other writers)
    // is not a broken file: the user is told to try again.
    const Case cases[] = {
        {Fault::ReadOnly, "read-only"},
        {Fault::Locked, "is in use by another program. Try again in a moment."},
        {Fault::WriteLocked, "is in use by another program. Try again in a moment."},
        {Fault::BackupInTheWay, "Powerball.bak"},
    };
    for (const Case &c : cases) {
        // A new database for each case keeps one fault from leaking into the next.
        TestDatabase faulty({makeDrawing(QDate(2005, 8, 27), {8, 39, 31, 44, 22}, 11)});
        const std::string label = c.reasonPart;
        // Declared outside the switch so that the second connection, and with it the lock, lasts
        // until after the click. It is also destroyed before faulty, so the connection closes
        // before the database object goes away.
        std::unique_ptr<SQLite::Database> other;
        switch (c.fault) {
        case Fault::ReadOnly:
            // A first append leaves a backup that must survive the failed one.
            ASSERT_TRUE(faulty.store.AppendDrawing(makeDrawing(QDate(2005, 8, 24), {1, 2, 3, 4, 5}, 6), nullptr));
            markReadOnly(faulty.store.path());
            break;
        case Fault::Locked:
        case Fault::WriteLocked:
            ASSERT_TRUE(faulty.store.AppendDrawing(makeDrawing(QDate(2005, 8, 24), {1, 2, 3, 4, 5}, 6), nullptr));
            other = std::make_unique<SQLite::Database>(QFile::encodeName(faulty.store.path()).toStdString(),
                                                       SQLite::OPEN_READWRITE);
            // BEGIN EXCLUSIVE shuts out readers too in the rollback-journal modes, while BEGIN
            // IMMEDIATE reserves writing and lets others read. The append can therefore fail at
            // different points, yet the user must get the same text.
            other->exec(c.fault == Fault::Locked ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE");
            break;
        case Fault::BackupInTheWay:
            // A directory takes the backup's name, so no backup file can be written there. The
            // append must then be given up instead of going ahead without a backup.
            ASSERT_TRUE(QDir(faulty.dir.path()).mkdir("Powerball.bak"));
            break;
        }
        // Taken after the fault is in place, so the changed header byte and the preparatory append
        // are part of the expected content.
        const QByteArray database = fileContents(faulty.store.path());
        const QByteArray backup = fileContents(faulty.store.backupPath());

        FakeServices services;
        services.clock.todayValue = QDate(2005, 9, 1);
        AnalysisState state;
        frmEnterResults entry(services.services(), faulty.store, state);
        entry.setAttribute(Qt::WA_DeleteOnClose, false); // it lives on the stack here
        // No main form opens this dialog, so the test loads it by hand before the first date
        // click.
        entry.Form_Load();
        clickDay(entry.MonthView1, Wednesday);
        // The last digit of the object name gives each box its own valid number: Text1 gets 10 + 1
        // = 11, Text5 gets 15 and Text6 gets 9. With the input valid, only the fault can stop the
        // append.
        for (QLineEdit *box : {entry.Text1, entry.Text2, entry.Text3, entry.Text4, entry.Text5, entry.Text6})
            box->setText(QString::number(box == entry.Text6 ? 9 : 10 + box->objectName().back().digitValue()));
        entry.UpdateDB->click();
        // The lock is released before the files are read back. The other connection wrote nothing,
        // so the rollback changes nothing in them.
        if (other)
            other->exec("ROLLBACK");

        ASSERT_EQ(services.messages.shown.size(), 1) << label;
        const auto &message = services.messages.shown[0];
        EXPECT_FALSE(message.question) << label; // no confirmation
        EXPECT_TRUE(message.text.contains(c.reasonPart)) << label << ": " << message.text.toStdString();
        EXPECT_FALSE(message.text.contains("not a readable")) << label << ": " << message.text.toStdString();
        EXPECT_TRUE(message.text.endsWith("The drawing was not added.")) << label;
        EXPECT_FALSE(state.HistoryStale) << label;
        EXPECT_EQ(fileContents(faulty.store.path()), database) << label;
        EXPECT_EQ(fileContents(faulty.store.backupPath()), backup) << label; // the previous backup survives
        // The dialog stays open with its numbers so that the user can try again without retyping
        // them.
        EXPECT_TRUE(entry.isVisible()) << label;
        EXPECT_EQ(entry.Text6->text(), "9") << label;
    }
}

TEST_F(EnterResultsTest, AMissingDatabaseIsOnlyCreatedWhenTheUserSaysYes)
{
    // The file disappears while the dialog is already open, so the loss is first noticed when
    // UpdateDB is pressed.
    QFile::remove(db.store.path());
    clickDay(dialog->MonthView1, Wednesday);
    type({"1", "2", "3", "4", "5", "6"});
    fakes.messages.answers = {false};
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    // Two messages: the offer to create a database, then the statement that nothing was done.
    // Declining must leave neither a file nor a stale history.
    ASSERT_EQ(fakes.messages.shown.size(), 2);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("\"Powerball.db\" was not found"));
    EXPECT_EQ(fakes.messages.shown[1].text, "No drawing database was created; nothing was changed.");
    EXPECT_FALSE(db.store.exists());
    EXPECT_FALSE(form->state().HistoryStale);

    // The 1997-2005 history creates it, then the drawing is appended.
    fakes.messages.shown.clear();
    fakes.messages.choices = {1};
    fakes.messages.answers = {true};
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.shown.size(), 2);
    // The boxes were not filled again, so this text also shows that the declined attempt kept the
    // six numbers. The created history has 817 drawings and the append makes 818.
    EXPECT_TRUE(fakes.messages.shown[1].text.startsWith("The drawing of 1-2-3-4-5 PB-6  for 8/31/2005"));
    EXPECT_EQ(rowCount(), 818);
}

// The optional add-on boxes: a Power Play multiplier for a date that drew one (2005 had no
// Double Play), checked after the design's boxes, stored with the drawing.
TEST_F(EnterResultsTest, AnOptionalMultiplierIsCheckedAndStoredWithTheDrawing)
{
    EXPECT_FALSE(dialog->PowerPlayBox->isEnabled()); // no date accepted yet
    clickDay(dialog->MonthView1, Wednesday);
    EXPECT_TRUE(dialog->PowerPlayBox->isEnabled());
    for (QLineEdit *box : dialog->DoublePlayBoxes)
        EXPECT_FALSE(box->isEnabled());

    type({"1", "2", "3", "4", "5", "6"});
    // The six design boxes are valid, so the check reaches the multiplier, and 7 is not one of the
    // four allowed values. The append must not have happened by then, hence the unchanged count
    // below.
    dialog->PowerPlayBox->setText("7");
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "Power Play: Only the multipliers 2, 3, 4 and 5 are allowed!");
    EXPECT_EQ(dialog->focusWidget(), dialog->PowerPlayBox);
    EXPECT_EQ(rowCount(), 817);

    // A bad design box is still told first.
    fakes.messages.shown.clear();
    // The multiplier is still the invalid 7, so two boxes are wrong at once and only the ball may
    // be reported.
    dialog->Text2->setText("56");
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "Ball # 2:  Only Numbers from 1 - 55 are allowed!"); // 8/31/2005: 1 to 55

    fakes.messages.shown.clear();
    type({"1", "2", "3", "4", "5", "6"});
    dialog->PowerPlayBox->setText("4");
    fakes.messages.answers = {true};
    QTest::mouseClick(dialog->UpdateDB, Qt::LeftButton);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "The drawing of 1-2-3-4-5 PB-6  for 8/31/2005 has been added\r"
                                            "Power Play 4x\r\rWould you like to enter another drawing result?");
    EXPECT_EQ(rowCount(), 818);
    const auto history = DrawingHistory::read(db.store, nullptr);
    ASSERT_TRUE(history);
    // addOnsOn() returns a pointer that is dereferenced on the next line, so a null result has to
    // end the test here.
    ASSERT_NE(history->addOnsOn(Wednesday), nullptr);
    EXPECT_EQ(history->addOnsOn(Wednesday)->powerPlay, 4);
    EXPECT_EQ(dialog->PowerPlayBox->text(), ""); // Yes: ready for the next drawing
}
