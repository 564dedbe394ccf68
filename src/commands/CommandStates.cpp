#include "commands/CommandStates.h"

namespace pbz {

CommandChange commandChange(CommandEvent event, const CommandContext &context)
{
    using enum Command;
    CommandChange change;
    switch (event) {
    case CommandEvent::MainWindowLoad:
        change.disables = {Command1, Overdue, QuickPick, mnuFPrint};
        change.focus = History;
        break;
    case CommandEvent::HistoryShown:
        // A run in progress keeps Start disabled: no second loop inside the first.
        change.enables = {QuickPick, Overdue, SuperPick, mnuFPrint};
        if (!context.simActive)
            change.enables.prepend(Command1);
        change.disables = {History};
        change.renamed = History;
        change.caption = QStringLiteral("Show History");
        break;
    case CommandEvent::RunStarted:
        change.enables = {Quit};
        change.disables = {Command1, Continue};
        change.focus = Quit;
        change.renamed = Command1;
        change.caption = QStringLiteral("Re-Start");
        break;
    case CommandEvent::RunStopped:
        change.enables = {Continue, Command1, History};
        change.disables = {Quit};
        change.focus = Continue;
        break;
    case CommandEvent::RunAtLimit:
        change.enables = {Command1, History};
        change.disables = {Quit};
        change.focus = Command1;
        break;
    case CommandEvent::PickStarted:
        change.disables = {QuickPick, SuperPick, Command1, Overdue, History, Continue, Quit};
        break;
    case CommandEvent::PickEnded:
        change.enables = {History, QuickPick, SuperPick, Overdue};
        if (context.saved.Command1)
            change.enables << Command1;
        if (context.saved.Quit)
            change.enables << Quit;
        if (context.saved.Continue)
            change.enables << Continue;
        break;
    case CommandEvent::OverdueShown:
        change.enables = {History};
        break;
    case CommandEvent::HistoryChanged:
        // One click shows the new history (the scan runs again, the history being stale).
        change.enables = {History};
        break;
    }
    return change;
}

CommandStates designCommandStates()
{
    CommandStates states;
    states.enabled.fill(true);
    states[Command::Quit] = false;
    states[Command::Continue] = false;
    states[Command::SuperPick] = false;
    return states;
}

CommandStates appliedChange(CommandStates states, const CommandChange &change)
{
    for (Command command : change.enables)
        states[command] = true;
    for (Command command : change.disables)
        states[command] = false;
    return states;
}

SavedSimCommands savedSimCommands(const CommandStates &states)
{
    return {states[Command::Command1], states[Command::Quit], states[Command::Continue]};
}

} // namespace pbz
