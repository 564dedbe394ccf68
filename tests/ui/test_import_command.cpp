#include "EntryTestSupport.h"
#include "MainWindowFixture.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "platform/PlatformServices.h"
#include "shell/ImportCommand.h"
#include "shell/PBForm.h"
#include "store/DrawingCsv.h"
#include "update/ui/UpdateResultsDialog.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The main window on the first 100 drawings of the bundled history.
struct ImportMenuFixture : MainWindowFixture {
    // Holding back everything after the first 100 drawings leaves real later ones that an import
    // can add as new.
    ImportMenuFixture()
        : MainWindowFixture(bundledHistory().mid(0, 100))
    {
    }

    // Returns the path to put in nextOpen. The bytes are on disk by the time the caller has it,
    // since the destructor of f flushes and closes the file.
    QString writeCsv(const QString &name, const QByteArray &bytes)
    {
        QFile f(db.path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

    // File, Import Drawings... of these files, to its end.
    bool importFiles(const QStringList &files)
    {
        fakes.files.nextOpen = files;
        action(*form, "mnuFImport")->trigger();
        return QTest::qWaitFor([&] { return !runningImport(*form); }, 20000);
    }

    // A file of 300 new drawings (after the first 100) over several reading steps.
    QString largeFile()
    {
        const QByteArray header = writeDrawingsCsv({});
        QByteArray text = header;
        const QByteArray rows = writeDrawingsCsv(numbersOnly(bundledHistory().mid(100, 300))).mid(header.size());
        while (text.size() < 8 * CsvTokenizer::BlockBytes)
            text += rows;
        return writeCsv("large.csv", text);
    }
};

// Cancels the import through its progress window as the window is shown, before the
// window handles anything else: by its Cancel button, by Escape or by its close box.
class CancelOnShow : public QObject {
public:
    enum class By { Button, Escape, CloseBox };
    explicit CancelOnShow(By by)
        : m_by(by)
    {
    }

    QString label;
    Qt::WindowModality modality = Qt::NonModal;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ImportProgress")) {
            auto *progress = static_cast<QWidget *>(watched);
            label = progress->findChild<QLabel *>(QStringLiteral("ImportStatus"))->text();
            modality = progress->windowModality();
            switch (m_by) {
            case By::Button:
                progress->findChild<QPushButton *>(QStringLiteral("ImportCancel"))->click();
                break;
            case By::Escape:
                QTest::keyClick(progress, Qt::Key_Escape);
                break;
            case By::CloseBox:
                progress->close();
                break;
            }
        }
        return false;
    }

private:
    By m_by;
};

} // namespace

TEST_F(ImportMenuFixture, ImportSitsAboveThePrintItemAndIsAlwaysEnabled)
{
    const QList<QAction *> actions = control<QMenu>(*form, QStringLiteral("mnuFile"))->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0], action(*form, "mnuFImport"));
    EXPECT_EQ(actions[2], action(*form, "mnuFPrint")); // Update Results... between them
    EXPECT_EQ(action(*form, "mnuFImport")->text(), "&Import Drawings...");
    EXPECT_EQ(action(*form, "mnuFImport")->objectName(), "mnuFImport");
    EXPECT_TRUE(action(*form, "mnuFImport")->isEnabled());

    // The chooser offers the formats' files, CSV and text, and every file.
    fakes.files.nextOpen = {};
    action(*form, "mnuFImport")->trigger();
    const QStringList filters = fakes.files.lastOpenFilter.split(QStringLiteral(";;"));
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].contains("*.csv") && filters[0].contains("*.txt")) << filters[0].toStdString();
    EXPECT_EQ(filters.back(), "All files (*)");
}

TEST_F(ImportMenuFixture, ImportAddsTheDrawingsAndTheNextShowHistoryScansAgain)
{
    form->History_Click();
    ASSERT_EQ(form->state().HistoryGameCount, 100);

    ASSERT_TRUE(importFiles({writeCsv("more.csv", writeDrawingsCsv(bundledHistory().mid(90, 30)))}));

    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text.section(u'\n', 0, 0),
              QStringLiteral("Added 20 drawings to \"%1\". Skipped 10 drawings already stored.").arg(db.store.path()));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::None);
    // The main window learns of the new drawings through the store's notifier.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->state().HistoryStale; }, 5000));

    form->History_Click();
    EXPECT_EQ(form->state().HistoryGameCount, 120);
    EXPECT_FALSE(form->state().HistoryStale);
}

TEST_F(ImportMenuFixture, ABadFileIsRefusedWithItsRowsAndCancelDoesNothing)
{
    const QByteArray before = [&] {
        QFile f(db.store.path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    fakes.files.nextOpen = {};
    action(*form, "mnuFImport")->trigger();
    EXPECT_EQ(runningImport(*form), nullptr);
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    const QString bad = writeCsv("bad.csv", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n"
                                            "2005-08-31,1,2,3,4,5,6\n"
                                            "2005-08-30,1,2,3,4,5,6\n");
    ASSERT_TRUE(importFiles({bad}));
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    EXPECT_EQ(fakes.messages.shown[0].text, "Nothing was imported: 1 problem found.\n\n"
                                            "bad.csv, line 3: the date 2005-08-30 is not a Wednesday or a Saturday");
    EXPECT_TRUE(fakes.messages.shown[0].details.isEmpty());
    EXPECT_FALSE(form->state().HistoryStale);

    QFile f(db.store.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST_F(ImportMenuFixture, ALongResultShowsFifteenLinesAndTheRestInItsDetailsAndFitsTheScreen)
{
    // A corrected copy of the stored drawings (every Powerball changed): every row is a
    // second drawing on a stored date, each with its remark. A file of 3,000 bad rows:
    // each row a problem.
    QVector<Drawing> corrected = bundledHistory().mid(0, 100);
    for (Drawing &d : corrected)
        d.powerBall = d.powerBall % 42 + 1;
    QByteArray bad = writeDrawingsCsv({});
    for (int i = 0; i < 3000; ++i)
        bad += "2005-08-30,1,2,3,4,5,6\n"; // a Tuesday
    struct Case {
        const char *name;
        QString file;
        int listed;      // problems and remarks in all
        int detailLines; // the problems past the first 1,000 are counted in one line
    };
    const Case cases[] = {
        {"corrected copy", writeCsv("corrected.csv", writeDrawingsCsv(corrected)), 100, 100},
        {"3,000 bad rows", writeCsv("bad.csv", bad), 3000, 1001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fakes.messages.shown.clear();
        ASSERT_TRUE(importFiles({c.file}));
        ASSERT_EQ(fakes.messages.shown.size(), 1);
        const auto &shown = fakes.messages.shown[0];
        const QStringList lines = shown.text.split(u'\n');
        EXPECT_EQ(lines.size(), 2 + ImportMessage::ShownLines) << shown.text.toStdString();
        EXPECT_EQ(lines.back(), QStringLiteral("... and %1 more (Show Details... lists them all)")
                                    .arg(c.listed - ImportMessage::ShownLines + 1));
        // The box names the file without its folder; the details name it in full.
        EXPECT_TRUE(lines[2].startsWith(QFileInfo(c.file).fileName() + ", line 2: ")) << lines[2].toStdString();
        EXPECT_EQ(shown.details.split(u'\n').size(), c.detailLines);
        EXPECT_TRUE(shown.details.startsWith(c.file + ", line 2: ")) << shown.details.left(200).toStdString();

        // The box the program shows fits a 1024 x 768 screen, its details open or not.
        const auto box = makeTellBox(form.get(), shown.text, shown.details, shown.icon);
        box->show();
        QCoreApplication::processEvents();
        EXPECT_LE(box->frameGeometry().width(), 1024);
        EXPECT_LE(box->frameGeometry().height(), 768 - 40); // room for a panel
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QMessageBox::ActionRole)
                button->click(); // Show Details...
        QCoreApplication::processEvents();
        EXPECT_LE(box->frameGeometry().width(), 1024);
        EXPECT_LE(box->frameGeometry().height(), 768 - 40);
        box->close();
    }
}

TEST_F(ImportMenuFixture, ASlowImportRunsOffTheWindowsThreadAndCancelLeavesDatabaseAndBackupAsTheyWere)
{
    const QString file = largeFile();
    // A backup from an earlier append, which Cancel must not replace.
    ASSERT_TRUE(QFile::copy(db.store.path(), db.store.backupPath()));
    const QByteArray before = fileContents(db.store.path());
    const QByteArray backupBefore = fileContents(db.store.backupPath());

    // Every reading of the clock takes a second: the first report of the reading comes
    // after more than a moment, and shows the progress window, whose Cancel is pressed at
    // once. The window's thread is the one that lets the writing begin, so the import
    // cannot have written anything before it handles that click.
    fakes.clock.stepMs = 1000;
    for (const auto by : {CancelOnShow::By::Button, CancelOnShow::By::Escape, CancelOnShow::By::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(by));
        CancelOnShow cancel(by);
        qApp->installEventFilter(&cancel);
        fakes.files.nextOpen = {file};
        action(*form, "mnuFImport")->trigger();
        EXPECT_NE(runningImport(*form), nullptr); // the menu returned while the import runs
        EXPECT_TRUE(QTest::qWaitFor([&] { return !runningImport(*form); }, 20000));
        qApp->removeEventFilter(&cancel);

        EXPECT_EQ(cancel.label, "Importing drawings...");
        EXPECT_EQ(cancel.modality, Qt::ApplicationModal);
        EXPECT_TRUE(fakes.messages.shown.isEmpty()); // Cancel tells nothing
        EXPECT_EQ(fileContents(db.store.path()), before);
        EXPECT_EQ(fileContents(db.store.backupPath()), backupBefore);
        EXPECT_EQ(form->findChild<QDialog *>(QStringLiteral("ImportProgress")), nullptr);
        QCoreApplication::processEvents();
        EXPECT_FALSE(form->state().HistoryStale);
    }

    // Not cancelled, the same import adds its drawings, says so, and leaves the backup of
    // the database as it was before.
    ASSERT_TRUE(importFiles({file}));
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith("Added 300 drawings"))
        << fakes.messages.shown[0].text.toStdString();
    EXPECT_EQ(fileContents(db.store.backupPath()), before);
}

TEST_F(ImportMenuFixture, WhileAnImportRunsTheMenuStartsNoOtherImportOrUpdate)
{
    const QString file = largeFile();
    fakes.files.nextOpen = {file};
    action(*form, "mnuFImport")->trigger();
    ImportRun *running = runningImport(*form);
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(fakes.files.opened, 1);

    // Asked again, the import shows its progress window at once and asks for no file;
    // Update Results starts nothing either.
    fakes.files.nextOpen = {writeCsv("other.csv", writeDrawingsCsv(bundledHistory().mid(400, 5)))};
    action(*form, "mnuFImport")->trigger();
    EXPECT_EQ(fakes.files.opened, 1);
    auto *progress = form->findChild<QDialog *>(QStringLiteral("ImportProgress"));
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    action(*form, "mnuFUpdate")->trigger();
    EXPECT_EQ(form->findChild<UpdateResultsDialog *>(), nullptr);
    EXPECT_EQ(runningImport(*form), running);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !runningImport(*form); }, 20000));
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_TRUE(fakes.messages.shown[0].text.startsWith("Added 300 drawings"))
        << fakes.messages.shown[0].text.toStdString();
}

TEST_F(ImportMenuFixture, TheMainWindowGoingAwayCancelsTheImportAndWaitsForIt)
{
    const QByteArray before = fileContents(db.store.path());
    fakes.files.nextOpen = {largeFile()};
    action(*form, "mnuFImport")->trigger();
    ASSERT_NE(runningImport(*form), nullptr);
    form.reset(); // returns once the import's thread has ended
    EXPECT_EQ(fileContents(db.store.path()), before);
    EXPECT_FALSE(QFile::exists(db.store.backupPath()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fakes.messages.shown.isEmpty());
}
