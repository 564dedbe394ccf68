#pragma once

#include "tickets/Backtest.h"
#include "tickets/ui/TicketWindow.h"
#include "services/BackgroundWork.h"

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;
class QTreeWidget;

namespace pbz {

class HistoryChangedNote;
class HistoryFollower;

// Backtest: does Super Pick beat Quick Pick on this history? Runs the backtest of
// tickets/Backtest.h with the seed in the box, on a thread of its own so the windows stay
// responsive, with a progress bar and Cancel; then shows the figures of both methods
// beside what chance gives, and the sentence that sums them up.
class BacktestWindow : public TicketWindow {
    Q_OBJECT
public:
    BacktestWindow(const Services &services, const DrawingStore &store, QWidget *parent = nullptr);
    // A run still going is cancelled and waited for.
    ~BacktestWindow() override;

    void load();
    // Starts a run with the seed in the box (a bad seed is refused with a message).
    void run();
    // Asks a running backtest to stop; it stops after the drawing it is on.
    void cancel();

    bool isRunning() const;
    // The last completed run (ok false before any).
    const BacktestResult &result() const { return m_result; }
    // Called on the backtest's thread after each drawing predicted, before Cancel is
    // looked at (tests hold a run there).
    void setProgressObserver(std::function<void(int done, int total)> observer);

signals:
    // A run ended: completed, cancelled or failed.
    void runEnded();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // What the run hands back; the work keeps it alive on its own.
    struct Run {
        QString error;
        BacktestResult result;
        QVector<Drawing> drawings; // the history it ran on
    };

    void showProgress();
    void runFinished(bool cancelled);
    void showResult();
    // The stored drawings changed: the band says the figures are older, if they are.
    void historyChanged();

    BackgroundWork *m_work = nullptr;
    std::shared_ptr<Run> m_run;
    int m_done = 0;
    int m_total = 0;
    QTimer *m_progressTimer = nullptr;
    std::function<void(int, int)> m_observer;
    BacktestResult m_result;
    HistoryFollower *m_follower = nullptr;
    HistoryChangedNote *m_changed = nullptr;

    QLabel *m_intro = nullptr;
    QLineEdit *m_seed = nullptr;
    QPushButton *m_runButton = nullptr;
    QPushButton *m_cancel = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_summary = nullptr;
    QTreeWidget *m_figures = nullptr;
    QLabel *m_difference = nullptr;
    QLabel *m_verdict = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace pbz
