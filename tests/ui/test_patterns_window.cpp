/*
 * Opens the patterns window on a bundled history and follows it from the figures shown at once to
 * those that arrive when the simulation ends. The tests wait for that end before they read
 * simulated values, print or use the line-up. Printing and file choices go to fakes, while the
 * database is a real temporary one, so an appended drawing travels through the store's own
 * notification to the window.
 */
#include "FormControls.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeSummaryPrinter.h"
#include "fakes/TestDatabase.h"
#include "patterns/ui/PatternsWindow.h"
#include "store/BundledHistory.h"
#include "support/SettingsScope.h"
#include "widgets/HistoryChangedNote.h"

#include <QAbstractButton>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

struct PatternsFixture : ::testing::Test {
    SettingsScope settings;
    FakeServices fakes;
    FakeSummaryPrinter printer;
    TestDatabase db{bundledDrawings(BundledHistory::Designed)};
    // The pointer turns null when the window is destroyed, so the delete in TearDown() is harmless
    // if the window is already gone or was not opened.
    QPointer<PatternsWindow> window;

    // Callers choose how many fair histories are simulated; a small number keeps a test short when
    // only the finished state matters.
    void open(int histories = 200)
    {
        Services services = fakes.services();
        services.printer = &printer;
        window = new PatternsWindow(services, db.store, 77, nullptr, histories);
        QString error;
        // A failed ASSERT here returns from open() only, not from the calling test, which would go
        // on with a window that is not shown.
        ASSERT_TRUE(window->load(&error)) << error.toStdString();
        window->show();
    }
    void waitForSimulation()
    {
        // qWaitFor() keeps processing events, which lets results reach the window; a blocking wait
        // would hold them back. The two minutes are a limit, not a delay.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSimulating(); }, 120000));
    }
    // The window goes before the fixture's members are destroyed, so the store and the printer it
    // was given outlive it.
    void TearDown() override { delete window.data(); }
    QTableWidget *table(const char *name) { return control<QTableWidget>(*window, QString::fromLatin1(name)); }
};

} // namespace

TEST_F(PatternsFixture, EveryTabIsFilledAndTheSimulatedFiguresFollow)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Patterns - PowerBall Zentrope");
    auto *tabs = control<QTabWidget>(*window, "PatternsTabs");
    const QStringList captions{"P&airs", "S&kips", "S&hapes", "L&ine-up"};
    ASSERT_EQ(tabs->count(), captions.size());
    for (int i = 0; i < captions.size(); ++i)
        EXPECT_EQ(tabs->tabText(i), captions[i]);
    EXPECT_EQ(table("PairsTable")->rowCount(), 20);
    EXPECT_EQ(table("SkipsTable")->rowCount(), 53 + 42);
    EXPECT_EQ(table("ShapeTestsTable")->rowCount(), ShapeCount);
    // This must be read before the wait below: once the simulation ends, the placeholder in this
    // column is replaced.
    EXPECT_EQ(table("PairsTable")->item(0, 4)->text(), "simulating");
    waitForSimulation();
    EXPECT_FALSE(control<QProgressBar>(*window, "SimProgress")->isVisible());
    EXPECT_NE(table("PairsTable")->item(0, 4)->text(), "simulating");
    EXPECT_TRUE(table("ShapeTestsTable")->item(0, 5)->text().startsWith("0."));
    EXPECT_TRUE(label(*window, "SimStatus")->text().startsWith("Compared with 200 fair histories drawn from seed "));
    EXPECT_TRUE(label(*window, "PairsNotes")->text().contains("a p-value of"));
    // The heat map and the fair maxima beside it; two charts of waits; one per shape.
    EXPECT_EQ(control<QWidget>(*window, "PairCharts")->findChildren<QChartView *>().size(), 2);
    EXPECT_EQ(control<QWidget>(*window, "WaitCharts")->findChildren<QChartView *>().size(), 2);
    EXPECT_EQ(control<QWidget>(*window, "ShapeCharts")->findChildren<QChartView *>().size(), ShapeCount);
    // What a screen reader names: each table by its title, each chart by its own.
    for (const QTableWidget *t : window->findChildren<QTableWidget *>())
        EXPECT_FALSE(t->accessibleName().isEmpty()) << t->objectName().toStdString();
    for (const QChartView *v : window->findChildren<QChartView *>())
        EXPECT_EQ(v->accessibleName(), v->chart()->title());

    // Every access letter of the window leads to one control.
    QStringList letters;
    // For "P&airs" the mark is at 1 and the result is "a". A text without a mark, or with one at
    // its very end, gives an empty string.
    const auto letterOf = [](const QString &text) {
        const qsizetype at = text.indexOf(u'&');
        return at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toLower() : QString();
    };
    for (const QAbstractButton *b : window->findChildren<QAbstractButton *>())
        letters << letterOf(b->text());
    for (int i = 0; i < tabs->count(); ++i)
        letters << letterOf(tabs->tabText(i));
    // A label's access letter moves the focus to its buddy, so labels without one are left out.
    for (const QLabel *l : window->findChildren<QLabel *>())
        if (l->buddy())
            letters << letterOf(l->text());
    // Captions without a letter left empty strings, which would otherwise count as duplicates of
    // one another.
    letters.removeAll(QString());
    // A set drops repeats, so it is smaller than the list as soon as two controls share a letter.
    EXPECT_EQ(QSet<QString>(letters.begin(), letters.end()).size(), letters.size()) << letters.join(u' ').toStdString();

    // Sorting the skips by the chance of the wait sorts by its value.
    QTableWidget *skips = table("SkipsTable");
    // The order is checked on the number kept under UserRole, because displayed texts would sort
    // by their characters.
    skips->sortByColumn(4, Qt::AscendingOrder);
    for (int r = 1; r < skips->rowCount(); ++r)
        EXPECT_GE(skips->item(r, 4)->data(Qt::UserRole).toDouble(),
                  skips->item(r - 1, 4)->data(Qt::UserRole).toDouble());
}

TEST_F(PatternsFixture, TheLineupShowsTheRealChartOnceAndTellsWhichItWasAfterTheChoice)
{
    open(20);
    waitForSimulation();
    // This is a copy, so it still describes the first line-up after a new one is requested.
    const Lineup lineup = window->lineup();
    auto *choice = control<QComboBox>(*window, "LineupChoice");
    // The tab must be in front, since its charts are hidden and cannot be clicked while another
    // tab is shown.
    control<QTabWidget>(*window, "PatternsTabs")->setCurrentIndex(PatternsWindow::LineupTab);
    const auto charts = control<QWidget>(*window, "LineupCharts")->findChildren<QChartView *>();
    ASSERT_EQ(charts.size(), LineupSize);
    for (const QChartView *v : charts)
        EXPECT_FALSE(v->chart()->title().contains("real"));
    // Chosen by a click on a chart, or in the box.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // A chart view receives mouse events on its viewport, so the click is sent there and not to
    // the view.
    QTest::mouseClick(charts[3]->viewport(), Qt::LeftButton);
    EXPECT_EQ(choice->currentIndex(), 3);
    // The next index, wrapping to 0 after the last, differs from the real one. The message counts
    // charts from 1, hence the + 1 in both arguments.
    const int wrong = (lineup.real + 1) % LineupSize;
    choice->setCurrentIndex(wrong);
    button(*window, "LineupReveal")->click();
    EXPECT_EQ(label(*window, "LineupResult")->text(),
              QStringLiteral("You chose chart %1; the real history is chart %2. It looked no different from fair "
                             "drawings: its pattern is what chance gives.")
                  .arg(wrong + 1)
                  .arg(lineup.real + 1));
    // The views are looked up again, so the count holds even if revealing has replaced them. Each
    // matching title adds 1.
    int real = 0;
    for (const QChartView *v : control<QWidget>(*window, "LineupCharts")->findChildren<QChartView *>())
        real += v->chart()->title().endsWith("the real history");
    EXPECT_EQ(real, 1);
    // After the reveal the choice is locked, so the answer cannot be changed once it is known; a
    // new line-up unlocks it.
    EXPECT_FALSE(choice->isEnabled());
    EXPECT_FALSE(button(*window, "LineupReveal")->isEnabled());
    button(*window, "LineupNew")->click();
    EXPECT_TRUE(choice->isEnabled());
    // The real index is read afresh because the new line-up has its own.
    choice->setCurrentIndex(window->lineup().real);
    button(*window, "LineupReveal")->click();
    EXPECT_TRUE(label(*window, "LineupResult")->text().contains("and it is the real history"));
}

TEST_F(PatternsFixture, PrintsEveryTableAndExportsTheTabShown)
{
    open(20);
    waitForSimulation();
    button(*window, "PrintPatterns")->click();
    // The size is asserted before the first report is read by index.
    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_EQ(printer.previewed.size(), 1); // through the preview and the print dialog
    EXPECT_TRUE(printer.printed[0].header.startsWith("PowerBall Zentrope - Patterns - "));
    EXPECT_TRUE(printer.printed[0].pageNumbers);
    EXPECT_EQ(printer.printed[0].title, "Patterns Report");
    EXPECT_EQ(printer.printed[0].sections.size(), PatternsSectionCount);

    control<QTabWidget>(*window, "PatternsTabs")->setCurrentIndex(PatternsWindow::SkipsTab);
    // The fake file dialog hands out this path, so it must be set before the click.
    fakes.files.nextSave = db.path("skips.csv");
    button(*window, "ExportCsv")->click();
    QFile file(db.path("skips.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // The export holds one heading line and a row for each of the 53 white balls and 42
    // Powerballs, 96 lines in all.
    EXPECT_EQ(lines.size(), 1 + 53 + 42);
    control<QTabWidget>(*window, "PatternsTabs")->setCurrentIndex(PatternsWindow::LineupTab);
    // The line-up tab has nothing to export, so the button is disabled there.
    EXPECT_FALSE(button(*window, "ExportCsv")->isEnabled());
}

TEST_F(PatternsFixture, ANewDrawingIsToldAndRecomputeTakesIt)
{
    open(20);
    waitForSimulation();
    auto *note = window->findChild<HistoryChangedNote *>();
    ASSERT_NE(note, nullptr);
    // isVisibleTo() asks whether the note would show with its window, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(note->isVisibleTo(window));
    QString error;
    // Through the store the window was given: its notifier tells at once.
    ASSERT_TRUE(db.store.appendDrawings({makeDrawing({2005, 8, 31}, {2, 13, 17, 20, 44}, 7)}, &error))
        << error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisibleTo(window); }, 3000));
    EXPECT_EQ(note->text(), historyChangedText(1));
    const QString before = label(*window, "HistoryLine")->text();
    // The signal is emitted directly in place of the user's request on the note. It starts a new
    // simulation, so the test waits again before reading.
    emit note->redoRequested();
    waitForSimulation();
    EXPECT_FALSE(note->isVisibleTo(window));
    EXPECT_NE(label(*window, "HistoryLine")->text(), before);
    // The white rows grow from 53 to 55 although the new drawing's highest white ball is 44: the
    // range follows the rules in force on its date, not the balls drawn.
    EXPECT_EQ(table("SkipsTable")->rowCount(), 55 + 42);
}
