#pragma once

#include "commands/CommandStates.h"
#include "services/RandomSource.h"
#include "services/Services.h"
#include "stats/PBMain.h"
#include "stats/RankingView.h"
#include "store/PickStore.h"

#include <QString>
#include <array>

class QWidget;

namespace pbz {

// Which of the two lists: the white balls' (ListView1) or the Powerballs' (ListView2).
enum class BallList { White, Power };

// What the feature controllers (the picks, the simulator's run) need of the main window.
// The window implements it; the controllers never touch its controls.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;

    virtual AnalysisState &state() = 0;
    virtual RandomSource &random() = 0;
    virtual const Services &services() const = 0;
    // True once the window is being closed: long-running loops must stop at once.
    virtual bool isUnloading() const = 0;
    // The window that message boxes about its commands belong to.
    virtual QWidget *messageParent() = 0;

    // Shows a ranking view (history, overdue, simulation results): both titles, the ball
    // row's numbers and both lists.
    virtual void showView(const RankingView &view) = 0;
    // Sets both titles and empties both lists, for a pick.
    virtual void showPickTitles(const QString &title, const QString &listTitle) = 0;
    // Hides the six balls with their numbers and the "PB" label.
    virtual void hideBallRow() = 0;
    // Shows ball `position` (0 to 4 white, 5 the Powerball, with its "PB" label) with its number.
    virtual void showBall(int position, const QString &numberText) = 0;
    // Appends a row to one of the lists.
    virtual void addListRow(BallList list, const RankingRow &row) = 0;
    // Keeps a pick the window has shown in full, for the next drawing day.
    virtual void keepPick(PickKind kind, const std::array<int, 5> &whites, int powerBall) = 0;

    // The progress caption (Games).
    virtual QString progressText() const = 0;
    virtual void setProgressText(const QString &text) = 0;

    virtual CommandStates commandStates() const = 0;
    // Applies the command-state table's change for `event`.
    virtual void applyCommandEvent(CommandEvent event, const CommandContext &context = {}) = 0;
    // Presses a command from code: its handler runs at once (nothing when it is disabled).
    virtual void pressCommand(Command command) = 0;

    // Holds the simulation run's drawing while a pick runs inside it, and lets it go on.
    // Nothing when no run is in progress.
    virtual void pauseSimulation() = 0;
    virtual void resumeSimulation() = 0;
};

} // namespace pbz
