#pragma once

#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace pbz {

// The main window's commands whose enabled state changes. Command2 (Exit), EnterResults
// and the menu items other than mnuFPrint are never disabled.
enum class Command { Command1, Quit, Continue, QuickPick, SuperPick, History, Overdue, mnuFPrint };
inline constexpr int CommandCount = 8;

// Whether each command is enabled, indexed by Command.
struct CommandStates {
    std::array<bool, CommandCount> enabled{};

    bool operator[](Command command) const { return enabled[static_cast<int>(command)]; }
    bool &operator[](Command command) { return enabled[static_cast<int>(command)]; }
    friend bool operator==(const CommandStates &, const CommandStates &) = default;
};

// The events that change command states.
enum class CommandEvent {
    MainWindowLoad,
    HistoryShown, // Load History or Show History
    RunStarted,   // Start or Re-Start
    RunStopped,   // Stop pressed by the user
    RunAtLimit,   // Stop pressed by the simulator at its limit
    PickStarted,  // Quick Pick or Super Picks, while the balls are revealed
    PickEnded,
    OverdueShown,
    HistoryChanged, // the stored drawings changed since the last scan
};

// Whether the simulator's three buttons were enabled when a pick began.
struct SavedSimCommands {
    bool Command1 = false;
    bool Quit = false;
    bool Continue = false;
};

// What an event's effect depends on besides the event.
struct CommandContext {
    bool simActive = false; // a run is in progress: a history view leaves Start disabled
    SavedSimCommands saved; // for PickEnded: the simulator's buttons as the pick found them
};

// What one event does to the commands.
struct CommandChange {
    QList<Command> enables;
    QList<Command> disables;
    std::optional<Command> focus;   // the command that gets the keyboard focus
    std::optional<Command> renamed; // the command whose caption becomes `caption`
    QString caption;
};

// The command-state table: the commands an event enables and disables, the focus move
// and the caption change that go with it.
CommandChange commandChange(CommandEvent event, const CommandContext &context = {});

// The states as the window is designed, before its load: everything enabled except
// Stop, Continue and Super Picks.
CommandStates designCommandStates();

// `states` after `change`.
CommandStates appliedChange(CommandStates states, const CommandChange &change);

// The simulator's buttons in `states`, as a pick notes them when it begins.
SavedSimCommands savedSimCommands(const CommandStates &states);

} // namespace pbz
