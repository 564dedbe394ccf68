#include "FormControls.h"
#include "ProgramRun.h"
#include "entry/ui/frmEnterResults.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "platform/PlatformServices.h"
#include "platform/WebLinks.h"
#include "shell/PBForm.h"
#include "shell/frmTrelb_About.h"
#include "widgets/ClickableImage.h"
#include "widgets/HelpWindow.h"
#include "widgets/LoadedWindows.h"
#include "widgets/Twips.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

// Readable QString values in failure messages.
[[maybe_unused]] static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

using namespace pbz;
using namespace pbz::testing;

namespace {

struct LinksFixture : ::testing::Test {
    FakeServices fakes;
    TestDatabase db;
    LoadedWindows windows;
    std::unique_ptr<PBForm> form;

    void SetUp() override
    {
        form = std::make_unique<PBForm>(fakes.services(), db.store, windows);
        form->Form_Load();
    }
    void TearDown() override
    {
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QVector<frmTrelb_About *> visibleAboutBoxes()
{
    QVector<frmTrelb_About *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *about = qobject_cast<frmTrelb_About *>(w); about && about->isVisible())
            out << about;
    return out;
}

// Puts the help page beside the test program, as the build puts it beside the program.
// It stays there: tests running in parallel may rely on it.
QString helpPageBesideProgram()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("pbhelp.htm");
    if (!QFile::exists(path))
        QFile::copy(QStringLiteral(QV_SOURCE_DIR "/assets/pbhelp.htm"), path);
    return path;
}

// Receives what QDesktopServices::openUrl would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QVector<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

} // namespace

TEST_F(LinksFixture, AboutShowsTitleVersionAndIconInOneBox)
{
    action(*form, "mnuHAbout")->trigger();
    action(*form, "mnuHAbout")->trigger();
    const auto boxes = visibleAboutBoxes();
    ASSERT_EQ(boxes.size(), 1);
    frmTrelb_About *about = boxes[0];
    EXPECT_EQ(about, frmTrelb_About::instance());
    EXPECT_EQ(about->windowTitle(), "About The Powerball Zentrope");
    EXPECT_TRUE(about->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(about->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(about->lblAppName->text(), "PowerBall Zentrope");
    EXPECT_EQ(about->lblVersion->text(), "Version 2.3s");
    EXPECT_EQ(about->lblWarning->text(), "Zentrope");
    EXPECT_EQ(about->Cancel->text(), "Close");
    EXPECT_FALSE(about->Image1->pixmap().isNull());
    EXPECT_FALSE(about->imgLogo->pixmap().isNull());
    EXPECT_EQ(about->windowIcon().cacheKey(), form->windowIcon().cacheKey());
    EXPECT_TRUE(windows.inLoadOrder().contains(about));

    // The title shows whole, inside the frame, with the version below it.
    EXPECT_GE(about->lblAppName->width(), about->lblAppName->sizeHint().width());
    EXPECT_TRUE(about->Frame1->contentsRect().contains(about->lblAppName->geometry()))
        << about->lblAppName->geometry().x() << "," << about->lblAppName->geometry().width() << " in "
        << about->Frame1->contentsRect().width() << " hint " << about->lblAppName->sizeHint().width();
    EXPECT_GT(about->lblVersion->y(), about->lblAppName->geometry().bottom());
    EXPECT_FALSE(about->lblAppName->geometry().intersects(about->Image1->geometry()));
    EXPECT_FALSE(about->Image1->geometry().intersects(about->imgLogo->geometry()));

    QTest::mouseClick(about->Cancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmTrelb_About::instance(), nullptr);
    EXPECT_TRUE(visibleAboutBoxes().isEmpty());

    // Opened again after closing: a new box.
    action(*form, "mnuHAbout")->trigger();
    EXPECT_EQ(visibleAboutBoxes().size(), 1);
}

TEST_F(LinksFixture, ClosingTheMainWindowClosesTheAboutBox)
{
    action(*form, "mnuHAbout")->trigger();
    ASSERT_EQ(visibleAboutBoxes().size(), 1);
    form->close();
    EXPECT_TRUE(visibleAboutBoxes().isEmpty());
}

TEST_F(LinksFixture, F1OpensTheHelpPageBesideTheProgramFromAnotherWorkingFolder)
{
    ASSERT_TRUE(QFile::exists(helpPageBesideProgram()));
    QTemporaryDir elsewhere;
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    QDir::setCurrent(oldCwd);

    ASSERT_EQ(fakes.browser.opened.size(), 1);
    const QUrl url = fakes.browser.opened[0];
    EXPECT_TRUE(url.isLocalFile());
    EXPECT_EQ(url, QUrl::fromLocalFile(QDir(QCoreApplication::applicationDirPath()).filePath("pbhelp.htm")));
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(LinksFixture, BothBannerPicturesOpenTheHomePage)
{
    QTest::mouseClick(control<ClickableImage>(*form, QStringLiteral("Image1")), Qt::LeftButton);
    button(*form, "EnterResults")->click();
    ASSERT_NE(form->enterResultsWindow(), nullptr);
    QTest::mouseClick(form->enterResultsWindow()->Image1, Qt::LeftButton);
    EXPECT_EQ(fakes.browser.opened,
              (QVector<QUrl>{QUrl(QString::fromLatin1(LotteryHomePage)), QUrl(QString::fromLatin1(LotteryHomePage))}));
}

TEST_F(LinksFixture, AHomePageThatNoBrowserOpensIsNamed)
{
    fakes.browser.succeed = false;
    QTest::mouseClick(control<ClickableImage>(*form, QStringLiteral("Image1")), Qt::LeftButton);
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "No web browser could be started to open https://www.powerball.com/");
    EXPECT_EQ(fakes.browser.opened.size(), 1);
}

TEST_F(LinksFixture, WithoutABrowserHelpShowsThePageInTheProgramAndNamesItsFile)
{
    const QString page = helpPageBesideProgram();
    const QString named = "It is the file " + QDir::toNativeSeparators(page) + ".";

    // No browser starts at all.
    fakes.browser.succeed = false;
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F1);
    HelpWindow *help = HelpWindow::instance();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->note()->text().endsWith(named)) << help->note()->text().toStdString();
    EXPECT_EQ(help->page()->documentTitle(), "PowerBall Zentrope Help");
    EXPECT_TRUE(help->page()->toPlainText().contains("Quick Pick"));
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
    // A link within the page moves within it; any other goes to the browser.
    emit help->page()->anchorClicked(QUrl("#quickpick"));
    EXPECT_EQ(help->page()->source().toLocalFile(), page);
    EXPECT_EQ(help->page()->source().fragment(), "quickpick");
    emit help->page()->anchorClicked(QUrl("https://example.org/rules"));
    EXPECT_EQ(fakes.browser.opened.back(), QUrl("https://example.org/rules"));
    EXPECT_EQ(fakes.messages.texts(), QStringList{"No web browser could be started to open https://example.org/rules"});
    fakes.messages.shown.clear();
    // Help again: the same window.
    action(*form, "mnuHPB")->trigger();
    EXPECT_EQ(HelpWindow::instance(), help);
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(HelpWindow::instance(), nullptr);

    // The launcher starts, then finds no browser: the page shows once that is known.
    fakes.browser.succeed = true;
    fakes.browser.failsLater = true;
    action(*form, "mnuHPB")->trigger();
    EXPECT_EQ(HelpWindow::instance(), nullptr);
    fakes.browser.reportFailures();
    ASSERT_NE(HelpWindow::instance(), nullptr);
    EXPECT_TRUE(HelpWindow::instance()->isVisible());
    EXPECT_TRUE(HelpWindow::instance()->note()->text().endsWith(named));
    EXPECT_EQ(fakes.browser.opened.size(), 4);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    // It closes with the main window.
    form->close();
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpWindow::instance(), nullptr);
}

TEST(WebLinks, TheDesktopBrowserReportsALauncherThatFoundNoBrowser)
{
    // A stand-in xdg-open first on PATH, ending as the real one does when it finds a browser
    // (0) or finds none (3).
    QTemporaryDir bin;
    const QString launcher = bin.filePath("xdg-open");
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + oldPath);
    struct Restore {
        QByteArray path;
        ~Restore() { qputenv("PATH", path); }
    } restore{oldPath};

    for (const int status : {3, 0}) {
        {
            QFile script(launcher);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
            script.write("#!/bin/sh\necho \"$1\" > \"$0.arg\"\nexit " + QByteArray::number(status) + "\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QFile::remove(launcher + ".arg");
        DesktopBrowser desktop;
        bool failed = false;
        ASSERT_TRUE(desktop.open(QUrl::fromLocalFile("/tmp/some page.htm"), [&failed] { failed = true; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(launcher + ".arg"); }, 10000));
        if (status != 0)
            EXPECT_TRUE(QTest::qWaitFor([&] { return failed; }, 10000));
        else
            QTest::qWait(200);
        EXPECT_EQ(failed, status != 0) << status;
        EXPECT_EQ(fileBytes(launcher + ".arg"), "/tmp/some page.htm\n");
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(WebLinks, MissingHelpPageIsNamedAndNoBrowserOpens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("pbhelp.htm");
    FakeServices fakes;
    openHelpPage(fakes.services(), nullptr, QUrl::fromLocalFile(path));
    EXPECT_TRUE(fakes.browser.opened.isEmpty());
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text, "The help page \"" + QDir::toNativeSeparators(path) + "\" was not found.");
}

TEST(WebLinks, BannersOpenTheHomePageThroughTheDesktop)
{
    // The real browser service, with the desktop's URL handler captured.
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    FakeServices fakes;
    DesktopBrowser desktop;
    Services services = fakes.services();
    services.browser = &desktop;

    QWidget window;
    auto *banner = new ClickableImage(&window);
    banner->resize(120, 26);
    connectHomePageBanner(banner, services, &window);
    window.show();
    QTest::mouseClick(banner, Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("https");

    EXPECT_EQ(catcher.urls, QVector<QUrl>{QUrl(LotteryHomePage)});
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}

TEST_F(LinksFixture, AboutShowsTheLicenceAndTheVersionAsTheCommandLinePrintsItBelowTheDesignsTexts)
{
    auto version = startProgram({QStringLiteral("--version")});
    const ProgramRun run = finish(*version);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    action(*form, "mnuHAbout")->trigger();
    frmTrelb_About *about = frmTrelb_About::instance();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->lblFullVersion->text(), QString::fromUtf8(run.out).trimmed());
    const QString licence = about->lblLicence->text();
    for (const char *part : {"GNU General Public License", "version 3 or (at your option) any later version",
                             "NO WARRANTY", "free software"})
        EXPECT_TRUE(licence.contains(QLatin1String(part))) << part;

    // The design's texts and places stay; the new ones sit below them, inside the frame,
    // clear of Close, and show whole.
    const Twips tw{static_cast<double>(about->logicalDpiX())};
    EXPECT_EQ(about->size(), QSize(tw(8040), tw(3660)));
    EXPECT_EQ(about->lblWarning->geometry(), tw.rect(960, 1200, 2715, 555));
    EXPECT_EQ(about->lblVersion->text(), "Version 2.3s");
    EXPECT_EQ(about->Cancel->geometry(), tw.rect(6240, 2760, 1035, 375));
    const int designBottom = qMax(about->lblWarning->geometry().bottom(), about->lblVersion->geometry().bottom());
    const QRect close(about->Frame1->mapFrom(about, about->Cancel->pos()), about->Cancel->size());
    for (QLabel *label : {about->lblFullVersion, about->lblLicence}) {
        EXPECT_GT(label->y(), designBottom) << label->objectName().toStdString();
        EXPECT_TRUE(about->Frame1->contentsRect().contains(label->geometry())) << label->objectName().toStdString();
        EXPECT_FALSE(label->geometry().intersects(close)) << label->objectName().toStdString();
        EXPECT_LE(label->heightForWidth(label->width()) > 0 ? label->heightForWidth(label->width())
                                                            : label->sizeHint().height(),
                  label->height())
            << label->objectName().toStdString();
    }
    EXPECT_GE(about->lblFullVersion->width(), about->lblFullVersion->sizeHint().width());
    EXPECT_GT(about->lblLicence->y(), about->lblFullVersion->geometry().bottom());
}

#include "test_about_help.moc"
