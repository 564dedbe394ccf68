#include "FormControls.h"
#include "fakes/FakeServices.h"
#include "fakes/FakeSummaryPrinter.h"
#include "fakes/TestDatabase.h"
#include "platform/SystemSummaryPrinter.h"
#include "shell/PBForm.h"
#include "support/RealService.h"
#include "widgets/LoadedWindows.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

// Readable QString values in failure messages.
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace pbz;
using namespace pbz::testing;

namespace {

// Some numbers never drawn, one last drawn before the "Never" cut-off (white 2 to 5,
// Powerball 1), one drawn only just after it (white 7 to 10, Powerball 2).
QVector<Drawing> smallHistory()
{
    return {
        makeDrawing(QDate(1996, 9, 4), {1, 2, 3, 4, 5}, 1),
        makeDrawing(QDate(1996, 9, 7), {6, 7, 8, 9, 10}, 2),
        makeDrawing(QDate(2005, 8, 27), {1, 6, 20, 30, 53}, 42),
    };
}

struct PrintFixture : ::testing::Test {
    FakeServices fakes;
    FakeSummaryPrinter printer;
    TestDatabase db{smallHistory()};
    LoadedWindows windows;
    std::unique_ptr<PBForm> form;

    void SetUp() override
    {
        Services services = fakes.services();
        services.printer = &printer;
        form = std::make_unique<PBForm>(services, db.store, windows);
        form->Form_Load();
        form->History_Click();
        fakes.messages.shown.clear();
    }
    void TearDown() override { form.reset(); }
};

struct Row {
    int number = 0;
    int count = 0;
    QString date;
    friend bool operator==(const Row &, const Row &) = default;
};

QVector<Row> rowsOf(const SummarySection &section)
{
    QVector<Row> rows;
    for (int i = 5; i < section.lines.size(); ++i) {
        const SummaryLine &line = section.lines[i];
        rows.push_back({line[0].text.trimmed().toInt(), line[1].text.trimmed().toInt(), line[2].text});
    }
    return rows;
}

QVector<Row> rowsOf(QTreeWidget *list)
{
    QVector<Row> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        rows.push_back({item->text(0).toInt(), item->text(1).toInt(), item->text(2)});
    }
    return rows;
}

QString readPdfText(const QString &pdf, QString *why)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        *why = QStringLiteral("pdftotext is not installed");
        return {};
    }
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        *why = QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Checks the text of a printed summary of smallHistory(): both sections, the white one
// ending before the page on which the Powerball one starts, 53 and 42 rows, least drawn
// first, and the dates or "Never" of the numbers on their lines.
void expectSmallHistorySummary(const QString &text)
{
    const qsizetype powerTitle = text.indexOf(QLatin1String("Powerball Numbers Picked Info"));
    ASSERT_GE(powerTitle, 0) << text.toStdString();
    const qsizetype whiteTitle = text.indexOf(QLatin1String("Numbers Picked Info"));
    ASSERT_LT(whiteTitle, powerTitle);
    EXPECT_GT(text.lastIndexOf(QLatin1Char('\f'), powerTitle), whiteTitle) << "no page break between the sections";

    static const QRegularExpression heading(
        QStringLiteral("^[ \\t]*(Number|PowerBall)[ \\t]+Times Picked[ \\t]+Last Date Picked[ \\t]*$"),
        QRegularExpression::MultilineOption);
    EXPECT_EQ(text.count(heading), 2) << text.toStdString();

    static const QRegularExpression rowPattern(
        QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+(Never|\\d+/\\d+/\\d{4})\\s*$"));
    auto parse = [&](QStringView part) {
        QVector<Row> rows;
        for (const QString &line : part.toString().split(QLatin1Char('\n'))) {
            const auto m = rowPattern.match(line);
            if (m.hasMatch())
                rows.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3)});
        }
        return rows;
    };
    const QVector<Row> white = parse(QStringView(text).mid(whiteTitle, powerTitle - whiteTitle));
    const QVector<Row> power = parse(QStringView(text).mid(powerTitle));
    ASSERT_EQ(white.size(), 53) << text.toStdString();
    ASSERT_EQ(power.size(), 42) << text.toStdString();

    auto check = [](const QVector<Row> &rows, int n) {
        QSet<int> numbers;
        for (int i = 0; i < rows.size(); ++i) {
            numbers.insert(rows[i].number);
            if (i > 0) {
                EXPECT_LE(rows[i - 1].count, rows[i].count) << "row " << i;
            }
        }
        EXPECT_EQ(numbers.size(), n);
        EXPECT_EQ(*std::min_element(numbers.begin(), numbers.end()), 1);
        EXPECT_EQ(*std::max_element(numbers.begin(), numbers.end()), n);
    };
    check(white, 53);
    check(power, 42);
    EXPECT_EQ(white.first().count, 0);
    auto find = [](const QVector<Row> &rows, int n) {
        return *std::find_if(rows.begin(), rows.end(), [n](const Row &r) { return r.number == n; });
    };
    EXPECT_EQ(find(white, 1), (Row{1, 2, "8/27/2005"}));
    EXPECT_EQ(find(white, 2), (Row{2, 1, "Never"}));
    EXPECT_EQ(find(white, 7), (Row{7, 1, "9/7/1996"}));
    EXPECT_EQ(find(white, 52), (Row{52, 0, "Never"}));
    EXPECT_EQ(find(power, 1), (Row{1, 1, "Never"}));
    EXPECT_EQ(find(power, 2), (Row{2, 1, "9/7/1996"}));
    EXPECT_EQ(find(power, 42), (Row{42, 1, "8/27/2005"}));
    EXPECT_EQ(find(power, 41), (Row{41, 0, "Never"}));
}

// libcups keeps the server it first connected to for the rest of the process; after
// CUPS_SERVER changes, tell it to read the variable again. libcups is in the process
// once Qt's print support has loaded its CUPS plugin; before that there is nothing to
// reset.
void rereadCupsServer()
{
    void *libcups = dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (!libcups)
        return;
    using SetServer = void (*)(const char *);
    if (auto setServer = reinterpret_cast<SetServer>(dlsym(libcups, "cupsSetServer")))
        setServer(nullptr);
    dlclose(libcups);
}

void setEnv(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

TEST_F(PrintFixture, NoPrintsNothingAndYesPrintsTheHistoryLeastDrawnFirst)
{
    const QVector<Row> whiteOnScreen = rowsOf(list(*form, "ListView1"));
    const QVector<Row> powerOnScreen = rowsOf(list(*form, "ListView2"));

    fakes.messages.answers = {false};
    action(*form, "mnuFPrint")->trigger();
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].question);
    EXPECT_EQ(fakes.messages.shown[0].text, "Do you want to print a Winning Number Summary?");
    EXPECT_TRUE(printer.printed.isEmpty());
    EXPECT_TRUE(printer.savedFiles.isEmpty());

    // Lists show the simulator's ranking now; the summary still prints the history's.
    RankingView simulated;
    for (int n = 1; n <= 53; ++n)
        simulated.whiteRows.push_back({QString::number(n), QString::number(1000 - n), "1/1/2001"});
    for (int n = 1; n <= 42; ++n)
        simulated.powerRows.push_back({QString::number(n), QString::number(500 - n), "1/1/2001"});
    form->showView(simulated);
    for (int i = 1; i <= 53; ++i)
        form->state().SimWhiteByCount[i] = {static_cast<qint16>(i), 1000 - i};
    for (int i = 1; i <= 42; ++i)
        form->state().SimPowerByCount[i] = {static_cast<qint16>(i), 500 - i};

    fakes.messages.answers = {true};
    action(*form, "mnuFPrint")->trigger();
    ASSERT_EQ(printer.printed.size(), 1);
    EXPECT_EQ(fakes.messages.shown.size(), 2); // the question only
    const NumberSummary &summary = printer.printed[0];
    ASSERT_EQ(summary.sections.size(), 2);
    QVector<Row> white = rowsOf(summary.sections[0]);
    QVector<Row> power = rowsOf(summary.sections[1]);
    std::reverse(white.begin(), white.end());
    std::reverse(power.begin(), power.end());
    EXPECT_EQ(white, whiteOnScreen);
    EXPECT_EQ(power, powerOnScreen);
}

TEST_F(PrintFixture, AFailedPrintOffersAPdfFile)
{
    printer.printError = "No default printer is set up on this computer.";
    // The drawing database is never the PDF file, by any name.
    ASSERT_TRUE(QFile::link(db.store.path(), db.path("summary-link.pdf")));
    const QString refused = QStringLiteral("Will not write to \"%1\": it is the drawing database or its backup, or a "
                                           "link to one.");
    struct Case {
        const char *name;
        bool saveAnswer;
        QString chosenFile;
        QString saveError;
        QStringList expectSaved;
        QString expectMessage; // after the offer; empty for none
    };
    const Case cases[] = {
        {"declined", false, "/tmp/x.pdf", "", {}, ""},
        {"dialog cancelled", true, "", "", {}, ""},
        {"saved", true, "/tmp/summary.pdf", "", {"/tmp/summary.pdf"}, ""},
        {"saved as named", true, "/tmp/summary", "", {"/tmp/summary"}, ""},
        {"the database", true, db.store.path(), "", {}, refused.arg(db.store.path())},
        {"a link to the database", true, db.path("summary-link.pdf"), "", {}, refused.arg(db.path("summary-link.pdf"))},
        {"save failed",
         true,
         "/tmp/summary.PDF",
         "Permission denied",
         {},
         "The Winning Number Summary could not be saved as \"/tmp/summary.PDF\": Permission denied"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes.messages.shown.clear();
        printer.savedFiles.clear();
        printer.saveError = c.saveError;
        fakes.files.nextSave = c.chosenFile;
        fakes.messages.answers = {true, c.saveAnswer};
        action(*form, "mnuFPrint")->trigger();

        EXPECT_TRUE(printer.printed.isEmpty());
        EXPECT_EQ(printer.savedFiles, c.expectSaved);
        ASSERT_EQ(fakes.messages.shown.size(), c.expectMessage.isEmpty() ? 2 : 3);
        const auto &offer = fakes.messages.shown[1];
        EXPECT_TRUE(offer.question);
        EXPECT_TRUE(offer.text.contains("was not printed")) << offer.text.toStdString();
        EXPECT_TRUE(offer.text.contains(printer.printError));
        EXPECT_TRUE(offer.text.contains("save it as a PDF file instead?"));
        if (!c.expectMessage.isEmpty()) {
            EXPECT_EQ(fakes.messages.shown[2].text, c.expectMessage);
        }
    }
}

TEST(SystemSummaryPrinter, WithoutADefaultPrinterNothingIsPrintedOrWritten)
{
    // A CUPS server that does not exist: there is no default printer, and the print must
    // not turn into a PDF file that nobody asked for.
    QTemporaryDir dir;
    const QByteArray oldServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(dir.filePath("no-such-cups.sock")));
    rereadCupsServer();
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());

    SystemSummaryPrinter printer;
    AnalysisState state;
    QString error;
    EXPECT_FALSE(printer.print(buildNumberSummary(state), &error));
    EXPECT_EQ(error, "No default printer is set up on this computer.");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());

    QDir::setCurrent(oldCwd);
    setEnv("CUPS_SERVER", oldServer);
    rereadCupsServer();
}

TEST_F(PrintFixture, SavedPdfHoldsBothSections)
{
    QTemporaryDir dir;
    SystemSummaryPrinter pdf;
    QString error;
    const QString file = dir.filePath("summary.pdf");
    ASSERT_TRUE(pdf.saveAsPdf(buildNumberSummary(form->state()), file, &error)) << error.toStdString();
    QString why;
    const QString text = readPdfText(file, &why);
    if (text.isEmpty())
        QV_SERVICE_UNAVAILABLE(why.toStdString());
    expectSmallHistorySummary(text);

    // A file that cannot be written leaves nothing behind.
    const QString bad = dir.filePath("no-such-folder/summary.pdf");
    EXPECT_FALSE(pdf.saveAsPdf(buildNumberSummary(form->state()), bad, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bad));
}

TEST_F(PrintFixture, ASectionLongerThanAPageGoesOnOnTheNextPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("small-pages.pdf");
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(100, 80), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        QPainter painter(&writer);
        ASSERT_TRUE(renderNumberSummary(painter, buildNumberSummary(form->state())));
    }
    QString why;
    const QString text = readPdfText(file, &why);
    if (text.isEmpty())
        QV_SERVICE_UNAVAILABLE(why.toStdString());
    // Both sections run over several pages; every row is still there, the Powerball
    // section still starts on a page of its own.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    EXPECT_GT(pages.size(), 4);
    EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [](const QString &page) {
        return page.trimmed().startsWith(QLatin1String("Powerball Numbers Picked Info"));
    }));
    expectSmallHistorySummary(text);
}

// A printout of a window of its own: the header and "Page N of M" on every page, and
// every row still there.
TEST_F(PrintFixture, AWindowsPrintoutCarriesItsHeaderAndPageNumbersOnEveryPage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("marked.pdf");
    NumberSummary summary = buildNumberSummary(form->state());
    summary.header = QStringLiteral("PowerBall Zentrope - Chances - 9/1/2005");
    summary.pageNumbers = true;
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QSizeF(100, 80), QPageSize::Millimeter));
        writer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
        QPainter painter(&writer);
        ASSERT_TRUE(renderNumberSummary(painter, summary));
    }
    QString why;
    const QString text = readPdfText(file, &why);
    if (text.isEmpty())
        QV_SERVICE_UNAVAILABLE(why.toStdString());
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GT(pages.size(), 4);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].trimmed().startsWith(summary.header)) << i;
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()))) << i;
    }
    expectSmallHistorySummary(text);
}

// -- A real print through CUPS -------------------------------------------------------

namespace {

// A CUPS server of the test's own (configuration, spool and socket in a temporary
// folder) with one cups-pdf queue as its default printer. Needs root, as cupsd does to
// run the cups-pdf backend.
class OwnCupsServer {
public:
    static constexpr const char *Queue = "QuorvaneTestPDF";

    ~OwnCupsServer() { stop(); }

    bool start(QString *why)
    {
        if (geteuid() != 0)
            return fail(why, "the test must run as root to start its own cupsd");
        const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin", "/usr/bin"});
        m_lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/sbin", "/usr/bin"});
        m_lpstat = QStandardPaths::findExecutable("lpstat");
        if (cupsd.isEmpty() || m_lpadmin.isEmpty() || m_lpstat.isEmpty())
            return fail(why, "cupsd, lpadmin or lpstat is not installed (Debian cups)");
        for (const char *candidate :
             {"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd", "/usr/share/cups/model/CUPS-PDF_opt.ppd",
              "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"}) {
            if (QFileInfo::exists(candidate)) {
                m_ppd = candidate;
                break;
            }
        }
        if (m_ppd.isEmpty() || !QFileInfo::exists("/usr/lib/cups/backend/cups-pdf"))
            return fail(why, "the cups-pdf printer driver is not installed (Debian printer-driver-cups-pdf)");
        if (!m_dir.isValid())
            return fail(why, "no temporary folder");

        // cupsd runs its filters as the user lp: the folders must be open to it.
        const QString base = m_dir.path();
        QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char *sub : {"conf", "spool", "cache", "state", "tmp", "log"})
            QDir(base).mkpath(sub);
        ::chmod(QFile::encodeName(base + "/tmp").constData(), 01777);
        m_socket = base + "/cups.sock";
        writeFile(base + "/conf/cups-files.conf",
                  QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                 "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nPrintcap %1/printcap\nSystemGroup root\n")
                      .arg(base));
        writeFile(base + "/conf/cupsd.conf",
                  QStringLiteral("Listen %1\nLogLevel info\nBrowsing Off\nDefaultAuthType None\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(m_socket));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CUPS_SERVER", m_socket);
        env.remove("PRINTER");
        env.remove("LPDEST");
        m_env = env;
        m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
        m_cupsd.start(cupsd, {"-f", "-c", base + "/conf/cupsd.conf", "-s", base + "/conf/cups-files.conf"});
        if (!m_cupsd.waitForStarted(10000))
            return fail(why, "cupsd did not start: " + m_cupsd.errorString());

        QElapsedTimer waited;
        waited.start();
        // lpstat -r exits with 0 either way; only its text tells whether cupsd answers.
        while (!run(m_lpstat, {"-r"}) || !m_lastOutput.contains(QLatin1String("scheduler is running"))) {
            if (m_cupsd.state() != QProcess::Running)
                return fail(why, "cupsd ended at once: " + QString::fromLocal8Bit(m_cupsd.readAll()) + log());
            if (waited.elapsed() > 20000)
                return fail(why, "cupsd did not answer within 20 s" + log());
            QTest::qWait(100);
        }
        // cups-pdf takes PostScript; pdftocairo makes it from the job's PDF with the text
        // still readable in the PDF that comes out.
        if (!run(m_lpadmin,
                 {"-p", Queue, "-E", "-v", "cups-pdf:/", "-P", m_ppd, "-o", "pdftops-renderer-default=pdftocairo"}) ||
            !run(m_lpadmin, {"-d", Queue}))
            return fail(why, "lpadmin could not add the cups-pdf queue: " + m_lastOutput);

        m_oldServer = qgetenv("CUPS_SERVER");
        m_oldPrinter = qgetenv("PRINTER");
        m_oldLpdest = qgetenv("LPDEST");
        qputenv("CUPS_SERVER", QFile::encodeName(m_socket));
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        rereadCupsServer();
        m_envSet = true;
        return true;
    }

    void stop()
    {
        if (m_envSet) {
            setEnv("CUPS_SERVER", m_oldServer);
            setEnv("PRINTER", m_oldPrinter);
            setEnv("LPDEST", m_oldLpdest);
            rereadCupsServer();
            m_envSet = false;
        }
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000)) {
                m_cupsd.kill();
                m_cupsd.waitForFinished(5000);
            }
        }
    }

    // Runs a CUPS command-line tool against this server; true when it succeeded.
    bool command(const QString &name, const QStringList &args)
    {
        const QString program = QStandardPaths::findExecutable(name, {"/usr/sbin", "/sbin", "/usr/bin"});
        return !program.isEmpty() && run(program, args);
    }

    const QString &lastOutput() const { return m_lastOutput; }

    QString log() const
    {
        QFile f(m_dir.filePath("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? "\n" + QString::fromLocal8Bit(f.readAll().right(4000)) : QString();
    }

    // Where cups-pdf puts the PDF of a job of the current user: the Out setting of its
    // configuration, ${HOME} and ${USER} filled in.
    static QString outputFolder()
    {
        QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly)) {
            for (const QByteArray &raw : conf.readAll().split('\n')) {
                const QString line = QString::fromLocal8Bit(raw).trimmed();
                if (line.startsWith(QLatin1String("Out ")))
                    out = line.mid(4).trimmed();
            }
        }
        const passwd *pw = getpwuid(geteuid());
        if (pw) {
            out.replace(QLatin1String("${HOME}"), QString::fromLocal8Bit(pw->pw_dir));
            out.replace(QLatin1String("${USER}"), QString::fromLocal8Bit(pw->pw_name));
        }
        return out;
    }

private:
    static bool fail(QString *why, const QString &text)
    {
        *why = text;
        return false;
    }
    static void writeFile(const QString &path, const QString &text)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    bool run(const QString &program, const QStringList &args)
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        const bool ok = p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        m_lastOutput = QString::fromLocal8Bit(p.readAll());
        return ok;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/quorvane-cups-XXXXXX")};
    QProcess m_cupsd;
    QProcessEnvironment m_env;
    QString m_lpadmin, m_lpstat, m_ppd, m_socket, m_lastOutput;
    QByteArray m_oldServer, m_oldPrinter, m_oldLpdest;
    bool m_envSet = false;
};

// What identifies one version of a file: a job's output that replaces an earlier file of
// the same name gets a new inode or new times.
struct FileStamp {
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The PDFs in a folder, each with its stamp.
QMap<QString, FileStamp> pdfStamps(const QString &folder)
{
    QMap<QString, FileStamp> stamps;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        struct stat st {};
        if (::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &st) != 0)
            continue;
        stamps.insert(name, {static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_size),
                             st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec,
                             st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec});
    }
    return stamps;
}

// The main window on smallHistory(), loaded, printing through the system's printer.
struct WindowWithRealPrinter {
    FakeServices fakes;
    SystemSummaryPrinter printer;
    TestDatabase db{smallHistory()};
    LoadedWindows windows;
    std::unique_ptr<PBForm> form;

    WindowWithRealPrinter()
    {
        Services services = fakes.services();
        services.printer = &printer;
        form = std::make_unique<PBForm>(services, db.store, windows);
        form->Form_Load();
        form->History_Click();
    }
};

// Prints the summary of smallHistory() through the default printer and finds the PDF
// that cups-pdf wrote for this job: a file that is new, or that replaced an earlier one
// of the same name, since `before` (cups-pdf names its output after the job's title and
// number, and every new cupsd starts again at job 1). Empty when none came within 90 s;
// `why` then says what was seen.
QString printAndFindOwnPdf(const QString &outFolder, QString *text, QString *why)
{
    const QMap<QString, FileStamp> before = pdfStamps(outFolder);
    WindowWithRealPrinter window;
    PBForm &form = *window.form;
    FakeServices &fakes = window.fakes;
    fakes.messages.shown.clear();
    fakes.messages.answers = {true};
    action(form, "mnuFPrint")->trigger();
    // The question and nothing else: no failure was reported.
    if (fakes.messages.texts().join(" | ") != "Do you want to print a Winning Number Summary?") {
        *why = "the print reported: " + fakes.messages.texts().join(" | ");
        return {};
    }
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 90000) {
        const QMap<QString, FileStamp> now = pdfStamps(outFolder);
        for (auto it = now.begin(); it != now.end(); ++it) {
            if (before.value(it.key()) == it.value())
                continue;
            const QString candidate = QDir(outFolder).filePath(it.key());
            const QString read = readPdfText(candidate, why);
            if (read.contains(QLatin1String("Powerball Numbers Picked Info"))) {
                *text = read;
                return candidate;
            }
        }
        QTest::qWait(250);
    }
    *why += QStringLiteral(" (no new or replaced PDF with the summary in %1)").arg(outFolder);
    return {};
}

} // namespace

TEST(SystemSummaryPrinter, PrintsBothSectionsThroughACupsQueue)
{
    if (QStandardPaths::findExecutable("pdftotext").isEmpty())
        QV_SERVICE_UNAVAILABLE("pdftotext is not installed (Debian poppler-utils)");
    const QString outFolder = OwnCupsServer::outputFolder();

    // Whatever the job writes is removed at the end.
    struct RemoveFiles {
        QStringList files;
        ~RemoveFiles()
        {
            for (const QString &file : files)
                QFile::remove(file);
        }
    } cleanup;

    // Two servers one after the other, as two runs of the test: both print job 1 under
    // the same title, so the second PDF takes the name of the first one, which is still
    // there. Each run must find its own.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        OwnCupsServer cups;
        QString why;
        if (!cups.start(&why))
            QV_SERVICE_UNAVAILABLE("no CUPS server for this test: " + why.toStdString());
        QString text;
        const QString pdf = printAndFindOwnPdf(outFolder, &text, &why);
        ASSERT_FALSE(pdf.isEmpty()) << "no readable PDF from the cups-pdf queue in " << outFolder.toStdString() << ": "
                                    << why.toStdString() << cups.log().toStdString();
        cleanup.files << pdf;
        expectSmallHistorySummary(text);
        if (run == 2 && qEnvironmentVariableIsSet("QV_KEEP_PRINTED_PDF"))
            QFile::copy(pdf, qEnvironmentVariable("QV_KEEP_PRINTED_PDF"));
        if (run == 1)
            continue;

        // A stopped queue: nothing is sent, the user is told and offered a PDF file.
        WindowWithRealPrinter window;
        PBForm &form = *window.form;
        FakeServices &fakes = window.fakes;
        ASSERT_TRUE(cups.command("cupsdisable", {OwnCupsServer::Queue})) << cups.log().toStdString();
        fakes.messages.shown.clear();
        fakes.messages.answers = {true, false};
        action(form, "mnuFPrint")->trigger();
        ASSERT_EQ(fakes.messages.shown.size(), 2);
        EXPECT_TRUE(fakes.messages.shown[1].text.startsWith(
            QStringLiteral("The Winning Number Summary was not printed. The printer \"%1\" is stopped.")
                .arg(OwnCupsServer::Queue)))
            << fakes.messages.shown[1].text.toStdString();
        // The queue holds the first job only.
        ASSERT_TRUE(cups.command("lpstat", {"-W", "all", "-o", OwnCupsServer::Queue}));
        EXPECT_EQ(cups.lastOutput().trimmed().split(QLatin1Char('\n')).size(), 1) << cups.lastOutput().toStdString();
    }
}
