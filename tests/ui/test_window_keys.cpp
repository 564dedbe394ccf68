#include "EntryTestSupport.h"
#include "entry/ui/ViewGame.h"
#include "entry/ui/frmEnterResults.h"
#include "entry/ui/frmSearchResults.h"
#include "shell/frmTrelb_About.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace pbz;
using namespace pbz::testing;

namespace {

struct WindowKeysTest : EntryFixture {
    // Presses a key in `window` as a user would: to its focus widget, with the window
    // active, so that shortcuts of every window are matched as they are for a real key.
    static void press(QWidget *window, Qt::Key key)
    {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(target, key);
    }
};

} // namespace

TEST_F(WindowKeysTest, EscapeClosesTheWindowItIsPressedInAndPicksNothing)
{
    form->History_Click();
    ASSERT_TRUE(button(*form, "SuperPick")->isEnabled());
    QSignalSpy superPick(button(*form, "SuperPick"), &QPushButton::clicked);

    struct Case {
        const char *name;
        std::function<QWidget *()> open;
    };
    const Case cases[] = {
        {"Search by date",
         [&]() -> QWidget * {
             form->mnuByDate_Click();
             return form->searchResultsWindow();
         }},
        {"Enter Results",
         [&]() -> QWidget * {
             form->EnterResults_Click();
             return form->enterResultsWindow();
         }},
        {"About",
         [&]() -> QWidget * {
             form->mnuHAbout_Click();
             return frmTrelb_About::instance();
         }},
        {"drawing viewer",
         [&]() -> QWidget * {
             form->ListView_ItemClick(list(*form, "ListView1")->topLevelItem(0));
             form->ListView_DblClick();
             return form->viewGameWindow();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> window = c.open();
        ASSERT_NE(window, nullptr);
        press(window, Qt::Key_Escape);
        EXPECT_EQ(superPick.count(), 0);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        deleteClosedWindows();
    }
    EXPECT_EQ(label(*form, "Label7")->text(), "Top Previous PowerBall Winners");

    // In the main window Escape still presses Super Picks.
    press(form.get(), Qt::Key_Escape);
    EXPECT_EQ(superPick.count(), 1);
}

TEST_F(WindowKeysTest, ReturnOrSpaceOnADayIsTakenAsAClickOnIt)
{
    struct Case {
        const char *name;
        std::function<DrawingDateDialog *()> open;
    };
    const Case dialogs[] = {
        {"Search by date",
         [&]() -> DrawingDateDialog * {
             form->mnuByDate_Click();
             return form->searchResultsWindow();
         }},
        {"Enter Results",
         [&]() -> DrawingDateDialog * {
             form->EnterResults_Click();
             return form->enterResultsWindow();
         }},
    };
    for (const Case &c : dialogs) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            SCOPED_TRACE(std::string(c.name) + " " + QKeySequence(key).toString().toStdString());
            fakes.messages.shown.clear();
            QPointer<DrawingDateDialog> dialog = c.open();
            ASSERT_NE(dialog, nullptr);
            auto *view = dialog->MonthView1->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
            ASSERT_NE(view, nullptr);
            view->setFocus();
            press(dialog, Qt::Key_Left); // from Thursday 9/1/2005 to Wednesday 8/31
            EXPECT_EQ(dialog->MonthView1->selectedDate(), QDate(2005, 8, 31));
            EXPECT_EQ(dialog->Label6->text(), ""); // moving is not choosing
            press(dialog, key);
            EXPECT_EQ(dialog->Label6->text(), "8/31/2005");
            EXPECT_TRUE(fakes.messages.shown.isEmpty());
            // A day the click would refuse is refused the same way.
            view->setFocus();
            press(dialog, Qt::Key_Left); // Tuesday 8/30
            press(dialog, key);
            EXPECT_EQ(fakes.messages.texts(), QStringList{"You chose a date that wasn't a Wednesday or a Saturday\r\n"
                                                          "      Please Click on the correct date in the calendar"});
            EXPECT_EQ(dialog->Label6->text(), "8/31/2005");
            EXPECT_EQ(dialog->focusWidget(), dialog->quitform);
            dialog->close();
            deleteClosedWindows();
        }
    }
    // The calendar tells a screen reader how to choose a day without the mouse.
    form->mnuByDate_Click();
    EXPECT_TRUE(form->searchResultsWindow()->MonthView1->accessibleName().contains("Return or Space"));
}
