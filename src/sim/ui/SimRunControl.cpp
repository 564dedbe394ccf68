#include "sim/ui/SimRunControl.h"

#include "stats/SimResultsView.h"

#include <QCoreApplication>

namespace pbz {

SimRunControl::SimRunControl(MainWindowHost &window, QObject *parent, qint64 limit)
    : QObject(parent)
    , m_window(window)
    , m_limit(limit)
{
    setObjectName(QStringLiteral("SimRunControl"));
}

void SimRunControl::Command1_Click()
{
    AnalysisState &state = m_window.state();
    state.SimActive = true;
    m_window.applyCommandEvent(CommandEvent::RunStarted);
    if (beginSimulationRun(state))
        m_window.setProgressText(QStringLiteral("Game #:"));
    m_caption = SimProgressCaption(); // the user's digit grouping, as groupedCount has it now
    runLoop();
}

void SimRunControl::runLoop()
{
    AnalysisState &state = m_window.state();
    RandomSource &random = m_window.random();
    // Stop and the limit only take effect at a block's end, so testing the flag once per
    // block is the same as testing it after every drawing.
    do {
        simulateDrawings(state, random, nextSimulationStop(state.SimGameCount, m_limit));

        if (state.SimGameCount % SimProgressInterval == 0) {
            showProgress();
            QCoreApplication::processEvents();
            // Closing the window or Exit ends the run here and shows nothing more.
            if (m_window.isUnloading())
                return;
        }

        // A Stop given in this very step has already ended the run (only possible with a
        // limit that is a multiple of 1,000).
        if (state.SimGameCount >= m_limit && !state.SimStopRequested) {
            state.SimLimitReached = true;
            showProgress();
            m_window.pressCommand(Command::Quit);
            // Stop has run and shown the results; the run ends here in any case.
            return;
        }
    } while (!state.SimStopRequested);
}

void SimRunControl::showProgress()
{
    m_window.setProgressText(m_caption(m_window.state().SimGameCount));
}

void SimRunControl::Quit_Click()
{
    AnalysisState &state = m_window.state();
    state.SimActive = false;
    state.SimStopRequested = true;
    if (!state.SimLimitReached) {
        m_window.applyCommandEvent(CommandEvent::RunStopped);
    } else {
        m_window.applyCommandEvent(CommandEvent::RunAtLimit);
        m_window.services().messages->tell(m_window.messageParent(),
                                           QStringLiteral("You've reached the maximum number of simulations!"));
        state.SimLimitReached = false;
    }
    ShowSimResults();
}

void SimRunControl::Continue_Click()
{
    m_window.state().SimStopRequested = false;
    m_window.pressCommand(Command::Command1);
}

void SimRunControl::ShowSimResults()
{
    m_window.showView(buildSimResultsView(m_window.state(), m_window.random()));
}

} // namespace pbz
