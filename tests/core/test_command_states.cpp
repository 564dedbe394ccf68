/*
 * Checks the rules that decide which main window commands can be used after each event.
 * commandChange turns an event and its context into lists of commands to enable and disable, plus
 * an optional focus and renamed caption; appliedChange puts such a change onto a set of states.
 * The first test compares single changes with a table, and the second chains them, so there each
 * result depends on the steps before it.
 */
#include "commands/CommandStates.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pbz;

namespace {

// Indexed by the numeric value of Command, so the order here must follow the enum; a command
// inserted there needs its name at the same place.
const char *const Names[CommandCount] = {"Command1",  "Quit",    "Continue", "QuickPick",
                                         "SuperPick", "History", "Overdue",  "mnuFPrint"};

// Sorted, so that the order in which a change lists its commands does not matter to the
// comparison.
QStringList names(const QList<Command> &commands)
{
    QStringList out;
    for (Command c : commands)
        out << Names[static_cast<int>(c)];
    out.sort();
    return out;
}

// The names come out in enum order, unsorted, so the lists expected from this helper must be
// written in the order of Names.
QStringList enabled(const CommandStates &states)
{
    QStringList out;
    for (int i = 0; i < CommandCount; ++i)
        if (states.enabled[i])
            out << Names[i];
    return out;
}

// No command gives an empty string, which equals the default of the focus and renamed columns. A
// row that leaves them out thus checks that the change has none.
QString name(std::optional<Command> c)
{
    return c ? QString::fromLatin1(Names[static_cast<int>(*c)]) : QString();
}

} // namespace

// The main window's table of command states, row by row.
TEST(CommandStates, EachEventEnablesAndDisablesWhatTheTableSays)
{
    // Columns left out mean that nothing changes. Showing the history during a run differs from
    // the plain case only in leaving Command1 out of the enabled commands.
    struct Row {
        const char *event;
        CommandEvent id;
        CommandContext context;
        QStringList enables = {}, disables = {};
        QString focus = {}, renamed = {}, caption = {};
    };
    // The simulator buttons as they were before a pick. PickEnded gives back just the ones marked
    // here; with the default context it leaves all three alone.
    const SavedSimCommands allSaved{true, true, true};
    const Row rows[] = {
        {"load", CommandEvent::MainWindowLoad, {}, {}, {"Command1", "Overdue", "QuickPick", "mnuFPrint"}, "History"},
        {"history shown",
         CommandEvent::HistoryShown,
         {},
         {"Command1", "QuickPick", "Overdue", "SuperPick", "mnuFPrint"},
         {"History"},
         {},
         "History",
         "Show History"},
        {"history shown during a run",
         CommandEvent::HistoryShown,
         {.simActive = true, .saved = {}},
         {"QuickPick", "Overdue", "SuperPick", "mnuFPrint"},
         {"History"},
         {},
         "History",
         "Show History"},
        {"run started",
         CommandEvent::RunStarted,
         {},
         {"Quit"},
         {"Command1", "Continue"},
         "Quit",
         "Command1",
         "Re-Start"},
        {"stopped by the user",
         CommandEvent::RunStopped,
         {},
         {"Continue", "Command1", "History"},
         {"Quit"},
         "Continue"},
        {"stopped at the limit", CommandEvent::RunAtLimit, {}, {"Command1", "History"}, {"Quit"}, "Command1"},
        {"pick started",
         CommandEvent::PickStarted,
         {},
         {},
         {"QuickPick", "SuperPick", "Command1", "Overdue", "History", "Continue", "Quit"}},
        {"pick ended, simulator buttons were off",
         CommandEvent::PickEnded,
         {},
         {"History", "QuickPick", "SuperPick", "Overdue"},
         {}},
        {"pick ended, simulator buttons were on",
         CommandEvent::PickEnded,
         {.simActive = false, .saved = allSaved},
         {"History", "QuickPick", "SuperPick", "Overdue", "Command1", "Quit", "Continue"},
         {}},
        {"overdue", CommandEvent::OverdueShown, {}, {"History"}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.event);
        const CommandChange change = commandChange(row.id, row.context);
        // The rows are const, so copies are sorted to match what names() returns.
        QStringList enables = row.enables, disables = row.disables;
        enables.sort();
        disables.sort();
        EXPECT_EQ(names(change.enables), enables);
        EXPECT_EQ(names(change.disables), disables);
        EXPECT_EQ(name(change.focus), row.focus);
        EXPECT_EQ(name(change.renamed), row.renamed);
        EXPECT_EQ(change.caption, row.caption);
    }
}

// A session through the table: what can be used after each step.
TEST(CommandStates, ASessionLeavesTheCommandsTheDesignDescribes)
{
    // The load event disables only Command1, Overdue, QuickPick and mnuFPrint. That History alone
    // remains afterwards shows that the design states already have Quit, Continue and SuperPick
    // off.
    CommandStates states = designCommandStates();
    // Keeps the new states for the next call, so the order of the calls below is part of the test.
    auto after = [&](CommandEvent event, const CommandContext &context = {}) {
        states = appliedChange(states, commandChange(event, context));
        return enabled(states);
    };
    // Before the first history load only Load History can be used (of these commands).
    EXPECT_EQ(after(CommandEvent::MainWindowLoad), QStringList{"History"});
    EXPECT_EQ(after(CommandEvent::HistoryShown),
              (QStringList{"Command1", "QuickPick", "SuperPick", "Overdue", "mnuFPrint"}));
    EXPECT_EQ(after(CommandEvent::RunStarted), (QStringList{"Quit", "QuickPick", "SuperPick", "Overdue", "mnuFPrint"}));

    // A pick during the run disables its neighbours and gives the simulator's buttons back.
    const SavedSimCommands saved = savedSimCommands(states);
    // The saved buttons were read before this event, which turns all three off; read afterwards,
    // they would bring nothing back when the pick ends.
    EXPECT_EQ(after(CommandEvent::PickStarted), QStringList{"mnuFPrint"});
    // Quit returns because it was on before the pick, while Command1 and Continue stay off.
    // History comes on with every ended pick, even during a run.
    EXPECT_EQ(after(CommandEvent::PickEnded, {.simActive = true, .saved = saved}),
              (QStringList{"Quit", "QuickPick", "SuperPick", "History", "Overdue", "mnuFPrint"}));

    // Stopping swaps Quit for Command1 and Continue; the pick commands are not touched.
    EXPECT_EQ(after(CommandEvent::RunStopped),
              (QStringList{"Command1", "Continue", "QuickPick", "SuperPick", "History", "Overdue", "mnuFPrint"}));
    // mnuFPrint stays enabled from the first history load on.
    EXPECT_TRUE(states[Command::mnuFPrint]);
}
