/*
 * Checks the look and the keyboard use of the program's windows on real widgets: contrast of text
 * with its background, text wider than its control, the mark of the Powerball, the quit shortcuts
 * and the access letters of the menus. Two walkers go over the child widgets of a window and
 * return a line for each text that fails, so a test compares the list with an empty one and a
 * failure prints the offenders. PaletteScope changes the palette of the whole application, so its
 * lifetime decides which checks run under which colours. The windows must be open and filled
 * before a walker sees them, since hidden widgets are skipped.
 */
#include "MainWindowFixture.h"
#include "entry/ui/frmEnterResults.h"
#include "entry/ui/frmSearchResults.h"
#include "tickets/ui/BacktestWindow.h"
#include "tickets/ui/CheckTicketWindow.h"
#include "tickets/ui/MyPicksWindow.h"
#include "wheels/ui/WheelWindow.h"
#include "widgets/FittedLabel.h"
#include "widgets/ProgressLabel.h"
#include "widgets/ReadableColour.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// A dark palette as Fusion users set one.
QPalette darkPalette()
{
    QPalette p;
    const QColor window(53, 53, 53), base(42, 42, 42), text(Qt::white), grey(128, 128, 128);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    // setColor() without a group fills the active, inactive and disabled colours alike, so the
    // grey of disabled text has to be set after the white or it would be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

// Breeze Dark, the palette a KDE desktop's dark theme hands to Qt.
QPalette breezeDarkPalette()
{
    QPalette p = darkPalette();
    const QColor window(49, 54, 59), text(239, 240, 241);
    for (const auto role : {QPalette::Window, QPalette::Button})
        p.setColor(role, window);
    p.setColor(QPalette::Base, QColor(35, 38, 41));
    // Only the active and inactive groups take the new text colour; the disabled grey set by
    // darkPalette() stays.
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        for (const auto group : {QPalette::Active, QPalette::Inactive})
            p.setColor(group, role, text);
    return p;
}

// Sets the application's palette for one test and puts the old one back.
struct PaletteScope {
    // Initialised before the constructor's body runs, so it holds the palette from before apply()
    // replaces it.
    QPalette old = QApplication::palette();
    explicit PaletteScope(const QPalette &palette) { apply(palette); }
    ~PaletteScope() { apply(old); }
    static void apply(const QPalette &palette)
    {
        QApplication::setPalette(palette);
        // The windows take the palette through posted events, and the ball colours follow
        // in events those post.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }
};

// The size limits of the WCAG for large text: 18 points, or 14 when bold. A font set in pixels
// reports a point size of -1 and so counts as small text.
bool isLarge(const QFont &font)
{
    return font.pointSizeF() >= 18 || (font.bold() && font.pointSizeF() >= 14);
}

// What lies behind a transparent label: the ball circle under its centre, else the window.
QColor behind(const QWidget *w)
{
    // Both geometries are in the coordinates of the shared parent, which is why only its direct
    // children are searched. The test is against the ball's rectangle, not its round outline. The
    // widget must have a parent.
    const QWidget *parent = w->parentWidget();
    for (const BallShape *ball : parent->findChildren<BallShape *>(Qt::FindDirectChildrenOnly))
        if (ball->geometry().contains(w->geometry().center()))
            return ball->fillColour();
    return parent->palette().color(QPalette::Window);
}

// Every text of the window whose contrast with its background is too low, with the ratio.
QStringList lowContrastTexts(const QWidget *window)
{
    QStringList low;
    // Adds a line when the ratio is below the limit for the font's size. Navy on the dark window
    // (49, 54, 59), for example, comes to less than 1.4 and is listed with its two colours and the
    // ratio to two decimals.
    const auto check = [&](const QWidget *w, const QColor &text, const QColor &background) {
        const double ratio = contrastRatio(text, background);
        if (ratio < (isLarge(w->font()) ? LargeTextContrast : TextContrast))
            low << QStringLiteral("%1 %2 on %3: %4")
                       .arg(w->objectName(), text.name(), background.name())
                       .arg(ratio, 0, 'f', 2);
    };
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // Disabled controls are left out: their text is greyed on purpose, and the WCAG ask no
        // contrast of them.
        if (!w->isVisibleTo(window) || !w->isEnabled())
            continue;
        const QPalette &pal = w->palette();
        // The order of the cases picks the pair of colour roles. A label that fills its own
        // background is measured against that; one that does not is measured against what behind()
        // finds. An empty label draws nothing and falls through all the cases unchecked.
        if (qobject_cast<const QLineEdit *>(w))
            check(w, pal.color(QPalette::Text), pal.color(QPalette::Base));
        else if (auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty())
            check(w, pal.color(label->foregroundRole()),
                  label->autoFillBackground() ? pal.color(label->backgroundRole()) : behind(w));
        else if (qobject_cast<const QAbstractButton *>(w))
            check(w, pal.color(QPalette::ButtonText), pal.color(QPalette::Button));
        else if (qobject_cast<const QGroupBox *>(w))
            check(w, pal.color(QPalette::WindowText), pal.color(QPalette::Window));
    }
    return low;
}

// Every text of the window that does not fit its control: labels (in the font they draw
// with), buttons and frame captions.
QStringList cutTexts(const QWidget *window)
{
    QStringList cut;
    const auto check = [&](const QWidget *w, const QFont &font, const QString &text, int room) {
        // The '&' that marks an access letter is not drawn, so it is taken out before measuring.
        // Only the width is compared, in the same device-independent pixels as the widget's size.
        const int needed = QFontMetrics(font).horizontalAdvance(QString(text).remove(u'&'));
        if (needed > room)
            cut << QStringLiteral("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(needed).arg(room);
    };
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // Disabled controls are measured too, unlike in lowContrastTexts(): a greyed caption can
        // be cut as well.
        if (!w->isVisibleTo(window))
            continue;
        if (auto *fitted = qobject_cast<const FittedLabel *>(w))
            check(w, fitted->fittedFont(), fitted->text(), fitted->contentsRect().width());
        else if (auto *label = qobject_cast<const QLabel *>(w); label && !label->wordWrap())
            check(w, label->font(), label->text(), label->contentsRect().width());
        else if (auto *button = qobject_cast<const QPushButton *>(w))
            check(w, button->font(), button->text(), button->width() - 4);
        else if (auto *progress = qobject_cast<const ProgressLabel *>(w))
            check(w, progress->font(), progress->text(), progress->width());
        else if (auto *frame = qobject_cast<const QGroupBox *>(w))
            check(w, frame->font(), frame->title(), frame->width());
    }
    return cut;
}

// Opens the windows that show balls. The pointers it hands out are valid only while the fixture's
// form lives, and the tests check them while it does.
struct LookTest : MainWindowFixture {
    // The main window with a history shown, the entry and search dialogs open.
    QVector<QWidget *> windowsWithBalls()
    {
        button(*form, "History")->click();
        button(*form, "EnterResults")->click();
        action(*form, "mnuByDate")->trigger();
        return {form.get(), form->enterResultsWindow(), form->searchResultsWindow()};
    }
    void TearDown() override
    {
        // deleteLater() takes effect in an event loop or when its event type is asked for by name.
        // No loop runs after the test, so the widgets left waiting by the base class's teardown
        // are deleted here and not during a later test.
        MainWindowFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST(ReadableColour, ContrastAndTheNearestReadableColour)
{
    // Contrast is (lighter + 0.05) / (darker + 0.05) of the relative luminances: 1.05 / 0.05 = 21
    // for white and black, and 1 for a colour on itself.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(Qt::red, Qt::red), 1.0, 1e-9);
    const QColor navy(BallNumberNavy), red(PowerballRed), light(239, 239, 239), dark(49, 54, 59);
    // The navy of the numbers on the light window of the design; 1.3:1 on a dark one.
    EXPECT_GT(contrastRatio(navy, light), 13);
    EXPECT_LT(contrastRatio(navy, dark), 1.4);

    // lighter says which way the preferred colour has to move: up on a dark background, as navy on
    // (49, 54, 59), and down on a light one, as red on (239, 239, 239).
    struct Case {
        QColor background, preferred;
        bool lighter;
    } const cases[] = {{dark, navy, true}, {light, red, false}, {dark, red, true}, {QColor(53, 53, 53), navy, true}};
    for (const Case &c : cases) {
        const QColor got = readableOn(c.background, c.preferred);
        const std::string name = (c.preferred.name() + " on " + c.background.name()).toStdString();
        EXPECT_GE(contrastRatio(got, c.background), TextContrast) << name;
        EXPECT_LT(contrastRatio(got, c.background), TextContrast + 0.2) << name; // no further than needed
        EXPECT_EQ(relativeLuminance(got) > relativeLuminance(c.preferred), c.lighter) << name;
    }
    // A preferred colour that already meets the limit comes back unchanged; the second call passes
    // its own limit for large text.
    EXPECT_EQ(readableOn(light, navy), navy);
    EXPECT_EQ(readableOn(red, Qt::white, LargeTextContrast), QColor(Qt::white));
}

TEST_F(LookTest, EveryTextStaysReadableUnderLightAndDarkPalettes)
{
    // The list is built before the first scope exists, so its first entry is the palette the test
    // started with. Each scope ends with its pass, and the next one starts from that palette
    // again.
    for (const QPalette &palette : {QApplication::palette(), darkPalette(), breezeDarkPalette()}) {
        PaletteScope scope(palette);
        for (QWidget *window : windowsWithBalls()) {
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(lowContrastTexts(window), QStringList())
                << window->objectName().toStdString() << " under a window colour "
                << palette.color(QPalette::Window).name().toStdString();
        }
    }
    // The ball numbers follow a palette changed while the windows are open.
    PaletteScope scope(darkPalette());
    EXPECT_EQ(lowContrastTexts(form.get()), QStringList());
    // The check above would also pass if the window had kept its old text on its old background.
    // This one compares the number with the dark window colour itself, so a label that did not
    // follow the change fails.
    EXPECT_GE(contrastRatio(ballLabel(*form, 0)->palette().color(QPalette::WindowText),
                            QColor(darkPalette().color(QPalette::Window))),
              TextContrast);
}

// Also run with QT_SCALE_FACTOR=2 and 1.5 (see tests/CMakeLists.txt).
TEST_F(LookTest, NoTextIsCut)
{
    const auto windows = windowsWithBalls();
    // No ball has the number 88; it is set for its width. These texts go in after the clicks that
    // open the windows, so none of those clicks can replace them before they are measured.
    for (int k = 0; k < 6; ++k)
        ballLabel(*form, k)->setText(QStringLiteral("88"));
    // The longest progress caption: a run near its limit with a pick underneath.
    form->setProgressText(QStringLiteral("Simulations: 2,100,000,000 (Paused)"));
    for (QWidget *window : windows)
        EXPECT_EQ(cutTexts(window), QStringList()) << window->objectName().toStdString();
}

// Also run with QT_SCALE_FACTOR=2 and 1.5.
TEST_F(LookTest, TheAnalysisWindowsShowEveryTextWholeAndReadable)
{
    button(*form, "History")->click();
    button(*form, "QuickPick")->click();
    action(*form, "mnuACheckTicket")->trigger();
    CheckTicketWindow *check = form->analysisWindow<CheckTicketWindow>();
    const QStringList numbers{"5", "12", "23", "34", "45", "7"};
    for (int k = 0; k < 6; ++k)
        control<QLineEdit>(*check, QStringLiteral("Text%1").arg(k + 1))->setText(numbers[k]);
    check->check();
    action(*form, "mnuAMyPicks")->trigger();
    action(*form, "mnuABacktest")->trigger();
    BacktestWindow *backtest = form->analysisWindow<BacktestWindow>();
    // QSignalSpy::wait() returns true only for a signal that arrives while it waits, so the spy is
    // connected before run() and the wait follows directly. The wheel below is built in the same
    // way.
    QSignalSpy ended(backtest, &BacktestWindow::runEnded);
    backtest->run();
    ASSERT_TRUE(ended.wait(30000));
    action(*form, "mnuAWheel")->trigger();
    WheelWindow *wheel = form->analysisWindow<WheelWindow>();
    control<QLineEdit>(*wheel, "Numbers")->setText("3 7 11 19 23 29 31 37 41 43 47 53");
    control<QLineEdit>(*wheel, "PowerBalls")->setText("7, 9");
    QSignalSpy built(wheel, &WheelWindow::buildEnded);
    wheel->build();
    ASSERT_TRUE(built.wait(60000));
    // Match and Drawn are left as the window sets them, so the count depends on those values as
    // well as on the twelve numbers and two Powerballs above. It also makes sure the window is
    // measured with a full result.
    ASSERT_EQ(wheel->wheel().tickets.size(), 29);

    for (QWidget *window : QVector<QWidget *>{check, form->analysisWindow<MyPicksWindow>(), backtest, wheel}) {
        // Measured once, outside the palette loop, because colours do not change the width of a
        // text.
        EXPECT_EQ(cutTexts(window), QStringList()) << window->objectName().toStdString();
        for (const QPalette &palette : {QApplication::palette(), darkPalette()}) {
            PaletteScope scope(palette);
            EXPECT_EQ(lowContrastTexts(window), QStringList()) << window->objectName().toStdString();
        }
    }
}

TEST_F(LookTest, ThePowerballIsMarkedByMoreThanItsColour)
{
    for (QWidget *window : windowsWithBalls()) {
        // Index 5 is the Powerball and 0 to 4 are the white balls: exactly the last one must have
        // the ring.
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(ballShape(*window, k)->isRinged(), k == 5) << window->objectName().toStdString() << " " << k;
        EXPECT_EQ(label(*window, window == form.get() ? "Label2" : "Label8")->text(), "PB");
    }
    EXPECT_EQ(ballShape(*form, 5)->accessibleName(), "Powerball");
}

TEST(MainWindowKeys, CtrlQQuitsAsCtrlXDoes)
{
    // Either key ends the program, so each pass gets a form of its own. The form is declared last
    // and therefore destroyed first, while the services, database and window list it was given
    // still exist.
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Q, Qt::CTRL | Qt::Key_X}) {
        FakeServices fakes;
        TestDatabase db;
        LoadedWindows windows;
        PBForm form(fakes.services(), db.store, windows);
        form.Form_Load();
        // Qt hands a shortcut only to the active window; without this wait the key could go
        // nowhere.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QSignalSpy ended(&form, &PBForm::programEnded);
        QTest::keyClick(&form, key.key(), key.keyboardModifiers());
        EXPECT_EQ(ended.count(), 1) << QKeySequence(key).toString().toStdString();
        EXPECT_TRUE(form.isUnloading());
    }
}

TEST_F(LookTest, EveryMenuAndItemHasItsOwnAccessLetter)
{
    // Captions without their '&', in the order the menu must show them: the comparison below is of
    // whole lists, so a moved, added or missing item fails.
    const QMap<QString, QStringList> designed{
        {"File", {"Import Drawings...", "Update Results...", "Print Winning Number Summary", "Exit"}},
        {"Search", {"Get results for a specific date"}},
        {"Analysis", {"Chances...", "Check a Ticket...", "My Picks...", "Backtest...", "Wheel...", "Patterns..."}},
        {"Help", {"Powerball Zentrope Help", "About the Powerball Zentrope"}},
    };
    // The letter after the one '&' of a caption, empty when there is none.
    const auto letter = [](const QString &text) {
        // "&Import Drawings..." gives "i". A caption with no '&', with two, or with one at its
        // very end gives an empty string. Lower case is used because access keys ignore case, so
        // "&P" and "&p" would clash.
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && text.count(u'&') == 1 && at + 1 < text.size() ? text.mid(at + 1, 1).toLower() : QString();
    };
    QStringList menuLetters;
    for (QAction *menuAction : form->menuBar()->actions()) {
        const QString title = QString(menuAction->text()).remove(u'&');
        // Stops at an unknown menu, so the lookup of designed[title] below always finds its entry.
        ASSERT_TRUE(designed.contains(title)) << title.toStdString();
        menuLetters << letter(menuAction->text());
        QStringList captions, letters;
        for (QAction *item : menuAction->menu()->actions()) {
            if (item->isSeparator())
                continue;
            captions << QString(item->text()).remove(u'&');
            letters << letter(item->text());
            EXPECT_FALSE(letters.back().isEmpty()) << item->text().toStdString();
        }
        EXPECT_EQ(captions, designed[title]);
        // A set drops duplicates, so equal sizes mean that no two items share a letter: i, u, i
        // would give 2 against 3. Letters need to be unique only within their own menu; the menu
        // titles are compared among themselves after the loop.
        EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << title.toStdString();
    }
    EXPECT_FALSE(menuLetters.contains(QString()));
    EXPECT_EQ(QSet<QString>(menuLetters.begin(), menuLetters.end()).size(), menuLetters.size());
}
