/*
 * Checks what the keyboard does in the program's windows: Escape closes them, Return presses the
 * expected button or opens the viewer, and Delete removes a kept pick. The fixtures build on one
 * another, from a key press helper to helpers that open the Analysis windows and then to a
 * shortened history for My Picks. A test opens a window through the main form, sends keys with
 * press(), and reads labels, click counts or recorded messages. Closed windows are deleted before
 * the next case, so that one case can't be satisfied by a window left from another.
 */
#include "EntryTestSupport.h"
#include "entry/ui/ViewGame.h"
#include "entry/ui/frmEnterResults.h"
#include "entry/ui/frmSearchResults.h"
#include "shell/frmTrelb_About.h"
#include "support/SettingsScope.h"
#include "tickets/ui/CheckTicketWindow.h"
#include "tickets/ui/MyPicksWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <functional>

using namespace pbz;
using namespace pbz::testing;

namespace {

struct WindowKeysTest : EntryFixture {
    using EntryFixture::EntryFixture;
    // Presses a key in `window` as a user would: to its focus widget, with the window
    // active, so that shortcuts of every window are matched as they are for a real key.
    static void press(QWidget *window, Qt::Key key)
    {
        // A failed ASSERT leaves only press() itself: the failure is recorded and no key is sent,
        // but the calling test goes on.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QWidget *target = window->focusWidget() ? window->focusWidget() : window;
        // fprintf(stderr, "press %s in %s focus %s active %s\n", qPrintable(QKeySequence(key).toString()),
        // qPrintable(window->objectName()), qPrintable(target->objectName()+"/"+target->metaObject()->className()),
        // qPrintable(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : "-"));
        QTest::keyClick(target, key);
    }
};

} // namespace

TEST_F(WindowKeysTest, EscapeClosesTheWindowItIsPressedInAndPicksNothing)
{
    form->History_Click();
    // A disabled Super Picks could not be clicked at all, and the zero counts below would then
    // prove nothing.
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
             // The row is clicked first because the double-click handler is given no item of its
             // own.
             form->ListView_ItemClick(list(*form, "ListView1")->topLevelItem(0));
             form->ListView_DblClick();
             return form->viewGameWindow();
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The QPointer turns null if closing deletes the window, so the check below accepts a
        // deleted window as well as a hidden one without touching a dead object.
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
    // Going from 0 to 1 also shows that the spy was able to count, which gives the zeros above
    // their meaning.
    EXPECT_EQ(superPick.count(), 1);
}

// Two dialogs with three keys each make six runs, and every run opens its dialog afresh so that it
// starts from the same day.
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
            // Each run ends with a refusal that stays in the fake. Without this the next run would
            // find it where no message is expected.
            fakes.messages.shown.clear();
            QPointer<DrawingDateDialog> dialog = c.open();
            ASSERT_NE(dialog, nullptr);
            // The days are a table view inside QCalendarWidget, found by the object name Qt gives
            // it. It must have the focus, because press() sends its key to the focus widget.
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
            // Comparing the whole list demands exactly one message. The refused Tuesday must also
            // leave the earlier choice, 8/31, in the label.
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

namespace {

// The windows of the Analysis menu, each opened by its menu item.
struct NewWindowsTest : WindowKeysTest {
    using WindowKeysTest::WindowKeysTest;
    SettingsScope settings;

    // The window a menu item opened: the top-level window of that object name.
    QWidget *open(const char *item)
    {
        // open() relies on this table to turn an item into a window name, so a new entry in
        // NewWindowItems needs one here too.
        static const QHash<QString, QString> names{
            {"mnuAChances", "Chances"},       {"mnuACheckTicket", "CheckTicketWindow"},
            {"mnuAMyPicks", "MyPicksWindow"}, {"mnuABacktest", "BacktestWindow"},
            {"mnuAWheel", "WheelWindow"},     {"mnuAPatterns", "Patterns"}};
        action(*form, item)->trigger();
        // The visibility test passes over a closed window of the same name that has not been
        // deleted yet.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == names.value(QString::fromLatin1(item)) && w->isVisible())
                return w;
        return nullptr;
    }
    // Returns the window with its own type, so a test can use its members. It takes the form's
    // pointer instead of searching by name, and does not check that the window is visible.
    template <class W> W *openWindow(const char *item)
    {
        action(*form, item)->trigger();
        return form->analysisWindow<W>();
    }
};

const char *const NewWindowItems[] = {"mnuAChances",  "mnuACheckTicket", "mnuAMyPicks",
                                      "mnuABacktest", "mnuAWheel",       "mnuAPatterns"};

} // namespace

TEST_F(NewWindowsTest, TheyCloseOnEscapeNameTheProgramHaveAccessLettersAndKeepTheirPlace)
{
    for (const char *item : NewWindowItems) {
        SCOPED_TRACE(item);
        QPointer<QWidget> window = open(item);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->windowTitle().endsWith(" - PowerBall Zentrope")) << window->windowTitle().toStdString();
        // Every button has an access letter of its own in its window.
        QSet<QChar> letters;
        for (const QPushButton *b : window->findChildren<QPushButton *>()) {
            if (b->text().isEmpty() || !b->isVisibleTo(window))
                continue;
            const qsizetype amp = b->text().indexOf('&');
            ASSERT_GE(amp, 0) << b->text().toStdString();
            // Access letters ignore case, so they are compared in lower case: "&Print" and
            // "re&port" would clash on p.
            const QChar letter = b->text().at(amp + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << b->text().toStdString();
            letters.insert(letter);
        }

        // Position and size both change, so both have to be restored. A window at 100, 100 of 600
        // × 400 would go to 137, 123 and 640 × 430.
        const QRect placed = window->geometry().translated(37, 23).adjusted(0, 0, 40, 30);
        window->setGeometry(placed);
        press(window, Qt::Key_Escape);
        EXPECT_TRUE(window.isNull() || !window->isVisible());
        deleteClosedWindows();
        // The old window must really be gone. The next open() then has to make a new one, whose
        // geometry can come only from what was saved.
        ASSERT_TRUE(window.isNull());

        window = open(item);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->geometry(), placed);
        window->close();
        deleteClosedWindows();
    }
}

// Some fields are text boxes and some are not, so Return has to work from either kind. Check
// Ticket appears twice, once for each field tried.
TEST_F(NewWindowsTest, ReturnPressesTheWindowsObviousButtonOnce)
{
    struct Case {
        const char *item;
        const char *focus;  // the control Return is pressed in
        const char *button; // the button it presses
    };
    for (const Case &c : {Case{"mnuACheckTicket", "SinceDate", "Check"}, Case{"mnuACheckTicket", "PowerPlay", "Check"},
                          Case{"mnuABacktest", "Seed", "Run"}, Case{"mnuAWheel", "Numbers", "Build"}}) {
        SCOPED_TRACE(std::string(c.item) + " " + c.focus);
        QPointer<QWidget> window = open(c.item);
        ASSERT_NE(window, nullptr);
        QSignalSpy pressed(button(*window, c.button), &QPushButton::clicked);
        control<QWidget>(*window, c.focus)->setFocus();
        press(window, Qt::Key_Return);
        // One press must give one click. If the field and a default button both acted on the same
        // Return, the count would be 2.
        EXPECT_EQ(pressed.count(), 1);
        window->close();
        deleteClosedWindows();
    }
}

TEST_F(NewWindowsTest, ReturnOnARowOfTheMainWindowsListsOpensTheViewer)
{
    form->History_Click();
    for (const char *name : {"ListView1", "ListView2"}) {
        SCOPED_TRACE(name);
        QTreeWidget *rows = list(*form, name);
        rows->setFocus();
        // The third row is made current, so a viewer that simply opened the first row would show
        // the wrong drawing.
        rows->setCurrentItem(rows->topLevelItem(2));
        press(form.get(), Qt::Key_Return);
        ASSERT_NE(form->viewGameWindow(), nullptr);
        EXPECT_EQ(form->viewGameWindow()->Label1->text(), "Winning Results for: " + rows->topLevelItem(2)->text(2));
        // Closed before the second list is tried, or the viewer opened from the first could still
        // be there when the pointer is checked.
        form->viewGameWindow()->close();
        deleteClosedWindows();
    }
}

namespace {

// My Picks on the history to Saturday 20 August 2005, on Monday the 22nd: a pick shown
// is kept for Wednesday's drawing.
struct MyPicksKeysTest : NewWindowsTest {
    MyPicksKeysTest()
        : NewWindowsTest(bundledHistory().mid(0, bundledHistory().size() - 2))
    {
    }
    void SetUp() override
    {
        // The base set-up runs first, so nothing in it can replace the date set here.
        NewWindowsTest::SetUp();
        fakes.clock.todayValue = QDate(2005, 8, 22);
    }
};

} // namespace

TEST_F(MyPicksKeysTest, DeletesWithTheDeleteKeyAfterAQuestionWhoseDefaultIsNo)
{
    form->History_Click();
    button(*form, "QuickPick")->click();
    MyPicksWindow *window = openWindow<MyPicksWindow>("mnuAMyPicks");
    ASSERT_NE(window, nullptr);
    QTreeWidget *picks = list(*window, "PickList");
    ASSERT_EQ(picks->topLevelItemCount(), 1);

    // A screen reader reads the Result cell's text.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(picks);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Asks for row 0, column 6 as a screen reader would and compares it with the same cell of the
    // tree. QAccessible owns these interfaces, so the test must not delete them.
    QAccessibleInterface *result = table->tableInterface()->cellAt(0, 6);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text(QAccessible::Name), picks->topLevelItem(0)->text(6));
    EXPECT_FALSE(result->text(QAccessible::Name).isEmpty());

    picks->setFocus();
    picks->topLevelItem(0)->setSelected(true);
    // The answers are used in turn: No to the first question, which keeps the row, then Yes to the
    // second, which removes it.
    fakes.messages.answers = {false, true};
    press(window, Qt::Key_Delete);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "Delete the selected pick?");
    EXPECT_TRUE(fakes.messages.shown[0].defaultNo);
    EXPECT_EQ(picks->topLevelItemCount(), 1);

    // Selected again so that the second Delete has a row to act on, whatever the refused one did
    // to the selection.
    picks->topLevelItem(0)->setSelected(true);
    press(window, Qt::Key_Delete);
    EXPECT_EQ(picks->topLevelItemCount(), 0);
}
