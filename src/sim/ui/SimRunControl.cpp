#include "sim/ui/SimRunControl.h"

#include "shell/PBForm.h"
#include "stats/SimResultsView.h"
#include "widgets/ProgressLabel.h"

#include <QCoreApplication>

namespace pbz {

SimRunControl::SimRunControl(PBForm &form, qint64 limit)
    : QObject(&form)
    , m_form(form)
    , m_limit(limit)
{
    setObjectName(QStringLiteral("SimRunControl"));
    connect(m_form.Command1, &QPushButton::clicked, this, &SimRunControl::Command1_Click);
    connect(m_form.Quit, &QPushButton::clicked, this, &SimRunControl::Quit_Click);
    connect(m_form.Continue, &QPushButton::clicked, this, &SimRunControl::Continue_Click);
}

void SimRunControl::Command1_Click()
{
    AnalysisState &state = m_form.state();
    state.SimActive = true;
    m_form.Command1->setEnabled(false);
    m_form.Quit->setEnabled(true);
    m_form.Continue->setEnabled(false);
    m_form.Quit->setFocus();
    m_form.Command1->setText(QStringLiteral("Re-Start"));
    if (state.SimStopRequested) {
        m_form.Games->setText(QStringLiteral("Game #:"));
        state.SimGameCount = 0;
        state.SimWhiteCounts.fill(0);
        state.SimPowerCounts.fill(0);
        state.SimStopRequested = false;
    }
    m_caption = SimProgressCaption(); // the user's digit grouping, as groupedCount has it now
    runLoop();
}

void SimRunControl::runLoop()
{
    AnalysisState &state = m_form.state();
    RandomSource &random = m_form.random();
    // Stop and the limit only take effect at a block's end, so testing the flag once per
    // block is the same as testing it after every drawing.
    do {
        simulateDrawings(state, random, nextSimulationStop(state.SimGameCount, m_limit));

        if (state.SimGameCount % SimProgressInterval == 0) {
            showProgress();
            QCoreApplication::processEvents();
            // Closing the window or Exit ends the run here and shows nothing more.
            if (m_form.isUnloading())
                return;
        }

        // A Stop given in this very step has already ended the run (only possible with a
        // limit that is a multiple of 1,000).
        if (state.SimGameCount >= m_limit && !state.SimStopRequested) {
            state.SimLimitReached = true;
            showProgress();
            m_form.Quit->click();
            // Stop has run and shown the results; the run ends here in any case.
            return;
        }
    } while (!state.SimStopRequested);
}

void SimRunControl::showProgress()
{
    m_form.Games->setText(m_caption(m_form.state().SimGameCount));
}

void SimRunControl::Quit_Click()
{
    AnalysisState &state = m_form.state();
    state.SimActive = false;
    if (!state.SimLimitReached) {
        m_form.Continue->setEnabled(true);
        state.SimStopRequested = true;
        m_form.Command1->setEnabled(true);
        m_form.Continue->setFocus();
        m_form.Quit->setEnabled(false);
    } else {
        m_form.Command1->setEnabled(true);
        state.SimStopRequested = true;
        m_form.Command1->setFocus();
        m_form.Quit->setEnabled(false);
        m_form.services().messages->tell(&m_form, QStringLiteral("You've reached the maximum number of simulations!"));
        state.SimLimitReached = false;
    }
    m_form.History->setEnabled(true);
    ShowSimResults();
}

void SimRunControl::Continue_Click()
{
    m_form.state().SimStopRequested = false;
    m_form.Command1->click();
}

void SimRunControl::ShowSimResults()
{
    m_form.renderView(buildSimResultsView(m_form.state(), m_form.random()));
}

} // namespace pbz
