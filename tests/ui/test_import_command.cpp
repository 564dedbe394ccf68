#include "MainWindowFixture.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "shell/PBForm.h"
#include "store/DrawingCsv.h"

#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

using namespace pbz;
using namespace pbz::testing;

namespace {

// The main window on the first 100 drawings of the bundled history.
struct ImportMenuFixture : MainWindowFixture {
    ImportMenuFixture()
        : MainWindowFixture(bundledHistory().mid(0, 100))
    {
    }

    QString writeCsv(const QString &name, const QByteArray &bytes)
    {
        QFile f(db.path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

} // namespace

TEST_F(ImportMenuFixture, ImportSitsAboveThePrintItemAndIsAlwaysEnabled)
{
    const QList<QAction *> actions = control<QMenu>(*form, QStringLiteral("mnuFile"))->actions();
    ASSERT_GE(actions.size(), 2);
    EXPECT_EQ(actions[0], action(*form, "mnuFImport"));
    EXPECT_EQ(actions[1], action(*form, "mnuFPrint"));
    EXPECT_EQ(action(*form, "mnuFImport")->text(), "&Import Drawings...");
    EXPECT_EQ(action(*form, "mnuFImport")->objectName(), "mnuFImport");
    EXPECT_TRUE(action(*form, "mnuFImport")->isEnabled());
}

TEST_F(ImportMenuFixture, ImportAddsTheDrawingsAndTheNextShowHistoryScansAgain)
{
    form->History_Click();
    ASSERT_EQ(form->state().HistoryGameCount, 100);

    fakes.files.nextOpen = {writeCsv("more.csv", writeDrawingsCsv(bundledHistory().mid(90, 30)))};
    action(*form, "mnuFImport")->trigger();

    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].text.section(u'\n', 0, 0),
              QStringLiteral("Added 20 drawings to \"%1\". Skipped 10 drawings already stored.").arg(db.store.path()));
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::None);
    EXPECT_TRUE(form->state().HistoryStale);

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
    EXPECT_TRUE(fakes.messages.shown.isEmpty());

    const QString bad = writeCsv("bad.csv", "GameDate,Ball1,Ball2,Ball3,Ball4,Ball5,PowerBall\n"
                                            "2005-08-31,1,2,3,4,5,6\n"
                                            "2005-08-30,1,2,3,4,5,6\n");
    fakes.files.nextOpen = {bad};
    action(*form, "mnuFImport")->trigger();
    ASSERT_EQ(fakes.messages.shown.size(), 1);
    EXPECT_EQ(fakes.messages.shown[0].icon, MessageBoxes::Icon::Warning);
    EXPECT_EQ(fakes.messages.shown[0].text, "Nothing was imported: 1 problem found.\n\n" + bad +
                                                ", line 3: the date 2005-08-30 is not a Wednesday or a Saturday");
    EXPECT_FALSE(form->state().HistoryStale);

    QFile f(db.store.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}
