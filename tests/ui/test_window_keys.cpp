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
