/*
 * Drives the wheel-building window through its real controls, found by object name, and checks its
 * labels, ticket rows, files and stored picks. A typical test fills in a request with ask(),
 * starts the search with build() or a click on Build, and waits for buildEnded, because the search
 * runs off the window's thread. The finished wheel is read only after that signal. Fakes take the
 * place of message boxes, file dialogs, clock and printer, so a refusal can be read back as a
 * recorded message.
 */
#include "FormControls.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeSummaryPrinter.h"
#include "fakes/TestDatabase.h"
#include "store/DrawingCsv.h"
#include "store/PickStore.h"
#include "wheels/WheelText.h"
#include "wheels/ui/WheelWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The Wheel window on the 1997-2005 history (white numbers 1 to 53, Powerballs 1 to 42),
// with the prize table kept in a folder of the test's own.
struct WheelFixture : ::testing::Test {
    QTemporaryDir folder;
    FakeServices fakes;
    FakeSummaryPrinter printer;
    // The 1997-2005 history to Saturday 20 August 2005: the next drawing (Wednesday 24
    // August) has its rules, so the wheel's tickets can be kept for it.
    TestDatabase db{bundledHistory().mid(0, bundledHistory().size() - 2)};
    QPointer<WheelWindow> window;

    // The settings path is redirected before the window exists, because QSettings objects made
    // earlier would keep the old location. Both calls are process-wide, so every test points them
    // at its own folder again. The window's services hold the address of the fixture's printer.
    void SetUp() override
    {
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        fakes.clock.todayValue = QDate(2005, 8, 22);
        Services services = fakes.services();
        services.printer = &printer;
        window = new WheelWindow(services, db.store);
        window->load();
    }
    // Runs before the fixture's members are destroyed, so the window goes while its store, printer
    // and fakes still exist. The QPointer is null if the window is already deleted, and deleting
    // null does nothing.
    void TearDown() override { delete window.data(); }

    // Fills in the form without starting anything. Keys and the add-on boxes are left alone, so
    // what a test puts there stays through later calls. Leaving out powerBalls clears that box
    // instead of keeping its old text.
    void ask(const QString &numbers, int match, int drawn, const QString &powerBalls = QString(), int seconds = 20)
    {
        control<QLineEdit>(*window, "Numbers")->setText(numbers);
        control<QSpinBox>(*window, "Match")->setValue(match);
        control<QSpinBox>(*window, "Drawn")->setValue(drawn);
        control<QLineEdit>(*window, "PowerBalls")->setText(powerBalls);
        control<QSpinBox>(*window, "TimeLimit")->setValue(seconds);
    }
    // Returns true when a search started and its end signal came within 60 seconds. isRunning() is
    // tested first, so a request refused by the click gives false at once instead of waiting out
    // the minute. The limit is well above the 20 seconds ask() allows by default.
    bool build()
    {
        QSignalSpy ended(window.data(), &WheelWindow::buildEnded);
        button(*window, "Build")->click();
        return window->isRunning() && ended.wait(60000);
    }
    QTreeWidget *tickets() const { return control<QTreeWidget>(*window, "Tickets"); }
};

// Has 7 but not 2, which the key number test relies on. Taken three at a time, the numbers form 12
// × 11 × 10 / 6 = 220 combinations.
const QString Twelve = QStringLiteral("3 7 11 19 23 29 31 37 41 43 47 53");

} // namespace

TEST_F(WheelFixture, BuildsOffTheWindowsThreadAndShowsTheProvedWheel)
{
    ask(Twelve, 3, 3, "7, 9");
    EXPECT_FALSE(button(*window, "Print")->isEnabled());
    // The click is written out here instead of calling build(), because the button states have to
    // be checked between the start of the search and its end.
    QSignalSpy ended(window.data(), &WheelWindow::buildEnded);
    button(*window, "Build")->click();
    EXPECT_TRUE(window->isRunning());
    EXPECT_FALSE(button(*window, "Build")->isEnabled());
    EXPECT_TRUE(button(*window, "Cancel")->isEnabled());
    ASSERT_TRUE(ended.wait(60000));

    EXPECT_FALSE(window->isRunning());
    EXPECT_EQ(window->wheel().tickets.size(), 29);
    EXPECT_EQ(tickets()->topLevelItemCount(), 29);
    // Column 2 holds the Powerball: of the two given, the first ticket takes 7 and the second 9.
    EXPECT_EQ(tickets()->topLevelItem(0)->text(2), "7");
    EXPECT_EQ(tickets()->topLevelItem(1)->text(2), "9");
    const QString result = label(*window, "Result")->text();
    EXPECT_TRUE(result.contains("Checked: every one of the 220 combinations of 3 of your numbers, in "))
        << result.toStdString();
    EXPECT_TRUE(result.contains("Schönheim bound"));
    EXPECT_TRUE(result.contains("As small as the best known wheel (LJCR table (2026-03-19 copy))."))
        << result.toStdString();
    // The game of this history draws 5 of 1 to 53.
    EXPECT_TRUE(result.contains("The guarantee comes into play only when at least 3 of the 5 white numbers drawn are "
                                "among your 12 numbers: " +
                                oddsText(conditionOdds(12, 3, 0, 53)) + " drawings."))
        << result.toStdString();
    EXPECT_TRUE(result.contains("29 tickets × $2 = $58."));
    EXPECT_EQ(label(*window, "Honesty")->text(), wheelHonestySentence());
    // The add-ons change the cost at once, without building again.
    window->findChild<QCheckBox *>(QStringLiteral("PowerPlay"))->setChecked(true);
    window->findChild<QCheckBox *>(QStringLiteral("DoublePlay"))->setChecked(true);
    // Each ticket goes from $2 to $2 + $1 + $1 = $4, so the wheel costs 29 × $4 = $116.
    EXPECT_TRUE(label(*window, "Result")
                    ->text()
                    .contains("29 tickets × $4 ($2 and $1 each for Power Play and Double Play) = $116."));
    for (const char *name : {"Build", "Print", "ExportCsv", "AddToPicks"})
        EXPECT_TRUE(button(*window, name)->isEnabled()) << name;
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

// Each row gives the numbers, the Powerballs and a part of the expected message. The refusal comes
// during the click itself, so the running state and the messages are read without waiting.
TEST_F(WheelFixture, NumbersOutsideTheCurrentGameAreRefusedBeforeAnySearch)
{
    // 60 is a white number of today's game, not of the 1997-2005 history's.
    for (const auto &[numbers, powerBalls, message] : std::vector<std::array<QString, 3>>{
             {"1 2 3 4 5 60", "", "The white number 60 is not in the current game (white numbers 1 to 53)."},
             {"1 2 3 4 5", "", "A wheel needs 6 to 30 white numbers (found 5)."},
             {"1 2 3 4 5 x", "", "\"x\" is not a white number"},
             {"1 2 3 4 5 6", "43", "The Powerball 43 is not in the current game (Powerballs 1 to 42)."}}) {
        fakes.messages.shown.clear();
        ask(numbers, 3, 3, powerBalls);
        button(*window, "Build")->click();
        EXPECT_FALSE(window->isRunning());
        ASSERT_EQ(fakes.messages.shown.size(), 1);
        EXPECT_TRUE(fakes.messages.shown[0].text.contains(message)) << fakes.messages.shown[0].text.toStdString();
    }
    // Matching 4 when only 3 are drawn is impossible. The Match box must keep the 4 and not lower
    // it to fit, so that the check made on Build is reached. Messages are not cleared here, so
    // back() takes the newest.
    ask(Twelve, 4, 3);
    EXPECT_EQ(control<QSpinBox>(*window, "Match")->value(), 4);
    button(*window, "Build")->click();
    EXPECT_FALSE(window->isRunning());
    EXPECT_TRUE(fakes.messages.shown.back().text.contains("cannot be more than M"));
}

TEST_F(WheelFixture, CancelKeepsTheSmallestWheelFoundAndShowsItProved)
{
    // Twenty-five numbers "4 if 4" with a minute to go: far from the best known when Cancel
    // comes, once the first wheel is whole.
    ask("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25", 4, 4, QString(), 60);
    QSignalSpy ended(window.data(), &WheelWindow::buildEnded);
    button(*window, "Build")->click();
    ASSERT_TRUE(window->isRunning());
    // Cancelling sooner could leave no wheel to keep. qWaitFor handles events while it waits, so
    // the search's progress can reach the label.
    ASSERT_TRUE(QTest::qWaitFor([&] { return label(*window, "Status")->text().contains("so far"); }, 30000));
    EXPECT_TRUE(label(*window, "Status")->text().contains("(best known: 2614)"))
        << label(*window, "Status")->text().toStdString();
    button(*window, "Cancel")->click();
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(window->isRunning());
    const Wheel &w = window->wheel();
    ASSERT_FALSE(w.tickets.isEmpty());
    // The end signal alone does not say why the search stopped. This flag shows that it was Cancel
    // and not the 60-second limit.
    EXPECT_TRUE(w.cancelled);
    EXPECT_TRUE(w.check.holds());
    // 25 × 24 × 23 × 22 / 24 = 12,650, so even a cancelled wheel is checked against the full set
    // of combinations.
    EXPECT_EQ(w.check.combinations, 12650);
    EXPECT_EQ(tickets()->topLevelItemCount(), w.tickets.size());
    EXPECT_EQ(label(*window, "Status")->text(), "Cancelled: the wheel shown is the smallest found by then, checked: "
                                                "every one of the 12,650 combinations of 4 of your numbers.");
    EXPECT_TRUE(button(*window, "Print")->isEnabled());
    EXPECT_TRUE(button(*window, "ExportCsv")->isEnabled());
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(WheelFixture, KeyNumbersGoOnEveryTicketAndOnlyYourOwn)
{
    // Two seconds are enough, because this test needs a valid wheel of whatever size and expects
    // no number of tickets.
    ask(Twelve, 3, 3, QString(), 2);
    control<QLineEdit>(*window, "Keys")->setText("2");
    button(*window, "Build")->click();
    EXPECT_FALSE(window->isRunning());
    ASSERT_FALSE(fakes.messages.shown.isEmpty());
    EXPECT_EQ(fakes.messages.shown.back().text, "The key number 2 is not among your white numbers.");

    control<QLineEdit>(*window, "Keys")->setText("7");
    ASSERT_TRUE(build());
    const Wheel &w = window->wheel();
    ASSERT_FALSE(w.tickets.isEmpty());
    for (const WheelTicket &t : w.tickets)
        EXPECT_NE(std::find(t.whites.begin(), t.whites.end(), 7), t.whites.end());
    EXPECT_TRUE(w.check.holds());
    EXPECT_TRUE(label(*window, "Result")
                    ->text()
                    .contains("Every ticket holds the key number 7. When it is among the 5 "
                              "white numbers drawn"));
}

TEST_F(WheelFixture, PrintsExportsAndKeepsTheTickets)
{
    ask(Twelve, 3, 3);
    ASSERT_TRUE(build());

    button(*window, "Print")->click();
    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_EQ(printer.printed[0].title, "Wheel");
    // Through the preview and the print dialog, every page marked with the program, the
    // wheel, the date and its number.
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printer.printed[0].header, "PowerBall Zentrope - Wheel - " + shortDateText(fakes.clock.todayValue));
    EXPECT_TRUE(printer.printed[0].pageNumbers);
    QStringList printed;
    for (const SummaryLine &line : printer.printed[0].sections[0].lines)
        printed << summaryLineText(line);
    EXPECT_TRUE(printed.join(u' ').contains("does not change the chance of a prize per dollar"));
    // Finds the row of the last ticket, where 29 is the first thing after the leading spaces. The
    // anchor keeps a white number 29 further along another row from matching.
    EXPECT_EQ(printed.filter(QRegularExpression("^ +29 +")).size(), 1);

    fakes.files.nextSave = folder.filePath("mine.csv"); // exactly the file the dialog named
    button(*window, "ExportCsv")->click();
    QFile csv(folder.filePath("mine.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), wheelCsv(window->wheel()));

    // The journal scores a ticket with its Powerball: without one the tickets are not kept.
    button(*window, "AddToPicks")->click();
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith("Choose a Powerball"));
    ask(Twelve, 3, 3, "12");
    ASSERT_TRUE(build());
    QSignalSpy kept(window.data(), &WheelWindow::picksKept);
    button(*window, "AddToPicks")->click();
    EXPECT_EQ(kept.count(), 1);
    QVector<KeptPick> picks;
    QString error;
    // A second PickStore on the same path reads back what was stored, not what the window holds in
    // memory.
    ASSERT_TRUE(PickStore(db.store.path()).list(&picks, &error));
    ASSERT_EQ(picks.size(), 29);
    for (qsizetype i = 0; i < picks.size(); ++i) {
        EXPECT_EQ(picks[i].kind, PickKind::Wheel);
        EXPECT_EQ(picks[i].whites, window->wheel().tickets[i].whites);
        EXPECT_EQ(picks[i].powerBall, 12);
        EXPECT_EQ(picks[i].drawingDate, QDate(2005, 8, 24));
    }
}

TEST_F(WheelFixture, CheckTicketsSaysWhichGuaranteesAFileMeets)
{
    QFile file(folder.filePath("tickets.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1 2 3 4 5\n6 7 8 9 10\n");
    file.close();
    fakes.files.nextOpen = {file.fileName()};
    button(*window, "CheckTickets")->click();
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    // The tickets are two separate groups of five. Of any three numbers at least two share a
    // group, so 2 if 3 holds, and of any five at least three do, so 3 if 5 holds. Four can split 2
    // and 2, so they promise no more than 2.
    EXPECT_EQ(fakes.messages.shown[0].text,
              "The 2 tickets of tickets.txt use 10 white numbers and meet 1 if 1, 1 if 2, 2 if 3, 2 if 4, 3 if 5.");
    // Each ticket covers 10 combinations of three and the two share none, which leaves 120 - 20 =
    // 100.
    EXPECT_TRUE(fakes.messages.shown[0].details.contains("\"3 if 3\" misses 100 of the 120 combinations of 3"))
        << fakes.messages.shown[0].details.toStdString();

    // Nothing creates none.txt, so reading it fails. The first message is still recorded, which
    // puts the new one at index 1.
    fakes.files.nextOpen = {folder.filePath("none.txt")};
    button(*window, "CheckTickets")->click();
    ASSERT_EQ(fakes.messages.shown.size(), 2);
    EXPECT_TRUE(fakes.messages.shown[1].text.contains("could not be read"));
}
