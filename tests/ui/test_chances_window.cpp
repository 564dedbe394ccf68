#include "MainWindowFixture.h"
#include "chances/ui/ChancesWindow.h"
#include "cli/CommandLine.h"
#include "fakes/FakeSummaryPrinter.h"
#include "platform/DatabaseGuard.h"
#include "platform/SystemSummaryPrinter.h"
#include "store/HistoryWatcher.h"
#include "support/SettingsScope.h"
#include "widgets/HistoryChangedNote.h"

#include <QBuffer>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

struct ChancesFixture : ::testing::Test {
    SettingsScope settings;
    FakeServices fakes;
    FakeSummaryPrinter printer;
    TestDatabase db{bundledDrawings(BundledHistory::Designed)};
    QPointer<ChancesWindow> window;

    void open(int histories = 300)
    {
        Services services = fakes.services();
        services.printer = &printer;
        window = new ChancesWindow(services, db.store, 77, nullptr, histories);
        QString error;
        ASSERT_TRUE(window->load(&error)) << error.toStdString();
        window->show();
    }
    void waitForSimulation()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isSimulating(); }, 120000));
    }
    void TearDown() override { delete window.data(); }

    QTableWidget *table(const char *name) { return control<QTableWidget>(*window, QString::fromLatin1(name)); }
    QString cell(const char *name, int row, int column) { return table(name)->item(row, column)->text(); }
};

} // namespace

TEST_F(ChancesFixture, EverySectionIsFilledAndTheSimulatedFiguresFollow)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Chances - PowerBall Zentrope");
    const QStringList tabs{"&Expected against Observed", "&Fair Drawings?", "&Overdue", "&Prize Odds", "C&harts"};
    auto *tabWidget = control<QTabWidget>(*window, "ChancesTabs");
    for (int i = 0; i < tabs.size(); ++i)
        EXPECT_EQ(tabWidget->tabText(i), tabs[i]);
    EXPECT_EQ(table("ExpectedTable")->rowCount(), 53 + 42);
    EXPECT_EQ(table("OverdueTable")->rowCount(), 53 + 42);
    EXPECT_EQ(table("PrizeOddsTable")->rowCount(), PrizeTierCount + 3);
    EXPECT_EQ(table("GapTable")->rowCount(), 40);
    EXPECT_TRUE(label(*window, "ExpectedNotes")->text().contains("raw number of draws"));

    // While the fair histories are drawn the window answers, with the figures that need no
    // simulation already shown.
    EXPECT_TRUE(window->isSimulating());
    EXPECT_TRUE(control<QProgressBar>(*window, "SimProgress")->isVisible());
    EXPECT_EQ(cell("OverdueTable", 0, 1), "45");
    EXPECT_EQ(cell("OverdueTable", 0, 2), "38");
    EXPECT_EQ(cell("OverdueTable", 0, 5), "2.3%");
    waitForSimulation();
    EXPECT_FALSE(control<QProgressBar>(*window, "SimProgress")->isVisible());
    EXPECT_EQ(cell("FairnessTable", 2, 1), "300");
    EXPECT_NE(cell("OverdueTable", 0, 4), "simulating");
    EXPECT_TRUE(cell("OverdueTable", 0, 6).endsWith('%'));
    EXPECT_EQ(label(*window, "SimStatus")->text(), "Compared with 300 simulated fair histories.");
    // The simulation's two charts, white balls and Powerballs, under the fairness table.
    EXPECT_EQ(control<QWidget>(*window, "FairnessCharts")->findChildren<QChartView *>().size(), 2);

    // A header click sorts a column by what it means: the last-drawn dates by date, the
    // chances by their value, also where the text reads "<0.33%" or ">99.67%".
    QTableWidget *overdue = table("OverdueTable");
    overdue->sortByColumn(3, Qt::AscendingOrder);
    QDate previous(1, 1, 1);
    for (int r = 0; r < overdue->rowCount(); ++r) {
        const QString text = overdue->item(r, 3)->text();
        const QDate date = text == "Never" ? QDate(1, 1, 1) : QDate::fromString(text, "M/d/yyyy");
        ASSERT_TRUE(date.isValid()) << text.toStdString();
        EXPECT_GE(date, previous) << "row " << r;
        previous = date;
    }
    for (const int c : {4, 5, 6}) {
        overdue->sortByColumn(c, Qt::AscendingOrder);
        for (int r = 0; r < overdue->rowCount(); ++r) {
            ASSERT_TRUE(overdue->item(r, c)->data(Qt::UserRole).isValid()) << overdue->item(r, c)->text().toStdString();
            if (r > 0) {
                EXPECT_GE(overdue->item(r, c)->data(Qt::UserRole).toDouble(),
                          overdue->item(r - 1, c)->data(Qt::UserRole).toDouble());
            }
        }
    }

    // What a screen reader names: each table by its section, each chart by its title.
    for (const QTableWidget *t : window->findChildren<QTableWidget *>())
        EXPECT_FALSE(t->accessibleName().isEmpty()) << t->objectName().toStdString();
    const auto charts = window->findChildren<QChartView *>();
    EXPECT_GE(charts.size(), 7);
    for (const QChartView *v : charts)
        EXPECT_EQ(v->accessibleName(), v->chart()->title());
    EXPECT_EQ(control<QProgressBar>(*window, "SimProgress")->accessibleName(), "Fair histories simulated");
}

TEST_F(ChancesFixture, CancelLeavesTheSimulatedFiguresOutAndSimulateAgainBringsThem)
{
    open(1'000'000);
    button(*window, "CancelSimulation")->click();
    waitForSimulation();
    EXPECT_EQ(cell("FairnessTable", 4, 1), "cancelled");
    EXPECT_EQ(cell("OverdueTable", 0, 6), "cancelled");
    EXPECT_EQ(cell("OverdueTable", 0, 5), "2.3%"); // the formula needs no simulation
    auto *again = button(*window, "SimulateAgain");
    EXPECT_TRUE(again->isVisible());

    // Closing while a run is going stops it.
    again->click();
    EXPECT_TRUE(window->isSimulating());
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ChancesFixture, PrizesAndTheTicketPriceAreEditedCheckedAndKept)
{
    open(50);
    QTableWidget *prizes = table("PrizeOddsTable");
    const auto edit = [&](int row, const QString &text) {
        prizes->item(row, PrizeColumn)->setText(text);
        QCoreApplication::processEvents();
    };
    edit(0, "$500,000,000");
    edit(static_cast<int>(PrizeTier::PowerOnly), "5");
    edit(TicketPriceRow, "2.50");
    EXPECT_EQ(cell("PrizeOddsTable", 0, PrizeColumn), "$500,000,000.00");
    const PrizeTable kept = PrizeTable::load();
    EXPECT_EQ(kept.jackpot, 500'000'000);
    EXPECT_EQ(kept.prize(PrizeTier::PowerOnly), 5);
    EXPECT_EQ(kept.ticketPrice, 2.5);
    EXPECT_EQ(cell("PrizeOddsTable", ExpectedValueRow, 4),
              chancesCellText(ChancesCell::money(expectedTicketValue(kept, 53, 42), 4), QLocale()));
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // Bad amounts are refused with a message and change nothing.
    edit(1, "lots");
    edit(TicketPriceRow, "0");
    edit(0, "1e300");
    // A jackpot under a dollar, as the Ticket Value tab and the value command refuse it.
    edit(0, "0.001");
    edit(static_cast<int>(PrizeTier::PowerOnly), "$10,000,000,001");
    edit(TicketPriceRow, "1e19");
    const QString jackpotRange =
        QStringLiteral(" is not an advertised jackpot. The jackpot is an amount of dollars from $1 to $10,000,000,000, "
                       "such as $500,000,000.");
    EXPECT_EQ(fakes.messages.texts(),
              QStringList({"\"lots\" is not an amount of dollars. Type an amount such as 4, 2.50 or $1,000,000.",
                           "The ticket price must be more than $0 and no more than $10,000,000,000.",
                           "\"1e300\"" + jackpotRange, "\"0.001\"" + jackpotRange,
                           "\"$10,000,000,001\" is more than a prize can be. Type an amount from $0 to "
                           "$10,000,000,000.",
                           "The ticket price must be more than $0 and no more than $10,000,000,000."}));
    EXPECT_EQ(cell("PrizeOddsTable", 0, PrizeColumn), "$500,000,000.00");
    EXPECT_EQ(cell("PrizeOddsTable", 1, PrizeColumn), "$1,000,000.00");
    EXPECT_EQ(cell("PrizeOddsTable", static_cast<int>(PrizeTier::PowerOnly), PrizeColumn), "$5.00");
    EXPECT_EQ(cell("PrizeOddsTable", TicketPriceRow, PrizeColumn), "$2.50");
    EXPECT_EQ(PrizeTable::load().ticketPrice, 2.5);
    EXPECT_EQ(PrizeTable::load().jackpot, 500'000'000);
    // The top of the range is a prize.
    fakes.messages.shown.clear();
    edit(0, "$10,000,000,000");
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    EXPECT_EQ(cell("PrizeOddsTable", 0, PrizeColumn), "$10,000,000,000.00");

    // An empty jackpot is no jackpot.
    edit(0, "");
    EXPECT_FALSE(PrizeTable::load().jackpot.has_value());
    EXPECT_EQ(cell("PrizeOddsTable", 0, PrizeColumn), "not entered");
}

TEST_F(ChancesFixture, PrintsEverySectionAndExportsTheSectionShown)
{
    open(50);
    waitForSimulation();
    button(*window, "PrintChances")->click();
    ASSERT_EQ(printer.printed.size(), 1);
    const NumberSummary &printed = printer.printed[0];
    EXPECT_EQ(printed.title, "Chances Report");
    ASSERT_EQ(printed.sections.size(), SectionCount);
    EXPECT_EQ(summaryLineText(printed.sections[OverdueSection].lines[0]), "How Overdue Is Overdue?");
    // Through the preview and the print dialog, every page with the program, the report,
    // the date and its number.
    EXPECT_EQ(printer.previewed.size(), 1);
    EXPECT_EQ(printed.header, "PowerBall Zentrope - Chances - " + shortDateText(fakes.clock.todayValue));
    EXPECT_TRUE(printed.pageNumbers);

    // A failed print is told; a preview closed without printing says nothing.
    printer.printError = QStringLiteral("The printer \"office\" reported an error.");
    button(*window, "PrintChances")->click();
    EXPECT_EQ(fakes.messages.texts().back(),
              "The Chances Report was not printed. The printer \"office\" reported an error.");
    printer.printError.clear();
    printer.previewClosed = true;
    fakes.messages.shown.clear();
    button(*window, "PrintChances")->click();
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // The CSV of the section on show, its dates as YYYY-MM-DD.
    control<QTabWidget>(*window, "ChancesTabs")->setCurrentIndex(OverdueSection);
    fakes.files.nextSave = db.path("overdue.csv");
    button(*window, "ExportCsv")->click();
    QFile file(db.path("overdue.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 1 + 53 + 42);
    EXPECT_TRUE(lines[1].startsWith("White,45,38,2005-04-16,")) << lines[1].toStdString();

    fakes.files.nextSave = db.path("no-such-folder/overdue.csv");
    button(*window, "ExportCsv")->click();
    EXPECT_EQ(fakes.messages.texts().back(),
              QStringLiteral("The file \"%1\" could not be written: No such file or directory.")
                  .arg(db.path("no-such-folder/overdue.csv")));
}

TEST_F(ChancesFixture, ExportAndThePdfFallbackNeverWriteOverTheDatabaseByAnyName)
{
    // The PDF fallback writes a real file, so a slip would show in the database's bytes.
    // The print dialog answered with a file to print to.
    struct PdfOnlyPrinter : SystemSummaryPrinter {
        QString nextFile;
        bool runPreview(QWidget *, QPrinter &printer, const std::function<void(QPrinter *)> &paint) override
        {
            printer.setOutputFileName(nextFile);
            paint(&printer);
            return true;
        }
    } pdfPrinter;
    ASSERT_TRUE(db.store.AppendDrawing(makeDrawing(QDate(2005, 8, 31), {1, 2, 3, 4, 5}, 6), nullptr)); // a backup
    Services services = fakes.services();
    services.printer = &pdfPrinter;
    window = new ChancesWindow(services, db.store, 77, nullptr, 50);
    QString error;
    ASSERT_TRUE(window->load(&error)) << error.toStdString();
    waitForSimulation();

    const auto bytesOf = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray database = bytesOf(db.store.path());
    const QByteArray backup = bytesOf(db.store.backupPath());
    const QString journal = db.store.path() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::link(db.store.path(), db.path("trap.csv")));
    ASSERT_TRUE(QFile::link(db.store.path(), db.path("trap.pdf")));
    ASSERT_TRUE(QFile::link(db.path("trap.csv"), db.path("link-to-link.csv")));
    ASSERT_TRUE(QFile::link(journal, db.path("journal.pdf"))); // where SQLite's journal would go
    ASSERT_EQ(::link(QFile::encodeName(db.store.backupPath()).constData(),
                     QFile::encodeName(db.path("hard-link.csv")).constData()),
              0);
    ASSERT_TRUE(QDir(db.dir.path()).mkdir("folder.csv"));

    const QString toDatabase = QStringLiteral("it is the drawing database or its backup, or a link to one");
    struct Case {
        QString chosen;
        QString reason;
    };
    const Case cases[] = {
        {db.path("trap.csv"), toDatabase},
        {db.path("trap.pdf"), toDatabase},
        {db.path("link-to-link.csv"), toDatabase},
        {db.path("journal.pdf"), toDatabase},
        {db.path("hard-link.csv"), toDatabase},
        {db.store.path(), toDatabase},
        {db.store.backupPath(), toDatabase},
        {db.path("folder.csv"), QStringLiteral("it is a folder, not a regular file")},
        {QStringLiteral("/dev/null"), QStringLiteral("it is a device, not a regular file")},
    };
    for (const bool pdf : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE((pdf ? "PDF " : "CSV ") + c.chosen.toStdString());
            fakes.messages.shown.clear();
            fakes.files.nextSave = c.chosen;
            pdfPrinter.nextFile = c.chosen;
            button(*window, pdf ? "PrintChances" : "ExportCsv")->click();
            ASSERT_FALSE(fakes.messages.shown.isEmpty());
            EXPECT_EQ(
                fakes.messages.texts().back(),
                QStringLiteral("%1Will not write to \"%2\": %3.")
                    .arg(pdf ? QStringLiteral("The Chances Report was not printed. ") : QString(), c.chosen, c.reason));
        }
    }
    EXPECT_EQ(bytesOf(db.store.path()), database);
    EXPECT_EQ(bytesOf(db.store.backupPath()), backup);
    EXPECT_FALSE(QFileInfo::exists(journal));
    // The file the dialog named, and no other.
    EXPECT_FALSE(QFileInfo::exists(db.store.path() + ".csv"));
    EXPECT_FALSE(QFileInfo::exists(db.store.path() + ".pdf"));
    EXPECT_TRUE(QFileInfo(db.path("trap.csv")).isSymLink());

    // A new path, and a regular file reached through a link, are written.
    fakes.messages.shown.clear();
    ASSERT_TRUE(touchFile(db.path("old.csv")));
    ASSERT_TRUE(QFile::link(db.path("old.csv"), db.path("to-old.csv")));
    for (const QString &name : {QStringLiteral("fresh.csv"), QStringLiteral("to-old.csv"), QStringLiteral("table")}) {
        fakes.files.nextSave = db.path(name);
        button(*window, "ExportCsv")->click();
        EXPECT_TRUE(bytesOf(db.path(name)).startsWith("Ball,")) << name.toStdString();
    }
    EXPECT_TRUE(bytesOf(db.path("old.csv")).startsWith("Ball,"));
    EXPECT_FALSE(QFileInfo::exists(db.path("table.csv")));
    pdfPrinter.nextFile = db.path("fresh.pdf");
    button(*window, "PrintChances")->click();
    EXPECT_TRUE(bytesOf(db.path("fresh.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(fakes.messages.texts().isEmpty()) << fakes.messages.texts().join("\n").toStdString();
}

TEST_F(ChancesFixture, TheTablesAndChartsKeepTheirRoomInASmallWindow)
{
    open(50);
    waitForSimulation();
    auto *tabs = control<QTabWidget>(*window, "ChancesTabs");
    // 1366 x 768 at twice the scale: the window is about 628 x 353.
    window->resize(628, 353);
    for (const int section : {int(ExpectedSection), int(OverdueSection)}) {
        QTableWidget *t = table(section == ExpectedSection ? "ExpectedTable" : "OverdueTable");
        SCOPED_TRACE(t->objectName().toStdString());
        tabs->setCurrentIndex(section);
        QCoreApplication::processEvents();
        // The table scrolls by itself, in no page that scrolls too.
        for (QWidget *w = t->parentWidget(); w; w = w->parentWidget())
            EXPECT_EQ(qobject_cast<QScrollArea *>(w), nullptr) << w->metaObject()->className();
        // Every column in view, the z-score's included, and the rows take the page.
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
        EXPECT_GE(t->viewport()->height() / t->rowHeight(0), 6);
    }

    // At 1024 x 768 each tier of the prize chart has two lines for its label.
    window->resize(942, 707);
    tabs->setCurrentIndex(PrizeSection);
    QCoreApplication::processEvents();
    auto *chart = control<QWidget>(*window, "PrizeChart")->findChild<QChartView *>();
    ASSERT_NE(chart, nullptr);
    const int labelLine = QFontMetrics(chart->font()).lineSpacing();
    EXPECT_GE(chart->height(), (2 * (PrizeTierCount + 1) + 6) * labelLine);
}

TEST_F(ChancesFixture, TheSavedPdfHoldsEveryRowOfEverySection)
{
    open(50);
    waitForSimulation();
    QTemporaryDir dir;
    const QString file = dir.filePath("chances.pdf");
    QString error;
    ASSERT_TRUE(SystemSummaryPrinter().saveAsPdf(chancesSummary(window->report(), QLocale()), file, &error))
        << error.toStdString();
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed (Debian poppler-utils)";
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const ChancesTable &table : window->report().tables)
        EXPECT_TRUE(text.contains(table.title)) << table.title.toStdString();
    // Overdue rows: ball, number, drawings waited, last drawn, then three chances.
    static const QRegularExpression overdueRow(
        QStringLiteral("^\\s*(White|Powerball)\\s+\\d+\\s+\\d+\\s+(Never|\\d+/\\d+/\\d{4})(\\s+[<>]?[\\d.]+%){3}\\s*$"),
        QRegularExpression::MultilineOption);
    EXPECT_EQ(text.count(overdueRow), 53 + 42);
    static const QRegularExpression tierRow(QStringLiteral("^\\s*(\\d\\+PB|\\d|PB only)\\s.*1 in [\\d,.]+"),
                                            QRegularExpression::MultilineOption);
    EXPECT_EQ(text.count(tierRow), PrizeTierCount);
}

TEST(ChancesWindow, AnEmptyHistoryHasNothingToSimulate)
{
    FakeServices fakes;
    TestDatabase db;
    ChancesWindow window(fakes.services(), db.store, 1);
    QString error;
    ASSERT_TRUE(window.load(&error)) << error.toStdString();
    EXPECT_FALSE(window.isSimulating());
    EXPECT_EQ(label(window, "HistoryLine")->text(), "No drawings are stored.");
    EXPECT_EQ(label(window, "SimStatus")->text(), "No drawings to compare.");
    EXPECT_FALSE(button(window, "SimulateAgain")->isEnabled());
    // The design's game, every number at nothing drawn and nothing expected.
    EXPECT_EQ(control<QTableWidget>(window, "ExpectedTable")->rowCount(), 53 + 42);
    EXPECT_EQ(window.report().tables[ExpectedSection].rows[0][4].value, 0);
}

TEST(ChancesWindow, AnUnreadableDatabaseIsNotShown)
{
    FakeServices fakes;
    TestDatabase db;
    QFile file(db.store.path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("this is no database");
    file.close();
    ChancesWindow window(fakes.services(), db.store, 1);
    QString error;
    EXPECT_FALSE(window.load(&error));
    EXPECT_TRUE(error.contains("Powerball.db")) << error.toStdString();
}

TEST_F(MainWindowFixture, TheAnalysisMenuOpensOneChancesWindow)
{
    action(*form, "mnuAChances")->trigger();
    ChancesWindow *chances = form->analysisWindow<ChancesWindow>();
    ASSERT_NE(chances, nullptr);
    EXPECT_TRUE(chances->isVisible());
    EXPECT_TRUE(windows.inLoadOrder().contains(chances));
    action(*form, "mnuAChances")->trigger();
    EXPECT_EQ(form->analysisWindow<ChancesWindow>(), chances);
    const QString before = chances->report().historyLine;

    // A drawing entered since: the same window says so, and computes again on a click.
    QString error;
    ASSERT_TRUE(db.store.AppendDrawing({QDate(2005, 8, 31), {1, 2, 3, 4, 5}, 6}, &error)) << error.toStdString();
    auto *note = chances->findChild<HistoryChangedNote *>();
    ASSERT_NE(note, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->isVisible(); }, 5000));
    action(*form, "mnuAChances")->trigger();
    EXPECT_EQ(form->analysisWindow<ChancesWindow>(), chances);
    EXPECT_EQ(chances->report().historyLine, before);
    button(*chances, "historyChangedRedo")->click();
    EXPECT_TRUE(chances->report().historyLine.contains("818 drawings from 11/1/1997 to 8/31/2005"))
        << chances->report().historyLine.toStdString();
    EXPECT_EQ(windows.inLoadOrder().count(chances), 1);
    // Closing the main window closes it, its simulation stopped.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form->analysisWindow<ChancesWindow>(), nullptr);
}

namespace {

// Types `text` into one of the Ticket Value tab's boxes and presses Return.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QStringList rowTexts(QTableWidget *table)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << table->item(r, c)->text();
        rows << cells.join(u' ');
    }
    return rows;
}

} // namespace

TEST_F(ChancesFixture, TheTicketValueTabShowsTheValueCommandsFigures)
{
    open(50);
    auto *tabs = control<QTabWidget>(*window, "ChancesTabs");
    EXPECT_EQ(tabs->tabText(ChancesWindow::ValueTab), "Ticket &Value");
    tabs->setCurrentIndex(ChancesWindow::ValueTab);
    EXPECT_FALSE(button(*window, "ExportCsv")->isEnabled());
    // No jackpot yet: nothing to compute.
    EXPECT_TRUE(label(*window, "ValueTitle")->text().startsWith("Enter the advertised jackpot"));
    EXPECT_FALSE(table("ValuePartsTable")->isVisibleTo(window));

    typeInto(control<QLineEdit>(*window, "ValueJackpot"), "$500,000,000");
    typeInto(control<QLineEdit>(*window, "ValueCash"), "230000000");
    typeInto(control<QLineEdit>(*window, "ValueSales"), "200,000,000");
    typeInto(control<QLineEdit>(*window, "ValueTax"), "0.30");
    EXPECT_TRUE(fakes.messages.shown.isEmpty()) << fakes.messages.texts().join('\n').toStdString();
    // The boxes show the amounts in use, as the program writes them.
    EXPECT_EQ(control<QLineEdit>(*window, "ValueJackpot")->text(), "$500,000,000");
    EXPECT_EQ(control<QLineEdit>(*window, "ValueSales")->text(), "200,000,000");
    EXPECT_EQ(control<QLineEdit>(*window, "ValueTax")->text(), "30%");

    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    CommandLine command({"quorvane", "--database", db.store.path(), "value", "--jackpot", "500000000", "--cash",
                         "$230,000,000", "--sales", "200000000", "--tax", "30"});
    ASSERT_EQ(command.run(out, err, QDate(2026, 1, 1), 1), 0) << err.data().toStdString();
    QStringList lines;
    for (const QString &line : QString::fromUtf8(out.data()).split(u'\n'))
        lines << line.simplified();

    EXPECT_EQ(label(*window, "ValueTitle")->text(), lines[0]);
    // Every row of the tab's tables is a line of the command's text.
    for (const char *name : {"ValuePartsTable", "ValueBreakEvenTable", "ValueFiguresTable"}) {
        SCOPED_TRACE(name);
        EXPECT_GE(table(name)->rowCount(), 2);
        for (const QString &row : rowTexts(table(name)))
            EXPECT_TRUE(lines.contains(row.simplified())) << row.toStdString();
    }
    EXPECT_EQ(table("ValuePartsTable")->rowCount(), 6);
    EXPECT_EQ(table("ValuePartsTable")->item(5, 0)->text(), "Whole ticket");
    // The sentences, which the command wraps.
    const QString text = lines.join(u' ');
    for (const char *name : {"ValueBreakEvenNotes", "ValueAssumptions"}) {
        const QStringList sentences =
            label(*window, name)->text().remove(QStringLiteral("\u2022 ")).split("\n\n", Qt::SkipEmptyParts);
        EXPECT_GE(sentences.size(), 2) << name;
        for (const QString &sentence : sentences)
            EXPECT_TRUE(text.contains(sentence.simplified())) << sentence.toStdString();
    }
    // The jackpot is the prize table's, and kept.
    EXPECT_EQ(cell("PrizeOddsTable", 0, PrizeColumn), "$500,000,000.00");
    EXPECT_EQ(PrizeTable::load().jackpot, 500'000'000);

    // Every input named for a screen reader.
    for (const char *name : {"ValueJackpot", "ValueCash", "ValueSales", "ValueTax"})
        EXPECT_FALSE(control<QLineEdit>(*window, name)->accessibleName().isEmpty()) << name;

    // The printout ends with the same section.
    button(*window, "PrintChances")->click();
    ASSERT_EQ(printer.printed.size(), 1);
    ASSERT_EQ(printer.printed[0].sections.size(), SectionCount + 1);
    EXPECT_EQ(summaryLineText(printer.printed[0].sections.back().lines[0]), lines[0]);
}

TEST_F(ChancesFixture, BadTicketValueInputsAreRefusedAndChangeNothing)
{
    open(50);
    auto *jackpot = control<QLineEdit>(*window, "ValueJackpot");
    typeInto(jackpot, "100000000");
    typeInto(control<QLineEdit>(*window, "ValueCash"), "45,000,000");
    const QStringList before = rowTexts(table("ValuePartsTable"));
    struct Case {
        const char *box;
        const char *text;
        const char *message;
    };
    const Case cases[] = {
        {"ValueJackpot", "lots", "\"lots\" is not an advertised jackpot."},
        {"ValueJackpot", "0", "\"0\" is not an advertised jackpot."},
        {"ValueJackpot", "0.001",
         "\"0.001\" is not an advertised jackpot. The jackpot is an amount of dollars from $1"},
        {"ValueJackpot", "$10,000,000,001", "is not an advertised jackpot."},
        {"ValueJackpot", "$40,000,000", "The cash value of $45,000,000 is more than the advertised jackpot"},
        {"ValueCash", "1e300", "\"1e300\" is not a cash value."},
        {"ValueCash", "$100,000,001", "is more than the advertised jackpot of $100,000,000"},
        {"ValueSales", "2.5", "\"2.5\" is not a number of tickets."},
        {"ValueSales", "-3", "\"-3\" is not a number of tickets."},
        {"ValueTax", "120%", "\"120%\" is not a tax rate."},
        {"ValueTax", "", "\"\" is not a tax rate."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box + std::string(" ") + c.text);
        fakes.messages.shown.clear();
        typeInto(control<QLineEdit>(*window, c.box), QString::fromLatin1(c.text));
        ASSERT_EQ(fakes.messages.texts().size(), 1);
        EXPECT_TRUE(fakes.messages.texts()[0].contains(QString::fromLatin1(c.message)))
            << fakes.messages.texts()[0].toStdString();
        EXPECT_EQ(rowTexts(table("ValuePartsTable")), before);
    }
    EXPECT_EQ(jackpot->text(), "$100,000,000");
    EXPECT_EQ(control<QLineEdit>(*window, "ValueCash")->text(), "$45,000,000");
    EXPECT_EQ(control<QLineEdit>(*window, "ValueSales")->text(), "");
    EXPECT_EQ(control<QLineEdit>(*window, "ValueTax")->text(), "37%");
    EXPECT_EQ(PrizeTable::load().jackpot, 100'000'000);

    // An empty jackpot is no jackpot, on both tabs.
    fakes.messages.shown.clear();
    typeInto(jackpot, "");
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    EXPECT_FALSE(PrizeTable::load().jackpot.has_value());
    EXPECT_EQ(cell("PrizeOddsTable", 0, PrizeColumn), "not entered");
    EXPECT_TRUE(label(*window, "ValueTitle")->text().startsWith("Enter the advertised jackpot"));
}

TEST_F(ChancesFixture, DoublePlayPrizesAreEditedCheckedAndKept)
{
    open(50);
    typeInto(control<QLineEdit>(*window, "ValueJackpot"), "100000000");
    const QString doublePlayBefore = table("ValuePartsTable")->item(4, 2)->text();
    QTableWidget *prizes = table("PrizeOddsTable");
    EXPECT_EQ(prizes->horizontalHeaderItem(DoublePlayColumn)->text(), "Double Play\nprize");
    EXPECT_EQ(cell("PrizeOddsTable", 0, DoublePlayColumn), "$10,000,000.00");
    const auto edit = [&](int row, const QString &text) {
        prizes->item(row, DoublePlayColumn)->setText(text);
        QCoreApplication::processEvents();
    };
    edit(0, "$20,000,000");
    edit(static_cast<int>(PrizeTier::PowerOnly), "4");
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    const PrizeTable kept = PrizeTable::load();
    EXPECT_EQ(kept.doublePlayPrize(PrizeTier::FivePlusPower), 20'000'000);
    EXPECT_EQ(kept.doublePlayPrize(PrizeTier::PowerOnly), 4);
    EXPECT_EQ(cell("PrizeOddsTable", 0, DoublePlayColumn), "$20,000,000.00");
    EXPECT_NE(table("ValuePartsTable")->item(4, 2)->text(), doublePlayBefore);

    edit(1, "lots");
    edit(2, "$10,000,000,001");
    EXPECT_EQ(fakes.messages.texts(),
              QStringList({"\"lots\" is not an amount of dollars. Type an amount such as 4, 2.50 or $1,000,000.",
                           "\"$10,000,000,001\" is more than a prize can be. Type an amount from $0 to "
                           "$10,000,000,000."}));
    EXPECT_EQ(cell("PrizeOddsTable", 1, DoublePlayColumn), "$500,000.00");
    EXPECT_EQ(PrizeTable::load().doublePlayPrize(PrizeTier::FourPlusPower), 50'000);
}

namespace {

// The band over the figures, once it is shown; nullptr when it never is.
HistoryChangedNote *shownNote(ChancesWindow &window)
{
    auto *note = window.findChild<HistoryChangedNote *>();
    return note && QTest::qWaitFor([&] { return note->isVisible(); }, 5000) ? note : nullptr;
}

} // namespace

TEST_F(ChancesFixture, AnAppendThroughTheStoreIsSaidAndComputedAgainOnAClick)
{
    open(50);
    waitForSimulation();
    const QString before = window->report().historyLine;
    auto *note = window->findChild<HistoryChangedNote *>();
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());

    // Two drawings through a copy of the store, as Enter Results or an update appends them.
    DrawingStore copy = db.store;
    QString error;
    ASSERT_TRUE(copy.appendDrawings(
        {{QDate(2005, 8, 31), {1, 2, 3, 4, 5}, 6}, {QDate(2005, 9, 3), {7, 8, 9, 10, 11}, 12}}, &error))
        << error.toStdString();
    ASSERT_EQ(shownNote(*window), note);
    EXPECT_EQ(note->text(), "The history changed since this was computed (2 new drawings)");
    // The figures stay those of the history they were made from until asked.
    EXPECT_EQ(window->report().historyLine, before);
    EXPECT_EQ(cell("FairnessTable", 2, 1), "50");

    button(*window, "historyChangedRedo")->click();
    EXPECT_FALSE(note->isVisible());
    EXPECT_TRUE(window->isSimulating());
    EXPECT_TRUE(window->report().historyLine.startsWith("819 drawings from 11/1/1997 to 9/3/2005"))
        << window->report().historyLine.toStdString();
    waitForSimulation();
    EXPECT_EQ(cell("FairnessTable", 2, 1), "50");
    EXPECT_EQ(label(*window, "SimStatus")->text(), "Compared with 50 simulated fair histories.");

    // Computed on the history as it stands, the window has nothing to say after another look.
    QCoreApplication::processEvents();
    EXPECT_FALSE(note->isVisible());
}

TEST_F(ChancesFixture, AnAppendByAnotherConnectionIsSeenInTheFile)
{
    open(50);
    waitForSimulation();
    // The watcher the program keeps on the file, announcing to the window's store.
    HistoryWatcher watcher(db.store.path(), db.store.notifier());
    // Another program's connection: a store of its own, with a notifier nobody here hears.
    DrawingStore other(db.store.path());
    ASSERT_NE(other.notifier(), db.store.notifier());
    QString error;
    ASSERT_TRUE(other.AppendDrawing({QDate(2005, 8, 31), {1, 2, 3, 4, 5}, 6}, &error)) << error.toStdString();
    QCoreApplication::processEvents();
    auto *note = window->findChild<HistoryChangedNote *>();
    EXPECT_FALSE(note->isVisible());

    EXPECT_TRUE(watcher.checkNow());
    ASSERT_EQ(shownNote(*window), note);
    EXPECT_EQ(note->text(), "The history changed since this was computed (1 new drawing)");
    button(*window, "historyChangedRedo")->click();
    EXPECT_TRUE(window->report().historyLine.startsWith("818 drawings")) << window->report().historyLine.toStdString();
    waitForSimulation();
}

// One model of what a ticket is worth: the Prize Odds tab shows its face value as such and,
// beside it, the Ticket Value tab's own figure, whatever the tab's inputs.
TEST_F(ChancesFixture, ThePrizeOddsAndTicketValueTabsAgreeAtOneJackpot)
{
    // Today's game, whose $500,000,000 jackpot made the two tabs read "an expected gain of
    // $0.03" and "-$1.31".
    const TestDatabase whole(bundledDrawings(BundledHistory::Whole));
    window = new ChancesWindow(fakes.services(), whole.store, 77, nullptr, 50);
    QString error;
    ASSERT_TRUE(window->load(&error)) << error.toStdString();
    window->show();
    typeInto(control<QLineEdit>(*window, "ValueJackpot"), "$500,000,000");
    ASSERT_TRUE(fakes.messages.shown.isEmpty()) << fakes.messages.texts().join('\n').toStdString();
    const auto baseNet = [&] { return cell("ValuePartsTable", 0, 3); };
    const auto afterTax = [&] { return cell("PrizeOddsTable", ExpectedValueRow, AfterTaxColumn); };
    EXPECT_EQ(cell("ValuePartsTable", 0, 0), "Base ticket");
    EXPECT_EQ(baseNet(), "-$1.3111");
    EXPECT_EQ(afterTax(), baseNet());
    // The face value is said to be one, beside the other.
    EXPECT_EQ(cell("PrizeOddsTable", ExpectedValueRow, FaceValueColumn), "$0.0310");
    QTableWidget *prizes = table("PrizeOddsTable");
    EXPECT_EQ(prizes->horizontalHeaderItem(FaceValueColumn)->text(), "Expected return\nat face value");
    EXPECT_EQ(prizes->horizontalHeaderItem(AfterTaxColumn)->text(), "After cash option,\ntax and sharing");
    const QString notes = label(*window, "PrizeOddsNotes")->text();
    EXPECT_TRUE(notes.contains("At face value, a ticket of $2.00 wins $2.03 in prizes back on average: an expected "
                               "gain of $0.03 a ticket, before taxes and as if no jackpot were shared."))
        << notes.toStdString();
    EXPECT_TRUE(notes.contains("it wins $0.69 back: an expected loss of $1.31 a ticket.")) << notes.toStdString();

    // The Ticket Value tab's own inputs count on the Prize Odds tab at once.
    typeInto(control<QLineEdit>(*window, "ValueTax"), "24%");
    typeInto(control<QLineEdit>(*window, "ValueSales"), "0");
    EXPECT_NE(baseNet(), "-$1.3111");
    EXPECT_EQ(afterTax(), baseNet());
    EXPECT_TRUE(label(*window, "PrizeOddsNotes")->text().contains("a tax of 24% on prizes above $600"));
    // A jackpot the Prize Odds tab takes below a cash value given: both say why there is no figure.
    typeInto(control<QLineEdit>(*window, "ValueCash"), "200000000");
    prizes->item(0, PrizeColumn)->setText("$100,000,000");
    QCoreApplication::processEvents();
    EXPECT_EQ(afterTax(), "\u2014");
    EXPECT_TRUE(label(*window, "ValueTitle")->text().startsWith("The cash value of $200,000,000 is more than"));
    EXPECT_TRUE(label(*window, "PrizeOddsNotes")->text().contains("The cash value of $200,000,000 is more than"));
    delete window.data();
}
