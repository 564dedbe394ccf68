#pragma once

#include "commands/MainWindowHost.h"
#include "sim/SimProgressCaption.h"
#include "sim/Simulator.h"

#include <QObject>

namespace pbz {

// The simulator's three buttons on the main window: Start / Re-Start (Command1), Stop
// (Quit) and Continue. A run is a loop on the window's own thread that lets pending
// events through once every 1,000 drawings; Stop and every other command run nested
// inside that step. The loop ends when Stop has run, at the limit (which presses Stop),
// or as soon as the main window is closing.
class SimRunControl : public QObject {
    Q_OBJECT
public:
    // Works on `window`, which connects its Command1, Quit and Continue buttons to the handlers.
    SimRunControl(MainWindowHost &window, QObject *parent, qint64 limit = SimGameLimit);

    // The number of drawings at which a run stops by itself; tests set a smaller one.
    qint64 limit() const { return m_limit; }
    void setLimit(qint64 limit) { m_limit = limit; }

    // Start / Re-Start: resets the counts when the last run was stopped, then runs the
    // loop until the run stops. Returns when the loop has ended.
    void Command1_Click();
    // Stop: ends the run and shows its results.
    void Quit_Click();
    // Continue: goes on with the stopped run's counts (presses Command1).
    void Continue_Click();

    // Ranks the simulated counts and shows them in the lists and the ball row.
    void ShowSimResults();

private:
    void runLoop();
    void showProgress();

    MainWindowHost &m_window;
    qint64 m_limit;
    SimProgressCaption m_caption;
};

} // namespace pbz
