#pragma once

#include "FormControls.h"
#include "fakes/FakeServices.h"
#include "fakes/TestDatabase.h"
#include "shell/PBForm.h"
#include "store/DrawingCsv.h"
#include "widgets/LoadedWindows.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace pbz::testing {

// The object names of the main window's command buttons that are enabled, in layout order.
inline QStringList enabledCommandNames(const PBForm &form)
{
    QStringList out;
    for (const char *name :
         {"Command1", "Quit", "Continue", "QuickPick", "SuperPick", "History", "Overdue", "Command2", "EnterResults"})
        if (button(form, name)->isEnabled())
            out << QString::fromLatin1(name);
    return out;
}

// The main window loaded on a database of the bundled history (817 drawings) or of the
// drawings given, today Thursday 1 September 2005.
struct MainWindowFixture : ::testing::Test {
    FakeServices fakes;
    TestDatabase db;
    LoadedWindows windows;
    std::unique_ptr<PBForm> form;

    explicit MainWindowFixture(const QVector<Drawing> &drawings = bundledHistory())
        : db(drawings)
    {
    }

    void SetUp() override
    {
        fakes.clock.todayValue = QDate(2005, 9, 1);
        form = std::make_unique<PBForm>(fakes.services(), db.store, windows);
        form->Form_Load();
    }
    void TearDown() override { form.reset(); }
};

} // namespace pbz::testing
