#pragma once

#include "commands/MainWindowHost.h"
#include "sim/SimProgressCaption.h"
#include "sim/SimWorkers.h"

#include <QElapsedTimer>
#include <QObject>
#include <memory>

namespace pbz {

// The simulator's three buttons on the main window: Start / Re-Start (Command1), Stop
// (Quit) and Continue. The drawings are made by worker threads (SimWorkers); the window's
// thread runs the run's loop, which lets window events through and shows the progress at
// most once per frame of the screen. Stop and every other command run nested inside that
// loop. The loop ends when Stop has run, at the limit (which presses Stop), or as soon as
// the main window is closing.
class SimRunControl : public QObject {
    Q_OBJECT
public:
    // Works on `window`, which connects its Command1, Quit and Continue buttons to the handlers.
    SimRunControl(MainWindowHost &window, QObject *parent, qint64 limit = SimGameLimit);
    ~SimRunControl() override;

    // The number of drawings at which a run stops by itself; tests set a smaller one.
    qint64 limit() const { return m_limit; }
    void setLimit(qint64 limit) { m_limit = limit; }
    // The number of worker threads (one per processor unless set); not during a run.
    int workerCount() const { return m_workers->count(); }
    void setWorkerCount(int count);

    // The drawings of the run in progress so far (SimGameCount once it has stopped).
    qint64 drawingsSoFar() const;

    // Start / Re-Start: resets the counts when the last run was stopped, then runs the
    // loop until the run stops. Returns when the loop has ended.
    void Command1_Click();
    // Stop: ends the run and shows its results.
    void Quit_Click();
    // Continue: goes on with the stopped run's counts (presses Command1).
    void Continue_Click();

    // A pick runs underneath a run: the workers hold until resume(). Nothing when no run
    // is in progress.
    void pause();
    void resume();

    // Ranks the simulated counts and shows them in the lists and the ball row.
    void ShowSimResults();

private:
    void runLoop();
    void endRun();
    void showProgress(qint64 count);
    int frameMs() const;

    MainWindowHost &m_window;
    qint64 m_limit;
    std::unique_ptr<SimWorkers> m_workers;
    SimProgressCaption m_caption;
    qint64 m_shown = -1; // the count the caption shows, -1 when it shows something else
    QElapsedTimer m_sinceShown;
    bool m_paused = false;
};

} // namespace pbz
