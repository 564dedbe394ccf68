/*
 * Drives the search-by-date dialog through its calendar and buttons, and compares its labels,
 * number boxes, focus and messages with what a user should see. The fixtures open it from the main
 * window's menu: SearchResultsTest in SetUp with the default history, SearchMondaysTest on request
 * with two drawings of its own. A search takes two steps, a click on a day and then one on
 * SearchDB, and the tests check the state between and after them. Messages collect in
 * fakes.messages, so their number and order show which step was refused.
 */
#include "EntryTestSupport.h"
#include "entry/ui/frmSearchResults.h"
#include "widgets/ClickableImage.h"
#include "widgets/Twips.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The base SetUp has to run first, because the menu action is looked up on the form. A failed
// ASSERT in SetUp keeps the test body from running, so the tests can use dialog without a null
// check.
struct SearchResultsTest : EntryFixture {
    frmSearchResults *dialog = nullptr;

    void SetUp() override
    {
        EntryFixture::SetUp();
        action(*form, "mnuByDate")->trigger();
        dialog = form->searchResultsWindow();
        ASSERT_NE(dialog, nullptr);
    }
    // The boxes in the order Text1 to Text6, so one list comparison checks both the values and
    // their places.
    QStringList boxTexts() const
    {
        QStringList out;
        for (QLineEdit *box :
             {dialog->Text1, dialog->Text2, dialog->Text3, dialog->Text4, dialog->Text5, dialog->Text6})
            out << box->text();
        return out;
    }
    // Depends on the day being accepted: while SearchDB is disabled, the mouse click on it has no
    // effect and no search is made.
    void search(const QDate &date)
    {
        clickDay(dialog->MonthView1, date);
        QTest::mouseClick(dialog->SearchDB, Qt::LeftButton);
    }
};

} // namespace

TEST_F(SearchResultsTest, OpensOnTodayRefusesDatesLikeTheEntryDialogAndIsOpenedOnce)
{
    EXPECT_EQ(dialog->windowTitle(), "Search History for Winners by Date");
    EXPECT_EQ(action(*form, "mnuByDate")->shortcut(), QKeySequence("Ctrl+S"));
    // The fixture's today, a Thursday. No drawing day is chosen yet, which is why SearchDB starts
    // disabled and the focus is on quitform.
    EXPECT_EQ(dialog->MonthView1->selectedDate(), QDate(2005, 9, 1));
    EXPECT_EQ(dialog->Label2->text(), "Here are the Winning PowerBall Numbers");
    EXPECT_EQ(boxTexts(), QStringList(6, "?"));
    EXPECT_TRUE(dialog->Text1->isReadOnly());
    EXPECT_FALSE(dialog->SearchDB->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), dialog->quitform);
    EXPECT_EQ(dialog->Image1->toolTip(), "Click here to visit the Powerball home page");

    // Each click breaks one rule only: September 7 has the right weekday but lies after today, and
    // August 29 is past but has the wrong weekday. The two messages therefore show which check
    // refused which date.
    clickDay(dialog->MonthView1, QDate(2005, 9, 7));  // a future Wednesday
    clickDay(dialog->MonthView1, QDate(2005, 8, 29)); // a Monday
    EXPECT_EQ(fakes.messages.texts(), (QStringList{"Drawing Date must be today or earlier!",
                                                   "You chose a date that wasn't a Wednesday or a Saturday\r\n"
                                                   "      Please Click on the correct date in the calendar"}));
    EXPECT_EQ(dialog->focusWidget(), dialog->quitform);
    EXPECT_EQ(dialog->Label6->text(), "");
    EXPECT_FALSE(dialog->SearchDB->isEnabled());

    clickDay(dialog->MonthView1, QDate(2005, 8, 27));
    EXPECT_EQ(dialog->Label6->text(), "8/27/2005");
    EXPECT_TRUE(dialog->SearchDB->isEnabled());
    EXPECT_EQ(dialog->focusWidget(), dialog->SearchDB);

    // Chosen again, the open dialog comes to the front as it was.
    action(*form, "mnuByDate")->trigger();
    EXPECT_EQ(form->searchResultsWindow(), dialog);
    EXPECT_EQ(dialog->Label6->text(), "8/27/2005");
    EXPECT_TRUE(dialog->SearchDB->isEnabled());
}

TEST_F(SearchResultsTest, ShowsTheDrawingOfADateOrSaysThereIsNone)
{
    search(QDate(2005, 8, 27));
    EXPECT_EQ(dialog->Label2->text(), "Here are the Winning Numbers for:  8/27/2005");
    // The numbers are expected in the stored order, not sorted: 39 comes before 31 and 44 before
    // 22.
    EXPECT_EQ(boxTexts(), (QStringList{"8", "39", "31", "44", "22", "11"}));
    EXPECT_FALSE(dialog->SearchDB->isEnabled());
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // A Saturday without a drawing: the information message, the last result stays.
    search(QDate(1997, 10, 25));
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text,
              "There are no drawing results for 10/25/1997\r\nPlease choose another date");
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::Information);
    EXPECT_EQ(dialog->Label2->text(), "Here are the Winning Numbers for:  8/27/2005");
    EXPECT_EQ(boxTexts(), (QStringList{"8", "39", "31", "44", "22", "11"}));
    EXPECT_FALSE(dialog->SearchDB->isEnabled());

    // Clicking the same date again enables Get Drawing again.
    clickDay(dialog->MonthView1, QDate(1997, 10, 25));
    EXPECT_TRUE(dialog->SearchDB->isEnabled());
}

TEST_F(SearchResultsTest, TwoDrawingsOnOneDateShowTheFirst)
{
    // A second row for a date the history already holds. Its numbers 1 to 6 share none with the
    // first row, so a wrong choice or a mixture of both would show in the boxes.
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2005-08-27', 1, 2, 3, 4, 5, 6)");
    search(QDate(2005, 8, 27));
    EXPECT_EQ(boxTexts(), (QStringList{"8", "39", "31", "44", "22", "11"}));
}

TEST_F(SearchResultsTest, AnUnreadableDatabaseGetsAMessageAndNothingChanges)
{
    {
        // The file is overwritten after the dialog has opened, so the failure comes from the
        // search itself. The inner block closes the file, which writes the text out before the
        // search reads it.
        QFile f(db.store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a database at all, just some text");
    }
    search(QDate(2005, 8, 27));
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("Powerball.db")) << fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    EXPECT_EQ(boxTexts(), QStringList(6, "?"));
    EXPECT_EQ(dialog->Label2->text(), "Here are the Winning PowerBall Numbers");
    EXPECT_TRUE(dialog->SearchDB->isEnabled()); // nothing was searched: it can be tried again
}

TEST_F(SearchResultsTest, GetDrawingLooksUpTheDateTheCalendarShows)
{
    // A refused click moves the calendar but leaves the accepted date and Get Drawing as
    // they were: the search is for the day the calendar shows.
    clickDay(dialog->MonthView1, QDate(2005, 8, 27));
    clickDay(dialog->MonthView1, QDate(2005, 8, 28)); // a Sunday
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(dialog->Label6->text(), "8/27/2005");
    QTest::mouseClick(dialog->SearchDB, Qt::LeftButton);
    // The first message is the refusal of the Sunday, the second the answer to the search. It
    // names 8/28/2005 although Label6 still shows 8/27/2005.
    ASSERT_EQ(fakes.messages.shown.size(), 2);
    EXPECT_EQ(fakes.messages.shown[1].text, "There are no drawing results for 8/28/2005\r\nPlease choose another date");
    EXPECT_EQ(dialog->Label2->text(), "Here are the Winning PowerBall Numbers");
}

TEST_F(SearchResultsTest, TheDesignsControlsKeepTheirPlacesAndTheAddOnsShowBelowThem)
{
    // On the design's history: its text under the calendar, in its place.
    const Twips tw{static_cast<double>(dialog->logicalDpiX())};
    EXPECT_EQ(dialog->Label9->text(), "Drawings held on Wed and Sat");
    EXPECT_EQ(dialog->Label9->geometry(), tw.rect(480, 4320, 2295, 255));
    EXPECT_EQ(dialog->SearchDB->geometry(), tw.rect(4380, 4260, 1215, 375));
    EXPECT_EQ(dialog->quitform->geometry(), tw.rect(6420, 4260, 1095, 375));
    // The lower of the two bottoms counts, so a label that clears the button but overlaps the
    // calendar still fails. The check against the dialog's rect catches a label placed below the
    // visible area.
    const int designBottom = qMax(dialog->SearchDB->geometry().bottom(), dialog->MonthView1->geometry().bottom());
    for (QLabel *label :
         {dialog->PowerPlayLabel, dialog->PowerPlayText, dialog->DoublePlayLabel, dialog->DoublePlayText}) {
        EXPECT_GT(label->y(), designBottom) << label->objectName().toStdString();
        EXPECT_TRUE(dialog->rect().contains(label->geometry())) << label->objectName().toStdString();
    }
    EXPECT_EQ(dialog->PowerPlayLabel->text(), "Power Play:");
    EXPECT_EQ(dialog->DoublePlayLabel->text(), "Double Play:");
    EXPECT_EQ(dialog->PowerPlayText->text(), "");

    // 8/27/2005: the published multiplier; no Double Play then.
    search(QDate(2005, 8, 27));
    EXPECT_EQ(dialog->PowerPlayText->text(), "5x");
    EXPECT_EQ(dialog->DoublePlayText->text(), "none drawn");
}

namespace {

// A history of the Monday drawings, today in January 2024.
struct SearchMondaysTest : EntryFixture {
    // Static because the constructor passes its result to the base class, before this object's own
    // part exists. The 2003 drawing gets no add-ons here, which the test uses for the texts shown
    // when they are missing.
    static QVector<Drawing> drawings()
    {
        Drawing d = makeDrawing(QDate(2024, 1, 8), {1, 2, 3, 4, 5}, 6);
        d.addOns.powerPlay = 2;
        d.addOns.doublePlay = DoublePlayNumbers{{10, 20, 30, 40, 50}, 26};
        return {makeDrawing(QDate(2003, 9, 6), {5, 12, 23, 34, 45}, 7), d};
    }
    SearchMondaysTest()
        : EntryFixture(drawings())
    {
    }
    frmSearchResults *open()
    {
        // The clock has to be set before the menu action, since the dialog takes its opening month
        // from today when it is created.
        fakes.clock.todayValue = QDate(2024, 1, 20);
        action(*form, "mnuByDate")->trigger();
        return form->searchResultsWindow();
    }
};

} // namespace

TEST_F(SearchMondaysTest, TheDrawingDaysFollowTheMonthShownAndTheAddOnsTheDrawing)
{
    frmSearchResults *dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Label9->text(), "Drawings held on Mon, Wed and Sat");
    // This text is longer than the design's, so the label must have grown to show it uncut.
    EXPECT_GE(dialog->Label9->width(), QFontMetrics(dialog->Label9->font()).horizontalAdvance(dialog->Label9->text()));

    clickDay(dialog->MonthView1, QDate(2024, 1, 8)); // a Monday
    QTest::mouseClick(dialog->SearchDB, Qt::LeftButton);
    EXPECT_TRUE(fakes.messages.shown.isEmpty()) << fakes.messages.texts().join('|').toStdString();
    EXPECT_EQ(dialog->PowerPlayText->text(), "2x");
    EXPECT_EQ(dialog->DoublePlayText->text(), "10 20 30 40 50  PB 26");

    // Back in the design's years the design's text, and the add-ons of that drawing.
    clickDay(dialog->MonthView1, QDate(2003, 9, 6));
    // Checked before the search: the click on a day in September 2003 is enough to change the
    // text.
    EXPECT_EQ(dialog->Label9->text(), "Drawings held on Wed and Sat");
    QTest::mouseClick(dialog->SearchDB, Qt::LeftButton);
    // The two missing add-ons read differently: a multiplier that was not recorded is "not known",
    // while Double Play in 2003 is "none drawn".
    EXPECT_EQ(dialog->PowerPlayText->text(), "not known");
    EXPECT_EQ(dialog->DoublePlayText->text(), "none drawn");
}
