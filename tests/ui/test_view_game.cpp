/*
 * Checks how double clicks in the two history lists open, reuse and close the viewer of one
 * drawing. The click on a row stores its Last Date in the form's state, the double click looks
 * that text up in the store, and the result is either the viewer or the message "Game date not
 * found!". Both lists share the one remembered date, so the order of clicks matters more than the
 * rows now on show. Some tests scan the history first, and others fill the lists by hand to get
 * exact rows.
 */
#include "EntryTestSupport.h"
#include "entry/ui/ViewGame.h"
#include "entry/ui/frmEnterResults.h"
#include "entry/ui/frmSearchResults.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace pbz;
using namespace pbz::testing;

namespace {

// A double click as the window system delivers it: press, release, press, release, which
// the application turns into a click followed by a double click.
void doubleClick(QWidget *widget, const QPoint &pos)
{
    // The events go to the native window and not to the widget, so Qt itself finds the widget
    // under the point. The position is therefore mapped to the top-level window, which must
    // already have been created, or windowHandle() is null.
    QWidget *top = widget->window();
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, pos));
}

struct ViewGameTest : EntryFixture {
    void doubleClickRow(QTreeWidget *list, int row)
    {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        // A row scrolled out of view would send the click to something else. A failed ASSERT
        // leaves only this helper, and the test that called it goes on.
        ASSERT_TRUE(list->viewport()->rect().contains(rect.center())) << row;
        doubleClick(list->viewport(), rect.center());
    }
    void doubleClickBelowTheRows(QTreeWidget *list)
    {
        // Three pixels above the bottom edge, in the middle. The list must be short enough to have
        // no row there, which the next line checks.
        const QPoint empty(list->viewport()->width() / 2, list->viewport()->height() - 3);
        ASSERT_EQ(list->itemAt(empty), nullptr);
        doubleClick(list->viewport(), empty);
    }
    QStringList viewerBoxes() const
    {
        // Needs an open viewer, as the pointer is used unchecked. Indexes 0 to 4 are the white
        // balls and 5 is the Powerball.
        ViewGame *v = form->viewGameWindow();
        return {v->Text1->text(), v->Text2->text(), v->Text3->text(),
                v->Text4->text(), v->Text5->text(), v->Text6->text()};
    }
    int viewerCount() const
    {
        // Looks through the application's windows and not at the form's pointer, so a second
        // viewer the form had lost track of would be counted too.
        int n = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<ViewGame *>(w) && w->isVisible())
                ++n;
        return n;
    }
};

} // namespace

TEST_F(ViewGameTest, ADoubleClickBeforeAnyRowClickSaysGameDateNotFound)
{
    doubleClickBelowTheRows(list(*form, "ListView1"));
    form->History_Click();
    // A single row leaves the bottom of the list empty, as the helper requires. Neither the scan
    // nor the refill may set a date, so the second message is the same as the first.
    fillRows(list(*form, "ListView2"), {{"7", "3", "8/27/2005"}});
    doubleClickBelowTheRows(list(*form, "ListView2"));
    EXPECT_EQ(fakes.messages.texts(), (QStringList{"Game date not found!", "Game date not found!"}));
    EXPECT_EQ(form->viewGameWindow(), nullptr);
}

TEST_F(ViewGameTest, DoubleClicksOnTwoRowsLeaveOneViewerShowingTheSecond)
{
    form->History_Click();
    // Two rows with different Last Dates, one in each list.
    const QString firstDate = list(*form, "ListView1")->topLevelItem(0)->text(2);
    // Searches for a row with another date, because equal dates could not show that the viewer
    // changed. The loop has no upper limit and counts on the history to hold such a row.
    int second = 0;
    while (list(*form, "ListView2")->topLevelItem(second)->text(2) == firstDate)
        ++second;
    const QString secondDate = list(*form, "ListView2")->topLevelItem(second)->text(2);

    doubleClickRow(list(*form, "ListView1"), 0);
    ViewGame *viewer = form->viewGameWindow();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(form->state().SelectedGameDate, firstDate);
    EXPECT_EQ(viewer->windowTitle(), "Drawing Results");
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->Label1->text(), "Winning Results for: " + firstDate);
    // Read straight from the store, so the boxes are compared with the data and not with another
    // part of the window.
    const LookupResult first = db.store.FindDrawingOnDate(QDate::fromString(firstDate, "M/d/yyyy"));
    ASSERT_TRUE(first.found());
    EXPECT_EQ(viewerBoxes(), QStringList(first.balls.begin(), first.balls.end()));
    // The white ball of the row is among the drawing's white balls.
    EXPECT_TRUE(viewerBoxes().mid(0, 5).contains(list(*form, "ListView1")->topLevelItem(0)->text(0)));

    doubleClickRow(list(*form, "ListView2"), second);
    // The same pointer as before: the open viewer is refilled and not replaced.
    EXPECT_EQ(form->viewGameWindow(), viewer);
    EXPECT_EQ(viewerCount(), 1);
    EXPECT_EQ(viewer->Label1->text(), "Winning Results for: " + secondDate);
    EXPECT_EQ(viewerBoxes()[5], list(*form, "ListView2")->topLevelItem(second)->text(0));
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // Close unloads it; the next double click opens a new one.
    QTest::mouseClick(viewer->Command1, Qt::LeftButton);
    // Lets the closed viewer be destroyed; the null pointer is expected only after this.
    deleteClosedWindows();
    EXPECT_EQ(form->viewGameWindow(), nullptr);
    doubleClickRow(list(*form, "ListView1"), 0);
    ASSERT_NE(form->viewGameWindow(), nullptr);
    EXPECT_EQ(form->viewGameWindow()->Label1->text(), "Winning Results for: " + firstDate);
}

TEST_F(ViewGameTest, TheEmptyAreaShowsTheRowClickedLastWhateverTheListsShowNow)
{
    form->History_Click();
    // One click only: it stores the date and opens nothing.
    QTest::mouseClick(list(*form, "ListView2")->viewport(), Qt::LeftButton, {},
                      list(*form, "ListView2")->visualItemRect(list(*form, "ListView2")->topLevelItem(1)).center());
    const QString clicked = list(*form, "ListView2")->topLevelItem(1)->text(2);
    // A view refills the lists with fewer rows; the remembered date stays.
    fillRows(list(*form, "ListView1"), {{"1", "0", "Never"}});
    // The click was in ListView2 and this is ListView1, so the date has to be common to both
    // lists.
    doubleClickBelowTheRows(list(*form, "ListView1"));
    ASSERT_NE(form->viewGameWindow(), nullptr);
    EXPECT_EQ(form->viewGameWindow()->Label1->text(), "Winning Results for: " + clicked);
}

TEST_F(ViewGameTest, TextsThatNameNoDrawingSayGameDateNotFound)
{
    // One text that is no date at all and two dates without a drawing in the store; all must end
    // in the same message.
    fillRows(list(*form, "ListView1"), {{"1", "0", "Never"}, {"2", "0", "12/30/1899"}, {"3", "1", "9/3/2005"}});
    for (int row = 0; row < 3; ++row)
        doubleClickRow(list(*form, "ListView1"), row);
    EXPECT_EQ(fakes.messages.texts(), QStringList(3, "Game date not found!"));
    EXPECT_EQ(form->viewGameWindow(), nullptr);

    // An open viewer is left as it was.
    fillRows(list(*form, "ListView2"), {{"11", "1", "8/27/2005"}});
    doubleClickRow(list(*form, "ListView2"), 0);
    ASSERT_NE(form->viewGameWindow(), nullptr);
    doubleClickRow(list(*form, "ListView1"), 0);
    EXPECT_EQ(form->viewGameWindow()->Label1->text(), "Winning Results for: 8/27/2005");
    // The balls stand in the order the store gives them, not sorted: 39 comes before 31.
    EXPECT_EQ(viewerBoxes(), (QStringList{"8", "39", "31", "44", "22", "11"}));
}

TEST_F(ViewGameTest, AnUnreadableDatabaseGetsAMessage)
{
    fillRows(list(*form, "ListView1"), {{"8", "1", "8/27/2005"}});
    {
        // The inner block closes the file, which writes the text out before the double click opens
        // the database.
        QFile f(db.store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a database at all, just some text");
    }
    doubleClickRow(list(*form, "ListView1"), 0);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.contains("Powerball.db")) << fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(form->viewGameWindow(), nullptr);
}

TEST_F(ViewGameTest, ClosingTheMainWindowClosesTheDialogsAndTheViewer)
{
    fillRows(list(*form, "ListView1"), {{"8", "1", "8/27/2005"}});
    doubleClickRow(list(*form, "ListView1"), 0);
    QTest::mouseClick(button(*form, "EnterResults"), Qt::LeftButton);
    action(*form, "mnuByDate")->trigger();
    // QPointers turn null if closing deletes a window, so the last loop can accept either a
    // deleted window or a hidden one.
    const QPointer<QWidget> windows[] = {form->viewGameWindow(), form->enterResultsWindow(),
                                         form->searchResultsWindow()};
    for (const auto &w : windows) {
        ASSERT_TRUE(w);
        EXPECT_TRUE(w->isVisible());
    }
    form->close();
    deleteClosedWindows();
    for (const auto &w : windows)
        EXPECT_TRUE(!w || !w->isVisible());
}

TEST_F(ViewGameTest, TheAddOnsOfTheDrawingShowBelowTheDesignsControls)
{
    // The store holds ISO dates and the lists show M/d/yyyy, so '2024-01-08' is the row "1/8/2024"
    // below. In the add-ons row the 2 shows as "2x" and the next six numbers as the Double Play
    // line.
    execSql(db.store.path(), "INSERT INTO GameData VALUES ('2024-01-08', 1, 2, 3, 4, 5, 6)");
    execSql(db.store.path(), "INSERT INTO DrawingAddOns VALUES ('2024-01-08', 2, 10, 20, 30, 40, 50, 26)");
    fillRows(list(*form, "ListView1"), {{"8", "1", "8/27/2005"}, {"1", "1", "1/8/2024"}});
    doubleClickRow(list(*form, "ListView1"), 0);
    ViewGame *viewer = form->viewGameWindow();
    ASSERT_NE(viewer, nullptr);
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel: the button at 2460, 1920 lies at
    // 164, 128. Taking the viewer's own dpi keeps the check valid on other screens.
    const Twips tw{static_cast<double>(viewer->logicalDpiX())};
    EXPECT_EQ(viewer->Command1->geometry(), tw.rect(2460, 1920, 795, 315));
    EXPECT_EQ(viewer->Label1->geometry(), tw.rect(600, 240, 4515, 315));
    for (QLabel *label :
         {viewer->PowerPlayLabel, viewer->PowerPlayText, viewer->DoublePlayLabel, viewer->DoublePlayText}) {
        // The added labels must start below the lowest original control and still fit in the
        // window.
        EXPECT_GT(label->y(), viewer->Command1->geometry().bottom()) << label->objectName().toStdString();
        EXPECT_TRUE(viewer->rect().contains(label->geometry())) << label->objectName().toStdString();
    }
    // The published multiplier of 8/27/2005; Double Play began in 2021.
    EXPECT_EQ(viewer->PowerPlayLabel->text(), "Power Play:");
    EXPECT_EQ(viewer->PowerPlayText->text(), "5x");
    EXPECT_EQ(viewer->DoublePlayLabel->text(), "Double Play:");
    EXPECT_EQ(viewer->DoublePlayText->text(), "none drawn");

    // The viewer is reused, so the pointer taken after the first double click still holds.
    doubleClickRow(list(*form, "ListView1"), 1);
    EXPECT_EQ(viewerBoxes(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(viewer->PowerPlayText->text(), "2x");
    EXPECT_EQ(viewer->DoublePlayText->text(), "10 20 30 40 50  PB 26");
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}
