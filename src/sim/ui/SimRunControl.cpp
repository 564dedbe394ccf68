#include "sim/ui/SimRunControl.h"

#include "stats/SimResultsView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace pbz {

SimRunControl::SimRunControl(MainWindowHost &window, QObject *parent, qint64 limit)
    : QObject(parent)
    , m_window(window)
    , m_limit(limit)
{
    setObjectName(QStringLiteral("SimRunControl"));
    setWorkerCount(SimWorkers::defaultCount());
}

SimRunControl::~SimRunControl()
{
    m_workers->stop();
}

void SimRunControl::setWorkerCount(int count)
{
    if (m_workers && m_workers->running())
        return;
    m_workers = std::make_unique<SimWorkers>(count);
    // The run's end wakes the loop at once rather than at the next frame.
    m_workers->setFinishedCallback([this] {
        QMetaObject::invokeMethod(
            this, [] {}, Qt::QueuedConnection);
    });
}

qint64 SimRunControl::drawingsSoFar() const
{
    return m_workers->running() ? m_workers->completed() : m_window.state().SimGameCount;
}

void SimRunControl::Command1_Click()
{
    // Start stays disabled during a run; were it pressed from code, the run goes on as it is.
    if (m_workers->running())
        return;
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
    const qint64 start = state.SimGameCount;
    m_workers->start(m_window.random(), start, m_limit, SimRanges::of(state.simGame));
    // The caption keeps what it shows until the run has moved on.
    m_shown = start;
    m_sinceShown.start();
    const int frame = frameMs();
    QTimer wake; // lets the loop show the progress once per frame
    // A coarse timer may fire a little early, before a frame has passed, and skip a caption.
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(frame);

    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Closing the window or Exit ends the run here and shows nothing more.
        if (m_window.isUnloading()) {
            endRun();
            return;
        }
        // Stop has run inside the events and shown the results.
        if (state.SimStopRequested || !m_workers->running())
            return;
        // The limit presses Stop, which ends the run as the limit.
        if (m_workers->finished()) {
            m_window.pressCommand(Command::Quit);
            return;
        }
        const qint64 count = m_workers->completed();
        if (count != m_shown && count > start && m_sinceShown.elapsed() >= frame)
            showProgress(count);
    }
}

void SimRunControl::endRun()
{
    m_workers->stop();
    m_workers->mergeInto(m_window.state());
    m_paused = false;
}

void SimRunControl::showProgress(qint64 count)
{
    m_window.setProgressText(m_caption(count));
    m_shown = count;
    m_sinceShown.restart();
}

int SimRunControl::frameMs() const
{
    const QWidget *widget = m_window.messageParent();
    const QScreen *screen = widget ? widget->screen() : QGuiApplication::primaryScreen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? std::max(1, static_cast<int>(1000 / rate)) : 16;
}

void SimRunControl::Quit_Click()
{
    AnalysisState &state = m_window.state();
    state.SimActive = false;
    state.SimStopRequested = true;
    const bool wasRunning = m_workers->running();
    endRun();
    // The workers reached the limit (whether Stop came then or the limit pressed it).
    if (wasRunning && m_workers->finished())
        state.SimLimitReached = true;
    // The caption shows the run's exact total.
    if (m_shown != state.SimGameCount)
        showProgress(state.SimGameCount);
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

void SimRunControl::pause()
{
    if (!m_workers->running() || m_paused)
        return;
    m_workers->pause();
    m_paused = true;
}

void SimRunControl::resume()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_workers->resume();
    // The next frame rewrites the caption, without the pick's mark.
    m_shown = -1;
}

void SimRunControl::ShowSimResults()
{
    m_window.showView(buildSimResultsView(m_window.state(), m_window.random()));
}

} // namespace pbz
